#include "engine/platform/browser_page.h"
#include "engine/platform/file_ops.h"

namespace engine::platform {
namespace {

/// Every file of the data folder reaches its place by a rename (ReplaceFile), and files are
/// moved aside or removed the same way, so a change of a name is when the folder is worth
/// keeping.
class BrowserFileOps final : public FileOps {
public:
    int Rename(const char* from, const char* to) override {
        return Persisted(FileOps::Rename(from, to));
    }
    int RenameNoReplace(const char* from, const char* to) override {
        return Persisted(FileOps::RenameNoReplace(from, to));
    }
    int Unlink(const char* path) override { return Persisted(FileOps::Unlink(path)); }

private:
    static int Persisted(int result) {
        if (result == 0) browser_page::Persist();
        return result;
    }
};

}  // namespace

FileOps& FileOps::System() {
    static BrowserFileOps ops;
    return ops;
}

}  // namespace engine::platform
