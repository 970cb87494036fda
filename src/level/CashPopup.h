// The cash pop-up both bag collectors show: the level's cash image for one second of scaled
// time, then the collected-cash counter set to the collector's running total.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

/// The pop-up sequence; `score` is read when the second is over and must belong to the component
/// that runs the sequence (a sequence never outlives its owner). Several may overlap.
Sequence CashPopup(const int& score);

/// Pay one collected bag into the stored balance at once (nothing is lost if the level ends
/// before its pop-up does).
void PayBag();

inline constexpr int kBagCash = 10;  // cash per bag

}  // namespace ah
