// What a player sees of a driven vehicle: wheel models turn with the road speed and the front
// ones steer, and the brake lights glow while the brake pedal is down.
#include <cmath>

#include "VehicleFixture.h"
#include "platform/engine/MeshRenderer.h"

namespace ah::test {

class VehicleLooks : public VehicleFixture {
  protected:
    // A wheel model under each wheel, as the scenes give them.
    std::vector<Transform*> WheelModels(VehicleController& car) {
        std::vector<Transform*> models;
        for (VehicleWheel* w : car.Wheels()) {
            SceneObject& m = S().CreateObject("Model", &w->Object().Xform());
            w->model = Ref<Transform>(&m.Xform());
            models.push_back(&m.Xform());
        }
        return models;
    }
    // Angle in degrees between a wheel model's axle (its local x) and the chassis' right.
    static float SteerOf(const Transform& model, const Transform& chassis) {
        Vec3 axle = model.Rotation() * Vec3(1, 0, 0);
        float sideways = glm::dot(axle, chassis.Forward());
        return glm::degrees(std::asin(std::clamp(sideways, -1.f, 1.f)));
    }
};

TEST_F(VehicleLooks, WheelModelsSpinWithSpeedAndTheFrontOnesSteer) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Drive(0.5f);
    std::vector<Transform*> models = WheelModels(car);
    ASSERT_EQ(models.size(), 4u);
    car.throttleInput = 0.6f;
    Drive(2);
    // Rolling: a point on the rear tyre goes round the axle, a quarter turn or more within 0.1 s
    // at this speed (the tyre is 0.35 m in radius).
    Vec3 before = models[2]->Rotation() * Vec3(0, 1, 0);
    Drive(0.1f);
    Vec3 after = models[2]->Rotation() * Vec3(0, 1, 0);
    ASSERT_GT(car.ForwardSpeed(), 3);
    EXPECT_LT(glm::dot(before, after), std::cos(glm::radians(30.f)));

    car.steerInput = 1;
    Drive(1);
    const Transform& chassis = car.Xform();
    EXPECT_GT(std::abs(SteerOf(*models[0], chassis)), 5);  // the front wheels point into the turn
    EXPECT_NEAR(std::abs(SteerOf(*models[0], chassis)), std::abs(car.steerAngle), 3);
    EXPECT_LT(std::abs(SteerOf(*models[2], chassis)), 1);  // the rear ones follow the body
}

TEST_F(VehicleLooks, BrakeLightsGlowOnlyWhileBraking) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    SceneObject& lamps = S().CreateObject("BrakeLights", &car.Xform());
    MeshRenderer& lamp = lamps.AddComponent<MeshRenderer>();
    car.brakeLights = Array<Ref<MeshRenderer>>{Ref<MeshRenderer>(&lamp)};
    Drive(0.5f);
    EXPECT_FLOAT_EQ(lamp.GetMaterial().emissive, car.tailLightGlow);
    car.throttleInput = 1;
    Drive(1.5f);
    EXPECT_FLOAT_EQ(lamp.GetMaterial().emissive, car.tailLightGlow);  // driving on is not braking
    car.throttleInput = 0;
    car.brakeInput = 1;
    Drive(0.2f);
    EXPECT_FLOAT_EQ(lamp.GetMaterial().emissive, car.brakeLightGlow);
    car.brakeInput = 0;
    Drive(0.1f);
    EXPECT_FLOAT_EQ(lamp.GetMaterial().emissive, car.tailLightGlow);
}

}  // namespace ah::test
