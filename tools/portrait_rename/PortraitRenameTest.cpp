// The portrait rename on a temporary folder: what is renamed, what is refused
// and what is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "PortraitRename.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder holding an empty "sub", plus a sibling folder for files that must
// stay untouched.
class PortraitRenameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps runs from meeting in the same temporary folder.
    dir_ = fs::temp_directory_path() / ("portrait_rename_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "sub");
    outside_ = dir_.string() + "_outside";
    fs::create_directories(outside_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    fs::remove_all(outside_);
  }

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next step.
  void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry below the folder, as relative paths.
  std::vector<std::string> entries() {
    // Sorted because directory iteration has no fixed order. The sibling folder lies outside dir_
    // and never shows up here.
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir_)) out.push_back(fs::relative(e.path(), dir_).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_, outside_;
};

// "x.JPG.JPG" shows that only the last extension counts, "c.Jpg" that the match is case-sensitive,
// and "JPG", at three characters, that a name shorter than the extension is handled.
TEST(PortraitRenameName, OnlyTheExtensionChanges) {
  struct Case {
    const char* name;
    std::optional<std::string> want;
  } cases[] = {
      {"302.JPG", "302.jpg"},
      {"x.JPG.JPG", "x.JPG.jpg"},
      {"a.JPGx", std::nullopt},
      {"b.jpg", std::nullopt},
      {"c.Jpg", std::nullopt},
      {"铖野.JPG", "铖野.jpg"},
      {"JPG", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(portrait::lowerCaseJpgName(c.name), c.want) << c.name;
}

TEST_F(PortraitRenameTest, RenamesTopLevelJpgFilesAndRefusesClashes) {
  write(dir_ / "302.JPG", "p302");
  write(dir_ / "316.JPG", "new");
  write(dir_ / "316.jpg", "old");  // a clash: neither file may change
  write(dir_ / "0.png", "png");
  // lowerCaseJpgName accepts this name and would give ".jpg"; it is checkName that refuses it, for
  // having nothing before the extension.
  write(dir_ / ".JPG", "bare");
  write(dir_ / "bad\nname.JPG", "ctrl");
  write(dir_ / "sub" / "5.JPG", "nested");
  write(fs::path(outside_) / "far.JPG", "far");
  // A check that follows links would find nothing at "7.jpg" and let the rename replace the link.
  fs::create_symlink(fs::path(outside_) / "gone.jpg", dir_ / "7.jpg");  // dangling
  write(dir_ / "7.JPG", "seven");

  const auto report = portrait::renamePortraits(dir_, false);
  EXPECT_TRUE(report.error.empty());
  // ASSERT rather than EXPECT, as the lines below index into the list.
  ASSERT_EQ(report.renamed.size(), 1u);
  EXPECT_EQ(report.renamed[0].from, "302.JPG");
  EXPECT_EQ(report.renamed[0].to, "302.jpg");

  std::vector<std::string> refused;
  for (const auto& r : report.refused) refused.push_back(r.name);
  // Byte order of the names: '.' sorts before digits, and digits before letters.
  EXPECT_EQ(refused, (std::vector<std::string>{".JPG", "316.JPG", "7.JPG", "bad\nname.JPG"}));

  EXPECT_EQ(read(dir_ / "302.jpg"), "p302");
  EXPECT_EQ(read(dir_ / "316.JPG"), "new");
  EXPECT_EQ(read(dir_ / "316.jpg"), "old");
  EXPECT_EQ(read(dir_ / "7.JPG"), "seven");
  EXPECT_TRUE(fs::is_symlink(dir_ / "7.jpg"));
  // Nothing was written through the dangling link either.
  EXPECT_FALSE(fs::exists(fs::path(outside_) / "gone.jpg"));
  EXPECT_EQ(read(fs::path(outside_) / "far.JPG"), "far");
  // The full listing also catches stray or lost entries that the single checks above would miss.
  // Upper case sorts first, so "316.JPG" precedes "316.jpg".
  EXPECT_EQ(entries(), (std::vector<std::string>{".JPG", "0.png", "302.jpg", "316.JPG", "316.jpg", "7.JPG", "7.jpg",
                                                 "bad\nname.JPG", "sub", "sub/5.JPG"}));
}

// One file is free to rename and one clashes, so the dry run has to fill both lists while the
// folder's listing stays equal to the one taken before.
TEST_F(PortraitRenameTest, DryRunReportsWithoutRenaming) {
  write(dir_ / "1.JPG", "one");
  write(dir_ / "2.JPG", "two");
  write(dir_ / "2.jpg", "two old");
  const auto before = entries();

  const auto report = portrait::renamePortraits(dir_, true);
  ASSERT_EQ(report.renamed.size(), 1u);
  EXPECT_EQ(report.renamed[0].to, "1.jpg");
  ASSERT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.refused[0].name, "2.JPG");
  EXPECT_EQ(entries(), before);

  // Running it for real afterwards does what the dry run said.
  const auto real = portrait::renamePortraits(dir_, false);
  ASSERT_EQ(real.renamed.size(), 1u);
  EXPECT_EQ(read(dir_ / "1.jpg"), "one");
}

// Two ways to fail: "missing" can't be resolved to a real path, while "file.JPG" resolves but
// isn't a directory. The second must not be taken as a request to rename that one file.
TEST_F(PortraitRenameTest, RefusesAFolderThatIsNotThere) {
  EXPECT_FALSE(portrait::renamePortraits(dir_ / "missing", false).error.empty());
  write(dir_ / "file.JPG", "x");
  EXPECT_FALSE(portrait::renamePortraits(dir_ / "file.JPG", false).error.empty());
  EXPECT_TRUE(fs::exists(dir_ / "file.JPG"));
}

}  // namespace
