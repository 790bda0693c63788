#pragma once
// Shared set-up of the panel tests: a story battle on the fixture map with
// three player units, two enemies and a friend, its opening over, and the
// field scrolled to its bottom-left corner; helpers to put a unit on a cell
// with chosen HP and MP and to find the panels of the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battlemap/GeneralView.h"
#include "battlemap/HurtView.h"
#include "map_support.h"

namespace panels_test {

using battle::GeneralPtr;
using core::Value;
using map_test::unit;

class PanelsTest : public map_test::MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    view = startBattle(Value::list({unit("主角"), unit("澜川"), unit("步兵1")}),
                       Value::list({unit("步兵6"), unit("策士7")}), Value::list({unit("步兵3")}), true);
    endOpening();
    view->setViewPosition(view->maxViewPosition());
    return view;
  }

  // The unit on (row, col) with the given HP and MP.
  GeneralPtr put(const std::string& uid, int row, int col, int hp, int mp) {
    GeneralPtr g = unitById(uid);
    g->setRowAndCol(row, col);
    g->battleModel->setHp(hp);
    g->subMp(g->getCurrentMp());
    g->addMp(mp);
    return g;
  }

  // Where a cell's bottom-left corner is on the screen.
  engine::Vec2 onScreen(int row, int col) {
    const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(row, col);
    return battle::MapUtils::getTouchPosByMapPos(p.x, p.y, *view->bg);
  }

  std::shared_ptr<battlemap::PlayerHurtView> playerPanel() {
    return std::dynamic_pointer_cast<battlemap::PlayerHurtView>(view->playerHurtView);
  }
  std::shared_ptr<battlemap::GeneralHurtView> shortPanel() {
    return std::dynamic_pointer_cast<battlemap::GeneralHurtView>(view->enemyHurtView);
  }

  battlemap::MapViewPtr view;
};

}  // namespace panels_test
