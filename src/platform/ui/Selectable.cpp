/*
 * Registers the interactable switch with reflection, under its member name.
 */
#include "platform/ui/Selectable.h"

namespace ah {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field<&Selectable::interactable>("interactable");
}

}  // namespace ah
