#include "storyscene/StoryDataCheck.h"

#include <algorithm>
#include <compare>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "core/Config.h"
#include "core/PlotKind.h"
#include "core/Startup.h"
#include "engine/FileUtils.h"
#include "engine/ImageSize.h"
#include "engine/Log.h"
#include "engine/layout/LayoutDesc.h"
#include "rules/CrossRefs.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/ResPathInfo.h"
#include "storybattle/BattleScript.h"
#include "storyscene/RPlotConst.h"
#include "storyscene/RPlotRole.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotRunner.h"
#include "storyscene/RPlotScript.h"
#include "storyscene/RPlotUI.h"
#include "storyscene/StoryChain.h"
#include "ui/ChatDialog.h"

namespace storyscene {
namespace {

// What a command's argument names, by its position (from 0).
enum class Names { General, GeneralsFromHere, Role, ExactRole, Item, Sound, Music, Background };
struct Arg {
  int index;
  Names kind;
};
using ArgTable = std::map<std::string, std::vector<Arg>, std::less<>>;

const ArgTable& storySceneArgs() {
  static const ArgTable m{
      {"RolePlay", {{4, Names::Role}}},
      {"HeadPortraitPlay", {{3, Names::Role}}},
      {"Dialog", {{0, Names::Role}}},
      {"ChoiceDialog", {{0, Names::Role}}},
      {"RoleChange", {{0, Names::ExactRole}}},
      {"RoleAddOrLevel", {{0, Names::General}}},
      {"AddRoleInfo", {{0, Names::General}, {1, Names::Item}, {3, Names::Item}, {5, Names::Item}}},
      {"AddItem", {{0, Names::Item}}},
      {"FightGeneralsInfo", {{3, Names::GeneralsFromHere}}},
      {"PlaySound", {{0, Names::Sound}}},
      {"PlayMusic", {{0, Names::Music}}},
      {"LoadBackground", {{0, Names::Background}}},
  };
  return m;
}

const ArgTable& battleArgs() {
  static const ArgTable m = [] {
    ArgTable t;
    for (const char* name : {"GeneralShow",
                             "PlayerGeneralShow",
                             "RoleMove",
                             "PlayerGeneralMove",
                             "GeneralAction",
                             "GeneralChangeDirection",
                             "GeneralRetreat",
                             "RoleDisappear",
                             "GeneralStatusChange",
                             "PlayerGeneralStatusChange",
                             "GeneralReborn",
                             "PlayerGeneralReborn",
                             "GeneralAddLevel",
                             "ShowPlayerRetreatWords",
                             "GeneralAiChange",
                             "HighlightGeneral",
                             "Dialog",
                             "ChoiceDialog",
                             "GeneralPropTest",
                             "EnterTileTest"})
      t[name] = {{0, Names::General}};
    for (const char* name : {"FaceToFace", "PkPrepare", "GeneralMeetTest"})
      t[name] = {{0, Names::General}, {1, Names::General}};
    t["GeneralEquipsSet"] = {{0, Names::General}, {1, Names::Item}, {3, Names::Item}, {5, Names::Item}};
    t["AddItem"] = {{0, Names::Item}};
    t["PlaySound"] = {{0, Names::Sound}};
    t["PlayMusic"] = {{0, Names::Music}};
    return t;
  }();
  return m;
}

// "无" (no music) or "Track" and one or more digits.
bool isMusicName(const std::string& name) {
  constexpr std::string_view prefix = "Track";
  if (name == "无") return true;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string backgroundPath(const std::string& name) { return RPlotRunner::BACKGROUND_FOLDER + name + ".jpg"; }

// A script item's parts.
bool isCommand(const core::Value& item) { return item.isTable() && item.get("cmd").isString(); }
std::string commandOf(const core::Value& item) { return isCommand(item) ? item.get("cmd").asString() : std::string(); }
const core::Value& argsOf(const core::Value& item) { return item.get("args"); }
std::string textArg(const core::Value& args, int i) { return args.get(i).string().value_or(""); }
int wholeArg(const core::Value& args, int i) { return static_cast<int>(args.get(i).integer().value_or(0)); }
bool opensWith(const core::Value& item, std::string_view name) {
  return item.isTable() && !item.has("cmd") && commandOf(item.get(1)) == name;
}

// ---- names ---------------------------------------------------------------------

class Checker {
 public:
  explicit Checker(const StoryDataLookups& l) : l_(l) {}

  void storyScript(const NamedStoryScript& s) {
    const core::Value& scenes = s.plot;
    const std::size_t sceneCount = scenes.length();
    for (std::size_t i = 1; i <= sceneCount; ++i) {
      const core::Value& scene = scenes.get(static_cast<std::int64_t>(i));
      const std::size_t sectionCount = scene.length();
      for (std::size_t j = 1; j <= sectionCount; ++j)
        items(scene.get(static_cast<std::int64_t>(j)), storySceneArgs(),
              s.file + ": scene " + std::to_string(i) + " section " + std::to_string(j) + " item ");
    }
  }

  void battleScript(const storybattle::BattleScript& b) {
    const std::string file = "s_plot" + b.index + ".json";
    const auto& p = b.battlePrepare;
    if (!p.mapId.empty()) file_("quelt/tmx/" + p.mapId, file + ": battlePrepare mapId", "no map ");
    const std::pair<const char*, const core::Value*> lists[] = {{"playerGeneralList", &p.playerGeneralList},
                                                                {"friendGeneralList", &p.friendGeneralList},
                                                                {"enemyGeneralList", &p.enemyGeneralList}};
    for (const auto& [key, list] : lists) {
      const std::size_t n = list->length();
      for (std::size_t i = 1; i <= n; ++i) {
        const core::Value& e = list->get(static_cast<std::int64_t>(i));
        const std::string at = file + ": " + key + " entry " + std::to_string(i);
        general(e.stringOr("uid", ""), at);
        for (const char* gear : {"wuqiId", "fangjuId", "shipinId"})
          if (e.get(gear).isString()) item(e.get(gear).asString(), at);
      }
    }
    items(b.battleStartPlot, battleArgs(), file + ": battleStartPlot item ");
    items(b.battleMiddlePlot, battleArgs(), file + ": battleMiddlePlot block ");
    items(b.battleEndPlot, battleArgs(), file + ": battleEndPlot item ");
  }

  // Every variable a guard reads must be set by some script.
  void variables() {
    for (const auto& [name, at] : read_)
      if (!set_.count(name)) problem(at, "VarTest reads " + name + ", which no script sets");
  }

  std::vector<std::string> problems;

 private:
  void items(const core::Value& list, const ArgTable& kinds, const std::string& prefix) {
    const std::size_t n = list.length();
    for (std::size_t k = 1; k <= n; ++k) {
      const core::Value& it = list.get(static_cast<std::int64_t>(k));
      const std::string at = prefix + std::to_string(k);
      if (!it.get("cmd").isString()) {
        items(it, kinds, at + ".");
        continue;
      }
      command(it.get("cmd").asString(), it.get("args"), kinds, at);
    }
  }

  void command(const std::string& name, const core::Value& args, const ArgTable& kinds, const std::string& at) {
    auto text = [&](int i) -> std::optional<std::string> {
      const core::Value& v = args.get(static_cast<std::int64_t>(i + 1));
      return v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
    };
    const std::string where = at + ": " + name;
    if (name == "VarSet") {
      if (auto v = text(0)) set_.insert(*v);
      return;
    }
    if (name == "VarTest") {
      const core::Value& rec = args.get(1);
      for (const char* side : {"trueConditions", "falseConditions"}) {
        const core::Value& names = rec.get(side);
        const std::size_t n = names.length();
        for (std::size_t i = 1; i <= n; ++i)
          if (names.get(static_cast<std::int64_t>(i)).isString())
            read_.emplace(names.get(static_cast<std::int64_t>(i)).asString(), where);
      }
      return;
    }
    if (name == "HeadChange") {
      const auto row = args.get(1).integer();
      const RPlotConst::HeadChangeRow* r = row ? RPlotConst::headMapping(static_cast<int>(*row)) : nullptr;
      if (!r) return problem(where, "no portrait-change row " + (row ? std::to_string(*row) : std::string("?")));
      if (!l_.hasRoleExact(r->role)) problem(where, "no role '" + r->role + "'");
      file_(r->head, where);
      return;
    }
    const auto found = kinds.find(name);
    if (found == kinds.end()) return;
    for (const Arg& arg : found->second) {
      const int last = arg.kind == Names::GeneralsFromHere ? static_cast<int>(args.length()) - 1 : arg.index;
      for (int i = arg.index; i <= last; ++i) {
        const auto v = text(i);
        if (!v) continue;
        switch (arg.kind) {
          case Names::General:
          case Names::GeneralsFromHere:
            general(*v, where);
            break;
          case Names::Role:
            role(*v, where, false);
            break;
          case Names::ExactRole:
            role(*v, where, true);
            break;
          case Names::Item:
            item(*v, where);
            break;
          case Names::Sound:
            file_("quelt/sound/" + *v, where);
            break;
          case Names::Background:
            file_(backgroundPath(*v), where);
            break;
          case Names::Music:
            music(*v, where);
            break;
        }
      }
    }
  }

  void general(const std::string& uid, const std::string& at) {
    if (!l_.hasGeneral(uid)) return problem(at, "no general row for '" + uid + "'");
    if (const std::string head = l_.generalPortrait(uid); !head.empty()) file_(head, at);
  }
  void role(const std::string& name, const std::string& at, bool exact) {
    if (!(exact ? l_.hasRoleExact(name) : l_.hasRole(name))) problem(at, "no role '" + name + "'");
  }
  void item(const std::string& id, const std::string& at) {
    if (!rules::isDefaultGearId(id) && !l_.hasItem(id)) problem(at, "no item '" + id + "'");
  }
  // "无" stops the music; a track plays "<name>.mp3", or "<name>.ogg" when
  // there is no ".mp3".
  void music(const std::string& name, const std::string& at) {
    if (name == "无") return;
    if (!isMusicName(name)) return problem(at, "'" + name + "' is no music track");
    const std::string base = "quelt/music/" + name;
    auto [it, fresh] = files_.try_emplace(base + ".mp3|.ogg", false);
    if (fresh) it->second = l_.fileExists(base + ".mp3") || l_.fileExists(base + ".ogg");
    if (!it->second) problem(at, "missing " + base + ".mp3 (or .ogg)");
  }
  void file_(const std::string& path, const std::string& at, const std::string& what = "missing ") {
    auto [it, fresh] = files_.try_emplace(path, false);
    if (fresh) it->second = l_.fileExists(path);
    if (!it->second) problem(at, what + path);
  }
  void problem(const std::string& at, const std::string& what) { problems.push_back(at + ": " + what); }

  const StoryDataLookups& l_;
  std::set<std::string> set_;
  std::multimap<std::string, std::string> read_;
  std::map<std::string, bool> files_;  // path -> found, each asked once
};

// ---- the stage -----------------------------------------------------------------

// One actor on the stage as the script has put him there.
struct Actor {
  int col = 0, row = 0;
  std::string dir;
  const core::Table* placedBy = nullptr;  // the RolePlay item: which actor this is
  std::string cellFrom;                   // the item that put him on his cell, for messages
  auto operator<=>(const Actor&) const = default;
};

// A block a camp hands over (to an actor's touch, or to the Fight button),
// and where it stands.
struct Handed {
  core::Value block;
  std::string at;
  bool operator==(const Handed& o) const { return block.tablePtr() == o.block.tablePtr() && at == o.at; }
  std::strong_ordering operator<=>(const Handed& o) const {
    if (auto c = std::compare_three_way{}(block.tablePtr().get(), o.block.tablePtr().get()); c != 0) return c;
    return at <=> o.at;
  }
};

// A touch block handed to an actor, waiting for the camp.
struct Touch {
  std::string roleId;
  const core::Table* placedBy = nullptr;  // the actor it was handed to
  std::string at;                         // the RolePressedTest
  Handed block;
  auto operator<=>(const Touch&) const = default;
};

// The stage and what the script knows at one step on one way through it.
struct Stage {
  std::optional<std::string> background;
  std::map<std::string, Actor> actors;
  bool campBar = false;
  std::map<std::string, bool> vars;             // plot variables this way has tested or set
  std::map<const core::Table*, bool> varTests;  // how a VarTest block followed by Else went
  std::vector<Touch> touches;                   // handed over in this scene
  std::optional<Handed> sortie;                 // the sortie block handed over in this scene
  auto operator<=>(const Stage&) const = default;
};
// The ways at one step: different stages, kept in order.
using Stages = std::vector<Stage>;

// More ways than this at one step and the known variables are dropped (so a
// script of many independent guards cannot make the check slow); more
// stages than this that still differ, and the script is refused.
constexpr std::size_t kMaxStages = 256;

void addStage(Stages& into, Stage s) {
  auto at = std::lower_bound(into.begin(), into.end(), s);
  if (at == into.end() || *at != s) into.insert(at, std::move(s));
}

void addStages(Stages& into, Stages from) {
  for (auto& s : from) addStage(into, std::move(s));
}

// Puts the ways in order, each once, within the limit; false when they
// cannot be brought within it.
bool settle(Stages& stages) {
  std::sort(stages.begin(), stages.end());
  stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
  if (stages.size() <= kMaxStages) return true;
  Stages merged;
  for (auto& s : stages) {
    s.vars.clear();
    addStage(merged, std::move(s));
  }
  stages = std::move(merged);
  if (stages.size() <= kMaxStages) return true;
  stages.resize(kMaxStages);
  return false;
}

// Follows one story script along every way it can go and reports what the
// player would miss.
class StageWalk {
 public:
  StageWalk(const std::string& file, const StoryDataLookups& l, const StageView& view,
            std::vector<std::string>& problems)
      : file_(file), l_(l), view_(view), problems_(problems) {}

  // Where the script goes on to: the scripts it jumps to, and whether some
  // way reaches its end.
  std::set<std::string> jumps;
  bool reachesEnd = false;

  void script(const core::Value& plot) {
    const int sceneCount = static_cast<int>(plot.length());
    Stages stages{Stage{}};
    std::set<int> resumable;
    for (int i = 1; i <= sceneCount; ++i) {
      stages = scene(plot.get(i), i, std::move(stages));
      if (sawCampBar_) resumable.insert(i);
    }
    reachesEnd = !stages.empty();
    // A story saved in scene s (at the camp, or with the camp bar's Save)
    // resumes with scene s - 1 played again on an empty stage, without its
    // world-state changes, and goes on from there.
    for (int s : resumable) {
      if (s < 2) continue;
      resumeNote_ = " (when the story resumes from a save in scene " + std::to_string(s) + ")";
      replaying_ = true;
      Stages again = scene(plot.get(s - 1), s - 1, Stages{Stage{}});
      replaying_ = false;
      for (int i = s; i <= sceneCount; ++i) again = scene(plot.get(i), i, std::move(again));
    }
    resumeNote_.clear();
  }

 private:
  Stages scene(const core::Value& sc, int index, Stages stages) {
    sawCampBar_ = false;
    for (auto& s : stages) {
      s.touches.clear();
      s.sortie.reset();
      if (s.campBar) sawCampBar_ = true;
    }
    const int sectionCount = static_cast<int>(sc.length());
    for (int j = 1; j <= sectionCount; ++j)
      stages = list(sc.get(j), nullptr, 1, std::move(stages),
                    "scene " + std::to_string(index) + " section " + std::to_string(j) + " item ");
    // The camp waits: touched actors play their blocks, as often and in any
    // order; the sortie block then goes on to the next scene.
    Stages out;
    for (auto& s : stages) {
      if (s.campBar || s.sortie) sawCampBar_ = true;
      for (const Touch& t : s.touches) {
        auto a = s.actors.find(t.roleId);
        if (a == s.actors.end() || a->second.placedBy != t.placedBy) {
          problem(t.at, "RolePressedTest", t.roleId + " has left the stage when the camp waits for his touch");
          continue;
        }
        visible(s, a->second, t.at, "RolePressedTest", t.roleId + " can be touched", false);
        list(t.block.block, nullptr, 1, Stages{s}, t.block.at + ".");
      }
      if (s.sortie) {
        const Handed sortie = *s.sortie;
        Stage from = s;
        from.touches.clear();
        from.sortie.reset();
        addStages(out, list(sortie.block, nullptr, 1, Stages{std::move(from)}, sortie.at + "."));
      } else {
        s.touches.clear();
        addStage(out, std::move(s));
      }
    }
    return out;
  }

  // Runs the items of a list from `first` on; gives every way out of it (its
  // end, or a guard that ended it). `testOf` is the block whose opening
  // VarTest an Else block after it reads.
  Stages list(const core::Value& items, const core::Table* testOf, int first, Stages stages,
              const std::string& prefix) {
    Stages done;
    const int n = static_cast<int>(items.length());
    for (int pos = first; pos <= n && !stages.empty(); ++pos) {
      if (!settle(stages))
        problem(prefix + std::to_string(pos), "stage",
                "more than " + std::to_string(kMaxStages) + " different stages at once, more than the check follows");
      pos = item(items, pos, n, testOf, stages, done, prefix);
    }
    addStages(done, std::move(stages));
    return done;
  }

  // One item of a list; gives the position of the last item it used (a
  // choice uses its branches, a camp hand-off its block). Ways that a guard
  // ends go to `done`.
  int item(const core::Value& items, int pos, int n, const core::Table* testOf, Stages& stages, Stages& done,
           const std::string& prefix) {
    const core::Value& it = items.get(pos);
    const std::string at = prefix + std::to_string(pos);
    if (!isCommand(it)) {
      stages = block(items, pos, std::move(stages), at);
      return pos;
    }
    const std::string cmd = commandOf(it);
    const core::Value& args = argsOf(it);
    if (cmd == "VarTest" || cmd == "CareerismTest") {
      Stages pass, fail;
      for (auto& s : stages) guard(cmd, args, std::move(s), pass, fail);
      if (testOf && pos == 1 && cmd == "VarTest") {
        for (auto& s : pass) s.varTests[testOf] = true;
        for (auto& s : fail) s.varTests[testOf] = false;
      }
      addStages(done, std::move(fail));
      stages = std::move(pass);
      return pos;
    }
    if (cmd == "ChoiceDialog") {
      // One of the branches that follow runs, then the item after them. The
      // choice box stands in the middle of the screen, over whoever stands
      // there, and shows the speaker's face: only where he stands counts.
      for (const auto& s : stages) speaker(s, textArg(args, 1), at, cmd, false);
      const int branches = static_cast<int>(args.get(2).length());
      Stages out;
      for (int b = 1; b <= branches && pos + b <= n; ++b) {
        Stages way = stages;
        item(items, pos + b, n, nullptr, way, done, prefix);
        addStages(out, std::move(way));
      }
      stages = std::move(out);
      return std::min(n, pos + branches);
    }
    if (cmd == "RolePressedTest" || cmd == "FightButtonPressedTest") {
      // The next item is handed over and does not run now.
      const core::Value& handed = items.get(pos + 1);
      const std::string handedAt = prefix + std::to_string(pos + 1);
      for (auto& s : stages) {
        if (cmd == "FightButtonPressedTest") {
          s.sortie = Handed{handed, handedAt};
          continue;
        }
        const std::string roleId = textArg(args, 1);
        auto a = s.actors.find(roleId);
        if (a == s.actors.end()) {
          problem(at, cmd, roleId + " is not on the stage");
          continue;
        }
        s.touches.push_back(Touch{roleId, a->second.placedBy, at, Handed{handed, handedAt}});
      }
      return pos + 1;
    }
    if (cmd == "PlotJump") {
      jumps.insert(textArg(args, 1));
      stages.clear();
      return pos;
    }
    for (auto& s : stages) step(cmd, args, it, s, at);
    return pos;
  }

  // A block in place of its item. A block opened by Else runs where the
  // VarTest opening the block before it failed.
  Stages block(const core::Value& items, int pos, Stages stages, const std::string& at) {
    const core::Value& b = items.get(pos);
    if (!b.isTable()) return stages;
    if (opensWith(b, "Else")) {
      const core::Table* test = items.get(pos - 1).tablePtr().get();
      Stages runs, skips;
      for (auto& s : stages) {
        auto known = s.varTests.find(test);
        const std::optional<bool> passed =
            known == s.varTests.end() ? std::nullopt : std::optional<bool>(known->second);
        s.varTests.erase(test);
        if (passed != true) runs.push_back(s);
        if (passed != false) skips.push_back(std::move(s));
      }
      Stages out = list(b, nullptr, 2, std::move(runs), at + ".");
      addStages(out, std::move(skips));
      return out;
    }
    // Only a test that an Else block reads is remembered, so ways that differ
    // in nothing else stay one.
    const bool readByElse = opensWith(items.get(pos + 1), "Else");
    return list(b, readByElse ? b.tablePtr().get() : nullptr, 1, std::move(stages), at + ".");
  }

  void guard(const std::string& cmd, const core::Value& args, Stage s, Stages& pass, Stages& fail) {
    if (cmd != "VarTest") {
      // The ambition is not followed: either way.
      fail.push_back(s);
      pass.push_back(std::move(s));
      return;
    }
    const core::Value& rec = args.get(1);
    std::vector<std::pair<std::string, bool>> wants;  // variable, set or not
    for (const auto& [side, set] : {std::pair{"trueConditions", true}, std::pair{"falseConditions", false}}) {
      const core::Value& names = rec.get(side);
      const int n = static_cast<int>(names.length());
      for (int i = 1; i <= n; ++i)
        if (auto name = names.get(i).string()) wants.emplace_back(*name, set);
    }
    bool surelyFails = false, surelyPasses = true;
    for (const auto& [name, set] : wants) {
      auto known = s.vars.find(name);
      if (known == s.vars.end()) {
        surelyPasses = false;
      } else if (known->second != set) {
        surelyFails = true;
      }
    }
    if (surelyFails) return fail.push_back(std::move(s));
    if (surelyPasses) return pass.push_back(std::move(s));
    Stage passing = s;
    for (const auto& [name, set] : wants) passing.vars[name] = set;
    pass.push_back(std::move(passing));
    // A failed test of one variable tells its value; of several, only that
    // one of them differs.
    if (wants.size() == 1) s.vars[wants.front().first] = !wants.front().second;
    fail.push_back(std::move(s));
  }

  void step(const std::string& cmd, const core::Value& args, const core::Value& item, Stage& s, const std::string& at) {
    if (cmd == "LoadBackground") {
      s.background = textArg(args, 1);
      s.actors.clear();
    } else if (cmd == "RolePlay") {
      const std::string roleId = textArg(args, 5);
      if (!s.background) {
        problem(at, cmd, roleId + " is placed before any background, so he never stands on the stage");
        return;
      }
      s.actors[roleId] =
          Actor{wholeArg(args, 2), wholeArg(args, 3), textArg(args, 4), item.tablePtr().get(), "placed at " + at};
    } else if (cmd == "RoleMove") {
      if (auto a = s.actors.find(textArg(args, 1)); a != s.actors.end()) {
        a->second.col = wholeArg(args, 3);
        a->second.row = wholeArg(args, 4);
        a->second.dir = textArg(args, 2);
        a->second.cellFrom = "walked there at " + at;
      }
    } else if (cmd == "RoleChangeDirection") {
      if (auto a = s.actors.find(textArg(args, 1)); a != s.actors.end()) a->second.dir = textArg(args, 2);
    } else if (cmd == "RoleDisappear") {
      s.actors.erase(textArg(args, 1));
    } else if (cmd == "ShowMenu") {
      s.campBar = args.get(1).boolean().value_or(false);
      if (s.campBar) sawCampBar_ = true;
    } else if (cmd == "VarSet") {
      if (replaying_) return;
      const core::Value& v = args.get(2);
      s.vars[textArg(args, 1)] = !v.isNil() && !(v.isBoolean() && !v.asBool());
    } else if (cmd == "Dialog") {
      speaker(s, textArg(args, 1), at, cmd, true);
    }
  }

  // `ownBox`: his words appear in the corner box his direction gives.
  void speaker(const Stage& s, const std::string& roleId, const std::string& at, const std::string& cmd, bool ownBox) {
    auto a = s.actors.find(roleId);
    if (a == s.actors.end()) return problem(at, cmd, roleId + " speaks but is not on the stage");
    visible(s, a->second, at, cmd, roleId + " speaks", ownBox);
  }

  // Whether the player sees the actor (and can touch him, for a camp).
  void visible(const Stage& s, const Actor& a, const std::string& at, const std::string& cmd, const std::string& who,
               bool ownBox) {
    engine::Size picture(RPlotRunner::DEFAULT_MAP_WIDTH, RPlotRunner::DEFAULT_MAP_HEIGHT);
    if (s.background && l_.pictureSize) {
      if (auto size = l_.pictureSize(backgroundPath(*s.background)); size && size->width > 0 && size->height > 0)
        picture = *size;
    }
    const ScreenRect r = actorScreenRect(a.col, a.row, picture, view_);
    const float floor = s.campBar ? view_.campBarHeight : 0;
    std::string why;
    if (r.left < 0 || r.right > view_.screen.width || r.bottom < 0 || r.top > view_.screen.height - view_.topBarHeight)
      why = "outside the visible stage";
    else if (r.bottom < floor)
      why = "under the camp bar";
    else if (ownBox) {
      // The box hides him when it covers the middle of his figure.
      const ScreenRect b = dialogBoxRect(a.dir, view_);
      const float cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
      if (cx >= b.left && cx <= b.right && cy >= b.bottom && cy <= b.top) why = "under the box of his own line";
    }
    if (why.empty()) return;
    problem(at, cmd,
            who + " at cell " + std::to_string(a.col) + "," + std::to_string(a.row) + " (" + a.cellFrom + "), " + why);
  }

  void problem(const std::string& at, const std::string& cmd, const std::string& what) {
    std::string line = file_ + ": " + at + ": " + cmd + ": " + what;
    if (seen_.count(line)) return;
    seen_.insert(line);
    if (!resumeNote_.empty()) {
      line += resumeNote_;
      if (seen_.count(line)) return;
      seen_.insert(line);
    }
    problems_.push_back(std::move(line));
  }

  const std::string& file_;
  const StoryDataLookups& l_;
  const StageView& view_;
  std::vector<std::string>& problems_;
  std::set<std::string> seen_;
  bool sawCampBar_ = false;
  bool replaying_ = false;
  std::string resumeNote_;
};

// ---- the chain -----------------------------------------------------------------

std::string twoDigits(long long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", n);
  return buf;
}

// The index of a script name ("r_plot09" -> "09").
std::string indexOf(const std::string& name) { return name.size() > 6 ? name.substr(6) : std::string(); }

// The battle scripts' jumps: the number of the scene each goes on to.
void battleJumps(const core::Value& list, std::set<std::string>& into) {
  const std::size_t n = list.length();
  for (std::size_t i = 1; i <= n; ++i) {
    const core::Value& it = list.get(static_cast<std::int64_t>(i));
    if (!isCommand(it)) {
      battleJumps(it, into);
      continue;
    }
    if (commandOf(it) == "PlotJump")
      if (auto n = argsOf(it).get(1).integer()) into.insert(twoDigits(*n));
  }
}

}  // namespace

StageView shippedStageView() {
  StageView v;
  v.screen = engine::Size(static_cast<float>(core::config().CONFIG_SCREEN_WIDTH),
                          static_cast<float>(core::config().CONFIG_SCREEN_HEIGHT));
  v.box = engine::Size(ui::ChatDialog::BOX_WIDTH, ui::ChatDialog::BOX_HEIGHT);
  // The bars as the story screen's layouts draw them.
  try {
    const engine::layout::LayoutDesc topLayout = engine::layout::loadLayout(RPlotUI::LAYOUT1);
    if (const auto* top = topLayout.find("Root")) v.topBarHeight = top->size.height;
    const engine::layout::LayoutDesc campLayout = engine::layout::loadLayout(RPlotUI::LAYOUT2);
    if (const auto* camp = campLayout.find("Panel")) v.campBarHeight = camp->size.height;
  } catch (const std::exception& e) {
    engine::logError("the story screen's layouts cannot be read for the stage check: ", e.what());
  }
  return v;
}

ScreenRect actorScreenRect(int col, int row, engine::Size picture, const StageView& view) {
  // The stage grid in picture pixels (origin bottom-left), stretched over the screen.
  const float x = 340.0f + 8.0f * static_cast<float>(col - row);
  const float y = 620.0f - 4.0f * static_cast<float>(col + row);
  const float sx = view.screen.width / picture.width, sy = view.screen.height / picture.height;
  const float hw = RPlotRole::FRAME_WIDTH / 2.0f, hh = RPlotRole::FRAME_HEIGHT / 2.0f;
  return {(x - hw) * sx, (y - hh) * sy, (x + hw) * sx, (y + hh) * sy};
}

ScreenRect dialogBoxRect(const std::string& dir, const StageView& view) {
  const float w = view.box.width, h = view.box.height, m = view.boxMargin;
  const bool left = dir == "left" || dir == "down";
  const bool bottom = dir == "down" || dir == "right";
  const float l = left ? m : view.screen.width - m - w;
  const float b = bottom ? m : view.screen.height - m - h;
  return {l, b, l + w, b + h};
}

std::vector<std::string> checkStoryData(const std::vector<NamedStoryScript>& scenes,
                                        const std::vector<const storybattle::BattleScript*>& battles,
                                        const StoryDataLookups& lookups, const StoryDataCheckOptions& options) {
  Checker c(lookups);
  for (const auto& s : scenes) c.storyScript(s);
  for (const auto* b : battles) c.battleScript(*b);
  c.variables();
  std::vector<std::string> problems = std::move(c.problems);

  // Each scene's stage, and where each script goes on to.
  using core::PlotKind;
  using PlotKey = std::pair<PlotKind, std::string>;  // a plot and its index
  std::map<PlotKey, std::set<PlotKey>> next;         // scene 01 -> {battle 01, battle 00}
  for (const auto& s : scenes) {
    StageWalk walk(s.file, lookups, options.view, problems);
    walk.script(s.plot);
    const std::string index = indexOf(s.file.substr(0, s.file.find('.')));
    auto& to = next[{PlotKind::Scene, index}];
    if (walk.reachesEnd) to.insert({PlotKind::Battle, index});
    for (const auto& j : walk.jumps)
      to.insert({j.rfind("r_plot", 0) == 0 ? PlotKind::Scene : PlotKind::Battle, indexOf(j)});
  }
  for (const auto* b : battles) {
    std::set<std::string> jumps;
    for (const core::Value* l : {&b->battleStartPlot, &b->battleMiddlePlot, &b->battleEndPlot}) battleJumps(*l, jumps);
    auto& to = next[{PlotKind::Battle, b->index}];
    if (jumps.empty()) {
      if (const auto n = std::stoi(b->index) + 1; n <= 99) to.insert({PlotKind::Scene, twoDigits(n)});
    }
    for (const auto& j : jumps) to.insert({PlotKind::Scene, j});
  }

  // The chain from its first scene: every script it reaches must be there.
  if (!options.firstScene.empty()) {
    auto fileOf = [](const PlotKey& key) {
      return (key.first == PlotKind::Scene ? "r_plot" : "s_plot") + key.second + ".json";
    };
    const PlotKey first{PlotKind::Scene, options.firstScene};
    std::set<PlotKey> reached{first};
    std::vector<PlotKey> todo{first};
    std::map<PlotKey, PlotKey> from;
    while (!todo.empty()) {
      const PlotKey key = todo.back();
      todo.pop_back();
      auto it = next.find(key);
      if (it == next.end()) {
        problems.push_back(fileOf(key) + ": missing, though the story chain goes on to it" +
                           (from.count(key) ? " from " + fileOf(from[key]) : std::string()));
        continue;
      }
      // The last scene's end is the ending, not a battle.
      if (key == PlotKey{PlotKind::Scene, options.lastScene}) continue;
      for (const auto& to : it->second)
        if (reached.insert(to).second) {
          from[to] = key;
          todo.push_back(to);
        }
    }
  }
  return problems;
}

StoryDataLookups shippedStoryDataLookups() {
  StoryDataLookups l;
  l.hasGeneral = [](const std::string& uid) { return rules::refs::hasGeneral(uid); };
  l.hasRole = [](const std::string& n) { return RPlotRoleInfo::find(n) != nullptr; };
  l.hasRoleExact = [](const std::string& n) { return RPlotRoleInfo::findExact(n) != nullptr; };
  l.hasItem = [](const std::string& id) {
    return rules::InfoUtil::getItemConfig(id) != nullptr || rules::InfoUtil::isEquipItem(id) != nullptr;
  };
  l.fileExists = [](const std::string& path) { return engine::FileUtils::instance().isFileExist(path); };
  l.generalPortrait = [](const std::string& uid) -> std::string {
    const rules::GeneralRow* row = rules::InfoUtil::getGeneralConfigForUid(uid);
    if (!row || row->head.empty()) return {};
    return rules::InfoUtil::getPath(row->head, "head").value_or("");
  };
  // Each picture's header is read once.
  auto sizes = std::make_shared<std::map<std::string, std::optional<engine::Size>>>();
  l.pictureSize = [sizes](const std::string& path) {
    auto [it, fresh] = sizes->try_emplace(path);
    if (fresh) it->second = engine::imageFileSize(path);
    return it->second;
  };
  return l;
}

void checkShippedStoryData() {
  if (!RPlotRoleInfo::isLoaded()) RPlotRoleInfo::load();
  if (keptRPlotScripts().empty()) keepRPlotScripts();
  if (storybattle::keptBattleScripts().empty()) storybattle::keepBattleScripts();
  std::vector<NamedStoryScript> scenes;
  for (const auto& [index, plot] : keptRPlotScripts()) scenes.push_back({*rplotFileName(index), plot});
  std::vector<const storybattle::BattleScript*> battles;
  for (const auto& b : storybattle::keptBattleScripts()) battles.push_back(&b);
  StoryDataCheckOptions options;
  options.view = shippedStageView();
  options.firstScene = FIRST_STORY_SCENE;
  options.lastScene = LAST_STORY_SCENE;
  const std::vector<std::string> problems = checkStoryData(scenes, battles, shippedStoryDataLookups(), options);
  if (problems.empty()) return;
  for (const auto& p : problems) engine::logError(p);
  throw rules::DataError(
      "story data", "", "",
      problems.front() +
          (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more problems)" : std::string()));
}

void registerStoryDataCheckStartupStep() {
  // After both script kinds have been read (their steps share this order and
  // were registered first).
  core::registerStartupStep(core::StartupOrder::CampaignTables, "story data check", [] { checkShippedStoryData(); });
}

}  // namespace storyscene
