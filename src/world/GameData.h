#pragma once
// The world state: the one process-wide record of the campaign.
//
// It holds the protagonist, the purse, reputation and ambition, the
// inventories, the factions with their cities, rosters, troops, taxes and
// shops, the tavern, the plot position and plot variables, the running battle
// and the scratch that the battle components share while a battle runs.
// Every component reads and writes its fields directly:
//
//   world::GameData& gd = world::gameData();
//   gd.newGame();                        // a fresh campaign world
//   gd.addMoney(-300);
//   gd.addItem("铁剑");
//   if (!gd.save(false, 11)) ...         // shows "保存失败"
//   if (!gd.load(11)) ...                // shows "读取失败"; nothing changed
//
// GameData::init() builds the record once at start-up: it publishes the
// record to the general records (the protagonist, the player's generals, the
// stock and the fatigue table), to the rule lookups (the protagonist's name
// and army type), to the path searches (the stored move path) and to the app
// shell's scenes, and registers the world-state event handlers. Tests call it
// again for a clean record.
//
// The components above this folder (the battle map, the home base, the title
// screen) are kept by weak references and small hooks that those components
// install, so nothing here outlives them or includes them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AStar.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "world/Equipment.h"
#include "world/GeneralWorld.h"
#include "world/WeatherMgr.h"

namespace world {

template <typename T>
using NameMap = std::map<std::string, T, std::less<>>;
using UidList = std::vector<std::string>;

// The protagonist record (saved whole under "zhujiao").
struct ZhujiaoRecord : ProtagonistRecord {
  // Bought special-attack add-ons: add-on name -> 0 or 1.
  NameMap<int> bisha;
  bool operator==(const ZhujiaoRecord& o) const;
};

// One piece of the equipment inventory.
struct EquipItem {
  ItemExp exp;
  std::string itemId;
  int level = 1;
  int itemIndex = 0;  // running number over the whole process
  bool operator==(const EquipItem&) const = default;
};

// The plot position: a story scene outside battles, a story battle inside
// one; index a two-digit text ("05").
struct PlotInfo {
  core::PlotKind kind = core::PlotKind::Scene;
  std::string index = "00";
  bool operator==(const PlotInfo&) const = default;
};

// An item a story battle granted, with the level its reward panel shows.
struct RewardItem {
  std::string itemId;
  int level = 1;
  bool operator==(const RewardItem&) const = default;
};

// The running battle.
struct BattleInfo {
  int curRound = 1;
  std::string curSide = "我军阶段";
  std::string mapId;
  int maxRounds = 0;
  std::string battleName;
  int levelAdd = 0;
  std::optional<std::int64_t> rewardMoney;
  std::vector<RewardItem> rewardItems;
  bool operator==(const BattleInfo&) const = default;
};

// The definition a battle is built from. Unit entries are records of the keys
// the per-battle general record reads (uid, aiType, aiArgs, isHide,
// isKeyGeneral, levelAdd, level, scriptIndex, wuqiId, fangjuId, shipinId,
// wuqiLevel, fangjuLevel, isShowRetreatWords, and from battle saves the cell,
// facing, HP, MP, statuses and flags).
struct BattleDefinition {
  std::string battleName;
  std::string mapId;
  int maxRounds = 0;
  int levelAdd = 0;
  std::vector<std::string> weatherStart;
  // Only the first entry counts; empty means "普通".
  std::vector<std::string> weatherType;
  core::Value playerGeneralList = core::Value::newTable();
  core::Value friendGeneralList = core::Value::newTable();
  core::Value enemyGeneralList = core::Value::newTable();
};

// The unit lists of a set-up battle as they were registered: copies of the
// definition's entries, completed with levels, script indexes and gear ids.
struct BattleLists {
  core::Value playerList = core::Value::newTable();
  core::Value friendList = core::Value::newTable();
  core::Value enemyList = core::Value::newTable();
};

// A fire trap laid on the battle map.
struct FireTrap {
  int row = 0;
  int col = 0;
  engine::NodeWeak icon;
  // The terrain the cell had before the fire; it comes back when the fire
  // burns out ("平原" when not known, as for fires read back from a save).
  std::string previousTile;
};

// The scratch the attack sequences, the AI and the battle map share while a
// battle runs (never saved). Units are battle-unit nodes, held weakly.
struct WarScratch {
  bool story = false;  // a script-driven battle runs
  // Guided extra attacks: general id -> strikes left, the targets, the next one.
  NameMap<int> yindao;
  std::vector<engine::NodeWeak> yindaoTargets;
  int yindaoIndex = 0;
  // The running normal attack.
  engine::NodeWeak attacker;
  engine::NodeWeak mainTarget;
  std::vector<engine::NodeWeak> targets;
  // Per-battle attack counters (1 once a battle is set up).
  std::optional<int> morvane, brondar, selquin;
  // General id -> cells moved in the current action.
  NameMap<int> ChongJi;
  std::optional<bool> reborn;  // the revival armour was used this battle
  bool fashulianji = false;    // a strategy combo runs
  bool minjie50 = false;       // the protagonist's extra action runs
  std::vector<FireTrap> fires;
  bool bigA2 = false;  // the AI may use a special attack
  bool finishAttack = false;
};

// What the battle map hands back when it makes its view: the node (added to
// the running scene, which owns it; the world state keeps it weakly) and the
// view's save form.
struct MapViewRef {
  engine::NodePtr node;
  std::function<core::Value()> getSaveData;
};
// Makes the battle map view for the running battle and what a battle save
// restored of the battlefield (an empty record for a fresh battle). The
// battle map installs it at start-up.
using MapViewMaker = std::function<MapViewRef(const BattleInfo& battleInfo, const core::Value& mapData)>;
void setMapViewMaker(MapViewMaker maker);

// The home-base bar as the world state sees it: the node, and its shop
// screen's money refresh while it has a shop screen.
struct NeiZhengRef {
  engine::NodeWeak node;
  std::function<void()> refreshShopMoney;
};

// The people and goods a new campaign starts with: the held cities'
// generals, the tavern and each city's special items for sale.
struct NewGameContent {
  std::vector<std::pair<std::string, UidList>> rosters;
  UidList tavern;
  std::vector<std::pair<std::string, UidList>> shops;
};
using NewGameSource = std::function<NewGameContent()>;
// Installs the source a new game reads (tests); none reads the shipped
// campaign data (rules::RosterConst, TavernConst, ShopListConst).
void setNewGameSource(NewGameSource source);
NewGameContent newGameContent();

// A line of the shop's buy-back list: a consumable with its held count, or an
// equipment piece of the inventory.
struct SellEntry {
  std::string itemId;
  int count = 1;
  std::optional<EquipItem> equip;
  bool operator==(const SellEntry&) const = default;
};

// The fields a campaign save keeps; a load replaces them together.
struct CampaignRecord {
  ZhujiaoRecord zhujiao;
  std::optional<std::int64_t> money;  // none before a campaign exists
  int shengwang = 40;
  int careerism = 50;
  int bisha = 0;
  std::string nandu;  // "" until the title screen chooses
  std::optional<int> xiuxiCount;
  std::optional<PlotInfo> curPlotInfo;
  NameMap<int> consumeItems;
  std::vector<EquipItem> equipItems;
  int equipIndex = 0;
  NameMap<core::Value> globalVars;
  NameMap<int> PLD;
  UidList jiuguanWJ, freeWJ4player, freeWJ4enemy;
  NameMap<int> shoushui;
  NameMap<UidList> shop;
  NameMap<UidList> shili_chengchi;
  NameMap<NameMap<int>> chengchi_shibing;
  NameMap<UidList> chengchi_wujiang;
  // Hand-overs of a campaign battle.
  UidList tempChuZhanWJ;
  std::string chubingCity, fangyuCity;
  core::Value conditionPlot, conditionVarTestPlot;
  // Story position.
  std::optional<int> sceneIndex, sectionIndex;
  std::optional<std::string> sceneName, plotTitle;
  std::optional<core::MusicRecord> curMusic;
  // Story mode: the world plays the story chain instead of the campaign map.
  bool storyMode = false;
  // The sortie list the running (or next) story battle was entered with.
  core::Value storySortie;
  // The world as the running story battle was entered (a save record without
  // battle), so the battle can be fought again from its start.
  core::Value storyBattleEntry;
  // The portraits the story has given its persons in place of their rows'
  // (general uid, "主角" for the lead -> head id): the lead's own face from
  // the start, and every portrait change of the scripts since.
  NameMap<std::string> portraits;

  bool operator==(const CampaignRecord&) const = default;
};

// Slot numbers.
inline constexpr int SLOT_BATTLE = 1;
inline constexpr int SLOT_CAMPAIGN = 2;
inline constexpr int SLOT_MANUAL_FIRST = 11;
inline constexpr int SLOT_MANUAL_LAST = 13;
inline constexpr int SLOT_RECORD = 20;
// The story's own slots, apart from the campaign's: the autosave written at
// every hand-over between scenes and battles, the camp's save and the save
// of the battle bar. The story's load screen shows them in this order.
inline constexpr int SLOT_STORY_AUTO = 31;
inline constexpr int SLOT_STORY_CAMP = 32;
inline constexpr int SLOT_STORY_BATTLE = 33;
inline constexpr bool isStorySlot(int index) { return index >= SLOT_STORY_AUTO && index <= SLOT_STORY_BATTLE; }

// Phase names.
inline constexpr const char* PHASE_PLAYER = "我军阶段";
inline constexpr const char* PHASE_FRIEND = "友军阶段";
inline constexpr const char* PHASE_ENEMY = "敌军阶段";

// Every field of the world state, with its start value.
struct GameDataFields : CampaignRecord {
  // ---- Cross-campaign record (slot 20) ----
  int COUNT = 0;
  int allDone = 0;

  // ---- Running battle ----
  std::optional<BattleInfo> battleInfo;
  std::shared_ptr<WeatherMgr> weatherMgr;
  engine::NodeWeak mapView;
  std::function<core::Value()> mapViewSaveData;
  core::Value mapData;
  bool skipBattleStartPlot = false;

  // ---- Bookkeeping ----
  core::Value saveDatas = core::Value::newTable();
  bool noClearPlot = false;
  bool flag = false;  // the title screen asks to continue from the battle save
  // Outcome of the last save or load (the screens show "保存失败" / "读取失败").
  bool lastSaveOk = true;
  bool lastLoadOk = true;

  // ---- Battle scratch ----
  WarScratch war;
  bool did = false;
  bool healSelf = true;
  bool temp = false;
  engine::NodeWeak curWJ;
  core::Path moveRange;
  core::ReachGrid mapBlock;
  core::Path movePath;
  engine::NodeWeak bg;
  engine::NodeWeak lastMagicer;
  engine::NodeWeak ZJtarget;
  int ZJtargetCount = 0;
  int damge = 0;
  bool xianshou = false;

  // ---- Campaign map, home base and title flow scratch ----
  bool defenseAI = false;
  bool attackKongCheng = false;
  std::string gongzhanWJ, gongzhanWJ2;
  std::vector<engine::NodeWeak> chengchiIcons;
  NeiZhengRef neizhengUI;
  std::weak_ptr<engine::Scene> startScene;
  engine::NodeWeak gameStartUI;
  std::string pk1;
  bool remove = false;
  bool removed = false;
  // The chat dialog made last is kept by the UI kit: ui::ChatDialogUtils::lastDialog().
  std::string music;  // "打开" or "关闭"; empty counts as on
  bool menghu = false;
};

class GameData : public GameDataFields {
 public:
  // Builds the record afresh, installs it where the lower folders read the
  // world and registers the event handlers (a second call starts over).
  static void init();
  // Unregisters the handlers, uninstalls the hooks and resets the record
  // (tests).
  static void shutdown();
  // Every field back to its start value, with no handler or hook touched
  // (test fixtures that build a world by hand).
  void clearFields();

  // ---- Record ----
  // Uids of the player's cities' rosters, city by city in list order.
  UidList getAllPlayerWJ() const;

  // ---- New game ----
  void newGame();
  // A new story: a new world in story mode whose protagonist record is the
  // story's lead (STORY_LEAD), at the plot position of the first scene.
  void newStory();
  void initConstData();

  // ---- Saves ----
  // Writes a campaign slot (1, 2, 11, 12 or 13) or a story slot (31 to 33);
  // slot 1 and the story slots at a story battle's plot position also hold
  // the running battle. False, with the slot file as it was, when the slot is not one of
  // these or the record cannot be written whole.
  bool save(bool isAutoSaving, std::optional<int> index);
  // The autosave: slot 1, or the story's autosave in story mode.
  bool autoSave() { return save(true, storyMode ? SLOT_STORY_AUTO : SLOT_BATTLE); }
  // Reads a slot and applies it. False, with the world as it was, when the
  // file is missing, is not a save text or holds an invalid record.
  bool load(int dataIndex);
  // Applies one record (validated first; false and nothing changed when invalid).
  bool initSaveData(const core::Value& saveData);
  // The record a save of slot `index` would write now (also applies the
  // plot-type rule of the slot).
  core::Value buildSaveRecord(int index);
  // Writes slot 20 from `count` and allDone.
  bool save2(int count);
  // Reads slot 20 into COUNT and allDone; a missing slot gives 0 and 0 and is
  // no failure. False, with both unchanged, for an invalid slot file.
  bool load2();
  // The entry `index` of the last record saved or read (legacy).
  core::Value getSaveData(int index) const;
  // The full path of a slot file in the writable folder.
  static std::string slotPath(int index);
  // What a slot file holds, read but not applied: nothing, a save the world
  // state would take, or a damaged file (one that cannot be read or holds an
  // invalid record; its file and reason are logged).
  struct SlotCheck {
    enum class State { Empty, Readable, Damaged };
    State state = State::Empty;
    std::optional<core::Value> record;  // when readable
    std::string reason;                 // when damaged
  };
  static SlotCheck checkSlot(int index);
  // What the load screens show for a damaged slot.
  static constexpr const char* DAMAGED_SLOT_TEXT = "存档损坏";

  // ---- Battle set-up and phases ----
  // Records the battle, registers its units and makes its weather; the
  // battlefield and the opening skip of an earlier loaded battle save are
  // dropped. The definition's lists are left as they are; the completed
  // copies come back.
  BattleLists initBattleInfo(const std::string& mapId, int maxRounds, const std::string& battleName, int levelAdd,
                             const std::vector<std::string>& weatherStart, const std::vector<std::string>& weatherType,
                             const core::Value& playerList, const core::Value& friendList,
                             const core::Value& enemyList);
  BattleLists initBattleInfo(const BattleDefinition& def);
  // Registers the units of the three lists: players, then enemies, then
  // friends, each in list order (a uid met twice keeps its first unit).
  BattleLists initBattleList(const core::Value& playerList, const core::Value& friendList,
                             const core::Value& enemyList);
  void initBigMapInfo(const core::Value& playerTeams, const core::Value& enemyTeams);
  void initMapView();
  void removeMapView();
  // Resets every per-battle scratch field (war counters, guided attacks, the
  // running attack, the protagonist's locked target, ...). Every battle set-up
  // runs it; war.story is left to the battle's owner.
  void resetBattleScratch();
  void setCurSide(const std::string& side);
  std::string getCurSide() const;
  int getCurRound() const;
  void setMaxRounds(int maxRounds);
  int getMaxRounds() const;
  // The weather of the current round ("" without a battle).
  std::string getWeather();
  void setWeather(const std::string& weatherType);
  void setNoClearBattleInfo(bool keep) { noClearPlot = keep; }
  void plotOver();
  bool isSkipBattleStartPlot() const { return skipBattleStartPlot; }
  void resetSkipBattleStartPlot() { skipBattleStartPlot = false; }

  // ---- Inventory ----
  void addItem(const std::string& itemId, int count = 1, std::optional<int> itemLevel = std::nullopt);
  // Removes a piece of equipment (the entry numbered `itemIndex`, else the
  // first of that id) or `count` of a consumable. False, changing nothing,
  // when it is not held.
  bool subItem(const std::string& itemId, int count = 1, std::optional<int> itemIndex = std::nullopt);
  int getConsumeItemsCount() const;
  const NameMap<int>& getAllConsumeItems() const { return consumeItems; }
  int getConsumeItemCountById(std::string_view itemId) const;
  // The inventory piece numbered `itemIndex`, or null.
  const EquipItem* findEquipItem(int itemIndex) const;

  // ---- Money, reputation and ambition ----
  void addMoney(std::int64_t amount);
  std::int64_t getMoney() const { return money.value_or(0); }
  // Ambition stays within 0 and its top, whatever the scripts add.
  void setCareerism(int value);
  void addCareerism(int change);
  int getCareerism() const { return careerism; }

  // ---- Story-battle reward ----
  // `items`: {item id, level offset} pairs; an empty id is no item.
  void addBattleRewardItems(std::int64_t extraMoney, const std::vector<std::pair<std::string, int>>& items);
  std::int64_t getRewardMoney() const;
  std::vector<RewardItem> getRewardItems() const;

  // ---- Plot variables and position ----
  void setVar(const std::string& var, core::Value value);
  core::Value getVar(std::string_view var) const;
  // Every name of the first list set (to a value other than false) and none of the second.
  bool checkVars(const std::vector<std::string>& trueConditions,
                 const std::vector<std::string>& falseConditions = {}) const;
  // Removes the battle-local variables "Var<N>" with N below 256.
  void clearLocalVars();
  void setPlotInfo(core::PlotKind kind, const std::string& plotIndex);
  // The plot position; a story scene with an empty index when there is none.
  PlotInfo getPlotInfo() const;
  bool isRPlot() const;
  void setSceneName(std::string name) { sceneName = std::move(name); }
  std::string getSceneName() const { return sceneName.value_or(""); }
  void setPlotTitle(std::string title) { plotTitle = std::move(title); }
  std::string getPlotTitle() const { return plotTitle.value_or(""); }
  void updateSceneIndex(int index) { sceneIndex = index; }
  void updateSectionIndex(int index) { sectionIndex = index; }
  int getSkipSceneCounts() const;

  // ---- Equipment and shop rules ----
  // Equips inventory piece `equipIndex` (else the first piece of `equipId`) in
  // slot `equipType` of general `uid`; a non-default piece taken off goes back
  // to the inventory with its level and experience. False, changing nothing,
  // when the piece is not held.
  bool putEquipToWJ(const std::string& uid, const std::string& equipType, const std::string& equipId,
                    std::optional<int> equipLevel = std::nullopt, std::optional<ItemExp> equipExp = std::nullopt,
                    std::optional<int> equipIndex = std::nullopt);
  // Takes the piece in the slot off, putting `defaultEquipId` there; a piece
  // that is not the army's default gear goes back to the inventory with its
  // level and experience.
  void putEquipToList(const std::string& uid, const std::string& equipType, const std::string& defaultEquipId);
  bool isDefaultEquip(const std::string& gid, const std::string& equipType, const std::string& id) const;
  std::vector<EquipItem> getAllEquips(const std::string& armyType = {}) const;
  static bool isQiBing(std::string_view armyType);
  static bool isWen(std::string_view armyType);
  static bool isWu(std::string_view armyType);
  static bool isWu1(std::string_view armyType);
  static bool isWu2(std::string_view armyType);
  std::vector<std::string> getAllCanBuyShopItems() const;
  std::vector<SellEntry> getAllCanSellShopItems() const;
  // The price the shop pays for an item: half its cost, rounded down.
  static std::int64_t getSellPrice(std::string_view itemId);
  // Buys one: pays the cost, adds the item, and takes a city's special item
  // off every city's list. False when the item has no price or the purse is short.
  bool buyItem(const std::string& itemId);
  // Sells one (the piece numbered `itemIndex` for equipment): removes it and
  // pays getSellPrice. False when it is not held.
  bool sellItem(const std::string& itemId, std::optional<int> itemIndex = std::nullopt);
  void initWarVariable();
  void addGeneral(const std::string& uid, bool isAdd, std::optional<int> levelAdd = std::nullopt);
  // Sets the three slots of a player general (nothing replaced goes to the
  // inventory); an empty weapon or armour id gives the slot its default gear,
  // and the accessory changes only when `shipinId` is not "默认装备".
  void setPlayerGeneralEquips(const std::string& uid, const std::string& wuqiId, std::optional<int> wuqiLevel,
                              const std::string& fangjuId, std::optional<int> fangjuLevel, const std::string& shipinId);

 private:
  friend GameData& gameData();
  GameData() = default;
  void registerEvents();
  bool applyRecord(CampaignRecord record, const core::Value& source);
  void rebuildBattle(const core::Value& source);
  // The story's autosave is written at the hand-over into a scene, before
  // the scene names its chapter and place; when the scene does, they are
  // written into that save (nothing else of it changes).
  void nameStoryAutoSave();

  core::EventTable events_;
  // The story's last autosave while it lacks its title or its place.
  std::optional<core::Value> unnamedStoryAutoSave_;
};

// The lead general of the story: in story mode the protagonist record carries
// his name, and the battles' protagonist entries are him.
inline constexpr const char* STORY_LEAD = "Kestrin";
// The uid a general is kept under: in story mode the lead's own name stands
// for the protagonist record ("主角"); every other uid is itself.
std::string canonicalUid(const std::string& uid);

// The process-wide record (built on first use; GameData::init() rebuilds it).
GameData& gameData();
// Registers GameData::init() as the world state's start-up step (the
// executable calls it with the other packages' steps).
void registerWorldStateStartupStep();

// The fixed lists of the shop and the battle set-up.
const std::vector<std::string>& shopFixedGoods();
const std::vector<std::string>& shopLateGoods();
const std::vector<std::string>& battleSounds();
// The factions and their cities in a new campaign (the player's own, "主角",
// is empty until the first city is drawn).
const std::vector<std::pair<std::string, UidList>>& newGameFactions();
// The cities the player's first city is drawn from, in draw order.
const std::vector<std::string>& newGameStartCities();

}  // namespace world
