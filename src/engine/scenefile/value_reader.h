#pragma once

#include <string>
#include <string_view>

#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/object_builder.h"
#include "engine/scenefile/object_paths.h"

namespace engine::scenefile {

/// What reading field values needs of the rest of a build.
struct ValueSources {
    const ProjectSettings& settings;
    const ComponentRegistry& registry;
    ObjectPaths& paths;
    ObjectBuilder& objects;
};

/// The second stage of a build, for one value the first stage kept: reads it into its field once
/// every object exists, by the field's kind (field_kinds.h), reporting each problem at the
/// value's object.
class ValueReader {
public:
    ValueReader(ValueSources& sources, BuildErrors& errors, const Assignment& assignment)
        : m_Sources(sources),
          m_Assignment(assignment),
          m_Site{errors, assignment.file->name, *assignment.path} {}

    /// The assignment's value into its component's field.
    bool ReadAssigned();
    /// `v` into `field` as `decl` says; false after reporting why not. `label` names the field
    /// in errors ("PoolManager.m_Pools[2].m_Size").
    bool Read(const FieldDecl& decl, void* field, const JsonValue& v, const FieldLabel& label);

    const ObjectSite& Site() const { return m_Site; }
    /// The project's layer index of `name`; -1 when there is none.
    int LayerIndex(std::string_view name) const;
    /// A registered component type or the transform.
    bool KnowsComponent(const std::string& typeName) const;
    /// The object `path` names from the value's file; null when there is none.
    GameObject* FindObject(std::string_view path);
    /// The template of the prefab `prefabName`; null (reported under `label`) when there is none.
    GameObject* TemplateOf(const std::string& prefabName, const FieldLabel& label);

private:
    ValueSources& m_Sources;
    const Assignment& m_Assignment;
    ObjectSite m_Site;
};

/// Sets every value the object stage kept, in file order, including those of templates made
/// on the way.
void SetFieldValues(ValueSources& sources, BuildErrors& errors);

}  // namespace engine::scenefile
