// Park point: a trigger volume where the player holds the vehicle until the progress bar is full;
// then it reports the parked vehicle to the level controller, puts the replacement car in place on
// loading levels and switches itself off. Completes at most once.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Slider;
class AudioSource;

class PointActivityController : public Component {
  public:
    Ref<Slider> ProgressSlider;          // the bar; its maximum is the hold time in seconds
    Ref<SceneObject> ReplaceCar;         // static car shown in place of the parked one (loading levels)
    Ref<AudioSource> ParkedAudioSource;  // parked sound; may be unset
    bool IsEnter = false;                // parking completed; never cleared
    int levelNo = 0;                     // the level being played, read before the first frame

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<PointActivityController>& t);

  private:
    void Complete(SceneObject& parked);
};

}  // namespace ah
