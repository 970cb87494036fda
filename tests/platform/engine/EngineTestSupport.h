// Small helpers for engine tests: a component that records its hooks into a shared journal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Core.h"

namespace ah::test {

/// Journal of hook calls, "Name.Hook" per line.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
  public:
    std::string tagName;  // journal name; defaults to the object name
    std::string Who() const { return tagName.empty() ? Object().Name() : tagName; }
    void Awake() override { Journal().push_back(Who() + ".Awake"); }
    void OnEnable() override { Journal().push_back(Who() + ".OnEnable"); }
    void Start() override { Journal().push_back(Who() + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Journal().push_back(Who() + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(Who() + ".OnDestroy"); }
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    static void Reflect(TypeBuilder<Recorder>&) {}
};

/// Starts early: stands for a control switcher that must publish before a level controller.
class EarlyRecorder : public Recorder {
  public:
    static void Reflect(TypeBuilder<EarlyRecorder>&) {}
};

inline void RegisterTestTypes() {
    Registry::Get().Add<Recorder>("TestRecorder", 0);
    Registry::Get().Add<EarlyRecorder>("TestEarlyRecorder", -100);
}

constexpr float kFrame = 1.f / 60.f;

}  // namespace ah::test
