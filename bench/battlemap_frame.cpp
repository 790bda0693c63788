// One frame of a full battle screen, headless: the battle map view of a
// 40 x 40 battle with 30 units of the three sides (the field drawn from its
// terrain, the units' sprites and HP bars, the End-turn and Retreat buttons),
// one player unit selected with its movement range shown, updated and drawn
// by the software renderer. The second figure leaves out the rasterising.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "rules/RuleData.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 40;

// A 40 x 40 map with forests, hills, a river and villages, and ten start
// points for each side.
std::string benchMap() {
  // The seed is fixed and the raw generator output is reduced with %, not through a distribution,
  // so every standard library gives the same map. The three random layers draw from it in turn, so
  // reordering them or adding a draw changes all the terrain after that point.
  std::mt19937 gen(7);
  std::ostringstream out;
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.9" orientation="orthogonal" renderorder="right-down" width="40" height="40" tilewidth="48" tileheight="48" infinite="0">
 <tileset firstgid="1" name="terrain" tilewidth="48" tileheight="48" tilecount="1" columns="1"><image source="t.png" width="48" height="48"/></tileset>
)";
  // Each layer is filled on its own, so one cell can be marked in several of them.
  const char* layers[] = {"树林", "山地", "大河", "村庄"};
  for (int k = 0; k < 4; ++k) {
    out << " <layer id=\"" << k + 1 << "\" name=\"" << layers[k] << "\" width=\"40\" height=\"40\"><data encoding=\"csv\">\n";
    for (int r = 0; r < kSize; ++r) {
      for (int c = 0; c < kSize; ++c) {
        bool on = false;
        // The river is one straight column, index 20, left open where r % 9 is 4: rows 4, 13, 22
        // and 31 counted from 0.
        if (k == 2) on = c == 20 && r % 9 != 4;
        else if (k == 3) on = gen() % 97 == 0;
        else on = gen() % 9 == 0;
        // In the CSV a comma follows every value, also at the end of a row, except the very last
        // one of the layer.
        out << (on ? 1 : 0) << (r == kSize - 1 && c == kSize - 1 ? "" : ",");
      }
      out << "\n";
    }
    out << "</data></layer>\n";
  }
  const char* groups[] = {"playerBegin", "friendAIBegin", "enemyAIBegin"};
  const int baseRow[] = {30, 22, 6};
  // Object ids run on through all three groups, from 1 to 30, while the names start again at 0 in
  // each group.
  int id = 1;
  for (int g = 0; g < 3; ++g) {
    out << " <objectgroup name=\"" << groups[g] << "\">\n";
    for (int i = 0; i < 10; ++i) {
      // Two rows of five with a free column between neighbours, each side shifted by one column.
      // Rows and columns count from 1, pixels from 0: g = 2, i = 7 gives row 7, column 12, so x =
      // 528 and y = 288.
      const int row = baseRow[g] + i / 5, col = 6 + (i % 5) * 2 + g;
      out << "  <object id=\"" << id++ << "\" name=\"" << i << "\" x=\"" << (col - 1) * 48 << "\" y=\""
          << (row - 1) * 48 << "\" width=\"48\" height=\"48\"><properties><property name=\"orientation\" "
          << "value=\"down\"/></properties></object>\n";
    }
    out << " </objectgroup>\n";
  }
  out << "</map>\n";
  return out.str();
}

// The whole battle for one benchmark call. The library may call a benchmark function several times
// while it settles the iteration count, so the constructor sets up the global services afresh and
// the destructor takes them down again.
struct BattleScreen {
  std::unique_ptr<engine::Application> app;
  engine::ScenePtr scene;
  fs::path folder;
  int units = 0;

  BattleScreen() {
    engine::Director::instance().reset();
    engine::AppConfig config;
    config.headless = true;
    app = std::make_unique<engine::Application>(config);
    app->init();
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);

    // The random suffix keeps benchmark processes running at the same time out of each other's
    // folder.
    folder = fs::temp_directory_path() / ("quelt_bench_map_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder / "quelt" / "tmx");
    // The unnamed stream is destroyed at the end of this statement, so the map is flushed and
    // closed before the battle asks for it.
    std::ofstream(folder / "quelt" / "tmx" / "bench.tmx") << benchMap();
    auto& files = engine::FileUtils::instance();
    files.addSearchPath("res/quelt/ui/");
    files.addSearchPath("res/");
    files.addSearchPath(folder.string() + "/", true);

    core::EventMgr::reset();
    core::setRandomSource(std::make_shared<core::SeededRandom>(5));
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    ui::installUIKitHandlers();
    battle::installBattleServices();
    world::GameData::init();
    world::GameData& gd = world::gameData();
    gd.zhujiao.name = "凌霄";
    gd.zhujiao.bingzhong = "步兵";
    gd.zhujiao.tianfu = "攻击";
    gd.zhujiao.level = 20;
    gd.nandu = "普通";
    battlemap::installMapViewMaker();

    const char* kinds[] = {"步兵", "骑兵", "弓兵", "策士"};
    auto side = [&](int first) {
      core::Value list = core::Value::newTable();
      for (int i = 0; i < 10; ++i) {
        // The offset keeps the ids of the three sides apart: side(200) with i = 6 gives "弓兵206".
        // Only the very first player unit is "主角", the id looked up below to select a unit.
        const std::string uid = first == 0 && i == 0 ? "主角" : kinds[i % 4] + std::to_string(first + i);
        list.push(core::Value::record({{"uid", uid}}));
      }
      return list;
    };
    world::BattleDefinition def;
    def.battleName = "试战";
    // Must match the name of the map file written above.
    def.mapId = "bench.tmx";
    def.maxRounds = 30;
    def.playerGeneralList = side(0);
    def.friendGeneralList = side(100);
    def.enemyGeneralList = side(200);
    gd.war.story = true;
    gd.initBattleInfo(def);
    gd.initMapView();
    core::EventMgr::triggerEvent(core::EventConst::REMOVE_NONTOUCH_LAYER, "bench");
    auto view = battlemap::MapView::current();
    if (!view) throw std::runtime_error("no battle map view");
    // Counted from the map, so the reported figure is the number of units that were really placed.
    units = static_cast<int>(battle::MapUtils::getAllGenerals().size());
    view->setViewPosition(engine::Vec2(-200, 900));
    auto hero = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
    battle::MapUtils::setCurrentGeneral(hero);
    core::EventMgr::triggerEvent(core::EventConst::GENERAL_SHOW_MOVE_RANGE, hero);
    // Half a second of simulated time and one drawn frame pass here, so that work done only when
    // the screen first appears stays out of the timed loop.
    for (int i = 0; i < 30; ++i) engine::Director::instance().stepFrame(1.0 / 60);
    app->renderFrame();
  }
  // The view goes first, while the director, the battle services and the world data still exist.
  // The scene is released before the application, and the folder is deleted last.
  ~BattleScreen() {
    world::gameData().removeMapView();
    engine::Director::instance().reset();
    battlemap::uninstallMapViewMaker();
    battle::uninstallBattleServices();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::EventMgr::reset();
    rules::resetRuleData();
    scene.reset();
    app.reset();
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

void BM_BattleScreenFrame(benchmark::State& state) {
  BattleScreen screen;
  engine::Director& d = engine::Director::instance();
  for (auto _ : state) {
    // The step is fixed, so each iteration advances the battle by the same amount however long the
    // drawing took.
    d.stepFrame(1.0 / 60);
    screen.app->renderFrame();
  }
  state.counters["units"] = screen.units;
}
BENCHMARK(BM_BattleScreenFrame)->Unit(benchmark::kMillisecond);

void BM_BattleScreenFrameWithoutRasterising(benchmark::State& state) {
  BattleScreen screen;
  engine::Director& d = engine::Director::instance();
  for (auto _ : state) {
    d.stepFrame(1.0 / 60);
    // queueTree stands in for renderFrame here. Its result is used nowhere else, so DoNotOptimize
    // makes it count as used.
    benchmark::DoNotOptimize(screen.app->renderer()->queueTree(*screen.scene));
  }
}
// Reported in microseconds, the full frame above in milliseconds: convert before comparing the
// two.
BENCHMARK(BM_BattleScreenFrameWithoutRasterising)->Unit(benchmark::kMicrosecond);

}  // namespace
