/*
 * Pairs each field name with the image member that holds its value, for the type's description.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Color", &Image::m_Color)
        .Field("m_CornerRadius", &Image::m_CornerRadius)
        .Field("m_RaycastTarget", &Image::m_RaycastTarget);
}

}  // namespace engine
