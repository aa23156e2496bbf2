/*
 * Builds the objects of a scene or prefab file from its parsed JSON, going down through children
 * and prefab instances. BuildObject passes a node with a "prefab" key to BuildInstance, which
 * builds the prefab's root through BuildObject again and then lays the instance's own values over
 * it. Component fields are not set here but queued in m_Assignments, each with its scope and path.
 * Errors gather in m_Errors while the build goes on with what is still usable.
 * ReportUsesOfBrokenPrefabs reads the uses recorded on the way, so it has to come after the build.
 */
#include "engine/scenefile/object_builder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <utility>

#include "engine/scene/component_type.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/nearest_name.h"
#include "engine/scenefile/number_values.h"

namespace engine::scenefile {
namespace {

constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab",     "name",     "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "overrides"};
// There is no "name" or "children" here: an override changes an object the prefab already has, and
// those keys are reported as unknown.
constexpr std::string_view kOverrideKeys[] = {"tag",      "layer", "active",    "position",
                                              "rotation", "scale", "components"};

// Taking the array by reference lets N be deduced, so a key list can grow with no count to keep in
// step.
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

/// Reports every key of `node` that is not one of `keys`.
template <std::size_t N>
void CheckKeys(const JsonValue& node, const std::string_view (&keys)[N], const ObjectSite& site) {
    for (const JsonMember& m : node.members)
        if (!Allowed(keys, m.key))
            site.Error(
                m.value, m.key,
                fmt::format("unknown key{} (expected {})",
                            DidYouMean(m.key, {std::begin(keys), std::end(keys)}), KeyList(keys)));
}

// Far deeper than any hand-made level, and shallow enough that the recursive build (and every
// walk of the hierarchy after it) stays clear of the end of the stack, sanitizer frames included.
constexpr std::size_t kMaxPrefabNesting = 64;
// Compared with m_Depth, which goes on counting inside prefab instances, so the limit is on the
// built hierarchy and not on one file.
constexpr int kMaxObjectDepth = 256;
// A hundred kilometres: a long level is half of one.
constexpr float kMaxCoordinate = 100000.0f;

// Must stay above kWholeFilePath: globals of one source file are initialised in the order they are
// defined, and the path is made from this string.
const std::string kWholeFile;
// Where the paths of a file's objects start; every kept path below refers to it.
const SitePath kWholeFilePath(kWholeFile);

/// A place far past any level, where floats are too coarse for the physics to step smoothly and
/// a runner could never arrive: reported rather than loaded as an unwinnable level.
bool WithinTheWorld(const glm::vec3& position, const JsonValue& v, const ObjectSite& site) {
    // Stops at the first coordinate too far out, so a position gives one error at most. Exactly
    // 100000 or -100000 still passes.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(position[i]) > kMaxCoordinate) {
            site.Error(v, "position",
                       fmt::format("{} is too far out: a coordinate lies within ±{} units",
                                   position[i], kMaxCoordinate));
            return false;
        }
    return true;
}

}  // namespace

/// The values of an object's keys, found in one walk of its members (a level has thousands of
/// objects, each asked for up to eleven keys).
struct ObjectKeys {
    // Each pointer stays null when its key is absent. They point into the node's members, so the
    // parsed file must outlive this struct.
    const JsonValue* prefab = nullptr;
    const JsonValue* name = nullptr;
    const JsonValue* tag = nullptr;
    const JsonValue* layer = nullptr;
    const JsonValue* active = nullptr;
    const JsonValue* position = nullptr;
    const JsonValue* rotation = nullptr;
    const JsonValue* scale = nullptr;
    const JsonValue* components = nullptr;
    const JsonValue* children = nullptr;
    const JsonValue* overrides = nullptr;

    explicit ObjectKeys(const JsonValue& node) {
        // Pairs each key with the address of the pointer to fill. A key that matches no slot is
        // passed over in silence, because CheckKeys is what reports it.
        const std::pair<std::string_view, const JsonValue**> slots[] = {
            {"prefab", &prefab},     {"name", &name},          {"tag", &tag},
            {"layer", &layer},       {"active", &active},      {"position", &position},
            {"rotation", &rotation}, {"scale", &scale},        {"components", &components},
            {"children", &children}, {"overrides", &overrides}};
        // Keys are unique in a file (the reader refuses a repeated one).
        for (const JsonMember& m : node.members)
            for (const auto& [key, slot] : slots)
                if (m.key == key) {
                    *slot = &m.value;
                    break;
                }
    }
};

// The objects of a scene file share one scope that is not a prefab's, and each gets `container` as
// its parent. An unknown key at the top is reported but does not stop the objects from being
// built.
void ObjectBuilder::BuildSceneFile(const SourceFile& file, Transform* container) {
    // Set before anything is built, since a prefab use is recorded only when its file name equals
    // this one.
    m_TopFile = file.name;
    const ObjectSite site{m_Errors, file.name, kWholeFile};
    const JsonValue& root = file.root;
    Scope* scope = NewScope(false);
    scope->container = container;
    if (!root.IsObject()) {
        site.Error(root, "", "a scene file is an object with \"objects\"");
        return;
    }
    for (const JsonMember& m : root.members)
        if (m.key != "objects") site.Error(m.value, m.key, "unknown key (expected objects)");
    const JsonValue* objects = root.Find("objects");
    if (!objects) {
        site.Error(root, "objects", "the list of objects is missing");
    } else if (!objects->IsArray()) {
        site.TypeError(*objects, "objects", "a list of objects");
    } else {
        for (const JsonValue& node : objects->items)
            BuildObject(node, file, scope, container, false, kWholeFilePath, nullptr);
    }
}

void ObjectBuilder::BuildPrefabFile(const SourceFile& file, Transform* container) {
    m_TopFile = file.name;
    // The file's own prefab starts the chain, so an instance of it at any depth inside is refused
    // as including itself.
    m_Stack.push_back(PrefabNameOf(file.name));
    Scope* scope = NewScope(true);
    // The scope is passed twice: first as the one the root's field values are queued with, then as
    // the one whose anchor the root becomes.
    BuildObject(file.root, file, scope, container, false, kWholeFilePath, scope);
    m_Stack.pop_back();
}

// Gives the template object of a prefab, built on the first request and kept in m_Templates, so
// that several fields naming one prefab share one template.
GameObject* ObjectBuilder::TemplateOf(const std::string& prefabName, const ObjectSite& site,
                                      const JsonValue& at, const FieldLabel& field) {
    if (auto it = m_Templates.find(prefabName); it != m_Templates.end()) {
        if (!it->second)
            site.Error(at, field.Text(), fmt::format("no prefab named \"{}\"", prefabName));
        return it->second;
    }
    // The null entry stands until the build is over, so the early returns below leave the failure
    // on record and the file is not opened again for the same name.
    m_Templates[prefabName] = nullptr;
    const std::string fileName = SceneBuilder::PrefabFile(prefabName);
    const SourceFile* prefab = m_Files.Open(fileName);
    if (!prefab) {
        site.Error(at, field.Text(), Unopened(prefabName, fileName));
        return nullptr;
    }
    if (!prefab->usable) return nullptr;
    // A template is an asset of its own: the nesting chain of the field's object is not
    // its chain, and a prefab may name itself as what it spawns.
    std::vector<std::string> saved = std::move(m_Stack);
    m_Stack = {prefabName};
    // Marks where this use begins in m_PrefabsUsed. With 5 names already there, the prefab itself
    // takes index 5, two instances built inside it take 6 and 7, and the use covers the half-open
    // range 5 to 8.
    const std::size_t firstInner = m_PrefabsUsed.size();
    m_PrefabsUsed.push_back(prefabName);
    Scope* scope = NewScope(true);
    GameObject* object =
        BuildObject(prefab->root, *prefab, scope, nullptr, true, kWholeFilePath, scope);
    // Puts the outer chain back. A return added between the move and this line would lose it, and
    // later checks for self-inclusion would work on the wrong names.
    m_Stack = std::move(saved);
    // Kept only when the field stands in the file being built, because the later report points at
    // a place in that file.
    if (site.file == m_TopFile)
        m_TopUses.push_back(
            {site.path.Text(), field.Text(), &at, prefabName, firstInner, m_PrefabsUsed.size()});
    m_Templates[prefabName] = object;
    return object;
}

/// Builds one object (or prefab instance) with its subtree under `parent`; with `makeTemplate`
/// as a template root. `rootOf` is the prefab scope this object is the root of.
GameObject* ObjectBuilder::BuildObject(const JsonValue& node, const SourceFile& file, Scope* scope,
                                       Transform* parent, bool makeTemplate,
                                       const SitePath& parentPath, Scope* rootOf) {
    // A node that is not an object has no name to show, so the error goes under the parent's path.
    // The caller's loop then carries on with the next sibling.
    if (!node.IsObject()) {
        ObjectSite{m_Errors, file.name, parentPath}.TypeError(node, "children", "an object");
        return nullptr;
    }
    const ObjectKeys keys(node);
    // Branches off before the name is checked: a plain object needs a name, while an instance may
    // leave it out and take the one from its prefab.
    if (keys.prefab)
        return BuildInstance(node, keys, file, scope, parent, makeTemplate, parentPath, rootOf);

    // Stands in for a name that is absent or refused. The object is built all the same, so errors
    // in its components and children show up in the same run.
    std::string_view name = "?";
    const JsonValue* nameValue = keys.name;
    if (!nameValue) {
        m_Errors.Add(file.name, node, SitePath(parentPath, "?").Text(), "name",
                     "an object needs a name");
    } else if (CheckName(*nameValue, file, parentPath)) {
        name = nameValue->text;
    }
    // The queued assignments and the entries in m_Made hold this pointer after the call returns,
    // which a path on the stack would not survive.
    const SitePath* path = KeepPath(SitePath(parentPath, name));
    const ObjectSite site{m_Errors, file.name, *path};
    CheckKeys(node, kObjectKeys, site);

    // Only the root is made as a template, and `parent` plays no part then. Its children come
    // through BuildChildren, which passes false and hangs them under the root's transform.
    GameObject& object = makeTemplate ? m_Scene.CreateTemplate(std::string(name))
                                      : m_Scene.CreateObject(std::string(name), parent);
    if (rootOf) rootOf->anchor = &object;
    ApplyPlacement(object, keys, site);
    if (keys.components) ApplyComponents(object, *keys.components, file, scope, path, false);
    BuildChildren(object, keys.children, file, scope, *path);
    return &object;
}

// Builds the prefab's root where the instance stands, then changes that same object: name,
// placement, components, overrides and extra children, in that order. Placement set here replaces
// what the prefab file gave, because it is applied later.
GameObject* ObjectBuilder::BuildInstance(const JsonValue& node, const ObjectKeys& keys,
                                         const SourceFile& file, Scope* scope, Transform* parent,
                                         bool makeTemplate, const SitePath& parentPath,
                                         Scope* rootOf) {
    const JsonValue& prefabValue = *keys.prefab;
    const JsonValue* nameValue = keys.name;
    // Used only in error paths. A name of the wrong kind shows as "?", and an absent one shows as
    // the prefab's name until the object is built and its real name is known.
    std::string_view shownName =
        nameValue && nameValue->IsString() ? std::string_view(nameValue->text) : "?";
    if (!prefabValue.IsString() || prefabValue.text.empty()) {
        ObjectSite{m_Errors, file.name, SitePath(parentPath, shownName)}.TypeError(
            prefabValue, "prefab", "a prefab name");
        return nullptr;
    }
    const std::string& prefabName = prefabValue.text;
    if (!nameValue) shownName = prefabName;
    SitePath path(parentPath, shownName);
    const ObjectSite site{m_Errors, file.name, path};
    CheckKeys(node, kInstanceKeys, site);
    const SourceFile* prefab = OpenInstancePrefab(prefabValue, site);
    if (!prefab) return nullptr;

    const std::size_t firstInner = m_PrefabsUsed.size();
    m_PrefabsUsed.push_back(prefabName);
    // Pushed only after OpenInstancePrefab has searched the chain. Pushed earlier, the prefab
    // would find its own name there and be refused as including itself.
    m_Stack.push_back(prefabName);
    // Each instance gets a scope of its own for the values written in the prefab's file. The
    // instance's components, overrides and children below are queued with the outer `scope`, that
    // of the file they are written in.
    Scope* inner = NewScope(true);
    GameObject* object =
        BuildObject(prefab->root, *prefab, inner, parent, makeTemplate, kWholeFilePath, inner);
    m_Stack.pop_back();
    // Comes before the null test, so the use is on record even when the prefab's root could not be
    // built. An instance written in another prefab's file adds no use, but its name lies within
    // the range of the instance around it.
    if (file.name == m_TopFile)
        m_TopUses.push_back(
            {path.Text(), "prefab", &prefabValue, prefabName, firstInner, m_PrefabsUsed.size()});
    if (!object) return nullptr;
    // Needed when a prefab's root is itself an instance: the outer prefab's scope and the inner
    // one then share this object as their anchor.
    if (rootOf) rootOf->anchor = object;

    // A refused name is reported and the object keeps the one its prefab gave it.
    if (nameValue && CheckName(*nameValue, file, parentPath)) object->SetName(nameValue->text);
    // The name is copied: an instance around this one may rename the object before its values
    // are read and reported.
    if (!nameValue) path = SitePath(parentPath, KeepName(object->Name()));
    const SitePath* keptPath = KeepPath(path);
    ApplyPlacement(*object, keys, ObjectSite{m_Errors, file.name, *keptPath});
    if (keys.components) ApplyComponents(*object, *keys.components, file, scope, keptPath, true);
    if (keys.overrides)
        ApplyOverrides(*object, *keys.overrides, prefabName, file, scope, *keptPath);
    // Runs after the overrides, so that their paths are looked up among the prefab's objects alone
    // and not among children this instance adds.
    BuildChildren(*object, keys.children, file, scope, *keptPath);
    return object;
}

const SourceFile* ObjectBuilder::OpenInstancePrefab(const JsonValue& prefabValue,
                                                    const ObjectSite& site) {
    const std::string& prefabName = prefabValue.text;
    // Comes before the lookup of usable prefabs, since a prefab that opened well may be the very
    // one being built. With A and B open, an instance of A inside B is reported as "A > B > A".
    for (const std::string& open : m_Stack)
        if (open == prefabName) {
            std::string chain;
            for (const std::string& s : m_Stack)
                chain += s + " > ";
            site.Error(
                prefabValue, "prefab",
                fmt::format("prefab \"{}\" includes itself ({}{})", prefabName, chain, prefabName));
            return nullptr;
        }
    // With 64 names open the next one is refused. The chain begins with the prefab itself when a
    // prefab file or a template is built, so that name counts too.
    if (m_Stack.size() >= kMaxPrefabNesting) {
        site.Error(prefabValue, "prefab",
                   fmt::format("prefabs are nested deeper than {} levels ({} > {})",
                               kMaxPrefabNesting, fmt::join(m_Stack, " > "), prefabName));
        return nullptr;
    }
    // Only usable prefabs are stored, so a name that failed goes through the steps below again and
    // each place that uses it gets its own report or record.
    if (const auto it = m_UsablePrefabs.find(prefabName); it != m_UsablePrefabs.end())
        return it->second;
    const std::string fileName = SceneBuilder::PrefabFile(prefabName);
    const SourceFile* prefab = m_Files.Open(fileName);
    if (!prefab) {
        site.Error(prefabValue, "prefab", Unopened(prefabName, fileName));
        return nullptr;
    }
    if (prefab->usable) m_UsablePrefabs.emplace(prefabName, prefab);
    // BuildInstance returns before recording a use when it gets null from here. The use of a file
    // that opened but is not usable is therefore recorded now, with a range holding just that one
    // prefab.
    if (!prefab->usable && site.file == m_TopFile) {
        m_PrefabsUsed.push_back(prefabName);
        m_TopUses.push_back({site.path.Text(), "prefab", &prefabValue, prefabName,
                             m_PrefabsUsed.size() - 1, m_PrefabsUsed.size()});
    }
    return prefab->usable ? prefab : nullptr;
}

// Adds at most one error to each recorded use, for the first prefab in its range whose file has
// errors. A designer looking at the top file thus sees which entry brings in the trouble, even if
// it sits several prefabs deep.
void ObjectBuilder::ReportUsesOfBrokenPrefabs() {
    for (const PrefabUse& use : m_TopUses)
        for (std::size_t i = use.firstInner; i < use.endInner; ++i) {
            const std::string broken = SceneBuilder::PrefabFile(m_PrefabsUsed[i]);
            // A prefab file can be among its own uses, when a field in it names it as a template.
            // Without the first test its own errors, those added by this loop included, would be
            // reported as a broken prefab.
            if (broken == m_TopFile || !m_Errors.HasErrorsIn(broken)) continue;
            ObjectSite{m_Errors, m_TopFile, use.path}.Error(
                *use.at, use.field,
                fmt::format("uses prefab \"{}\", which is broken by the errors in {}",
                            use.prefabName, broken));
            break;
        }
}

// Words the error for a prefab file that did not open. A problem noted for the file is quoted;
// without one the name is treated as unknown and the nearest known name is suggested.
std::string ObjectBuilder::Unopened(const std::string& prefabName, const std::string& fileName) {
    const std::string problem = m_Files.Problem(fileName);
    if (!problem.empty()) return fmt::format("prefab \"{}\": {} {}", prefabName, fileName, problem);
    // The names are fetched on the first miss and kept for later ones. With no m_PrefabNames
    // function set the list is empty, and the message carries no suggestion.
    if (!m_KnownPrefabs)
        m_KnownPrefabs = m_PrefabNames ? m_PrefabNames() : std::vector<std::string>{};
    const std::vector<std::string_view> known(m_KnownPrefabs->begin(), m_KnownPrefabs->end());
    return fmt::format("no prefab named \"{}\" ({}){}", prefabName, fileName,
                       DidYouMean(prefabName, known));
}

// On false the reason has been reported already, and the callers fall back: BuildObject to "?",
// BuildInstance to the prefab's name.
bool ObjectBuilder::CheckName(const JsonValue& v, const SourceFile& file,
                              const SitePath& parentPath) {
    if (!v.IsString() || v.text.empty()) {
        m_Errors.Add(file.name, v, SitePath(parentPath, "?").Text(), "name",
                     "expected a non-empty name");
        return false;
    }
    if (v.text.find('/') != std::string::npos) {
        m_Errors.Add(file.name, v, SitePath(parentPath, v.text).Text(), "name",
                     "a name cannot contain '/' (it separates the parts of a path)");
        return false;
    }
    return true;
}

void ObjectBuilder::BuildChildren(GameObject& object, const JsonValue* children,
                                  const SourceFile& file, Scope* scope, const SitePath& path) {
    if (!children) return;
    const ObjectSite site{m_Errors, file.name, path};
    if (!children->IsArray()) {
        site.TypeError(*children, "children", "a list of objects");
        return;
    }
    // m_Depth is the number of children lists now being built. A top-level object's list starts at
    // 0, so an object 256 steps below it is still built, but its own children are refused.
    if (m_Depth >= kMaxObjectDepth) {
        site.Error(*children, "children",
                   fmt::format("objects are nested deeper than {} levels, counting the insides "
                               "of prefabs",
                               kMaxObjectDepth));
        return;
    }
    ++m_Depth;
    for (const JsonValue& child : children->items)
        BuildObject(child, file, scope, &object.GetTransform(), false, path, nullptr);
    // Undone once the whole list is built, so that siblings of `object` start from the same count.
    --m_Depth;
}

void ObjectBuilder::ApplyOverrides(GameObject& instance, const JsonValue& overrides,
                                   const std::string& prefabName, const SourceFile& file,
                                   Scope* scope, const SitePath& path) {
    const ObjectSite site{m_Errors, file.name, path};
    if (!overrides.IsObject()) {
        site.TypeError(overrides, "overrides",
                       "an object of relative paths (\"Ring/Mesh\": {...})");
        return;
    }
    // Entries are independent: a path that finds nothing or a value of the wrong kind is reported,
    // and the next entry is still applied.
    for (const JsonMember& m : overrides.members) {
        GameObject* target = FindBelow(instance, m.key, &instance);
        if (!target) {
            site.Error(m.value, "overrides",
                       fmt::format("no object \"{}\" inside prefab \"{}\"", m.key, prefabName));
            continue;
        }
        // The key "." means the instance itself, so its errors carry the instance's path
        // unchanged, while "Ring/Mesh" is added to the end of it.
        const SitePath targetPath = m.key == "." ? path : SitePath(path, m.key);
        const ObjectSite targetSite{m_Errors, file.name, targetPath};
        if (!m.value.IsObject()) {
            targetSite.TypeError(m.value, "overrides", "an object");
            continue;
        }
        CheckKeys(m.value, kOverrideKeys, targetSite);
        const ObjectKeys keys(m.value);
        ApplyPlacement(*target, keys, targetSite);
        // targetPath lasts for one turn of the loop, but queued assignments keep a pointer to the
        // path, so a kept copy is passed on.
        if (keys.components)
            ApplyComponents(*target, *keys.components, file, scope, KeepPath(targetPath), true);
    }
}

// Touches only what has a key, so an instance or override without "tag" leaves the prefab's tag as
// it was. Each bad value is reported and skipped by itself, and the others still take effect.
void ObjectBuilder::ApplyPlacement(GameObject& object, const ObjectKeys& keys,
                                   const ObjectSite& site) {
    if (const JsonValue* v = keys.tag) {
        if (!v->IsString()) {
            site.TypeError(*v, "tag", "a tag name");
        } else if (!m_Settings.HasTag(v->text)) {
            // kUntagged is offered beside the project's tags, so a slip in that name gets a
            // suggestion too.
            std::vector<std::string_view> tags{ProjectSettings::kUntagged};
            tags.insert(tags.end(), m_Settings.Tags().begin(), m_Settings.Tags().end());
            site.Error(*v, "tag",
                       fmt::format("unknown tag \"{}\"{} (tags are listed in assets/project.json)",
                                   v->text, DidYouMean(v->text, tags)));
        } else {
            object.SetTag(v->text);
        }
    }
    if (const JsonValue* v = keys.layer) {
        // The -1 only keeps the lookup away from a value that is not a string. That case is caught
        // by the first branch, before the sign is looked at.
        const int layer = v->IsString() ? m_Settings.LayerIndex(v->text) : -1;
        if (!v->IsString()) {
            site.TypeError(*v, "layer", "a layer name");
        } else if (layer < 0) {
            const std::vector<std::string_view> layers(m_Settings.Layers().begin(),
                                                       m_Settings.Layers().end());
            site.Error(
                *v, "layer",
                fmt::format("unknown layer \"{}\"{} (layers are listed in assets/project.json)",
                            v->text, DidYouMean(v->text, layers)));
        } else {
            object.SetLayer(layer);
        }
    }
    if (const JsonValue* v = keys.active) {
        if (v->kind != JsonValue::Kind::Bool) {
            site.TypeError(*v, "active", "true or false");
        } else {
            object.SetActive(v->boolean);
        }
    }
    ApplyTransform(object.GetTransform(), keys, site);
}

void ObjectBuilder::ApplyTransform(Transform& t, const ObjectKeys& keys, const ObjectSite& site) {
    // One buffer serves all three keys. A failed read can leave it partly written, so it is used
    // only after ReadVector returns true; WithinTheWorld stands second in its condition for the
    // same reason.
    glm::vec3 xyz;
    if (const JsonValue* v = keys.position) {
        if (ReadVector(*v, &xyz.x, 3, site, "position", "[x, y, z]") &&
            WithinTheWorld(xyz, *v, site))
            t.SetLocalPosition(xyz);
    }
    if (const JsonValue* v = keys.rotation) {
        if (ReadVector(*v, &xyz.x, 3, site, "rotation", "[x, y, z] in degrees"))
            t.SetLocalEulerAngles(xyz);
    }
    if (const JsonValue* v = keys.scale) {
        float uniform = 1.0f;
        // A single number scales all axes alike: 2 gives (2, 2, 2). Other kinds go to ReadVector,
        // whose error then names both accepted forms.
        if (v->IsNumber()) {
            if (ReadFloat(*v, uniform, site, "scale")) t.SetLocalScale(glm::vec3(uniform));
        } else if (ReadVector(*v, &xyz.x, 3, site, "scale", "[x, y, z] or one number")) {
            t.SetLocalScale(xyz);
        }
    }
}

// Finds or makes a component for each entry and queues its fields. Field names are checked here,
// but the kinds of their values are not. `path` comes as a pointer because the queue stores it, so
// it must be a kept one.
void ObjectBuilder::ApplyComponents(GameObject& object, const JsonValue& components,
                                    const SourceFile& file, Scope* scope, const SitePath* path,
                                    bool reuse) {
    const ObjectSite site{m_Errors, file.name, *path};
    if (!components.IsObject()) {
        site.TypeError(components, "components", "an object of components (\"Type\": {fields})");
        return;
    }
    for (const JsonMember& m : components.members) {
        // Caught before the registry is asked, so the message can name the keys to use instead.
        if (m.key == "Transform") {
            site.Error(m.value, m.key, "the transform is set with position, rotation and scale");
            continue;
        }
        const ComponentType* type = m_Registry.Find(m.key);
        if (!type) {
            std::vector<std::string_view> known;
            for (const auto& [name, t] : m_Registry.All())
                known.push_back(name);
            site.Error(m.value, m.key, "unknown component" + DidYouMean(m.key, known));
            continue;
        }
        if (!m.value.IsObject()) {
            site.TypeError(m.value, m.key, "an object of field values");
            continue;
        }
        // Called before the fields are walked, so an entry with no fields, {}, still makes its
        // component.
        Component* component = ComponentFor(object, *type, reuse, m, file, path);
        if (!component) continue;
        for (const JsonMember& f : m.value.members) {
            const FieldDecl* decl = type->FindField(f.key);
            if (!decl) {
                std::vector<std::string_view> known;
                for (const FieldDecl& field : type->fields)
                    known.push_back(field.name);
                site.Error(f.value, m.key + "." + f.key,
                           "unknown field" + DidYouMean(f.key, known));
                continue;
            }
            // The entry points into the parsed file, so that file must stay loaded until the
            // assignments have been carried out. `scope` belongs to the file the value is written
            // in, not to the prefab that made the component.
            m_Assignments.push_back({component, decl, &f.value, scope, &file, path});
        }
    }
}

/// The component the values of `m` go into: the object's own on a reused instance, or a new
/// one. Null (reported) for a type that cannot be made.
Component* ObjectBuilder::ComponentFor(GameObject& object, const ComponentType& type, bool reuse,
                                       const JsonMember& m, const SourceFile& file,
                                       const SitePath* path) {
    // Matches by type name and takes the first hit when an object has two of a kind. With no match
    // it goes on to make one, which is how an instance adds a component its prefab lacks.
    if (reuse)
        for (const auto& c : object.Components())
            if (c->Type().name == type.name) return c.get();
    if (!type.create) {
        m_Errors.Add(file.name, m.value, path->Text(), m.key, "this component cannot be made");
        return nullptr;
    }
    Component* component = object.AddComponent(type.create(), type);
    // Only new components are listed, with the JSON that made them. One that an instance reuses
    // keeps the entry from its prefab's file.
    m_Made.push_back({component, &file, &m.value, path});
    return component;
}

// Each scope is allocated on its own, so the returned pointer stays valid as m_Scopes grows.
// Queued assignments depend on that.
Scope* ObjectBuilder::NewScope(bool prefab) {
    m_Scopes.push_back(std::make_unique<Scope>());
    m_Scopes.back()->prefab = prefab;
    return m_Scopes.back().get();
}

}  // namespace engine::scenefile
