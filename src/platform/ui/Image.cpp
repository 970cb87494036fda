/*
 * Registers the picture and its fill settings with reflection by name.
 */
#include "platform/ui/Image.h"

namespace ah {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field<&Image::sprite>("sprite")
        .Field<&Image::imageType>("imageType")
        .Field<&Image::fillAmount>("fillAmount");
}

}  // namespace ah
