#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;

namespace {

// A fresh folder per test, removed afterwards; FileUtils back at its start state.
class Device : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("quelt_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir_);
    FileUtils::instance().reset();
    previousSink_ = engine::setLogSink([](engine::LogLevel, std::string_view) {});
  }
  void TearDown() override {
    engine::setLogSink(previousSink_);
    FileUtils::instance().reset();
    UserDefault::instance().reset();
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path put(const std::string& rel, const std::string& text) {
    fs::path p = dir_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Files in `d` whose names hold ".tmp" (left-overs of a write).
  static std::vector<std::string> tempFiles(const fs::path& d) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(d)) {
      if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().string());
    }
    return out;
  }

  fs::path dir_;
  engine::LogSink previousSink_;
};

// Restores an environment variable when the test ends.
class EnvVar {
 public:
  explicit EnvVar(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  ~EnvVar() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  void set(const std::string& v) { setenv(name_, v.c_str(), 1); }
  void unset() { unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST_F(Device, SearchPathsResolveFirstPathFirstAndHandMadeRootBeforeGenerated) {
  const fs::path hand = dir_ / "src";
  const fs::path gen = dir_ / "gen";
  put("src/res/quelt/char/101.png", "hand");
  put("gen/res/quelt/char/101.png", "generated");
  put("gen/res/quelt/char/102.png", "generated only");
  put("src/res/quelt/ui/Dialog.csb", "ui folder");
  put("src/res/Dialog.csb", "res folder");
  put("gen/res/quelt/ui/Tip.csb", "generated ui");
  put("src/res/Tip.csb", "hand res");
  put("gen/loose.txt", "beside the roots");

  auto& fu = FileUtils::instance();
  fu.setResourceRoots({hand, gen});
  fu.addSearchPath("res/quelt/ui/");
  fu.addSearchPath("res/");
  fu.addSearchPath("res/quelt/ui/");  // a second add keeps the first place
  EXPECT_EQ(fu.searchPaths(), (std::vector<std::string>{"res/quelt/ui/", "res/"}));

  // Real art dropped into the hand-made tree wins over the generated placeholder.
  EXPECT_EQ(read(fu.fullPathForFilename("quelt/char/101.png")), "hand");
  EXPECT_EQ(read(fu.fullPathForFilename("quelt/char/102.png")), "generated only");
  // The first search path wins, over every root, before the next path is tried.
  EXPECT_EQ(read(fu.fullPathForFilename("Dialog.csb")), "ui folder");
  EXPECT_EQ(read(fu.fullPathForFilename("Tip.csb")), "generated ui");
  // Names relative to a root are found after the search paths.
  EXPECT_EQ(read(fu.fullPathForFilename("loose.txt")), "beside the roots");
  // Absolute names are taken as they are.
  EXPECT_EQ(fu.fullPathForFilename((hand / "res/Tip.csb").string()), (hand / "res/Tip.csb").string());
  EXPECT_EQ(fu.fullPathForFilename("quelt/char/999.png"), "");
  EXPECT_EQ(fu.fullPathForFilename(""), "");
  // A folder is not a file.
  EXPECT_EQ(fu.fullPathForFilename("quelt/char"), "");
  EXPECT_FALSE(fu.getStringFromFile("quelt/char").has_value());

  fu.addSearchPath("res/quelt/char/", true);  // in front
  EXPECT_EQ(fu.searchPaths().front(), "res/quelt/char/");
  EXPECT_EQ(read(fu.fullPathForFilename("101.png")), "hand");
  EXPECT_TRUE(fu.isFileExist("102.png"));
  EXPECT_EQ(fu.getStringFromFile("102.png"), std::optional<std::string>("generated only"));
  auto bytes = fu.getDataFromFile("102.png");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), std::string("generated only").size());
}

TEST_F(Device, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaries) {
  auto& fu = FileUtils::instance();
  const fs::path target = dir_ / "saves" / "save11.txt";  // the folder does not exist yet
  ASSERT_TRUE(fu.writeStringToFile("local SaveDatas = {}\nreturn SaveDatas", target.string()));
  EXPECT_EQ(read(target), "local SaveDatas = {}\nreturn SaveDatas");
  std::string big(200000, 'x');
  ASSERT_TRUE(fu.writeStringToFile(big, target.string()));
  EXPECT_EQ(read(target), big);
  ASSERT_TRUE(fu.writeStringToFile("short", target.string()));
  EXPECT_EQ(read(target), "short");  // nothing of the longer file stays behind
  ASSERT_TRUE(fu.writeStringToFile("", target.string()));
  EXPECT_EQ(read(target), "");
  EXPECT_TRUE(tempFiles(target.parent_path()).empty());
}

TEST_F(Device, FailedWritesReportFailureAndKeepTheOldFile) {
  auto& fu = FileUtils::instance();

  // A folder in the way of the target.
  fs::create_directories(dir_ / "save12.txt" / "inside");
  EXPECT_FALSE(fu.writeStringToFile("data", (dir_ / "save12.txt").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "save12.txt" / "inside"));

  // A file in the way of the target's folder.
  put("blocker", "keep");
  EXPECT_FALSE(fu.writeStringToFile("data", (dir_ / "blocker" / "save13.txt").string()));
  EXPECT_EQ(read(dir_ / "blocker"), "keep");

  // The disk refuses the bytes half way: the old slot must survive whole.
  const fs::path slot = put("save2.txt", "old slot");
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool wrote = fu.writeStringToFile(std::string(100000, 'n'), slot.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(read(slot), "old slot");
  EXPECT_TRUE(tempFiles(dir_).empty());
}

TEST_F(Device, WriteIntoAFolderWithoutWritePermissionFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  auto& fu = FileUtils::instance();
  const fs::path slot = put("locked/save1.txt", "old");
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(fu.writeStringToFile("new", slot.string()));
  fs::permissions(dir_ / "locked", fs::perms::owner_all);
  EXPECT_EQ(read(slot), "old");
}

TEST_F(Device, AppendAndRemove) {
  auto& fu = FileUtils::instance();
  const fs::path log = dir_ / "logs" / "debug.log";
  EXPECT_TRUE(fu.appendStringToFile("一\n", log.string()));  // created with its folder
  EXPECT_TRUE(fu.appendStringToFile("二\n", log.string()));
  EXPECT_EQ(read(log), "一\n二\n");

  EXPECT_TRUE(fu.removeFile(log.string()));
  EXPECT_FALSE(fs::exists(log));
  EXPECT_FALSE(fu.removeFile(log.string()));  // already gone
  // Only files are removed: a folder, even an empty one, stays.
  EXPECT_FALSE(fu.removeFile((dir_ / "logs").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "logs"));
  put("full/a.txt", "a");
  EXPECT_FALSE(fu.removeFile((dir_ / "full").string()));
  EXPECT_TRUE(fs::exists(dir_ / "full" / "a.txt"));
}

TEST_F(Device, WritableFolderComesFromTheEnvironmentAndIsCreated) {
  EnvVar user("QUELT_USER_DIR");
  EnvVar xdg("XDG_DATA_HOME");
  EnvVar home("HOME");
  auto& fu = FileUtils::instance();

  user.set((dir_ / "user" / "nested").string());
  EXPECT_EQ(fu.getWritablePath(), (dir_ / "user" / "nested").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir_ / "user" / "nested"));

  user.unset();
  xdg.set((dir_ / "xdg").string());
  EXPECT_EQ(fu.getWritablePath(), (dir_ / "xdg" / "quelt").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "quelt"));

  xdg.unset();
  home.set((dir_ / "home").string());
  EXPECT_EQ(fu.getWritablePath(), (dir_ / "home" / ".local" / "share" / "quelt").string() + "/");

  // A test's own folder wins over everything; an empty one restores the default.
  user.set((dir_ / "user").string());
  fu.setWritablePath((dir_ / "mine").string());
  EXPECT_EQ(fu.getWritablePath(), (dir_ / "mine").string() + "/");
  fu.setWritablePath("");
  EXPECT_EQ(fu.getWritablePath(), (dir_ / "user").string() + "/");
}

TEST_F(Device, BooleanSettingsSurviveAReload) {
  auto& fu = FileUtils::instance();
  fu.setWritablePath(dir_.string());
  auto& ud = UserDefault::instance();
  ud.reset();
  EXPECT_TRUE(ud.getBoolForKey("QuickDialog", true));  // absent: the default
  EXPECT_FALSE(ud.getBoolForKey("QuickDialog"));
  ud.setBoolForKey("QuickDialog", false);
  ud.setBoolForKey("a=b", true);  // '=' inside a key is kept
  ud.reset();                     // forget what was loaded: the next read goes to the file
  EXPECT_FALSE(ud.getBoolForKey("QuickDialog", true));
  EXPECT_TRUE(ud.getBoolForKey("a=b"));
  ud.setBoolForKey("QuickDialog", true);
  ud.reset();
  EXPECT_TRUE(ud.getBoolForKey("QuickDialog", false));

  // A key that would break the one-setting-a-line file is refused, and no other key appears.
  ud.setBoolForKey("bad\nQuickDialog", false);
  ud.setBoolForKey("", true);
  ud.reset();
  EXPECT_TRUE(ud.getBoolForKey("QuickDialog", false));
  EXPECT_FALSE(ud.getBoolForKey("bad\nQuickDialog"));

  // A hand-edited file with junk lines keeps its good ones.
  put("UserDefault.txt", "QuickDialog=false\nnonsense\n=true\nother=maybe\nok=true\r\n");
  ud.reset();
  EXPECT_FALSE(ud.getBoolForKey("QuickDialog", true));
  EXPECT_FALSE(ud.getBoolForKey("other", false));
  EXPECT_TRUE(ud.getBoolForKey("ok", false));
}

TEST_F(Device, DirectoryWalkAndRenameThatNeverOverwrites) {
  auto& fu = FileUtils::instance();
  put("head/b/2.png", "2");
  put("head/1.png", "1");
  put("head/a/3.png", "3");
  fs::create_directories(dir_ / "head" / "empty");
  std::vector<fs::path> files = fu.listFilesRecursively(dir_ / "head");
  EXPECT_EQ(files, (std::vector<fs::path>{dir_ / "head/1.png", dir_ / "head/a/3.png", dir_ / "head/b/2.png"}));
  EXPECT_TRUE(fu.listFilesRecursively(dir_ / "none").empty());

  EXPECT_TRUE(fu.renameFile(dir_ / "head/1.png", dir_ / "head/10.png"));
  EXPECT_EQ(read(dir_ / "head/10.png"), "1");
  EXPECT_FALSE(fs::exists(dir_ / "head/1.png"));
  // The target exists: refused, both files as they were.
  EXPECT_FALSE(fu.renameFile(dir_ / "head/10.png", dir_ / "head/a/3.png"));
  EXPECT_EQ(read(dir_ / "head/10.png"), "1");
  EXPECT_EQ(read(dir_ / "head/a/3.png"), "3");
  // A link in the way, even one that points nowhere, is not overwritten either.
  fs::create_symlink(dir_ / "nowhere.png", dir_ / "head/link.png");
  EXPECT_FALSE(fu.renameFile(dir_ / "head/10.png", dir_ / "head/link.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "head/link.png"));
  EXPECT_TRUE(fs::exists(dir_ / "head/10.png"));
  // Nothing to rename, or a folder in the way.
  EXPECT_FALSE(fu.renameFile(dir_ / "head/none.png", dir_ / "head/x.png"));
  EXPECT_FALSE(fu.renameFile(dir_ / "head/10.png", dir_ / "head/empty"));
}

TEST(Platform, NameIsASettingAndDesktopIncludesLinux) {
  const std::string saved = engine::platformName();
  const std::vector<std::pair<std::string, bool>> cases = {
      {"linux", true}, {"windows", true}, {"mac", true}, {"android", false}, {"ios", false}};
  for (const auto& [name, desktop] : cases) {
    engine::setPlatformName(name);
    EXPECT_EQ(engine::platformName(), name);
    EXPECT_EQ(engine::isDesktopPlatform(), desktop) << name;
  }
  engine::setPlatformName(saved);
}

}  // namespace
