// The level timer: counts the level's time down in scaled time and shows it as "mm:ss". It does
// not end the level; the level controller's countdown watch does that once `time` is at or below 0.
#pragma once

#include <string>

#include "platform/engine/Core.h"

namespace ah {

class Text;

class TimerController : public Component {
  public:
    Ref<Text> TimerText;           // "mm:ss"
    Ref<SceneObject> TimerObject;  // the display: shown while counting
    bool isTime = false;           // counting; set by the level start, never cleared
    float time = 10;               // seconds left; the level start sets the level's countdown
    int minutes = 0;               // of the last display
    int seconds = 0;               // of the last display

    /// The timer of the running level (published when enabled).
    static inline Ref<TimerController> instance;

    void OnEnable() override;
    void Update() override;

    /// The label for `timeLeft`: whole seconds (nearest, halves to even; below 0 reads 00:00).
    static std::string Label(float timeLeft, int* minutesOut = nullptr, int* secondsOut = nullptr);

    static void Reflect(TypeBuilder<TimerController>& t);

  private:
    static void Split(float timeLeft, int& minutesOut, int& secondsOut);
    void Show(Text& text);   // the label for `time`, written
    std::string shown_;      // the label last written, so an unchanged second is not formatted again
    int shownMinutes_ = -1;  // what `shown_` reads
    int shownSeconds_ = -1;
};

}  // namespace ah
