#include "engine/scenefile/scene_check.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_rule.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/scenefile/text_file.h"
#include "engine/world/world.h"

namespace engine {

namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) == 0;
}

/// Every file of one kind under `root/folder`, sorted so the output is stable.
std::vector<std::string> ListFiles(const std::filesystem::path& root, const char* folder,
                                   std::string_view suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && EndsWith(name, suffix))
            out.push_back(std::string(folder) + "/" + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// A file named on the command line, found as given or under the data folder; a file in some
/// other folder's scenes/ or prefabs/ takes that folder as its data folder, so its prefabs are
/// its neighbours.
struct Target {
    std::filesystem::path actual;
    std::filesystem::path root;
    std::string shown;
};

Target Locate(const std::string& arg, const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path p(arg);
    // Not found as given: a name under the data folder, even when it does not exist there
    // either, so the error names it as the designer wrote it.
    if (!std::filesystem::exists(p, ec) && p.is_relative()) p = root / p;
    Target t{p, root, arg};
    const std::filesystem::path folder = std::filesystem::absolute(p, ec).parent_path();
    const std::string folderName = folder.filename().string();
    if (folderName == "scenes" || folderName == "prefabs") {
        t.root = folder.parent_path();
        t.shown = folderName + "/" + p.filename().string();
    }
    return t;
}

/// "Canvas/Menu/Play": the object's path below the container the check built it under.
std::string PathBelow(const GameObject& object, const Transform& container) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t && t != &container; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

/// The registered rules over a scene the check built under `container`.
void RunSceneRules(const ComponentRegistry& registry, const Target& target, Transform& container,
                   std::vector<SceneError>& errors) {
    if (registry.SceneRules().empty()) return;
    SceneRuleContext context;
    std::string name = std::filesystem::path(target.shown).filename().string();
    context.sceneName = name.substr(0, name.size() - std::string_view(".scene.json").size());
    for (Transform* root : container.Children())
        context.roots.push_back(&root->GetGameObject());
    context.hasScene = [&](std::string_view scene) {
        std::error_code ec;
        return std::filesystem::is_regular_file(target.root / SceneBuilder::SceneFile(scene), ec);
    };
    context.error = [&](const GameObject* object, std::string field, std::string message) {
        errors.push_back({target.shown, 0, object ? PathBelow(*object, container) : "",
                          std::move(field), std::move(message)});
    };
    for (const auto& [ruleName, rule] : registry.SceneRules())
        rule(context);
}

}  // namespace

int RunSceneCheck(const std::vector<std::string>& files, std::ostream& out,
                  const std::filesystem::path& root, const ComponentRegistry& registry) {
    std::vector<Target> targets;
    for (const std::string& name : files)
        targets.push_back(Locate(name, root));
    if (files.empty()) {
        // Listed from the data folder, so found there: never a file of the same name under the
        // folder the check was started in.
        for (const char* folder : {"scenes", "prefabs"}) {
            const bool scenes = std::string_view(folder) == "scenes";
            for (std::string& name :
                 ListFiles(root, folder, scenes ? ".scene.json" : ".prefab.json"))
                targets.push_back(Target{root / name, root, std::move(name)});
        }
    }
    World world;
    std::size_t errorCount = 0;
    auto report = [&](const std::vector<SceneError>& errors) {
        for (const SceneError& e : errors)
            out << e.ToString() << '\n';
        errorCount += errors.size();
    };
    // Settings are read once per data folder.
    std::vector<std::pair<std::filesystem::path, std::optional<ProjectSettings>>> settingsByRoot;
    for (const Target& target : targets) {
        auto found = std::find_if(settingsByRoot.begin(), settingsByRoot.end(),
                                  [&](const auto& s) { return s.first == target.root; });
        if (found == settingsByRoot.end()) {
            std::vector<SceneError> errors;
            ProjectSettings settings;
            std::optional<ProjectSettings> loaded;
            if (settings.Load(target.root / "assets/project.json", "assets/project.json", errors))
                loaded = std::move(settings);
            report(errors);
            settingsByRoot.emplace_back(target.root, std::move(loaded));
            found = settingsByRoot.end() - 1;
        }
        if (!found->second) continue;

        std::vector<SceneError> errors;
        const bool scene = EndsWith(target.shown, ".scene.json");
        if (!scene && !EndsWith(target.shown, ".prefab.json")) {
            errors.push_back(
                {target.shown, 0, "", "", "not a scene (.scene.json) or prefab (.prefab.json)"});
            report(errors);
            continue;
        }
        SceneBuilder builder(*found->second, registry,
                             [&](const std::string& file, std::string& text) {
                                 if (file == target.shown)
                                     return scenefile::ReadTextFile(target.actual, text);
                                 return scenefile::ReadTextFile(target.root / file, text);
                             });
        builder.SuggestPrefabsFrom(SceneBuilder::PrefabsIn(target.root));
        // Built under a template: the objects exist to be checked, and nothing in them runs.
        Scene checked(world, target.shown);
        Transform& container = checked.CreateTemplate("(check)").GetTransform();
        if (scene) {
            // The whole-scene rules judge a scene that built cleanly, so one broken field is
            // not reported again as every rule that depends on it.
            if (builder.BuildScene(target.shown, checked, &container, errors))
                RunSceneRules(registry, target, container, errors);
        } else {
            builder.CheckPrefab(target.shown, checked, &container, errors);
        }
        report(errors);
    }
    return errorCount == 0 ? 0 : 1;
}

std::vector<SceneError> CheckScene(std::string_view name, const std::filesystem::path& root,
                                   const ComponentRegistry& registry, CheckedFiles* files) {
    const std::string file = SceneBuilder::SceneFile(name);
    auto note = [&](const std::string& read) {
        if (files &&
            std::find(files->names.begin(), files->names.end(), read) == files->names.end())
            files->names.push_back(read);
    };
    note("assets/project.json");
    std::vector<SceneError> errors;
    ProjectSettings settings;
    if (!settings.Load(root / "assets/project.json", "assets/project.json", errors)) return errors;
    SceneBuilder builder(settings, registry, [&](const std::string& read, std::string& text) {
        note(read);
        const bool ok = scenefile::ReadTextFile(root / read, text);
        if (ok && files) files->texts[read] = text;
        return ok;
    });
    builder.SuggestPrefabsFrom(SceneBuilder::PrefabsIn(root));
    World world;
    Scene checked(world, file);
    Transform& container = checked.CreateTemplate("(check)").GetTransform();
    if (builder.BuildScene(file, checked, &container, errors))
        RunSceneRules(registry, Target{root / file, root, file}, container, errors);
    return errors;
}

}  // namespace engine
