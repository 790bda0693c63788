// The story commands by group: the stage and its actors, portraits and
// words, the world state and the flow, and the camp hand-offs.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AppHooks.h"
#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"
#include "homebase/EquipUI.h"
#include "rplot_fixture.h"
#include "rules/ResPathInfo.h"
#include "sortie_screen_drive.h"
#include "ui/ChatDialog.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"

namespace {

namespace EC = core::EventConst;

// Runs short JSON scripts through the story runner and checks what they leave behind: actors and
// portraits on the stage, dialogs and tips, world state, and the events sent to the rest of the
// game. play() starts a script and the commands that need no waiting are done when it returns;
// advance() then moves the clock past walks, tips and delays. Recorders made with record() must
// exist before play(), or those first events are lost. The camp tests go further, parking a script
// until Fight is pressed or an actor is touched. This constant is the common opening, a background
// with two actors.
const char* kStage = R"({"cmd": "LoadBackground", "args": ["MMap-62"]},
  {"cmd": "RolePlay", "args": ["Kestrin", 40, 60, "up", "Kestrin", 0]},
  {"cmd": "RolePlay", "args": ["Pastrel", 50, 60, "left", "Pastrel", 0]})";

// The rest is a comma-separated run of commands without a leading comma; when it is empty no comma
// is added, so the JSON stays valid.
std::string staged(const std::string& rest) { return std::string("[[[") + kStage + (rest.empty() ? "" : ", " + rest) + "]]]"; }

// The fifth argument of RolePlay is the id an actor is kept under, so the second "Kestrin"
// replaces the first. The command for "nobody" finds no actor and is passed over, and the closing
// ShowMenu serves as the sign that the whole list was run.
TEST_F(RPlotTest, StageCommandsPlaceReplaceWalkAndRemoveActors) {
  auto& p = play(staged(R"({"cmd": "RolePlay", "args": ["Kestrin", 30, 20, "down", "Kestrin", -1]},
      {"cmd": "Delay", "args": [0]},
      {"cmd": "RoleMove", "args": ["Kestrin", "left", 40, 20]}, {"cmd": "RoleMove", "args": ["Pastrel", "right", 52, 60]},
      {"cmd": "RoleDisappear", "args": ["Pastrel"]},
      {"cmd": "RoleAction", "args": ["nobody", 3]},
      {"cmd": "ShowMenu", "args": [true]})"));
  ASSERT_EQ(p.getRoles().size(), 2u);
  auto lead = p.getRoles().at("Kestrin");
  EXPECT_EQ(p.getBg()->getChildren().size(), 2u);  // the replaced actor is gone
  // Cell (30, 20) comes out at (420, 420): x grows with col minus row, y falls with their sum. The
  // pose of -1 in the script ends up as pose 0.
  EXPECT_FLOAT_EQ(lead->getPosition().x, 340 + 8 * (30 - 20));
  EXPECT_FLOAT_EQ(lead->getPosition().y, 620 - 4 * (30 + 20));
  EXPECT_EQ(lead->getActionId(), 0);
  advance(0.2);  // the delay
  // Both walks start in the same frame; the group ends with the longer one
  // (10 cells along col: 10 x sqrt(80) pixels at 300 a second).
  advance(0.25);
  // Pastrel's two cells take 0.06 s and are long done, but the removal that follows waits for the
  // whole group of moves, about 0.3 s.
  EXPECT_EQ(p.getRoles().size(), 2u);
  advance(0.1);
  EXPECT_EQ(lead->getDir(), "left");
  EXPECT_NEAR(lead->getPosition().x, 340 + 8 * (40 - 20), 0.5);
  EXPECT_EQ(p.getRoles().count("Pastrel"), 1u);  // still shown for 0.2 s
  advance(0.25);
  EXPECT_EQ(p.getRoles().count("Pastrel"), 0u);
  EXPECT_EQ(p.getIsShowMenu(), true);

  // A new background clears the stage; actors of the old one are gone.
  p.runPlot(storyscene::parseRPlotScript(oneList(R"({"cmd": "LoadBackground", "args": ["china"]},
      {"cmd": "RoleAction", "args": ["Kestrin", 3]})"),
                                         "f.json")
                .get(1)
                .get(1),
            nullptr);
  // The RoleAction after the new background names an actor that is no longer on the stage, so it
  // does nothing. The pointer kept in lead still shows the old actor, with its pose left at 0 and
  // not 3.
  EXPECT_TRUE(p.getRoles().empty());
  EXPECT_EQ(lead->getActionId(), 0);
  // The picture is scaled to fill the window's width, whatever its own width is.
  EXPECT_FLOAT_EQ(p.getBg()->getScaleX() * p.getMapSize().width, engine::Director::instance().getWinSize().width);
}

TEST_F(RPlotTest, PortraitsSitByTheirTopLeftCornerCountedFromThePicturesTop) {
  auto& p = play(staged(R"({"cmd": "HeadPortraitPlay", "args": ["Pastrel", 101, 151, "Pastrel"]},
      {"cmd": "HeadPortraitPlay", "args": ["Pastrel", 10, 20, "Pastrel"]},
      {"cmd": "HeadPortraitMove", "args": ["Pastrel", 30, 40]},
      {"cmd": "HeadPortraitDisappear", "args": ["Pastrel"]},
      {"cmd": "HeadPortraitMove", "args": ["nobody", 1, 1]},
      {"cmd": "ShowMenu", "args": [true]})"));
  // Scripts count y downwards from the top of the picture while nodes count upwards, hence h -
  // 151. The anchor at the top edge makes that point the portrait's upper corner.
  const float h = p.getMapSize().height;
  ASSERT_EQ(p.getHeads().size(), 1u);
  // Kept to tell the first portrait from its successor, which is stored under the same id.
  auto head = p.getHeads().at("Pastrel");
  EXPECT_FLOAT_EQ(head->getPosition().x, 101);
  EXPECT_FLOAT_EQ(head->getPosition().y, h - 151);
  EXPECT_FLOAT_EQ(head->getAnchorPoint().y, 1);
  advance(0.21);
  ASSERT_EQ(p.getHeads().size(), 1u);  // the second replaced the first
  EXPECT_NE(p.getHeads().at("Pastrel"), head);
  // The order is strict: the second portrait must be in before its slide starts, and the slide
  // must end before the removal. ShowMenu has therefore not been reached yet.
  advance(0.42);  // its 0.2 s, then the slide's
  EXPECT_NEAR(p.getHeads().at("Pastrel")->getPosition().y, h - 40, 0.01);
  EXPECT_FALSE(p.getIsShowMenu().has_value());
  advance(0.22);
  EXPECT_TRUE(p.getHeads().empty());
  EXPECT_EQ(p.getIsShowMenu(), true);
}

TEST_F(RPlotTest, APortraitChangeIsThePersonsFaceOnEveryScreenAndTheSavesKeepIt) {
  world::GameData& gd = world::gameData();
  // Has to come before the two registrations and the first reads: the new story is what gives the
  // lead portrait "7". Both generals are registered with empty property tables, so the face does
  // not come from there.
  gd.newStory();
  world::GeneralDataMgr::regGeneralData("主角", "player", core::Value::newTable());
  world::GeneralDataMgr::regGeneralData("Pastrel", "player", core::Value::newTable());
  // The lead's face at the start is the story's, in the equipment list too.
  EXPECT_EQ(world::GeneralDataMgr::getProp("主角", "head").string(), "7");
  EXPECT_EQ(homebase::GeneralNode::create("Kestrin", "主角")->headId(), "7");

  // HeadChange takes a row of the portrait table: row 1 turns the lead's face to 1, row 10 turns
  // Pastrel's to 224. The stage knows the lead as "Kestrin", the world state as "主角", and the
  // change reaches both.
  auto& p = play(staged(R"({"cmd": "HeadChange", "args": [1]}, {"cmd": "HeadChange", "args": [10]},
      {"cmd": "RolePlay", "args": ["Pastrel", 50, 62, "left", "Pastrel2", 0]}, {"cmd": "ShowMenu", "args": [true]})"));
  advance(0.1);
  // On the stage: the actors standing and the one who comes after.
  EXPECT_EQ(p.getRoles().at("Kestrin")->getHead(), "quelt/head/1.jpg");
  EXPECT_EQ(p.getRoles().at("Pastrel")->getHead(), "quelt/head/224.jpg");
  // Placed after the change and under another id; the face goes by the role name "Pastrel", not by
  // the id.
  EXPECT_EQ(p.getRoles().at("Pastrel2")->getHead(), "quelt/head/224.jpg");
  // In the battles and the camp's screens: the unit's face, the equipment list.
  EXPECT_EQ(world::GeneralDataMgr::getProp("主角", "head").string(), "1");
  // The same lookup serves both kinds of face, and the file type differs: number 1 is a .jpg,
  // number 7 a .png.
  EXPECT_EQ(rules::InfoUtil::getHeadPath("1"), "quelt/head/1.jpg");
  EXPECT_EQ(homebase::GeneralNode::create("Pastrel", "Pastrel")->headId(), "224");
  EXPECT_EQ(rules::InfoUtil::getHeadPath("7"), "quelt/head/7.png") << "a face of the battles' own";

  // A save keeps the faces; a world loaded from an earlier one has its own.
  ASSERT_TRUE(gd.save(false, world::SLOT_STORY_CAMP));
  // Moves the lead's face away from the saved value, "1" to "7", so that the load below has
  // something to bring back.
  play(oneList(R"({"cmd": "HeadChange", "args": [0]})"));
  advance(0.1);
  EXPECT_EQ(gd.portraits.at("主角"), "7");
  ASSERT_TRUE(gd.load(world::SLOT_STORY_CAMP));
  EXPECT_EQ(gd.portraits.at("主角"), "1");
  EXPECT_EQ(gd.portraits.at("Pastrel"), "224");
  // A new story starts from the lead's own face.
  gd.newStory();
  // The map is compared as a whole: Pastrel's entry must be gone, not just the lead's set back.
  // Without an entry his portrait comes from the role table again.
  EXPECT_EQ(gd.portraits, (world::NameMap<std::string>{{"主角", "7"}}));
  EXPECT_EQ(storyscene::RPlotRoleInfo::portrait("Pastrel"), "quelt/head/8.jpg");
}

TEST_F(RPlotTest, WordsWaitForTheirBoxesAndAbsentSpeakersAreSkipped) {
  auto titles = record(EC::SET_PLOT_TITLE);
  auto names = record(EC::SET_SCENE_NAME);
  play(staged(R"({"cmd": "Dialog", "args": ["nobody", "无人"]},
      {"cmd": "RShowSceneName", "args": ["渡口"]},
      {"cmd": "Dialog", "args": ["Pastrel", "快走"]},
      {"cmd": "SceneDialog", "args": ["一"]}, {"cmd": "SceneDialog", "args": ["二"]}, {"cmd": "SceneDialog", "args": ["三"]},
      {"cmd": "Tip", "args": ["提示"]},
      {"cmd": "RSetTitle", "args": ["完"]})"));
  // No time has passed since play(), so the scene name can be there already only if the line of
  // "nobody" opened no box.
  ASSERT_EQ(names->calls.size(), 1u);  // the absent speaker's line went at once
  auto dialog = ui::ChatDialogUtils::lastDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->getNameLabel()->getString(), "Pastrel");
  advance(0.75);  // the quick dialog closes by itself
  auto band = ui::SceneDialogUtils::lastDialog();
  ASSERT_TRUE(band);
  // Three SceneDialog commands in a row are gathered into one band, a line for each, instead of
  // three bands one after the other.
  EXPECT_EQ(band->getLabel()->getString(), "一\n二\n三");
  auto tipShown = [] {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() && t->getLabel()->getString() == "提示";
  };
  // Waits for the tip up to 180 frames, three seconds at 60 a second, rather than for an exact
  // closing time of the band. The assertion after the loop tells a tip from a timeout.
  for (int i = 0; i < 180 && !tipShown(); ++i) advanceFrames(1);
  ASSERT_TRUE(tipShown());
  EXPECT_TRUE(titles->calls.empty());  // the band closed, the tip holds the rest
  advance(0.5);
  ASSERT_EQ(titles->calls.size(), 1u);
}

// The three lists after ChoiceDialog belong to its rows in order. Choosing row two runs the second
// list, skips the other two and goes on with the command behind them, hence "乙" and then "后".
TEST_F(RPlotTest, AChoiceKeepsOnlyTheChosenBranch) {
  auto titles = record(EC::SET_PLOT_TITLE);
  play(staged(R"({"cmd": "ChoiceDialog", "args": ["Kestrin", ["甲", "乙", "丙"]]},
      [{"cmd": "RSetTitle", "args": ["甲"]}], [{"cmd": "RSetTitle", "args": ["乙"]}], [{"cmd": "RSetTitle", "args": ["丙"]}],
      {"cmd": "RSetTitle", "args": ["后"]})"));
  auto box = ui::ChatDialogUtils::lastDialog();
  ASSERT_TRUE(box);
  ASSERT_EQ(box->getChoiceLabels().size(), 3u);
  advance(1);  // the rows fade in
  // The labels count from 0, so this is the second row. The tap goes to a point just inside its
  // first piece of text, converted to screen coordinates.
  const auto& piece = box->getChoiceLabels()[1]->getButtons()[0];
  const engine::Vec2 at = piece->convertToWorldSpace(engine::Vec2(3, 6));
  tap(at.x, at.y);
  advanceFrames(2);
  std::vector<std::string> got;
  for (const auto& c : titles->calls) got.push_back(str(c[0]));
  EXPECT_EQ(got, (std::vector<std::string>{"乙", "后"}));
}

// A delay is given in tenths of a second: 100 is 10 s and 3 is 0.3 s. With quick dialogs both end
// between 0.15 and 0.25 s, so the setting replaces the length and does not scale it.
TEST_F(RPlotTest, DelaysFollowTheQuickDialogSetting) {
  const struct {
    bool quick;
    int tenths;
    double before, after;  // not yet done / done
  } cases[] = {{true, 100, 0.15, 0.25}, {false, 100, 9.9, 10.1}, {true, 3, 0.15, 0.25}, {false, 3, 0.25, 0.35}};
  for (const auto& c : cases) {
    // Set before play(), because the Delay is the first command and starts inside that call.
    engine::UserDefault::instance().setBoolForKey("QuickDialog", c.quick);
    auto titles = record(EC::SET_PLOT_TITLE);
    play(oneList("{\"cmd\": \"Delay\", \"args\": [" + std::to_string(c.tenths) + "]}, {\"cmd\": \"RSetTitle\", \"args\": [\"x\"]}"));
    advance(c.before);
    EXPECT_TRUE(titles->calls.empty()) << c.quick << " " << c.tenths;
    // Only the difference is advanced, so the times in the table count from the start of the
    // script.
    advance(c.after - c.before);
    EXPECT_EQ(titles->calls.size(), 1u) << c.quick << " " << c.tenths;
    // Takes the finished runner out of the scene before the next case builds its own, so two of
    // them never run side by side.
    runner_->removeFromParent();
    runner_.reset();
  }
}

TEST_F(RPlotTest, AmbitionChangesGoByTheStoryScreensFramesAndContinueOnce) {
  const struct {
    const char* op;
    int amount;
    int expect;  // ambition afterwards (50 at the start)
    int frames;  // frames until the next item
  } cases[] = {{"=", 30, 30, 0}, {"+", 5, 55, 5}, {"-", 2, 48, 2}};
  // A second handler that also answers: the command goes on once only.
  core::EventTable other;
  // Argument 1 of the event is the script's way to go on. This handler calls it at once, so the
  // title is set inside play(), before the story screen has counted its frames.
  other.add(EC::PLOT_ADD_CAREERISM, [](const core::EventArgs& a) {
    if (auto cb = core::eventCallback(a, 1)) cb();
  });
  other.registerAll();
  for (const auto& c : cases) {
    // Every case starts from 50: "=" sets 30, "+" 5 gives 55 and "-" 2 gives 48.
    world::gameData().setCareerism(50);
    auto titles = record(EC::SET_PLOT_TITLE);
    play(oneList(std::string("{\"cmd\": \"AddCareerism\", \"args\": [\"") + c.op + "\", " + std::to_string(c.amount) +
                 "]}, {\"cmd\": \"RSetTitle\", \"args\": [\"x\"]}"));
    EXPECT_EQ(world::gameData().getCareerism(), c.expect) << c.op;
    EXPECT_EQ(titles->calls.size(), 1u) << c.op;  // the other handler called back at once
    // Runs one frame past the screen's own countdown, when its answer arrives as a second one. A
    // second title here would mean that the script had been continued twice.
    advanceFrames(c.frames + 1);
    EXPECT_EQ(titles->calls.size(), 1u) << c.op;  // the screen's countdown is ignored
    runner_->removeFromParent();
    runner_.reset();
  }
}

// After the leading true come the maximum, the minimum and the names. "Kestrin" is put in front
// unless the list has him already, as himself or barred with "!". "Kestrin2" is a different uid,
// so that list becomes Kestrin, Kestrin2.
TEST_F(RPlotTest, TheSortieListLeadsWithTheLeadGeneralByHisExactUid) {
  const struct {
    const char* args;
    std::vector<std::string> list;  // empty: no list given
    int maxLimit;
  } cases[] = {
      {"true, 15, 10, \"Pastrel\", \"Helvane\"", {"Kestrin", "Pastrel", "Helvane"}, 15},
      {"true, 7, 4, \"Kestrin\"", {"Kestrin"}, 7},
      {"true, 7, 4, \"!Kestrin\"", {"!Kestrin"}, 7},
      {"true, 7, 4, \"Kestrin2\"", {"Kestrin", "Kestrin2"}, 7},
      {"false, 7, 4, \"Pastrel\"", {}, 0},
  };
  for (const auto& c : cases) {
    auto& p = play(oneList(std::string("{\"cmd\": \"FightGeneralsInfo\", \"args\": [") + c.args + "]}, {\"cmd\": \"ShowMenu\", \"args\": [true]}"));
    if (c.list.empty()) {
      // With false in front there is no list at all, neither in the runner nor in its screen,
      // rather than an empty one.
      EXPECT_FALSE(p.getPlayerList()) << c.args;
      EXPECT_FALSE(p.getUI()->getPlayerList()) << c.args;
    } else {
      ASSERT_TRUE(p.getUI()->getPlayerList()) << c.args;
      const core::Value& l = *p.getUI()->getPlayerList();
      std::vector<std::string> got;
      for (std::size_t i = 1; i <= l.length(); ++i) got.push_back(l.get(static_cast<std::int64_t>(i)).string().value_or(""));
      EXPECT_EQ(got, c.list) << c.args;
      // The maximum travels on the list as a named field; it does not count in length(), so the
      // loop above reads names alone.
      EXPECT_EQ(l.intOr("maxLimit", 0), c.maxLimit);
    }
    runner_->removeFromParent();
    runner_.reset();
  }
}

TEST_F(RPlotTest, GrantsTipAndAreNotGrantedAgainInTheSceneReplayedOnResuming) {
  world::gameData().newGame();
  world::gameData().zhujiao.level = 1;
  world::gameData().zhujiao.bingzhong = "步兵";
  auto joins = record(EC::ADD_PLAYER);
  auto equips = record(EC::SET_PLAYER_EQUIPS);
  const std::string json = R"([
    [[[{"cmd": "RoleAddOrLevel", "args": ["Osgarn", "add", 0]}, {"cmd": "RoleAddOrLevel", "args": ["Pastrel", "level", 0]},
       {"cmd": "AddItem", "args": ["恢复用豆", 0]}, {"cmd": "VarSet", "args": ["Var300", true]},
       {"cmd": "AddRoleInfo", "args": ["主角", "默认装备", 0, "默认装备", 0, "默认装备"]},
       {"cmd": "AddCareerism", "args": ["=", 20]}, {"cmd": "ShowMenu", "args": [true]}]]],
    [[[{"cmd": "RSetTitle", "args": ["营"]}]]]
  ])";
  play(json);
  // The second RoleAddOrLevel has not been sent yet: the tip for the first holds the script until
  // it closes.
  ASSERT_EQ(joins->calls.size(), 1u);
  // The flag beside the general tells joining from levelling: true for "add", false for "level"
  // below.
  EXPECT_EQ(std::any_cast<bool>(joins->calls[0][1]), true);
  ASSERT_TRUE(ui::TipUtils::lastTipBox());
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "Osgarn加入");
  advance(0.5);  // "level" shows no tip: the item tip is next
  ASSERT_EQ(joins->calls.size(), 2u);
  EXPECT_EQ(std::any_cast<bool>(joins->calls[1][1]), false);
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "获得了\"恢复用豆\"");
  advance(0.5);
  // The script gives 0 as the item's second argument, and one piece is added all the same.
  EXPECT_EQ(world::gameData().getConsumeItemCountById("恢复用豆"), 1);
  EXPECT_EQ(equips->calls.size(), 1u);
  EXPECT_EQ(world::gameData().getCareerism(), 20);
  runner_->removeFromParent();
  runner_.reset();

  // Saved in scene 2: scene 1 is played again and grants nothing.
  world::gameData().setCareerism(35);
  world::gameData().setVar("Var300", false);
  auto titles = record(EC::SET_PLOT_TITLE);
  auto& p = play(json, 1);
  advance(2);
  EXPECT_EQ(joins->calls.size(), 2u);
  EXPECT_EQ(equips->calls.size(), 1u);
  EXPECT_EQ(world::gameData().getConsumeItemCountById("恢复用豆"), 1);
  EXPECT_EQ(world::gameData().getCareerism(), 35);
  EXPECT_FALSE(world::gameData().checkVars({"Var300"}));
  // Replaying skips the grants but not the commands that build the screen, which the next scene
  // needs. The single title shows that the script then went on into scene 2.
  EXPECT_EQ(p.getIsShowMenu(), true);  // the stage set-up did run
  EXPECT_EQ(titles->calls.size(), 1u);
}

// ---- the camp -------------------------------------------------------------------

class RPlotCampTest : public RPlotTest {
 protected:
  // A camp: the Fight block and a touch block on Pastrel.
  storyscene::RPlotRunner& camp() {
    // The second part of the script holds two waiting blocks, each a test command followed by what
    // to run once it is met. Inside the touch block a VarTest guards "已知"; with Var120 unset that
    // list is skipped and "触" is reached. The third part follows when the Fight block is done.
    return play(std::string("[[[[") + kStage + R"(, {"cmd": "ShowMenu", "args": [true]},
        {"cmd": "FightGeneralsInfo", "args": [true, 6, 1, "Pastrel"]}]]],
      [[{"cmd": "FightButtonPressedTest"}, [{"cmd": "ShowMenu", "args": [false]}, {"cmd": "RSetTitle", "args": ["出战"]}]],
       [{"cmd": "RolePressedTest", "args": ["Pastrel"]},
        [[{"cmd": "VarTest", "args": [{"trueConditions": ["Var120"]}]}, {"cmd": "RSetTitle", "args": ["已知"]}],
         {"cmd": "RSetTitle", "args": ["触"]}]]],
      [[{"cmd": "RSetTitle", "args": ["后一场"]}]]
    ])");
  }
  void touchActor(storyscene::RPlotRunner& p, const std::string& id) {
    auto actor = p.getRoles().at(id);
    // Aims 20 pixels above the actor's origin, in the actor's own space, so the helper works
    // wherever the figure stands.
    const engine::Vec2 at = actor->convertToWorldSpace(engine::Vec2(0, 20));
    tap(at.x, at.y);
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> got;
    for (const auto& c : titles_->calls) got.push_back(str(c[0]));
    return got;
  }
  void SetUp() override {
    RPlotTest::SetUp();
    // Made once the base fixture is up and before a script starts. It collects over the whole
    // test, so titles() returns everything set so far and not just the latest.
    titles_ = record(EC::SET_PLOT_TITLE);
  }
  std::shared_ptr<Recorder> titles_;
};

TEST_F(RPlotCampTest, TheCampWaitsTouchBlocksReplayAndTheSortieResumesWithTheChosenList) {
  auto saves = record(EC::AUTO_SAVE_DATA);
  auto next = record(EC::NEXT_PLOT);
  auto& p = camp();
  // The save is asked for once, as the script comes to rest in the camp.
  EXPECT_EQ(saves->calls.size(), 1u);
  EXPECT_TRUE(p.getIsHookPlot());
  EXPECT_TRUE(titles().empty());  // neither block ran
  // The Fight block is parked with the screen, which shows that pressing Fight has something to
  // start.
  EXPECT_TRUE(p.getUI()->getFightButtonPlot());
  // The touch block stays armed after it has run, so three touches give three titles, and none of
  // them leaves the camp.
  for (int i = 0; i < 3; ++i) {
    touchActor(p, "Pastrel");
    advanceFrames(1);
  }
  EXPECT_EQ(titles(), (std::vector<std::string>{"触", "触", "触"}));
  EXPECT_TRUE(next->calls.empty());

  core::Value chosen = core::Value::list({"Kestrin", "Pastrel"});
  chosen.set("maxLimit", 6);
  // Continues the parked Fight block directly, without opening the sortie screen. That sets "出战",
  // then the third part sets "后一场", and the end of the script raises NEXT_PLOT.
  core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, chosen);
  core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, chosen);  // a second one finds nothing parked
  EXPECT_EQ(titles(), (std::vector<std::string>{"触", "触", "触", "出战", "后一场"}));
  ASSERT_EQ(next->calls.size(), 1u);
  ASSERT_EQ(next->calls[0].size(), 3u);
  // The chosen list is handed on unchanged as the third argument, maxLimit included.
  EXPECT_EQ(std::any_cast<core::Value>(next->calls[0][2]), chosen);
  // After the sortie, touches start nothing.
  touchActor(p, "Pastrel");
  EXPECT_EQ(titles().size(), 5u);
}

// The camp's Fight on the sortie screen, in story mode with a cast of five
// in the player's one city.
class StoryCampSortieTest : public RPlotCampTest {
 protected:
  void SetUp() override {
    RPlotCampTest::SetUp();
    world::GameData& gd = world::gameData();
    // The new story comes before the cast, since it starts the world state afresh. The sortie
    // screen takes its generals from the lead's cities and the people in them, and lists "主角"
    // there as "Kestrin".
    gd.newStory();
    gd.shili_chengchi["主角"] = {"襄阳"};
    gd.chengchi_wujiang["襄阳"] = {"主角", "Pastrel", "Helvane", "Junessa", "Marrowen"};
  }
  // A camp whose FightGeneralsInfo has `info` after its `true`, its Fight
  // pressed.
  std::shared_ptr<campaign::FightPrepareUI> openSortie(const std::string& info) {
    // A test may open a second camp; the first runner is taken out so that its screen and handlers
    // do not stay in the scene.
    if (runner_) runner_->removeFromParent();
    auto& p = play(std::string("[[[[") + kStage + R"(, {"cmd": "ShowMenu", "args": [true]},
        {"cmd": "FightGeneralsInfo", "args": [true, )" + info + R"(]}]]],
      [[{"cmd": "FightButtonPressedTest"}, [{"cmd": "ShowMenu", "args": [false]}]]]
    ])");
    // Kept so that tests can look at the camp's buttons, or press Fight again, after the sortie
    // screen has closed.
    ui_ = p.getUI();
    ui_->onFightButton();
    return sortie_drive::openScreen();
  }
  std::vector<std::string> offered(const campaign::FightPrepareUI& s) {
    std::vector<std::string> out;
    for (const auto& b : s.choiceGeneralButtons) out.push_back(b->getUid());
    return out;
  }
  campaign::OpitionalGeneralButtonPtr icon(const campaign::FightPrepareUI& s, const std::string& uid) {
    // Gives null for a general who is not offered. tapIcon checks for that, while tests that use
    // the result directly must name someone on the screen.
    for (const auto& b : s.choiceGeneralButtons)
      if (b->getUid() == uid) return b;
    return nullptr;
  }
  void tapIcon(const campaign::FightPrepareUI& s, const std::string& uid) {
    auto b = icon(s, uid);
    ASSERT_TRUE(b) << uid;
    sortie_drive::tapCentre(*b->getRoot(), [this](float x, float y) { tap(x, y); });
    advance(0.25);
  }
  void tapButton(const engine::Node& button) {
    sortie_drive::tapCentre(button, [this](float x, float y) { tap(x, y); });
    advanceFrames(1);
  }
  static std::vector<std::string> uids(const core::Value& list) {
    std::vector<std::string> out;
    // Reads the list positions from 1 on, so the named maxLimit field stays out of the result.
    for (std::size_t i = 1; i <= list.length(); ++i) out.push_back(list.get(static_cast<std::int64_t>(i)).string().value_or(""));
    return out;
  }
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    // Effects can be read back only from the silent engine, which records its calls; with another
    // engine the result is empty. Paths are cut to the file name, and one without a slash stays
    // whole because npos + 1 wraps to 0.
    if (auto* audio = dynamic_cast<engine::NullAudioEngine*>(&engine::audio()))
      for (const auto& c : audio->calls())
        if (c.op == "playEffect") out.push_back(c.path.substr(c.path.rfind('/') + 1));
    return out;
  }
  std::shared_ptr<storyscene::RPlotUI> ui_;
};

using Status = campaign::OpitionalGeneralButton::Status;

TEST_F(StoryCampSortieTest, FightOpensTheSortieScreenWithTheListedGeneralsFixedAndCancelOnlyClosesIt) {
  auto done = record(EC::FIGHT_PREPARE_DONE);
  // The lead is named after Pastrel, and Helvane may not go.
  auto s = openSortie(R"(4, 2, "Pastrel", "Kestrin", "!Helvane")");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isStory());
  // The camp's buttons are off as long as the sortie screen lies over them; cancelling or fighting
  // turns them on again.
  EXPECT_FALSE(ui_->buttonsEnabled());
  // The listed generals first, then the rest of the cast; the lead once.
  EXPECT_EQ(offered(*s), (std::vector<std::string>{"Pastrel", "Kestrin", "Junessa", "Marrowen"}));
  EXPECT_EQ(icon(*s, "Pastrel")->getStatus(), Status::Disabled);
  EXPECT_EQ(icon(*s, "Kestrin")->getStatus(), Status::Disabled);
  // The fixed generals count towards both limits: two of them against a maximum of 4 and a minimum
  // of 2.
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 2/4");
  EXPECT_TRUE(s->fightButton->isEnabled());  // the two fixed ones are the minimum already
  tapIcon(*s, "Pastrel");                    // a fixed general cannot be taken off
  EXPECT_EQ(s->getCount(), 2);

  tapButton(*s->cancelButton);
  EXPECT_FALSE(sortie_drive::openScreen());
  // Cancel sends no event, so the script stays parked and the second press below opens a usable
  // screen again.
  EXPECT_TRUE(done->calls.empty());
  EXPECT_TRUE(ui_->buttonsEnabled());
  EXPECT_TRUE(ui_->getFightButtonPlot());  // the sortie still waits

  ui_->onFightButton();
  s = sortie_drive::openScreen();
  ASSERT_TRUE(s);
  tapButton(*s->fightButton);
  ASSERT_EQ(done->calls.size(), 1u);
  // The lead comes first in the result although the script, and so the screen, named Pastrel
  // before him.
  EXPECT_EQ(uids(std::any_cast<core::Value>(done->calls[0][0])), (std::vector<std::string>{"Kestrin", "Pastrel"}));
}

TEST_F(StoryCampSortieTest, FightNeedsTheMinimumAndNoPickGoesPastTheMaximum) {
  auto done = record(EC::FIGHT_PREPARE_DONE);
  auto next = record(EC::NEXT_PLOT);
  auto wars = record(EC::START_WAR);
  auto s = openSortie(R"(3, 3, "Pastrel")");
  ASSERT_TRUE(s);
  // The script lists Pastrel alone; the lead is put before him and both are fixed. That makes 2 of
  // the 3 needed, so one more pick decides whether Fight can be pressed.
  EXPECT_EQ(offered(*s), (std::vector<std::string>{"Kestrin", "Pastrel", "Helvane", "Junessa", "Marrowen"}));
  EXPECT_FALSE(s->fightButton->isEnabled());
  tapButton(*s->fightButton);  // a disabled Fight takes no tap
  EXPECT_TRUE(done->calls.empty());

  tapIcon(*s, "Junessa");
  EXPECT_TRUE(s->fightButton->isEnabled());
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 3/3");
  tapIcon(*s, "Marrowen");  // the screen is full
  EXPECT_NE(icon(*s, "Marrowen")->getStatus(), Status::Selected);
  EXPECT_EQ(s->getCount(), 3);
  // A second tap on a chosen general takes him off again. The count falls to 2, Fight is closed,
  // and Marrowen, turned away a moment ago, now fits.
  tapIcon(*s, "Junessa");
  EXPECT_FALSE(s->fightButton->isEnabled());
  tapIcon(*s, "Marrowen");

  tapButton(*s->fightButton);
  EXPECT_FALSE(sortie_drive::openScreen());
  // In the story the sortie ends with FIGHT_PREPARE_DONE alone; the event that starts a war
  // elsewhere must not be raised as well.
  EXPECT_TRUE(wars->calls.empty());
  ASSERT_EQ(done->calls.size(), 1u);
  const core::Value list = std::any_cast<core::Value>(done->calls[0][0]);
  EXPECT_EQ(uids(list), (std::vector<std::string>{"Kestrin", "Pastrel", "Marrowen"}));
  EXPECT_EQ(sounds().back(), "Se5.wav");
  EXPECT_TRUE(ui_->buttonsEnabled());
  // The story goes on to its battle with that list.
  ASSERT_EQ(next->calls.size(), 1u);
  // The list went through the parked script, whose end raises NEXT_PLOT with the same generals.
  ASSERT_EQ(next->calls[0].size(), 3u);
  EXPECT_EQ(uids(std::any_cast<core::Value>(next->calls[0][2])), uids(list));
}

// With Helvane barred four generals are left, so the minimum of 8 comes down to 4. The maximum is
// not lowered, and the label reads 4/10.
TEST_F(StoryCampSortieTest, AMinimumAboveTheCastIsMetWithEveryoneChosen) {
  auto done = record(EC::FIGHT_PREPARE_DONE);
  auto s = openSortie(R"(10, 8, "!Helvane")");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->fightButton->isEnabled());
  for (const char* uid : {"Pastrel", "Junessa"}) tapIcon(*s, uid);
  EXPECT_FALSE(s->fightButton->isEnabled());  // one of the four is still left
  tapIcon(*s, "Marrowen");
  EXPECT_TRUE(s->fightButton->isEnabled());
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 4/10");
  tapButton(*s->fightButton);
  ASSERT_EQ(done->calls.size(), 1u);
  EXPECT_EQ(uids(std::any_cast<core::Value>(done->calls[0][0])),
            (std::vector<std::string>{"Kestrin", "Pastrel", "Junessa", "Marrowen"}));

  // A lone lead, fixed: usable at once.
  world::gameData().chengchi_wujiang["襄阳"] = {"主角"};
  s = openSortie(R"(4, 4, "Kestrin")");
  ASSERT_TRUE(s);
  EXPECT_EQ(offered(*s), (std::vector<std::string>{"Kestrin"}));
  EXPECT_TRUE(s->fightButton->isEnabled());
}

}  // namespace

namespace {

TEST_F(RPlotCampTest, TheShippedFirstChapterPlaysThroughItsChoiceAndCampIntoTheBattleOfItsIndex) {
  storyscene::setRPlotScriptDir("");
  // The loop below takes the latest dialog with choices; one left by an earlier test would end it
  // before the chapter has shown its own.
  ui::ChatDialogUtils::clearLastDialog();
  world::gameData().setVar("Var500", core::Value(true));  // the prologue battle has been fought
  // Read before the chapter starts, since the check after the choice is made against this value
  // and not a fixed number.
  const int ambition = world::gameData().getCareerism();
  auto next = record(EC::NEXT_PLOT);
  auto& p = player("01");
  p.run();
  std::shared_ptr<ui::ChatDialog> box;
  // Up to 600 seconds of play at 60 frames a second; the plain dialogs on the way are passed over
  // until one has rows to choose from. The assertion after the loop catches a chapter that never
  // gets there.
  for (int i = 0; i < 60 * 600 && !box; ++i) {
    advanceFrames(1);
    auto d = ui::ChatDialogUtils::lastDialog();
    if (d && d->hasChoices()) box = d;
  }
  ASSERT_TRUE(box);
  EXPECT_EQ(p.getRoles().size(), 8u);  // the hall of the second scene
  advance(1);
  // The first row is the bold answer, the one that raises ambition by 2.
  const auto& piece = box->getChoiceLabels()[0]->getButtons()[0];
  const engine::Vec2 at = piece->convertToWorldSpace(engine::Vec2(3, 6));
  tap(at.x, at.y);
  // Bounded like the first wait and ended by the camp's hook, so a stuck script fails the
  // assertion instead of hanging the test.
  for (int i = 0; i < 60 * 600 && !p.getIsHookPlot(); ++i) advanceFrames(1);
  EXPECT_EQ(world::gameData().getCareerism(), ambition + 2);  // the bold branch ran, the modest one not
  ASSERT_TRUE(p.getIsHookPlot());
  EXPECT_TRUE(p.getUI()->campPanel()->isVisible());
  EXPECT_TRUE(next->calls.empty());
  p.getUI()->onFightButton();
  auto screen = sortie_drive::openScreen();
  ASSERT_TRUE(screen);
  // Picks generals and confirms through real taps, so the shipped script's own limits have to be
  // met for the sortie to go through.
  ASSERT_TRUE(sortie_drive::sortie(*screen, [this](float x, float y) { tap(x, y); }));
  advance(3);
  ASSERT_EQ(next->calls.size(), 1u);
  // The chapter leads into the battle of its own index, "01", and takes the chosen list along as
  // the third argument.
  EXPECT_EQ(kind(next->calls[0][0]), core::PlotKind::Battle);
  EXPECT_EQ(str(next->calls[0][1]), "01");
  ASSERT_EQ(next->calls[0].size(), 3u);
  EXPECT_FALSE(p.getUI()->campPanel()->isVisible());
}

}  // namespace
