/*
 * Reads, checks and describes fields that refer to an object or to a component. A value is null, a
 * path, or a JSON object naming a prefab or, for components, an object and a type; the reader
 * finds the target and stores it through the setter functions of the field's declaration.
 * `Reported` means an error has already been added, while `WrongType` means none has been, so the
 * two must not be swapped. The checks run separately on the stored pointer, and the schemas
 * describe the same forms the readers accept.
 */
#include "engine/scenefile/reference_fields.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/game_object.h"
#include "engine/scenefile/value_reader.h"

namespace engine::scenefile {

std::string ObjectRefExpected(const FieldDecl&) {
    return "an object path (\"Canvas/Menu\"), {\"prefab\": \"Name\"} or null";
}

ValueRead ReadObjectRef(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                        const FieldLabel& label) {
    // Null is a valid value even for a required field; `CheckObjectRef` is what objects to it.
    // Since overrides are set after a prefab's own values, null in an override clears the prefab's
    // reference.
    if (v.IsNull()) {
        decl.refSetObject(field, nullptr);
        return ValueRead::Ok;
    }
    if (v.IsString()) {
        GameObject* target = reader.FindObject(v.text);
        if (!target) {
            reader.Site().Error(v, label.Text(), fmt::format("no object at \"{}\"", v.text));
            return ValueRead::Reported;
        }
        decl.refSetObject(field, target);
        return ValueRead::Ok;
    }
    const JsonValue* prefab = v.Find("prefab");
    // Exactly one member is allowed, so {"prefab": "A", "x": 1} falls through to `WrongType`; the
    // component form names the unknown key instead.
    if (v.IsObject() && v.members.size() == 1 && prefab && prefab->IsString()) {
        // `TemplateOf` reports its own failure under `label`, so a null target needs no second
        // error here. The field is then set to null.
        GameObject* target = reader.TemplateOf(prefab->text, label);
        decl.refSetObject(field, target);
        return target ? ValueRead::Ok : ValueRead::Reported;
    }
    return ValueRead::WrongType;
}

void CheckObjectRef(const RequiredSite& at, const FieldDecl& decl, void* field,
                    const FieldLabel& label, bool required) {
    // Tests the stored pointer, not the JSON, so a field that no value ever filled is caught just
    // like one set to null.
    if (required && !decl.refGetObject(field))
        at.site.Error(at.at, label.Text(), "a required reference is empty");
}

namespace {

/// Where a component reference looks: the object, how errors name it, and the type the value
/// names (null: the field's own).
struct ComponentTarget {
    // Stays null until a lookup succeeds; `ReadComponentRef` uses it unchecked, which holds
    // because both finders return `Ok` only with an object.
    GameObject* object = nullptr;
    /// The path, or the prefab's name.
    std::string_view where;
    bool prefab = false;
    const JsonValue* typeName = nullptr;

    // Keeps the two kinds of target apart in messages: a prefab "Ring" reads as "prefab Ring", a
    // path as "Ring/Mesh".
    std::string Where() const {
        return prefab ? "prefab " + std::string(where) : std::string(where);
    }
};

/// The object form, {"object": "path"} or {"prefab": "Name"}, with an optional "component".
ValueRead FindTargetOfObjectForm(ValueReader& reader, const JsonValue& v, const FieldLabel& label,
                                 ComponentTarget& target) {
    const ObjectSite& site = reader.Site();
    const JsonValue* object = v.Find("object");
    const JsonValue* prefab = v.Find("prefab");
    target.typeName = v.Find("component");
    // Runs before the shape test so that a misspelt key is named in the error rather than hidden
    // behind the general message about the expected form.
    for (const JsonMember& m : v.members)
        if (m.key != "object" && m.key != "prefab" && m.key != "component") {
            site.Error(m.value, label.Text(),
                       fmt::format("unknown key \"{}\" (expected object or prefab, and component)",
                                   m.key));
            return ValueRead::Reported;
        }
    // The first comparison is true when both keys are present and when neither is, so past this
    // test there is exactly one of them and it is a string.
    if ((object != nullptr) == (prefab != nullptr) || (object && !object->IsString()) ||
        (prefab && !prefab->IsString()) || (target.typeName && !target.typeName->IsString())) {
        site.Error(v, label.Text(),
                   "expected {\"object\": \"path\", \"component\": \"Type\"} or {\"prefab\": "
                   "\"Name\"}");
        return ValueRead::Reported;
    }
    if (object) {
        target.where = object->text;
        target.object = reader.FindObject(object->text);
        if (!target.object) {
            site.Error(*object, label.Text(), fmt::format("no object at \"{}\"", object->text));
            return ValueRead::Reported;
        }
    } else {
        target.where = prefab->text;
        target.prefab = true;
        // A failed template has already been reported by `TemplateOf`, unlike a failed path
        // lookup, which is reported above.
        target.object = reader.TemplateOf(prefab->text, label);
        if (!target.object) return ValueRead::Reported;
    }
    return ValueRead::Ok;
}

/// The object `v` names, as a path or in the object form.
ValueRead FindTarget(ValueReader& reader, const JsonValue& v, const FieldLabel& label,
                     ComponentTarget& target) {
    // A plain string means the same as {"object": "path"} without a component type. Null never
    // gets here, as `ReadComponentRef` handles it first.
    if (v.IsObject()) return FindTargetOfObjectForm(reader, v, label, target);
    if (!v.IsString()) return ValueRead::WrongType;
    target.object = reader.FindObject(v.text);
    target.where = v.text;
    if (!target.object) {
        reader.Site().Error(v, label.Text(), fmt::format("no object at \"{}\"", v.text));
        return ValueRead::Reported;
    }
    return ValueRead::Ok;
}

}  // namespace

std::string ComponentRefExpected(const FieldDecl&) {
    return "an object path, {\"object\": \"path\", \"component\": \"Type\"} or null";
}

ValueRead ReadComponentRef(ValueReader& reader, const FieldDecl& decl, void* field,
                           const JsonValue& v, const FieldLabel& label) {
    if (v.IsNull()) {
        decl.refSetComponent(field, nullptr);
        return ValueRead::Ok;
    }
    ComponentTarget target;
    if (const ValueRead found = FindTarget(reader, v, label, target); found != ValueRead::Ok)
        return found;
    const ObjectSite& site = reader.Site();
    const JsonValue* typeName = target.typeName;
    // Tested before the search, so a misspelt type is called unknown rather than missing from the
    // object.
    if (typeName && !reader.KnowsComponent(typeName->text)) {
        site.Error(*typeName, label.Text(),
                   fmt::format("unknown component \"{}\"", typeName->text));
        return ValueRead::Reported;
    }
    // The first match in the object's component order wins. A named type must match by exact name
    // and also be accepted by the field; without one, the field's own test decides. With
    // components A, B, B and a field that accepts B, the first B is taken.
    for (const auto& c : target.object->Components()) {
        if (typeName && c->Type().name != typeName->text) continue;
        if (!decl.refAccepts(c.get())) continue;
        decl.refSetComponent(field, c.get());
        return ValueRead::Ok;
    }
    // Looks again for the named type without asking the field: finding it means the component
    // exists but doesn't fit, which deserves a different message from one that isn't there.
    if (typeName) {
        for (const auto& c : target.object->Components())
            if (c->Type().name == typeName->text) {
                site.Error(v, label.Text(),
                           fmt::format("{} is not a {}", typeName->text, decl.refTypeName));
                return ValueRead::Reported;
            }
    }
    const std::string& wanted = typeName ? typeName->text : decl.refTypeName;
    site.Error(v, label.Text(), fmt::format("\"{}\" has no {}", target.Where(), wanted));
    return ValueRead::Reported;
}

void CheckComponentRef(const RequiredSite& at, const FieldDecl& decl, void* field,
                       const FieldLabel& label, bool required) {
    if (required && !decl.refGetComponent(field))
        at.site.Error(at.at, label.Text(), "a required reference is empty");
}

nlohmann::ordered_json ObjectRefSchema(const FieldDecl&, const SchemaContext&) {
    using Schema = nlohmann::ordered_json;
    // Forbidding other properties mirrors the single-member test in `ReadObjectRef`.
    const Schema prefab = {{"type", "object"},
                           {"properties", {{"prefab", {{"type", "string"}, {"minLength", 1}}}}},
                           {"required", {"prefab"}},
                           {"additionalProperties", false}};
    // `oneOf` needs exactly one branch to match; the branches share no JSON type, so they cannot
    // both match.
    return {{"oneOf", {{{"type", {"string", "null"}}}, prefab}}};
}

nlohmann::ordered_json ComponentRefSchema(const FieldDecl& decl, const SchemaContext&) {
    using Schema = nlohmann::ordered_json;
    const Schema name = {{"type", "string"}, {"minLength", 1}};
    // Exactly one of object and prefab, as the reader insists.
    Schema objectForm = {
        {"type", "object"},
        {"properties", {{"object", {{"type", "string"}}}, {"prefab", name}, {"component", name}}},
        {"oneOf", {{{"required", {"object"}}}, {{"required", {"prefab"}}}}},
        {"additionalProperties", false}};
    // Set here and not in `name`, which "prefab" uses too and would then suggest a component type
    // as a prefab name. An example is only a hint: other type names still validate.
    objectForm["properties"]["component"]["examples"] = {decl.refTypeName};
    return {{"oneOf", {{{"type", {"string", "null"}}}, objectForm}}};
}

}  // namespace engine::scenefile
