// What every rewarded-video callback does first: the debug line of the outcome. And the callback
// shape the screens hand to the ad service, which reaches a screen only while it still lives.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

namespace ah::RewardedLog {

/// "Closed rewarded from: ADVERTISER -> Completed True" (or "False").
std::string Line(bool completed, const std::string& advertiser);
/// Writes Line() to the debug log.
void Write(bool completed, const std::string& advertiser);

/// Calls `owner.*method` when the video closes. The service calls back in a later frame: if the
/// owner's scene is gone by then, the line is still written and `ifGone` (the stored part of the
/// reward, which needs no scene) runs with the completed flag.
template <class T>
RewardedCallback To(T& owner, void (T::*method)(bool, const std::string&),
                    std::function<void(bool)> ifGone = {}) {
    Ref<T> self(owner);
    return [self, method, ifGone](bool completed, const std::string& advertiser) {
        if (T* o = self.Get()) {
            Scene::Guard(*o, "CompleteMethod", [&] { (o->*method)(completed, advertiser); });
            return;
        }
        Write(completed, advertiser);
        if (ifGone) ifGone(completed);
    };
}

}  // namespace ah::RewardedLog
