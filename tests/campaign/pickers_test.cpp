// The short new-game pickers: the army type by playthrough count, the talent
// with its base values, and the name that leads into the main scene.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "campaign/SetupPickers.h"
#include "core/MainScene.h"
#include "engine/Director.h"
#include "title_support.h"
#include "ui/UIHelper.h"

namespace {

using campaign::XuanZeBingZhongUI;

class PickersTest : public title_test::WorldTest {};

// "dadaobing" gives 战神 at count 1 but 步兵 at both 0 and 2, so the special type needs a count of
// exactly 1, not at least 1. A button name with no type gives "" even then.
TEST_F(PickersTest, ArmyButtonsGiveTheFirstCycleTypesOnlyOnTheFirstCycle) {
  const struct {
    const char* button;
    int count;
    const char* type;
  } cases[] = {{"dadaobing", 0, "步兵"}, {"dadaobing", 1, "战神"}, {"dadaobing", 2, "步兵"},
               {"mulanjun", 1, "女神"},  {"yingxiong", 0, "策士"}, {"nothing", 1, ""}};
  for (const auto& c : cases) EXPECT_EQ(XuanZeBingZhongUI::armyTypeFor(c.button, c.count), c.type) << c.button;
}

TEST_F(PickersTest, ArmyThenTalentThenANameThatIsNoGeneralsEntersTheGame) {
  auto picker = engine::make<XuanZeBingZhongUI>();
  scene().addChild(picker);
  ASSERT_TRUE(ui::UIHelper::seekNodeByName(picker, "qingqibing"));
  picker->choose("qingqibing");
  EXPECT_EQ(gd().zhujiao.bingzhong, "骑兵");
  EXPECT_EQ(lastTip(), "你为了报效国家从小勤学苦练……");
  std::shared_ptr<campaign::XuanZeTianFuUI> talent;
  // The talent picker is reached as a child of the army picker, found by its type; without a match
  // the pointer stays null and the assertion below stops the test before it is used.
  for (const auto& child : picker->getChildren())
    if (auto t = std::dynamic_pointer_cast<campaign::XuanZeTianFuUI>(child)) talent = t;
  ASSERT_TRUE(talent);

  talent->choose("zhili");
  const auto& z = gd().zhujiao;
  EXPECT_EQ(z.tianfu, "智力");
  // The chosen talent, third in this order, stands at 6 and the other four at 4.
  EXPECT_EQ((std::array<int, 5>{z.gongji, z.fangyu, z.zhili, z.minjie, z.liliang}), (std::array<int, 5>{4, 4, 6, 4, 4}));
  EXPECT_FALSE(ui::UIHelper::seekNodeByName(talent, "gongji")->isTouchEnabled());
  ASSERT_TRUE(talent->nameBox());
  EXPECT_EQ(talent->nameBox()->getString(), "主角");

  // The unchanged "主角" would be the protagonist's own rule row.
  talent->confirmName();
  EXPECT_EQ(lastTip(), "此名字已被使用，请换一个");
  // A refused name must not reach the game state.
  EXPECT_EQ(gd().zhujiao.name, "");
  // The surrounding spaces are dropped before the name is stored.
  talent->nameBox()->setString(" 苍衡 ");
  talent->confirmName();
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
  // Frames must pass before the running scene is checked, so that the change of scene can take
  // effect.
  advanceFrames(2);
  EXPECT_NE(dynamic_cast<core::MainScene*>(engine::Director::instance().getRunningScene()), nullptr);
}

}  // namespace
