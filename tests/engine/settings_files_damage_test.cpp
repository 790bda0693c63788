// The two settings files of the writable folder when they are damaged: the
// window's file and the key-value store keep every line they understand,
// name each line they ignore on the error log, and a file that cannot be
// read at all (over the size bound) is named, and kept aside rather than
// written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log_capture.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/WindowSettings.h"
#include "support/HeadlessTest.h"
#include "support/InputFixtures.h"

namespace {

using engine::WindowSettings;

// The key-value store is a single shared instance, so values read from a damaged file would remain
// for later tests; resetting it in TearDown keeps each test on its own file.
class SettingsFilesDamage : public HeadlessTest {
 protected:
  void TearDown() override {
    engine::UserDefault::instance().reset();
    HeadlessTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // ASSERT in a helper returns from the helper only; the test itself goes on after a failed
    // write.
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(text, writablePath() + name));
  }
  // Looks for a part of the text in any error, so tests need not repeat whole messages or paths;
  // the exact number of errors is checked separately.
  static bool mentions(const coretest::LogCapture& log, const std::string& part) {
    for (const std::string& e : log.errors())
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SettingsFilesDamage, TheWindowFileKeepsItsGoodLinesAndNamesTheBadOnes) {
  struct Case {
    const char* what;
    std::string text;
    WindowSettings kept;
    std::vector<std::string> named;  // in the error log
  };
  // The last two values of kept are maximized and then fullscreen. In the third case the valid
  // height is dropped along with the bad width, and the size falls back to 800 by 533, while the
  // flag on the line before is kept. In the last, unprintable bytes and the quote appear as ? in
  // the message.
  const Case cases[] = {
      {"an unknown key",
       "width=1280\nheight=853\ncolor=blue\nfullscreen=1\n",
       {1280, 853, false, true},
       {"window.cfg: line 3 \"color=blue\": unknown key; that line is ignored"}},
      {"a bad flag",
       "width=1000\nheight=600\nfullscreen=yes\nmaximized=1\n",
       {1000, 600, true, false},
       {"line 3 \"fullscreen=yes\": must be 0 or 1"}},
      {"a bad width takes its height with it",
       "maximized=1\nwidth=wide\nheight=600\n",
       {800, 533, true, false},
       {"line 2 \"width=wide\": a width is a whole number from 400 to 16384",
        "line 3 \"height=600\": a size is only taken with both width and height"}},
      {"a line of binary junk",
       std::string("fullscreen=1\n\x89PNG\x01\"\nwidth=900\nheight=700\n"),
       {900, 700, false, true},
       {"line 2 \"?PNG??\": not a key=value line"}},
  };
  for (const Case& c : cases) {
    write("window.cfg", c.text);
    // A new capture for each case, opened after the file is written, so it holds only what load()
    // reports. Comparing the counts also catches complaints about good lines.
    coretest::LogCapture log;
    EXPECT_EQ(WindowSettings::load(writablePath() + "window.cfg"), c.kept) << c.what;
    EXPECT_EQ(log.errors().size(), c.named.size()) << c.what;
    for (const std::string& n : c.named) EXPECT_TRUE(mentions(log, n)) << c.what << ": " << n;
  }
}

// The file is one byte over the bound: 16 * 1024 * 1024 + 1 = 16777217.
TEST_F(SettingsFilesDamage, AWindowFileOverTheSizeBoundIsNamedAndTheDefaultsUsed) {
  inputfix::writeOversizedFile(writablePath() + "window.cfg");
  coretest::LogCapture log;
  EXPECT_EQ(WindowSettings::load(writablePath() + "window.cfg"), WindowSettings{});
  EXPECT_TRUE(mentions(log, "window.cfg: larger than 16 MB (16777217 bytes), not read")) << log.errors().size();
}

TEST_F(SettingsFilesDamage, TheStoreKeepsItsGoodEntriesAndNamesTheBadLines) {
  write("UserDefault.txt", "QuickDialog=true\nSound=maybe\n=true\ngarbage\nMusic=false\r\n");
  coretest::LogCapture log;
  auto& store = engine::UserDefault::instance();
  // Drops what the store holds so that the values come from the file just written. The capture is
  // already open, so no message from the reading is missed.
  store.reset();
  EXPECT_TRUE(store.getBoolForKey("QuickDialog", false));
  // The default passed is the opposite of the stored value, so a missing entry could not pass
  // unnoticed. The line ends in \r\n, which must not spoil the value.
  EXPECT_FALSE(store.getBoolForKey("Music", true));
  EXPECT_TRUE(store.getBoolForKey("Sound", true)) << "a bad value leaves the key at its default";
  ASSERT_EQ(log.errors().size(), 3u);
  EXPECT_TRUE(mentions(log, "UserDefault.txt: line 2 \"Sound=maybe\" is not key=true or key=false"));
  EXPECT_TRUE(mentions(log, "line 3 \"=true\""));
  EXPECT_TRUE(mentions(log, "line 4 \"garbage\""));
}

TEST_F(SettingsFilesDamage, AStoreOverTheSizeBoundIsNamedAndKeptAsideBeforeTheNextWrite) {
  const std::string path = writablePath() + "UserDefault.txt";
  inputfix::writeOversizedFile(path);
  coretest::LogCapture log;
  auto& store = engine::UserDefault::instance();
  store.reset();
  EXPECT_TRUE(store.getBoolForKey("QuickDialog", true));
  EXPECT_TRUE(mentions(log, "UserDefault.txt: larger than 16 MB (16777217 bytes), not read"));
  // The first write must move the unread file to .damaged before creating a new one, or its
  // content would be lost. The new file then holds only the key set here.
  store.setBoolForKey("QuickDialog", false);
  EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), engine::kMaxInputFileBytes + 1) << "kept whole";
  EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(path), "QuickDialog=false\n");
  // By now the file on disk is the store's own, so a second write must replace it without putting
  // another copy aside.
  store.setBoolForKey("Music", true);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged-2")) << "kept aside once, not at every write";
}

}  // namespace
