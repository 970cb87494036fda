#include "ads/CustomAdsController.h"

#include "ads/GameLinks.h"
#include "platform/engine/Scene.h"

namespace ah {

void CustomAdsController::OnEnable() {
    instance = this;
}

// Step by step: a panel without pictures still gets its close button and pauses as it should,
// so a missing picture never leaves the player under a panel that cannot be closed.
void CustomAdsController::ShowCustomAds() {
    rand = Random::Range(0, AdSprites.Length());
    Scene::Guard(*this, "ShowCustomAds.panel", [this] { CustomAdsPanel->SetActive(true); });
    Scene::Guard(*this, "ShowCustomAds.picture", [this] { BannerAdImage->sprite = AdSprites[rand]; });
    StartSequence(CrossWait());
    Time::SetTimeScale(0);
}

Sequence CustomAdsController::CrossWait() {
    co_await RealSeconds{kCrossDelaySeconds};
    CrossBtn->SetActive(true);
}

void CustomAdsController::Cross() {
    Time::SetTimeScale(1);
    CustomAdsPanel->SetActive(false);
}

void CustomAdsController::OpenUrl() {
    Scene::Guard(*this, "OpenUrl.link", [this] { GameLinks::Open(AdsUrl[rand]); });
    Scene::Guard(*this, "OpenUrl.panel", [this] { CustomAdsPanel->SetActive(false); });
    Time::SetTimeScale(1);
}

void CustomAdsController::Reflect(TypeBuilder<CustomAdsController>& t) {
    t.Field<&CustomAdsController::CustomAdsPanel>("CustomAdsPanel")
        .Field<&CustomAdsController::CrossBtn>("CrossBtn")
        .Field<&CustomAdsController::BannerAdImage>("BannerAdImage")
        .Field<&CustomAdsController::AdSprites>("AdSprites")
        .Field<&CustomAdsController::AdsUrl>("AdsUrl")
        .Field<&CustomAdsController::rand>("rand")
        .Method<&CustomAdsController::ShowCustomAds>("ShowCustomAds")
        .Method<&CustomAdsController::Cross>("Cross")
        .Method<&CustomAdsController::OpenUrl>("OpenUrl");
}

}  // namespace ah
