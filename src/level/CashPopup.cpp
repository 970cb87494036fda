#include "level/CashPopup.h"

#include <string>

#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ah {

Sequence CashPopup(const int& score) {
    GameManager::instance->coinsImg->Object().SetActive(true);
    co_await Seconds(1);
    GameManager::instance->coinsImg->Object().SetActive(false);
    GameManager::instance->coinsTxt->text = std::to_string(score);
}

void PayBag() {
    Settings::AddCash(kBagCash);
}

}  // namespace ah
