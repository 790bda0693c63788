// Fuzz target for the rule tables' readers. The first byte of an input picks
// the table (kFiles, modulo its size), the rest is that table's file: it is
// parsed as the loader parses a data file, every row goes through the
// table's row reader (as the loader hands it over), and the references of
// the rows read are checked. Any input is taken or refused with a
// rules::DataError naming the file.
//
// Every input starts from empty tables, so no input depends on another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"

namespace {

// The data file of every rule table; run.sh makes the seeds in this order.
const char* const kFiles[] = {
    "army.json",
    "army_mapping.json",
    "aa.json",
    "general_action.json",
    "general.json",
    "profession.json",
    "tianfu.json",
    "item.json",
    "equip.json",
    "shop_items.json",
    "status.json",
    "status_mapping.json",
    "magic.json",
    "magic_mapping.json",
    "range.json",
    "map_tile.json",
    "big_attack.json",
    "campaign/bingzhong_cost.json",
    "campaign/bisha.json",
    "campaign/chengchi.json",
    "campaign/chengchi_near.json",
    "campaign/chengchi_army.json",
    "campaign/skill.json",
    "campaign/zhuangbei.json",
    "campaign/rosters.json",
};

// The key column of the tables that are lists of records.
const char* listKey(std::string_view file) {
  if (file == "general_action.json") return "name";
  if (file == "shop_items.json") return "itemId";
  return nullptr;
}

void readTable(const std::string& file, const rules::Json& doc) {
  if (const char* key = listKey(file)) {
    if (!doc.is_array()) throw rules::DataError(file, "", "", "the table must be a list of records");
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const rules::Json& row = doc[i];
      std::string name = std::to_string(i + 1);
      if (row.is_object() && row.contains(key) && row[key].is_string()) name = row[key].get<std::string>();
      rules::putRow(file, name, row);
    }
    return;
  }
  if (!doc.is_object()) throw rules::DataError(file, "", "", "the table must be an object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (file != "campaign/rosters.json" || it.key() == "tavern") {
      rules::putRow(file, it.key(), it.value());
    } else if (it.value().is_object()) {
      // The rosters file has sections of per-city lists.
      for (auto c = it.value().begin(); c != it.value().end(); ++c)
        rules::putRow(file, it.key() + "." + c.key(), c.value());
    } else {
      throw rules::DataError(file, it.key(), "", "a section is an object of cities");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string file = kFiles[data[0] % std::size(kFiles)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  rules::resetRuleData();
  try {
    readTable(file, rules::parseJsonText(text, file));
    rules::checkRuleData();
  } catch (const rules::DataError& e) {
    fuzzsupport::expectNamed("datatable", e.what(), "data file ");
  }
  return 0;
}
