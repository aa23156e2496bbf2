#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::scenefile {

/// How an error names a field: "position", "PoolManager.m_Pools[2].m_Size". Each part stays
/// where it is (a label of a record's field or a list's entry refers to the label it extends,
/// which must outlive it), and the text is put together only when an error is reported: the
/// thousands of good values of a level make none.
class FieldLabel {
public:
    /// A label of one part. Implicit, so a field's name can be handed in as it is.
    FieldLabel(std::string_view text) : m_Part(text) {}    // NOLINT(google-explicit-constructor)
    FieldLabel(const char* text) : m_Part(text) {}         // NOLINT(google-explicit-constructor)
    FieldLabel(const std::string& text) : m_Part(text) {}  // NOLINT(google-explicit-constructor)

    /// This label, a dot and `name` ("Type" then "Type.m_Field").
    FieldLabel Member(std::string_view name) const { return {this, name, 0, false}; }
    /// This label and `[index]`.
    FieldLabel Element(std::size_t index) const { return {this, {}, index, true}; }

    std::string Text() const;

private:
    FieldLabel(const FieldLabel* parent, std::string_view part, std::size_t index, bool element)
        : m_Parent(parent), m_Part(part), m_Index(index), m_Element(element) {}
    void AppendTo(std::string& out) const;

    const FieldLabel* m_Parent = nullptr;
    std::string_view m_Part;
    std::size_t m_Index = 0;
    /// A list's entry, named by its index.
    bool m_Element = false;
};

}  // namespace engine::scenefile
