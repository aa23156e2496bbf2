/*
 * Builds the JSON Schema for scene and prefab files as a tree of ordered_json values, which keep
 * their keys in insertion order. Small helpers return fragments; SceneFileSchema stores the shared
 * ones under "$defs" and links them by "$ref", which lets nodes nest to any depth in a finite
 * schema. Registered component types and their fields supply the component part, and the project
 * settings supply tag and layer names.
 */
#include "engine/scenefile/scene_schema.h"

#include <nlohmann/json.hpp>

#include "engine/scenefile/field_kinds.h"
#include "engine/scenefile/project_settings.h"

namespace engine {
namespace {

using Schema = nlohmann::ordered_json;

Schema DefRef(const std::string& name) {
    return {{"$ref", "#/$defs/" + name}};
}

Schema Vector3(const char* description) {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", 3},
            {"maxItems", 3},
            {"description", description}};
}

/// A name the project lists, or any string when it lists none.
Schema NameFrom(const std::vector<std::string>& names, const char* description) {
    // An empty "enum" would match no value, so an empty list falls back to any string; without
    // settings, any layer name passes.
    Schema s = names.empty() ? Schema{{"type", "string"}} : Schema{{"enum", names}};
    s["description"] = description;
    return s;
}

/// The keys every object and instance may set on its own placement.
Schema PlacementProperties(const ProjectSettings* settings) {
    std::vector<std::string> tags{std::string(ProjectSettings::kUntagged)};
    std::vector<std::string> layers;
    if (settings) {
        // Untagged already heads the list, so a project that lists it too does not get it twice in
        // the enum.
        for (const std::string& t : settings->Tags())
            if (t != ProjectSettings::kUntagged) tags.push_back(t);
        layers = settings->Layers();
    }
    return {
        {"tag", NameFrom(tags, "a tag from assets/project.json; default \"Untagged\"")},
        {"layer", NameFrom(layers, "a layer from assets/project.json; default \"Default\"")},
        {"active", {{"type", "boolean"}, {"description", "default true"}}},
        {"position", Vector3("local position [x, y, z] in world units")},
        {"rotation", Vector3("local Euler angles [x, y, z] in degrees, applied z, x, y")},
        {"scale",
         {{"oneOf", {{{"type", "number"}}, Vector3("[x, y, z]")}},
          {"description", "one number or [x, y, z]"}}},
        {"components", DefRef("components")},
    };
}

Schema ObjectName() {
    return {{"type", "string"},
            {"minLength", 1},
            {"pattern", "^[^/]*$"},
            {"description", "the object's name; no '/', which separates a path's parts"}};
}

Schema ComponentSchema(const ComponentType& type, const engine::scenefile::SchemaContext& context) {
    // Starts as an object, not null, so a type without fields still gets a valid, empty
    // "properties".
    Schema properties = Schema::object();
    for (const FieldDecl& f : type.fields)
        properties[f.name] = engine::scenefile::ValueSchema(f, context);
    return {{"type", "object"},
            {"description", type.name + ": the fields the file sets; the rest keep their defaults"},
            {"properties", properties},
            {"additionalProperties", false}};
}

}  // namespace

nlohmann::ordered_json SceneFileSchema(const ComponentRegistry& registry,
                                       const ProjectSettings* settings,
                                       const std::vector<std::string>& prefabs) {
    engine::scenefile::SchemaContext context;
    if (settings)
        for (const std::string& layer : settings->Layers())
            if (!layer.empty()) context.layers.push_back(layer);

    Schema defs = Schema::object();
    Schema components = Schema::object();
    for (const auto& [name, type] : registry.All()) {
        // The "component." prefix keeps a component type named "node" or "object" from overwriting
        // the definition of that name below.
        defs["component." + name] = ComponentSchema(*type, context);
        components[name] = DefRef("component." + name);
    }
    defs["components"] = {{"type", "object"},
                          {"description", "components by type name, each with its field values"},
                          {"properties", components},
                          {"additionalProperties", false}};

    // "additionalProperties": false sees only the "properties" beside it, so the placement keys
    // are copied into each definition; behind a "$ref" they would be rejected as unknown.
    Schema object = PlacementProperties(settings);
    object["name"] = ObjectName();
    object["children"] = {{"type", "array"}, {"items", DefRef("node")}};
    defs["object"] = {{"type", "object"},
                      {"properties", object},
                      {"required", {"name"}},
                      {"additionalProperties", false}};

    Schema prefabName = {
        {"type", "string"}, {"minLength", 1}, {"description", "a prefab in prefabs/, by name"}};
    // "examples" only feeds suggestions and validates nothing, so a prefab name outside the list
    // still passes.
    if (!prefabs.empty()) prefabName["examples"] = prefabs;
    Schema instance = PlacementProperties(settings);
    instance["prefab"] = prefabName;
    instance["name"] = ObjectName();
    // Replaces the description ObjectName() set; its length and pattern rules stay in force.
    instance["name"]["description"] = "the instance's name; default the prefab's";
    instance["children"] = {{"type", "array"}, {"items", DefRef("node")}};
    // The keys are paths, which cannot be listed here, so any key is accepted and each value is
    // checked as an "override".
    instance["overrides"] = {
        {"type", "object"},
        {"description", "objects inside the prefab by path (\".\" is its root)"},
        {"additionalProperties", DefRef("override")}};
    defs["instance"] = {{"type", "object"},
                        {"properties", instance},
                        {"required", {"prefab"}},
                        {"additionalProperties", false}};

    // Placement and components only: "name", "children" or "prefab" inside an override is an
    // error.
    Schema override = PlacementProperties(settings);
    defs["override"] = {
        {"type", "object"}, {"properties", override}, {"additionalProperties", false}};

    // The presence of "prefab" picks one branch, so errors come from that form alone. {"name":
    // "Hoop"} is judged as an object, {"prefab": "Hoop"} as an instance, which needs no name.
    defs["node"] = {{"if", {{"type", "object"}, {"required", {"prefab"}}}},
                    {"then", DefRef("instance")},
                    {"else", DefRef("object")}};
    defs["sceneFile"] = {
        {"type", "object"},
        {"properties", {{"objects", {{"type", "array"}, {"items", DefRef("node")}}}}},
        {"required", {"objects"}},
        {"additionalProperties", false}};

    // The root is chosen the same way: a file with "objects" is judged as a scene, anything else
    // as a single node, so an empty {} fails for its missing "name".
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Hoop Hop scene or prefab file"},
            {"description",
             "A scene (scenes/*.scene.json: an object with \"objects\") or a prefab "
             "(prefabs/*.prefab.json: one object or prefab instance). Written by hoophop "
             "--print-schema from the game's component types."},
            {"if", {{"type", "object"}, {"required", {"objects"}}}},
            {"then", DefRef("sceneFile")},
            {"else", DefRef("node")},
            {"$defs", defs}};
}

}  // namespace engine
