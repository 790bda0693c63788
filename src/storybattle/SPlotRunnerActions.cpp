// The actions of the battle scripts as the story-battle runner carries them
// out. The talking, music, variable, reward and battle-end actions are done
// here, the map, duel and remaining flow actions in SPlotRunnerMapActions.cpp;
// a name without an action of its own logs once and lets the script go on,
// so a script never hangs on one of them.
#include <set>
#include <utility>
#include <vector>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "storybattle/BattleWinUI.h"
#include "storybattle/SPlotRunner.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace storybattle {

namespace EC = core::EventConst;

namespace {

void standIn(const PlotItem& item, PlotFlow flow) {
  static std::set<std::string> logged;
  if (logged.insert(item.name).second) engine::logInfo("剧情命令", item.name, "尚未实现，跳过");
  flow.next();
}

void cmdPlayMusic(const PlotItem& item, PlotFlow flow) {
  core::AudioMgr::playMusic(item.args.stringOr(1, ""), true);
  flow.next();
}

// The unit says the line beside it; without a battle map to say it (nobody
// handles the command) the line shows as a tip "uid:text", so the script
// never waits for a box that nobody opens.
void cmdDialog(const PlotItem& item, PlotFlow flow) {
  const core::Value& who = item.args.get(1);
  const std::string text = item.args.stringOr(2, "");
  std::any uid;
  std::string uidText;
  if (auto n = who.integer()) {
    uid = static_cast<int>(*n);
    uidText = std::to_string(*n);
  } else {
    uidText = who.isString() ? who.asString() : "";
    uid = uidText;
  }
  if (core::EventMgr::handlerCount(EC::PLOT_SHOW_DIALOG) == 0) {
    ui::TipUtils::showPlotTip(uidText + ":" + text, std::nullopt, flow.next, 1.0f);
    return;
  }
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_DIALOG, uid, text, flow.next);
}

void cmdTip(const PlotItem& item, PlotFlow flow) {
  ui::TipUtils::showPlotTip(item.args.stringOr(1, ""), std::nullopt, flow.next);
}

void cmdVarSet(const PlotItem& item, PlotFlow flow) {
  world::gameData().setVar(item.args.stringOr(1, ""), item.args.get(2));
  flow.next();
}

// The list ends here: the items after it never run and nobody is called
// back, but the list still completes, so the map's input blocker goes and
// no battle-over flag is left set.
void cmdBattleLose(const PlotItem&, PlotFlow flow) { flow.stop(); }

// Pays the battle's reward: the money and up to three items, each "" for
// none, and shows the reward panel on the runner. The script goes on at once,
// while the panel waits for its Continue.
void cmdBattleExtraItems(engine::Node& host, const PlotItem& item, PlotFlow flow) {
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < 3; ++i) {
    items.emplace_back(item.args.stringOr(2 + 2 * i, ""), static_cast<int>(item.args.intOr(3 + 2 * i, 0)));
  }
  world::gameData().addBattleRewardItems(item.args.intOr(1, 0), items);
  host.addChild(BattleWinUI::create(nullptr));
  flow.next();
}

}  // namespace

void storyBattleOver(PlotWalker& walker) {
  world::GameData& gd = world::gameData();
  for (const std::string& sound : world::battleSounds()) engine::audio().unloadEffect(sound);

  // The first tiger battle's reward: the tiger joins the player's first city.
  if (gd.xiuxiCount == 20 && gd.menghu) {
    auto it = gd.shili_chengchi.find("主角");
    if (it != gd.shili_chengchi.end() && !it->second.empty()) {
      world::UidList& roster = gd.chengchi_wujiang[it->second.front()];
      roster.insert(roster.begin(), "猛虎");
    } else {
      engine::logError("剧情战斗结束：玩家没有城池，猛虎无处可去");
    }
    gd.menghu = false;
  }

  gd.removeMapView();
  if (gd.curPlotInfo) gd.curPlotInfo->kind = core::PlotKind::Scene;
  gd.war.fires.clear();
  gd.war.story = false;

  if (auto bar = gd.neizhengUI.node.lock()) bar->setVisible(true);
  core::EventMgr::triggerEvent(EC::RE_INIT_NEIZHENG);
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);

  walker.setBattleOver();
  core::EventMgr::triggerEvent(EC::BATTLE_OVER);
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, 1);
}

void SPlotRunner::installActions(PlotTable& table) {
  for (const PlotWord& w : plotVocabulary()) {
    if (!w.isGuard) table.setAction(std::string(w.name), standIn);
  }
  installMapActions(table);
  table.setAction("PlayMusic", cmdPlayMusic);
  table.setAction("Dialog", cmdDialog);
  table.setAction("Tip", cmdTip);
  table.setAction("VarSet", cmdVarSet);
  table.setAction("BattleLose", [this](const PlotItem& item, PlotFlow flow) {
    // In the story a loss, named after the end or alone, ends the battle as lost.
    if (storyMode_) endStoryBattle(false);
    cmdBattleLose(item, std::move(flow));
  });
  table.setAction("BattleExtraItems",
                  [this](const PlotItem& item, PlotFlow flow) { cmdBattleExtraItems(*this, item, std::move(flow)); });
  table.setAction("BattleOver", [this](const PlotItem&, PlotFlow flow) {
    if (storyMode_) {
      // The story's end happens once; what comes after it in the list still runs.
      endStoryBattle(true);
    } else {
      ended_ = true;
      storyBattleOver(*walker_);
    }
    flow.next();
  });
  table.setAction("BattleWinCondition", [this](const PlotItem& item, PlotFlow flow) {
    const std::string text = item.args.stringOr(1, "");
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      winConditions.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    flow.next();
  });
}

}  // namespace storybattle
