// The dummy transporter of every loading level, as the player first sees it: the slot the car is
// to be parked in stands empty, and the transporter carries only the cars of the level's own set
// that the stage says are already aboard (car numbers above the level counter).
#include "PlayRig.h"

namespace ah::test {
namespace {

struct LoadingLevel {
    int mode, level;
    bool newSet;  // the level uses DummyCarsNew
};

class LoadingSlotTest : public PlayRig, public ::testing::WithParamInterface<LoadingLevel> {};

TEST_P(LoadingSlotTest, TheSlotToFillIsEmptyAndOnlyTheStagesCarsStandAboard) {
    const LoadingLevel& c = GetParam();
    StartLevel(c.mode, c.level);
    ConfirmObjective();
    SceneObject* gm = Find("/GameManager");
    const int points = GetFieldValue(*gm->GetComponentByType("GameManager"), "Points").get<int>();
    const std::string truck = "/Vehicles/DummyTruck0";
    SceneObject* open = nullptr;
    for (const char* set : {"/ParkPoints/Park", "/ParkPointsNew/Park"})
        for (int k = 1; k <= 6; ++k)
            if (Active(truck + set + std::to_string(k))) open = Find(truck + set + std::to_string(k));
    ASSERT_NE(open, nullptr) << "no slot is open";
    for (const char* set : {"DummyCars", "DummyCarsNew"}) {
        for (int k = 1; k <= 6; ++k) {
            const std::string car = truck + "/" + set + "/Car" + std::to_string(k);
            const bool ofThisLevel = (std::string(set) == "DummyCarsNew") == c.newSet;
            EXPECT_EQ(Active(car), ofThisLevel && k > points) << car << " with the counter at " << points;
            if (Active(car)) {
                EXPECT_GT(glm::distance(Find(car)->Xform().Position(), open->Xform().Position()), 2.f)
                    << car << " stands in the open slot " << open->Path();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadingSlotTest,
                         ::testing::Values(LoadingLevel{0, 1, true}, LoadingLevel{0, 4, true},
                                           LoadingLevel{0, 7, false}, LoadingLevel{0, 10, true},
                                           LoadingLevel{0, 13, false}, LoadingLevel{0, 16, true},
                                           LoadingLevel{0, 19, true}, LoadingLevel{1, 1, true},
                                           LoadingLevel{1, 5, false}, LoadingLevel{1, 8, false}),
                         [](const auto& info) {
                             return "Mode" + std::to_string(info.param.mode) + "Level" +
                                    std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace ah::test
