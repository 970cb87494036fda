// Field labels survive assignment in code, so a fault message names the field that was missing.
#include <gtest/gtest.h>

#include "platform/engine/Core.h"

using namespace ah;

namespace {

TEST(RefLabel, AssigningInCodeKeepsTheFieldsName) {
    Engine engine;
    Scene scene("T");
    SceneObject& o = scene.CreateObject("O");

    Ref<SceneObject> field;
    field.SetLabel("dummyDriver");
    field = o;
    field = nullptr;
    try {
        field->SetActive(true);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "dummyDriver is missing");
    }
    Ref<SceneObject> unlabelled;
    unlabelled = field;  // an unlabelled handle takes the source's name
    EXPECT_STREQ(unlabelled.Label(), "dummyDriver");

    Array<Ref<SceneObject>> cars;
    cars.SetLabel("Cars");
    cars = Array<Ref<SceneObject>>{Ref<SceneObject>(o), Ref<SceneObject>()};
    EXPECT_STREQ(cars.Label(), "Cars");
    try {
        cars[1]->SetActive(false);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "Cars[1] is missing");
    }
    EXPECT_THROW(cars[2], MissingReference);
}

}  // namespace
