#pragma once
// What one general's unit knows of the running battle: side, cell and
// facing, current HP and MP, statuses, AI type with its fixed target or
// cells, script index, the dead / hidden / acted / key-general / retreat-words
// flags and the rage and spirit gauges.
//
// The stats stay in the general record; this record reaches them through the
// registry by uid. Battle maxima of HP and MP are computed on every call from
// the general record and the protagonist's skills, talents and items.
//
// The battle code keeps other units by uid here: the fixed general of
// "攻击武将" / "跟随武将" and the last attacker are uids, which the battle map
// resolves to its units.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "world/Status.h"

namespace world {

// A grid cell (row, col), from 1.
struct FixTile {
  int row = 0;
  int col = 0;
  bool operator==(const FixTile&) const = default;
};

// The arguments of an AI type: the uid of the general to attack or follow,
// and the cell to reach or flee to.
struct GeneralAiArgs {
  std::optional<std::string> target;
  std::optional<int> fixRow, fixCol;
  // Reads {target | fixTarget, fixRow, fixCol}; a target may be written under
  // either key (battle definitions and saves write fixTarget).
  static GeneralAiArgs fromValue(const core::Value& v);
};

inline constexpr const char* AI_ATTACK_GENERAL = "攻击武将";
inline constexpr const char* AI_FOLLOW_GENERAL = "跟随武将";
inline constexpr const char* AI_GO_TO_TILE = "到指定点";
inline constexpr const char* AI_FLEE_TO_TILE = "逃至指定点";

class GeneralBattleData : public StatusOwner {
 public:
  // Made by the registry after the general record of `uid` exists. `data` is
  // a unit entry of a battle definition or an entry of a battle save; keys it
  // does not know are ignored.
  GeneralBattleData(const std::string& uid, const std::string& side, const core::Value& data);
  GeneralBattleData(const GeneralBattleData&) = delete;
  GeneralBattleData& operator=(const GeneralBattleData&) = delete;

  void initHpAndMp(const core::Value& data);
  void initStatusMgr(const core::Value& data);

  // Identity and side.
  void setId(std::string uid) { id_ = std::move(uid); }
  std::string getId() const override { return id_; }
  void setSide(std::string side) { side_ = std::move(side); }
  const std::string& getSide() const { return side_; }
  bool isPlayer() const override { return side_ == "player"; }
  bool isFriend() const { return side_ == "friend"; }
  bool isEnemy() const { return side_ == "enemy"; }

  // Flags.
  void setHide(bool flag) { isHide_ = flag; }
  bool isHide() const { return isHide_; }
  void setDie(bool flag) { isDie_ = flag; }
  // The dead flag, or HP at 0 or below.
  bool isDie() const { return isDie_ || hpCur_ <= 0; }
  void setIsActionDone(bool flag) { isActionDone_ = flag; }
  bool isActionDone() const { return isActionDone_; }
  void setIsKeyGeneral(bool flag) { isKeyGeneral_ = flag; }
  bool isKeyGeneral() const { return isKeyGeneral_; }
  void setIsShowRetreatWords(bool flag) { isShowRetreatWords_ = flag; }
  bool isShowRetreatWords() const { return isShowRetreatWords_; }

  // Place.
  void setRowAndCol(int row, int col) {
    row_ = row;
    col_ = col;
  }
  std::optional<int> getRow() const { return row_; }
  std::optional<int> getCol() const { return col_; }
  // A missing facing keeps the current one.
  void setDir(const std::optional<std::string>& dir) {
    if (dir) dir_ = dir;
  }
  const std::optional<std::string>& getDir() const { return dir_; }
  void setScriptIndex(std::optional<int> index) { scriptIndex_ = index; }
  std::optional<int> getScriptIndex() const { return scriptIndex_; }

  // AI. "攻击武将" / "跟随武将" take the target uid as fixed general;
  // "到指定点" / "逃至指定点" take the cell as a one-cell list (none when a
  // coordinate is missing); other types leave both as they are.
  void setAiType(const std::optional<std::string>& aiType, const GeneralAiArgs& aiArgs = {});
  const std::optional<std::string>& getAiType() const { return aiType_; }
  // {fixTarget = fixed general's uid, fixRow, fixCol of the first fixed cell}.
  core::Value getAiArgs() const;
  void setFixGeneral(std::optional<std::string> targetUid) { fixGeneral_ = std::move(targetUid); }
  const std::optional<std::string>& getFixGeneral() const { return fixGeneral_; }
  void setFixTiles(std::vector<FixTile> tiles) { fixTiles_ = std::move(tiles); }
  const std::vector<FixTile>& getFixTiles() const { return fixTiles_; }

  // The uid of the unit that last attacked this one.
  void setAttacker(std::optional<std::string> attackerUid) { attacker_ = std::move(attackerUid); }
  const std::optional<std::string>& getAttacker() const { return attacker_; }

  // Statuses.
  StatusMgr& getStatusMgr() { return *statusMgr_; }
  const StatusMgr& getStatusMgr() const { return *statusMgr_; }
  bool hasStatus(const std::string& statusId) const { return statusMgr_->hasStatus(statusId); }

  // HP and MP.
  int getMaxHp() const;
  int getMaxMp() const;
  int getCurrentHp() const { return hpCur_; }
  int getCurrentMp() const { return mpCur_; }
  // Sets HP as given: no bounds, the dead flag untouched.
  void setHp(int value) { hpCur_ = value; }
  // HP + value, at most the maximum.
  void addHp(int value);
  // HP - value: at 0 or below HP is 0 and the dead flag is set; never above
  // the maximum (a negative value heals).
  void subHp(int value);
  // MP - value, kept within 0 and the maximum.
  void subMp(int value);
  void addMp(int value);
  // HP below 30 % of the maximum.
  bool isInjury() const;

  // Item ids, so the record can stand in for a spawn record.
  const std::string& getWuqiId() const { return wuqiId_; }
  const std::string& getFangjuId() const { return fangjuId_; }
  const std::string& getShipinId() const { return shipinId_; }

  // The battle save form: uid, statuses, isActionDone, hpCur, mpCur,
  // scriptIndex, isDie, row, col, dir, isHide, and for units not of the
  // player side aiType and aiArgs.
  core::Value getSaveData() const;

  // What the statuses read of their owner.
  std::string getArmyCategory() const override;
  double getBaseProp(const std::string& name) const override;
  double getFatigue() const override;

  // Rage and spirit gauges (0 to 100), written directly by the attack and
  // strategy sequences; not saved.
  int nuqi = 0;
  int ruiqi = 0;

 private:
  bool isProtagonistUid() const;

  std::string id_;
  std::string side_;
  bool isHide_ = false, isDie_ = false, isActionDone_ = false, isKeyGeneral_ = false;
  bool isShowRetreatWords_ = true;
  std::optional<int> row_, col_;
  std::optional<std::string> dir_;
  std::optional<int> scriptIndex_;
  std::optional<std::string> aiType_;
  std::optional<std::string> fixGeneral_;
  std::vector<FixTile> fixTiles_;
  std::optional<std::string> attacker_;
  int hpCur_ = 0, mpCur_ = 0;
  std::unique_ptr<StatusMgr> statusMgr_;
  std::string wuqiId_, fangjuId_, shipinId_;
};

}  // namespace world
