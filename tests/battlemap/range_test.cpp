// The range overlays and their target boxes: which units each overlay marks,
// what a touch on each kind of cell starts or refuses, the special attack's
// MP rule, hostile strategies refused on the caster's own side, fire traps
// only on cells that can take one, items on the user and its neighbours, and
// a box repeating its action for every phase of one touch.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu_support.h"
#include "battle/MagicAttack.h"
#include "battlemap/TileView.h"
#include "rules/BigAttackInfo.h"
#include "rules/MagicInfo.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;
using engine::Vec2;

class RangeOverlay : public MenuTest {
 protected:
  const rules::MagicInfoRow& magicRow(const std::string& id) {
    const rules::MagicInfoRow* row = rules::MagicInfo().find(id);
    EXPECT_TRUE(row) << id;
    return *row;
  }
  void showMagic(const GeneralPtr& g, const std::string& id) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MAGIC_RANGE, g, magicRow(id));
  }
  template <typename Layer>
  std::shared_ptr<Layer> layerOf(const engine::NodePtr& node) {
    return std::dynamic_pointer_cast<Layer>(node);
  }
};

TEST_F(RangeOverlay, TheAttackOverlayMarksOpponentsAndStrikesOnlyThem) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  enemy->setRowAndCol(11, 3);
  foot->setRowAndCol(12, 4);
  log.watch({EC::GENERAL_SHOW_MENU, EC::HIDE_ATTACK_PREVIEW, EC::GENERAL_HIDE_ATTACK_RANGE, EC::ADD_NONTOUCH_LAYER});

  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ATTACK_RANGE, hero);
  auto layer = layerOf<battlemap::AttackRangeLayer>(view->attackRangeLayer);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getParent(), view->bg.get());
  EXPECT_EQ(layer->getLocalZOrder(), battlemap::MapViewConst::ZORDER_ATTACK_LAYER);
  for (int r : {11, 12, 13})
    ASSERT_TRUE(layer->boxAt(r, 3)) << r;
  ASSERT_TRUE(layer->boxAt(12, 4));
  // Only the opponent carries a mark.
  for (const auto& box : layer->getBoxes()) {
    const bool isEnemyCell = box->row == 11 && box->col == 3;
    EXPECT_EQ(static_cast<bool>(box->colorBox), isEnemyCell) << box->row << "," << box->col;
  }
  const engine::DrawNodePtr mark = layer->boxAt(11, 3)->colorBox;
  EXPECT_EQ(mark->getParent(), enemy.get());

  // An empty cell and an ally do nothing but hide the preview (at the touch
  // and again at the lift); the unit's own cell leads back to the menu.
  tapAt(*view, 13, 3);
  tapAt(*view, 12, 4);
  EXPECT_TRUE(view->attackRangeLayer);
  EXPECT_EQ(log.lines(), std::vector<std::string>(4, "hide_attack_preview"));
  log.clear();
  tapAt(*view, 12, 3);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_show_menu", "hide_attack_preview"}));
  EXPECT_FALSE(view->attackRangeLayer);
  EXPECT_TRUE(view->generalMenu->isVisible());

  // The enemy's cell starts the attack and takes the overlay and its marks away.
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ATTACK_RANGE, hero);
  log.clear();
  tapAt(*view, 11, 3);
  EXPECT_GE(log.count(EC::ADD_NONTOUCH_LAYER), 1u);
  EXPECT_EQ(log.count(EC::GENERAL_HIDE_ATTACK_RANGE), 1u);
  ASSERT_FALSE(log.raised.empty());
  EXPECT_EQ(log.raised.back().event, "hide_attack_preview");
  EXPECT_FALSE(view->attackRangeLayer);
  advance(6);
  EXPECT_TRUE(hero->isActionDone());
  for (const auto& child : enemy->getChildren()) EXPECT_NE(child.get(), static_cast<engine::Node*>(mark.get()));
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(RangeOverlay, TheSpecialAttackTakesAnyCellButTheAttackersOwn) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  log.watch({EC::GENERAL_SHOW_MENU, EC::SHOW_BIG_ATTACK});
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_BIG_ATTACK_RANGE, hero);
  auto layer = layerOf<battlemap::AttackRangeLayer>(view->attackRangeLayer);
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->big);
  // No unit of the range is marked but opponents (there are none here).
  for (const auto& box : layer->getBoxes()) EXPECT_FALSE(box->colorBox);

  tapAt(*view, 12, 3);
  EXPECT_EQ(log.count(EC::GENERAL_SHOW_MENU), 1u);
  EXPECT_FALSE(view->attackRangeLayer);

  // An empty cell: the special attack is aimed there and spends its MP.
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_BIG_ATTACK_RANGE, hero);
  ASSERT_TRUE(view->attackRangeLayer);
  const int mpBefore = hero->getCurrentMp();
  const int spent = rules::BigAttackInfo().find("神鬼乱舞")->spentMp(hero->getMaxMp());
  tapAt(*view, 11, 3);
  EXPECT_FALSE(view->attackRangeLayer);
  advance(6);
  EXPECT_EQ(hero->getCurrentMp(), mpBefore - spent);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(RangeOverlay, StrategyCellsRefuseTheWrongSideAndTerrainWithTips) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  // The strategist by the hills (hills at (2..3, 3..4) support no fire).
  mage->setRowAndCol(4, 5);
  foot->setRowAndCol(4, 6);
  view->setViewPosition(Vec2(0, 0));
  log.watch({EC::GENERAL_SHOW_MENU, EC::GENERAL_HIDE_MAGIC_RANGE});
  struct Case {
    const char* magic;
    int enemyRow, enemyCol;  // where the enemy stands
    int row, col;            // the cell touched
    const char* tip;         // "" for none
    const char* event;       // the event raised, "" for none
  };
  const std::vector<Case> cases = {
      {"火计", 5, 6, 4, 5, "不能攻击己方部队。", ""},
      {"火计", 5, 6, 4, 6, "不能攻击己方部队。", ""},
      {"火阵", 5, 6, 4, 6, "不能攻击己方部队。", ""},
      {"火计", 5, 6, 5, 5, "", "general_show_menu"},
      {"火计", 3, 4, 3, 4, "该地形无法施展火计", ""},
      {"小补给", 5, 6, 5, 6, "此技能不能用于敌方部队。", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + " at " + std::to_string(c.row) + "," + std::to_string(c.col));
    enemy->setRowAndCol(c.enemyRow, c.enemyCol);
    showMagic(mage, c.magic);
    ASSERT_TRUE(view->magicRangeLayer);
    ASSERT_TRUE(layerOf<battlemap::MagicRangeLayer>(view->magicRangeLayer)->boxAt(c.row, c.col));
    ui::TipUtils::reset();
    ui::TipUtils::install();
    log.clear();
    tapAt(*view, c.row, c.col);
    EXPECT_EQ(lastTip(), c.tip);
    EXPECT_EQ(log.lines(), *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // A refusal leaves the overlay; the way back to the menu removes it.
    EXPECT_EQ(static_cast<bool>(view->magicRangeLayer), !*c.event);
    EXPECT_EQ(mage->getCurrentMp(), mage->getMaxMp());
    view->hideAllView();
    advance(0.5);
  }
}

TEST_F(RangeOverlay, StrategyOverlaysMarkTheirSideAndShowTheAreaAroundTheCaster) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  mage->setRowAndCol(10, 4);
  foot->setRowAndCol(10, 5);
  enemy->setRowAndCol(9, 4);
  // A friendly strategy marks every unit in light blue, the caster included;
  // a hostile one every unit but the caster in light red.
  for (const auto& [id, friendly] : {std::pair{"小补给", true}, std::pair{"火阵", false}}) {
    SCOPED_TRACE(id);
    showMagic(mage, id);
    auto layer = layerOf<battlemap::MagicRangeLayer>(view->magicRangeLayer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(static_cast<bool>(layer->boxAt(10, 4)->colorBox), friendly);
    ASSERT_TRUE(layer->boxAt(10, 5)->colorBox);
    ASSERT_TRUE(layer->boxAt(9, 4)->colorBox);
    EXPECT_EQ(layer->boxAt(9, 4)->colorBox->getParent(), enemy.get());
    int marked = 0;
    for (const auto& box : layer->getBoxes()) marked += box->colorBox != nullptr;
    EXPECT_EQ(marked, friendly ? 3 : 2);
    // The hit area, aimed at the caster's own cell, one mark per cell.
    const auto area = mage->getMagicHitRange(magicRow(id), 10, 4, 10, 4);
    ASSERT_TRUE(area);
    EXPECT_EQ(layer->attackRangeBoxes.size(), area->size());
    const auto marks = layer->attackRangeBoxes;
    // Removing the overlay takes the marks off the units too.
    view->hideAllView();
    for (const auto& m : marks) EXPECT_FALSE(m->getParent());
    EXPECT_FALSE(layer->boxAt(9, 4)->colorBox);
  }
  // Without a hit area nothing is drawn.
  showMagic(mage, "火计");
  EXPECT_TRUE(layerOf<battlemap::MagicRangeLayer>(view->magicRangeLayer)->attackRangeBoxes.empty());
}

TEST_F(RangeOverlay, AHostileStrategyOnAnEnemyIsCastAndChargesItsMp) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr enemy = unitById("步兵6");
  GeneralPtr other = unitById("步兵7");
  mage->setRowAndCol(10, 4);
  enemy->setRowAndCol(8, 4);
  other->setRowAndCol(8, 5);
  log.watch({EC::GENERAL_HIDE_MAGIC_RANGE, EC::HIDE_MAGIC_PREVIEW});
  showMagic(mage, "火阵");
  tapAt(*view, 8, 4);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_hide_magic_range", "hide_magic_preview"}));
  EXPECT_FALSE(view->magicRangeLayer);
  advance(8);
  EXPECT_EQ(mage->getCurrentMp(), mage->getMaxMp() - battle::MagicAttack::getMpCost(*mage, magicRow("火阵")));
  EXPECT_TRUE(mage->isActionDone());
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(RangeOverlay, FireTrapsGoOnlyOnEmptyDryPassableCells) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr enemy = unitById("步兵6");
  view->setViewPosition(Vec2(-160, 0));
  log.watch({EC::GENERAL_SHOW_MENU, EC::MAGIC_ADD_FIRE, EC::GENERAL_ACTION_STOP});
  struct Case {
    int mageRow, mageCol;
    int row, col;
    const char* what;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {8, 15, 8, 15, "the caster's own cell", {"general_show_menu"}},
      {8, 15, 7, 14, "the river", {}},
      {8, 15, 9, 16, "a cell with a unit", {}},
      {8, 15, 8, 16, "a trap already", {}},
      {8, 9, 9, 9, "a gate", {}},
      {8, 9, 7, 9, "a plain", {"magic_add_fire", "general_action_stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mage->setRowAndCol(c.mageRow, c.mageCol);
    enemy->setRowAndCol(9, 16);
    battle::MapUtils::setTileType(8, 16, "火陷阱");
    battle::MapUtils::setCurrentGeneral(mage);
    showMagic(mage, "放火");
    ASSERT_TRUE(layerOf<battlemap::MagicRangeLayer>(view->magicRangeLayer)->boxAt(c.row, c.col));
    log.clear();
    tapAt(*view, c.row, c.col);
    EXPECT_EQ(log.lines(), c.events);
    if (log.count(EC::MAGIC_ADD_FIRE)) {
      // Column first, then row; the caster's action ends, no MP spent.
      const auto& fire = log.raised.front().args;
      EXPECT_EQ(battlemap::eventInt(fire, 0), c.col);
      EXPECT_EQ(battlemap::eventInt(fire, 1), c.row);
      EXPECT_EQ(battlemap::eventUnit(log.raised.back().args, 0), mage);
      EXPECT_EQ(mage->getCurrentMp(), mage->getMaxMp());
    }
    view->hideAllView();
    advance(0.5);
  }
}

TEST_F(RangeOverlay, ItemsGoOnTheUserAndItsAlliesAround) {
  auto view = start();
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr hero = unitById("主角");
  GeneralPtr enemy = unitById("步兵6");
  gd().addItem("恢复用豆", 2);
  foot->setRowAndCol(11, 5);
  hero->setRowAndCol(12, 6);  // a diagonal neighbour
  enemy->setRowAndCol(10, 5);
  log.watch({EC::GENERAL_SHOW_MENU, EC::GENERAL_HIDE_ITEM_RANGE});

  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ITEM_RANGE, foot, std::string("恢复用豆"));
  auto layer = layerOf<battlemap::ItemRangeLayer>(view->itemRangeLayer);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getBoxes().size(), 9u);
  // Every unit of the range is marked, whatever its side.
  for (auto [r, c] : {std::pair{11, 5}, std::pair{12, 6}, std::pair{10, 5}})
    EXPECT_TRUE(layer->boxAt(r, c)->colorBox) << r << "," << c;

  tapAt(*view, 10, 5);
  EXPECT_EQ(lastTip(), "此道具不能用于敌方部队。");
  tapAt(*view, 11, 4);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_show_menu"}));
  ASSERT_FALSE(view->itemRangeLayer);

  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ITEM_RANGE, foot, std::string("恢复用豆"));
  log.clear();
  tapAt(*view, 12, 6);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_hide_item_range"}));
  advance(4);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 1);
  EXPECT_TRUE(foot->isActionDone());

  // A user on the map's corner gets only the cells of the map.
  GeneralPtr mage = unitById("策士2");
  mage->setRowAndCol(14, 1);
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ITEM_RANGE, mage, std::string("恢复用豆"));
  EXPECT_EQ(layerOf<battlemap::ItemRangeLayer>(view->itemRangeLayer)->getBoxes().size(), 4u);
}

TEST_F(RangeOverlay, ABoxRepeatsItsActionForEveryPhaseOfOneTouch) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  tapCell(*view, 12, 3);
  ASSERT_TRUE(view->moveRangeLayer);
  // An ally's cell refuses with a tip at the touch, at each move and at the lift.
  std::vector<ui::TipUtils::TipBoxPtr> tips;
  const Vec2 p = cellCentre(*view, 12, 5);
  touchDown(p.x, p.y);
  tips.push_back(ui::TipUtils::lastTipBox());
  touchMove(p.x + 3, p.y);
  tips.push_back(ui::TipUtils::lastTipBox());
  touchMove(p.x + 6, p.y);
  tips.push_back(ui::TipUtils::lastTipBox());
  touchUp(p.x + 6, p.y);
  tips.push_back(ui::TipUtils::lastTipBox());
  EXPECT_EQ(std::set<ui::TipUtils::TipBoxPtr>(tips.begin(), tips.end()).size(), 4u);
  EXPECT_EQ(lastTip(), "因为有其他部队，所以不能移动。");
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
  // A move of a touch that began on an empty box walks once: the overlay is gone.
  const Vec2 q = cellCentre(*view, 11, 3);
  log.watch({EC::GENERAL_MOVE});
  touchDown(q.x, q.y);
  touchMove(q.x + 3, q.y);
  touchUp(q.x + 3, q.y);
  EXPECT_EQ(log.count(EC::GENERAL_MOVE), 1u);
}

TEST_F(RangeOverlay, OutsideTheRangeTheBareFieldIsIgnoredAndAnotherUnitCancelsTheMove) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr enemy = unitById("步兵6");
  enemy->setRowAndCol(9, 8);
  tapCell(*view, 12, 3);
  tapAt(*view, 10, 3);
  advance(1);
  ASSERT_EQ(hero->getRow(), 10);
  tapRow(*view, "攻击");
  ASSERT_TRUE(view->attackRangeLayer);
  // A tap on bare field outside the range: nothing changes.
  tapCell(*view, 12, 9);
  EXPECT_TRUE(view->attackRangeLayer);
  EXPECT_FALSE(view->tileView->isVisible());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), hero);
  // A tap on a unit outside the range: the move is taken back at once and
  // that unit is selected instead (an enemy shows no move boxes).
  tapCell(*view, 9, 8);
  EXPECT_FALSE(view->attackRangeLayer);
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
  EXPECT_FALSE(hero->isActionDone());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), enemy);
  EXPECT_FALSE(view->moveRangeLayer);
  EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(9, 8));
}

TEST_F(RangeOverlay, LongPressesOnTargetBoxesPreviewTheTargetAndItsArea) {
  // No gesture of the boxes calls these; they are checked as callable.
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  mage->setRowAndCol(10, 4);
  foot->setRowAndCol(10, 5);
  enemy->setRowAndCol(9, 4);

  showMagic(mage, "火阵");
  auto layer = layerOf<battlemap::MagicRangeLayer>(view->magicRangeLayer);
  ASSERT_TRUE(layer);
  layer->boxAt(9, 4)->onLongClicked();
  EXPECT_TRUE(view->magicPreviewView->isVisible());
  // The area marks now stand around the enemy's cell.
  const auto area = mage->getMagicHitRange(magicRow("火阵"), 9, 4, 10, 4);
  ASSERT_TRUE(area);
  ASSERT_EQ(layer->attackRangeBoxes.size(), area->size());
  // An ally under a hostile strategy: the tip, no preview change.
  core::EventMgr::triggerEvent(EC::HIDE_MAGIC_PREVIEW);
  layer->boxAt(10, 5)->onLongClicked();
  EXPECT_EQ(lastTip(), "不能攻击己方部队。");
  EXPECT_FALSE(view->magicPreviewView->isVisible());

  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ATTACK_RANGE, foot);
  auto attack = layerOf<battlemap::AttackRangeLayer>(view->attackRangeLayer);
  ASSERT_TRUE(attack);
  ASSERT_TRUE(attack->boxAt(9, 5));
  enemy->setRowAndCol(9, 5);
  attack->boxAt(9, 5)->onLongClicked();
  EXPECT_TRUE(view->attackPreviewView->isVisible());
  EXPECT_EQ(view->attackPreviewView->getPosition(), battle::MapUtils::getPosByRowAndCol(9, 6));
}

}  // namespace
}  // namespace map_test
