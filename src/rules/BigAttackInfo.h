#pragma once
// The special-attack table (BigAttackInfo): a general's signature move, keyed
// by its Chinese name as the general rows name it.
#include "rules/DataFile.h"
#include "rules/Table.h"

#include <string>
#include <string_view>

namespace rules {

struct BigAttackRow {
  std::string key;          // the special attack's name
  std::string attackRange;  // range id: where the target cell may be chosen
  std::string hitRange;     // range id: the area hit around the chosen cell
  std::string id;           // effect image set: "quelt/big_attack/<id>_<n>.png"
  int length = 0;           // effect frames (written as text in the data), 0.1 s each
  int moveBy = 0;           // 1: the effect slides in from the attacker's side
  double mpCost = 0;        // share of max MP needed and spent
  std::string name;         // romanised name the effect's animation is cached under
  double power = 1;         // damage multiplier
  std::string type;         // "物理攻击" or "法术攻击"

  // A strategy-like attack: its damage uses mentality in place of attack.
  bool isMagicAttack() const { return type == "法术攻击"; }
  // The player may open the attack with this much MP (ratio at least mpCost).
  bool canOpen(int mp, int maxMp) const;
  // The AI may use it only above the ratio.
  bool aiCanUse(int mp, int maxMp) const;
  // The MP the attack spends: floor(max MP x mpCost).
  int spentMp(int maxMp) const;
};

const Table<BigAttackRow>& BigAttackInfo();

BigAttackRow parseBigAttackRow(const std::string& file, const std::string& key, const Json& value);
// Adds or replaces one special-attack row (tests, fixtures); the key is row.key.
const BigAttackRow& putBigAttackRow(BigAttackRow row);
void loadBigAttackInfo(const std::string& fileName = "big_attack.json");
// Checks the range ids of every row; throws DataError naming file, row and key.
void checkBigAttackInfo();
void resetBigAttackInfo();

}  // namespace rules
