// The story screen: its two bars, the camp buttons (each screen switching
// the bar off until it closes), the ambition countdown by frames, the
// quick-dialog box; and a picture of a scene with two actors and a dialog.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "engine/Director.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/LayoutLoader.h"
#include "homebase/EquipUI.h"
#include "homebase/ShopUI.h"
#include "rplot_fixture.h"
#include "storyscene/LoadUI.h"
#include "ui/ChatDialog.h"
#include "ui/UIHelper.h"

namespace {

namespace EC = core::EventConst;

class RPlotScreenTest : public RPlotTest {
 protected:
  storyscene::RPlotUIPtr screen() {
    auto& p = player();
    return p.getUI();
  }
  void tapNode(const engine::NodePtr& n) {
    ASSERT_TRUE(n);
    const engine::Size s = n->getContentSize();
    const engine::Vec2 at = n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(at.x, at.y);
  }
  engine::NodePtr button(const storyscene::RPlotUIPtr& ui, const std::string& name) {
    return ui::UIHelper::seekNodeByName(ui->campBar(), name);
  }
};

TEST_F(RPlotScreenTest, TheCampBarFollowsShowPlotMenuAndTheTopBarSitsAtTheTop) {
  auto ui = screen();
  auto panel = ui->campPanel();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isVisible());
  const struct {
    std::vector<std::any> args;
    bool shown;
  } cases[] = {{{true}, true}, {{false}, false}, {{true}, true}, {{}, false}};
  for (const auto& c : cases) {
    core::EventMgr::triggerEvent(EC::SHOW_PLOT_MENU, core::EventArgs(c.args));
    EXPECT_EQ(panel->isVisible(), c.shown);
  }
  auto root = ui::UIHelper::seekNodeByName(ui->topBar(), "Root");
  ASSERT_TRUE(root);
  const engine::Vec2 topLeft = root->convertToWorldSpace(engine::Vec2(0, root->getContentSize().height));
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, engine::Director::instance().getWinSize().height);
  for (const char* name : {"SceneNameLabel", "TitleLabel", "BlueLoadingBar", "RedLoadingBar", "QuickDialogCheckBox"})
    EXPECT_TRUE(ui::UIHelper::seekNodeByName(ui->topBar(), name)) << name;
}

TEST_F(RPlotScreenTest, TheAmbitionCountdownCallsBackOnTheFramesOfItsValue) {
  auto ui = screen();
  for (const auto& [value, frames] : {std::pair{5.0, 5}, std::pair{-2.0, 2}, std::pair{0.0, 0}, std::pair{2.6, 3}}) {
    int calls = 0;
    core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, value, std::function<void()>([&calls] { ++calls; }));
    if (frames > 0) {
      advanceFrames(frames - 1);
      EXPECT_EQ(calls, 0) << value;
      advanceFrames(1);
    }
    EXPECT_EQ(calls, 1) << value;
    advanceFrames(3);
    EXPECT_EQ(calls, 1) << value;
  }
}

TEST_F(RPlotScreenTest, EachCampButtonOpensItsScreenAndSwitchesTheBarOffUntilItCloses) {
  world::gameData().newGame();
  world::gameData().zhujiao.level = 1;
  world::gameData().zhujiao.bingzhong = "步兵";
  world::gameData().zhujiao.name = "苍衡";
  auto saves = record(EC::SAVE_DATA);
  auto ui = screen();
  core::EventMgr::triggerEvent(EC::SHOW_PLOT_MENU, true);

  // Load: the three-slot load screen, closed by its Close.
  tapNode(button(ui, "LoadButton"));
  EXPECT_FALSE(ui->buttonsEnabled());
  std::shared_ptr<storyscene::LoadUI> load;
  for (const auto& c : scene().getChildren())
    if (auto l = std::dynamic_pointer_cast<storyscene::LoadUI>(c)) load = l;
  ASSERT_TRUE(load);
  tapNode(button(ui, "SaveButton"));  // switched off: nothing
  EXPECT_TRUE(saves->calls.empty());
  load->onClose();
  advanceFrames(1);
  EXPECT_TRUE(ui->buttonsEnabled());

  // Equips and Shop: the camp's own screens, shown, and gone after Close.
  for (const char* name : {"EquipsButton", "ShopButton"}) {
    const std::size_t before = scene().getChildren().size();
    tapNode(button(ui, name));
    EXPECT_FALSE(ui->buttonsEnabled()) << name;
    ASSERT_EQ(scene().getChildren().size(), before + 1) << name;
    auto shown = scene().getChildren().back();
    EXPECT_TRUE(shown->isVisible()) << name;
    if (auto equip = std::dynamic_pointer_cast<homebase::EquipUI>(shown))
      equip->onClose();
    else if (auto shop = std::dynamic_pointer_cast<homebase::ShopUI>(shown))
      shop->onClose();
    else ADD_FAILURE() << name << ": not the camp's screen";
    advanceFrames(1);
    EXPECT_TRUE(ui->buttonsEnabled()) << name;
    EXPECT_EQ(scene().getChildren().size(), before) << name;
  }

  // Save writes the first manual slot and leaves the bar on.
  tapNode(button(ui, "SaveButton"));
  ASSERT_EQ(saves->calls.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(saves->calls[0][1]), storyscene::RPlotUI::SAVE_SLOT);
  EXPECT_TRUE(ui->buttonsEnabled());

  // Fight with no sortie parked does nothing.
  tapNode(button(ui, "FightButton"));
  EXPECT_TRUE(ui->buttonsEnabled());
}

TEST_F(RPlotScreenTest, TheQuickDialogBoxShowsThePaceInForceAndAnswersAboveAWaitingLine) {
  auto& store = engine::UserDefault::instance();
  store.setBoolForKey("QuickDialog", false);
  auto ui = screen();
  auto box = engine::widgets::seekWidgetByName<engine::widgets::CheckBox>(ui->topBar(), "QuickDialogCheckBox");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isSelected());
  // The pace changes elsewhere (the title, the story's entry): the box follows.
  core::useLaunchDialogPace();
  advanceFrames(1);
  EXPECT_TRUE(box->isSelected());
  core::useStoryDialogPace();
  advanceFrames(1);
  EXPECT_FALSE(box->isSelected());

  // A line that waits for a tap, its box in the top right corner over the check box.
  renderFrame();
  const engine::Vec2 at = box->convertToWorldSpace(engine::Vec2(box->getContentSize().width / 2, 4));
  const engine::Color4B bare = pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
  bool closed = false;
  auto line = ui::ChatDialogUtils::showDialog("quelt/head/7.jpg", "Kestrin", std::string("先到营中歇一歇。"), false,
                                              false, [&] { closed = true; });
  advanceFrames(1);
  ASSERT_TRUE(
      line->getBgNode()->getBoundingBox().containsPoint(line->getBgNode()->getParent()->convertToNodeSpace(at)));
  renderFrame();
  EXPECT_EQ(pixelAt(static_cast<int>(at.x), static_cast<int>(at.y)), bare) << "the line's box hides the check box";

  // Ticked during the line: the pace in force and the story's own change; the line stays.
  tapNode(box);
  EXPECT_TRUE(box->isSelected());
  EXPECT_TRUE(store.getBoolForKey("QuickDialog", false));
  EXPECT_TRUE(store.getBoolForKey("StoryQuickDialog", false));
  EXPECT_FALSE(closed);
  EXPECT_FALSE(line->isCompleted());
  tapNode(box);
  EXPECT_FALSE(store.getBoolForKey("QuickDialog", true));
  EXPECT_FALSE(store.getBoolForKey("StoryQuickDialog", true));
  advance(2);
  EXPECT_FALSE(closed);
  // The line follows the pace ticked while it waits: on, it goes by itself.
  tapNode(box);
  advance(0.75);
  EXPECT_TRUE(closed);

  // Off again: a tap anywhere else moves the next line on.
  tapNode(box);
  closed = false;
  ui::ChatDialogUtils::showDialog("quelt/head/7.jpg", "Kestrin", std::string("走吧。"), true, true,
                                  [&] { closed = true; });
  advance(2);
  EXPECT_FALSE(closed);
  tap(200, 200);
  EXPECT_TRUE(closed);
}

// Writes shots/scenes/rplot_two_actors.png beside the test program.
TEST_F(RPlotScreenTest, PictureOfAStageWithTwoActorsAndADialog) {
  auto& p = play(R"([[[[{"cmd": "LoadBackground", "args": ["MMap-62"]},
      {"cmd": "RolePlay", "args": ["Kestrin", 40, 62, "up", "Kestrin", 0]},
      {"cmd": "RolePlay", "args": ["Pastrel", 52, 70, "left", "Pastrel", 0]},
      {"cmd": "ShowMenu", "args": [true]},
      {"cmd": "Dialog", "args": ["Pastrel", "对岸的探马回来了，说贼兵已在芦苇荡里扎营。"]}]]]])");
  advanceFrames(2);
  EXPECT_EQ(p.getRoles().size(), 2u);
  const auto dialog = ui::ChatDialogUtils::lastDialog();
  ASSERT_TRUE(dialog);
  renderFrame();
  ASSERT_TRUE(saveShot("scenes", "rplot_two_actors.png"));
  // The stage picture fills the screen, both actors stand on it, and the
  // line's box shows its speaker's portrait and name.
  EXPECT_GT(pictures::distinctColours(framePixels(), {0, 0, 800, 480}, 4), 60);
  for (const auto& [name, role] : p.getRoles())
    EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*role)), 8) << name << " is not drawn";
  const pictures::Region box = pictures::regionOfAll(*dialog);
  EXPECT_GT(pictures::distinctColours(framePixels(), box), 12);
  EXPECT_GT(pictures::countWhere(framePixels(), box, pictures::isBluish, 1), 10) << "no speaker's name";
}

}  // namespace
