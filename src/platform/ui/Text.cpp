/*
 * Registers the text widget's content, font and display fields with reflection, each under its
 * member name.
 */
#include "platform/ui/Text.h"

namespace ah {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field<&Text::text>("text")
        .Field<&Text::fontSize>("fontSize")
        .Field<&Text::alignment>("alignment")
        .Field<&Text::font>("font")
        .Field<&Text::countUp>("countUp")
        .Field<&Text::cursor>("cursor");
}

}  // namespace ah
