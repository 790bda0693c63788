// The story stage's role table and its actors: row lookups, sheets and poses,
// walks on the slanted grid, speech boxes by facing, touch blocks, and the
// shared walk animations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/ResMgr.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Texture2D.h"
#include "rules/DataFile.h"
#include "storyscene/RPlotConst.h"
#include "storyscene/RPlotRole.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotScript.h"
#include "support/HeadlessTest.h"
#include "ui/ChatDialog.h"

namespace {

using storyscene::RPlotRole;
namespace RoleInfo = storyscene::RPlotRoleInfo;

// Drives story actors and the role table headlessly: a test makes actors, calls one of their
// actions, advances the clock and reads back sprites, positions, speech boxes or raised events.
// SetUp loads the shipped table, adds one known row and hangs a stage node in the scene; actor()
// puts its figures under that node, which is offset from the scene's origin. Event handlers,
// cached animations and the role table are shared state that outlives a test, so TearDown resets
// them all.
class RoleTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    core::ResMgr::reset();
    rules::setDataDir("");
    RoleInfo::load();
    // Put in after the load, beside the shipped rows. Sprite set 3 means the sheets 2 x 3 = 6 and
    // 2 x 3 + 1 = 7, the two numbers sheetOf looks for.
    RoleInfo::put("巡卒", {"quelt/head/27.jpg", 3});
    stage_ = engine::Node::create();
    stage_->setPosition(400, 300);
    scene().addChild(stage_);
  }
  void TearDown() override {
    // The stage goes first: an actor gives back its shared walk animations when it leaves its
    // parent, so the resource cache must still hold them at this point.
    stage_->removeFromParent();
    RoleInfo::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    HeadlessTest::TearDown();
  }

  storyscene::RPlotRolePtr actor(const std::string& name, const std::string& dir = "down", int col = 5, int row = 5) {
    return RPlotRole::create(name, col, row, dir, stage_);
  }

  // The texture a pose sprite was cut from, by its file name.
  static std::string sheetOf(const engine::SpritePtr& s) {
    // Compares texture objects with the cache entry of the same file, so it can tell apart the two
    // sheets of set 3 and answers "?" for a picture from another set.
    for (int n : {6, 7})
      if (s->getTexture() ==
          engine::TextureCache::instance().getTextureForKey("quelt/plotchar/" + std::to_string(n) + ".png"))
        return std::to_string(n);
    return "?";
  }

  engine::NodePtr stage_;
};

TEST_F(RoleTest, TheShippedTableResolvesNumberedExtrasAndEveryPortraitChangeNamesARole) {
  const storyscene::RoleRow* soldier = RoleInfo::find("士兵");
  ASSERT_NE(soldier, nullptr);
  // A name with a number at its end falls back to the row of the plain name, the same object and
  // not a copy. findExact makes no such step, so the checks below use it to demand a row of its
  // own for a name.
  EXPECT_EQ(RoleInfo::find("士兵02"), soldier);
  EXPECT_EQ(RoleInfo::findExact("士兵02"), nullptr);
  EXPECT_EQ(RoleInfo::find("无名之辈"), nullptr);
  for (const auto& [row, change] : storyscene::RPlotConst::HEAD_MAPPING())
    EXPECT_NE(RoleInfo::findExact(change.role), nullptr) << row;
  // Every picture the table and the portrait changes name is in the resource tree.
  auto& files = engine::FileUtils::instance();
  for (const auto& name : RoleInfo::names()) {
    const storyscene::RoleRow* r = RoleInfo::findExact(name);
    EXPECT_TRUE(files.isFileExist(r->head)) << name;
    EXPECT_TRUE(files.isFileExist("quelt/plotchar/" + std::to_string(2 * r->res) + ".png")) << name;
    EXPECT_TRUE(files.isFileExist("quelt/plotchar/" + std::to_string(2 * r->res + 1) + ".png")) << name;
  }
  for (const auto& [row, change] : storyscene::RPlotConst::HEAD_MAPPING())
    EXPECT_TRUE(files.isFileExist(change.head)) << row;
  // And both sheets of every sprite set a RoleChange of a shipped script selects.
  std::set<int> changedSets;
  // Scripts are nested lists, so this goes down through the list positions of every table and
  // stops at plain values. The argument read is a sheet number; halving it gives the set, so 6 and
  // 7 both stand for set 3.
  std::function<void(const core::Value&)> walk = [&](const core::Value& v) {
    if (!v.isTable()) return;
    if (v.stringOr("cmd", "") == "RoleChange") changedSets.insert(static_cast<int>(v.get("args").intOr(2, 0)) / 2);
    for (std::size_t i = 1; i <= v.length(); ++i) walk(v.get(static_cast<std::int64_t>(i)));
  };
  for (const auto& index : storyscene::presentRPlotIndexes()) walk(storyscene::loadRPlotScript(index));
  // Keeps the loop below from passing with nothing to check when no script or no RoleChange was
  // found.
  EXPECT_FALSE(changedSets.empty());
  for (int set : changedSets) {
    EXPECT_TRUE(files.isFileExist("quelt/plotchar/" + std::to_string(2 * set) + ".png")) << "set " << set;
    EXPECT_TRUE(files.isFileExist("quelt/plotchar/" + std::to_string(2 * set + 1) + ".png")) << "set " << set;
  }
  EXPECT_EQ(storyscene::RPlotConst::ACTION_MAPPING().size(), 21u);
  EXPECT_EQ(storyscene::RPlotConst::DIR_MAPPING().at("默认方向"), "up");
}

TEST_F(RoleTest, FacingsPickTheirSheetAndMirrorAndPosesCutTheirFrame) {
  auto a = actor("巡卒01");  // the numbered extra uses the row of "巡卒": sprite set 3
  EXPECT_EQ(a->getResId(), 6);
  EXPECT_EQ(a->getHead(), "quelt/head/27.jpg");
  const struct {
    const char* dir;
    int shown;  // 0 down sprite, 1 up sprite
    const char* sheet;
    bool flipped;
  } cases[] = {{"down", 0, "6", false}, {"right", 0, "6", true}, {"up", 1, "7", false}, {"left", 1, "7", true}};
  for (const auto& c : cases) {
    a->playAction(13, nullptr, std::string(c.dir));
    const auto& shown = a->getSprites()[c.shown];
    const auto& hidden = a->getSprites()[1 - c.shown];
    EXPECT_TRUE(shown->isVisible()) << c.dir;
    EXPECT_FALSE(hidden->isVisible()) << c.dir;
    EXPECT_EQ(sheetOf(shown), c.sheet) << c.dir;
    EXPECT_EQ(shown->isFlippedX(), c.flipped) << c.dir;
    // Poses are stacked down the sheet in rows 64 pixels high, so pose 13 starts at 13 x 64 = 832.
    EXPECT_EQ(shown->getTextureRect().origin.y, 832) << c.dir;
    EXPECT_EQ(shown->getTextureRect().size.height, 64) << c.dir;
  }
  // A negative pose keeps the pose, and the callback comes at once.
  bool called = false;
  // The last case left the actor in pose 13 facing left, and no time is advanced here: the
  // callback has to come from inside the call.
  a->playAction(-1, [&] { called = true; }, std::string("left"));
  EXPECT_TRUE(called);
  EXPECT_EQ(a->getDir(), "left");
  EXPECT_EQ(a->getActionId(), 13);
  // Without a direction an actor has no sprites.
  auto bare = RPlotRole::create("巡卒", 0, 0, std::nullopt, stage_);
  // Code that reads an actor's sprites must allow for null here. The direction itself still has a
  // value, the same "up" that DIR_MAPPING gives for the default.
  EXPECT_EQ(bare->getSprites()[0], nullptr);
  EXPECT_EQ(bare->getDir(), "up");
}

TEST_F(RoleTest, WalksTakeTheirDirectionDistanceAndTime) {
  const struct {
    int dc, dr;
    const char* dir;
    float dx, dy, time;
  } cases[] = {
      {3, 3, "down", 0, -24, 0.08f},                  // the row decides first: straight down the screen
      {-2, 0, "left", -16, 8, 17.8885f / 30 * 0.1f},  // the up sheet's walk mirrored
      {0, -1, "up", 8, 4, 8.944f / 30 * 0.1f},
      {1, 0, "right", 8, -4, 8.944f / 30 * 0.1f},
  };
  for (const auto& c : cases) {
    auto a = actor("巡卒");
    const engine::Vec2 start = a->getPosition();
    bool done = false;
    a->move(5 + c.dc, 5 + c.dr, [&] { done = true; });
    EXPECT_EQ(a->getDir(), c.dir);
    // The cell is the target's as soon as move returns, while the figure is still on its way; the
    // position follows with time.
    EXPECT_EQ(a->getCol(), 5 + c.dc);
    EXPECT_EQ(a->getRow(), 5 + c.dr);
    EXPECT_TRUE(a->getWalkSprite()->isVisible());
    EXPECT_EQ(a->getWalkSprite()->isFlippedX(), RPlotRole::isNeedFlip(c.dir));
    EXPECT_FALSE(a->getSprites()[0]->isVisible() || a->getSprites()[1]->isVisible());
    advance(c.time * 0.5);
    EXPECT_FALSE(done) << c.dir;
    // One frame more than the walk needs, since its end may fall between two frames.
    advance(c.time * 0.5 + 1.0 / 60);
    EXPECT_TRUE(done) << c.dir;
    EXPECT_NEAR(a->getPosition().x - start.x, c.dx, 0.01) << c.dir;
    EXPECT_NEAR(a->getPosition().y - start.y, c.dy, 0.01) << c.dir;
    // The walk frames loop until the next pose.
    EXPECT_TRUE(a->getWalkSprite()->isVisible());
    a->showCurSprite(0);
    EXPECT_FALSE(a->getWalkSprite()->isVisible());
    a->removeFromParent();
  }
  // A walk to the own cell calls back at once and shows no walk.
  auto a = actor("巡卒");
  bool done = false;
  a->move(5, 5, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(a->getWalkSprite()->isVisible());
}

TEST_F(RoleTest, SpeechBoxesSitInTheCornerOfTheFacingWithTheMarkShownUntilClosed) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The up sheet's facings (up, left) put the box at the top, the mirrored or down ones at the
  // bottom; up and right put it on the right side.
  const struct {
    const char* dir;
    bool right, top;
  } cases[] = {{"down", false, false}, {"left", false, true}, {"right", true, false}, {"up", true, true}};
  for (const auto& c : cases) {
    auto a = actor("巡卒", c.dir);
    bool closed = false;
    // The speaker is given with a number, but the name label checked below shows the plain "巡卒".
    a->say("巡卒02", "来者何人？", [&] { closed = true; });
    auto dialog = ui::ChatDialogUtils::lastDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getNameLabel()->getString(), "巡卒") << c.dir;
    const auto& mark = std::string(c.dir) == "up" || std::string(c.dir) == "left" ? a->getUpChatIcon()
                                                                                    : a->getDownChatIcon();
    EXPECT_TRUE(mark->isVisible()) << c.dir;
    const engine::Rect box = dialog->getBgNode()->getBoundingBox();
    // The bounding box is in its parent's coordinates, so both corners are converted before they
    // are compared with the screen edges and their margin of 10 pixels.
    const engine::Vec2 lo = dialog->getBgNode()->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 hi = dialog->getBgNode()->getParent()->convertToWorldSpace(
        {box.origin.x + box.size.width, box.origin.y + box.size.height});
    if (c.right) EXPECT_NEAR(hi.x, screen.width - 10, 1) << c.dir;
    else EXPECT_NEAR(lo.x, 10, 1) << c.dir;
    if (c.top) EXPECT_NEAR(hi.y, screen.height - 10, 1) << c.dir;
    else EXPECT_NEAR(lo.y, 10, 1) << c.dir;
    // Ends the speech by hand instead of waiting for taps; the actor's own callback and the hiding
    // of the mark both hang on it.
    dialog->finalCallback();
    advance(0.1);
    EXPECT_TRUE(closed) << c.dir;
    EXPECT_FALSE(mark->isVisible()) << c.dir;
    dialog->removeFromParent();
    a->removeFromParent();
  }
}

TEST_F(RoleTest, ATouchBlockIsRaisedOncePerTouchOnTheFigure) {
  std::vector<std::string> raised;
  core::EventTable events;
  events.add(core::EventConst::ROLE_PRESSED_PLOT,
             [&](const core::EventArgs& a) { raised.push_back(std::any_cast<core::Value>(a.at(0))["name"].asString()); });
  events.registerAll();
  auto a = actor("巡卒");
  // The stage stands at (400, 300), so the actor's position has to be turned into screen
  // coordinates for a tap.
  const engine::Vec2 at = a->getParent()->convertToWorldSpace(a->getPosition());
  tap(at.x, at.y);
  EXPECT_TRUE(raised.empty());  // not touchable before a block is attached

  a->addPressedPlot(core::Value::record({{"name", core::Value("问路")}}));
  tap(at.x, at.y);
  tap(at.x + 40, at.y);  // beside the figure
  // A second block takes the place of the first: the next tap raises "盘问" alone. That tap also
  // shows that the touch area reaches 20 pixels to the side and 30 down, while 40 to the side was
  // outside.
  a->addPressedPlot(core::Value::record({{"name", core::Value("盘问")}}));
  tap(at.x + 20, at.y - 30);
  EXPECT_EQ(raised, (std::vector<std::string>{"问路", "盘问"}));
}

TEST_F(RoleTest, ActorsOfOneNameShareTheirWalkAnimationsUntilTheLastLeaves) {
  auto a = actor("巡卒");
  auto b = actor("巡卒", "up");
  // Both keys count 2 although the actors face different ways: an actor holds the walks of both
  // sheets from its creation, whatever its facing.
  EXPECT_EQ(core::ResMgr::animationCount("巡卒move_down"), 2);
  EXPECT_EQ(core::ResMgr::animationCount("巡卒move_up"), 2);
  // Leaving this way takes a moment, so the actor gives up its share after the wait. The plain
  // removal of the other actor below gives it up at once, and the last holder brings the count to
  // 0.
  a->disappear();
  advance(0.25);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(core::ResMgr::animationCount("巡卒move_down"), 1);
  b->removeFromParent();
  EXPECT_EQ(core::ResMgr::animationCount("巡卒move_up"), 0);
}

}  // namespace
