/*
 * A repeating timer shows a random image and keeps its index in `linkNo`; a click opens the link
 * with that index, so the order of `promImages` has to match the order of the links.
 */
#include "ads/AdsManagingRandom.h"

#include "ads/GameLinks.h"
#include "platform/ui/Image.h"

namespace ah {

void AdsManagingRandom::Start() {
    InvokeRepeating(&AdsManagingRandom::changeImage, kFirstChangeSeconds, kChangeSeconds);
}

void AdsManagingRandom::changeImage() {
    const int a = Random::Range(0, promImages.Length());
    Image* image = randomImage->GetComponent<Image>();
    // Checked before either write, so a missing Image leaves `linkNo` as it was.
    if (!image) throw MissingReference("randomImage has no Image");
    image->sprite = promImages[a];
    linkNo = a;
}

void AdsManagingRandom::linkButtonClick() {
    // An index beyond the link count opens nothing.
    if (linkNo >= 0 && linkNo < kLinkCount) GameLinks::Open(GameLinks::CrossPromo(linkNo));
}

void AdsManagingRandom::Reflect(TypeBuilder<AdsManagingRandom>& t) {
    t.Field<&AdsManagingRandom::promImages>("promImages")
        .Field<&AdsManagingRandom::randomImage>("randomImage")
        .Field<&AdsManagingRandom::linkNo>("linkNo")
        .Method<&AdsManagingRandom::changeImage>("changeImage")
        .Method<&AdsManagingRandom::linkButtonClick>("linkButtonClick");
}

}  // namespace ah
