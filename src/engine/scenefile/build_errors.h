#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenefile/json_value.h"
#include "engine/scenefile/scene_error.h"

namespace engine::scenefile {

/// The errors of one build, appended to the caller's list as they are found.
class BuildErrors {
public:
    explicit BuildErrors(std::vector<SceneError>& out) : m_Out(out), m_First(out.size()) {}

    void Add(const std::string& file, int line, const std::string& path, std::string field,
             std::string message, int column = 0);
    /// As Add, at the place of `at` in its file.
    void Add(const std::string& file, const JsonValue& at, const std::string& path,
             std::string field, std::string message) {
        Add(file, at.line, path, std::move(field), std::move(message), at.column);
    }
    /// Whether any error so far lies in `file`.
    bool HasErrorsIn(const std::string& file) const;
    /// Errors this build added (repeats not counted).
    std::size_t Count() const { return m_Count; }
    /// Puts the errors this build added in the order a designer reads them: the files in the
    /// order their first error was found, each file's errors by line and column, those of the
    /// whole file last; errors at one place keep the order they were found in.
    void SortByPlace();

private:
    std::vector<SceneError>& m_Out;
    std::size_t m_First;
    std::size_t m_Count = 0;
    std::set<std::string> m_Seen;
};

/// An object's path in its file as errors name it ("Canvas/Menu/Play"; "" for the whole file),
/// put together only when one is reported: a build has a path for each of thousands of objects.
/// A path below another refers to it and to its own name, which must outlive it.
class SitePath {
public:
    /// A whole path. Implicit, so a site can be given one as it is.
    SitePath(const std::string& whole) : m_Name(whole) {}  // NOLINT(google-explicit-constructor)
    /// `name` below `parent` (just `name` below the whole file).
    SitePath(const SitePath& parent, std::string_view name) : m_Parent(&parent), m_Name(name) {}

    std::string Text() const;

private:
    const SitePath* m_Parent = nullptr;
    std::string_view m_Name;
};

/// An object's place in a file (its path, or "" for the whole file), where the errors about its
/// keys and values are reported. Refers to its strings; they must outlive it.
struct ObjectSite {
    BuildErrors& errors;
    const std::string& file;
    SitePath path;

    void Error(int line, std::string field, std::string message) const {
        errors.Add(file, line, path.Text(), std::move(field), std::move(message));
    }
    /// At the place of the value `at`.
    void Error(const JsonValue& at, std::string field, std::string message) const {
        errors.Add(file, at, path.Text(), std::move(field), std::move(message));
    }
    /// "expected `expected`, got a number" at the value's line.
    void TypeError(const JsonValue& v, std::string field, std::string_view expected) const;
};

}  // namespace engine::scenefile
