// quelt-arena: plays seeded computer-vs-computer battles headless on the
// virtual clock, through the same code a battle on screen runs (the title
// scene, the versus battle set-up, the battle map view, its phase cycle, the
// AI, attacks, strategies, items and result panels), and reports every battle
// that stalls or raises an error.
//
//   quelt-arena [--battles N] [--seed S] [--jobs J] [--map M.tmx] [--stats FILE] [--trace]
//   quelt-arena --replay SEED [--map M.tmx]
//
// Battle i plays seed S + i. A seed fixes the map (cycling through every
// shipped map unless --map names one), the line-ups (1 to 30 units a side,
// named generals and numbered generic units of every army type the general
// table carries), the level (so every class tier is met), gear on or off
// and the game's own random draws. A battle
//   ends       when a side has no unit left or the round limit is played out
//              (the versus draw; counted "at round limit"),
//   stalls     when no unit acts and no phase begins for a virtual minute, or
//              the rounds run past the limit,
//   errs       when a guarded callback throws, an error line is logged, or
//              the battle ends more than once.
// A stalled or failing battle prints its seed, its line-up, the state of the
// map and the last events and log lines; --replay SEED plays it alone.
// The line before the last gives each worker's resident memory after its first
// ten battles and after its last; the last line is the summary:
//   arena: N battles, E ended, L at round limit, S stalled, X errors, max rss M MB
// and the exit status is 0 only when nothing stalled or erred.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/NewTurnView.h"
#include "battlemap/TurnLayer.h"
#include "campaign/Versus.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/MyApp.h"
#include "core/Random.h"
#include "core/Startup.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/audio/AudioEngine.h"
#include "game/GameStartup.h"
#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "world/GameData.h"

namespace {

namespace EC = core::EventConst;
// Times are the worker process's CPU time, so that a loaded machine does not
// inflate them.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStallSeconds = 60.0;  // virtual time without any unit acting
constexpr int kMaxUnits = 30;
constexpr std::size_t kTraceLines = 300;

// ---- options ----------------------------------------------------------------------

struct Options {
  long battles = 100;
  std::uint64_t seed = 1;
  int jobs = 1;
  std::string map;
  std::optional<std::uint64_t> replay;
  std::string stats;
  bool trace = false;
};

int usage() {
  std::cerr << "usage: quelt-arena [--battles N] [--seed S] [--jobs J] [--map M.tmx] [--stats FILE] [--trace]\n"
               "       quelt-arena --replay SEED [--map M.tmx]\n";
  return 2;
}

bool parseNumber(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || text[0] == '-') return false;
  out = v;
  return true;
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    std::uint64_t n = 0;
    if (arg == "--battles" && hasValue && parseNumber(argv[++i], n) && n >= 1 && n <= 10'000'000) {
      o.battles = static_cast<long>(n);
    } else if (arg == "--seed" && hasValue && parseNumber(argv[++i], n)) {
      o.seed = n;
    } else if (arg == "--jobs" && hasValue && parseNumber(argv[++i], n) && n >= 1 && n <= 256) {
      o.jobs = static_cast<int>(n);
    } else if (arg == "--replay" && hasValue && parseNumber(argv[++i], n)) {
      o.replay = n;
    } else if (arg == "--map" && hasValue) {
      o.map = argv[++i];
    } else if (arg == "--stats" && hasValue) {
      o.stats = argv[++i];
    } else if (arg == "--trace") {
      o.trace = true;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// ---- what a seed plays ------------------------------------------------------------

struct Spec {
  std::uint64_t seed = 0;
  std::string map;
  int level = campaign::VERSUS_LEVEL;
  bool gear = false;
  core::Value friends, enemies;
  std::vector<std::string> friendIds, enemyIds;
  // The protagonist's army type and talent when he fights on a side.
  std::string heroArmy, heroTalent;
};

std::vector<std::string> shippedMaps() {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(QUELT_ARENA_MAP_DIR, ec)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".tmx") continue;
    found.emplace_back(std::atoi(name.c_str()), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> maps;
  for (auto& [n, name] : found) maps.push_back(name);
  return maps;
}

bool gearFits(const rules::EquipRow& row, const std::string& armyType) {
  if (!row.armyLimits || row.armyLimits->empty()) return true;
  const auto& limits = *row.armyLimits;
  const std::string& first = limits.front();
  using GD = world::GameData;
  return first == "所有兵种" || (first == "所有文官" && GD::isWen(armyType)) ||
         (first == "所有武官" && GD::isWu(armyType)) || (first == "所有骑兵" && GD::isQiBing(armyType)) ||
         (first == "所有近程武官" && GD::isWu1(armyType)) || (first == "所有远程武官" && GD::isWu2(armyType)) ||
         std::find(limits.begin(), limits.end(), armyType) != limits.end();
}

class LineupDraw {
 public:
  LineupDraw() {
    const auto& table = rules::GeneralInfo();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::string& key = table.keyAt(i);
      if (key == rules::PROTAGONIST_UID) continue;
      (table.at(i).isFamous.value_or(0) == 1 ? named_ : generic_).push_back(key);
    }
    const auto& armies = rules::ArmyInfo();
    for (std::size_t i = 0; i < armies.size(); ++i) armies_.push_back(armies.keyAt(i));
    const auto& equips = rules::EquipTypeInfo();
    for (std::size_t i = 0; i < equips.size(); ++i) {
      const auto& row = equips.at(i);
      (row.isWuqi() ? wuqi_ : row.isFangju() ? fangju_ : shipin_).push_back(&row);
    }
  }

  Spec draw(std::uint64_t seed, const std::vector<std::string>& maps) const {
    std::mt19937_64 gen(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(gen) < p; };
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen); };

    Spec s;
    s.seed = seed;
    s.map = maps[seed % maps.size()];
    s.level = chance(0.5) ? campaign::VERSUS_LEVEL : static_cast<int>(1 + pick(campaign::VERSUS_LEVEL));
    s.gear = chance(0.5);

    if (chance(0.1)) {
      const auto& classic = campaign::classicBattles()[pick(campaign::classicBattles().size())].lineup;
      s.friendIds = classic.friends;
      s.enemyIds = classic.enemies;
    } else {
      auto sideSize = [&] {
        const double r = std::uniform_real_distribution<double>(0, 1)(gen);
        if (r < 0.35) return 1 + static_cast<int>(pick(3));
        if (r < 0.65) return 4 + static_cast<int>(pick(7));
        return 11 + static_cast<int>(pick(kMaxUnits - 10));
      };
      std::set<std::string> used;
      std::map<std::string, int> copies;
      auto unit = [&] {
        for (;;) {
          if (chance(0.55)) {
            const std::string& uid = named_[pick(named_.size())];
            if (used.insert(uid).second) return uid;
          } else {
            const std::string& type = generic_[pick(generic_.size())];
            const std::string uid = type + std::to_string(++copies[type]);
            if (used.insert(uid).second) return uid;
          }
        }
      };
      const int nf = sideSize(), ne = sideSize();
      for (int i = 0; i < nf; ++i) s.friendIds.push_back(unit());
      for (int i = 0; i < ne; ++i) s.enemyIds.push_back(unit());
      // Now and then the protagonist fights too, in any army type: the types
      // no general row carries are his classes only.
      if (chance(0.15)) {
        (chance(0.5) ? s.friendIds : s.enemyIds).front() = rules::PROTAGONIST_UID;
        s.heroArmy = armies_[pick(armies_.size())];
        static const char* kTalents[] = {"攻击", "防御", "智力", "敏捷", "力量"};
        s.heroTalent = kTalents[pick(5)];
      }
    }
    s.friends = entries(s.friendIds, s.gear, s.heroArmy, gen);
    s.enemies = entries(s.enemyIds, s.gear, s.heroArmy, gen);
    return s;
  }

 private:
  static std::string rowKey(const std::string& uid) {
    if (rules::GeneralInfo().find(uid)) return uid;
    std::string key = uid;
    while (!key.empty() && key.back() >= '0' && key.back() <= '9') key.pop_back();
    return key;
  }

  core::Value entries(const std::vector<std::string>& ids, bool gear, const std::string& heroArmy,
                      std::mt19937_64& gen) const {
    core::Value list = core::Value::newTable();
    for (const std::string& uid : ids) {
      core::Value e = campaign::versusUnitEntry(uid, gear);
      if (gear) {
        const auto* row = rules::GeneralInfo().find(rowKey(uid));
        const std::string army = uid == rules::PROTAGONIST_UID ? heroArmy : row ? row->armyType : std::string();
        const std::pair<const char*, const std::vector<const rules::EquipRow*>*> slots[] = {
            {"wuqiId", &wuqi_}, {"fangjuId", &fangju_}, {"shipinId", &shipin_}};
        for (const auto& [key, pool] : slots) {
          if (e.has(key) || std::uniform_int_distribution<int>(0, 1)(gen) == 0) continue;
          std::vector<const rules::EquipRow*> fit;
          for (const auto* r : *pool)
            if (gearFits(*r, army)) fit.push_back(r);
          if (!fit.empty()) e.set(key, core::Value(fit[std::uniform_int_distribution<std::size_t>(0, fit.size() - 1)(gen)]->name));
        }
      }
      list.push(std::move(e));
    }
    return list;
  }

  std::vector<std::string> named_, generic_, armies_;
  std::vector<const rules::EquipRow*> wuqi_, fangju_, shipin_;
};

std::string describe(const Spec& s) {
  std::ostringstream out;
  out << "seed " << s.seed << ", map " << s.map << ", level " << s.level << ", gear " << (s.gear ? "on" : "off")
      << ", " << s.friendIds.size() << " vs " << s.enemyIds.size();
  if (!s.heroArmy.empty()) out << ", protagonist " << s.heroArmy << " " << s.heroTalent;
  out << "\n";
  auto side = [&](const char* name, const core::Value& list) {
    out << "  " << name << ":";
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const core::Value& e = list.get(i);
      out << " " << e.getString("uid").value_or("?");
      std::string gear;
      for (const char* k : {"wuqiId", "fangjuId", "shipinId"})
        if (auto g = e.getString(k)) gear += (gear.empty() ? "" : ",") + *g;
      if (!gear.empty()) out << "[" << gear << "]";
    }
    out << "\n";
  };
  side("friends", s.friends);
  side("enemies", s.enemies);
  return out.str();
}

// ---- one worker: the game, and battles one after another ----------------------------

enum class Outcome { Ended, RoundLimit, Stalled, Error };
const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Ended: return "ended";
    case Outcome::RoundLimit: return "limit";
    case Outcome::Stalled: return "stalled";
    default: return "error";
  }
}

struct PhaseSample {
  int units = 0;
  double ms = 0;
};

struct Result {
  std::uint64_t seed = 0;
  Outcome outcome = Outcome::Ended;
  int rounds = 0;
  double ms = 0;
  long rssKb = 0;
  int friends = 0, enemies = 0;
  std::vector<PhaseSample> phases;
  std::string report;  // for a stalled or failed battle
};

long currentRssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

class Arena {
 public:
  bool start() {
    engine::setLogSink([this](engine::LogLevel level, std::string_view line) { onLog(level, line); });
    char dir[] = "/tmp/quelt-arena-XXXXXX";
    if (!mkdtemp(dir)) return false;
    userDir_ = dir;
    engine::FileUtils::instance().setWritablePath(userDir_ + "/");

    core::prepareEntryPoint();
    engine::AppConfig config;
    config.headless = true;
    backend_ = std::make_unique<engine::Application>(config);
    if (!backend_->init()) return false;
    core::installAudioBackEnd(true);
    core::registerCoreStartupSteps();
    game::registerGameStartupSteps();
    const core::StartupResult started = core::runStartup();
    if (!started) {
      std::cerr << "arena: start-up failed: " << started.failedStep << ": " << started.message << "\n";
      return false;
    }
    // What the player would see as the error panel is counted here.
    engine::setErrorHook([this](const std::string& message, const std::string&) {
      ++errors_;
      note("ERROR (callback) " + message);
    });
    app_ = std::make_unique<core::MyApp>();
    app_->run();
    for (int i = 0; i < 10; ++i) engine::Director::instance().advanceFrames(1);

    core::EventMgr::setTraceHook([this](std::string_view event) { onEvent(event); });
    // The real AI phase, timed.
    auto& services = battlemap::phaseServices();
    services.aiRun = [this, run = services.aiRun](const battle::GeneralList& units, const std::string& side,
                                                  std::function<void()> done) {
      const double begun = cpuMs();
      const int count = static_cast<int>(units.size());
      note("AI phase " + side + " with " + std::to_string(count) + " units");
      run(units, side, [this, begun, count, done = std::move(done)] {
        phases_.push_back({count, cpuMs() - begun});
        done();
      });
    };
    lineups_ = std::make_unique<LineupDraw>();
    return true;
  }

  void stop() {
    core::EventMgr::setTraceHook(nullptr);
    engine::Director::instance().reset();
    engine::setAudioEngine(nullptr);
    app_.reset();
    backend_.reset();
    std::error_code ec;
    std::filesystem::remove_all(userDir_, ec);
  }

  Spec spec(std::uint64_t seed, const std::vector<std::string>& maps) const { return lineups_->draw(seed, maps); }

  Result play(const Spec& spec, bool alwaysTrace) {
    Result r;
    r.seed = spec.seed;
    r.friends = static_cast<int>(spec.friendIds.size());
    r.enemies = static_cast<int>(spec.enemyIds.size());
    trace_.clear();
    phases_.clear();
    errors_ = 0;
    firstError_.clear();
    battleOvers_ = 0;
    overRound_ = 0;
    overState_.clear();
    now_ = 0;
    lastProgress_ = 0;
    std::string stallReason;

    auto& director = engine::Director::instance();
    auto& gd = world::gameData();
    const double begun = cpuMs();
    core::seedRandom(static_cast<std::uint32_t>(spec.seed ^ (spec.seed >> 32)));
    // What the title's versus button does before the pick lists, then the
    // battle the picks would open, on the chosen map.
    gd.initConstData();
    if (!spec.heroArmy.empty()) {
      gd.zhujiao.bingzhong = spec.heroArmy;
      gd.zhujiao.tianfu = spec.heroTalent;
    }
    campaign::openVersusBattle(spec.friends, spec.enemies, spec.map, spec.level);
    auto view = battlemap::MapView::current();
    if (!view || !view->turnView) {
      note("ERROR no battle map view");
      ++errors_;
    } else if (!view->isPhaseCycleRunning()) {
      // Neither side is the player's: the battle runs by itself from its start.
      note("ERROR the battle waits in a player phase with no unit to command");
      ++errors_;
    }
    // The arena holds no part of the battle: what stays in memory after it
    // is what the game keeps.
    view.reset();

    while (errors_ == 0 && battleOvers_ == 0) {
      director.advanceFrames(1);
      now_ += kFrame;
      if (battleOvers_ > 0) break;
      if (gd.getCurRound() > campaign::VERSUS_ROUND_LIMIT + 1) {
        stallReason = "past the round limit (round " + std::to_string(gd.getCurRound()) + ")";
        break;
      }
      if (now_ - lastProgress_ > kStallSeconds) {
        stallReason = "no unit acted and no phase began for a virtual minute";
        break;
      }
    }
    r.rounds = battleOvers_ > 0 ? overRound_ : gd.getCurRound();
    std::string state = battleOvers_ == 0 ? mapState() : overState_;
    if (battleOvers_ == 0) {
      // Whatever froze, the title comes back for the next battle.
      campaign::cmdBattleOver();
    }
    // The end of a battle runs on for a moment (tips, a second end would show here).
    for (int i = 0; i < 120; ++i) director.advanceFrames(1);
    if (battleOvers_ > 1 && stallReason.empty()) {
      ++errors_;
      note("ERROR the battle ended " + std::to_string(battleOvers_) + " times");
    }
    r.ms = cpuMs() - begun;
    r.phases = phases_;
    r.rssKb = currentRssKb();
    if (std::getenv("ARENA_MEM")) {
      std::fprintf(stderr, "MEM %llu rss %ld tex %zu\n", (unsigned long long)spec.seed, r.rssKb, engine::TextureCache::instance().size());
      for (const auto& u : battle::MapUtils::getAllGenerals()) {
        auto g = battle::asGeneral(u);
        std::fprintf(stderr, "  survivor %s use %ld parent %d children %zu\n", g ? std::string(g->getGid()).c_str() : "?", u.use_count(), g && g->getParent() ? 1 : 0, g ? g->getChildrenCount() : 0);
      }

    }

    if (errors_ > 0) {
      r.outcome = Outcome::Error;
    } else if (!stallReason.empty()) {
      r.outcome = Outcome::Stalled;
    } else {
      r.outcome = overRound_ > campaign::VERSUS_ROUND_LIMIT ? Outcome::RoundLimit : Outcome::Ended;
    }
    if (r.outcome == Outcome::Error || r.outcome == Outcome::Stalled || alwaysTrace) {
      std::ostringstream out;
      out << "==== battle " << outcomeName(r.outcome);
      if (!stallReason.empty()) out << ": " << stallReason;
      if (!firstError_.empty()) out << ": " << firstError_;
      out << "\n" << describe(spec) << "  round " << r.rounds << ", virtual time " << now_ << " s\n";
      out << state;
      out << "  replay: quelt-arena --replay " << spec.seed << " --map " << spec.map << "\n";
      out << "  last events and log lines:\n";
      for (const auto& line : trace_) out << "    " << line << "\n";
      out << "====\n";
      r.report = out.str();
    }
    return r;
  }

 private:
  std::string mapState() const {
    std::ostringstream out;
    auto& gd = world::gameData();
    auto view = battlemap::MapView::current();
    out << "  phase " << gd.getCurSide() << ", pending scheduled calls "
        << engine::Director::instance().getScheduler().pendingCount() << ", input blocker "
        << (view && view->hasNonTouchLayer() ? "up" : "down") << ", phase cycle "
        << (view && view->isPhaseCycleRunning() ? "running" : "idle") << "\n";
    if (auto cur = std::dynamic_pointer_cast<battle::General>(gd.curWJ.lock()))
      out << "  current unit " << cur->getGid() << "\n";
    for (const auto& u : battle::MapUtils::getAllGenerals()) {
      auto g = battle::asGeneral(u);
      if (!g) continue;
      out << "  " << g->getSide() << " " << g->getGid() << " at " << g->getRow() << "," << g->getCol() << " hp "
          << g->getCurrentHp() << (g->isDie() ? " dead" : "") << (g->isVisible() ? "" : " hidden")
          << (g->isActionDone() ? " done" : "") << " actions " << g->getNumberOfRunningActions() << "\n";
    }
    return out.str();
  }

  void note(std::string line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f ", now_);
    trace_.push_back(stamp + line);
    if (trace_.size() > kTraceLines) trace_.pop_front();
  }

  void onLog(engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) {
      ++errors_;
      if (firstError_.empty()) firstError_ = std::string(line);
      note("ERROR " + std::string(line));
    } else {
      note(std::string(line));
    }
  }

  void onEvent(std::string_view event) {
    note("event " + std::string(event));
    if (event == EC::GENERAL_ACTION_DONE || event == EC::GENERAL_AI_MOVE || event == EC::ADD_NONTOUCH_LAYER ||
        event == EC::SHOW_HURT_VIEW)
      lastProgress_ = now_;
    if (event == EC::BATTLE_OVER) {
      ++battleOvers_;
      overRound_ = world::gameData().getCurRound();
      if (battleOvers_ == 1) overState_ = mapState();
    }
  }

  std::unique_ptr<engine::Application> backend_;
  std::unique_ptr<core::MyApp> app_;
  std::unique_ptr<LineupDraw> lineups_;
  std::string userDir_;
  std::deque<std::string> trace_;
  std::vector<PhaseSample> phases_;
  int errors_ = 0;
  std::string firstError_;
  int battleOvers_ = 0;
  int overRound_ = 0;
  std::string overState_;
  double now_ = 0;
  double lastProgress_ = 0;
};

std::string resultLine(const Result& r) {
  std::ostringstream out;
  out << "R " << r.seed << " " << outcomeName(r.outcome) << " " << r.rounds << " " << r.ms << " " << r.rssKb << " "
      << r.friends << " " << r.enemies << " " << r.phases.size();
  for (const auto& p : r.phases) out << " " << p.units << ":" << p.ms;
  out << "\n";
  return out.str();
}

void writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// The worker's resident memory is compared after its first ten battles (the
// caches warm) and after its last: a battle that leaves something behind shows
// as growth over a long run.
constexpr long kWarmBattles = 10;

// Plays every `stride`-th battle from index `first` and writes a result line
// for each to `fd`, then "W <rss after the first ten KB> <rss after the last KB>
// <battles played>" and "M <max rss KB>".
int runWorker(const Options& o, const std::vector<std::string>& maps, long first, long stride, int fd) {
  Arena arena;
  if (!arena.start()) return 1;
  long played = 0, warmRssKb = 0, lastRssKb = 0;
  for (long i = first; i < o.battles; i += stride) {
    const Spec spec = arena.spec(o.seed + static_cast<std::uint64_t>(i), maps);
    const Result r = arena.play(spec, o.trace);
    if (!r.report.empty()) writeAll(2, r.report);
    writeAll(fd, resultLine(r));
    lastRssKb = r.rssKb;
    if (++played <= kWarmBattles) warmRssKb = r.rssKb;
  }
  writeAll(fd, "W " + std::to_string(warmRssKb) + " " + std::to_string(lastRssKb) + " " + std::to_string(played) +
                  "\n");
  writeAll(fd, "M " + std::to_string(maxRssKb()) + "\n");
  arena.stop();
  return 0;
}

// ---- the parent: workers, progress and the summary ----------------------------------

struct Summary {
  long battles = 0, ended = 0, limit = 0, stalled = 0, errors = 0;
  long maxRssKb = 0;
  // Over the workers: the largest resident memory after the first ten battles
  // and after the last, and the largest growth of one worker between the two;
  // growth counts only workers that played past their first ten.
  long warmRssKb = 0, lastRssKb = 0;
  bool grew = false;
  double worstGrowth = 0;
};

void progress(const Summary& s, long total, bool tty) {
  if (!tty) return;
  const int width = 40;
  const long done = s.battles;
  const int filled = static_cast<int>(width * done / std::max(total, 1L));
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(width, '.');
  std::fprintf(stderr, "\r[%s] %ld/%ld  stalled %ld  errors %ld", bar.c_str(), done, total, s.stalled, s.errors);
  std::fflush(stderr);
}

void count(Summary& s, const std::string& outcome) {
  ++s.battles;
  if (outcome == "ended") ++s.ended;
  else if (outcome == "limit") ++s.limit;
  else if (outcome == "stalled") ++s.stalled;
  else ++s.errors;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parseOptions(argc, argv);
  if (!parsed) return usage();
  Options o = *parsed;
  std::vector<std::string> maps = shippedMaps();
  if (!o.map.empty()) {
    if (std::find(maps.begin(), maps.end(), o.map) == maps.end()) {
      std::cerr << "arena: no shipped map " << o.map << "\n";
      return 2;
    }
    maps = {o.map};
  }
  if (maps.empty()) {
    std::cerr << "arena: no shipped maps in " << QUELT_ARENA_MAP_DIR << "\n";
    return 2;
  }
  if (o.replay) {
    o.battles = 1;
    o.seed = *o.replay;
    o.jobs = 1;
    o.trace = true;
  }
  o.jobs = static_cast<int>(std::min<long>(o.jobs, o.battles));

  std::ofstream stats;
  if (!o.stats.empty()) {
    stats.open(o.stats);
    if (!stats) {
      std::cerr << "arena: cannot write " << o.stats << "\n";
      return 2;
    }
  }

  // Every worker is a process of its own: the game's services are one per process.
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
    long expected = 0, received = 0;
  };
  std::vector<Worker> workers(static_cast<std::size_t>(o.jobs));
  for (int k = 0; k < o.jobs; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      close(fds[0]);
      const int rc = runWorker(o, maps, k, o.jobs, fds[1]);
      close(fds[1]);
      SDL_Quit();
      // exit, not _exit: the sanitizers' leak check runs at exit.
      std::exit(rc);
    }
    close(fds[1]);
    workers[k].pid = pid;
    workers[k].fd = fds[0];
    for (long i = k; i < o.battles; i += o.jobs) ++workers[k].expected;
  }

  const bool tty = isatty(2);
  Summary s;
  std::size_t open = workers.size();
  while (open > 0) {
    std::vector<pollfd> polls;
    std::vector<std::size_t> which;
    for (std::size_t k = 0; k < workers.size(); ++k)
      if (workers[k].fd >= 0) {
        polls.push_back({workers[k].fd, POLLIN, 0});
        which.push_back(k);
      }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t j = 0; j < polls.size(); ++j) {
      if (!(polls[j].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[which[j]];
      char buf[65536];
      const ssize_t n = read(w.fd, buf, sizeof buf);
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.pending.append(buf, static_cast<std::size_t>(n));
      std::size_t nl;
      while ((nl = w.pending.find('\n')) != std::string::npos) {
        const std::string line = w.pending.substr(0, nl);
        w.pending.erase(0, nl + 1);
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "R") {
          std::string seed, outcome;
          in >> seed >> outcome;
          count(s, outcome);
          ++w.received;
          if (stats) stats << line << "\n";
        } else if (tag == "W") {
          long warm = 0, last = 0, played = 0;
          in >> warm >> last >> played;
          s.lastRssKb = std::max(s.lastRssKb, last);
          if (played > kWarmBattles && warm > 0) {
            s.grew = true;
            s.warmRssKb = std::max(s.warmRssKb, warm);
            s.worstGrowth = std::max(s.worstGrowth, static_cast<double>(last) / static_cast<double>(warm));
          }
        } else if (tag == "M") {
          long kb = 0;
          in >> kb;
          s.maxRssKb = std::max(s.maxRssKb, kb);
        }
      }
      progress(s, o.battles, tty);
    }
  }
  for (auto& w : workers) {
    int status = 0;
    waitpid(w.pid, &status, 0);
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean || w.received < w.expected) {
      const long lost = w.expected - w.received;
      if (tty) std::fprintf(stderr, "\n");
      std::cerr << "arena: a worker " << (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                                              : "exited with " + std::to_string(WEXITSTATUS(status)))
                << " with " << lost << " battles unplayed\n";
      s.battles += lost;
      s.errors += std::max(lost, 1L);
    }
  }
  if (tty) std::fprintf(stderr, "\n");
  if (s.grew) {
    std::printf("arena: rss after %ld battles %ld MB, after the last %ld MB, worst growth of a worker %.2fx\n",
                kWarmBattles, (s.warmRssKb + 1023) / 1024, (s.lastRssKb + 1023) / 1024, s.worstGrowth);
  } else {
    std::printf("arena: rss after the last battle %ld MB (no worker played more than %ld battles, so no growth)\n",
                (s.lastRssKb + 1023) / 1024, kWarmBattles);
  }
  std::printf("arena: %ld battles, %ld ended, %ld at round limit, %ld stalled, %ld errors, max rss %ld MB\n", s.battles,
              s.ended, s.limit, s.stalled, s.errors, (s.maxRssKb + 1023) / 1024);
  return s.stalled == 0 && s.errors == 0 ? 0 : 1;
}
