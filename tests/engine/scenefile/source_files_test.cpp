/*
 * Checks that builds sharing one ParsedFiles reuse a parse while a file's text is unchanged, parse
 * again once it is edited, and report a broken file each time. Each open goes through a new
 * SourceFiles that reads from an in-memory map, so a test edits a file by assigning to its entry
 * between opens.
 */
#include "engine/scenefile/source_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace scenefile_test {
namespace {

using engine::SceneError;
using engine::scenefile::BuildErrors;
using engine::scenefile::ParsedFiles;
using engine::scenefile::SourceFile;
using engine::scenefile::SourceFiles;

/// Files as text in memory, opened as one build after another opens them.
class KeptParses : public ::testing::Test {
protected:
    const SourceFile* OpenInNewBuild(const std::string& name, std::vector<SceneError>& errors) {
        // Pushed first, because the build made next takes this entry by reference.
        m_Errors.push_back(std::make_unique<BuildErrors>(errors));
        m_Builds.push_back(std::make_unique<SourceFiles>(m_Read, *m_Errors.back(), &kept));
        return m_Builds.back()->Open(name);
    }

    std::map<std::string, std::string> files;
    ParsedFiles kept;

private:
    engine::DataFileReader m_Read = [this](const std::string& name, std::string& text) {
        const auto it = files.find(name);
        if (it == files.end()) return false;
        text = it->second;
        return true;
    };
    // Held by pointer, so growth of the vector does not move an object already handed to a build.
    std::vector<std::unique_ptr<BuildErrors>> m_Errors;
    // Earlier builds live until the fixture ends, so a test can still read their files after later
    // opens. Declared last, they are destroyed before the errors and the kept parses they were
    // given.
    std::vector<std::unique_ptr<SourceFiles>> m_Builds;
};

TEST_F(KeptParses, AFileReadAgainUnchangedIsNotParsedAgainAndAnEditedOneIs) {
    files["prefabs/Coin.prefab.json"] = R"({"name": "Coin"})";
    std::vector<SceneError> errors;
    const SourceFile* first = OpenInNewBuild("prefabs/Coin.prefab.json", errors);
    const SourceFile* again = OpenInNewBuild("prefabs/Coin.prefab.json", errors);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first) << "the next level's build uses the parse of the last";
    EXPECT_TRUE(first->usable);

    files["prefabs/Coin.prefab.json"] = R"({"name": "Gold"})";
    const SourceFile* edited = OpenInNewBuild("prefabs/Coin.prefab.json", errors);
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, first);
    EXPECT_EQ(edited->root.Find("name")->text, "Gold");
    EXPECT_EQ(first->root.Find("name")->text, "Coin") << "a build under way keeps its own";
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeptParses, ABrokenFileReportsItsErrorsInEveryBuild) {
    files["scenes/Level1.scene.json"] = R"({"name": )";
    for (int build = 0; build < 2; ++build) {
        // A fresh list each round: one error in round 1 was reported by that build, not left from
        // round 0.
        std::vector<SceneError> errors;
        const SourceFile* file = OpenInNewBuild("scenes/Level1.scene.json", errors);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->usable);
        ASSERT_EQ(errors.size(), 1u) << "build " << build;
        EXPECT_EQ(errors[0].file, "scenes/Level1.scene.json");
    }
    EXPECT_EQ(kept.Count(), 0u);
}

}  // namespace
}  // namespace scenefile_test
