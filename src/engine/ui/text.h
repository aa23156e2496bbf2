#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<const char*, TextAlignment> kValues[] = {
        {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},
        {"Right", TextAlignment::Right},
    };
    static const auto& Values() { return kValues; }
};

/// A text label on an interface element, centred vertically in its rectangle.
class Text final : public Component {
public:
    static constexpr std::string_view kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& t);

    std::string m_Text;
    /// Letter height in canvas units.
    float m_FontSize = 64.0f;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment m_Alignment = TextAlignment::Center;
    bool m_Bold = true;
    /// Drawn smaller when the text would run beyond its rectangle (with a little room at each
    /// end, which may be round, as a pill's are), so a long number stays in its box (off: the
    /// text keeps its size and may run over).
    bool m_ShrinkToFit = false;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
};

}  // namespace engine
