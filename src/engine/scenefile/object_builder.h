#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/field_label.h"
#include "engine/scenefile/object_paths.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/source_files.h"

namespace engine {
class Component;
class ComponentRegistry;
class GameObject;
class Scene;
class Transform;
struct ComponentType;
struct FieldDecl;
}  // namespace engine

namespace engine::scenefile {

struct ObjectKeys;

/// A field value to set once every object exists (so references can be resolved), in file
/// order: a prefab's own values come before the overrides of the instance that uses it.
struct Assignment {
    Component* component;
    const FieldDecl* decl;
    const JsonValue* value;
    const Scope* scope;
    const SourceFile* file;
    const SitePath* path;
};

/// A component made by the build, checked once every value is in.
struct MadeComponent {
    Component* component;
    const SourceFile* file;
    /// Its type's entry in the file, where its errors are reported.
    const JsonValue* at;
    const SitePath* path;
};

/// The first stage of a build: makes the objects of scene and prefab files with their names,
/// tags, layers, placement and components, and keeps each field value to set once every object
/// exists. Values that name a prefab make its template here, on demand.
class ObjectBuilder {
public:
    ObjectBuilder(const ProjectSettings& settings, const ComponentRegistry& registry,
                  SourceFiles& files, BuildErrors& errors, Scene& scene,
                  const PrefabNameList& prefabNames)
        : m_Settings(settings),
          m_Registry(registry),
          m_Files(files),
          m_Errors(errors),
          m_Scene(scene),
          m_PrefabNames(prefabNames) {}

    /// The objects of a scene file, as roots of the scene or under `container`.
    void BuildSceneFile(const SourceFile& file, Transform* container);
    /// A prefab file's object on its own, under `container`.
    void BuildPrefabFile(const SourceFile& file, Transform* container);
    /// The template made from the prefab `prefabName` that a field value names; made once per
    /// build. Null, with the error reported under `field` at `line`, when it cannot be.
    GameObject* TemplateOf(const std::string& prefabName, const ObjectSite& site,
                           const JsonValue& at, const FieldLabel& field);

    /// Reports, at each object or field of the built file that uses a prefab with errors in it
    /// (or in a prefab inside it), which prefab file has them: those errors are reported once,
    /// in their own file, so this is how a designer learns which objects of the scene they
    /// break. Called once every error is in.
    void ReportUsesOfBrokenPrefabs();

    /// Grows while templates are made from values, so read it by index. In blocks: a level's
    /// thousands in one array would be mapped afresh, and its pages faulted in, at every growth.
    const std::deque<Assignment>& Assignments() const { return m_Assignments; }
    const std::vector<MadeComponent>& Made() const { return m_Made; }

private:
    GameObject* BuildObject(const JsonValue& node, const SourceFile& file, Scope* scope,
                            Transform* parent, bool makeTemplate, const SitePath& parentPath,
                            Scope* rootOf);
    GameObject* BuildInstance(const JsonValue& node, const ObjectKeys& keys, const SourceFile& file,
                              Scope* scope, Transform* parent, bool makeTemplate,
                              const SitePath& parentPath, Scope* rootOf);
    /// The prefab an instance names, checked against the chain of prefabs being built; null
    /// (reported) when it cannot be used.
    const SourceFile* OpenInstancePrefab(const JsonValue& prefabValue, const ObjectSite& site);
    bool CheckName(const JsonValue& v, const SourceFile& file, const SitePath& parentPath);
    /// Why the prefab `prefabName` could not be used: missing (with the nearest name there is),
    /// or its file is something else.
    std::string Unopened(const std::string& prefabName, const std::string& fileName);
    void BuildChildren(GameObject& object, const JsonValue* children, const SourceFile& file,
                       Scope* scope, const SitePath& path);
    void ApplyOverrides(GameObject& instance, const JsonValue& overrides,
                        const std::string& prefabName, const SourceFile& file, Scope* scope,
                        const SitePath& path);
    /// Tag, layer, active switch and transform.
    void ApplyPlacement(GameObject& object, const ObjectKeys& keys, const ObjectSite& site);
    void ApplyTransform(Transform& t, const ObjectKeys& keys, const ObjectSite& site);
    /// `reuse`: on a prefab instance a named type already there is overridden, not added again.
    void ApplyComponents(GameObject& object, const JsonValue& components, const SourceFile& file,
                         Scope* scope, const SitePath* path, bool reuse);
    Component* ComponentFor(GameObject& object, const ComponentType& type, bool reuse,
                            const JsonMember& m, const SourceFile& file, const SitePath* path);

    Scope* NewScope(bool prefab);
    const SitePath* KeepPath(const SitePath& path) { return &m_Paths.emplace_back(path); }
    std::string_view KeepName(const std::string& name) { return m_Names.emplace_back(name); }

    const ProjectSettings& m_Settings;
    const ComponentRegistry& m_Registry;
    SourceFiles& m_Files;
    BuildErrors& m_Errors;
    Scene& m_Scene;
    const PrefabNameList& m_PrefabNames;
    /// Listed when a missing prefab is first met.
    std::optional<std::vector<std::string>> m_KnownPrefabs;
    std::vector<std::unique_ptr<Scope>> m_Scopes;
    /// Every object's path, for the values and checks that report at it after the objects are
    /// made; each refers to the one above it.
    std::deque<SitePath> m_Paths;
    std::deque<std::string> m_Names;
    std::deque<Assignment> m_Assignments;
    std::vector<MadeComponent> m_Made;
    /// The prefabs being built, outermost first.
    std::vector<std::string> m_Stack;
    /// How far below the scene's (or the checked prefab's) roots the build is.
    int m_Depth = 0;
    std::map<std::string, GameObject*> m_Templates;
    /// The prefab files that opened and parsed, by prefab name: a level names a few prefabs
    /// hundreds of times.
    std::unordered_map<std::string, const SourceFile*> m_UsablePrefabs;
    /// A use of a prefab in the file the build was asked for, and the uses made inside it.
    struct PrefabUse {
        std::string path;
        std::string field;
        const JsonValue* at;
        std::string prefabName;
        std::size_t firstInner, endInner;
    };
    /// Every prefab a build made, by use; the designer's file's uses among them.
    std::vector<std::string> m_PrefabsUsed;
    std::vector<PrefabUse> m_TopUses;
    /// The file the build was asked for.
    std::string m_TopFile;
};

}  // namespace engine::scenefile
