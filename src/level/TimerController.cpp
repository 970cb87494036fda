#include "level/TimerController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Text.h"

namespace ah {

void TimerController::OnEnable() {
    instance = this;
}

void TimerController::Update() {
    // Shown while counting; run out: hidden, frozen. Set once, not switched on and off again
    // every frame (that would enable and disable the display's components each frame).
    const bool counting = isTime && !(time < 0 || std::isnan(time));
    if (TimerObject->ActiveSelf() != counting) TimerObject->SetActive(counting);
    if (!counting) return;
    time -= Time::deltaTime();
    // The label changes once a second: formatted again only then (or when someone else wrote it).
    Split(time, minutes, seconds);
    Text& text = *TimerText;
    if (minutes == shownMinutes_ && seconds == shownSeconds_ && text.text == shown_) [[likely]]
        return;
    Show(text);
}

[[gnu::noinline]] void TimerController::Show(Text& text) {
    shown_ = Label(time);
    shownMinutes_ = minutes;
    shownSeconds_ = seconds;
    text.text = shown_;
}

void TimerController::Split(float timeLeft, int& minutesOut, int& secondsOut) {
    // Minutes and seconds from one whole number, so 59.6 s reads 01:00 and never 00:60.
    double whole = timeLeft > 0 ? std::nearbyint(static_cast<double>(timeLeft)) : 0.0;  // ties to even
    long total = static_cast<long>(whole < 5999999.0 ? whole : 5999999.0);              // 99999:59 at most
    minutesOut = static_cast<int>(total / 60);
    secondsOut = static_cast<int>(total % 60);
}

std::string TimerController::Label(float timeLeft, int* minutesOut, int* secondsOut) {
    int m = 0, s = 0;
    Split(timeLeft, m, s);
    if (minutesOut) *minutesOut = m;
    if (secondsOut) *secondsOut = s;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

void TimerController::Reflect(TypeBuilder<TimerController>& t) {
    t.Field<&TimerController::TimerText>("TimerText")
        .Field<&TimerController::TimerObject>("TimerObject")
        .Field<&TimerController::isTime>("isTime")
        .Field<&TimerController::time>("time")
        .Field<&TimerController::minutes>("minutes")
        .Field<&TimerController::seconds>("seconds");
}

}  // namespace ah
