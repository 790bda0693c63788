// Pictures of the unit information view, drawn headless and written into the
// build folder (shots/battlemap/info_view_tab1.png ... info_view_tab5.png)
// for a look by eye: a strategist of the enemy side with a weapon, armour and
// an accessory, a raised attack and a part of its gauges, over a battle in
// progress. A few pixels are checked too.
#include <gtest/gtest.h>

#include <filesystem>

#include "info_support.h"

namespace info_test {
namespace {

using core::Value;
using map_test::unit;

class InfoViewPicture : public InfoViewTest {};

TEST_F(InfoViewPicture, EveryTab) {
  auto view = startBattle(Value::list({unit("主角"), unit("澜川")}),
                          Value::list({unit("策士5", {{"level", 12}}), unit("步兵6")}), Value::newTable(), true);
  endOpening();
  battle::GeneralPtr strategist = unitById("策士5");
  strategist->model->changeEquip("shipin", std::string("照夜玉狮子"));
  strategist->getStatusMgr().addStatus("攻击力上升");
  strategist->battleModel->ruiqi = 40;
  strategist->battleModel->nuqi = 75;
  strategist->battleModel->setHp(strategist->getMaxHp() * 2 / 3);

  GeneralInfoViewPtr info = GeneralInfoView::create(strategist);
  ASSERT_TRUE(info);
  const engine::Vec2 panel = info->bgNode->convertToWorldSpace(engine::Vec2(0, 0));
  for (int tab = 1; tab <= 5; ++tab) {
    tapButton(info->tabButtons[tab - 1]);
    advance(0.1);
    ASSERT_EQ(info->showButtonViewIndex, tab);
    renderFrame();
    ASSERT_TRUE(saveShot("battlemap", ("info_view_tab" + std::to_string(tab) + ".png")));
    // The panel's paper covers the map inside it; the map shows beside it.
    const engine::Color4B inside = pixelAt(static_cast<int>(panel.x) + 150, static_cast<int>(panel.y) + 60);
    const engine::Color4B outside = pixelAt(static_cast<int>(panel.x) - 40, static_cast<int>(panel.y) + 60);
    EXPECT_GT(inside.r, 180) << tab;
    EXPECT_NE(inside, outside) << tab;
  }
}

}  // namespace
}  // namespace info_test
