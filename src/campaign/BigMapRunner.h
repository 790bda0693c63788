#pragma once
// The campaign map: the picture of the whole country, one outlined name and
// one owner icon per city, and the home-base bar on top. The main scene makes
// exactly one when it enters and it stays for the rest of the process; it owns
// the campaign battles (the player's attack, a computer faction's attack and
// the win/loss check that ends them) and redraws its cities on REFRESH_BIGMAP.
//
//   auto runner = campaign::BigMapRunner::create();   // picture, bar, cities, handlers
//   scene.addChild(runner);
//
// The battle side of the runner (setting a battle up, the win/loss check, the
// outcomes) lives with the campaign battles, which install the three
// functions of bigMapBattleHooks() at start-up. Until they do, an attack is
// logged and ignored and the check lets the battle go on.
//
// Between a battle's set-up and its end the runner shows nothing: the set-up
// calls unloadMap(), the end calls reloadMap() (picture, cities, and a new bar
// when none stands).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "ui/TouchNode.h"

namespace campaign {

class BigMapRunner;
class NeiZhengUI;
using BigMapRunnerPtr = std::shared_ptr<BigMapRunner>;

// The map picture: a sheet with one frame.
inline constexpr const char* BIG_MAP_SHEET = "quelt/tmx/rmap/china";
inline constexpr const char* BIG_MAP_FRAME = "china.png";
// The frame interval while the campaign map is up.
inline constexpr double BIG_MAP_FRAME_INTERVAL = 1.0 / 30;
// The player's faction key.
inline constexpr const char* PLAYER_FACTION = "主角";

// The owner-icon code of a city: the first faction of the fixed test order
// whose city list holds it ("KC" when none does, or only factions the order
// does not list).
std::string chengchiIconCode(const std::string& city);
// "quelt/big_map/chengchi_<code>.png".
std::string chengchiIconPath(const std::string& code);
// The faction keys in the order the icon test walks them, with their codes.
const std::vector<std::pair<std::string, std::string>>& chengchiIconOrder();

// What the campaign battles hand the runner's four handlers to.
struct BigMapBattleHooks {
  // START_WAR (sortie list, sortie city, target city).
  std::function<void(BigMapRunner&, const core::Value& sortieList, const std::string& sortieCity,
                     const std::string& targetCity)>
      startWar;
  // START_WAR2 (attacker list, attacking city, player city).
  std::function<void(BigMapRunner&, const core::Value& attackers, const std::string& attackingCity,
                     const std::string& playerCity)>
      startWar2;
  // PLOT_CHECK_CONDTION (continuation): ends the battle, or calls the
  // continuation when it goes on.
  std::function<void(BigMapRunner&, std::function<void()> continuation)> checkConditions;
};
BigMapBattleHooks& bigMapBattleHooks();

class BigMapRunner : public engine::Node {
 public:
  static BigMapRunnerPtr create();

  bool init() override;

  // ---- the map ----
  // The picture in its touch node (a picture from an earlier build goes first).
  void LoadBackground();
  // A new home-base bar at z-order 1, kept in neizhengUI.
  void LoadButtons();
  // The city layer: every name and icon of the last draw removed, one name
  // and one owner icon per city drawn anew.
  void LoadChengChi();
  // REFRESH_BIGMAP.
  void refreshUI() { LoadChengChi(); }

  // For the campaign battles: takes the bar, the icons, the names and the
  // picture with its touch node down (only the handlers stay) ...
  void unloadMap();
  // ... and builds the picture and the cities again, and a new bar when none
  // stands.
  void reloadMap();
  // Takes the bar off the scene (its handlers and screens go with it).
  void removeNeiZhengUI();

  // ---- the four handlers ----
  void startWar(const core::Value& sortieList, const std::string& sortieCity, const std::string& targetCity);
  void startWar2(const core::Value& attackers, const std::string& attackingCity, const std::string& playerCity);
  void checkConditions(std::function<void()> continuation);

  // ---- what the runner holds ----
  engine::SpritePtr bg;
  std::shared_ptr<ui::TouchNode> touchNode;
  engine::Size mapSize;
  std::shared_ptr<NeiZhengUI> neizhengUI;
  // The check's end-of-battle flag (set and read by the campaign battles).
  std::optional<bool> isBattleOver;
  // The city names of the current draw, in the order drawn (the icons are in
  // the world state's chengchiIcons).
  std::vector<engine::LabelPtr> chengchiNames;

 private:
  void regisEvent();

  core::EventTable handlers_;
};

// A new campaign map runner: the main scene's maker
// (core::sceneHooks().makeBigMapRunner, installed by the game's wiring).
engine::NodePtr makeBigMapRunner();
// Installs the bar's menu makers; with QUELT_START_CAMPAIGN set (and not "0") a new campaign starts on the
// first frame instead of the title screen.
void installBigMapRunner();
// Registers installBigMapRunner() as a start-up step of the game.
void registerBigMapRunnerStartupStep();

}  // namespace campaign
