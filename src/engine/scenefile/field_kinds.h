#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/field.h"
#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/field_label.h"
#include "engine/scenefile/json_value.h"

namespace engine::scenefile {

class ValueReader;

enum class ValueRead {
    Ok,
    /// The problem is reported.
    Reported,
    /// Not a value of this kind at all: the caller reports it with the kind's `expected`.
    WrongType,
};

/// Where a built component's empty required values are reported: its object, at the line of
/// its type in the file.
struct RequiredSite {
    const ObjectSite& site;
    const JsonValue& at;
};

/// What the schema of a field's value draws on besides the field's declaration.
struct SchemaContext {
    /// The project's layer names, which a layer mask may list; empty: any name.
    std::vector<std::string> layers;
};

/// Everything a scene file knows of one kind of field, in one place: what a value of it looks
/// like, how it is read, and what of it must not stay empty. Adding a kind to FieldKind means
/// adding its entry here (the build fails until it is).
struct FieldKindRules {
    FieldKind kind;
    /// What a value looks like, for "expected <this>, got a number".
    std::string (*expected)(const FieldDecl& decl);
    /// Reads `v` into `field`; `label` names the field in errors.
    ValueRead (*read)(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                      const FieldLabel& label);
    /// Reports what is empty in a built field though `required`; null for kinds that hold no
    /// references.
    void (*checkRequired)(const RequiredSite& at, const FieldDecl& decl, void* field,
                          const FieldLabel& label, bool required);
    /// The JSON Schema (draft 2020-12) of a value, what an editor checks and completes it by;
    /// it accepts what `read` accepts, less the checks that need the scene (paths, prefabs).
    nlohmann::ordered_json (*schema)(const FieldDecl& decl, const SchemaContext& context);
};

const FieldKindRules& RulesFor(FieldKind kind);

/// The schema of a value of `decl`, described by what the checker says it expects.
nlohmann::ordered_json ValueSchema(const FieldDecl& decl, const SchemaContext& context);

/// Reports every empty required reference or list in `fields` of `owner` (a component or a
/// record), each labelled as a member of `owners` ("Type", "Type.m_Record").
void CheckRequiredFields(const RequiredSite& at, const std::vector<FieldDecl>& fields, void* owner,
                         const FieldLabel& owners);

}  // namespace engine::scenefile
