/*
 * Exercises launching: the ordered start-up steps, the settings they change, the search paths, the
 * silent audio back end, the random seed and the published application object. Steps are first
 * registered and then run by runStartup, which reports through its result and the error log. The
 * settings tests call reset on the store between a write and a read to imitate a new launch, so
 * they depend on values having reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/Config.h"
#include "core/MyApp.h"
#include "core/Random.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "log_capture.h"

namespace {

using coretest::ShellTest;
namespace StartupOrder = core::StartupOrder;

using StartupTest = ShellTest;

TEST_F(StartupTest, StepsRunByOrderNumberThenRegistration) {
  std::vector<std::string> ran;
  auto step = [&](const char* name) { return [&ran, name] { ran.push_back(name); }; };
  core::registerStartupStep(StartupOrder::WorldState, "world", step("world"));
  core::registerStartupStep(StartupOrder::RuleData, "rules", step("rules"));
  core::registerStartupStep(StartupOrder::CommonServices, "common", step("common"));
  core::registerStartupStep(StartupOrder::RuleData, "rules-check", step("rules-check"));
  core::registerStartupStep(StartupOrder::Settings, "settings", step("settings"));

  const core::StartupResult result = core::runStartup();
  EXPECT_TRUE(result.ok);
  // Both rule steps share an order number and keep their registration order, while the rest move:
  // settings was registered last and runs first.
  EXPECT_EQ(ran, (std::vector<std::string>{"settings", "rules", "rules-check", "common", "world"}));
}

TEST_F(StartupTest, FailingStepStopsStartUpWithItsMessage) {
  std::vector<std::string> ran;
  core::registerStartupStep(StartupOrder::RuleData, "rule data", [&] {
    ran.push_back("rules");
    throw std::runtime_error("army.json: row 步兵: key move missing");
  });
  core::registerStartupStep(StartupOrder::Settings, "settings", [&] { ran.push_back("settings"); });
  core::registerStartupStep(StartupOrder::WorldState, "world", [&] { ran.push_back("world"); });

  coretest::LogCapture log;
  const core::StartupResult result = core::runStartup();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedStep, "rule data");
  EXPECT_EQ(result.message, "army.json: row 步兵: key move missing");
  // settings ran first although it was registered second, and world never ran because the failure
  // ended the sequence.
  EXPECT_EQ(ran, (std::vector<std::string>{"settings", "rules"}));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("army.json: row 步兵: key move missing"), std::string::npos);
  EXPECT_NE(log.errors()[0].find("rule data"), std::string::npos);
}

TEST_F(StartupTest, RefusesStepsWithoutNameOrFunctionAndNamesTwice) {
  coretest::LogCapture log;
  core::registerStartupStep(1, "", [] {});
  core::registerStartupStep(1, "x", nullptr);
  core::registerStartupStep(1, "y", [] {});
  core::registerStartupStep(2, "y", [] {});
  // One step survives of four: the empty name, the null function and the second y are refused,
  // each with an error line. The different order number doesn't make the repeated name acceptable.
  ASSERT_EQ(core::startupSteps().size(), 1u);
  EXPECT_EQ(core::startupSteps()[0].order, 1);
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(StartupTest, CoreStepsTurnQuickDialogOnAndRegisterThePlotEndHandlers) {
  engine::UserDefault::instance().setBoolForKey(core::kQuickDialogKey, false);
  core::registerCoreStartupSteps();
  ASSERT_TRUE(core::runStartup().ok);

  EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey(core::kQuickDialogKey, false));
  // Kept on disk too: the next read of the settings file sees it.
  engine::UserDefault::instance().reset();
  // The fallback is false, so true can only come from the stored value.
  EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey(core::kQuickDialogKey, false));
  EXPECT_EQ(core::EventMgr::handlerCount(core::EventConst::PLOT_OVER), 2u);  // music and sprite sheets
  // The plot end stops the music.
  core::AudioMgr::playMusic("Track1", true);
  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_FALSE(core::AudioMgr::getCurMusic());
  // Not on "mac": no debug log.
  EXPECT_FALSE(std::filesystem::exists(writablePath() + core::kDebugLogFile));
}

TEST_F(StartupTest, TheStoryKeepsItsOwnPaceUnderItsOwnKeyAcrossLaunches) {
  auto& store = engine::UserDefault::instance();
  // Never ticked: the story waits for taps; the launch pace stays on.
  core::useLaunchDialogPace();
  // With nothing stored for the story, its pace counts as off, even straight after the launch pace
  // was selected.
  core::useStoryDialogPace();
  EXPECT_FALSE(core::isQuickDialog());
  core::setStoryQuickDialog(true);
  EXPECT_TRUE(core::isQuickDialog());
  // The next launch: on for the campaign, the story's tick remembered.
  store.reset();
  core::registerCoreStartupSteps();
  ASSERT_TRUE(core::runStartup().ok);
  EXPECT_TRUE(core::isQuickDialog());
  // Changing the story's setting must not touch the launch pace, so isQuickDialog is true again
  // below until the story's pace is selected.
  core::setStoryQuickDialog(false);
  core::useLaunchDialogPace();
  EXPECT_TRUE(core::isQuickDialog());
  store.reset();
  core::useStoryDialogPace();
  EXPECT_FALSE(core::isQuickDialog());
  // The fallback is true here, so false shows that the cleared tick was stored and not merely
  // absent.
  EXPECT_FALSE(store.getBoolForKey(core::kStoryQuickDialogKey, true));
}

TEST_F(StartupTest, SearchPathsPutTheLayoutsFolderFirst) {
  auto& files = engine::FileUtils::instance();
  // Starts from no search paths, so the list below holds just what launching adds.
  files.setSearchPaths({});
  core::prepareEntryPoint();
  EXPECT_FALSE(files.isPopupNotify());
  core::MyApp app([] { return std::int64_t{1}; });
  app.run();
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"res/quelt/ui/", "res/"}));
}

// A process that plays on without sound (headless, the arena's battle after
// battle) must not keep a record of every sound it was asked for.
TEST_F(StartupTest, HeadlessSoundKeepsNoRecordOfItsCalls) {
  core::installAudioBackEnd(true);
  for (int i = 0; i < 100; ++i) core::AudioMgr::playSound("Se9.wav");
  core::AudioMgr::playMusic("Track1", true);
  auto* silent = dynamic_cast<engine::NullAudioEngine*>(&engine::audio());
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(silent->calls().empty());
  EXPECT_TRUE(silent->willPlayMusic());  // the music state is still kept
}

TEST_F(StartupTest, LaunchesInTheSameSecondDrawAlike) {
  auto drawsAfterLaunch = [](std::int64_t second) {
    // Seeding happens as the application object is built; the clock lambda fixes the second it
    // uses.
    core::MyApp app([second] { return second; });
    std::vector<double> out;
    for (int i = 0; i < 5; ++i) out.push_back(core::randomFraction());
    return out;
  };
  const auto first = drawsAfterLaunch(1700000000);
  EXPECT_EQ(first, drawsAfterLaunch(1700000000));
  EXPECT_NE(first, drawsAfterLaunch(1700000001));

  // Four fractions are drawn and thrown away after seeding.
  core::SeededRandom reference(static_cast<std::uint32_t>(1700000000));
  // Skips fractions 1 to 4, so the first fraction after launch equals the fifth of a bare
  // generator with the same seed.
  for (int i = 0; i < 4; ++i) reference.fraction();
  EXPECT_EQ(first[0], reference.fraction());
}

TEST_F(StartupTest, TheAppObjectIsPublishedWhileItLivesAndEndsTheApplication) {
  EXPECT_EQ(core::app(), nullptr);
  {
    // The inner scope ends the object's life before the last check, where the pointer must be null
    // again.
    core::MyApp app;
    EXPECT_EQ(core::app(), &app);
    core::app()->exit();
    EXPECT_TRUE(engine::Director::instance().isEndRequested());
  }
  EXPECT_EQ(core::app(), nullptr);
}

}  // namespace
