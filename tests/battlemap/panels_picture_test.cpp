// Pictures of the battle map's panels, drawn headless and written into the
// build folder for a look by eye: shots/battlemap/result_panel.png (a player
// unit's result panel in the middle of its run, beside the unit) and
// shots/battlemap/strategy_list.png (a strategist's strategy list with a
// greyed row and a choice made). A few pixels are checked too.
#include <gtest/gtest.h>

#include <filesystem>

#include "battlemap/MagicListView.h"
#include "panels_support.h"
#include "world/GeneralDataConst.h"

namespace panels_test {
namespace {

class PanelPictures : public PanelsTest {};

TEST_F(PanelPictures, AResultPanelAndTheStrategyList) {
  view = startBattle(Value::list({unit("策士4"), unit("澜川")}), Value::list({unit("步兵6")}), Value::newTable(), true);
  endOpening();
  view->setViewPosition(view->maxViewPosition());

  // A player unit losing HP and gaining experience, 0.15 s into its run.
  GeneralPtr p = put("澜川", 10, 5, 120, 20);
  p->model->changeEquip("fangju", std::string("皮铠"));
  p->battleModel->ruiqi = 30;
  p->battleModel->nuqi = 70;
  p->addExp(40);
  core::EventMgr::triggerEvent(core::EventConst::SHOW_HURT_VIEW, battle::HurtEntries{},
                               battle::HurtEntry{p, 60, 5, 30}, false, std::function<void()>([] {}));
  advance(0.15);
  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "result_panel.png"));
  // The panel's translucent black darkens the field under it.
  const engine::Vec2 corner = playerPanel()->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Color4B inside = pixelAt(static_cast<int>(corner.x) + 150, static_cast<int>(corner.y) + 6);
  const engine::Color4B outside = pixelAt(static_cast<int>(corner.x) + 150, static_cast<int>(corner.y) - 30);
  EXPECT_LT(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b);
  advance(0.5);

  // The strategist's list, a row chosen.
  GeneralPtr s = put("策士4", 9, 9, 80, 8);
  core::EventMgr::triggerEvent(core::EventConst::GENERAL_SHOW_MAGIC_MENU, s);
  auto menu = std::dynamic_pointer_cast<battlemap::MagicMenu>(view->magicMenu);
  ASSERT_TRUE(menu && menu->isVisible());
  menu->choose(rules::InfoUtil::getMagicConfig("火计"));
  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "strategy_list.png"));
  const engine::Vec2 panel = menu->panel->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Color4B paper = pixelAt(static_cast<int>(panel.x) + 4, static_cast<int>(panel.y) + 140);
  const engine::Color4B field = pixelAt(static_cast<int>(panel.x) - 20, static_cast<int>(panel.y) + 140);
  EXPECT_NE(paper, field);
}

}  // namespace
}  // namespace panels_test
