// The kept log: the latest lines in the order written, however often its ring has wrapped, with
// indices that keep counting through drops, clears and a change of how many lines are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"

using namespace ah;

namespace {

std::vector<std::string> KeptTexts(int since = 0) {
    std::vector<std::string> out;
    for (const LogLine& l : Log::Since(since)) out.push_back(l.text);
    return out;
}

struct KeepRestorer {
    ~KeepRestorer() {
        Log::SetKeep(20000);
        Log::Clear();
    }
};

TEST(LogTest, KeepsTheLatestLinesInOrderAcrossWrapsClearsAndResizing) {
    Log::SetEcho(false);
    KeepRestorer restore;
    Log::Clear();
    Log::SetKeep(3);
    const int first = Log::NextIndex();
    for (int i = 0; i < 8; ++i) Log::Info("line " + std::to_string(i));  // wraps twice and more
    EXPECT_EQ(KeptTexts(), (std::vector<std::string>{"line 5", "line 6", "line 7"}));
    EXPECT_EQ(Log::NextIndex(), first + 8);
    EXPECT_EQ(KeptTexts(first + 6), (std::vector<std::string>{"line 6", "line 7"}));
    EXPECT_EQ(Log::Count("line"), 3);
    EXPECT_FALSE(Log::Contains("line 4"));

    // A line longer than a slot's room, written over a short one, is kept whole.
    const std::string longLine(500, 'x');
    Log::Warning(longLine);
    EXPECT_EQ(KeptTexts().back(), longLine);
    EXPECT_EQ(Log::Since(0).back().level, LogLevel::Warning);

    // Growing keeps what was there; shrinking keeps the latest.
    Log::SetKeep(5);
    EXPECT_EQ(KeptTexts(), (std::vector<std::string>{"line 6", "line 7", longLine}));
    Log::Info("a");
    Log::Info("b");
    Log::Info("c");
    EXPECT_EQ(KeptTexts(), (std::vector<std::string>{"line 7", longLine, "a", "b", "c"}));
    Log::SetKeep(2);
    EXPECT_EQ(KeptTexts(), (std::vector<std::string>{"b", "c"}));

    // After a clear the ring fills again from empty; indices go on.
    Log::Clear();
    EXPECT_TRUE(KeptTexts().empty());
    const int afterClear = Log::NextIndex();
    Log::Info("d");
    ASSERT_EQ(Log::Since(0).size(), 1u);
    EXPECT_EQ(Log::Since(0)[0].index, afterClear);

    // Keeping none still counts.
    Log::SetKeep(0);
    Log::Info("e");
    EXPECT_TRUE(KeptTexts().empty());
    EXPECT_EQ(Log::NextIndex(), afterClear + 2);
}

TEST(LogTest, WithoutASetKeepTheLogGrowsToItsDefaultAndThenWraps) {
    Log::SetEcho(false);
    KeepRestorer restore;
    Log::Clear();
    for (int i = 0; i < 20005; ++i) Log::Info(std::to_string(i));
    std::vector<LogLine> kept = Log::Since(0);
    ASSERT_EQ(kept.size(), 20000u);
    EXPECT_EQ(kept.front().text, "5");
    EXPECT_EQ(kept.back().text, "20004");
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i].index, kept[i - 1].index + 1);
}

}  // namespace
