#include "core/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace game {
namespace {

using nlohmann::json;

enum class FileState { Missing, Object, Broken };

struct ReadFile {
    FileState state = FileState::Missing;
    json object = json::object();
    std::string problem;
};

ReadFile Read(const std::filesystem::path& path) {
    ReadFile read;
    std::ifstream in(path, std::ios::binary);
    if (!in) return read;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        read.state = FileState::Broken;
        read.problem = "it is not valid JSON";
    } else if (!parsed.is_object()) {
        read.state = FileState::Broken;
        read.problem = "it is not a JSON object";
    } else {
        read.state = FileState::Object;
        read.object = std::move(parsed);
    }
    return read;
}

std::string SystemError(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder)
    : m_Folder(std::move(folder)), m_Path(m_Folder / kFileName) {}

SettingsLoad SettingsStore::Load() const {
    SettingsLoad load;
    const ReadFile read = Read(m_Path);
    if (read.state == FileState::Broken) {
        load.warning = m_Path.string() + ": " + read.problem + "; sound and music stay on";
    } else if (read.state == FileState::Object) {
        std::string problems;
        auto field = [&](const char* key, bool& value) {
            auto it = read.object.find(key);
            if (it == read.object.end()) return;
            if (it->is_boolean()) {
                value = it->get<bool>();
                return;
            }
            if (!problems.empty()) problems += "; ";
            problems += std::string("field \"") + key + "\" is " + it->dump() +
                        ", not true or false, so it stays on";
        };
        field("sound", load.settings.sound);
        field("music", load.settings.music);
        if (!problems.empty()) load.warning = m_Path.string() + ": " + problems;
    }
    if (!load.warning.empty()) engine::Log::Warning("settings: {}", load.warning);
    return load;
}

bool SettingsStore::Save(const PlayerSettings& settings, std::string& error) const {
    ReadFile current = Read(m_Path);
    if (current.state == FileState::Broken) {
        std::error_code ec;
        std::filesystem::rename(m_Path, m_Folder / (std::string(kFileName) + ".bad"), ec);
        if (ec) {
            error = "cannot move the unreadable " + m_Path.string() + " aside: " + ec.message();
            engine::Log::Error("settings: {}", error);
            return false;
        }
        engine::Log::Warning("settings: moved the unreadable {} to {}.bad", m_Path.string(),
                             kFileName);
    }
    json out = std::move(current.object);
    out["sound"] = settings.sound;
    out["music"] = settings.music;
    const std::string text = out.dump(2) + "\n";

    // A name of its own for every write: two processes on one data folder never write into
    // each other's temporary file.
    std::string temp = (m_Folder / (std::string(kFileName) + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    auto fail = [&](std::string message) {
        error = std::move(message);
        engine::Log::Error("settings: {}", error);
        return false;
    };
    if (fd < 0) return fail(SystemError("cannot create a temporary file beside", m_Path));
    bool ok = true;
    for (std::size_t written = 0; ok && written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            error = SystemError("cannot write", temp);
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    ::fchmod(fd, 0644);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = SystemError("cannot sync", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), m_Path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot replace", m_Path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error);
    }
    return true;
}

}  // namespace game
