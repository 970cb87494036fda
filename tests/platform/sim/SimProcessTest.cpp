// autohaul-sim as a process: one reply line per command, comments and blank lines skipped, bad
// commands answered without ending the run, exit 0 at end of input, and the settings store kept
// across runs with --data-dir but not with --memory-store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct SimRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout, one per reply
};

/// A fresh directory under the system temp dir, removed with the object.
struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "ah-sim-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

/// Run autohaul-sim with `args`, the script fed on stdin; stderr is dropped.
SimRun RunSim(const std::string& args, const std::string& script, const TempDir& tmp) {
    std::string scriptPath = tmp.path + "/script.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string("'") + AH_SIM_PATH + "' " + args + " < '" + scriptPath + "' 2>/dev/null";
    SimRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    return run;
}

Json At(const SimRun& r, size_t i) {
    return i < r.lines.size() ? Json::parse(r.lines[i], nullptr, false) : Json();
}

TEST(SimProcess, OneReplyPerCommandAndBadCommandsDoNotEndTheRun) {
    TempDir tmp;
    const std::string script =
        "// a comment line\n"
        "\n"
        "{\"cmd\":\"time\"}\n"
        "this is not json\n"
        "   \n"
        "{\"cmd\":\"no_such_command\"}\n"
        "{\"cmd\":\"get\",\"path\":\"/X\",\"component\":\"Y\",\"field\":\"Z\"}\n"
        "  // an indented comment\n"
        "{\"cmd\":\"frames\",\"n\":3}\n"
        "{\"cmd\":\"time\"}";  // last line without a newline still counts
    SimRun r = RunSim("--memory-store", script, tmp);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 6u);
    const bool ok[] = {true, false, false, false, true, true};
    for (size_t i = 0; i < 6; ++i) {
        Json reply = At(r, i);
        ASSERT_TRUE(reply.is_object()) << r.lines[i];
        EXPECT_EQ(reply["ok"], ok[i]) << r.lines[i];
        if (!ok[i]) {
            EXPECT_TRUE(reply["error"].is_string()) << r.lines[i];
        }
    }
    EXPECT_EQ(At(r, 5)["frameCount"], 3);
}

TEST(SimProcess, ReadsAScriptFileAndTakesTheFrameTime) {
    TempDir tmp;
    std::string path = tmp.path + "/play.txt";
    std::ofstream(path) << "{\"cmd\":\"run\",\"seconds\":1}\n{\"cmd\":\"time\"}\n";
    SimRun r = RunSim("--memory-store --dt 0.1 --seed 7 '" + path + "'", "", tmp);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(At(r, 0)["frame"], 10);
    EXPECT_NEAR(At(r, 1)["unscaledTime"].get<double>(), 1.0, 1e-5);
}

TEST(SimProcess, LoadsScenesFromTheAssetsFolder) {
    TempDir tmp;
    const std::string script =
        "{\"cmd\":\"load\",\"scene\":\"SimFixture\"}\n"
        "{\"cmd\":\"frames\",\"n\":2}\n"
        "{\"cmd\":\"get\",\"type\":\"Camera\",\"field\":\"farClipPlane\"}\n"
        "{\"cmd\":\"find\",\"tag\":\"MainCamera\"}\n";
    SimRun r =
        RunSim(std::string("--memory-store --assets '") + AH_SOURCE_DIR + "/tests/fixtures'", script, tmp);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(At(r, 0)["scene"], "SimFixture") << r.lines[0];
    EXPECT_EQ(At(r, 1)["frame"], 2);
    EXPECT_EQ(At(r, 2)["value"], 500);
    EXPECT_EQ(At(r, 3)["paths"], Json::parse(R"(["/Main Camera"])"));
}

TEST(SimProcess, FindsTheRepoAssetsFromAnyWorkingDirectory) {
    TempDir tmp;  // the working directory, with no assets of its own
    std::string cmd =
        "cd '" + tmp.path + "' && '" + AH_SIM_PATH +
        "' --memory-store 2>/dev/null <<'EOF'\n{\"cmd\":\"load\",\"scene\":\"NoSuchScene\"}\nEOF\n";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    Json reply = Json::parse(std::string(buf, n), nullptr, false);
    ASSERT_TRUE(reply.is_object()) << buf;
    // The error names the file it looked for: in the repo's assets folder, found from the executable.
    std::string want = std::string(AH_SOURCE_DIR) + "/assets/scenes/NoSuchScene.json";
    EXPECT_NE(reply.value("error", "").find(want), std::string::npos) << reply.dump();
}

TEST(SimProcess, BadCommandLinesExitWithAReason) {
    TempDir tmp;
    for (const char* args : {"--dt 0", "--dt abc", "--seed -1", "--bogus", "--memory-store --data-dir /tmp",
                             "--assets", "a.txt b.txt"}) {
        SimRun r = RunSim(args, "", tmp);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.lines.empty()) << args;
    }
    EXPECT_EQ(RunSim("--memory-store '" + tmp.path + "/missing.txt'", "", tmp).exitCode, 1);
}

TEST(SimProcess, DataDirKeepsPrefsAcrossRunsMemoryStoreDoesNot) {
    TempDir tmp;
    const std::string write = "{\"cmd\":\"pref\",\"key\":\"TotalCash\",\"value\":2500}\n";
    const std::string read = "{\"cmd\":\"pref\",\"key\":\"TotalCash\"}\n{\"cmd\":\"prefs\"}\n";
    std::string dataDir = "--data-dir '" + tmp.path + "/data'";

    SimRun first = RunSim(dataDir, write, tmp);
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(At(first, 0)["ok"], true) << (first.lines.empty() ? "" : first.lines[0]);
    SimRun second = RunSim(dataDir, read, tmp);
    ASSERT_EQ(second.lines.size(), 2u);
    EXPECT_EQ(At(second, 0)["value"], 2500);
    EXPECT_EQ(At(second, 1)["prefs"], Json::parse(R"({"TotalCash":2500})"));

    SimRun memFirst = RunSim("--memory-store", write, tmp);
    ASSERT_EQ(memFirst.exitCode, 0);
    SimRun memSecond = RunSim("--memory-store", read, tmp);
    ASSERT_EQ(memSecond.lines.size(), 2u);
    EXPECT_TRUE(At(memSecond, 0)["value"].is_null()) << memSecond.lines[0];
    EXPECT_EQ(At(memSecond, 1)["prefs"], Json::object());
}

// A level played by the autopilot and recorded replays to the same end state; a recording with
// one input changed does not, and a file that is no recording is refused.
TEST(SimProcess, ARecordedLevelReplaysToTheSameHash) {
    TempDir tmp;
    const std::string rec = tmp.path + "/level.jsonl";
    const std::string play =
        "{\"cmd\":\"load\",\"scene\":\"GamePlay\"}\n"
        "{\"cmd\":\"autopilot\",\"on\":true,\"goOn\":false}\n"
        "{\"cmd\":\"run\",\"seconds\":16}\n";
    SimRun recorded = RunSim("--memory-store --record '" + rec + "'", play, tmp);
    ASSERT_EQ(recorded.exitCode, 0);
    SimRun replayed = RunSim("--replay '" + rec + "'", "", tmp);
    EXPECT_EQ(replayed.exitCode, 0);
    ASSERT_EQ(replayed.lines.size(), 1u);
    EXPECT_NE(replayed.lines[0].find("(as recorded)"), std::string::npos) << replayed.lines[0];
    EXPECT_EQ(replayed.lines[0], RunSim("--replay '" + rec + "'", "", tmp).lines.at(0)) << "replays differ";

    // The same recording with the first pedal press made softer.
    std::ifstream in(rec);
    std::ostringstream changed;
    bool done = false;
    for (std::string line; std::getline(in, line);) {
        Json e = Json::parse(line);
        if (!done && e.contains("do") && e["do"].value("cmd", "") == "input" && e["do"].contains("vehicle") &&
            e["do"]["vehicle"].value("throttle", 0.0) > 0.5) {
            e["do"]["vehicle"]["throttle"] = 0.2;
            done = true;
        }
        changed << e.dump() << "\n";
    }
    ASSERT_TRUE(done) << "the autopilot never pressed the accelerator";
    std::ofstream(tmp.path + "/changed.jsonl") << changed.str();
    SimRun other = RunSim("--replay '" + tmp.path + "/changed.jsonl'", "", tmp);
    EXPECT_EQ(other.exitCode, 1);
    ASSERT_EQ(other.lines.size(), 1u);
    EXPECT_NE(other.lines[0].find("DIFFERENT"), std::string::npos) << other.lines[0];

    for (const char* bad : {"", "{\"cmd\":\"load\"}", "{\"replay\":1,\"seed\":\"0\",\"dt\":0}"}) {
        std::ofstream(tmp.path + "/bad.jsonl") << bad << "\n";
        SimRun r = RunSim("--replay '" + tmp.path + "/bad.jsonl'", "", tmp);
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_TRUE(r.lines.empty()) << bad;
    }
}

// Play-throughs repeat exactly: two runs print the same lines, and each level they cover is won.
TEST(SimProcess, TwoPlayThroughsPrintTheSameLines) {
    TempDir tmp;
    SimRun first = RunSim("--play-all --play-only 2", "", tmp);
    SimRun second = RunSim("--play-all --play-only 2", "", tmp);
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.lines.size(), 5u);  // two levels of each mode and the summary
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.lines.back().rfind("4 of 4 levels won", 0), 0u) << first.lines.back();
}

}  // namespace
