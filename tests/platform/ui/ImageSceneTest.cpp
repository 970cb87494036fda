// An Image written in a scene file: "type" names the component, "imageType" its fill mode.
#include <gtest/gtest.h>

#include "AllTypes.h"
#include "platform/engine/Core.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/Image.h"

using namespace ah;

TEST(ImageSceneTest, LoadsWithItsFillModeUnderImageType) {
    Log::SetEcho(false);
    RegisterAllTypes();
    // Bar's number 1 must load as Filled, while Plain leaves imageType out and must come out
    // Simple.
    auto r = LoadSceneText(".", "T", R"({"scene": "T", "objects": [
        {"name": "Plain", "components": [{"type": "Image"}]},
        {"name": "Bar", "components": [{"type": "Image", "imageType": 1, "fillAmount": 0.25}]}]})");
    // Stops the test before r.scene is dereferenced; the empty check keeps errors[0] from being
    // read on an empty list.
    ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(r.scene->Find("/Plain")->GetComponent<Image>()->imageType, Image::Type::Simple);
    EXPECT_EQ(r.scene->Find("/Bar")->GetComponent<Image>()->imageType, Image::Type::Filled);
}
