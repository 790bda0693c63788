#pragma once
// Shared set-up of the AI tests: a headless engine on the virtual clock, the
// fixture tables of tests/data/ai, a plain world, a fresh world state and
// registry, a scripted random source, a battle map drawn as text, the AI's
// own handlers, and stand-ins for what lies outside the AI:
//  - the attack, strategy and special-attack sequences are recorded and end
//    the acting unit's action, as the real ones do;
//  - the map view's AI move puts the unit on its cell (or refuses) and calls
//    back; the win/loss check calls its continuation.
// Every event a test watches is recorded with its first argument.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiMgr.h"
#include "ai/AiUtils.h"
#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "battle/MapUtils.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/SearchPathUtils.h"
#include "core/Value.h"
#include "engine/tmx/TmxMap.h"
#include "rules/BattleTables.h"
#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace ai_test {

inline std::string dataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/ai"; }

// A map drawn as text, one string per row from the top: '.' plain, '#' 城门
// (impassable), 'f' 树林, 'm' 山地, 'v' 村庄 (heals 10 %), 'c' 城池 (heals 25 %).
inline engine::tmx::TmxMap textMap(const std::vector<std::string>& rows) {
  static const std::map<char, std::string> legend = {{'#', "城门"}, {'f', "树林"}, {'m', "山地"}, {'v', "村庄"}, {'c', "城池"}};
  engine::tmx::TmxMap map;
  map.height = static_cast<int>(rows.size());
  map.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  map.tileWidth = map.tileHeight = 48;
  for (const auto& [mark, name] : legend) {
    engine::tmx::TmxLayer layer;
    layer.name = name;
    layer.width = map.width;
    layer.height = map.height;
    layer.gids.assign(static_cast<std::size_t>(map.width) * map.height, 0);
    for (int y = 0; y < map.height; ++y)
      for (int x = 0; x < map.width; ++x)
        if (rows[y][x] == mark) layer.gids[y * map.width + x] = 1;
    map.layers.push_back(std::move(layer));
  }
  return map;
}

inline std::vector<std::string> plainMap(int rows, int cols) {
  return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
}

inline std::string uidOf(const battle::GeneralPtr& g) { return g ? g->getId() : "-"; }

inline std::string uids(const battle::GeneralList& list) {
  std::string out;
  for (const auto& g : list) out += (out.empty() ? "" : ",") + uidOf(g);
  return out;
}

// A plan in one line: "move 3,4 | attack 步兵2 [步兵2]" ...
inline std::string describe(const ai::ActionCmds& cmds) {
  std::ostringstream out;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const ai::ActionCmd& c = cmds[i];
    if (i) out << " | ";
    out << c.cmd;
    if (c.is(ai::AiConst::CMD_MOVE)) out << " " << c.moveRow << "," << c.moveCol;
    if (c.is(ai::AiConst::CMD_ATTACK)) out << " " << uidOf(c.mainTarget) << " [" << uids(c.targets) << "]";
    if (c.is(ai::AiConst::CMD_MAGIC))
      out << " " << (c.magicConfig ? c.magicConfig->name : "?") << " " << uidOf(c.mainTarget) << " ["
          << uids(c.targets) << "]";
    if (c.is(ai::AiConst::CMD_HEAL)) out << " " << (c.magicConfig ? c.magicConfig->name : "?") << " " << uidOf(c.mainTarget);
  }
  return out.str();
}

// A record of one physical estimate.
inline battle::damgeInfo estimate(double damage, double percent, std::string type = "hp") {
  battle::damgeInfo d;
  d.type = std::move(type);
  d.estimatedDamge = damage;
  d.estimatedDamgePercent = percent;
  return d;
}

class AiTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir(dataDir());
    rules::loadInfoTables();
    rules::loadBattleTables();
    rules::checkInfoTables();
    rules::checkBattleTables();
    world::GeneralDataMgr::reset();
    world::gameData().clearFields();
    world_ = std::make_shared<world::BasicGeneralWorld>();
    world::ProtagonistRecord& z = world_->protagonist;
    z.name = "凌霄";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 10;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    world::setGeneralWorld(world_);
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    battle::installBattleServices();
    // The path searches hand their stored paths to the world state, as at start-up.
    core::SearchPathUtils::setMovePathSink([](const core::Path& p) { world::gameData().movePath = p; });
    ai::AiMgr::reset();
    ai::AiMgr::init();
    installFakes();
    loadMap(plainMap(12, 12));
  }

  void TearDown() override {
    for (auto& u : units_) u->removeFromParent();
    units_.clear();
    if (bg_) bg_->removeFromParent();
    bg_.reset();
    handlers_.clear();
    ai::AiMgr::reset();
    core::SearchPathUtils::setMovePathSink(nullptr);
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    world::gameData().clearFields();
    world::GeneralDataMgr::reset();
    world::setGeneralWorld(nullptr);
    core::setRandomSource(nullptr);
    core::ResMgr::reset();
    ui::resetUIKit();
    core::EventMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    HeadlessTest::TearDown();
  }

  void loadMap(const std::vector<std::string>& rows) {
    for (auto& u : units_) u->removeFromParent();
    units_.clear();
    battle::MapUtils::initLevel(textMap(rows), "ai.tmx");
    if (!bg_) {
      bg_ = engine::Node::create();
      scene().addChild(bg_);
    }
    world::gameData().bg = bg_;
    world::gameData().mapView = bg_;
  }

  // Registers the unit's battle record at the protagonist's level `level`
  // (with a cell and any other keys of `entry`), makes the unit and adds it
  // to the map picture and the registry, as the map view does.
  battle::GeneralPtr addUnit(const std::string& uid, const std::string& side, int row, int col,
                             core::Value entry = core::Value::newTable(), int level = 10) {
    world_->protagonist.level = level;
    if (row > 0) {
      entry.set("row", row);
      entry.set("col", col);
    }
    auto data = world::GeneralDataMgr::regGeneralBattleData(uid, side, entry);
    battle::GeneralPtr g = battle::General::create(uid, side, data);
    bg_->addChild(g);
    battle::MapUtils::addGeneral(g);
    units_.push_back(g);
    return g;
  }

  static void setMp(const battle::GeneralPtr& g, int mp) {
    g->subMp(g->getCurrentMp());
    g->addMp(mp);
  }

  static ai::ActionCmds plan(const battle::GeneralPtr& g) { return ai::AiMgr::runAi(g, g->getAiType()); }
  static std::string planOf(const battle::GeneralPtr& g) { return describe(plan(g)); }

  // The physical estimate on a target, the strategy estimate and hit rate of
  // a strategy on a target, pinned; the formulas answer the rest.
  void pinAttack(const std::string& targetUid, battle::damgeInfo d) { attackPins_[targetUid] = d; }
  void pinMagic(const std::string& magicId, const std::string& targetUid, double percent, std::string type = "hp") {
    battle::damgeInfo d;
    d.type = std::move(type);
    d.estimatedDamgePercent = percent;
    magicPins_[magicId + "/" + targetUid] = d;
  }
  void pinHitrate(const std::string& targetUid, int h) { hitratePins_[targetUid] = h; }

  // The map view's AI move: walks at once, or refuses (no path) and calls back.
  void refuseMoves(bool refuse) { refuseMoves_ = refuse; }
  // The win/loss check: goes on, or ends the battle before a given check.
  void endBattleAtCheck(int n) { endAtCheck_ = n; }

  // Counts of the watched events, and the lines "<event>[:<first arg>]".
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }

  std::shared_ptr<world::BasicGeneralWorld> world_;
  std::shared_ptr<core::ScriptedRandom> random_;
  engine::NodePtr bg_;
  std::vector<battle::GeneralPtr> units_;
  std::vector<std::string> lines;  // watched events and the sequences started, in order
  int checksAsked = 0;

 private:
  void record(const std::string& line) { lines.push_back(line); }

  void installFakes() {
    ai::AiSequences& s = ai::AiMgr::sequences();
    s.normalAttack = [this](const battle::GeneralPtr& a, const battle::GeneralPtr& t, const battle::GeneralList& ts,
                            std::function<void()> done) {
      record("normal " + uidOf(a) + ">" + uidOf(t) + " [" + uids(ts) + "]");
      a->makeActionDone(std::move(done));
    };
    s.magicAttack = [this](const battle::GeneralPtr& a, const rules::MagicInfoRow& row, const battle::GeneralPtr& t,
                           const battle::GeneralList& ts, std::function<void()> done) {
      record("magic " + row.name + " " + uidOf(a) + ">" + uidOf(t) + " [" + uids(ts) + "]");
      a->makeActionDone(std::move(done));
    };
    s.bigAttack = [this](const battle::GeneralPtr& a, int row, int col, std::function<void()> done) {
      record("big " + uidOf(a) + " " + std::to_string(row) + "," + std::to_string(col));
      a->makeActionDone(std::move(done));
    };

    ai::AiFormulas& f = ai::AiUtils::formulas();
    f.attackDamge = [this](const battle::General& a, const battle::General& t) -> std::optional<battle::damgeInfo> {
      if (auto it = attackPins_.find(t.getId()); it != attackPins_.end()) return it->second;
      return battle::GeneralUtils::calcAttackDamge(&a, &t);
    };
    f.magicDamge = [this](const battle::General& m, const battle::General& t, const rules::MagicInfoRow& row) {
      if (auto it = magicPins_.find(row.name + "/" + t.getId()); it != magicPins_.end()) return it->second;
      return battle::GeneralUtils::calcMagicDamge(m, t, row);
    };
    f.magicHitrate = [this](const battle::General& m, const battle::General& t, const rules::MagicInfoRow& row) {
      if (auto it = hitratePins_.find(t.getId()); it != hitratePins_.end()) return it->second;
      return battle::GeneralUtils::calcMagicHitrate(m, t, row);
    };

    namespace EC = core::EventConst;
    for (std::string_view e : {EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::MOVE_TO_NODE,
                               EC::REFRESH_GENERALS, EC::GENERAL_ACTION_DONE}) {
      std::string name(e);
      handlers_.add(e, [this, name](const core::EventArgs& a) {
        std::string line = name;
        if (const auto* g = core::eventArg<battle::GeneralPtr>(a, 0)) line += ":" + uidOf(*g);
        if (const auto* s = core::eventArg<std::string>(a, 0)) line += ":" + *s;
        if (const auto* l = core::eventArg<battle::GeneralList>(a, 0)) line += ":" + uids(*l);
        record(line);
      });
    }
    handlers_.add(EC::GENERAL_AI_MOVE, [this](const core::EventArgs& a) {
      const auto* g = core::eventArg<battle::GeneralPtr>(a, 0);
      const int row = core::eventArgOr<int>(a, 1, 0);
      const int col = core::eventArgOr<int>(a, 2, 0);
      auto next = core::eventCallback(a, 3);
      record("walk " + (g ? uidOf(*g) : "-") + " " + std::to_string(row) + "," + std::to_string(col));
      if (g && *g && !refuseMoves_) (*g)->setRowAndCol(row, col);
      if (next) next();
    });
    for (std::string_view e : {EC::PLOT_CHECK_CONDTION, EC::PLOT_CHECK_CONDTION2}) {
      handlers_.add(e, [this](const core::EventArgs& a) {
        ++checksAsked;
        if (endAtCheck_ > 0 && checksAsked >= endAtCheck_) {
          core::EventMgr::triggerEvent(core::EventConst::BATTLE_OVER);
          return;
        }
        if (auto next = core::eventCallback(a, 0)) next();
      });
    }
    handlers_.registerAll();
  }

  std::map<std::string, battle::damgeInfo> attackPins_;
  std::map<std::string, battle::damgeInfo> magicPins_;
  std::map<std::string, int> hitratePins_;
  bool refuseMoves_ = false;
  int endAtCheck_ = 0;
  core::EventTable handlers_;
};

}  // namespace ai_test
