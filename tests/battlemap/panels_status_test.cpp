// The unit status panel a double tap opens: its content for each side, the
// terrain and its bonus, where it stands, the name's colouring by platform,
// and that the next view change closes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "panels_support.h"
#include "ui/UIConst.h"

namespace panels_test {
namespace {

namespace EC = core::EventConst;

// All tests but the double-tap one raise the status event themselves, so the touch quarter is
// given to the panel directly instead of being derived from a touch.
class StatusPanel : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    start();
  }

  std::shared_ptr<battlemap::GeneralTileView> panel() {
    return std::dynamic_pointer_cast<battlemap::GeneralTileView>(view->generalTileView);
  }

  // The first cell of the map with that terrain, in reading order.
  std::optional<std::pair<int, int>> cellOf(const std::string& terrain) {
    // Rows and columns count from 1 with the upper bounds included. The result is empty when the
    // map lacks the terrain, so callers check it before using the cell.
    for (int r = 1; r <= battle::MapUtils::getRows(); ++r)
      for (int c = 1; c <= battle::MapUtils::getCols(); ++c)
        if (battle::MapUtils::getTileName(r, c) == terrain) return std::make_pair(r, c);
    return std::nullopt;
  }

  // The cell is read from the unit at the time of the call, so a unit that has moved is simply
  // opened again. The defaults stand for the lower left quarter.
  void open(const GeneralPtr& g, bool isLeft = true, bool isBottom = true) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_TILE_VIEW, g, g->getRow(), g->getCol(), isLeft, isBottom);
  }
};

TEST_F(StatusPanel, EachSideShowsItsOwnBottomRow) {
  GeneralPtr p = put("澜川", 10, 5, 77, 9);
  GeneralPtr f = put("步兵3", 10, 7, 50, 5);
  GeneralPtr e = put("步兵6", 10, 9, 40, 3);
  p->addExp(35);

  struct Case {
    GeneralPtr unit;
    std::string desc;
    engine::Color4B descColour;
    bool expShown;
    engine::Color4B nameColour;
  };
  const std::vector<Case> table = {
      {p, "Exp", engine::Color4B(ui::FontWhiteColor), true, engine::Color4B(ui::FontRedColor)},
      {f, "友军", engine::Color4B(ui::FontOrangeColor), false, engine::Color4B(ui::FontOrangeColor)},
      {e, "敌军", engine::Color4B(ui::FontLightBlueColor), false, engine::Color4B(ui::FontBlueColor)},
  };
  // One panel serves the three sides in turn, so each pass also shows that nothing of the previous
  // unit is left over: the experience figure shown for the player must be gone for the friend.
  for (const Case& c : table) {
    open(c.unit);
    auto v = panel();
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(v->nameLabel->getString(), c.unit->getName());
    EXPECT_EQ(v->nameLabel->getTextColor(), c.nameColour) << c.desc;
    EXPECT_EQ(v->armyTypeLabel->getString(),
              c.unit->getProfessionName() + " Lv " + std::to_string(c.unit->getLevel()));
    EXPECT_EQ(v->hpLabel->getString(),
              std::to_string(c.unit->getCurrentHp()) + " / " + std::to_string(c.unit->getMaxHp()));
    EXPECT_NEAR(v->hpProgress->getPercent(), 100.0 * c.unit->getCurrentHp() / c.unit->getMaxHp(), 1e-3);
    EXPECT_NEAR(v->mpProgress->getPercent(), 100.0 * c.unit->getCurrentMp() / c.unit->getMaxMp(), 1e-3);
    // The prediction bars stay empty.
    EXPECT_FLOAT_EQ(v->hurtHpProgress->getPercent(), 0);
    EXPECT_FLOAT_EQ(v->healMpProgress->getPercent(), 0);
    EXPECT_EQ(v->descLabel->getString(), c.desc);
    EXPECT_EQ(v->descLabel->getTextColor(), c.descColour) << c.desc;
    EXPECT_EQ(v->expLabel->isVisible(), c.expShown) << c.desc;
  }
  // The loop ended on the enemy, so the hidden experience figure has to come back, reading 35.
  open(p);
  EXPECT_EQ(panel()->expLabel->getString(), "35");
  EXPECT_EQ(panel()->hpLabel->getString(), "77 / " + std::to_string(p->getMaxHp()));
}

TEST_F(StatusPanel, APlayerAtTheTopLevelReadsMax) {
  GeneralPtr p = put("澜川", 10, 5, 77, 9);
  // The level is set first, so the points are added at level 50, where the panel reads "Max"
  // instead of a figure.
  p->model->setLevel(50);
  p->addExp(100);
  open(p);
  EXPECT_EQ(panel()->descLabel->getString(), "Exp");
  EXPECT_EQ(panel()->expLabel->getString(), "Max");
}

TEST_F(StatusPanel, TheTerrainOfTheCellAndTheBonusOfTheArmyThere) {
  auto forest = cellOf("树林");
  auto plain = cellOf("平原");
  ASSERT_TRUE(forest && plain);
  // Infantry fights better in forests and has no bonus on the plain.
  GeneralPtr g = put("步兵1", forest->first, forest->second, 50, 5);
  open(g);
  EXPECT_EQ(panel()->tileNameLabel->getString(), "树林");
  EXPECT_EQ(panel()->tileAdditionLabel->getString(), "120%");
  // Only the cell changes between the two readings, so the step from 120% to 100% comes from the
  // terrain alone.
  g->setRowAndCol(plain->first, plain->second);
  open(g);
  EXPECT_EQ(panel()->tileNameLabel->getString(), "平原");
  EXPECT_EQ(panel()->tileAdditionLabel->getString(), "100%");
}

TEST_F(StatusPanel, ItStandsBesideTheUnitByTheTouchQuarterAndKeepsTheCurrentUnit) {
  GeneralPtr current = unitById("主角");
  battle::MapUtils::setCurrentGeneral(current);
  GeneralPtr g = put("步兵6", 9, 10, 40, 3);
  struct Case {
    bool isLeft, isBottom;
    int row, col;
  };
  // For a unit on (9, 10) the panel's corner goes to column 11, directly to its right, or to
  // column 6, which leaves columns 6 to 9 before the unit. Rows grow downwards: row 9 lets the
  // panel rise from the unit's own row, row 10 starts it one row lower.
  const std::vector<Case> table = {{true, true, 9, 11}, {true, false, 10, 11}, {false, true, 9, 6}, {false, false, 10, 6}};
  for (const Case& c : table) {
    open(g, c.isLeft, c.isBottom);
    EXPECT_EQ(panel()->getPosition(), battle::MapUtils::getPosByRowAndCol(c.row, c.col)) << c.isLeft << c.isBottom;
  }
  // Looking at 步兵6 four times must not replace the current unit set at the start.
  EXPECT_EQ(battle::asGeneral(battle::MapUtils::getCurrentGeneral()), current);
  // The select box marks the unit's cell.
  EXPECT_TRUE(view->selectBoxNode->isVisible());
  EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(9, 10));

  // Near the screen's edge it is kept on the screen.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Four columns to the left of column 2 would be column -2, beyond the map's left edge.
  GeneralPtr edge = put("步兵6", 6, 2, 40, 3);
  open(edge, false, false);
  // The panel's position is on the map while the limits are the screen's, so its bottom-left
  // corner is converted first; adding the height then gives its top.
  const engine::Vec2 corner = panel()->convertToWorldSpace(engine::Vec2(0, 0));
  EXPECT_GE(corner.x, 0);
  EXPECT_LE(corner.y + battlemap::GeneralTileView::DEFAULT_HEIGHT, screen.height);
}

TEST_F(StatusPanel, ADoubleTapOpensItAndTheNextViewChangeClosesIt) {
  GeneralPtr e = put("步兵6", 10, 5, 40, 3);
  const engine::Vec2 p = cellCentre(*view, 10, 5);
  tap(p.x, p.y);
  advance(0.1);
  tap(p.x, p.y);
  ASSERT_TRUE(panel()->isVisible());
  EXPECT_EQ(panel()->nameLabel->getString(), "步兵6");
  core::EventMgr::triggerEvent(EC::HIDE_ALL_VIEW);
  EXPECT_FALSE(panel()->isVisible());
}

TEST_F(StatusPanel, OffTheDesktopTheNameGetsAnOutlineInTheSideColour) {
  GeneralPtr p = put("澜川", 10, 5, 77, 9);
  for (const char* platform : {"windows", "mac", "linux"}) {
    engine::setPlatformName(platform);
    // Each platform name is set before the panel is opened, since opening is what styles the
    // label.
    open(p);
    EXPECT_EQ(panel()->nameLabel->getOutlineSize(), 0) << platform;
    EXPECT_EQ(panel()->nameLabel->getTextColor(), engine::Color4B(ui::FontRedColor)) << platform;
  }
  engine::setPlatformName("android");
  open(p);
  // The side colour moves from the text to the outline, so the text itself must now have another
  // colour.
  EXPECT_EQ(panel()->nameLabel->getOutlineSize(), 2);
  EXPECT_EQ(panel()->nameLabel->getOutlineColor(), engine::Color4B(ui::FontRedColor));
  EXPECT_NE(panel()->nameLabel->getTextColor(), engine::Color4B(ui::FontRedColor));
}

}  // namespace
}  // namespace panels_test
