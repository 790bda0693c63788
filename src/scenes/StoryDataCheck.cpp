/*
 * Walks the parsed story scenes and battle scripts, uses one table per script kind to learn which
 * arguments of a command are names, and collects a line of text for each name the lookups can't
 * resolve. One Checker holds the state of a run: the problems, the variables set and read, and the
 * answers about files. Guard variables are compared only after all scripts have been walked,
 * because one script may set what another reads. The shipped entry point loads the scripts,
 * supplies lookups over the rule tables, logs every problem and throws if there was one.
 */
#include "scenes/StoryDataCheck.h"

#include <map>
#include <regex>
#include <set>

#include "core/Startup.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "rules/CrossRefs.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/ResPathInfo.h"
#include "scenes/RPlotConst.h"
#include "scenes/RPlotRoleInfo.h"
#include "scenes/RPlotScript.h"
#include "story/BattleScript.h"

namespace scenes {
namespace {

// What a command's argument names, by its position (from 0).
enum class Names { General, GeneralsFromHere, Role, ExactRole, Item, Sound, Music, Background };
// For GeneralsFromHere, index is the first of a run of names that lasts to the end of the
// arguments; for the other kinds it is the one argument to check.
struct Arg {
  int index;
  Names kind;
};
using ArgTable = std::map<std::string, std::vector<Arg>, std::less<>>;

// A command missing from this table passes unchecked, so a new command that names something needs
// a row here. VarSet, VarTest and HeadChange need none, since command() handles them before it
// looks here.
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

// Kept apart from the story table because the same command can name different things: the first
// argument of Dialog is a role in a story scene but a general in a battle.
const ArgTable& battleArgs() {
  static const ArgTable m = [] {
    ArgTable t;
    for (const char* name : {"GeneralShow", "PlayerGeneralShow", "RoleMove", "PlayerGeneralMove", "GeneralAction",
                             "GeneralChangeDirection", "GeneralRetreat", "RoleDisappear", "GeneralStatusChange",
                             "PlayerGeneralStatusChange", "GeneralReborn", "PlayerGeneralReborn", "GeneralAddLevel",
                             "ShowPlayerRetreatWords", "GeneralAiChange", "HighlightGeneral", "Dialog",
                             "ChoiceDialog", "GeneralPropTest", "EnterTileTest"})
      t[name] = {{0, Names::General}};
    for (const char* name : {"FaceToFace", "PkPrepare", "GeneralMeetTest"})
      t[name] = {{0, Names::General}, {1, Names::General}};
    // Items sit at 1, 3 and 5; the arguments between them are not looked at.
    t["GeneralEquipsSet"] = {{0, Names::General}, {1, Names::Item}, {3, Names::Item}, {5, Names::Item}};
    t["AddItem"] = {{0, Names::Item}};
    t["PlaySound"] = {{0, Names::Sound}};
    t["PlayMusic"] = {{0, Names::Music}};
    return t;
  }();
  return m;
}

// The whole name has to match: "Track12" passes, "Track" and "Track1b" do not.
bool isMusicName(const std::string& name) {
  static const std::regex track("Track[0-9]+");
  return name == "无" || std::regex_match(name, track);
}

class Checker {
 public:
  explicit Checker(const StoryDataLookups& l) : l_(l) {}

  void storyScript(const NamedStoryScript& s) {
    const core::Value& scenes = s.plot;
    for (std::size_t i = 1; i <= scenes.length(); ++i) {
      const core::Value& scene = scenes.get(static_cast<std::int64_t>(i));
      for (std::size_t j = 1; j <= scene.length(); ++j)
        items(scene.get(static_cast<std::int64_t>(j)), storySceneArgs(),
              s.file + ": scene " + std::to_string(i) + " section " + std::to_string(j) + " item ");
    }
  }

  // Checks the three unit lists first, then the three plots. An entry without a uid is looked up
  // under an empty name, not skipped, while a gear key that is absent or not a string is passed
  // over.
  void battleScript(const story::BattleScript& b) {
    const std::string file = "s_plot" + b.index + ".json";
    const auto& p = b.battlePrepare;
    const std::pair<const char*, const core::Value*> lists[] = {{"playerGeneralList", &p.playerGeneralList},
                                                                {"friendGeneralList", &p.friendGeneralList},
                                                                {"enemyGeneralList", &p.enemyGeneralList}};
    for (const auto& [key, list] : lists)
      for (std::size_t i = 1; i <= list->length(); ++i) {
        const core::Value& e = list->get(static_cast<std::int64_t>(i));
        const std::string at = file + ": " + key + " entry " + std::to_string(i);
        general(e.stringOr("uid", ""), at);
        for (const char* gear : {"wuqiId", "fangjuId", "shipinId"})
          if (e.get(gear).isString()) item(e.get(gear).asString(), at);
      }
    items(b.battleStartPlot, battleArgs(), file + ": battleStartPlot item ");
    items(b.battleMiddlePlot, battleArgs(), file + ": battleMiddlePlot block ");
    items(b.battleEndPlot, battleArgs(), file + ": battleEndPlot item ");
  }

  // Every variable a guard reads must be set by some script.
  void variables() {
    // Each place that reads an unset variable gives its own problem, grouped by variable name
    // because read_ is ordered by it.
    for (const auto& [name, at] : read_)
      if (!set_.count(name)) problem(at, "VarTest reads " + name + ", which no script sets");
  }

  std::vector<std::string> problems;

 private:
  // An entry without a string "cmd" is taken as a nested list and walked in turn, which is how the
  // blocks of battleMiddlePlot are reached. The place grows by a dot at each level: the third item
  // of the second block reads "block 2.3".
  void items(const core::Value& list, const ArgTable& kinds,
             const std::string& prefix) {
    for (std::size_t k = 1; k <= list.length(); ++k) {
      const core::Value& it = list.get(static_cast<std::int64_t>(k));
      const std::string at = prefix + std::to_string(k);
      if (!it.get("cmd").isString()) {
        items(it, kinds, at + ".");
        continue;
      }
      command(it.get("cmd").asString(), it.get("args"), kinds, at);
    }
  }

  void command(const std::string& name, const core::Value& args,
               const ArgTable& kinds, const std::string& at) {
    // Script lists are read from 1 while the tables count from 0, hence the shift. An argument
    // that isn't a string gives nullopt, and the callers then skip it.
    auto text = [&](int i) -> std::optional<std::string> {
      const core::Value& v = args.get(static_cast<std::int64_t>(i + 1));
      return v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
    };
    const std::string where = at + ": " + name;
    // Where the variable is set doesn't matter: neither the order of scripts nor whether the
    // command is reached in play is considered.
    if (name == "VarSet") {
      if (auto v = text(0)) set_.insert(*v);
      return;
    }
    if (name == "VarTest") {
      // The first argument is a record with two lists of variable names; a name in either list
      // counts as read.
      const core::Value& rec = args.get(1);
      for (const char* side : {"trueConditions", "falseConditions"}) {
        const core::Value& names = rec.get(side);
        for (std::size_t i = 1; i <= names.length(); ++i)
          if (names.get(static_cast<std::int64_t>(i)).isString())
            read_.emplace(names.get(static_cast<std::int64_t>(i)).asString(), where);
      }
      return;
    }
    // The argument is a row number, not a name, so the role and portrait to check come from that
    // row. With no integer the problem shows "?", otherwise the number that has no row. Returning
    // there also keeps the null row from being used below.
    if (name == "HeadChange") {
      const auto row = args.get(1).integer();
      const RPlotConst::HeadChangeRow* r = row ? RPlotConst::headMapping(static_cast<int>(*row)) : nullptr;
      if (!r) return problem(where, "no portrait-change row " + (row ? std::to_string(*row) : std::string("?")));
      if (!l_.hasRoleExact(r->role)) problem(where, "no role '" + r->role + "'");
      file(r->head, where);
      return;
    }
    const auto found = kinds.find(name);
    if (found == kinds.end()) return;
    for (const Arg& arg : found->second) {
      // With six arguments and index 3, last is 5 and arguments 3, 4 and 5 are checked; with three
      // or fewer, last falls below index and the loop doesn't run. Other kinds make a single pass.
      const int last = arg.kind == Names::GeneralsFromHere ? static_cast<int>(args.length()) - 1 : arg.index;
      for (int i = arg.index; i <= last; ++i) {
        const auto v = text(i);
        if (!v) continue;
        switch (arg.kind) {
          case Names::General:
          case Names::GeneralsFromHere: general(*v, where); break;
          case Names::Role: role(*v, where, false); break;
          case Names::ExactRole: role(*v, where, true); break;
          case Names::Item: item(*v, where); break;
          case Names::Sound: file("quelt/sound/" + *v, where); break;
          case Names::Background: file("quelt/tmx/rmap/" + *v + ".jpg", where); break;
          case Names::Music: music(*v, where); break;
        }
      }
    }
  }

  // The portrait is asked for only once the general is known, and an empty path means there is
  // none to check, which is no problem.
  void general(const std::string& uid, const std::string& at) {
    if (!l_.hasGeneral(uid)) return problem(at, "no general row for '" + uid + "'");
    if (const std::string head = l_.generalPortrait(uid); !head.empty()) file(head, at);
  }
  void role(const std::string& name, const std::string& at, bool exact) {
    if (!(exact ? l_.hasRoleExact(name) : l_.hasRole(name))) problem(at, "no role '" + name + "'");
  }
  // Default gear ids are accepted before the item lookup is asked.
  void item(const std::string& id, const std::string& at) {
    if (!rules::isDefaultGearId(id) && !l_.hasItem(id)) problem(at, "no item '" + id + "'");
  }
  // "无" stops the music; a track plays "<name>.mp3", or "<name>.ogg" when
  // there is no ".mp3".
  void music(const std::string& name, const std::string& at) {
    if (name == "无") return;
    if (!isMusicName(name)) return problem(at, "'" + name + "' is no music track");
    const std::string base = "quelt/music/" + name;
    // One key stands for the pair of extensions, so the cached answer means "either exists" and
    // can't be mixed up with the single paths that file() caches.
    auto [it, fresh] = files_.try_emplace(base + ".mp3|.ogg", false);
    if (fresh) it->second = l_.fileExists(base + ".mp3") || l_.fileExists(base + ".ogg");
    if (!it->second) problem(at, "missing " + base + ".mp3 (or .ogg)");
  }
  // Only the first request for a path asks the lookup; later ones reuse the answer. The problem is
  // still reported at each place that names a missing file.
  void file(const std::string& path, const std::string& at) {
    auto [it, fresh] = files_.try_emplace(path, false);
    if (fresh) it->second = l_.fileExists(path);
    if (!it->second) problem(at, "missing " + path);
  }
  void problem(const std::string& at, const std::string& what) { problems.push_back(at + ": " + what); }

  // Held by reference, so the lookups must outlive the Checker.
  const StoryDataLookups& l_;
  std::set<std::string> set_;
  std::multimap<std::string, std::string> read_;
  std::map<std::string, bool> files_;  // path -> found, each asked once
};

}  // namespace

std::vector<std::string> checkStoryData(const std::vector<NamedStoryScript>& scenes,
                                        const std::vector<const story::BattleScript*>& battles,
                                        const StoryDataLookups& lookups) {
  Checker c(lookups);
  for (const auto& s : scenes) c.storyScript(s);
  for (const auto* b : battles) c.battleScript(*b);
  c.variables();
  // A member isn't moved implicitly on return, so without std::move the list would be copied.
  return std::move(c.problems);
}

// The functions capture nothing and query the tables when called, so the tables must be loaded
// before the check runs, not before this call.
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
  return l;
}

void checkShippedStoryData() {
  if (!RPlotRoleInfo::isLoaded()) RPlotRoleInfo::load();
  std::vector<NamedStoryScript> scenes;
  for (const std::string& index : presentRPlotIndexes())
    scenes.push_back({*rplotFileName(index), loadRPlotScript(index)});
  std::vector<story::BattleScript> loaded;
  for (const std::string& index : story::presentScriptIndexes()) loaded.push_back(story::loadBattleScript(index));
  // Pointers are taken only after loaded is complete; a push_back that reallocates would leave
  // earlier ones dangling.
  std::vector<const story::BattleScript*> battles;
  for (const auto& b : loaded) battles.push_back(&b);
  const std::vector<std::string> problems = checkStoryData(scenes, battles, shippedStoryDataLookups());
  if (problems.empty()) return;
  for (const auto& p : problems) engine::logError(p);
  // The exception carries the first problem and a count of the rest, so three problems end in
  // "(and 2 more problems)"; the full list is in the log.
  throw rules::DataError("story data", "", "",
                         problems.front() + (problems.size() > 1
                                                 ? " (and " + std::to_string(problems.size() - 1) + " more problems)"
                                                 : std::string()));
}

void registerStoryDataCheckStartupStep() {
  // After both script kinds have been read (their steps share this order and
  // were registered first).
  core::registerStartupStep(core::StartupOrder::CampaignTables, "story data check", [] { checkShippedStoryData(); });
}

}  // namespace scenes
