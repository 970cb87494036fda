// Boarding fade: when the walking driver reaches the vehicle, fade the screen to cover, swap the
// on-foot objects for the driving ones while covered, fade back in, and disarm.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Image;

class TruckInHandler : public Component {
  public:
    Array<Ref<SceneObject>> CharacterObjs;  // on-foot objects, deactivated at full cover
    Array<Ref<SceneObject>> TruckObjs;      // driving objects, activated at full cover
    Ref<Image> FadeInFadeOutImage;          // full-screen image; only its alpha changes
    Ref<SceneObject> dummyDriver;           // the figure in the cab, shown once the fade is over

    // The fade's working values.
    Color fadeColor;  // the image's colour as read at the start (its alpha is not used)
    float alpha = 0;  // current alpha
    float i = 0;      // accumulated scaled frame time: 0 -> 1 covering, 1 -> 0 uncovering

    static constexpr float kHoldSeconds = 1;  // full cover between the two fades

    void OnTriggerEnter(Collider& other) override;

    /// The whole fade; ends by deactivating our own object.
    Sequence FadeInOut();

    static void Reflect(TypeBuilder<TruckInHandler>& t);

  private:
    void Show(float a);
};

}  // namespace ah
