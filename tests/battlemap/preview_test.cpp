// The attack and strategy previews: where the panel stands beside its target
// (and that it stays on screen), hiding only a panel that shows, and the
// figures of both previews from the damage, heal and hit formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/GeneralUtils.h"
#include "menu_support.h"
#include "rules/MagicInfo.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;
using engine::Vec2;

// The two tests of the figures compare the panel with the battle formulas called again on the same
// units, not with fixed numbers, so a change of the rules tables does not by itself upset them.
class Preview : public MenuTest {
 protected:
  std::shared_ptr<battlemap::AttackPreviewView> attackPanel(const battlemap::MapView& view) {
    return std::dynamic_pointer_cast<battlemap::AttackPreviewView>(view.attackPreviewView);
  }
  std::shared_ptr<battlemap::MagicPreviewView> magicPanel(const battlemap::MapView& view) {
    return std::dynamic_pointer_cast<battlemap::MagicPreviewView>(view.magicPreviewView);
  }
  // The same stream of draws for the panel and for the expected figures.
  void reseed() { core::setRandomSource(std::make_shared<core::ScriptedRandom>(7)); }
  // Rounds down, so 12.9 reads 12. A negative value would move away from zero (-12.9 gives -13),
  // so a gain has to be made positive before it comes here.
  static std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }
};

TEST_F(Preview, ThePanelStandsBesideItsTargetOnTheSideOfTheScreensCentre) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr enemy = unitById("步兵6");
  auto panel = attackPanel(*view);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isVisible());
  // As a child of the map picture, the panel has its position in map coordinates, which is what
  // the table below lists.
  EXPECT_EQ(panel->getParent(), view->bg.get());
  EXPECT_EQ(panel->getLocalZOrder(), battlemap::MapViewConst::ZORDER_ATTACK_PREVIEW_VIEW);

  struct Case {
    Vec2 viewPosition;
    int row, col;
    Vec2 corner;  // on the map
    const char* where;
  };
  // The target on (10, 5) gets the panel from column 6 on; the one on (3, 12) gets it from column
  // 8, which leaves columns 8 to 11, with row 4 as the lower row. In the last case the corner
  // would lie at 480: 480 + 96 = 576 passes the top at 533 by 43, so it comes down to 437.
  const std::vector<Case> cases = {
      {{0, 0}, 10, 5, battle::MapUtils::getPosByRowAndCol(10, 6), "lower left: to its right, its row and above"},
      {{0, 0}, 3, 12, battle::MapUtils::getPosByRowAndCol(4, 8), "upper right: to its left, its row and below"},
      // The panel would rise past the screen's top by 43 px: kept inside.
      {{0, 139}, 3, 12, Vec2(336, 533 - 96), "upper right with the top row beyond the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The side depends on where the target lies on the screen, so both the scroll and the cell are
    // set before the event is raised.
    view->setViewPosition(c.viewPosition);
    enemy->setRowAndCol(c.row, c.col);
    core::EventMgr::triggerEvent(EC::SHOW_ATTACK_PREVIEW, hero, enemy);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getPosition(), c.corner);
    EXPECT_TRUE(view->selectBoxNode->isVisible());
    EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(c.row, c.col));
  }

  // Hiding a hidden panel leaves the select box alone; hiding a shown one
  // takes both away. The hide-all step hides it too.
  core::EventMgr::triggerEvent(EC::HIDE_ATTACK_PREVIEW);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(view->selectBoxNode->isVisible());
  // The select box is brought back by hand while both panels are hidden; a hide that acted
  // regardless would take it away again.
  view->showSelectBox(0, 0);
  core::EventMgr::triggerEvent(EC::HIDE_ATTACK_PREVIEW);
  core::EventMgr::triggerEvent(EC::HIDE_MAGIC_PREVIEW);
  EXPECT_TRUE(view->selectBoxNode->isVisible());
  core::EventMgr::triggerEvent(EC::SHOW_MAGIC_PREVIEW, hero, enemy, *rules::MagicInfo().find("落石"));
  EXPECT_TRUE(magicPanel(*view)->isVisible());
  view->hideAllView();
  EXPECT_FALSE(magicPanel(*view)->isVisible());
}

TEST_F(Preview, TheAttackPreviewShowsTheEstimatedLossAndTheHitChance) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr enemy = unitById("步兵6");
  enemy->setRowAndCol(11, 3);
  // Multiplied before dividing, since 3 / 4 alone is 0 in integers. A unit short of full HP also
  // tells the present HP apart from a bar that is merely full.
  enemy->battleModel->setHp(enemy->getMaxHp() * 3 / 4);
  auto panel = attackPanel(*view);

  // Both reseeds are needed: the panel and the direct call below must start from the same point of
  // the random stream, or a draw in the formula could give them different estimates.
  reseed();
  core::EventMgr::triggerEvent(EC::SHOW_ATTACK_PREVIEW, hero, enemy);
  reseed();
  const auto info = battle::GeneralUtils::calcAttackDamge(hero.get(), enemy.get());
  ASSERT_TRUE(info);
  // The checks below take the loss off the HP bar, which would not fit a hit that drains MP.
  ASSERT_NE(info->type, "mp");
  const double hp = static_cast<double>(enemy->getCurrentHp()) / enemy->getMaxHp() * 100;
  const double mp = static_cast<double>(enemy->getCurrentMp()) / enemy->getMaxMp() * 100;
  // A loss of 0 would make the two HP bars equal and the comparison empty.
  ASSERT_GT(info->estimatedDamgePercentLimit, 0);

  EXPECT_EQ(panel->nameLabel->getString(), enemy->getName());
  EXPECT_EQ(panel->nameLabel->getTextColor(), engine::Color4B(ui::FontBlueColor));
  EXPECT_EQ(panel->armyTypeLabel->getString(), enemy->getProfessionName() + " Lv " + std::to_string(enemy->getLevel()));
  EXPECT_EQ(panel->hpLabel->getString(),
            std::to_string(enemy->getCurrentHp()) + " / " + std::to_string(enemy->getMaxHp()));
  // The main bar shows what is left after the hit and the hurt bar the HP before it. At 75 percent
  // and a loss of 20 they read 55 and 75, and the gap between them is the loss.
  EXPECT_FLOAT_EQ(panel->hpProgress->getPercent(), static_cast<float>(hp - info->estimatedDamgePercentLimit));
  EXPECT_FLOAT_EQ(panel->hurtHpProgress->getPercent(), static_cast<float>(hp));
  EXPECT_FLOAT_EQ(panel->mpProgress->getPercent(), static_cast<float>(mp));
  EXPECT_FLOAT_EQ(panel->hurtMpProgress->getPercent(), 0);
  EXPECT_FLOAT_EQ(panel->healHpProgress->getPercent(), 0);
  EXPECT_EQ(panel->hurtLabel->getString(), "损伤");
  EXPECT_EQ(panel->hurtValueLabel->getString(), whole(info->estimatedDamgeLimit));
  EXPECT_EQ(panel->hitrateLabel->getString(), "命中");
  EXPECT_EQ(panel->hitrateValueLabel->getString(),
            std::to_string(battle::GeneralUtils::calcAttackHitrate(*hero, *enemy)) + "%");
}

TEST_F(Preview, TheStrategyPreviewFollowsTheHurtTypeOfTheRow) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  GeneralPtr enemy = unitById("步兵6");
  enemy->setRowAndCol(11, 4);
  // Half-filled bars leave room for a loss and a gain alike; on a full one a heal would have
  // nothing to add.
  enemy->battleModel->setHp(enemy->getMaxHp() / 2);
  foot->battleModel->setHp(foot->getMaxHp() / 2);
  foot->subMp(foot->getCurrentMp() / 2);
  auto panel = magicPanel(*view);

  // MP rows take their amount from a formula of the row, as the heal does.
  rules::MagicInfoRow drain = *rules::MagicInfo().find("小补给");
  // The two rows are copies, so changing them leaves the strategy table as it was.
  drain.type = "mountain";
  drain.hurtType = "subMp";
  rules::MagicInfoRow refill = *rules::MagicInfo().find("小补给");
  refill.hurtType = "addMp";

  enum class Bars { HpLoss, HpGain, MpLoss, MpGain, None };
  struct Case {
    rules::MagicInfoRow row;
    GeneralPtr target;
    Bars bars;
    const char* caption;
    engine::Color3B captionColor;
    bool showsAmount;
    bool gain;
    const char* hitCaption;
    bool alwaysHits;
  };
  const engine::Color3B hurt = battlemap::MapViewConst::HURT_LABEL_COLOR;
  const engine::Color3B heal = battlemap::MapViewConst::HEAL_LABEL_COLOR;
  // Only the HP heal reads a fixed 100%; the row that restores MP shares its "效果" caption but
  // shows the computed chance. 神兵策 has no amount, so its value label is hidden.
  const std::vector<Case> cases = {
      {*rules::MagicInfo().find("落石"), enemy, Bars::HpLoss, "损伤", hurt, true, false, "命中", false},
      {*rules::MagicInfo().find("小补给"), foot, Bars::HpGain, "恢复HP", heal, true, true, "效果", true},
      {drain, enemy, Bars::MpLoss, "损伤", hurt, true, false, "命中", false},
      {refill, foot, Bars::MpGain, "恢复MP", heal, true, true, "效果", false},
      {*rules::MagicInfo().find("神兵策"), foot, Bars::None, "强化", hurt, false, false, "命中", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name + " " + c.row.hurtType.value_or("-"));
    reseed();
    core::EventMgr::triggerEvent(EC::SHOW_MAGIC_PREVIEW, mage, c.target, c.row);
    reseed();
    const battle::damgeInfo info = battle::GeneralUtils::calcMagicDamge(*mage, *c.target, c.row);
    // The chance is worked out right after the amount with no reseed between, so any draws the two
    // make continue one stream. Swapping the calls could change both figures.
    const int hitrate = battle::GeneralUtils::calcMagicHitrate(*mage, *c.target, c.row);
    const float hp = static_cast<float>(c.target->getCurrentHp()) / c.target->getMaxHp() * 100;
    const float mp = static_cast<float>(c.target->getCurrentMp()) / c.target->getMaxMp() * 100;
    const float pct = static_cast<float>(info.estimatedDamgePercentLimit);
    if (c.bars != Bars::None) {
      ASSERT_GT(pct, 0);
    }

    // Only a loss lowers the main bar. From 50 percent with an estimate of 20, a loss gives 30 in
    // front of 50, while a gain keeps the main bar at 50 and puts the heal bar at 70.
    const float hpValue = c.bars == Bars::HpLoss ? hp - pct : hp;
    const float mpValue = c.bars == Bars::MpLoss ? mp - pct : mp;
    EXPECT_FLOAT_EQ(panel->hpProgress->getPercent(), hpValue);
    EXPECT_FLOAT_EQ(panel->hurtHpProgress->getPercent(), c.bars == Bars::HpLoss ? hp : 0);
    EXPECT_FLOAT_EQ(panel->healHpProgress->getPercent(), c.bars == Bars::HpGain ? std::min(100.0f, hp + pct) : 0);
    EXPECT_FLOAT_EQ(panel->mpProgress->getPercent(), mpValue);
    EXPECT_FLOAT_EQ(panel->hurtMpProgress->getPercent(), c.bars == Bars::MpLoss ? mp : 0);
    EXPECT_FLOAT_EQ(panel->healMpProgress->getPercent(), c.bars == Bars::MpGain ? std::min(100.0f, mp + pct) : 0);

    EXPECT_EQ(panel->hurtLabel->getString(), c.caption);
    EXPECT_EQ(panel->hurtLabel->getTextColor(), engine::Color4B(c.captionColor));
    EXPECT_EQ(panel->hurtValueLabel->isVisible(), c.showsAmount);
    if (c.showsAmount) {
      // A gain comes out of the formula as negative damage, so its sign is turned to get the
      // positive figure on the label.
      const double amount = c.gain ? -info.estimatedDamgeLimit : info.estimatedDamgeLimit;
      EXPECT_GT(amount, 0);
      EXPECT_EQ(panel->hurtValueLabel->getString(), whole(amount));
    }
    EXPECT_EQ(panel->hitrateLabel->getString(), c.hitCaption);
    EXPECT_EQ(panel->hitrateValueLabel->getString(), c.alwaysHits ? "100%" : std::to_string(hitrate) + "%");
  }
}

TEST_F(Preview, AHealBarNeverReachesPastAFullBar) {
  auto view = start();
  GeneralPtr mage = unitById("策士2");
  GeneralPtr foot = unitById("步兵1");
  // One point is missing, so a heal of any larger size has to be cut down to 1, and the result no
  // longer depends on the random draw.
  foot->battleModel->setHp(foot->getMaxHp() - 1);
  core::EventMgr::triggerEvent(EC::SHOW_MAGIC_PREVIEW, mage, foot, *rules::MagicInfo().find("小补给"));
  auto panel = magicPanel(*view);
  const float hp = static_cast<float>(foot->getCurrentHp()) / foot->getMaxHp() * 100;
  EXPECT_FLOAT_EQ(panel->hpProgress->getPercent(), hp);
  EXPECT_GE(panel->healHpProgress->getPercent(), hp);
  EXPECT_LE(panel->healHpProgress->getPercent(), 100);
  // The gain shown is the one that fits: a single point.
  EXPECT_EQ(panel->hurtValueLabel->getString(), "1");
}

}  // namespace
}  // namespace map_test
