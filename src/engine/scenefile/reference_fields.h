#pragma once

#include <string>

#include "engine/scenefile/field_kinds.h"

// The two reference kinds of field, read once every object of the build exists. Their entries
// of the kind table (field_kinds.cpp) are made of these.

namespace engine::scenefile {

/// A path to an object, a prefab (its template) or null.
std::string ObjectRefExpected(const FieldDecl& decl);
ValueRead ReadObjectRef(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                        const FieldLabel& label);
void CheckObjectRef(const RequiredSite& at, const FieldDecl& decl, void* field,
                    const FieldLabel& label, bool required);
nlohmann::ordered_json ObjectRefSchema(const FieldDecl& decl, const SchemaContext& context);

/// A component of the object at a path or of a prefab's template, the first of the field's type
/// or of the type the value names; or null.
std::string ComponentRefExpected(const FieldDecl& decl);
ValueRead ReadComponentRef(ValueReader& reader, const FieldDecl& decl, void* field,
                           const JsonValue& v, const FieldLabel& label);
void CheckComponentRef(const RequiredSite& at, const FieldDecl& decl, void* field,
                       const FieldLabel& label, bool required);
nlohmann::ordered_json ComponentRefSchema(const FieldDecl& decl, const SchemaContext& context);

}  // namespace engine::scenefile
