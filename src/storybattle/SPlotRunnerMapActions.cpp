// The battle-script actions that the battle map and the duel view carry out,
// and the remaining flow actions (choices, delays, sounds, ambition, money,
// round limit, the victory-condition banner, jumps). A map action raises the
// map view's event with the script's arguments and its continuation; with no
// map view listening (a script run without a battle) it goes on at once, so
// a script never waits for nobody.
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "storybattle/BattleConditionLayer.h"
#include "storybattle/SPlotRunner.h"
#include "ui/ChatDialog.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace storybattle {

namespace EC = core::EventConst;

namespace {

// A script value as the map view's handlers read it: text as std::string,
// whole numbers as int, other numbers as double, flags as bool, lists as
// core::Value; a missing argument is an empty slot.
std::any asArg(const core::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isBoolean()) return v.asBool();
  if (auto n = v.integer()) return static_cast<int>(*n);
  if (v.isNumber()) return v.asNumber();
  if (v.isTable()) return v;
  return {};
}

// Raises `event` with the given arguments and the continuation last.
void raise(std::string_view event, core::EventArgs args, Next next) {
  if (core::EventMgr::handlerCount(event) == 0) {
    if (next) next();
    return;
  }
  args.push_back(std::any(std::function<void()>(std::move(next))));
  core::EventMgr::triggerEvent(event, std::move(args));
}

// Script argument positions (from 1) in the order the event takes them;
// 0 stands for a fixed value taken from `fixed` in turn.
struct MapAction {
  const char* name;
  std::string_view event;
  std::vector<int> order;
  std::vector<std::any> fixed = {};
};

const std::vector<MapAction>& mapActions() {
  static const std::vector<MapAction> list{
      {"GeneralShow", EC::PLOT_SHOW_GENERAL, {1}},
      {"PlayerGeneralShow", EC::PLOT_SHOW_GENERAL, {1}},
      {"RoleMove", EC::PLOT_SHOW_GENERAL_MOVE, {1, 2, 3, 4}},
      {"PlayerGeneralMove", EC::PLOT_SHOW_GENERAL_MOVE, {1, 4, 2, 3}},
      {"GeneralAction", EC::PLOT_GENERAL_ACTION, {1, 2, 0}, {std::string()}},
      {"GeneralChangeDirection", EC::PLOT_GENERAL_ACTION, {1, 0, 2}, {std::string("move")}},
      {"FaceToFace", EC::PLOT_FACE_TO_FACE, {1, 2}},
      {"GeneralRetreat", EC::PLOT_GENERAL_RETREAT, {1, 2}},
      {"RangeGeneralsRetreat", EC::PLOT_RANGE_RETREAT, {1, 2, 3, 4, 5, 6}},
      {"RoleDisappear", EC::PLOT_GENERAL_DISAPPEAR, {1}},
      {"GeneralsDisappear", EC::PLOT_GENERALS_DISAPPEAR, {1, 2, 3, 4, 5}},
      {"GeneralStatusChange", EC::PLOT_GENERAL_STATUS_CHANGE, {1, 2, 3, 4, 5, 6}},
      {"PlayerGeneralStatusChange", EC::PLOT_GENERAL_STATUS_CHANGE, {1, 2, 3, 4, 5, 6}},
      {"RangeGeneralsStatusChange", EC::PLOT_RANGE_CHANGE_STATUS, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"AllGeneralsRecover", EC::PLOT_ALL_GENERALS_RECOVER, {}},
      {"GeneralReborn", EC::PLOT_GENERAL_REBORN, {1, 2, 3, 4}},
      {"PlayerGeneralReborn", EC::PLOT_GENERAL_REBORN, {1, 2, 3, 4}},
      {"PlayerGeneralInit", EC::PLOT_PLAYER_INIT, {1, 2, 3, 4, 5}},
      {"GeneralAddLevel", EC::PLOT_GENERAL_ADD_LEVEL, {1, 2}},
      {"GeneralEquipsSet", EC::PLOT_GENERAL_INIT_EQUIP, {1, 2, 3, 4, 5, 6}},
      {"ShowPlayerRetreatWords", EC::PLOT_SHOW_PLAYER_RETREATWORDS, {1, 2}},
      {"GeneralAiChange", EC::PLOT_CHANGE_AI, {1, 2, 3, 4, 5}},
      {"RangeGeneralsAiChange", EC::PLOT_RANGE_CHANGE_AI, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"AddFire", EC::PLOT_ADD_FIRE, {1, 2}},
      {"AddObstacle", EC::PLOT_ADD_OBSTACLE, {1, 2, 3, 4, 5, 6}},
      {"SpecialAnimation", EC::PLOT_SHOW_SPECIAL_ANIMATION, {1, 2, 3, 4, 5}},
      {"HighlightGeneral", EC::HIGHLIGHT_GENERAL, {1}},
      {"HighlightRange", EC::HIGHLIGHT_RANGE, {1, 2, 3, 4}},
      {"AddItem", EC::PLOT_ADD_ITEM, {1, 2}},
      // The duel: the view that PkPrepare opened answers these.
      {"PkGeneralShow", EC::PK_GENERAL_SHOW, {1, 2, 3}},
      {"PkShowStart", EC::PK_SHOW_START, {}},
      {"PkGeneralAction", EC::PK_GENERAL_ACTION, {1, 2}},
      {"PkShowDialog", EC::PK_SHOW_DIALOG, {1, 2, 3}},
      {"PkGeneralAttack", EC::PK_GENERAL_ATTACK, {1, 2, 3}},
      {"PkGeneralAttack2", EC::PK_GENERAL_ATTACK2, {1, 2, 3}},
      {"PkGeneralDie", EC::PK_GENERAL_DIE, {1}},
      {"PkOver", EC::PK_OVER, {}},
  };
  return list;
}

core::EventArgs argsFor(const MapAction& a, const core::Value& args) {
  core::EventArgs out;
  std::size_t fixed = 0;
  for (int pos : a.order) out.push_back(pos == 0 ? a.fixed.at(fixed++) : asArg(args.get(pos)));
  return out;
}

void cmdChoiceDialog(const PlotItem& item, PlotFlow flow) {
  const core::Value answers = item.args.get(2);
  const int n = answers.isTable() ? static_cast<int>(answers.length()) : 0;
  if (n != 2 && n != 3) {
    // Only two or three branches follow a choice; anything else would take
    // the wrong items away. Logged, and the script goes on unchanged.
    engine::logError("剧情命令ChoiceDialog：只支持两个或三个选择，实际", n);
    flow.next();
    return;
  }
  // The branches follow the choice; the walk passes over those not taken.
  // The script itself stays as it was read, so the block asks afresh the
  // next time it runs.
  std::vector<ui::ChatChoice> entries;
  for (int i = 1; i <= n; ++i) {
    const int p = item.pos;
    auto skip = flow.skip;
    entries.push_back({std::to_string(i) + "、" + answers.stringOr(i, ""), [skip, p, n, i] {
                         if (!skip) return;
                         for (int b = 1; b <= n; ++b)
                           if (b != i) skip(p + b);
                       }});
  }
  if (core::EventMgr::handlerCount(EC::PLOT_SHOW_CHOICES) == 0) {
    // No map view to ask: the first branch is taken.
    entries.front().fn();
    flow.next();
    return;
  }
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_CHOICES, asArg(item.args.get(1)), std::move(entries),
                               std::function<void()>(flow.next));
}

void cmdAddCareerism(const PlotItem& item, PlotFlow flow) {
  const std::string op = item.args.stringOr(1, "");
  const int n = static_cast<int>(item.args.intOr(2, 0));
  if (op == "=") {
    world::gameData().setCareerism(n);
  } else {
    // "+" raises the ambition and "-" lowers it, as written in the script.
    core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, op == "-" ? -n : n);
  }
  flow.next();
}

}  // namespace

void SPlotRunner::installMapActions(PlotTable& table) {
  for (const MapAction& a : mapActions()) {
    const MapAction* action = &a;
    table.setAction(a.name, [action](const PlotItem& item, PlotFlow flow) {
      core::EventArgs args = argsFor(*action, item.args);
      // A missing wait flag of AddObstacle counts as false.
      if (std::string_view(action->name) == "AddObstacle" && !args.back().has_value()) args.back() = false;
      raise(action->event, std::move(args), flow.next);
    });
  }
  table.setAction("MoveToPos", [](const PlotItem& item, PlotFlow flow) {
    core::EventMgr::triggerEvent(EC::MOVE_TO_POS, asArg(item.args.get(1)), asArg(item.args.get(2)));
    flow.next();
  });
  table.setAction("PkPrepare", [](const PlotItem& item, PlotFlow flow) {
    const std::any a = asArg(item.args.get(1)), b = asArg(item.args.get(2));
    Next next = flow.next;
    // The view stands on the screen first; then the two duellists step up.
    raise(EC::PK_SHOW_VIEW, {}, [a, b, next] { raise(EC::PK_PREPARE, {a, b}, next); });
  });
  table.setAction("ChoiceDialog", cmdChoiceDialog);
  table.setAction("Delay", [this](const PlotItem& item, PlotFlow flow) {
    const bool quick = ui::isQuickDialog();
    const double n = item.args.get(1).isNumber() ? item.args.get(1).asNumber() : 0;
    const float wait = quick ? 0.2f : static_cast<float>(n / 20.0);
    Next next = flow.next;
    runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([next] { next(); })));
  });
  table.setAction("PlaySound", [](const PlotItem& item, PlotFlow flow) {
    core::AudioMgr::playSound(item.args.stringOr(1, ""));
    flow.next();
  });
  table.setAction("AddCareerism", cmdAddCareerism);
  table.setAction("AddMoney", [](const PlotItem& item, PlotFlow flow) {
    world::gameData().addMoney(item.args.intOr(1, 0));
    flow.next();
  });
  table.setAction("RoundsSet", [](const PlotItem& item, PlotFlow flow) {
    world::gameData().setMaxRounds(static_cast<int>(item.args.intOr(1, 0)));
    flow.next();
  });
  table.setAction("ShowBattleWinCondition", [this](const PlotItem& item, PlotFlow flow) {
    conditionsShown_ = true;
    BattleConditionLayer::show(item.args.stringOr(1, ""), world::gameData().getMaxRounds(), flow.next,
                               BattleConditions::parse(winConditions));
  });
  for (const char* nothing : {"ShowMenu", "GameWin"})
    table.setAction(nothing, [](const PlotItem&, PlotFlow flow) { flow.next(); });
  table.setAction("PlotJump", [this](const PlotItem& item, PlotFlow flow) {
    nextPlotIndex = static_cast<int>(item.args.intOr(1, 0));
    flow.next();
  });
}

}  // namespace storybattle
