// Minimal definitions of the level controller's operations that the level objects call, so the
// game links and the level objects run while the level controller's own implementation
// (gameplay/GameManager*.cpp) is not in the tree. Once it is, this file compiles to nothing.
#if !__has_include("gameplay/GameManager.cpp") &&                                       \
                   !__has_include("gameplay/GameManagerStart.cpp") &&                   \
                                  !__has_include("gameplay/GameManagerProgress.cpp") && \
                                                 !__has_include("gameplay/GameManagerOutcome.cpp")
#include "gameplay/GameManager.h"

namespace ah {

void GameManager::OnEnable() {
    instance = this;
}
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::PointsDecrement() {
    Points -= 1;
}
void GameManager::PointsIncrement() {
    Points += 1;
}
void GameManager::GameOver() {
    Time::SetTimeScale(0);
}
void GameManager::PlayClick() {}

}  // namespace ah
#endif
