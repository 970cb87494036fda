/*
 * Pays a bag into the stored balance, and separately runs its pop-up on the image and counter
 * reached through LevelRun::current.
 */
#include "level/CashPopup.h"

#include <string>

#include "core/Settings.h"
#include "level/LevelRun.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ah {

Sequence CashPopup(const int& score) {
    LevelRun::current->coinsImg->Object().SetActive(true);
    co_await Seconds(1);
    LevelRun::current->coinsImg->Object().SetActive(false);
    LevelRun::current->coinsTxt->text = std::to_string(score);
}

void PayBag() {
    Settings::AddCash(kBagCash);
}

}  // namespace ah
