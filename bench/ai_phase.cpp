// The AI's decisions for a whole enemy phase: 5 to 30 enemy units against as
// many of the player's camp on a 40 x 40 battle map with rough and impassable
// terrain, the shipped rule tables, headless. The argument is the number of
// units a side.
//
// BM_AiPhasePlanning plans every unit in acting order, each seeing the moves
// of those before it (a unit's move is applied to the grid at once, as the
// map view's walk would leave it); nothing is animated.
// BM_AiPhaseOnTheClock runs the phase itself, with sequences and the map
// view's move standing in at once, on the virtual clock (the 0.2 s action
// ends included, whole frames of the scheduler).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/AiMgr.h"
#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/tmx/TmxMap.h"
#include "rules/RuleData.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

constexpr int kSize = 40;

struct Phase {
  std::unique_ptr<engine::Application> app;
  engine::ScenePtr scene;
  engine::NodePtr bg;
  battle::GeneralList enemies, players;
  std::vector<battle::Cell> startCells;
  core::EventTable handlers;
  int units = 0;
  bool ok = false;

  Phase() {
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    engine::AppConfig config;
    config.headless = true;
    app = std::make_unique<engine::Application>(config);
    if (!app->init()) return;
    // The sound asked for over thousands of phases is not kept.
    engine::setAudioEngine(engine::createSilentAudioEngine());
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);

    rules::setDataDir("");
    rules::loadRuleData();
    core::seedRandom(5);
    world::GameData::init();
    battle::installBattleServices();
    ai::AiMgr::init();

    // A fifth of the cells rough or impassable terrain, fixed seed.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> pick(0, 19);
    engine::tmx::TmxMap map;
    map.width = map.height = kSize;
    map.tileWidth = map.tileHeight = 48;
    const char* terrains[] = {"树林", "山地", "村庄", "城墙"};
    for (const char* t : terrains) {
      engine::tmx::TmxLayer layer;
      layer.name = t;
      layer.width = layer.height = kSize;
      layer.gids.assign(kSize * kSize, 0);
      map.layers.push_back(std::move(layer));
    }
    for (int i = 0; i < kSize * kSize; ++i) {
      const int roll = pick(gen);
      if (roll < 4) map.layers[roll].gids[i] = 1;
    }
    battle::MapUtils::initLevel(map, "bench.tmx");
    bg = engine::Node::create();
    scene->addChild(bg);
    world::gameData().bg = bg;

    handlers.add(core::EventConst::GENERAL_AI_MOVE, [](const core::EventArgs& a) {
      if (const auto* g = core::eventArg<battle::GeneralPtr>(a, 0))
        (*g)->setRowAndColOnly(core::eventArgOr<int>(a, 1, 0), core::eventArgOr<int>(a, 2, 0));
      if (auto next = core::eventCallback(a, 3)) next();
    });
    for (std::string_view e : {core::EventConst::PLOT_CHECK_CONDTION, core::EventConst::PLOT_CHECK_CONDTION2})
      handlers.add(e, [](const core::EventArgs& a) {
        if (auto next = core::eventCallback(a, 0)) next();
      });
    handlers.registerAll();
    core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
    ok = true;
  }

  // n units a side, placed the same way for every n: the player's camp in
  // the top half, the enemies below, the two fronts a few rows apart so that
  // some units strike and others march.
  void populate(int n) {
    if (n == units) return;
    for (const auto& g : enemies) g->removeFromParent();
    for (const auto& g : players) g->removeFromParent();
    enemies.clear();
    players.clear();
    startCells.clear();
    battle::MapUtils::clearGenerals();
    world::GeneralDataMgr::unregAllGeneralBattleDatas();
    std::mt19937 gen(11);
    const char* enemyTypes[] = {"步兵", "骑兵", "弓兵", "策士", "步兵", "骑兵", "医士", "弓兵", "步兵", "骑兵"};
    const char* playerTypes[] = {"步兵", "骑兵", "弓兵", "策士", "弩兵"};
    std::uniform_int_distribution<int> col(1, kSize);
    auto place = [&](const std::string& uid, const char* side, int rowLo, int rowHi) {
      std::uniform_int_distribution<int> row(rowLo, rowHi);
      int r = 0, c = 0;
      do {
        r = row(gen);
        c = col(gen);
      } while (!battle::MapUtils::canPutGeneral(r, c));
      core::Value entry = core::Value::newTable();
      entry.set("row", r);
      entry.set("col", c);
      entry.set("aiType", "主动出击");
      auto data = world::GeneralDataMgr::regGeneralBattleData(uid, side, entry);
      battle::GeneralPtr g = battle::General::create(uid, side, data);
      bg->addChild(g);
      battle::MapUtils::addGeneral(g);
      return g;
    };
    for (int i = 0; i < n; ++i)
      players.push_back(place(std::string(playerTypes[i % 5]) + std::to_string(100 + i), "player", 4, 18));
    for (int i = 0; i < n; ++i)
      enemies.push_back(place(std::string(enemyTypes[i % 10]) + std::to_string(200 + i), "enemy", 16, 37));
    for (const auto& g : enemies) startCells.push_back({g->getRow(), g->getCol()});
    for (const auto& g : enemies) g->getMoveRange(true);  // warm the search buffers
    units = n;
  }

  // Every enemy back on its start cell, ready to act.
  void restore() {
    world::GameData& gd = world::gameData();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      enemies[i]->setRowAndColOnly(startCells[i].row, startCells[i].col);
      enemies[i]->resetMoveRangeCache();
      enemies[i]->refreshAction();
    }
    gd.curWJ.reset();
    gd.movePath.clear();
    gd.war.bigA2 = false;
  }
};

Phase& phase() {
  static Phase p;
  return p;
}

void BM_AiPhasePlanning(benchmark::State& state) {
  Phase& p = phase();
  if (!p.ok) {
    state.SkipWithError("the headless engine or the shipped data did not load");
    return;
  }
  p.populate(static_cast<int>(state.range(0)));
  world::GameData& gd = world::gameData();
  int moves = 0, attacks = 0;
  for (auto _ : state) {
    moves = attacks = 0;
    for (const battle::GeneralPtr& g : ai::AiMgr::_sortMoveQueue(p.enemies)) {
      ai::ActionCmds cmds = ai::AiMgr::runAi(g, g->getAiType());
      for (const ai::ActionCmd& c : cmds) {
        if (c.is(ai::AiConst::CMD_MOVE)) {
          g->setRowAndColOnly(c.moveRow, c.moveCol);
          ++moves;
        }
        if (c.is(ai::AiConst::CMD_ATTACK) || c.is(ai::AiConst::CMD_MAGIC) || c.is(ai::AiConst::CMD_HEAL)) ++attacks;
      }
      // What the unit's action end clears.
      g->resetMoveRangeCache();
      gd.curWJ.reset();
      gd.movePath.clear();
    }
    state.PauseTiming();
    p.restore();
    state.ResumeTiming();
  }
  state.counters["moves"] = moves;
  state.counters["actions"] = attacks;
}
BENCHMARK(BM_AiPhasePlanning)->DenseRange(5, 30, 5)->Unit(benchmark::kMillisecond);

void BM_AiPhaseOnTheClock(benchmark::State& state) {
  Phase& p = phase();
  if (!p.ok) {
    state.SkipWithError("the headless engine or the shipped data did not load");
    return;
  }
  p.populate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool done = false;
    ai::AiMgr::run(p.enemies, "enemy", [&done] { done = true; });
    // Each unit's action ends 0.2 s after it acts: a few seconds of frames.
    const int frames = 60 * (2 + p.units);
    for (int i = 0; i < frames && !done; ++i) engine::Director::instance().advanceFrames(1);
    if (!done) {
      state.SkipWithError("the phase did not end");
      break;
    }
    state.PauseTiming();
    p.restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AiPhaseOnTheClock)->DenseRange(5, 30, 5)->Unit(benchmark::kMillisecond);

}  // namespace
