// Two small armies fight to the end on a fixture map with no map view: each
// phase gives its side's units their turn begin, then every unit that can
// still act closes in on the nearest opponent and attacks, casts, or uses an
// item on itself. The win/loss check ends the battle when a side has no unit
// left. Every step must complete (no chain left waiting), no error may reach
// the error hook, and the units must stay consistent throughout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "battle/General.h"
#include "battle/MapUtils.h"
#include "magic_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralList;
using battle::GeneralPtr;
using magic_test::MagicTest;

class DuelTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    core::setRandomSource(std::make_shared<core::SeededRandom>(20240611));
    // A versus-style check: the battle ends when a side has no unit left.
    checks_.add(EC::PLOT_CHECK_CONDTION, [this](const core::EventArgs& a) {
      if (side("player").empty() || side("enemy").empty()) {
        over = true;
        return;
      }
      if (auto next = core::eventCallback(a, 0)) next();
    });
    answerChecks(false);  // the fixture's own check answers nothing here
    checks_.registerAll();
    actions_.add(EC::GENERAL_ACTION_DONE, [this](const core::EventArgs& a) {
      if (const auto* g = core::eventArg<GeneralPtr>(a, 0)) ++actionEnds[(*g)->getId()];
    });
    actions_.registerAll();
  }

  void TearDown() override {
    checks_.clear();
    actions_.clear();
    MagicTest::TearDown();
  }

  // Shown living units of a side, in registry order.
  GeneralList side(const std::string& name) const {
    GeneralList out;
    for (const GeneralPtr& g : units_)
      if (g->getSide() == name && g->isAlive() && g->isVisible()) out.push_back(g);
    return out;
  }

  // Runs the clock until the flag is set (or the battle is over); false when
  // it never comes.
  bool runUntil(const bool& flag, double limit = 20) {
    for (double t = 0; t < limit; t += 0.1) {
      if (flag || over) return true;
      advance(0.1);
    }
    return flag || over;
  }

  GeneralPtr nearestOpponent(const GeneralPtr& unit) const {
    GeneralPtr best;
    int bestDistance = 0;
    for (const GeneralPtr& g : side(unit->isEnemy() ? "player" : "enemy")) {
      const int d = std::abs(g->getRow() - unit->getRow()) + std::abs(g->getCol() - unit->getCol());
      if (!best || d < bestDistance) {
        best = g;
        bestDistance = d;
      }
    }
    return best;
  }

  // Steps onto the first free cell near the target from which `reaches`
  // holds (or stays where it is when it already does).
  void closeIn(const GeneralPtr& unit, const GeneralPtr& target,
               const std::function<bool(int row, int col)>& reaches) {
    if (reaches(unit->getRow(), unit->getCol())) return;
    for (int d = 1; d <= 4; ++d)
      for (int row = target->getRow() - d; row <= target->getRow() + d; ++row)
        for (int col = target->getCol() - d; col <= target->getCol() + d; ++col) {
          if (std::abs(row - target->getRow()) + std::abs(col - target->getCol()) != d) continue;
          if (!battle::MapUtils::canPutGeneral(row, col) || !reaches(row, col)) continue;
          unit->setRowAndCol(row, col);
          return;
        }
  }

  // One unit's action; the flag is set when its action has ended.
  void act(const GeneralPtr& unit, int turn) {
    GeneralPtr target = nearestOpponent(unit);
    if (!target) return;
    const std::string id = unit->getId();
    const int ends = actionEnds[id];
    bool ended = false;
    core::EventTable watch;
    watch.add(EC::GENERAL_ACTION_DONE, [&](const core::EventArgs& a) {
      if (const auto* g = core::eventArg<GeneralPtr>(a, 0); g && *g == unit) ended = true;
    });
    watch.registerAll();

    if (unit->isPlayer() && unit->getCurrentHp() * 5 < unit->getMaxHp() * 2 &&
        world::gameData().consumeItems.contains("恢复用豆")) {
      unit->useItem(unit, "恢复用豆");
      ++items;
    } else if (unit->getArmyCategory() == "wen" && turn % 2 == 1) {
      // Every other turn a strategist casts from its list instead.
      const rules::MagicInfoRow& confuse = row("谎报");
      closeIn(unit, target, [&](int r, int c) {
        for (const auto& cell : unit->getMagicRange(confuse, r, c))
          if (cell.row == target->getRow() && cell.col == target->getCol()) return true;
        return false;
      });
      unit->magic(confuse, target, {target});
      ++casts;
    } else {
      closeIn(unit, target, [&](int r, int c) { return unit->isInAttackRange(*target, r, c).has_value(); });
      unit->attack(target, unit->getHitTargets(target->getRow(), target->getCol()));
      ++(unit->getArmyCategory() == "wen" ? casts : attacks);
    }
    ASSERT_TRUE(runUntil(ended)) << id << " never ended its action";
    advance(1.5);  // the death steps of the action run on after its end
    if (!over) {
      EXPECT_EQ(actionEnds[id], ends + 1) << id;
    }
  }

  void checkUnits() {
    for (const GeneralPtr& g : units_) {
      SCOPED_TRACE(g->getId());
      EXPECT_GE(g->getCurrentHp(), 0);
      EXPECT_LE(g->getCurrentHp(), g->getMaxHp());
      EXPECT_GE(g->getCurrentMp(), 0);
      EXPECT_LE(g->getCurrentMp(), g->getMaxMp());
      EXPECT_GE(g->battleModel->nuqi, 0);
      EXPECT_LE(g->battleModel->ruiqi, 100);
      // No fallen unit stays on the field (the one whose death check ends
      // the battle goes with the battle map).
      if (g->isDie() && !over) {
        EXPECT_FALSE(g->isVisible());
      }
    }
  }

  bool over = false;
  std::map<std::string, int> actionEnds;
  int attacks = 0, casts = 0, items = 0, turnBegins = 0;

 private:
  core::EventTable checks_, actions_;
};

TEST_F(DuelTest, TwoSmallArmiesFightToTheEnd) {
  freshMap({"..........", "....f.....", "..m....w..", "..........", ".....v....", "...f......",
            "..........", ".........."});
  world::gameData().consumeItems["恢复用豆"] = 2;
  addUnit("步兵1", "player", 7, 2);
  addUnit("策士1", "player", 8, 3);
  addUnit("弓兵1", "player", 8, 1);
  addUnit("骑兵1", "enemy", 1, 8);
  addUnit("步兵2", "enemy", 2, 9);
  addUnit("舞娘1", "enemy", 1, 10);

  int turn = 0;
  for (int round = 1; round <= 12 && !over; ++round) {
    for (const char* name : {"player", "enemy"}) {
      if (over) break;
      // The opening player phase has no turn begin.
      if (round > 1 || std::string(name) != "player") {
        for (const GeneralPtr& g : side(name)) {
          bool begun = false;
          g->turnBegin([&] { begun = true; });
          ++turnBegins;
          ASSERT_TRUE(runUntil(begun)) << g->getId() << " never finished its turn begin";
          if (over) break;
        }
      }
      for (const GeneralPtr& g : side(name)) {
        if (over) break;
        if (!g->isAlive() || !g->isVisible() || !g->canDoAction()) continue;
        act(g, ++turn);
        checkUnits();
      }
      for (const GeneralPtr& g : side(name)) g->refreshAction();
    }
  }

  EXPECT_TRUE(over) << "neither side was beaten in twelve rounds";
  EXPECT_TRUE(side("player").empty() || side("enemy").empty());
  EXPECT_TRUE(reportedErrors().empty()) << reportedErrors().front();
  // Every kind of step was played.
  EXPECT_GT(attacks, 0);
  EXPECT_GT(casts, 0);
  EXPECT_GT(items, 0);
  EXPECT_GT(turnBegins, 0);
  advance(3);
  checkUnits();
}

}  // namespace
