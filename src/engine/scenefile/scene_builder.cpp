#include "engine/scenefile/scene_builder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/json_reader.h"

namespace engine {
namespace {

using scenefile::JsonMember;
using scenefile::JsonValue;

struct SourceFile {
    std::string name;
    JsonValue root;
    bool usable = false;
};

/// Where the paths of one file's values start. In a scene they name roots ("Canvas/Menu/Play");
/// in a prefab they start below the prefab's root object, which is ".".
struct Scope {
    bool prefab = false;
    GameObject* anchor = nullptr;
    Transform* container = nullptr;
};

/// A field value to set once every object exists (so references can be resolved), in file
/// order: a prefab's own values come before the overrides of the instance that uses it.
struct Assignment {
    Component* component;
    const FieldDecl* decl;
    const JsonValue* value;
    const Scope* scope;
    const SourceFile* file;
    const std::string* path;
};

/// A component made by the build, checked once every value is in.
struct MadeComponent {
    Component* component;
    const SourceFile* file;
    int line;
    const std::string* path;
};

constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab",     "name",     "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "overrides"};
constexpr std::string_view kOverrideKeys[] = {"tag",      "layer", "active",    "position",
                                              "rotation", "scale", "components"};

template <std::size_t N>
bool Allowed(const std::string_view (&keys)[N], std::string_view key) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

template <std::size_t N>
std::string KeyList(const std::string_view (&keys)[N]) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

// Far deeper than any hand-made level, and shallow enough that the recursive build (and every
// walk of the hierarchy after it) stays clear of the end of the stack, sanitizer frames included.
constexpr std::size_t kMaxPrefabNesting = 64;
constexpr int kMaxObjectDepth = 256;

std::string Join(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "/" + std::string(name);
}

class BuildRun {
public:
    BuildRun(const ProjectSettings& settings, const ComponentRegistry& registry,
             const DataFileReader& readFile, Scene& scene, std::vector<SceneError>& errors)
        : m_Settings(settings),
          m_Registry(registry),
          m_ReadFile(readFile),
          m_Scene(scene),
          m_Errors(errors) {}

    bool RunScene(const std::string& fileName, const std::string* text, Transform* container) {
        const SourceFile* file = text ? Parse(fileName, *text) : Open(fileName);
        if (!file) {
            Error(fileName, 0, "", "", "no such scene file");
            return false;
        }
        if (file->usable) {
            const JsonValue& root = file->root;
            Scope* scope = NewScope(false);
            scope->container = container;
            if (!root.IsObject()) {
                Error(*file, root.line, "", "", "a scene file is an object with \"objects\"");
            } else {
                for (const JsonMember& m : root.members)
                    if (m.key != "objects")
                        Error(*file, m.value.line, "", m.key, "unknown key (expected objects)");
                const JsonValue* objects = root.Find("objects");
                if (!objects) {
                    Error(*file, root.line, "", "objects", "the list of objects is missing");
                } else if (!objects->IsArray()) {
                    TypeError(*file, *objects, "", "objects", "a list of objects");
                } else {
                    for (const JsonValue& node : objects->items)
                        BuildObject(node, *file, scope, container, false, "", nullptr);
                }
            }
        }
        Finish(true);
        return m_ErrorCount == 0;
    }

    bool RunPrefab(const std::string& fileName, Transform* container) {
        const SourceFile* file = Open(fileName);
        if (!file) {
            Error(fileName, 0, "", "", "no such prefab file");
            return false;
        }
        if (file->usable) {
            m_Stack.push_back(PrefabName(fileName));
            Scope* scope = NewScope(true);
            BuildObject(file->root, *file, scope, container, false, "", scope);
            m_Stack.pop_back();
        }
        Finish(false);
        return m_ErrorCount == 0;
    }

private:
    // ---- errors --------------------------------------------------------------------------

    void Error(const std::string& file, int line, const std::string& path, std::string field,
               std::string message) {
        SceneError e{file, line, path, std::move(field), std::move(message)};
        // A broken prefab used ten times is one mistake, reported once.
        if (!m_Seen.insert(e.ToString()).second) return;
        m_Errors.push_back(std::move(e));
        ++m_ErrorCount;
    }
    void Error(const SourceFile& file, int line, const std::string& path, std::string field,
               std::string message) {
        Error(file.name, line, path, std::move(field), std::move(message));
    }
    void TypeError(const SourceFile& file, const JsonValue& v, const std::string& path,
                   std::string field, std::string_view expected) {
        Error(file, v.line, path, std::move(field),
              fmt::format("expected {}, got {}", expected, v.KindName()));
    }

    // ---- files ---------------------------------------------------------------------------

    static std::string PrefabName(const std::string& file) {
        std::string name = file;
        if (const auto slash = name.rfind('/'); slash != std::string::npos)
            name = name.substr(slash + 1);
        if (const auto dot = name.find(".prefab.json"); dot != std::string::npos)
            name = name.substr(0, dot);
        return name;
    }

    const SourceFile* Parse(const std::string& fileName, std::string_view text) {
        auto file = std::make_unique<SourceFile>();
        file->name = fileName;
        const auto problems = scenefile::ReadJson(text, file->root);
        for (const auto& p : problems)
            Error(fileName, p.line, "", "", p.message);
        file->usable = problems.empty();
        SourceFile* raw = file.get();
        m_Files[fileName] = std::move(file);
        return raw;
    }

    /// The file read and parsed once per build; null when it does not exist.
    const SourceFile* Open(const std::string& fileName) {
        if (auto it = m_Files.find(fileName); it != m_Files.end()) return it->second.get();
        std::string text;
        if (!m_ReadFile(fileName, text)) {
            m_Files[fileName] = nullptr;
            return nullptr;
        }
        return Parse(fileName, text);
    }

    Scope* NewScope(bool prefab) {
        m_Scopes.push_back(std::make_unique<Scope>());
        m_Scopes.back()->prefab = prefab;
        return m_Scopes.back().get();
    }
    const std::string* KeepPath(std::string path) { return &m_Paths.emplace_back(std::move(path)); }

    // ---- objects -------------------------------------------------------------------------

    /// Builds one object (or prefab instance) with its subtree under `parent`; with
    /// `makeTemplate` as a template root. `rootOf` is the prefab scope this object is the root of.
    GameObject* BuildObject(const JsonValue& node, const SourceFile& file, Scope* scope,
                            Transform* parent, bool makeTemplate, const std::string& parentPath,
                            Scope* rootOf) {
        if (!node.IsObject()) {
            TypeError(file, node, parentPath, "children", "an object");
            return nullptr;
        }
        if (node.Find("prefab"))
            return BuildInstance(node, file, scope, parent, makeTemplate, parentPath, rootOf);

        std::string name = "?";
        const JsonValue* nameValue = node.Find("name");
        if (!nameValue) {
            Error(file, node.line, Join(parentPath, "?"), "name", "an object needs a name");
        } else if (CheckName(*nameValue, file, parentPath)) {
            name = nameValue->text;
        }
        const std::string path = Join(parentPath, name);
        for (const JsonMember& m : node.members)
            if (!Allowed(kObjectKeys, m.key))
                Error(file, m.value.line, path, m.key,
                      fmt::format("unknown key (expected {})", KeyList(kObjectKeys)));

        GameObject& object =
            makeTemplate ? m_Scene.CreateTemplate(name) : m_Scene.CreateObject(name, parent);
        if (rootOf) rootOf->anchor = &object;
        const std::string* keptPath = KeepPath(path);
        ApplyPlacement(object, node, file, path);
        if (const JsonValue* components = node.Find("components"))
            ApplyComponents(object, *components, file, scope, keptPath, false);
        BuildChildren(object, node, file, scope, path);
        return &object;
    }

    bool CheckName(const JsonValue& v, const SourceFile& file, const std::string& parentPath) {
        if (!v.IsString() || v.text.empty()) {
            Error(file, v.line, Join(parentPath, "?"), "name", "expected a non-empty name");
            return false;
        }
        if (v.text.find('/') != std::string::npos) {
            Error(file, v.line, Join(parentPath, v.text), "name",
                  "a name cannot contain '/' (it separates the parts of a path)");
            return false;
        }
        return true;
    }

    void BuildChildren(GameObject& object, const JsonValue& node, const SourceFile& file,
                       Scope* scope, const std::string& path) {
        const JsonValue* children = node.Find("children");
        if (!children) return;
        if (!children->IsArray()) {
            TypeError(file, *children, path, "children", "a list of objects");
            return;
        }
        if (m_Depth >= kMaxObjectDepth) {
            Error(file, children->line, path, "children",
                  fmt::format("objects are nested deeper than {} levels, counting the insides "
                              "of prefabs",
                              kMaxObjectDepth));
            return;
        }
        ++m_Depth;
        for (const JsonValue& child : children->items)
            BuildObject(child, file, scope, &object.GetTransform(), false, path, nullptr);
        --m_Depth;
    }

    GameObject* BuildInstance(const JsonValue& node, const SourceFile& file, Scope* scope,
                              Transform* parent, bool makeTemplate, const std::string& parentPath,
                              Scope* rootOf) {
        const JsonValue& prefabValue = *node.Find("prefab");
        const JsonValue* nameValue = node.Find("name");
        std::string shownName = nameValue && nameValue->IsString() ? nameValue->text : "?";
        if (!prefabValue.IsString() || prefabValue.text.empty()) {
            TypeError(file, prefabValue, Join(parentPath, shownName), "prefab", "a prefab name");
            return nullptr;
        }
        const std::string& prefabName = prefabValue.text;
        if (!nameValue) shownName = prefabName;
        std::string path = Join(parentPath, shownName);
        for (const JsonMember& m : node.members)
            if (!Allowed(kInstanceKeys, m.key))
                Error(file, m.value.line, path, m.key,
                      fmt::format("unknown key (expected {})", KeyList(kInstanceKeys)));
        for (const std::string& open : m_Stack)
            if (open == prefabName) {
                std::string chain;
                for (const std::string& s : m_Stack)
                    chain += s + " > ";
                Error(file, prefabValue.line, path, "prefab",
                      fmt::format("prefab \"{}\" includes itself ({}{})", prefabName, chain,
                                  prefabName));
                return nullptr;
            }
        if (m_Stack.size() >= kMaxPrefabNesting) {
            Error(file, prefabValue.line, path, "prefab",
                  fmt::format("prefabs are nested deeper than {} levels ({} > {})",
                              kMaxPrefabNesting, fmt::join(m_Stack, " > "), prefabName));
            return nullptr;
        }
        const SourceFile* prefab = Open(SceneBuilder::PrefabFile(prefabName));
        if (!prefab) {
            Error(file, prefabValue.line, path, "prefab",
                  fmt::format("no prefab named \"{}\" ({})", prefabName,
                              SceneBuilder::PrefabFile(prefabName)));
            return nullptr;
        }
        if (!prefab->usable) return nullptr;

        m_Stack.push_back(prefabName);
        Scope* inner = NewScope(true);
        GameObject* object =
            BuildObject(prefab->root, *prefab, inner, parent, makeTemplate, "", inner);
        m_Stack.pop_back();
        if (!object) return nullptr;
        if (rootOf) rootOf->anchor = object;

        if (nameValue && CheckName(*nameValue, file, parentPath)) object->SetName(nameValue->text);
        if (!nameValue) path = Join(parentPath, object->Name());
        const std::string* keptPath = KeepPath(path);
        ApplyPlacement(*object, node, file, path);
        if (const JsonValue* components = node.Find("components"))
            ApplyComponents(*object, *components, file, scope, keptPath, true);
        if (const JsonValue* overrides = node.Find("overrides"))
            ApplyOverrides(*object, *overrides, prefabName, file, scope, path);
        BuildChildren(*object, node, file, scope, path);
        return object;
    }

    void ApplyOverrides(GameObject& instance, const JsonValue& overrides,
                        const std::string& prefabName, const SourceFile& file, Scope* scope,
                        const std::string& path) {
        if (!overrides.IsObject()) {
            TypeError(file, overrides, path, "overrides",
                      "an object of relative paths (\"Ring/Mesh\": {...})");
            return;
        }
        for (const JsonMember& m : overrides.members) {
            GameObject* target = Walk(instance.GetTransform().Children(), m.key, &instance);
            if (!target) {
                Error(file, m.value.line, path, "overrides",
                      fmt::format("no object \"{}\" inside prefab \"{}\"", m.key, prefabName));
                continue;
            }
            const std::string targetPath = m.key == "." ? path : Join(path, m.key);
            if (!m.value.IsObject()) {
                TypeError(file, m.value, targetPath, "overrides", "an object");
                continue;
            }
            for (const JsonMember& k : m.value.members)
                if (!Allowed(kOverrideKeys, k.key))
                    Error(file, k.value.line, targetPath, k.key,
                          fmt::format("unknown key (expected {})", KeyList(kOverrideKeys)));
            ApplyPlacement(*target, m.value, file, targetPath);
            if (const JsonValue* components = m.value.Find("components"))
                ApplyComponents(*target, *components, file, scope, KeepPath(targetPath), true);
        }
    }

    /// A number as a float; a number past a float's range is an error here, since the cast
    /// would quietly make it infinite.
    bool ReadFloat(const JsonValue& v, float& out, const SourceFile& file, const std::string& path,
                   const std::string& label) {
        const float f = static_cast<float>(v.number);
        if (!std::isfinite(f)) {
            Error(file, v.line, path, label,
                  fmt::format("{} is beyond the range of a number here (at most about 3.4e38)",
                              v.number));
            return false;
        }
        out = f;
        return true;
    }

    enum class VectorRead { Ok, NotAVector, OutOfRange };

    /// `n` numbers into `out`; one past a float's range is reported here.
    VectorRead ReadNumbers(const JsonValue& v, float* out, std::size_t n, const SourceFile& file,
                           const std::string& path, const std::string& label) {
        if (!v.IsArray() || v.items.size() != n) return VectorRead::NotAVector;
        for (const JsonValue& item : v.items)
            if (!item.IsNumber()) return VectorRead::NotAVector;
        for (std::size_t i = 0; i < n; ++i)
            if (!ReadFloat(v.items[i], out[i], file, path, label)) return VectorRead::OutOfRange;
        return VectorRead::Ok;
    }

    /// As ReadNumbers, reporting any other value as not the `expected` one.
    bool ReadVector(const JsonValue& v, float* out, std::size_t n, const SourceFile& file,
                    const std::string& path, const std::string& label, std::string_view expected) {
        const VectorRead read = ReadNumbers(v, out, n, file, path, label);
        if (read == VectorRead::NotAVector) TypeError(file, v, path, label, expected);
        return read == VectorRead::Ok;
    }

    void ApplyPlacement(GameObject& object, const JsonValue& node, const SourceFile& file,
                        const std::string& path) {
        if (const JsonValue* v = node.Find("tag")) {
            if (!v->IsString()) {
                TypeError(file, *v, path, "tag", "a tag name");
            } else if (!m_Settings.HasTag(v->text)) {
                Error(file, v->line, path, "tag",
                      fmt::format("unknown tag \"{}\" (tags are listed in assets/project.json)",
                                  v->text));
            } else {
                object.SetTag(v->text);
            }
        }
        if (const JsonValue* v = node.Find("layer")) {
            const int layer = v->IsString() ? m_Settings.LayerIndex(v->text) : -1;
            if (!v->IsString()) {
                TypeError(file, *v, path, "layer", "a layer name");
            } else if (layer < 0) {
                Error(file, v->line, path, "layer",
                      fmt::format("unknown layer \"{}\" (layers are listed in assets/project.json)",
                                  v->text));
            } else {
                object.SetLayer(layer);
            }
        }
        if (const JsonValue* v = node.Find("active")) {
            if (v->kind != JsonValue::Kind::Bool) {
                TypeError(file, *v, path, "active", "true or false");
            } else {
                object.SetActive(v->boolean);
            }
        }
        Transform& t = object.GetTransform();
        glm::vec3 xyz;
        if (const JsonValue* v = node.Find("position")) {
            if (ReadVector(*v, &xyz.x, 3, file, path, "position", "[x, y, z]"))
                t.SetLocalPosition(xyz);
        }
        if (const JsonValue* v = node.Find("rotation")) {
            if (ReadVector(*v, &xyz.x, 3, file, path, "rotation", "[x, y, z] in degrees"))
                t.SetLocalEulerAngles(xyz);
        }
        if (const JsonValue* v = node.Find("scale")) {
            float uniform = 1.0f;
            if (v->IsNumber()) {
                if (ReadFloat(*v, uniform, file, path, "scale"))
                    t.SetLocalScale(glm::vec3(uniform));
            } else if (ReadVector(*v, &xyz.x, 3, file, path, "scale", "[x, y, z] or one number")) {
                t.SetLocalScale(xyz);
            }
        }
    }

    /// `reuse`: on a prefab instance a named type already there is overridden, not added again.
    void ApplyComponents(GameObject& object, const JsonValue& components, const SourceFile& file,
                         Scope* scope, const std::string* path, bool reuse) {
        if (!components.IsObject()) {
            TypeError(file, components, *path, "components",
                      "an object of components (\"Type\": {fields})");
            return;
        }
        for (const JsonMember& m : components.members) {
            if (m.key == "Transform") {
                Error(file, m.value.line, *path, m.key,
                      "the transform is set with position, rotation and scale");
                continue;
            }
            const ComponentType* type = m_Registry.Find(m.key);
            if (!type) {
                Error(file, m.value.line, *path, m.key, "unknown component");
                continue;
            }
            if (!m.value.IsObject()) {
                TypeError(file, m.value, *path, m.key, "an object of field values");
                continue;
            }
            Component* component = nullptr;
            if (reuse)
                for (const auto& c : object.Components())
                    if (c->Type().name == type->name) {
                        component = c.get();
                        break;
                    }
            if (!component) {
                if (!type->create) {
                    Error(file, m.value.line, *path, m.key, "this component cannot be made");
                    continue;
                }
                component = object.AddComponent(type->create(), *type);
                m_Made.push_back({component, &file, m.value.line, path});
            }
            for (const JsonMember& f : m.value.members) {
                const FieldDecl* decl = type->FindField(f.key);
                if (!decl) {
                    Error(file, f.value.line, *path, m.key + "." + f.key, "unknown field");
                    continue;
                }
                m_Assignments.push_back({component, decl, &f.value, scope, &file, path});
            }
        }
    }

    // ---- references ----------------------------------------------------------------------

    template <typename Children>
    static GameObject* Walk(const Children& start, std::string_view path, GameObject* self) {
        if (path == ".") return self;
        if (path.empty()) return nullptr;
        const auto* level = &start;
        GameObject* current = nullptr;
        for (;;) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            GameObject* next = nullptr;
            if (current) {
                for (Transform* child : current->GetTransform().Children())
                    if (child->GetGameObject().Name() == part) {
                        next = &child->GetGameObject();
                        break;
                    }
            } else {
                for (auto* item : *level) {
                    GameObject* o = ObjectOf(item);
                    if (o->Name() == part) {
                        next = o;
                        break;
                    }
                }
            }
            if (!next) return nullptr;
            current = next;
            if (slash == std::string_view::npos) return current;
            path.remove_prefix(slash + 1);
        }
    }
    static GameObject* ObjectOf(GameObject* o) { return o; }
    static GameObject* ObjectOf(Transform* t) { return &t->GetGameObject(); }

    GameObject* Resolve(const Scope& scope, std::string_view path) {
        if (scope.prefab) {
            if (!scope.anchor) return nullptr;
            return Walk(scope.anchor->GetTransform().Children(), path, scope.anchor);
        }
        if (path == ".") return nullptr;
        // Levels have hundreds of roots: index them by name once every object exists.
        if (!m_RootsIndexed) {
            m_RootsIndexed = true;
            auto add = [&](GameObject* o) { m_RootIndex.emplace(o->Name(), o); };
            if (scope.container) {
                for (Transform* t : scope.container->Children())
                    add(&t->GetGameObject());
            } else {
                for (GameObject* o : m_Scene.Roots())
                    add(o);
            }
        }
        const std::size_t slash = path.find('/');
        auto it = m_RootIndex.find(std::string(path.substr(0, slash)));
        if (it == m_RootIndex.end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        return Walk(it->second->GetTransform().Children(), path.substr(slash + 1), nullptr);
    }

    /// The template made from a prefab named as a field value; made once per build.
    GameObject* TemplateOf(const std::string& prefabName, const Assignment& a,
                           const std::string& label) {
        if (auto it = m_Templates.find(prefabName); it != m_Templates.end()) {
            if (!it->second)
                Error(*a.file, a.value->line, *a.path, label,
                      fmt::format("no prefab named \"{}\"", prefabName));
            return it->second;
        }
        m_Templates[prefabName] = nullptr;
        const SourceFile* prefab = Open(SceneBuilder::PrefabFile(prefabName));
        if (!prefab) {
            Error(*a.file, a.value->line, *a.path, label,
                  fmt::format("no prefab named \"{}\" ({})", prefabName,
                              SceneBuilder::PrefabFile(prefabName)));
            return nullptr;
        }
        if (!prefab->usable) return nullptr;
        // A template is an asset of its own: the nesting chain of the field's object is not
        // its chain, and a prefab may name itself as what it spawns.
        std::vector<std::string> saved = std::move(m_Stack);
        m_Stack = {prefabName};
        Scope* scope = NewScope(true);
        GameObject* object = BuildObject(prefab->root, *prefab, scope, nullptr, true, "", scope);
        m_Stack = std::move(saved);
        m_Templates[prefabName] = object;
        return object;
    }

    bool SetObjectRef(const FieldDecl& decl, void* field, const JsonValue& v, const Assignment& a,
                      const std::string& label) {
        if (v.IsNull()) {
            decl.refSetObject(field, nullptr);
            return true;
        }
        if (v.IsString()) {
            GameObject* target = Resolve(*a.scope, v.text);
            if (!target) {
                Error(*a.file, v.line, *a.path, label, fmt::format("no object at \"{}\"", v.text));
                return false;
            }
            decl.refSetObject(field, target);
            return true;
        }
        const JsonValue* prefab = v.Find("prefab");
        if (v.IsObject() && v.members.size() == 1 && prefab && prefab->IsString()) {
            GameObject* target = TemplateOf(prefab->text, a, label);
            decl.refSetObject(field, target);
            return target != nullptr;
        }
        TypeError(*a.file, v, *a.path, label,
                  "an object path (\"Canvas/Menu\"), {\"prefab\": \"Name\"} or null");
        return false;
    }

    bool SetComponentRef(const FieldDecl& decl, void* field, const JsonValue& v,
                         const Assignment& a, const std::string& label) {
        if (v.IsNull()) {
            decl.refSetComponent(field, nullptr);
            return true;
        }
        GameObject* target = nullptr;
        std::string where;
        const JsonValue* typeName = nullptr;
        if (v.IsString()) {
            target = Resolve(*a.scope, v.text);
            where = v.text;
            if (!target) {
                Error(*a.file, v.line, *a.path, label, fmt::format("no object at \"{}\"", v.text));
                return false;
            }
        } else if (v.IsObject()) {
            const JsonValue* object = v.Find("object");
            const JsonValue* prefab = v.Find("prefab");
            typeName = v.Find("component");
            for (const JsonMember& m : v.members)
                if (m.key != "object" && m.key != "prefab" && m.key != "component") {
                    Error(*a.file, m.value.line, *a.path, label,
                          fmt::format("unknown key \"{}\" (expected object or prefab, and "
                                      "component)",
                                      m.key));
                    return false;
                }
            if ((object != nullptr) == (prefab != nullptr) || (object && !object->IsString()) ||
                (prefab && !prefab->IsString()) || (typeName && !typeName->IsString())) {
                Error(*a.file, v.line, *a.path, label,
                      "expected {\"object\": \"path\", \"component\": \"Type\"} or {\"prefab\": "
                      "\"Name\"}");
                return false;
            }
            if (object) {
                where = object->text;
                target = Resolve(*a.scope, object->text);
                if (!target) {
                    Error(*a.file, object->line, *a.path, label,
                          fmt::format("no object at \"{}\"", object->text));
                    return false;
                }
            } else {
                where = "prefab " + prefab->text;
                target = TemplateOf(prefab->text, a, label);
                if (!target) return false;
            }
        } else {
            TypeError(*a.file, v, *a.path, label,
                      "an object path, {\"object\": \"path\", \"component\": \"Type\"} or null");
            return false;
        }
        if (typeName && !m_Registry.Find(typeName->text) && typeName->text != "Transform") {
            Error(*a.file, typeName->line, *a.path, label,
                  fmt::format("unknown component \"{}\"", typeName->text));
            return false;
        }
        const std::string& wanted = typeName ? typeName->text : decl.refTypeName;
        for (const auto& c : target->Components()) {
            if (typeName && c->Type().name != typeName->text) continue;
            if (!decl.refAccepts(c.get())) continue;
            decl.refSetComponent(field, c.get());
            return true;
        }
        if (typeName) {
            for (const auto& c : target->Components())
                if (c->Type().name == typeName->text) {
                    Error(*a.file, v.line, *a.path, label,
                          fmt::format("{} is not a {}", typeName->text, decl.refTypeName));
                    return false;
                }
        }
        Error(*a.file, v.line, *a.path, label, fmt::format("\"{}\" has no {}", where, wanted));
        return false;
    }

    // ---- values --------------------------------------------------------------------------

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    static bool ParseHexColor(const std::string& s, Color& out) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(parts[0], parts[1], parts[2], parts[3]);
        return true;
    }

    bool SetValue(const FieldDecl& decl, void* field, const JsonValue& v, const Assignment& a,
                  const std::string& label) {
        const SourceFile& file = *a.file;
        const std::string& path = *a.path;
        switch (decl.kind) {
            case FieldKind::Bool:
                if (v.kind != JsonValue::Kind::Bool) break;
                *static_cast<bool*>(field) = v.boolean;
                return true;
            case FieldKind::Int:
                if (!v.IsNumber()) break;
                if (!v.integer || v.number < std::numeric_limits<int>::min() ||
                    v.number > std::numeric_limits<int>::max()) {
                    Error(file, v.line, path, label,
                          fmt::format("expected a whole number, got {}", v.number));
                    return false;
                }
                *static_cast<int*>(field) = static_cast<int>(v.number);
                return true;
            case FieldKind::Float:
                if (!v.IsNumber()) break;
                return ReadFloat(v, *static_cast<float*>(field), file, path, label);
            case FieldKind::String:
                if (!v.IsString()) break;
                *static_cast<std::string*>(field) = v.text;
                return true;
            case FieldKind::Vector2:
                return ReadVector(v, &static_cast<glm::vec2*>(field)->x, 2, file, path, label,
                                  "[x, y]");
            case FieldKind::Vector3:
                return ReadVector(v, &static_cast<glm::vec3*>(field)->x, 3, file, path, label,
                                  "[x, y, z]");
            case FieldKind::Color: {
                Color c(1.0f);
                bool ok = false;
                if (v.IsString()) {
                    ok = ParseHexColor(v.text, c);
                } else if (v.IsArray() && (v.items.size() == 3 || v.items.size() == 4)) {
                    const VectorRead read = ReadNumbers(v, &c.x, v.items.size(), file, path, label);
                    if (read == VectorRead::OutOfRange) return false;
                    ok = read == VectorRead::Ok;
                    for (std::size_t i = 0; ok && i < v.items.size(); ++i)
                        if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f) {
                            Error(file, v.line, path, label,
                                  fmt::format("colour parts go from 0 to 1, got {} (or write "
                                              "\"#rrggbb\")",
                                              c[static_cast<int>(i)]));
                            return false;
                        }
                }
                if (!ok) {
                    Error(file, v.line, path, label,
                          "expected a colour: [r, g, b, a] from 0 to 1, or \"#rrggbb\" / "
                          "\"#rrggbbaa\"");
                    return false;
                }
                *static_cast<Color*>(field) = c;
                return true;
            }
            case FieldKind::Enum: {
                if (!v.IsString()) break;
                for (const auto& [name, value] : decl.enumValues)
                    if (name == v.text) {
                        decl.enumSet(field, value);
                        return true;
                    }
                std::string names;
                for (const auto& [name, value] : decl.enumValues)
                    names += (names.empty() ? "" : ", ") + name;
                Error(file, v.line, path, label,
                      fmt::format("unknown value \"{}\" (one of: {})", v.text, names));
                return false;
            }
            case FieldKind::LayerMask: {
                auto& mask = *static_cast<LayerMask*>(field);
                if (v.IsString() && (v.text == "Everything" || v.text == "Nothing")) {
                    mask = v.text == "Everything" ? LayerMask::All() : LayerMask{};
                    return true;
                }
                if (!v.IsArray()) {
                    TypeError(file, v, path, label,
                              "a list of layer names, \"Everything\" or \"Nothing\"");
                    return false;
                }
                LayerMask bits;
                bool ok = true;
                for (const JsonValue& item : v.items) {
                    const int layer = item.IsString() ? m_Settings.LayerIndex(item.text) : -1;
                    if (layer < 0) {
                        Error(file, item.line, path, label,
                              item.IsString() ? fmt::format("unknown layer \"{}\"", item.text)
                                              : std::string("expected a layer name"));
                        ok = false;
                        continue;
                    }
                    bits.bits |= 1u << layer;
                }
                if (ok) mask = bits;
                return ok;
            }
            case FieldKind::Sprite:
                if (v.IsNull()) {
                    *static_cast<Sprite*>(field) = Sprite{};
                    return true;
                }
                if (!v.IsString()) break;
                *static_cast<Sprite*>(field) = Sprite{v.text};
                return true;
            case FieldKind::ObjectRef:
                return SetObjectRef(decl, field, v, a, label);
            case FieldKind::ComponentRef:
                return SetComponentRef(decl, field, v, a, label);
            case FieldKind::List: {
                if (!v.IsArray()) break;
                // A list is replaced whole: an override of two entries leaves nothing of a
                // prefab's three.
                decl.listResize(field, 0);
                decl.listResize(field, v.items.size());
                bool ok = true;
                for (std::size_t i = 0; i < v.items.size(); ++i)
                    ok &= SetValue(*decl.element, decl.listAt(field, i), v.items[i], a,
                                   fmt::format("{}[{}]", label, i));
                return ok;
            }
            case FieldKind::Struct: {
                if (!v.IsObject()) break;
                bool ok = true;
                for (const JsonMember& m : v.members) {
                    const FieldDecl* sub = nullptr;
                    for (const FieldDecl& f : decl.structFields)
                        if (f.name == m.key) sub = &f;
                    if (!sub) {
                        Error(file, m.value.line, path, label + "." + m.key,
                              fmt::format("unknown field of {}", decl.structName));
                        ok = false;
                        continue;
                    }
                    ok &= SetValue(*sub, sub->address(field), m.value, a, label + "." + m.key);
                }
                return ok;
            }
        }
        TypeError(file, v, path, label, ExpectedFor(decl));
        return false;
    }

    static std::string ExpectedFor(const FieldDecl& decl) {
        switch (decl.kind) {
            case FieldKind::Bool:
                return "true or false";
            case FieldKind::Int:
                return "a whole number";
            case FieldKind::Float:
                return "a number";
            case FieldKind::String:
                return "a string";
            case FieldKind::Enum:
                return "a value name (a string)";
            case FieldKind::Sprite:
                return "a sprite name";
            case FieldKind::List:
                return "a list";
            case FieldKind::Struct:
                return "an object of " + decl.structName + " fields";
            default:
                return "a value";
        }
    }

    // ---- checks --------------------------------------------------------------------------

    void CheckRequired(const std::vector<FieldDecl>& fields, void* owner, const MadeComponent& m,
                       const std::string& prefix) {
        for (const FieldDecl& decl : fields) {
            void* field = decl.address(owner);
            const std::string label = prefix + decl.name;
            CheckRequiredValue(decl, field, m, label, decl.required);
        }
    }

    void CheckRequiredValue(const FieldDecl& decl, void* field, const MadeComponent& m,
                            const std::string& label, bool required) {
        switch (decl.kind) {
            case FieldKind::ObjectRef:
                if (required && !decl.refGetObject(field))
                    Error(*m.file, m.line, *m.path, label, "a required reference is empty");
                break;
            case FieldKind::ComponentRef:
                if (required && !decl.refGetComponent(field))
                    Error(*m.file, m.line, *m.path, label, "a required reference is empty");
                break;
            case FieldKind::List: {
                const std::size_t n = decl.listSize(field);
                if (required && n == 0)
                    Error(*m.file, m.line, *m.path, label, "a required list is empty");
                for (std::size_t i = 0; i < n; ++i)
                    CheckRequiredValue(*decl.element, decl.listAt(field, i), m,
                                       fmt::format("{}[{}]", label, i), required);
                break;
            }
            case FieldKind::Struct:
                CheckRequired(decl.structFields, field, m, label + ".");
                break;
            default:
                break;
        }
    }

    void Finish(bool checkRequired) {
        // Index loop: a prefab named as a value becomes a template whose own values join in.
        for (std::size_t i = 0; i < m_Assignments.size(); ++i) {
            const Assignment a = m_Assignments[i];
            SetValue(*a.decl, a.decl->address(a.component), *a.value, a,
                     a.component->Type().name + "." + a.decl->name);
        }
        if (!checkRequired) return;
        for (const MadeComponent& m : m_Made) {
            const ComponentType& type = m.component->Type();
            CheckRequired(type.fields, m.component, m, type.name + ".");
            if (type.validate)
                for (std::string& message : type.validate(*m.component))
                    Error(*m.file, m.line, *m.path, type.name, std::move(message));
        }
    }

    const ProjectSettings& m_Settings;
    const ComponentRegistry& m_Registry;
    const DataFileReader& m_ReadFile;
    engine::Scene& m_Scene;
    std::vector<SceneError>& m_Errors;
    std::size_t m_ErrorCount = 0;
    std::set<std::string> m_Seen;
    std::map<std::string, std::unique_ptr<SourceFile>> m_Files;
    std::vector<std::unique_ptr<Scope>> m_Scopes;
    std::deque<std::string> m_Paths;
    std::vector<Assignment> m_Assignments;
    std::vector<MadeComponent> m_Made;
    /// The prefabs being built, outermost first.
    std::vector<std::string> m_Stack;
    /// How far below the scene's (or the checked prefab's) roots the build is.
    int m_Depth = 0;
    std::map<std::string, GameObject*> m_Templates;
    /// Scene roots by name (the first of a name wins, as paths find it).
    std::unordered_map<std::string, GameObject*> m_RootIndex;
    bool m_RootsIndexed = false;
};

}  // namespace

SceneBuilder::SceneBuilder(const ProjectSettings& settings, const ComponentRegistry& registry,
                           DataFileReader readFile)
    : m_Settings(settings), m_Registry(registry), m_ReadFile(std::move(readFile)) {}

bool SceneBuilder::BuildScene(const std::string& file, Scene& scene, Transform* container,
                              std::vector<SceneError>& errors) const {
    return BuildRun(m_Settings, m_Registry, m_ReadFile, scene, errors)
        .RunScene(file, nullptr, container);
}

bool SceneBuilder::BuildSceneText(const std::string& file, std::string_view text, Scene& scene,
                                  Transform* container, std::vector<SceneError>& errors) const {
    const std::string copy(text);
    return BuildRun(m_Settings, m_Registry, m_ReadFile, scene, errors)
        .RunScene(file, &copy, container);
}

bool SceneBuilder::CheckPrefab(const std::string& file, Scene& scene, Transform* container,
                               std::vector<SceneError>& errors) const {
    return BuildRun(m_Settings, m_Registry, m_ReadFile, scene, errors).RunPrefab(file, container);
}

std::string SceneBuilder::PrefabFile(std::string_view name) {
    return fmt::format("prefabs/{}.prefab.json", name);
}

std::string SceneBuilder::SceneFile(std::string_view name) {
    return fmt::format("scenes/{}.scene.json", name);
}

}  // namespace engine
