/*
 * Starts the shared ad service from Awake, keeping no state.
 */
#include "ads/InitializeAds.h"

#include "platform/ads/AdService.h"

namespace ah {

void InitializeAds::Awake() {
    AdService::Get().Start();
}

}  // namespace ah
