/*
 * Keeps the frame clock in one shared State that the getters read and the frame loop changes
 * through Mutable().
 */
#include "platform/engine/Time.h"

namespace ah {

Time::State& Time::Mutable() {
    // Built on the first call, so static initializers elsewhere can already use it.
    static State s;
    return s;
}
void Time::Reset() {
    // Assigns in place, so references from Mutable() stay valid; timeScale returns to 1.
    Mutable() = State{};
}
float Time::deltaTime() {
    return Mutable().inFixed ? fixedDeltaTime : Mutable().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Mutable().unscaledDeltaTime;
}
float Time::timeScale() {
    return Mutable().timeScale;
}
void Time::SetTimeScale(float s) {
    Mutable().timeScale = s < 0 ? 0 : s;
}
double Time::time() {
    return Mutable().time;
}
double Time::unscaledTime() {
    return Mutable().unscaledTime;
}
int64_t Time::frameCount() {
    return Mutable().frameCount;
}
bool Time::InFixedStep() {
    return Mutable().inFixed;
}

}  // namespace ah
