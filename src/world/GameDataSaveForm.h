#pragma once
// The save forms of the world state's records, and a strict reader of them
// that names the first key it refuses ("zhujiao.level: out of range (a whole
// number from 1 to 999): 0"). Every number is checked against the range the
// same quantity has in play (rules/Ranges.h).
#include <cstdint>
#include <optional>
#include <string>

#include "core/Value.h"
#include "rules/Ranges.h"
#include "world/GameData.h"

namespace world::saveform {

core::Value listValue(const UidList& list);
core::Value intMapValue(const NameMap<int>& map);
core::Value listMapValue(const NameMap<UidList>& map);
core::Value zhujiaoValue(const ZhujiaoRecord& z);
core::Value equipItemValue(const EquipItem& e);
core::Value battleInfoValue(const BattleInfo& b);

class Reader {
 public:
  bool ok() const { return error_.empty(); }
  // The first refusal, "" while there is none.
  const std::string& error() const { return error_; }
  void fail(const std::string& where, const std::string& what);

  // A number in the range (whole when the range is); the range's ends lie
  // inside the 64-bit range.
  std::optional<double> number(const core::Value& v, const std::string& where, const rules::Range& range);
  std::optional<std::int64_t> whole(const core::Value& v, const std::string& where, const rules::Range& range);
  // For ranges that lie inside int.
  std::optional<int> wholeInt(const core::Value& v, const std::string& where, const rules::Range& range);
  // Absent is fine; present must be in the range.
  bool optWholeInt(const core::Value& record, const char* key, const std::string& where, const rules::Range& range);
  // Experience: a whole number in the range or "Max".
  bool optExp(const core::Value& record, const char* key, const std::string& where);
  std::optional<std::string> text(const core::Value& v, const std::string& where);
  std::optional<bool> flag(const core::Value& v, const std::string& where);
  // A table holding only the entries 1 .. n.
  bool isList(const core::Value& v, const std::string& where);
  // A table holding only named entries.
  bool isMap(const core::Value& v, const std::string& where);
  std::optional<UidList> textList(const core::Value& v, const std::string& where);
  std::optional<NameMap<int>> intMap(const core::Value& v, const std::string& where, const rules::Range& range);
  std::optional<NameMap<UidList>> listMap(const core::Value& v, const std::string& where);
  // A list of records, each with the uid of a general that has a row.
  bool generalEntries(const core::Value& v, const std::string& where);
  // The numbers of a general record's save form (abilities, bonuses, HP and
  // MP, level, experience, class tier, item levels and experience).
  bool generalRecord(const core::Value& entry, const std::string& where);

 private:
  std::string error_;
};

// The size of a battle map in cells and pixels.
struct BattleMapSize {
  int rows = 0, cols = 0;
  double width = 0, height = 0;
};
// The size of the shipped battle map "<n>.tmx"; none when there is no such map.
std::optional<BattleMapSize> battleMapSize(const std::string& mapId);

// The battle keys of a battle save: every unit of the three side lists with
// its cell inside the map, HP, MP and statuses, the battlefield record.
bool checkBattleUnits(Reader& r, const core::Value& rec, const BattleMapSize& map);
bool checkBattlefield(Reader& r, const core::Value& mapData, const BattleMapSize& map);

}  // namespace world::saveform
