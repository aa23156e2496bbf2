#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/field.h"

namespace engine {

class Component;
struct SceneRuleContext;

/// A check over one built scene (engine/scene/scene_rule.h), registered by the subsystem whose
/// rule it is.
using SceneRule = std::function<void(SceneRuleContext&)>;

/// The per-frame phases a component takes part in. Found from the hooks a type overrides, so a
/// component with no per-frame work costs nothing per frame.
enum PhaseBits : std::uint32_t {
    kPhaseNone = 0,
    kPhaseUpdate = 1u << 0,
    kPhasePhysicsStep = 1u << 1,
};

/// An operation of a component callable by name: delayed calls and buttons wired in scene data.
/// It takes no argument (`call`), or one component (`callWithArgument`: a button passing its own
/// element, say); delayed calls can run only the first kind.
struct MethodDecl {
    std::string name;
    std::function<void(Component&)> call;
    std::function<void(Component&, Component& argument)> callWithArgument;
    /// For `callWithArgument`: the argument's type name and a test that a component is of it.
    std::string argumentTypeName;
    std::function<bool(const Component*)> argumentAccepts;
};

/// Names a base class whose components are looked for among all of an object's: the base
/// declares `static constexpr ComponentFamily kFamily{};` and every type derived from it carries
/// the base's address (ComponentType::family). Telling such a component apart is then a pointer
/// compare instead of a cast, for walks over every component of an object made every step.
struct ComponentFamily {};

/// What the engine knows of one component type: its name in scene files, how to make and copy
/// one, the phases it runs in, its designer fields and its operations callable by name.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// Copies a component for instantiation; null when the type is not copyable.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::uint32_t phases = kPhaseNone;
    /// The world keeps a list of the live components of this type (see World::LiveList).
    bool keepLiveList = false;
    /// The ComponentFamily of the type's base, null when it derives from none.
    const ComponentFamily* family = nullptr;
    std::vector<FieldDecl> fields;
    std::vector<MethodDecl> methods;
    /// Checks designer values that would make the component misbehave (a zero divisor, a missing
    /// piece); returns one message per problem. Run by the scene loader before anything starts.
    std::function<std::vector<std::string>(const Component&)> validate;
    /// The check needs nothing a scene adds (no references, no overrides), so a prefab checked on
    /// its own runs it too.
    bool validatesAlone = false;

    const MethodDecl* FindMethod(std::string_view methodName) const;
    const FieldDecl* FindField(std::string_view fieldName) const;
};

/// Declares a component type's fields and methods; used in a type's `static void Describe(...)`.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : m_Type(type) {}

    /// A designer field; `required` marks a reference the level must provide.
    template <typename F>
    TypeBuilder& Field(std::string name, F T::*member, bool required = false) {
        FieldDecl d;
        d.name = std::move(name);
        d.required = required;
        d.address = [member](void* owner) -> void* {
            return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
        };
        DescribeFieldType<F>(d);
        m_Type.fields.push_back(std::move(d));
        return *this;
    }
    /// An operation callable by name (delayed calls, buttons).
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        MethodDecl m;
        m.name = std::move(name);
        m.call = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        m_Type.methods.push_back(std::move(m));
        return *this;
    }
    /// An operation taking one component (`A` derives from Component), callable from scene data
    /// with the argument the data names.
    template <typename A>
    TypeBuilder& Method(std::string name, void (T::*method)(A&)) {
        MethodDecl m;
        m.name = std::move(name);
        m.callWithArgument = [method](Component& c, Component& argument) {
            if (auto* a = dynamic_cast<A*>(&argument)) (static_cast<T&>(c).*method)(*a);
        };
        m.argumentTypeName = std::string(A::kTypeName);
        m.argumentAccepts = [](const Component* c) { return dynamic_cast<const A*>(c) != nullptr; };
        m_Type.methods.push_back(std::move(m));
        return *this;
    }
    /// A check of designer values run before the scene starts.
    TypeBuilder& Validate(std::function<std::vector<std::string>(const T&)> check) {
        m_Type.validate = [check = std::move(check)](const Component& c) {
            return check(static_cast<const T&>(c));
        };
        return *this;
    }
    /// A Validate whose check reads only the component's own values (a rig's formulas), run on
    /// a prefab checked by itself as well.
    TypeBuilder& ValidateAlone(std::function<std::vector<std::string>(const T&)> check) {
        Validate(std::move(check));
        m_Type.validatesAlone = true;
        return *this;
    }

private:
    ComponentType& m_Type;
};

namespace detail {
template <typename T>
concept DescribedComponent = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
template <typename T>
ComponentType MakeComponentType();
}  // namespace detail

/// The type record of T, built on first use from T::kTypeName, T's overridden hooks and
/// T::Describe when it has one.
template <typename T>
const ComponentType& TypeOf() {
    static const ComponentType type = detail::MakeComponentType<T>();
    return type;
}

/// Component types by name, for scene files. Each subsystem registers its types explicitly (no
/// static-initialisation tricks, which static libraries silently drop).
class ComponentRegistry {
public:
    template <typename T>
    void Add() {
        const ComponentType& t = TypeOf<T>();
        m_Types[t.name] = &t;
        m_ByName[t.name] = &t;
    }
    const ComponentType* Find(std::string_view name) const;
    const std::map<std::string, const ComponentType*, std::less<>>& All() const { return m_Types; }

    /// Adds a check the scene checker runs over every scene that builds cleanly, in the order
    /// added; a rule added again under its name replaces itself, as a type does.
    void AddSceneRule(std::string name, SceneRule rule);
    const std::vector<std::pair<std::string, SceneRule>>& SceneRules() const {
        return m_SceneRules;
    }

    /// The registry every engine and game type is added to at start-up.
    static ComponentRegistry& Global();

private:
    std::map<std::string, const ComponentType*, std::less<>> m_Types;
    /// The same, hashed: a level's build looks a type up for every component it makes. The keys
    /// are the types' own names, which live as long as the program.
    std::unordered_map<std::string_view, const ComponentType*> m_ByName;
    std::vector<std::pair<std::string, SceneRule>> m_SceneRules;
};

}  // namespace engine
