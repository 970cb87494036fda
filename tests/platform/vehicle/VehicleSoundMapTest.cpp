// The curves from a vehicle's state to its sound: revs to pitch, load to brightness and volume,
// collision strength to impact volume, slip to squeal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vehicle/VehicleSoundMap.h"

namespace ah::test {
namespace {

TEST(VehicleSoundMap, TheEngineNoteIsProportionalToTheRevsAndSitsAtItsClipSpeed) {
    struct Case {
        const char* name;
        float rpm, clipRPM, pitch;
    } cases[] = {
        {"at the clip's own speed", 3000, 3000, 1},
        {"twice as fast, an octave up", 6000, 3000, 2},
        {"idle", 900, 3000, 0.3f},
        {"below idle the engine still idles", 200, 3000, 0.3f},
        {"no clip speed given: 40 % up the range plays as recorded", 900 + 0.4f * 5600, 0, 1},
        {"a truck's range, automatic reference", 2500, 0, 2500 / (900 + 0.4f * 5600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EngineNoteFor(c.rpm, c.clipRPM, 900, 6500, 0.5f).pitch, c.pitch, 1e-3f);
    }
    // A rev limiter far above the clip: the pitch stays playable.
    EXPECT_LE(EngineNoteFor(40000, 3000, 900, 6500, 1).pitch, 4);
}

TEST(VehicleSoundMap, LoadOpensUpAndRaisesTheEngineAndRevsAddToIt) {
    EngineNote coast = EngineNoteFor(3000, 3000, 900, 6500, 0);
    EngineNote pull = EngineNoteFor(3000, 3000, 900, 6500, 1);
    EngineNote idle = EngineNoteFor(900, 3000, 900, 6500, 0);
    EngineNote redline = EngineNoteFor(6500, 3000, 900, 6500, 1);
    EXPECT_EQ(coast.pitch, pull.pitch);  // load changes the timbre, not the note
    EXPECT_GT(pull.brightness, coast.brightness + 0.4f);
    EXPECT_GT(pull.volume, coast.volume + 0.2f);
    EXPECT_GT(coast.volume, idle.volume);
    // The whole range: quiet and muffled at idle, full and open at the limiter.
    EXPECT_NEAR(idle.volume, 0.35f, 1e-4f);
    EXPECT_NEAR(idle.brightness, 0.25f, 1e-4f);
    EXPECT_NEAR(redline.volume, 1, 1e-4f);
    EXPECT_NEAR(redline.brightness, 1, 1e-4f);
}

TEST(VehicleSoundMap, ImpactsGrowWithTheSpeedTheyTakeOutOfTheVehicle) {
    struct Case {
        const char* name;
        float impulse, mass;
        bool heard;
    } cases[] = {
        {"resting contact", 0, 1200, false},
        {"a nudge (0.3 m/s)", 360, 1200, false},
        {"a bump (1 m/s)", 1200, 1200, true},
        {"a crash (8 m/s)", 9600, 1200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImpactFor(c.impulse, c.mass).volume > 0, c.heard);
    }
    ImpactNote bump = ImpactFor(1200, 1200), crash = ImpactFor(9600, 1200), wreck = ImpactFor(50000, 1200);
    EXPECT_LT(bump.volume, 0.5f);
    EXPECT_GT(crash.volume, 0.95f);
    EXPECT_EQ(wreck.volume, 1);
    EXPECT_LT(crash.pitch, bump.pitch);
    // The same blow on a truck eight times as heavy barely moves it.
    EXPECT_LT(ImpactFor(9600, 9600).volume, bump.volume * 1.2f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ImpactFor(nan, 1200).volume, 0);
    EXPECT_EQ(ImpactFor(1200, 0).volume, 1);  // no mass: as light as can be, never a division by 0
}

TEST(VehicleSoundMap, TyresSquealOnlyWhenTheySlideAtSpeed) {
    struct Case {
        const char* name;
        float slip, speed;
        float lo, hi;  // expected volume range
    } cases[] = {
        {"gripping", 0.05f, 80, 0, 0},
        {"a little give", 0.2f, 80, 0.01f, 0.2f},
        {"sliding", 0.8f, 80, 1, 1},
        {"sliding at a crawl", 0.8f, 3, 0, 0},
        {"sliding slowly", 0.8f, 12.5f, 0.45f, 0.55f},
        {"bad slip value", std::numeric_limits<float>::quiet_NaN(), 80, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float v = SquealVolume(c.slip, c.speed);
        EXPECT_GE(v, c.lo);
        EXPECT_LE(v, c.hi);
    }
    EXPECT_GT(SquealPitch(1), SquealPitch(0.3f));
}

}  // namespace
}  // namespace ah::test
