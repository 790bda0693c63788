#pragma once
// The save forms of the world state's records, and a strict reader of them
// that names the first key it refuses ("zhujiao.level: out of range: 0").
#include <cstdint>
#include <optional>
#include <string>

#include "core/Value.h"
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

  std::optional<std::int64_t> whole(const core::Value& v, const std::string& where, std::int64_t lo, std::int64_t hi);
  std::optional<int> wholeInt(const core::Value& v, const std::string& where, int lo, int hi);
  std::optional<std::string> text(const core::Value& v, const std::string& where);
  std::optional<bool> flag(const core::Value& v, const std::string& where);
  // A table holding only the entries 1 .. n.
  bool isList(const core::Value& v, const std::string& where);
  // A table holding only named entries.
  bool isMap(const core::Value& v, const std::string& where);
  std::optional<UidList> textList(const core::Value& v, const std::string& where);
  std::optional<NameMap<int>> intMap(const core::Value& v, const std::string& where, std::int64_t lo, std::int64_t hi);
  std::optional<NameMap<UidList>> listMap(const core::Value& v, const std::string& where);
  // A list of records, each with the uid of a general that has a row.
  bool generalEntries(const core::Value& v, const std::string& where);

 private:
  std::string error_;
};

}  // namespace world::saveform
