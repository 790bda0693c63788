/*
 * Loads who stands in each city at the start, who waits in the tavern and what each city's shop
 * lists, all from one file with three sections. Loading and single-row changes check only the form
 * of the data. checkRosterTables then compares the lists with the city, general and item tables,
 * so it has to run after those are filled. Everything lives in one store, and the accessors return
 * references or pointers into it.
 */
#include "rules/RosterInfo.h"

#include <map>
#include <utility>

#include "rules/CampaignTables.h"
#include "rules/CrossRefs.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"

namespace rules {

namespace {

struct RosterStore {
  Table<RosterRow> rosters;
  std::vector<std::string> tavern;
  Table<ShopListRow> shops;
};

RosterStore& store() {
  static RosterStore s;
  return s;
}

// Turns a zero-based index into the position shown in messages: 0 gives "[1]".
std::string at(std::size_t i) { return "[" + std::to_string(i + 1) + "]"; }

// The row argument only names the place in error messages. An empty list is accepted here; whether
// a section may have one is decided in checkRosterTables.
std::vector<std::string> nameList(const std::string& row, const Json& v) {
  if (!v.is_array()) throw DataError(ROSTER_FILE, row, "", "must be a list of names");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string() || v[i].get<std::string>().empty())
      throw DataError(ROSTER_FILE, row, at(i), "must be a non-empty name");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

// The result refers into doc, so doc must outlive its use.
const Json& section(const Json& doc, const char* name) {
  auto it = doc.find(name);
  if (it == doc.end()) throw DataError(ROSTER_FILE, name, "", "missing section");
  return *it;
}

template <typename Row>
Table<Row> cityLists(const Json& v, const std::string& sectionName) {
  if (!v.is_object()) throw DataError(ROSTER_FILE, sectionName, "", "must be an object from city to list");
  Table<Row> rows;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // This has the same form as the keys putRosterTableRow takes, so both ways in report a city's
    // row alike.
    std::string row = sectionName + "." + it.key();
    rows.put(it.key(), Row{it.key(), nameList(row, it.value())});
  }
  return rows;
}

// With both item tables empty every id passes, which lets rosters be checked without item data.
// Once either table has a row, the id must be found.
bool hasItem(std::string_view id) {
  if (ItemTypeInfo().empty() && EquipTypeInfo().empty()) return true;
  return InfoUtil::getItemConfig(id) != nullptr;
}

// An empty city table likewise accepts every name.
bool hasCity(std::string_view city) { return ChengChiConst().empty() || ChengChiConst().contains(city); }

}  // namespace

const Table<RosterRow>& RosterConst() { return store().rosters; }
const std::vector<std::string>& TavernConst() { return store().tavern; }
const Table<ShopListRow>& ShopListConst() { return store().shops; }

const RosterRow* getStartRoster(std::string_view city) { return store().rosters.find(city); }

void loadRosterTables() {
  Json doc = loadDataFile(ROSTER_FILE);
  if (!doc.is_object()) throw DataError(ROSTER_FILE, "", "", "the file must be an object of sections");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "rosters" && it.key() != "tavern" && it.key() != "shops")
      throw DataError(ROSTER_FILE, it.key(), "", "unknown section");
  // The three sections are built in a local store and moved in together, so a failure in "shops"
  // does not leave new rosters beside old shops.
  RosterStore s;
  s.rosters = cityLists<RosterRow>(section(doc, "rosters"), "rosters");
  s.tavern = nameList("tavern", section(doc, "tavern"));
  s.shops = cityLists<ShopListRow>(section(doc, "shops"), "shops");
  store() = std::move(s);
}

// Returns false for another file's name and changes nothing; for this file it either stores the
// row or throws. The list replaces the old one for that key as a whole.
bool putRosterTableRow(const std::string& file, const std::string& key, const Json& value) {
  if (file != ROSTER_FILE) return false;
  RosterStore& s = store();
  auto cityOf = [&](const std::string& prefix) -> std::string {
    // Cuts the prefix off the key: "shops." is 6 characters, so the city starts at index 6. A key
    // that is the bare prefix would give an empty city name and is refused.
    std::string city = key.substr(prefix.size());
    if (city.empty()) throw DataError(ROSTER_FILE, key, "", "no city after \"" + prefix + "\"");
    return city;
  };
  if (key == "tavern") {
    s.tavern = nameList(key, value);
  } else if (key.rfind("rosters.", 0) == 0) {
    std::string city = cityOf("rosters.");
    s.rosters.put(city, RosterRow{city, nameList(key, value)});
  } else if (key.rfind("shops.", 0) == 0) {
    std::string city = cityOf("shops.");
    s.shops.put(city, ShopListRow{city, nameList(key, value)});
  } else {
    throw DataError(ROSTER_FILE, key, "", "the key must be \"tavern\", \"rosters.<city>\" or \"shops.<city>\"");
  }
  return true;
}

void checkRosterTables() {
  const RosterStore& s = store();
  // Every general stands in one place only: a second roster entry would make
  // one record serve two cities.
  std::map<std::string, std::string, std::less<>> placed;
  auto place = [&](const std::string& row, std::size_t i, const std::string& uid) {
    if (uid == PROTAGONIST_UID)
      throw DataError(ROSTER_FILE, row, at(i), "the protagonist is placed by the new-game set-up, not listed");
    if (!refs::hasGeneral(uid)) throw DataError(ROSTER_FILE, row, at(i), "no general " + uid);
    // emplace keeps the entry already there, so on a repeat it->second names the row that listed
    // the general first. Rosters are walked before the tavern, so a general in both is reported at
    // his tavern position. A name repeated within one list is caught too.
    auto [it, fresh] = placed.emplace(uid, row);
    if (!fresh) throw DataError(ROSTER_FILE, row, at(i), uid + " already stands in " + it->second);
  };
  for (const RosterRow& r : s.rosters) {
    std::string row = "rosters." + r.city;
    if (!hasCity(r.city)) throw DataError(ROSTER_FILE, row, "", "no city " + r.city);
    if (r.generals.empty()) throw DataError(ROSTER_FILE, row, "", "a held city needs at least one general");
    for (std::size_t i = 0; i < r.generals.size(); ++i) place(row, i, r.generals[i]);
  }
  for (std::size_t i = 0; i < s.tavern.size(); ++i) place("tavern", i, s.tavern[i]);

  for (const ShopListRow& r : s.shops) {
    std::string row = "shops." + r.city;
    if (!hasCity(r.city)) throw DataError(ROSTER_FILE, row, "", "no city " + r.city);
    for (std::size_t i = 0; i < r.items.size(); ++i) {
      if (!hasItem(r.items[i])) throw DataError(ROSTER_FILE, row, at(i), "no item " + r.items[i]);
      // Compares with the earlier entries only, so the later copy is the one reported: in the list
      // a, b, a the error points at "[3]".
      for (std::size_t k = 0; k < i; ++k)
        if (r.items[k] == r.items[i]) throw DataError(ROSTER_FILE, row, at(i), "listed twice: " + r.items[i]);
    }
  }
  // The reverse check, from cities to shop lists. It is skipped while no shop list exists at all;
  // after the first one, each city needs a row.
  for (const ChengChiRow& c : ChengChiConst())
    if (!s.shops.empty() && !s.shops.contains(c.name))
      throw DataError(ROSTER_FILE, "shops." + c.name, "", "every city needs a shop list (it may be empty)");
}

void resetRosterTables() { store() = RosterStore{}; }

}  // namespace rules
