// The unit command menu: where the column opens beside a unit (and that it
// stays on screen), which rows are grey for which unit and stock, what each
// row starts, and that touches outside the rows reach the field and units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_support.h"
#include "rules/MagicInfo.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;
using engine::Vec2;

class CommandMenu : public MenuTest {};

TEST_F(CommandMenu, TheColumnStandsBesideTheUnitOnTheSideOfTheScreensCentre) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  // With the field at the bottom-left of the screen, a cell's lower edge is
  // (14 - row) x 48 px above the screen's bottom and its left edge
  // (col - 1) x 48 px from the left (800 x 533 screen).
  view->setViewPosition(Vec2(0, 139));
  ASSERT_EQ(battle::MapUtils::getTouchPosByRowAndCol(12, 3, *view->bg), Vec2(96, 96));
  struct Case {
    int row, col;
    int menuRow, menuCol;
    const char* where;
  };
  const std::vector<Case> cases = {
      {12, 3, 13, 4, "lower left: one cell below, one column right"},
      {10, 12, 11, 10, "lower right: the two columns to the left"},
      {6, 12, 9, 10, "upper right, well below the top: three cells below"},
      {4, 3, 9, 4, "near the top edge, left: five cells below"},
      {4, 12, 9, 10, "near the top edge, right: five cells below"},
  };
  for (const Case& c : cases) {
    hero->setRowAndCol(c.row, c.col);
    openMenu(hero);
    auto menu = menuOf(*view);
    ASSERT_TRUE(menu->isVisible()) << c.where;
    EXPECT_EQ(menu->menuNode->getPosition(), battle::MapUtils::getPosByRowAndCol(c.menuRow, c.menuCol)) << c.where;
    EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), hero) << c.where;
    EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(c.row, c.col)) << c.where;
  }

  // On the bottom row the column would hang below the screen by a cell: it
  // is lifted so "取消" can be touched.
  hero->setRowAndCol(14, 3);
  openMenu(hero);
  EXPECT_EQ(menuOf(*view)->menuNode->getPosition(), Vec2(144, 0));
  // A unit five rows from the top would push the column past the top edge.
  hero->setRowAndCol(5, 3);
  openMenu(hero);
  const Vec2 top = menuOf(*view)->menuNode->convertToWorldSpace(Vec2(0, battlemap::GeneralMenu::HEIGHT));
  EXPECT_FLOAT_EQ(top.y, 533);
  EXPECT_FLOAT_EQ(menuOf(*view)->menuNode->getPosition().x, 144);
}

TEST_F(CommandMenu, StrategyAndItemRowsTurnGreyForSealedUnitsAndAnEmptyStock) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr foot = unitById("步兵1");
  log.watch({EC::GENERAL_SHOW_MAGIC_MENU, EC::GENERAL_SHOW_ITEM_MENU});
  struct Case {
    const char* status;  // "" for none
    int stock;
    bool magicGrey, itemGrey;
  };
  const std::vector<Case> cases = {
      {"", 0, false, true},
      {"", 2, false, false},
      {"封咒", 1, true, false},
      {"禁咒", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " stock " + std::to_string(c.stock));
    gd().consumeItems.clear();
    if (c.stock) gd().addItem("恢复用豆", c.stock);
    GeneralPtr u = *c.status ? foot : hero;
    if (*c.status) u->getStatusMgr().addStatus(c.status);
    openMenu(u);
    auto menu = menuOf(*view);
    for (const auto& [text, grey] : {std::pair{"策略", c.magicGrey}, std::pair{"道具", c.itemGrey}}) {
      auto row = menu->item(text);
      EXPECT_EQ(row->isGray(), grey) << text;
      EXPECT_EQ(row->getLabel()->getTextColor(), engine::Color4B(grey ? ui::FontRedColor : ui::FontColor)) << text;
      EXPECT_EQ(row->getLeftIcon()->isGray(), grey) << text;
      EXPECT_EQ(row->getRightIcon()->isGray(), grey) << text;
    }
    // A grey row ignores the touch; a normal one raises its event for the unit
    // (the list it opens is closed again before the next touch).
    log.clear();
    tapRow(*view, "策略");
    view->hideAllView();
    openMenu(u);
    tapRow(*view, "道具");
    view->hideAllView();
    ASSERT_EQ(log.count(EC::GENERAL_SHOW_MAGIC_MENU), c.magicGrey ? 0u : 1u);
    ASSERT_EQ(log.count(EC::GENERAL_SHOW_ITEM_MENU), c.itemGrey ? 0u : 1u);
    for (const auto& r : log.raised) EXPECT_EQ(battlemap::eventUnit(r.args, 0), u);
    if (*c.status) u->getStatusMgr().removeStatus(c.status);
    advance(0.3);
  }
  // The other four rows are never grey, and "取消" has no icon.
  auto menu = menuOf(*view);
  for (const char* text : {"攻击", "必杀", "待命", "取消"}) EXPECT_FALSE(menu->item(text)->isGray()) << text;
  EXPECT_FALSE(menu->item("取消")->getLeftIcon());
  EXPECT_EQ(menu->items.size(), 6u);
}

TEST_F(CommandMenu, AttackAndSpecialAttackRowsOpenTheirRanges) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  openMenu(hero);
  tapRow(*view, "攻击");
  ASSERT_TRUE(view->attackRangeLayer);
  EXPECT_FALSE(view->generalMenu->isVisible());
  auto layer = std::dynamic_pointer_cast<battlemap::AttackRangeLayer>(view->attackRangeLayer);
  ASSERT_TRUE(layer);
  EXPECT_FALSE(layer->big);
  EXPECT_EQ(layer->getBoxes().size(), hero->getAttackRange().size());

  // The special attack needs its share of max MP (0.3 of it, exactly is enough).
  const int maxMp = hero->getMaxMp();
  ASSERT_GT(maxMp, 10);
  const int needed = (maxMp * 3 + 9) / 10;  // ceil(0.3 x max MP)
  struct Case {
    int mp;
    bool opens;
  };
  for (const Case& c : {Case{needed - 1, false}, Case{needed, true}}) {
    SCOPED_TRACE(c.mp);
    hero->subMp(hero->getCurrentMp() - c.mp);
    ASSERT_EQ(hero->getCurrentMp(), c.mp);
    openMenu(hero);
    tapRow(*view, "必杀");
    EXPECT_EQ(static_cast<bool>(view->attackRangeLayer), c.opens);
    // Short of MP nothing changes: the menu stays open.
    EXPECT_EQ(view->generalMenu->isVisible(), !c.opens);
    if (c.opens) {
      auto big = std::dynamic_pointer_cast<battlemap::AttackRangeLayer>(view->attackRangeLayer);
      EXPECT_TRUE(big->big);
      EXPECT_EQ(big->getBoxes().size(), hero->getBigAttackRange()->size());
    }
  }
  // A unit without a special attack: nothing.
  GeneralPtr foot = unitById("步兵1");
  openMenu(foot);
  tapRow(*view, "必杀");
  EXPECT_FALSE(view->attackRangeLayer);
  EXPECT_TRUE(view->generalMenu->isVisible());
}

TEST_F(CommandMenu, WaitEndsTheActionAndCancelPutsTheUnitBackAtOnce) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  // Walk two cells up, then wait.
  tapCell(*view, 12, 3);
  tapAt(*view, 10, 3);
  advance(1);
  ASSERT_TRUE(view->generalMenu->isVisible());
  ASSERT_EQ(hero->getRow(), 10);
  tapRow(*view, "待命");
  advance(0.5);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_FALSE(view->generalMenu->isVisible());
  EXPECT_EQ(hero->getRow(), 10);
  EXPECT_FALSE(view->mapBlock);

  // Cancel after a walk: back on the starting cell without a walk, no unit current.
  GeneralPtr foot = unitById("步兵1");
  tapCell(*view, 12, 5);
  tapAt(*view, 11, 6);
  advance(1);
  ASSERT_EQ(foot->getRow(), 11);
  tapRow(*view, "取消");
  EXPECT_EQ(foot->getRow(), 12);
  EXPECT_EQ(foot->getCol(), 5);
  EXPECT_EQ(foot->getPosition(), battle::MapUtils::getPosByRowAndCol(12, 5));
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
  EXPECT_FALSE(foot->isActionDone());
}

TEST_F(CommandMenu, TouchesOutsideTheRowsReachTheUnitsBeneath) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr foot = unitById("步兵1");
  foot->setRowAndCol(10, 1);
  openMenu(hero);
  ASSERT_TRUE(view->generalMenu->isVisible());
  tapCell(*view, 10, 1);
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), foot);
  EXPECT_FALSE(view->generalMenu->isVisible());
  ASSERT_TRUE(view->moveRangeLayer);

  // Its own move box opens its menu.
  tapAt(*view, 10, 1);
  EXPECT_TRUE(view->generalMenu->isVisible());
}

TEST_F(CommandMenu, PlayerUnitsMoveThenAttackCastOrWaitFromTheMenu) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  GeneralPtr other = unitById("步兵7");
  enemy->setRowAndCol(9, 3);
  other->setRowAndCol(10, 6);
  log.watch({EC::GENERAL_SHOW_MAGIC_MENU});

  // Walk, attack from the menu, and the action ends.
  tapCell(*view, 12, 3);
  tapAt(*view, 10, 3);
  advance(1);
  ASSERT_TRUE(view->generalMenu->isVisible());
  tapRow(*view, "攻击");
  tapAt(*view, 9, 3);
  advance(6);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_EQ(hero->getRow(), 10);

  // Walk, open the strategy list, cast what it hands to the range.
  tapCell(*view, 13, 4);
  tapAt(*view, 11, 5);
  advance(1);
  ASSERT_TRUE(view->generalMenu->isVisible());
  tapRow(*view, "策略");
  ASSERT_EQ(log.count(EC::GENERAL_SHOW_MAGIC_MENU), 1u);
  view->hideAllView();
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MAGIC_RANGE, mage, *rules::MagicInfo().find("落石"));
  tapAt(*view, 10, 6);
  advance(8);
  EXPECT_TRUE(mage->isActionDone());
  EXPECT_LT(mage->getCurrentMp(), mage->getMaxMp());

  // Walk and wait.
  tapCell(*view, 12, 5);
  tapAt(*view, 12, 7);
  advance(1);
  tapRow(*view, "待命");
  advance(0.5);
  EXPECT_TRUE(foot->isActionDone());
  EXPECT_EQ(foot->getCol(), 7);
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
}  // namespace map_test
