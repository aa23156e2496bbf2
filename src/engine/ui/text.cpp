/*
 * Describes the text label to the type system, pairing each of its public fields with a fixed
 * string name.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("m_Text", &Text::m_Text)
        .Field("m_FontSize", &Text::m_FontSize)
        .Field("m_Color", &Text::m_Color)
        .Field("m_Alignment", &Text::m_Alignment)
        .Field("m_Bold", &Text::m_Bold)
        .Field("m_ShrinkToFit", &Text::m_ShrinkToFit);
}

}  // namespace engine
