/*
 * Spells a label out by walking up to its outermost part first, then adding each `.name` or
 * `[index]` on the way back down.
 */
#include "engine/scenefile/field_label.h"

#include <fmt/format.h>

namespace engine::scenefile {

std::string FieldLabel::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

void FieldLabel::AppendTo(std::string& out) const {
    // The outermost part goes in bare, with no dot before it.
    if (!m_Parent) {
        out += m_Part;
        return;
    }
    m_Parent->AppendTo(out);
    if (m_Element) {
        fmt::format_to(std::back_inserter(out), "[{}]", m_Index);
    } else {
        out += '.';
        out += m_Part;
    }
}

}  // namespace engine::scenefile
