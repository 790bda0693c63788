#pragma once
// Shared set-up of the strategy, effect, item and duel tests: the unit test
// world over the fixture tables of tests/data/battle/magic (the unit tables
// with the strategies, statuses and consumables these sequences use), a
// random source scripted by the bounds of each draw, a running battle round
// with its weather, an inventory that the item rules and the world state
// share, the win/loss check going on, and a stand-in for the battle map's
// result panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/General.h"
#include "battle/MagicAttack.h"
#include "core/EventConst.h"
#include "core/Random.h"
#include "unit_support.h"
#include "world/GameData.h"
#include "world/WeatherMgr.h"

namespace magic_test {

inline std::string magicDataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/battle/magic"; }

// Whole-number draws answer from a queue kept per bounds (lo, hi); a draw
// with nothing queued answers its upper bound, so every "draw(1, n) == 1"
// chance fails and a hit roll (1 .. 99) succeeds only on a sure rate.
// Fractions answer 0.99. Every whole-number draw is recorded.
class BoundsRandom : public core::RandomSource {
 public:
  struct Draw {
    int lo, hi, value;
  };

  void push(int lo, int hi, std::initializer_list<int> values) {
    auto& q = queues_[{lo, hi}];
    q.insert(q.end(), values.begin(), values.end());
  }
  // Hit rolls of the chance rolls (a draw of 1 .. 99): true hits, false misses.
  void rolls(std::initializer_list<bool> outcomes) {
    for (bool hit : outcomes) push(1, 99, {hit ? 1 : 99});
  }
  std::size_t pending(int lo, int hi) const {
    auto it = queues_.find({lo, hi});
    return it == queues_.end() ? 0 : it->second.size();
  }
  std::size_t count(int lo, int hi) const {
    return static_cast<std::size_t>(
        std::count_if(draws.begin(), draws.end(), [&](const Draw& d) { return d.lo == lo && d.hi == hi; }));
  }

  double fraction() override { return 0.99; }
  int integer(int lo, int hi) override {
    int value = hi;
    auto it = queues_.find({lo, hi});
    if (it != queues_.end() && !it->second.empty()) {
      value = std::clamp(it->second.front(), lo, hi);
      it->second.pop_front();
    }
    draws.push_back({lo, hi, value});
    return value;
  }

  std::vector<Draw> draws;

 private:
  std::map<std::pair<int, int>, std::deque<int>> queues_;
};

// The general records read the stock through the world state's inventory,
// as in the game.
class StockWorld : public world::BasicGeneralWorld {
 public:
  int getConsumeItemCountById(std::string_view itemId) const override {
    const auto& items = world::gameData().consumeItems;
    auto it = items.find(itemId);
    return it == items.end() ? 0 : it->second;
  }
};

// One SHOW_HURT_VIEW the stand-in panel took.
struct HurtView {
  battle::HurtEntries hurters;
  bool isHurt = false;
};

class MagicTest : public unit_test::UnitTest {
 protected:
  // The stand-in panel applies each entry 0.4 s after it is shown, as the
  // battle map's does.
  static constexpr double kPanelTime = 0.4;

  void SetUp() override {
    UnitTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir(magicDataDir());
    rules::loadInfoTables();
    rules::loadBattleTables();
    rules::checkInfoTables();
    rules::checkBattleTables();

    auto stock = std::make_shared<StockWorld>();
    stock->protagonist = world_->protagonist;
    world_ = stock;
    world::setGeneralWorld(world_);

    random = std::make_shared<BoundsRandom>();
    core::setRandomSource(random);

    world::GameData& gd = world::gameData();
    gd.battleInfo = world::BattleInfo{};
    gd.weatherMgr = std::make_shared<world::WeatherMgr>(std::vector<std::string>{"晴", "晴", "晴"});

    loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
             "..........", ".........."});
    answerChecks(true);
    panel_.add(core::EventConst::SHOW_HURT_VIEW, [this](const core::EventArgs& a) { showHurtView(a); });
    panel_.registerAll();
  }

  void TearDown() override {
    panel_.clear();
    UnitTest::TearDown();
  }

  // A new battle map with a fresh registry, so that no record of an earlier
  // case carries over.
  void freshMap(const std::vector<std::string>& rows) {
    loadMap(rows);
    world::GeneralDataMgr::reset();
  }

  // Sets the weather of the running round.
  void setWeather(const std::string& weather) { world::gameData().setWeather(weather); }

  // The strategy row of the fixture tables.
  static const rules::MagicInfoRow& row(const std::string& name) {
    const rules::MagicInfoRow* r = rules::InfoUtil::getMagicConfig(name);
    EXPECT_NE(r, nullptr) << name;
    return *r;
  }

  // Casts and counts the caller's callbacks in `done`.
  std::shared_ptr<battle::MagicAttack> cast(const battle::GeneralPtr& caster, const std::string& name,
                                            const battle::GeneralPtr& mainTarget, battle::GeneralList targets = {},
                                            bool isCalc = true) {
    return battle::MagicAttack::start(caster, row(name), mainTarget, std::move(targets), [this] { ++done; },
                                      isCalc);
  }

  // Long enough for any cast of these tests, its combo and its death steps.
  void settle() { advance(8); }

  // The reasons of the input blocker's raises and lifts, in order ("+" / "-").
  std::vector<std::string> blockerLines() const {
    std::vector<std::string> out;
    for (const unit_test::Raised& r : log.raised) {
      const std::string* reason = core::eventArg<std::string>(r.args, 0);
      if (r.event == core::EventConst::ADD_NONTOUCH_LAYER) out.push_back("+" + (reason ? *reason : ""));
      if (r.event == core::EventConst::REMOVE_NONTOUCH_LAYER) out.push_back("-" + (reason ? *reason : ""));
    }
    return out;
  }

  std::shared_ptr<BoundsRandom> random;
  std::vector<HurtView> hurtViews;
  int done = 0;

 private:
  void showHurtView(const core::EventArgs& a) {
    HurtView view;
    view.isHurt = core::eventArgOr<bool>(a, 2, false);
    if (view.isHurt) {
      view.hurters = core::eventArgOr<battle::HurtEntries>(a, 0, {});
    } else if (const auto* entry = core::eventArg<battle::HurtEntry>(a, 1)) {
      view.hurters.push_back(*entry);
    }
    hurtViews.push_back(view);
    applyFrom(std::make_shared<HurtView>(view), 0, core::eventCallback(a, 3));
  }

  // Experience (single-entry form), MP, then HP with its continuation.
  void applyFrom(std::shared_ptr<HurtView> view, std::size_t i, std::function<void()> finalCallback) {
    if (i >= view->hurters.size()) {
      if (finalCallback) finalCallback();
      return;
    }
    bg_->scheduleOnce(
        [this, view, i, finalCallback] {
          const battle::HurtEntry& e = view->hurters[i];
          if (!view->isHurt && e.general->isPlayer() && e.exp > 0) e.general->addExp(e.exp);
          if (e.mpDamge > 0) e.general->subMp(e.mpDamge);
          if (e.mpDamge < 0) e.general->addMp(-e.mpDamge);
          e.general->subHp(e.hpDamge, [this, view, i, finalCallback] { applyFrom(view, i + 1, finalCallback); });
        },
        static_cast<float>(kPanelTime), "panel." + std::to_string(++panelCalls_));
  }

  core::EventTable panel_;
  int panelCalls_ = 0;
};

}  // namespace magic_test
