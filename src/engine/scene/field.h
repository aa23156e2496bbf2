#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// A set of layers by bit (layer 0 is bit 0). Scene files name layers; code tests bits.
struct LayerMask {
    std::uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask All() { return {0xffffffffu}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

/// RGBA in [0, 1].
using Color = glm::vec4;

/// A picture the interface draws, named; the presentation layer resolves the name.
struct Sprite {
    std::string name;
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// GCC 12 takes the scoped enumerators Color and Sprite for declarations hiding the types of those
// names (-Wshadow); a scoped enumerator hides nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Color,
    Enum,
    LayerMask,
    Sprite,
    ObjectRef,
    ComponentRef,
    List,
    Struct
};
#pragma GCC diagnostic pop

/// One designer-set field of a component or of a plain record inside one. Declared once, next to
/// the type; scene files are read and checked against it, and copies of objects remap the
/// references it finds through it.
struct FieldDecl {
    std::string name;
    FieldKind kind = FieldKind::Int;
    /// The field's address inside its owner (a component or a record).
    std::function<void*(void* owner)> address;
    /// A reference the level must provide: an empty one is a scene error.
    bool required = false;

    // Enum: the names and values the field accepts.
    std::vector<std::pair<std::string, int>> enumValues;
    std::function<int(const void* field)> enumGet;
    std::function<void(void* field, int value)> enumSet;

    // ComponentRef: the target type's name, a test that a component is of it, and access.
    std::string refTypeName;
    std::function<bool(const Component*)> refAccepts;
    std::function<Component*(const void* field)> refGetComponent;
    std::function<void(void* field, Component*)> refSetComponent;
    // ObjectRef access.
    std::function<GameObject*(const void* field)> refGetObject;
    std::function<void(void* field, GameObject*)> refSetObject;

    // List: the element's declaration (its `address` unused) and element access.
    std::shared_ptr<const FieldDecl> element;
    std::function<std::size_t(const void* field)> listSize;
    std::function<void(void* field, std::size_t size)> listResize;
    std::function<void*(void* field, std::size_t index)> listAt;

    // Struct: the record's own fields.
    std::string structName;
    std::vector<FieldDecl> structFields;
};

/// Enum types name their values for scene files by specialising this (see FieldTraits).
template <typename E>
struct EnumNames;

template <typename S>
class StructBuilder;

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
concept DescribedStruct = requires(StructBuilder<T>& b) {
    T::Describe(b);
};
template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::Values();
};

}  // namespace detail

/// Fills the kind-specific parts of a declaration for a C++ field type.
template <typename F>
void DescribeFieldType(FieldDecl& d);

/// Declares the fields of a plain record (a list entry such as a pool description).
template <typename S>
class StructBuilder {
public:
    template <typename F>
    StructBuilder& Field(std::string name, F S::*member, bool required = false) {
        FieldDecl d;
        d.name = std::move(name);
        d.required = required;
        d.address = [member](void* owner) -> void* { return &(static_cast<S*>(owner)->*member); };
        DescribeFieldType<F>(d);
        m_Fields.push_back(std::move(d));
        return *this;
    }
    std::vector<FieldDecl> Take() { return std::move(m_Fields); }

private:
    std::vector<FieldDecl> m_Fields;
};

template <typename F>
void DescribeFieldType(FieldDecl& d) {
    if constexpr (std::is_same_v<F, bool>) {
        d.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<F, int> || std::is_same_v<F, std::int32_t>) {
        d.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<F, float>) {
        d.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<F, std::string>) {
        d.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<F, glm::vec2>) {
        d.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<F, glm::vec3>) {
        d.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<F, glm::vec4>) {
        d.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<F, LayerMask>) {
        d.kind = FieldKind::LayerMask;
    } else if constexpr (std::is_same_v<F, Sprite>) {
        d.kind = FieldKind::Sprite;
    } else if constexpr (detail::NamedEnum<F>) {
        d.kind = FieldKind::Enum;
        for (const auto& [name, value] : EnumNames<F>::Values())
            d.enumValues.emplace_back(std::string(name), static_cast<int>(value));
        d.enumGet = [](const void* f) { return static_cast<int>(*static_cast<const F*>(f)); };
        d.enumSet = [](void* f, int v) { *static_cast<F*>(f) = static_cast<F>(v); };
    } else if constexpr (detail::IsRef<F>::value) {
        using Target = typename detail::IsRef<F>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            d.kind = FieldKind::ObjectRef;
            d.refGetObject = [](const void* f) { return static_cast<const F*>(f)->Get(); };
            d.refSetObject = [](void* f, GameObject* o) { *static_cast<F*>(f) = F(o); };
        } else {
            d.kind = FieldKind::ComponentRef;
            d.refTypeName = std::string(Target::kTypeName);
            d.refAccepts = [](const Component* c) {
                return dynamic_cast<const Target*>(c) != nullptr;
            };
            d.refGetComponent = [](const void* f) -> Component* {
                return static_cast<const F*>(f)->Get();
            };
            d.refSetComponent = [](void* f, Component* c) {
                *static_cast<F*>(f) = F(dynamic_cast<Target*>(c));
            };
        }
    } else if constexpr (detail::IsVector<F>::value) {
        using E = typename detail::IsVector<F>::Element;
        d.kind = FieldKind::List;
        auto element = std::make_shared<FieldDecl>();
        element->name = d.name;
        DescribeFieldType<E>(*element);
        d.element = std::move(element);
        d.listSize = [](const void* f) { return static_cast<const F*>(f)->size(); };
        d.listResize = [](void* f, std::size_t n) { static_cast<F*>(f)->resize(n); };
        d.listAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<F*>(f))[i]; };
    } else if constexpr (detail::DescribedStruct<F>) {
        d.kind = FieldKind::Struct;
        d.structName = std::string(F::kTypeName);
        StructBuilder<F> builder;
        F::Describe(builder);
        d.structFields = builder.Take();
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be set from scene files");
    }
}

/// Calls `onObject` for every object reference and `onComponent` for every component reference
/// reachable through `fields` of `owner` (lists and records included), with the field's address
/// and declaration.
void VisitReferences(const std::vector<FieldDecl>& fields, void* owner,
                     const std::function<void(const FieldDecl&, void* field)>& visit);

}  // namespace engine
