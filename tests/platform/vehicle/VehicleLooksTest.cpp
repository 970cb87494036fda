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

// A parked car's wheel models hang under their wheel objects within the spring's travel, upright,
// and its wheels read as on the ground (setting the models must not hide the contacts from the
// next step); a frame without a physics step leaves the models alone.
TEST_F(VehicleLooks, WheelModelsHangUnderTheirWheelsAndTheWheelsTouchTheGround) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Drive(0.1f);  // the rig takes up its wheels
    std::vector<Transform*> models = WheelModels(car);
    ASSERT_EQ(models.size(), 4u);
    std::vector<int> grounded(models.size(), 0);
    Drive(1, [&] {
        for (size_t i = 0; i < models.size(); ++i) grounded[i] += car.Wheels()[i]->grounded;
    });
    const Transform& chassis = car.Xform();
    for (size_t i = 0; i < models.size(); ++i) {
        VehicleWheel& wheel = *car.Wheels()[i];
        SCOPED_TRACE(wheel.Object().Name());
        EXPECT_GT(grounded[i], 25);  // of 50 steps (the test car rocks a little on its springs)
        Vec3 offset = chassis.InverseTransformPoint(models[i]->Position()) -
                      chassis.InverseTransformPoint(wheel.Xform().Position());
        EXPECT_NEAR(offset.x, 0, 1e-3f);
        EXPECT_NEAR(offset.z, 0, 1e-3f);
        EXPECT_LE(std::abs(offset.y), wheel.suspensionTravel + 1e-3f);
        EXPECT_LT(std::abs(SteerOf(*models[i], chassis)), 0.5f);
    }
    const uint32_t stamp = models[0]->ChangeStamp();
    engine_.Tick(0.001f);  // too short for a physics step
    EXPECT_EQ(models[0]->ChangeStamp(), stamp);
}

// Whatever moves between a wheel model and its vehicle, the model keeps showing the simulated
// wheel from the next frame on, with or without a physics step in it.
TEST_F(VehicleLooks, WheelModelsFollowEveryChangeAroundThem) {
    struct Case {
        const char* what;
        void (*change)(VehicleController&, Transform& model);
        Vec3 worldShift;  // how far the model must move with it
    } cases[] = {
        {"the vehicle is put elsewhere",
         [](VehicleController& car, Transform&) {
             car.Xform().SetPosition(car.Xform().Position() + Vec3(30, 0, 0));
         },
         Vec3(30, 0, 0)},
        {"its wheel object slides on the vehicle",
         [](VehicleController& car, Transform&) {
             Transform& w = car.Wheels()[0]->Xform();
             w.SetLocalPosition(w.LocalPosition() + Vec3(0.3f, 0, 0));
         },
         Vec3(0)},
        {"the wheel object turns",
         [](VehicleController& car, Transform&) {
             car.Wheels()[0]->Xform().SetLocalRotation(math::Euler(0, 40, 0));
         },
         Vec3(0)},
        {"something else turns and moves the model",
         [](VehicleController&, Transform& model) {
             model.SetLocalRotation(math::Euler(0, 0, 70));
             model.SetLocalPosition(Vec3(1, 1, 1));
         },
         Vec3(0)},
    };
    // A car of its own for each case, side by side on one road.
    Ground();
    struct Watch {
        VehicleController* car;
        Transform* model;
        Vec3 was;
        Quat turned;
    };
    std::vector<Watch> watches;
    float x = 0;
    for (const Case& c : cases) {
        VehicleController& car = Car(c.what, Vec3(x, 0.1f, 0));
        car.externalController = true;
        watches.push_back({&car, nullptr, Vec3(0), Quat(1, 0, 0, 0)});
        x += 50;
    }
    Drive(0.1f);  // the rigs take up their wheels
    for (Watch& w : watches) {
        std::vector<Transform*> models = WheelModels(*w.car);
        ASSERT_FALSE(models.empty());
        w.model = models[0];
    }
    Drive(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Watch& w = watches[i];
        w.was = w.model->Position();
        w.turned = w.model->Rotation();
        cases[i].change(*w.car, *w.model);
    }
    engine_.Tick(0.001f);  // a frame without a physics step
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Watch& w = watches[i];
        EXPECT_LT(glm::length(w.model->Position() - (w.was + cases[i].worldShift)), 1e-3f);
        EXPECT_GT(std::abs(glm::dot(w.model->Rotation(), w.turned)), 0.99999f);
    }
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
