#pragma once
// The battle unit: the node through which one general stands, walks, acts,
// suffers and is measured on the battle map.
//
// A unit wraps two records of the general registry: the general's record
// (`model`, stats, army, class, items, talents, strategies) and its per-battle
// record (`battleModel`, side, cell, facing, HP, MP, statuses, flags). Its
// queries forward to them; HP and MP change only through the per-battle
// record. The map view makes one unit per per-battle record, adds it to the
// map picture and to the grid's unit registry; a unit lives until the battle
// map goes, and dead or withdrawn units are hidden, never removed.
//
// The node covers one 48 x 48 cell, its origin at the cell's bottom-left
// corner. Children, bottom to top: range boxes and the HP bar background, the
// touch area, the unit sprite, effects, status icons, the terrain mark, the
// HP bar and the damage preview strips (CharViewConst.h).
//
// Events carry a unit as a GeneralPtr and a continuation as a
// std::function<void()>. The unit raises and handles these:
//  - while on the scene it handles GENERAL_HP_CHANGE (its HP bar),
//    GENERAL_LEVELUP and GENERAL_ARMYUP (its cheer and banner lines);
//  - taps raise GENERAL_ACTION_CANCEL_NO_ANIMATION, GENERAL_SHOW_MOVE_RANGE,
//    MOVE_TO_NODE, GENERAL_SHOW_MENU, HIDE_ALL_VIEW and
//    GENERAL_SHOW_TILE_VIEW (unit, row, col, isLeft, isBottom);
//  - walks raise ADD_NONTOUCH_LAYER / REMOVE_NONTOUCH_LAYER with a reason;
//  - the death check raises PLOT_CHECK_CONDTION (PLOT_CHECK_CONDTION2 in
//    story and versus battles) with (continuation, "GeneralPropTest", unit),
//    and in the continuation CHAT_DIALOG (unit, words, continuation) and
//    GENERAL_DIE (unit).
// What the unit needs of components above the battle folder (the unit
// information view) goes through the hooks of BattleServices.h; the attack,
// strategy and item sequences are called directly.
//
// Everything runs on the main thread; delayed steps are bound to the node and
// end with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Animation.h"
#include "battle/AttackRangeUtils.h"
#include "battle/MapUnit.h"
#include "battle/MapUtils.h"
#include "battle/PathUtils.h"
#include "battle/UnitView.h"
#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/widgets/LoadingBar.h"
#include "rules/GeneralInfo.h"
#include "rules/MagicInfo.h"
#include "ui/TouchEvent.h"
#include "ui/TouchNode.h"
#include "world/GeneralBattleData.h"
#include "world/GeneralData.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralUnit.h"

namespace battle {

class General;
using GeneralPtr = std::shared_ptr<General>;
using GeneralWeak = std::weak_ptr<General>;
using GeneralList = std::vector<GeneralPtr>;
using Cells = AttackRangeUtils::Cells;

// A target of an action chosen on a cell: the unit on the cell, the units the
// action hits, and the cell.
struct TargetEntry {
  GeneralPtr mainTarget;
  GeneralList targets;
  int row = 0;
  int col = 0;
};

// A target the AI may act on, with the cell the unit acts from.
struct TargetMapEntry {
  GeneralPtr mainTarget;
  GeneralList targets;
  int moveRow = 0;
  int moveCol = 0;
};

// Target entries keyed by main target, in the order they were found.
class TargetMap {
 public:
  const std::vector<TargetMapEntry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(const General* mainTarget) const { return find(mainTarget) != nullptr; }
  const TargetMapEntry* find(const General* mainTarget) const;
  void add(TargetMapEntry entry) { entries_.push_back(std::move(entry)); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<TargetMapEntry> entries_;
};

// A recovery cell within reach and its terrain's cure percentage.
struct RecoverTile {
  Cell tile;
  int curePercent = 0;
};

// A strategy of the strategy menu with what keeps it from being cast.
struct MagicDetail {
  std::string magicId;
  bool isMpLimit = false;    // current MP below the row's cost
  bool isItemLimit = false;  // an item the row needs is not worn
  bool isLimit = false;      // either
};

// The movement range as the unit hands it out: the cells and the 0/1 block
// grid of the path search.
struct UnitMoveRange {
  Cells cells;
  core::ReachGrid blocks;
};

// One unit's change as the result panels show and apply it. hpDamge and
// mpDamge are taken away (negative: restored); exp, wuqiExp and fangjuExp are
// gained by a player unit, its weapon and its armour. The turn begin also
// carries the gains it gathered (hpHeal, mpHeal), which the panels ignore.
//
// SHOW_HURT_VIEW carries (HurtEntries hurters, attacker, bool isHurt,
// std::function<void()> finalCallback): with isHurt false `attacker` is the
// one HurtEntry shown; with isHurt true the list is shown and `attacker` is
// the unit (GeneralPtr) that caused it. finalCallback runs once, after the
// last change has been applied.
struct HurtEntry {
  GeneralPtr general;
  int hpDamge = 0;
  int mpDamge = 0;
  int exp = 0;
  int wuqiExp = 0;
  int fangjuExp = 0;
  int hpHeal = 0;
  int mpHeal = 0;
};
using HurtEntries = std::vector<HurtEntry>;

// Raises the single-entry form of SHOW_HURT_VIEW. With no result panel to
// take it (a battle without its map view), the change is applied at once as
// the panel would and finalCallback runs, so no chain waits for a panel.
void showHurtView(const HurtEntry& entry, std::function<void()> finalCallback);

class General : public engine::Node, public UnitView, public MapUnit, public world::GeneralUnit {
 public:
  // The terrain that plays the river walk sound.
  static constexpr std::string_view TILE_RIVER = "大河";
  static constexpr const char* RIVER_WALK_SOUND = "Se29.wav";
  // Under this share of its max HP a unit lies instead of standing.
  static constexpr double INJURY_SHARE = 0.3;
  // The revival armour and the share of max HP it and reborn() give back.
  static constexpr const char* REBORN_ARMOUR = "风神盾";
  static constexpr double REBORN_SHARE = 0.3;
  // Shown HP numbers are capped here.
  static constexpr int MAX_SHOWN_DAMAGE = 500;

  // ---- construction and the node ----------------------------------------

  // The unit of general `uid` on `side` ("player", "friend", "enemy") for its
  // per-battle record `data` (registered for the battle; null registers one).
  static GeneralPtr create(const std::string& uid, const std::string& side,
                           world::GeneralDataMgr::GeneralBattleDataPtr data = nullptr);
  General(std::string uid, std::string side, world::GeneralDataMgr::GeneralBattleDataPtr data);
  ~General() override;
  bool init() override;

  // The construction steps, in order. initAnimation runs again after a class change.
  void initModel(const std::string& uid, const std::string& side,
                 const world::GeneralDataMgr::GeneralBattleDataPtr& data);
  void initAnimation();
  void initStatusIcon(const world::GeneralBattleData& data);
  void initExtraData(const world::GeneralBattleData& data);
  void initBloodBar();
  void initTouchEvent();

  void onEnter() override;
  void onExit() override;

  // Fills the three slots through the general record (a battle-script command).
  void initEquips(const std::string& wuqiId, std::optional<int> wuqiLevel, std::optional<int> wuqiExp,
                  const std::string& fangjuId, std::optional<int> fangjuLevel, std::optional<int> fangjuExp,
                  const std::string& shipinId);

  // The HP bar follows current HP / max HP (not rounded).
  void updateBloodBar();
  // Damage preview strips over the HP bar; null when the attack or strategy
  // would not take HP from this unit. The caller removes the strip.
  engine::DrawNodePtr addHurtBloodBar(const General& attacker);
  engine::DrawNodePtr addMagicHurtBloodBar(const General& magicer, const rules::MagicInfoRow& magicConfig);

  // Gestures of the touch area (screen coordinates).
  void onClick(const ui::TouchEvent& event);
  void onDoubleClick(const ui::TouchEvent& event);
  void onLongClick(const ui::TouchEvent& event);

  // The sprite config last loaded, and its sheet path ("quelt/char/<res>").
  const rules::GeneralAnimation& getAnimationConfig() const { return curAnimationConfig; }
  std::string getRes() const { return curAnimationConfig.prefix + curAnimationConfig.res; }

  // Display animations. showAnimation's callback runs when the action ends
  // (at once for the looping ones); a non-empty dir becomes the facing.
  void showAnimation(const std::string& action, const std::string& dir = {}, std::function<void()> callback = nullptr);
  // An exposure flash on the sprite, cleared 0.5 s later.
  void highlight();
  // The attack frames facing dir while the node slides distance px in 0.5 s.
  void moveAndAttack(float distance, const std::string& dir);
  // The dash of the dash-through attack: two cells in 0.5 s; callback after 0.5 s.
  void fenShenZhan(const std::string& dir, std::function<void()> callback = nullptr);

  // ---- movement, life and death ------------------------------------------

  // Walks the path cell by cell under the input blocker, with the walk sound
  // looping; callback after the last cell.
  void move(const Cells& movePath, std::function<void()> callback = nullptr);
  // Back to (origRow, origCol) at once, standing; nothing without that cell.
  void moveCancel();
  // One step of a walk (0.1 s); the cell is stored when the step ends.
  void moveStep(int row, int col, std::function<void()> callback = nullptr);
  // Shows the terrain mark of that cell over the unit, or removes it.
  void refreshMarkTile(int row, int col);
  // Puts the node on the cell, stores the cell, refreshes the mark.
  void setRowAndCol(int row, int col);
  // Stands facing dir (none keeps the facing), lying when injured; callback at once.
  void stand(const std::string& dir = {}, std::function<void()> callback = nullptr);
  // The defence frame, then stand; a recorded attacker may follow up.
  void defense(const std::string& dir, std::function<void()> callback = nullptr);
  // Withdraws: fades out, is marked dead at once and hidden after 0.4 s.
  void retreat(std::function<void()> callback = nullptr);
  // Comes back with 30 % of max HP; callback at once.
  void reborn(const std::string& dir, std::function<void()> callback = nullptr);
  // The death step of a unit at 0 HP or marked dead: the win/loss check, and
  // when the battle goes on the retreat words, GENERAL_DIE and the die
  // animation; a living unit only calls back.
  void checkDie(std::function<void()> callback = nullptr);
  // Floating words above (showString) or below (showString2) the unit for 0.4 s.
  void showString(const std::string& str, float size = 20);
  void showString2(const std::string& str, float size = 20);
  // A number on the unit for 0.6 s: HP when above 0, else MP (cyan).
  void showHurtValue(int hpValue, int mpValue);
  // The hit / cheer frame with its number, then stand and callback. HP and MP
  // are not changed.
  void hurt(int hpValue, int mpValue, std::function<void()> callback = nullptr);
  void excitation(int hpValue, int mpValue, std::function<void()> callback = nullptr);
  // Uses a consumable on target, then ends this unit's action.
  void useItem(const GeneralPtr& target, const std::string& itemId);
  void levelUp(int levelAdd = 1, std::function<void()> callback = nullptr, bool isShowTip = false);
  void levelUpEvent(const std::string& uid, int levelAdd, const std::vector<std::string>& newMagics);
  void armyUp(std::function<void()> callback = nullptr);
  void armyUpEvent(const std::string& uid, const std::vector<std::string>& newMagics);
  // "<id>_stand_down_0.png"; getGeneralIcon uses the config's own id.
  static std::string getGeneralIcon2(const std::string& id);
  std::string getGeneralIcon() const;
  std::string_view getTileName() const override;
  int getTileMovementCost(std::string_view tileType) const override;

  // ---- ranges and targets ------------------------------------------------
  // moveRow, moveCol default to the unit's cell.

  bool isOpponent(const General& target) const;
  Cells getAttackRange(std::optional<int> moveRow = std::nullopt, std::optional<int> moveCol = std::nullopt) const;
  // None without a special attack.
  std::optional<Cells> getBigAttackRange(std::optional<int> moveRow = std::nullopt,
                                         std::optional<int> moveCol = std::nullopt) const;
  std::optional<std::string> getAttackRangeIcon() const;
  GeneralList getAttackTargets() const;
  bool hasAttackTarget() const;
  // The position of the cell (default the target's) in the attack range from
  // the unit's cell, from 1; none outside it.
  std::optional<int> isInAttackRange(const General& target, std::optional<int> moveRow = std::nullopt,
                                     std::optional<int> moveCol = std::nullopt) const;
  Cells getAroundRange0() const;  // the four neighbours and the own cell
  Cells getAroundRange() const;   // the eight neighbours and the own cell
  Cells getAroundRange2() const;  // within distance 2
  Cells getAroundRange3() const;  // within distance 3
  Cells getAroundRange4() const;  // within distance 4
  // Living units on the eight neighbours and the own cell; a true first
  // argument leaves out opponents, a second one that is exactly false the unit.
  GeneralList getAroundTargets(bool isNoContainOppotenters = false,
                               std::optional<bool> isContainSelf = std::nullopt) const;
  // Living allies / opponents around (fanwei 1: eight neighbours, 2, 3, 4:
  // distance up to 2, 3, 4, 0: the four neighbours), the unit itself excluded.
  GeneralList getAroundFriend(int fanwei) const;
  GeneralList getAroundEnemy(int fanwei) const;
  // The splash cells of a physical attack on (row, col); none without a
  // splash shape. Some rules draw.
  std::optional<Cells> getHitRange(int row, int col, std::optional<int> moveRow = std::nullopt,
                                   std::optional<int> moveCol = std::nullopt) const;
  GeneralList getHitTargets(int row, int col, std::optional<int> moveRow = std::nullopt,
                            std::optional<int> moveCol = std::nullopt) const;
  std::vector<TargetEntry> getAttackAllHitTargets(std::optional<int> moveRow = std::nullopt,
                                                  std::optional<int> moveCol = std::nullopt) const;
  // The AI's attack search: the map and its count.
  std::pair<TargetMap, int> newGetAttackAllHitTargets() const;
  bool isMatchMagicTarget(const General& magicer, const rules::MagicInfoRow& magicConfig) const;
  Cells getMagicRange(const rules::MagicInfoRow& magicConfig, std::optional<int> moveRow = std::nullopt,
                      std::optional<int> moveCol = std::nullopt) const;
  std::optional<Cells> getMagicHitRange(const rules::MagicInfoRow& magicConfig, int row, int col,
                                        std::optional<int> moveRow = std::nullopt,
                                        std::optional<int> moveCol = std::nullopt) const;
  GeneralList getMagicHitTargets(const rules::MagicInfoRow& magicConfig, int row, int col,
                                 std::optional<int> moveRow = std::nullopt,
                                 std::optional<int> moveCol = std::nullopt) const;
  std::vector<TargetEntry> getMagicAllHitTargets(std::string_view magicId, std::optional<int> moveRow = std::nullopt,
                                                 std::optional<int> moveCol = std::nullopt) const;
  TargetMap newGetMagicAllHitTargets(std::string_view magicId) const;
  bool canUseMagic() const;
  // Own strategies (and, with the learn-strategy item, those of the units
  // around), without repeats, in byte order; none when there are none.
  std::optional<std::vector<std::string>> getAllMagics(std::optional<int> minLevel = std::nullopt,
                                                       std::optional<int> maxLevel = std::nullopt,
                                                       bool noLearnMagics = false) const;
  std::vector<std::string> getAllCanUseMagics() const;
  std::vector<MagicDetail> getAllMagicsDetail() const;
  // The strategy a civil army type's attack casts; none for other types.
  // "守护者" draws between its fire and water lines.
  std::optional<std::string> getMagicId() const;
  // A box on the unit's cell below its sprite; the caller removes it.
  engine::DrawNodePtr addColorBox(const engine::Color4F& color);
  engine::SpritePtr addSpriteBox(const std::string& image);
  std::optional<std::string> getArmyFangjuTypeName() const;
  // The effective property: the record's value, with status bonus and, for
  // player and friend units, fatigue; nil when the record has none, a
  // non-number as stored.
  core::Value getPropValue(std::string_view prop) const;
  // getPropValue as a whole number (0 for non-numbers).
  int getProp(std::string_view prop) const override;

  // ---- searches and movement range ---------------------------------------

  std::string getOppositeDir() const;
  // A reachable free cell near target; none when there is none.
  std::optional<Cell> getNearestTile(const General& target) const;
  GeneralPtr getFirstOppotenter() const;
  GeneralPtr getNearestOppotenter() const;
  std::optional<GeneralList> getNearestOppotenter2() const;
  GeneralPtr getLowHpFriend() const;
  std::vector<RecoverTile> getAllRecoverTiles() const;
  void resetMoveRangeCache();
  // The full range (own cell first) or, with the flag, its free cells, and
  // the block grid. Units other than the player's keep the first answer until
  // their action ends. An immobilised unit gets its own cell and a grid that
  // blocks every other cell.
  UnitMoveRange getMoveRange(bool isNoContainOthers = false) const;
  bool hasMoveRangeCache() const { return cacheMoveRange_.has_value(); }

  // ---- stats, traits and terrain bonus -----------------------------------

  // Forwarded to the general record.
  std::string getId() const override;
  std::string getName() const;
  int getLevel() const override;
  int getProfessionLevel() const;
  std::string_view getArmyType() const override;
  int getArmyAbilityRate(std::string_view abilityName) const;
  std::optional<int> isFamous() const;
  std::string_view getProfessionType() const override;
  std::string getProfessionName() const;
  world::GeneralExp getCurrentExp() const;
  void addExp(int exp);
  bool hasEquipEffect(const rules::EquipEffectEntry& effectType) const;
  std::optional<int> hasEquip(std::string_view equipId) const;
  bool hasTF(std::string_view tianfu) const override;
  std::string getTF() const;
  double getMagicCostRate() const;
  bool isCanMoveIgnoreEnemy() const override;
  bool isCanDefenseCritAttack() const;
  bool isCanDefenseDoubleAttack() const;
  bool isCanAttackBackAgain() const;
  bool isCanMakeNoAttackBack() const;
  bool isCanAttackAgainWhenTargetDie(int counts = 0) const;
  bool isMustCritAttack() const override;
  bool isMustDefenseYuanCheng() const;
  bool isCanUseMpReplaceHp() const override;
  double getItemHitrateFactor(bool isAttacker, const UnitView& target) const override;
  double getItemDamgeFactor(const UnitView& target) const override;
  double getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow& magicConfig) const override;
  double getItemMagicHitRate(bool isAttacker) const override;
  double getArmydamgeFactor(const General& target) const;
  bool isMagicHited(const General& target, const rules::MagicInfoRow& magicConfig) const;
  bool isHited(const General& target) const;
  bool isCrit(const General& target) const;
  bool isDoubleAttack(const General& target, int attackBackCount, int doubleAttackCount,
                      int dieAgainAttackCount = 0) const;
  core::Value getBasicProp2(std::string_view propName) const;
  void addBasicProp2(std::string_view propName, int value);
  // The slot's item ("wuqi", "fangju", "shipin", any case).
  const world::GeneralData::EquipPtr& getEquip(std::string_view equipType) const;
  std::string_view getEquipId(std::string_view equipType) const override;
  std::string_view getEquipName(std::string_view equipType) const override;

  // Record properties.
  std::string_view getArmyCategory() const override;
  std::optional<std::string> getGeneralDesc() const;
  std::optional<std::string> getArmyDesc() const;
  std::optional<std::string> getCritWords() const;
  std::optional<std::string> getBigAttack() const;
  double getArmyMagicFactor() const override;
  bool isSingleHitRange() const;
  std::optional<std::string> getArmyWuqiTypeName() const;

  // Forwarded to the per-battle record.
  std::string_view getSide() const override;
  bool isFriend() const;
  bool isEnemy() const;
  bool isPlayer() const;
  int getMaxHp() const override;
  int getCurrentHp() const override;
  int getMaxMp() const override;
  int getCurrentMp() const override;
  bool isDie() const override;
  bool isAlive() const { return !isDie(); }
  bool isInjury() const;
  bool isKeyGeneral() const override;
  int getRow() const override;
  int getCol() const override;
  std::optional<int> getScriptIndex() const override;
  void setScriptIndex(std::optional<int> index);
  bool isActionDone() const;
  // A one-shot action of the unit's sprite that someone waits for (a strike,
  // a hurt, a cheer) is playing.
  bool isPlayingOnce() const;
  const std::optional<std::string>& getAiType() const;
  core::Value getAiArgs() const;
  void setAiType(const std::optional<std::string>& aiType, const world::GeneralAiArgs& aiArgs = {});
  const std::vector<world::FixTile>& getFixTiles() const;
  void setFixTiles(std::vector<world::FixTile> tiles);
  // The fixed general of "攻击武将" / "跟随武将" as a unit of the map (null when
  // it has none or is not on the map).
  GeneralPtr getFixGeneral() const;
  void setFixGeneral(const GeneralPtr& target);
  std::string_view getDir() const override;
  GeneralPtr getAttacker() const;
  void setAttacker(const GeneralPtr& attacker);
  void setShowRetreatWords(bool isShow);
  // Stores the cell without moving the node.
  void setRowAndColOnly(int row, int col);
  void updateActionDoneStatus(bool isActionDone);
  // The scratch cell of the step being walked.
  void setRowAndColOnly2(int row, int col);
  std::optional<int> getRow2() const { return rowTemp; }
  std::optional<int> getCol2() const { return colTemp; }
  bool hasStatus(std::string_view statusId) const override;
  world::StatusMgr& getStatusMgr();
  const world::StatusMgr& getStatusMgr() const;

  // Rules of their own.
  // MP changes, kept within 0 and max MP; no event.
  void subMp(int value);
  void addMp(int value);
  // HP + value, at most max HP; no event.
  void addHp(int value);
  // The one HP change that raises GENERAL_HP_CHANGE: the loss (a negative
  // value heals), the revival armour once per battle, stand, the item used
  // when hurt, then the event and the callback. No death step here: callers
  // run checkDie.
  void subHp(int value, std::function<void()> callback = nullptr);
  int getTileAddition() const override;
  std::string getHeadIcon() const;
  int getYinDaoCiShu() const;
  double getMagicDamageFactor(const rules::MagicInfoRow& magicConfig) const override;
  double getDefenseAttackDamageRate() const override;
  bool isCanMoveIgnoreTile() const;
  double getAddExpRate() const override;
  bool isCanUseItemWhenHurt() const;
  std::optional<std::string> getUseItemWhenHurt() const;
  // The script's hidden flag and the node's visibility together.
  void setHide(bool isHide);

  // ---- queries of the unit's actions and turn ---------------------------------

  // Not confused and not acted yet.
  bool canDoAction() const;
  // Not immobilised ("定身", "麻痹").
  bool canMove() const;
  bool isDingShen() const;
  bool isZhongDu() const;
  bool isInRecoverTile() const;
  bool isInFire() const;
  // Strategist army types.
  bool isFaShi() const;
  // No unit of the own side on the eight neighbouring cells.
  bool isYiFuDangGuan() const override;
  int getAroundEnemyCount(int range) const override;

  // ---- action end ---------------------------------------------------------------

  // Ends the unit's action: end-of-action effects, grey tint, and 0.2 s later
  // the win/loss check, whose continuation runs callback, clears the current
  // unit, and raises REMOVE_NONTOUCH_LAYER and GENERAL_ACTION_DONE.
  void makeActionDone(std::function<void()> callback = nullptr);
  // Lets an acted unit act again.
  void refreshAction();
  // Shows the status icon at the cell's top-left corner for 0.4 s.
  void addStatusIcon(const std::string& statusId);

  // ---- actions ------------------------------------------------------------------
  // Each action ends the unit's action itself (makeActionDone) through the
  // sequence it starts.

  // The physical attack of a fighting unit: the guided extra targets, the input
  // blocker, the per-battle counters, the running attack, the protagonist's
  // repeated-target count, then NormalAttack. A civil unit casts its army's
  // default strategy on the main target's cell instead (the targets passed in
  // are not used).
  void attack(const GeneralPtr& mainTarget, const GeneralList& targets);
  // The special attack on the cell (BigAttack).
  void bigAttack(int row, int col);
  // A counted strategy cast (MagicAttack), after the drain of "北冥神功".
  void magic(const rules::MagicInfoRow& magicConfig, const GeneralPtr& mainTarget, const GeneralList& targets);
  // Whether this attack's hits may lay statuses; a successful roll of the
  // army's attack status is kept for the first target.
  bool hasAttackStatus();
  // The statuses one hit lays on a target (may be empty, may repeat an id).
  std::vector<std::string> getAttackStatus();
  // A scripted exchange: the unit strikes facing dir, the hurter reels and
  // lies; nothing is computed.
  void showPlotAttack(const GeneralPtr& hurter, const std::string& dir, std::function<void()> callback = nullptr);

  // ---- statuses -----------------------------------------------------------------

  // Adds the status (nothing new when held), shows its icon, moves the camera
  // and plays its effect or a hopping icon; callback when that has played.
  void addStatus(const std::string& statusId, std::function<void()> callback = nullptr);
  // Removes a held status with a 0.4 s fading icon, then callback; callback at
  // once when it is not held. A status held only inside a compound status
  // stays with its compound (callback at once).
  void removeStatus(const std::string& statusId, std::function<void()> callback = nullptr);
  // Ages every status one round and removes the expired ones; callback at once.
  void statusTurnBegin(std::function<void()> callback);
  // Removes the bad statuses one after another, then callback.
  void removeAllBadStatus(std::function<void()> callback = nullptr);
  // A 0.4 s icon of the status that hides the persistent icon while it shows.
  engine::NodePtr addStatusIconOnly(const std::string& statusId);
  void hideStatusIcon();
  void showStatusIcon();
  // Removes the persistent icon when it shows that status.
  void removeStatusIconOnly(const std::string& statusId);
  // Removes the persistent icon and clears the sprite's filter.
  void removeStatusIconOnlyForce();

  // ---- turn begin -----------------------------------------------------------------

  // The poison loss per turn begin, as a share of max HP (never the last point).
  static constexpr double STATUS_DU_DAMGE_PERCENT = 0.1;
  // The start-of-phase processing of the unit: bursts or the army's cast,
  // statuses cleared by items, ageing, poison, the turn-begin effects and the
  // result panel of the summed changes. callback runs once, at the end (not at
  // all when the battle ends in a death check on the way). A dead unit is
  // marked dead and hidden, and its turn begin ends there.
  void turnBegin(std::function<void()> callback);

  // ---- the node as the grid sees it ---------------------------------------------

  bool isVisible() const override { return Node::isVisible(); }
  std::optional<bool> isHide() const override;
  std::string_view getGid() const override;
  // This unit as a shared pointer.
  GeneralPtr self() { return std::static_pointer_cast<General>(shared_from_this()); }
  std::shared_ptr<const General> self() const {
    return std::static_pointer_cast<const General>(shared_from_this());
  }
  // The protagonist's unit: uid "主角" or the protagonist's display name.
  bool isProtagonist() const;

  // ---- parts ------------------------------------------------------------------

  std::shared_ptr<world::GeneralData> model;
  std::shared_ptr<world::GeneralBattleData> battleModel;
  AnimationPtr animation;
  rules::GeneralAnimation curAnimationConfig;
  engine::widgets::LoadingBarPtr bloodBar;
  engine::DrawNodePtr bloodBarBackground;
  ui::TouchNodePtr touchNode;
  engine::SpritePtr tileMarkImg;
  std::string tileMark;
  std::optional<int> origRow, origCol;
  std::optional<int> rowTemp, colTemp;
  engine::NodePtr statusIcon;
  std::string statusIdNow;
  bool armyOutStatusHit = false;
  bool isShowTip = false;

 private:
  struct MoveRangeCache {
    Cells filtered;
    MoveRange full;
  };

  GeneralPtr unitOn(int row, int col) const;
  Cells aroundRange(std::string_view rangeId) const;
  GeneralList livingOn(const Cells& cells) const;
  std::optional<std::string> splashBaseId() const;
  bool splashes() const;
  Cells reach() const;
  void stepTo(int row, int col, int fromRow, int fromCol, std::function<void()> callback);
  void showNumber(int hpValue, int mpValue, float bigSize, float smallSize);
  void floatText(const std::string& str, float size, float dy);
  void playOnce(const std::string& action, std::function<void()> callback);
  std::string facing() const;
  void completeDeath();

  std::string initUid_, initSide_;
  world::GeneralDataMgr::GeneralBattleDataPtr initData_;
  core::EventTable handlers_;
  mutable std::optional<MoveRangeCache> cacheMoveRange_;
  engine::AudioHandle walkSound_ = engine::kNoAudio;
};

// The unit of a registry entry or a node, when it is one.
GeneralPtr asGeneral(const MapUnitPtr& unit);
GeneralPtr asGeneral(const engine::NodePtr& node);

}  // namespace battle
