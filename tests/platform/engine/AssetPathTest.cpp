// Asset names from scene data stay inside the assets folder, whatever loads them.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/Core.h"
#include "platform/engine/Mesh.h"
#include "platform/ui/Sprite.h"

using namespace ah;

namespace {

TEST(AssetPathTest, PlainRelativePathsPassAndEveryWayOutIsRefused) {
    // Spaces, dashes, underscores and dots within a name are fine. A path part that is just "." or
    // ".." is not.
    for (const char* ok : {"audio/horn.wav", "sprites/promo/promo0.png", "models/car body.obj", "a.b-c_d"})
        EXPECT_TRUE(AssetPath::IsSafe(ok)) << ok;
    // Besides absolute and parent paths, this covers empty parts, a trailing slash, backslashes,
    // drive letters and shell characters.
    for (const char* bad : {"", "/etc/shadow", "../secret", "audio/../../etc/shadow", "audio/..", "./x",
                            "a//b", "a/", "a\\\\b", "C:\\\\x", "a\\nb", "sprites/$(id).png", "~/x"})
        EXPECT_FALSE(AssetPath::IsSafe(bad)) << bad;
}

TEST(AssetPathTest, SpritesClipsAndMeshesWithEscapingPathsAreNeverOpened) {
    Log::SetEcho(false);
    for (const char* bad : {"/etc/shadow", "../../../../etc/shadow", "sprites/../../etc/passwd"}) {
        // Marks the log's position so that a line from an earlier path cannot satisfy this one.
        int before = Log::NextIndex();
        EXPECT_FALSE(Sprite::Load(bad)->found) << bad;
        EXPECT_FALSE(AudioClip::Load(bad)->found) << bad;
        // Sprites and clips come back as objects marked not found, while a mesh throws, so callers
        // must handle both.
        EXPECT_THROW(Mesh::Load(bad), std::invalid_argument) << bad;
        bool named = false;
        for (const auto& l : Log::Since(before))
            named = named || l.text.find("leaves the assets folder") != std::string::npos;
        EXPECT_TRUE(named) << bad;
    }
}

}  // namespace
