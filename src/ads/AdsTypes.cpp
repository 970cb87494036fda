// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "ads/AdsManagingRandom.h"
#include "ads/AdsTest.h"
#include "ads/CustomAdsController.h"
#include "ads/InitializeAds.h"

namespace ah {

void RegisterAdsTypes() {
    auto& r = Registry::Get();
    r.Add<InitializeAds>("InitializeAds");
    r.Add<AdsTest>("AdsTest");
    r.Add<CustomAdsController>("CustomAdsController");
    r.Add<AdsManagingRandom>("AdsManagingRandom");
}

}  // namespace ah
