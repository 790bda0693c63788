#pragma once
// Who a general is: the general table, the profession (class) table and the
// talent descriptions.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ArmyInfo.h"
#include "rules/Table.h"

namespace rules {

struct GeneralRow {
  std::string name;
  std::string armyType;  // "主角兵种" in the protagonist's row
  int wuli = 0, tongshuai = 0, zhili = 0, minjie = 0, yunqi = 0;
  int hpAddRate = 0, mpAddRate = 0;
  std::optional<int> isFamous;  // 1 named general, 0 generic unit
  std::string head;             // portrait id, "0" for generic units
  std::optional<std::vector<std::string>> animation;  // sprite id per class tier
  std::optional<std::string> bigAttack;
  std::optional<std::string> desc;
  std::optional<std::string> funDesc;
  // The talent columns tianfu1 ... tianfu6, in slot order.
  std::array<std::optional<std::string>, 6> tianfu;
  std::optional<std::string> retreatWords;
  std::optional<std::string> critWords;
  // How the person looks; only the portraits read these.
  std::optional<std::string> gender;  // "男" or "女"
  std::optional<int> age;             // years
  std::optional<std::string> build;   // "魁梧", "清瘦" or "中等"
  std::optional<std::string> mark;    // "独目": one eye under a patch

  // tianfu1 ... tianfu6 by slot number 1 to 6.
  const std::optional<std::string>& getTianfu(int slot) const { return tianfu.at(static_cast<std::size_t>(slot - 1)); }
  bool hasTianfu(std::string_view t) const {
    for (const auto& x : tianfu)
      if (x && *x == t) return true;
    return false;
  }
};

struct ProfessionMagic {
  int level = 1;
  std::string magic;
  bool operator==(const ProfessionMagic&) const = default;
};

struct SideSprites {
  std::string player, friendSide, enemy;
  // The sprite for "player", "friend" or "enemy"; nullptr for any other side.
  const std::string* forSide(std::string_view side) const {
    if (side == "player") return &player;
    if (side == "friend") return &friendSide;
    if (side == "enemy") return &enemy;
    return nullptr;
  }
};

struct ProfessionRow {
  std::string name;
  std::string type;  // the army family the class belongs to
  std::optional<std::string> desc;
  int movement = 0;
  std::string attackRangeType;
  std::optional<std::string> hitRangeType;
  std::optional<std::vector<ProfessionMagic>> magics;
  SideSprites animation;
};

struct TianfuRow {
  std::string name;
  std::string desc;
};

const Table<GeneralRow>& GeneralInfo();
const Table<ProfessionRow>& ProfessionInfo();
const Table<TianfuRow>& TianfuConst();

// The description of a talent, nullptr without a row.
const std::string* getTianfuDesc(std::string_view tianfu);

// The unit sprite config handed to the sprite loader.
struct GeneralAnimation {
  std::string prefix;  // "quelt/char/"
  const std::vector<GeneralAction>* actions = nullptr;
  std::string res;     // sprite id
};

// A uid with every decimal digit removed ("步兵1" -> "步兵").
std::string removeDigits(std::string_view uid);

namespace InfoUtil {
// The general row. The protagonist's display name gives the row "主角", and
// that test comes before the ordinary lookup.
const GeneralRow* getGeneralConfig(std::string_view generalId);
// The config id of a uid: the uid when it has a row (through getGeneralConfig),
// else the uid without its digits; "步兵1" uses the row "步兵".
std::string getGeneralConfigId(std::string_view uid);
// The row of a uid, with the digit fallback of getGeneralConfigId.
const GeneralRow* getGeneralConfigForUid(std::string_view uid);
const ProfessionRow* getProfessionConfig(std::string_view professionName);
// The sprite of a general in a class for a side: the general row's sprite at
// the class's tier when the row lists one, else the class's sprite for the
// side. Nullopt when the general, its army or the sprite cannot be found.
std::optional<GeneralAnimation> getGeneralAnimation(std::string_view generalId, std::string_view professionId,
                                                    std::string_view side);
}  // namespace InfoUtil

}  // namespace rules
