/*
 * Parses the rows of generals, professions and talents, holds their three tables and finds the row
 * and sprite of a unit. The tables are handed out writable through the detail functions and as
 * const through the public ones. A uid may carry digits that its table row lacks, and the
 * protagonist may go by a display name, so the lookups work in steps: getGeneralConfig settles the
 * name, getGeneralConfigId drops the digits when needed, and getGeneralConfigForUid joins both.
 */
#include "rules/GeneralInfo.h"

#include <algorithm>

#include "rules/InfoTablesDetail.h"
#include "rules/Protagonist.h"
#include "rules/RuleParse.h"

namespace rules {

namespace detail {
Table<GeneralRow>& generalTable() {
  static Table<GeneralRow> t;
  return t;
}
Table<ProfessionRow>& professionTable() {
  static Table<ProfessionRow> t;
  return t;
}
Table<TianfuRow>& tianfuTable() {
  static Table<TianfuRow> t;
  return t;
}

// A unit sprite's id: the number its files are named by, as a text.
bool isSpriteId(const std::string& id) {
  // Nine digits at most, so the number fits a 32-bit int; leading zeros pass.
  return !id.empty() && id.size() <= 9 &&
         std::all_of(id.begin(), id.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

GeneralRow parseGeneralRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "armyType", "wuli", "tongshuai", "zhili", "minjie", "yunqi", "hpAddRate", "mpAddRate",
              "isFamous", "head", "animation", "bigAttack", "desc", "funDesc", "tianfu1", "tianfu2", "tianfu3",
              "tianfu4", "tianfu5", "tianfu6", "retreatWords", "critWords", "gender", "age", "build", "mark"});
  // The name column may be left out, as the row key is the name; when present it must agree, so a
  // renamed key with an old name is caught.
  if (auto n = c.optText("name"); n && *n != key) c.fail("name", "must equal the row key \"" + key + "\"");
  GeneralRow r;
  r.name = key;
  r.armyType = c.text("armyType");
  r.wuli = c.whole("wuli");
  r.tongshuai = c.whole("tongshuai");
  r.zhili = c.whole("zhili");
  r.minjie = c.whole("minjie");
  r.yunqi = c.whole("yunqi");
  r.hpAddRate = c.whole("hpAddRate");
  r.mpAddRate = c.whole("mpAddRate");
  r.isFamous = c.optWhole("isFamous");
  r.head = c.id("head");
  // The raw JSON is tested beside the converted list below, so 700 without quotes is refused
  // however the list reader treats it.
  r.animation = c.optTextList("animation");
  if (r.animation && r.animation->size() != 3) c.fail("animation", "must list 3 sprite ids, one per class tier");
  // The sprites are found by these texts ("quelt/char/<id>"): a whole number written as a text.
  if (r.animation)
    for (std::size_t i = 0; i < r.animation->size(); ++i)
      if (!json["animation"][i].is_string() || !isSpriteId((*r.animation)[i]))
        c.fail("animation[" + std::to_string(i + 1) + "]", "a sprite id is a text of digits (\"700\")");
  r.bigAttack = c.optText("bigAttack");
  r.desc = c.optText("desc");
  r.funDesc = c.optText("funDesc");
  // Slots 0 to 5 hold the columns tianfu1 to tianfu6, and a gap stays in its place: tianfu2
  // without tianfu1 lands in slot 1.
  for (int i = 0; i < 6; ++i) r.tianfu[static_cast<std::size_t>(i)] = c.optText("tianfu" + std::to_string(i + 1));
  r.retreatWords = c.optText("retreatWords");
  r.critWords = c.optText("critWords");
  // How the person looks (the portraits are drawn from it).
  r.gender = c.optText("gender");
  if (r.gender && *r.gender != "男" && *r.gender != "女") c.fail("gender", "must be \"男\" or \"女\"");
  r.age = c.optWhole("age");
  r.build = c.optText("build");
  if (r.build && *r.build != "魁梧" && *r.build != "清瘦" && *r.build != "中等")
    c.fail("build", "must be \"魁梧\", \"清瘦\" or \"中等\"");
  r.mark = c.optText("mark");
  if (r.mark && *r.mark != "独目") c.fail("mark", "must be \"独目\"");
  return r;
}

ProfessionRow parseProfessionRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "type", "desc", "movement", "attackRangeType", "hitRangeType", "magics", "animation"});
  if (auto n = c.optText("name"); n && *n != key) c.fail("name", "must equal the row key \"" + key + "\"");
  ProfessionRow r;
  r.name = key;
  r.type = c.text("type");
  r.desc = c.optText("desc");
  r.movement = c.whole("movement");
  r.attackRangeType = c.text("attackRangeType");
  r.hitRangeType = c.optText("hitRangeType");
  if (c.has("magics")) {
    std::vector<ProfessionMagic> list;
    for (const auto& e : c.records("magics")) {
      e.onlyKeys({"level", "magic"});
      list.push_back({e.whole("level"), e.text("magic")});
    }
    r.magics = std::move(list);
  }
  Columns a = c.record("animation");
  a.onlyKeys({"player", "friend", "enemy"});
  r.animation = {a.id("player"), a.id("friend"), a.id("enemy")};
  return r;
}

TianfuRow parseTianfuRow(const std::string& file, const std::string& key, const Json& json) {
  if (!json.is_string() || json.get<std::string>().empty())
    throw DataError(file, key, "", "a talent row must be its description text");
  return {key, json.get<std::string>()};
}

}  // namespace detail

const Table<GeneralRow>& GeneralInfo() { return detail::generalTable(); }
const Table<ProfessionRow>& ProfessionInfo() { return detail::professionTable(); }
const Table<TianfuRow>& TianfuConst() { return detail::tianfuTable(); }

// The pointer leads into the stored row, so use it before the talent table is changed; an unknown
// talent gives nullptr.
const std::string* getTianfuDesc(std::string_view tianfu) {
  const TianfuRow* r = detail::tianfuTable().find(tianfu);
  return r ? &r->desc : nullptr;
}

std::string removeDigits(std::string_view uid) {
  std::string out;
  // Works byte by byte, which keeps Chinese names whole: in UTF-8 no byte of a multi-byte
  // character is an ASCII digit. Digits inside a name go too, not just those at its end.
  for (char ch : uid)
    if (ch < '0' || ch > '9') out += ch;
  return out;
}

namespace InfoUtil {

// The protagonist's display name is tried first, so it wins over a table row of the same name.
const GeneralRow* getGeneralConfig(std::string_view generalId) {
  if (auto p = protagonist(); p && generalId == p->name) return detail::generalTable().find(PROTAGONIST_UID);
  return detail::generalTable().find(generalId);
}

// A uid with a row of its own keeps its digits. Otherwise "士兵12" becomes "士兵", with no promise
// that this has a row. The protagonist's display name comes back unchanged, not as
// PROTAGONIST_UID.
std::string getGeneralConfigId(std::string_view uid) {
  if (getGeneralConfig(uid)) return std::string(uid);
  return removeDigits(uid);
}

const GeneralRow* getGeneralConfigForUid(std::string_view uid) { return getGeneralConfig(getGeneralConfigId(uid)); }

const ProfessionRow* getProfessionConfig(std::string_view professionName) {
  return detail::professionTable().find(professionName);
}

// A general's own sprites come first, then the profession's sprite for the side. Digits are not
// dropped from generalId, so pass a config id; without a general row the result is none even if
// the profession has a sprite.
std::optional<GeneralAnimation> getGeneralAnimation(std::string_view generalId, std::string_view professionId,
                                                    std::string_view side) {
  const GeneralRow* row = getGeneralConfig(generalId);
  if (!row) return std::nullopt;
  std::optional<int> tier = getProfessionLevel(row->armyType, professionId);
  GeneralAnimation out{"quelt/char/", &GeneralActionInfo(), ""};
  // Tiers count from one: tier 2 reads entry 1. A tier that is unknown or beyond the list falls
  // through to the profession.
  if (row->animation && tier && *tier >= 1 && static_cast<std::size_t>(*tier) <= row->animation->size()) {
    out.res = (*row->animation)[static_cast<std::size_t>(*tier - 1)];
    return out;
  }
  const ProfessionRow* prof = getProfessionConfig(professionId);
  if (!prof) return std::nullopt;
  const std::string* sprite = prof->animation.forSide(side);
  if (!sprite) return std::nullopt;
  out.res = *sprite;
  return out;
}

}  // namespace InfoUtil

}  // namespace rules
