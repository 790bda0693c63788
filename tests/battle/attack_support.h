#pragma once
// Shared set-up of the physical attack tests: the unit tests' headless battle
// (a plain 10 x 8 map, a protagonist "凌霄", a fresh world and registry) with
// the attack fixture tables of tests/data/battle/attack, a strict scripted
// random source, win/loss checks that let the battle go on, and stand-ins for
// what the battle map answers: the input blocker (which does not nest), the
// speech bubble of CHAT_DIALOG and the result panel of SHOW_HURT_VIEW.
//
// Plain units of the fixture have equal stats: a hit chance of 65, critical
// and double chances of 20, no talent and no item that draws. A plain strike
// then draws, in order: the announcement's deadly-blow roll (1..10), the
// critical roll (1..99, < 20 is critical), per struck unit the hit roll
// (1..99, < 65 hits) and for a hit the critical damage roll (1..level), then
// the double-strike roll (1..99, < 20 strikes again; none for a counter).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/General.h"
#include "battle/NormalAttack.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Label.h"
#include "rules/BattleTables.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "unit_support.h"
#include "world/GameData.h"

namespace attack_test {

namespace EC = core::EventConst;
using battle::GeneralList;
using battle::GeneralPtr;
using battle::NormalAttack;
using Lines = std::vector<std::string>;

inline std::string attackDataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/battle/attack"; }

// Draws of the scripted source.
inline constexpr int NO_DEADLY = 10;  // the deadly-blow roll of the announcement fails
inline constexpr int NO_CRIT = 99;
inline constexpr int CRIT = 1;
inline constexpr int HIT = 1;
inline constexpr int MISS = 99;
inline constexpr int DAMAGE = 1;  // the critical damage roll
inline constexpr int NO_DOUBLE = 99;
inline constexpr int DOUBLE = 1;

class AttackTest : public unit_test::UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir(attackDataDir());
    rules::loadInfoTables();
    rules::loadBattleTables();
    rules::checkInfoTables();
    rules::checkBattleTables();
    // Reloading the rules forgot whose army "主角兵种" names.
    world::setGeneralWorld(world_);
    answerChecks(true);
    random_->setStrict(true);

    // The input blocker of the battle map: one layer, a second add changes
    // nothing and the first remove lifts it.
    stands_.add(EC::ADD_NONTOUCH_LAYER, [this](const core::EventArgs& a) {
      blocker = true;
      blockerLog.push_back("+" + core::eventArgOr<std::string>(a, 0, ""));
    });
    stands_.add(EC::REMOVE_NONTOUCH_LAYER, [this](const core::EventArgs& a) {
      blocker = false;
      blockerLog.push_back("-" + core::eventArgOr<std::string>(a, 0, ""));
    });
    // The speech bubble closes at once.
    stands_.add(EC::CHAT_DIALOG, [this](const core::EventArgs& a) {
      speeches.push_back(unit_test::unitArg(a, 0) + ":" + core::eventArgOr<std::string>(a, 1, ""));
      if (auto next = core::eventCallback(a, 2)) next();
    });
    // The result panel applies its entries as the battle map does: the
    // experience, MP, then HP, then the continuation (a unit that uses its
    // item when hurt raises it).
    stands_.add(EC::SHOW_HURT_VIEW, [this](const core::EventArgs& a) {
      ++hurtViews;
      battle::HurtEntries entries = core::eventArgOr<battle::HurtEntries>(a, 0, {});
      const bool isHurt = core::eventArgOr<bool>(a, 2, false);
      if (!isHurt) {
        if (const auto* one = core::eventArg<battle::HurtEntry>(a, 1)) entries = {*one};
      }
      for (const battle::HurtEntry& e : entries) {
        if (!e.general) continue;
        if (e.exp > 0 && e.general->isPlayer()) e.general->addExp(e.exp);
        if (e.mpDamge > 0) e.general->subMp(e.mpDamge);
        if (e.mpDamge < 0) e.general->addMp(-e.mpDamge);
        e.general->subHp(e.hpDamge);
      }
      if (auto next = core::eventCallback(a, 3)) next();
    });
    stands_.registerAll();

    log.watch({EC::MOVE_TO_NODE, EC::GENERAL_DIE, EC::GENERAL_ACTION_DONE, EC::PLOT_CHECK_CONDTION});
  }

  void TearDown() override {
    stands_.clear();
    UnitTest::TearDown();
  }

  // The attack entry as the unit's attack command and the AI prepare it: the
  // guided targets, the blocker, the recorded attack, then the sequence,
  // whose completion counts.
  std::shared_ptr<NormalAttack> attack(const GeneralPtr& attacker, const GeneralPtr& mainTarget,
                                       GeneralList targets = {}) {
    world::WarScratch& war = world::gameData().war;
    const int guided = attacker->getYinDaoCiShu();
    war.yindao[std::string(attacker->getGid())] = guided;
    if (guided > 0) {
      war.yindaoTargets.clear();
      for (const GeneralPtr& g : attacker->getAttackTargets())
        if (g != mainTarget && static_cast<int>(war.yindaoTargets.size()) < guided) war.yindaoTargets.push_back(g);
      war.yindaoIndex = 1;
    }
    core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, std::string("NormalAttack流程Start"));
    war.attacker = attacker;
    war.mainTarget = mainTarget;
    war.targets.assign(targets.begin(), targets.end());
    return NormalAttack::start(attacker, mainTarget, std::move(targets), [this] { ++completions; });
  }

  // Runs the clock frame by frame for `seconds` (long enough by default for
  // any exchange of these tests), noting the floating words that appear on
  // the map view.
  void playOut(double seconds = 8) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      noteWords();
      advanceFrames(1);
    }
    noteWords();
  }
  void noteWords() {
    for (const auto& child : bg_->getChildren()) {
      auto label = std::dynamic_pointer_cast<engine::Label>(child);
      if (!label) continue;
      bool known = false;
      for (const auto& w : seenLabels_) known = known || w.lock() == label;
      if (known) continue;
      seenLabels_.push_back(label);
      words.push_back(label->getString());
    }
  }

  void draws(std::initializer_list<int> values) { random_->pushInts(values); }

  // The sounds played, by file name.
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& c : audio().calls())
      if (c.op == "playEffect") out.push_back(c.path.substr(c.path.rfind('/') + 1));
    return out;
  }

  // How often an event was raised with the unit in its first slot.
  std::size_t countFor(std::string_view event, const GeneralPtr& g) const {
    std::size_t n = 0;
    for (const auto& r : log.raised)
      if (r.event == event && unit_test::unitArg(r.args, 0) == g->getId()) ++n;
    return n;
  }

  // Floating words in the order they appeared.
  Lines words;
  bool blocker = false;
  Lines blockerLog;
  Lines speeches;
  int completions = 0;
  int hurtViews = 0;

 private:
  core::EventTable stands_;
  std::vector<std::weak_ptr<engine::Label>> seenLabels_;
};

}  // namespace attack_test
