/*
 * Runs the boarding fade as a sequence spread over frames, started when an object with the
 * character tag enters the trigger. FadeInOut steps the time value i and passes it to Show, which
 * writes it as the image's alpha over the colour kept in fadeColor. That colour must therefore be
 * read before the first Show.
 */
#include "gameplay/TruckInHandler.h"

#include "core/Settings.h"
#include "core/TriggerTags.h"
#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace ah {

void TruckInHandler::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag(Tags::Character)) StartSequence(FadeInOut());
}

void TruckInHandler::Show(float a) {
    alpha = a;
    FadeInFadeOutImage->color = Color{fadeColor.r, fadeColor.g, fadeColor.b, alpha};
}

Sequence TruckInHandler::FadeInOut() {
    FadeInFadeOutImage->Object().SetActive(true);
    fadeColor = FadeInFadeOutImage->color;
    i = 0;
    Show(0);
    co_await NextFrame{};

    // Alpha follows the accumulated scaled frame time, so a paused game holds the fade.
    while ((i += Time::deltaTime()) <= 1) {
        Show(i);
        co_await NextFrame{};
    }
    // The loop can stop short of full cover: with frames of 0.4 s it shows 0.4 and 0.8, then 1.2
    // ends it. This call closes the gap.
    Show(1);
    // Swap only at full cover: the player never sees both sets at once.
    for (int k = 0; k < CharacterObjs.Length(); ++k) CharacterObjs[k]->SetActive(false);
    for (int k = 0; k < TruckObjs.Length(); ++k) TruckObjs[k]->SetActive(true);

    co_await Seconds(kHoldSeconds);

    i = 1;
    Show(1);
    co_await NextFrame{};
    while ((i -= Time::deltaTime()) > 0) {
        Show(i);
        co_await NextFrame{};
    }
    // Likewise, the last alpha shown by the loop is above 0, so the image is cleared here before
    // it is switched off.
    Show(0);
    FadeInFadeOutImage->Object().SetActive(false);
    dummyDriver->SetActive(true);
    if (Settings::Get(Settings::ModeNo) == Settings::kModeHarbour)
        GameManager::instance->levelNoImg->Object().SetActive(true);
    Object().SetActive(false);  // disarmed: this vehicle is boarded once
}

void TruckInHandler::Reflect(TypeBuilder<TruckInHandler>& t) {
    t.Field<&TruckInHandler::CharacterObjs>("CharacterObjs")
        .Field<&TruckInHandler::TruckObjs>("TruckObjs")
        .Field<&TruckInHandler::FadeInFadeOutImage>("FadeInFadeOutImage")
        .Field<&TruckInHandler::dummyDriver>("dummyDriver")
        .Field<&TruckInHandler::fadeColor>("fadeColor")
        .Field<&TruckInHandler::alpha>("alpha")
        .Field<&TruckInHandler::i>("i");
}

}  // namespace ah
