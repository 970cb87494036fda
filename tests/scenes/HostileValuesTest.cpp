// The level under hostile data: every registered field of the level controller and of every
// park point set to null, empty, negative, huge and wrong-typed values, and stored settings at
// the ends of the int range. Whatever is refused is refused; what is taken must play 600 frames
// without a crash or undefined behaviour (the asan preset runs this with UBSan aborting).
#include <gtest/gtest.h>

#include <climits>

#include "HarnessRig.h"
#include "gameplay/GameManager.h"
#include "level/PointActivityController.h"

namespace ah::test {
namespace {

enum class Hostile { Null, Empty, Negative, Huge, WrongType };

// The hostile form of a field's current value, keeping its shape where the kind needs one
// (a negative array is an array of negative numbers).
Json Make(Hostile kind, const Json& current) {
    switch (kind) {
        case Hostile::Null:
            return nullptr;
        case Hostile::Empty:
            if (current.is_array()) return Json::array();
            if (current.is_object()) return Json::object();
            return "";
        case Hostile::Negative:
        case Hostile::Huge: {
            const bool neg = kind == Hostile::Negative;
            if (current.is_array()) {
                Json out = Json::array();
                for (const Json& e : current) out.push_back(Make(kind, e));
                return out;
            }
            if (current.is_number_integer()) return neg ? INT_MIN : INT_MAX;
            if (current.is_number()) return neg ? -3.0e38 : 3.0e38;
            return neg ? -1 : 1e300;
        }
        case Hostile::WrongType:
            if (current.is_string()) return 12;
            if (current.is_array()) return Json{{"a", 1}};
            if (current.is_number() || current.is_boolean()) return "text";
            return 7;
    }
    return nullptr;
}

const char* Name(Hostile k) {
    switch (k) {
        case Hostile::Null:
            return "null";
        case Hostile::Empty:
            return "empty";
        case Hostile::Negative:
            return "negative";
        case Hostile::Huge:
            return "huge";
        case Hostile::WrongType:
            return "wrong-typed";
    }
    return "";
}

class HostileValuesTest : public HarnessRig {
  protected:
    bool Load(int mode, int level) {
        store.SetInt("ModeNo", mode);
        store.SetInt("LevelNo" + std::to_string(mode), level);
        return harness->Execute({{"cmd", "load"}, {"scene", "GamePlay"}}).value("ok", false);
    }
    // Frames may be refused under spoiled values; what counts is that nothing crashes.
    void Frames(int n) { harness->Execute({{"cmd", "frames"}, {"n", n}}); }

    // Every registered field of `c` set to the hostile value; refusals are fine.
    static int Spoil(Component& c, Hostile kind) {
        RefContext ctx;
        ctx.scene = &c.Object().GetScene();
        ctx.holder = &c.Object();
        int taken = 0;
        for (const FieldInfo& f : c.Type()->fields) {
            try {
                f.set(c, Make(kind, f.get(c)), ctx);
                ++taken;
            } catch (const std::exception&) {
            }
        }
        return taken;
    }
    int SpoilLevel(Hostile kind) {
        Scene& s = *engine.ActiveScene();
        int taken = 0;
        for (GameManager* gm : s.FindObjectsOfType<GameManager>(true)) taken += Spoil(*gm, kind);
        for (auto* p : s.FindObjectsOfType<PointActivityController>(true)) taken += Spoil(*p, kind);
        return taken;
    }
};

TEST_F(HostileValuesTest, EveryFieldOfTheLevelControllerAndParkPointsSpoiledThen600Frames) {
    const Hostile kinds[] = {Hostile::Null, Hostile::Empty, Hostile::Negative, Hostile::Huge,
                             Hostile::WrongType};
    for (Hostile kind : kinds) {
        // Spoiled before the level starts, and again in the middle of a running level.
        for (int before : {0, 120}) {
            SCOPED_TRACE(std::string(Name(kind)) + " after " + std::to_string(before) + " frames");
            ASSERT_TRUE(Load(0, 3));
            Frames(before);
            const int taken = SpoilLevel(kind);
            if (kind != Hostile::WrongType) {
                EXPECT_GT(taken, 0);  // wrong types are all refused
            }
            Frames(600);
            EXPECT_NE(engine.ActiveScene(), nullptr);
            // The harness still answers: the game is alive.
            EXPECT_TRUE(harness->Execute({{"cmd", "time"}}).value("ok", false));
        }
    }
}

TEST_F(HostileValuesTest, StoredSettingsAtTheEndsOfTheIntRangeStartEveryKindOfLevel) {
    const char* keys[] = {"ModeNo",          "LevelNo0",  "LevelNo1", "Equiped", "LevelCompleted",
                          "LevelCompleted1", "TotalCash", "Sound",    "Music"};
    for (int value : {INT_MIN, -1, 0, INT_MAX}) {
        for (const char* key : keys) {
            SCOPED_TRACE(std::string(key) + " = " + std::to_string(value));
            store = MemoryStore{};
            if (std::string(key) == "LevelNo1") store.SetInt("ModeNo", 1);
            store.SetInt(key, value);
            ASSERT_TRUE(harness->Execute({{"cmd", "load"}, {"scene", "GamePlay"}}).value("ok", false));
            Frames(120);
            EXPECT_NE(engine.ActiveScene(), nullptr);
        }
    }
}

}  // namespace
}  // namespace ah::test
