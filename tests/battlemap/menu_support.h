#pragma once
// Shared set-up of the command menu, range overlay and preview tests: a story
// battle on the fixture map with the protagonist "主角", a foot soldier and a
// strategist on the player side and two enemy soldiers, the opening over, and
// helpers to touch nodes and watch tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/GeneralMenu.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/PreviewView.h"
#include "battlemap/RangeView.h"
#include "map_support.h"
#include "ui/TipUtils.h"

namespace map_test {

class MenuTest : public MapViewTest {
 protected:
  battlemap::MapViewPtr start(const core::Value& players = core::Value::list({unit("主角"), unit("步兵1"),
                                                                              unit("策士2")}),
                              const core::Value& enemies = core::Value::list({unit("步兵6"), unit("步兵7")})) {
    auto view = startBattle(players, enemies, core::Value::newTable(), true);
    endOpening();
    // The bottom-left of the field, where the player's start points are: a
    // cell's lower edge lies (14 - row) x 48 px above the screen's bottom,
    // its left edge (col - 1) x 48 px from the left. At (0, 0) the field's
    // top is shown instead, 139 px lower.
    view->setViewPosition(engine::Vec2(0, 139));
    return view;
  }

  battlemap::GeneralMenuPtr menuOf(const battlemap::MapView& view) {
    return std::dynamic_pointer_cast<battlemap::GeneralMenu>(view.generalMenu);
  }

  // A tap on the middle of a node, wherever it lies on screen.
  void tapNode(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 p = node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(p.x, p.y);
  }
  void tapRow(const battlemap::MapView& view, const std::string& text) {
    auto row = menuOf(view)->item(text);
    ASSERT_TRUE(row) << text;
    tapNode(*row);
  }
  // A touch on the middle of a cell (no wait for a double tap).
  void tapAt(const battlemap::MapView& view, int row, int col) {
    const engine::Vec2 p = cellCentre(view, row, col);
    tap(p.x, p.y);
  }

  // The text of the tip shown last, "" when none.
  std::string lastTip() {
    auto box = ui::TipUtils::lastTipBox();
    return box && !box->isCompleted() ? box->getLabel()->getString() : std::string();
  }

  // Opens the menu of a unit that stays where it is.
  void openMenu(const battle::GeneralPtr& g) { core::EventMgr::triggerEvent(core::EventConst::GENERAL_SHOW_MENU, g); }
};

}  // namespace map_test
