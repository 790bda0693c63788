// The built-in battle scripts "00" to "57" as the game ships them, read with
// the real reader: each battle's definition (map, rounds, weather, the units
// of every side with their hidden ones, key general, equipment and AI
// orders), the openings that are fixed word for word, and the blocks that let
// every battle end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storybattle/BattleScript.h"
#include "storybattle/PlotWalker.h"
#include "support/HeadlessTest.h"

namespace {

// A script value written compactly: 5, "Track3", true, ["enemy"], {falseConditions: ["Var11"]}.
std::string show(const core::Value& v) {
  // Quotes set a text apart from a number, so the text "5" and the number 5 never compare equal.
  // Quotes inside the text are not escaped.
  if (v.isString()) return "\"" + v.asString() + "\"";
  if (v.isBoolean()) return v.asBool() ? "true" : "false";
  if (v.isNumber()) {
    // Whole numbers are printed without a fraction: 5 gives 5, where std::to_string on the double
    // would give 5.000000 and match no expected text. 1.5 keeps its digits as 1.500000.
    const double d = v.asNumber();
    return d == std::floor(d) ? std::to_string(static_cast<long long>(d)) : std::to_string(d);
  }
  if (!v.isTable()) return "nil";
  std::string out;
  // Any positional entry makes the table a list, and named keys beside it are then left out. An
  // empty table has no positional entries, so it falls through to the record form and prints {},
  // even if it was written as [].
  if (v.length() > 0) {
    // Positions count from 1 and each entry is shown by recursion, so a list argument inside args
    // comes out as [["enemy"], 28, 10, 28, 12].
    for (std::size_t i = 1; i <= v.length(); ++i) out += (i > 1 ? ", " : "") + show(v.get(static_cast<std::int64_t>(i)));
    return "[" + out + "]";
  }
  // The fixed order of keys makes the text independent of how the table stores them. A key outside
  // this list is dropped from the text, so a new condition or AI argument has to be added here
  // before an expected text can mention it.
  for (const char* k : {"trueConditions", "falseConditions", "fixRow", "fixCol", "fixTarget"})
    if (v.has(k)) out += (out.empty() ? "" : ", ") + std::string(k) + ": " + show(v.get(k));
  return "{" + out + "}";
}

// An item as "Name args", a nested list as "[n]" with its length.
std::string describe(const core::Value& item) {
  // The length counts direct items alone: a list within the list adds one, whatever it holds. The
  // contents have to be checked separately.
  if (storybattle::itemKind(item) == storybattle::ItemKind::NestedList)
    return "[" + std::to_string(item.length()) + "]";
  const std::string name = storybattle::itemName(item);
  // A command without args is its bare name, such as BattleOver, with no trailing space or
  // brackets. Expected texts have to follow that.
  return item.has("args") ? name + " " + show(item.get("args")) : name;
}

// Positions start at 1, as in the script tables, so position 0 is not the first entry. The result
// is a reference into the list, so the script that owns the list must outlive it; the tests keep
// it in a local variable.
const core::Value& at(const core::Value& list, std::size_t i) { return list.get(static_cast<std::int64_t>(i)); }

// Walks depth first in written order. The callback gets single commands and guards, never a nested
// list itself, so callers cannot tell how deep an item lay.
void eachItem(const core::Value& list, const std::function<void(const core::Value&)>& fn) {
  for (std::size_t i = 1; i <= list.length(); ++i) {
    const core::Value& item = at(list, i);
    if (storybattle::itemKind(item) == storybattle::ItemKind::NestedList) {
      eachItem(item, fn);
    } else {
      fn(item);
    }
  }
}

// Adds nothing to HeadlessTest; the name groups the tests below.
class PlotCatalogue : public HeadlessTest {};

// ---- Battle definitions ------------------------------------------------------

struct Side {
  // The hidden units are part of count, not added to it: {27, 18} is 27 entries of which 18 start
  // hidden.
  int count = 0, hidden = 0;
};
// The rows of kCatalogue fill these fields by position, so a field added or moved here means
// changing every row in the same way.
struct Row {
  const char* index;
  // The pattern is a key into kWeatherPatterns, which holds the five weathers expected in
  // weatherStart. The prevailing weather is the one entry expected in weatherType.
  int rounds, pattern;
  const char* prevailing;
  int levelAdd;
  Side player;
  Side friends;  // count -1: no friend list
  Side enemy;
  // When true, enemy.count is a bound that the list must exceed: {36, 0} with true in "21" asks
  // for at least 37 enemies. The hidden count stays exact even then.
  bool enemyGoesOn;
  // These are totals over all three sides. The items figure counts units that carry equipment, not
  // pieces of equipment.
  int key, items, aiCells, aiTargets;
};

// clang-format off
const Row kCatalogue[] = {
    {"00", 99, 1, "晴", 0, {2, 2}, {3, 3}, {14, 0}, false, 0, 6, 0, 0},
    {"01", 99, 1, "普通", 1, {1, 0}, {0, 0}, {1, 0}, false, 0, 0, 0, 0},
    {"02", 99, 1, "普通", 1, {1, 0}, {0, 0}, {3, 0}, false, 0, 0, 0, 0},
    {"03", 20, 1, "雨", -2, {2, 0}, {-1, 0}, {27, 18}, false, 1, 2, 0, 0},
    {"04", 99, 1, "普通", 0, {4, 0}, {-1, 0}, {27, 0}, false, 0, 0, 0, 0},
    {"05", 20, 1, "普通", -2, {3, 0}, {-1, 0}, {35, 4}, false, 0, 7, 0, 0},
    {"06", 20, 1, "晴", -2, {3, 0}, {-1, 0}, {37, 0}, false, 0, 3, 0, 0},
    {"07", 20, 1, "晴", -2, {3, 0}, {-1, 0}, {34, 15}, false, 0, 3, 0, 0},
    {"08", 20, 1, "晴", -2, {4, 0}, {-1, 0}, {30, 2}, false, 0, 3, 0, 0},
    {"09", 20, 1, "普通", -2, {1, 0}, {3, 0}, {15, 0}, false, 0, 0, 3, 0},
    {"10", 20, 1, "晴", -2, {3, 0}, {2, 0}, {17, 0}, false, 0, 1, 0, 3},
    {"11", 20, 3, "雨", -2, {2, 0}, {10, 0}, {29, 0}, false, 0, 4, 0, 0},
    {"12", 20, 1, "普通", -2, {2, 0}, {-1, 0}, {41, 31}, false, 0, 0, 0, 9},
    {"13", 20, 1, "普通", -2, {2, 0}, {6, 3}, {24, 0}, false, 0, 10, 0, 0},
    {"14", 20, 3, "雪", -2, {2, 0}, {4, 0}, {24, 0}, false, 0, 7, 0, 0},
    {"15", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {28, 6}, false, 1, 4, 0, 0},
    {"16", 25, 1, "普通", -2, {2, 0}, {3, 1}, {20, 0}, false, 0, 3, 10, 0},
    {"17", 25, 1, "普通", -2, {2, 0}, {5, 4}, {27, 0}, false, 0, 5, 4, 0},
    {"18", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {42, 0}, false, 1, 7, 0, 0},
    {"19", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {24, 0}, false, 0, 2, 2, 0},
    {"20", 25, 1, "普通", -2, {5, 0}, {-1, 0}, {27, 0}, false, 1, 5, 0, 0},
    {"21", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {36, 0}, true, 0, 2, 0, 0},
    {"22", 25, 1, "晴", -2, {2, 0}, {40, 12}, {3, 2}, false, 0, 1, 4, 1},
    {"23", 25, 1, "小雪", -2, {2, 0}, {-1, 0}, {37, 8}, false, 1, 3, 0, 0},
    {"24", 25, 2, "雨", -2, {2, 0}, {-1, 0}, {34, 24}, false, 1, 0, 0, 0},
    {"25", 25, 1, "晴", -2, {1, 0}, {4, 0}, {22, 16}, false, 1, 7, 0, 0},
    {"26", 25, 1, "普通", -2, {2, 0}, {3, 3}, {36, 17}, false, 1, 7, 0, 8},
    {"27", 25, 1, "晴", -2, {4, 0}, {16, 0}, {28, 20}, false, 0, 8, 0, 0},
    {"28", 25, 1, "晴", -2, {2, 0}, {16, 0}, {28, 20}, false, 0, 0, 0, 0},
    {"29", 25, 2, "雨", -2, {2, 0}, {-1, 0}, {36, 36}, false, 1, 0, 0, 0},
    {"30", 25, 1, "晴", -2, {2, 0}, {-1, 0}, {22, 2}, false, 0, 0, 0, 0},
    {"31", 25, 2, "雪", -2, {2, 0}, {1, 1}, {26, 1}, false, 1, 0, 0, 0},
    {"32", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {38, 7}, false, 1, 0, 0, 0},
    {"33", 25, 2, "雨", -2, {2, 0}, {-1, 0}, {24, 8}, false, 1, 0, 8, 0},
    {"34", 25, 1, "普通", -2, {2, 0}, {-1, 0}, {44, 19}, false, 1, 0, 4, 0},
    {"35", 20, 1, "普通", -2, {2, 0}, {20, 12}, {6, 0}, true, 0, 0, 6, 0},
    {"36", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {38, 3}, false, 0, 0, 0, 0},
    {"37", 30, 1, "晴", -2, {2, 0}, {4, 4}, {32, 21}, false, 0, 0, 0, 4},
    {"38", 20, 4, "雨", -2, {2, 0}, {-1, 0}, {41, 5}, false, 0, 0, 0, 0},
    {"39", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {48, 18}, false, 0, 0, 0, 0},
    {"40", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {66, 24}, false, 0, 0, 0, 0},
    {"41", 40, 1, "普通", -2, {2, 0}, {-1, 0}, {35, 0}, true, 1, 0, 0, 0},
    {"42", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {46, 10}, false, 0, 0, 0, 0},
    {"43", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {48, 16}, false, 1, 0, 0, 15},
    {"44", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {45, 24}, false, 1, 0, 0, 0},
    {"45", 40, 1, "普通", -2, {2, 0}, {-1, 0}, {34, 0}, true, 0, 0, 0, 0},
    {"46", 25, 1, "普通", -2, {1, 0}, {20, 12}, {6, 0}, true, 0, 0, 6, 0},
    {"47", 25, 1, "普通", -2, {2, 0}, {13, 1}, {32, 0}, false, 0, 0, 1, 0},
    {"48", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {30, 17}, false, 0, 0, 0, 0},
    {"49", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {67, 0}, false, 1, 0, 0, 0},
    {"50", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {62, 28}, false, 1, 0, 0, 0},
    {"51", 40, 1, "普通", -2, {2, 0}, {-1, 0}, {74, 6}, false, 1, 0, 0, 0},
    {"52", 30, 2, "雨", -2, {2, 0}, {1, 1}, {20, 20}, false, 0, 0, 0, 0},
    {"53", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {41, 4}, false, 0, 0, 0, 0},
    {"54", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {60, 36}, false, 0, 0, 0, 0},
    {"55", 30, 1, "普通", -2, {2, 0}, {-1, 0}, {62, 25}, false, 0, 0, 2, 0},
    {"56", 40, 3, "雨", -2, {2, 0}, {-1, 0}, {36, 0}, true, 0, 0, 0, 0},
    {"57", 40, 2, "晴", -2, {2, 0}, {-1, 0}, {33, 18}, false, 0, 0, 0, 0},
};
// clang-format on

const std::map<int, std::vector<std::string>> kWeatherPatterns = {
    {1, {"晴", "晴", "阴", "晴", "阴"}},
    {2, {"晴", "晴", "雨", "阴", "雪"}},
    {3, {"雨", "阴", "豪雨", "雪", "雪"}},
    {4, {"阴", "晴", "雨", "阴", "雪"}},
};

// Looks at direct entries alone and does not go into nested lists, which is enough for the flat
// unit lists.
int countIf(const core::Value& list, const std::function<bool(const core::Value&)>& pred) {
  int n = 0;
  for (std::size_t i = 1; i <= list.length(); ++i) n += pred(at(list, i)) ? 1 : 0;
  return n;
}

TEST_F(PlotCatalogue, EveryBattleDefinitionMatchesItsCatalogueRow) {
  // The loop below visits just the battles in the table, so a script added without a row would go
  // unchecked if the two sizes were not compared here.
  EXPECT_EQ(storybattle::presentScriptIndexes().size(), std::size(kCatalogue));
  for (const Row& row : kCatalogue) {
    SCOPED_TRACE(std::string("s_plot") + row.index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(row.index);
    const world::BattleDefinition& d = s.battlePrepare;
    // Going through a number drops the leading zero: "03" asks for 3.tmx. Battle "02" is the
    // exception and is fought on the map of "01".
    const int n = std::stoi(row.index);
    EXPECT_EQ(d.mapId, std::to_string(n == 2 ? 1 : n) + ".tmx");
    EXPECT_EQ(d.maxRounds, row.rounds);
    EXPECT_EQ(d.levelAdd, row.levelAdd);
    // The lookup with at throws for a pattern number that has no entry. Row "11" with pattern 3,
    // for example, expects 雨, 阴, 豪雨, 雪, 雪.
    EXPECT_EQ(d.weatherStart, kWeatherPatterns.at(row.pattern));
    EXPECT_EQ(d.weatherType, std::vector<std::string>{row.prevailing});
    EXPECT_FALSE(d.battleName.empty());

    // An entry that does not mention isHide counts as visible.
    auto hidden = [](const core::Value& e) { return e.boolOr("isHide", false); };
    EXPECT_EQ(d.playerGeneralList.length(), static_cast<std::size_t>(row.player.count));
    EXPECT_EQ(countIf(d.playerGeneralList, hidden), row.player.hidden);
    // Zero and -1 differ here. "01" has 0 friends, so its list must be present but empty; "03" has
    // -1, so the script must leave the list out altogether.
    EXPECT_EQ(s.hasFriendList, row.friends.count >= 0);
    // The -1 is raised to 0 before the cast, since -1 as a std::size_t would be a huge number and
    // never equal the length of a list that was left out.
    EXPECT_EQ(d.friendGeneralList.length(), static_cast<std::size_t>(std::max(row.friends.count, 0)));
    EXPECT_EQ(countIf(d.friendGeneralList, hidden), row.friends.hidden);
    if (row.enemyGoesOn) {
      EXPECT_GT(d.enemyGeneralList.length(), static_cast<std::size_t>(row.enemy.count));
    } else {
      EXPECT_EQ(d.enemyGeneralList.length(), static_cast<std::size_t>(row.enemy.count));
    }
    EXPECT_EQ(countIf(d.enemyGeneralList, hidden), row.enemy.hidden);

    // Key general, equipment and AI orders, over the three lists.
    int key = 0, items = 0, cells = 0, targets = 0;
    // A multiset keeps repeated uids, which the comparison of sizes further down needs. It is
    // filled in a loop of its own before any target is checked, because a player or friend entry
    // may target a unit from a later list.
    std::multiset<std::string> uids;
    for (const core::Value* list : {&d.playerGeneralList, &d.friendGeneralList, &d.enemyGeneralList})
      for (std::size_t i = 1; i <= list->length(); ++i) uids.insert(at(*list, i).stringOr("uid", ""));
    for (const core::Value* list : {&d.playerGeneralList, &d.friendGeneralList, &d.enemyGeneralList}) {
      for (std::size_t i = 1; i <= list->length(); ++i) {
        const core::Value& e = at(*list, i);
        key += e.boolOr("isKeyGeneral", false) ? 1 : 0;
        // A unit with two or three of these keys still adds one.
        items += (e.has("wuqiId") || e.has("fangjuId") || e.has("shipinId")) ? 1 : 0;
        const core::Value& a = e.get("aiArgs");
        // Looking for fixRow is enough to count a cell order: the reader refuses the AI type 到指定点
        // unless both fixRow and fixCol are given.
        cells += a.has("fixRow") ? 1 : 0;
        if (a.has("fixTarget")) {
          ++targets;
          // The target may be on any side and may still be hidden; it only has to be listed. The
          // total is compared with the row afterwards, so a lost order is noticed as well as a
          // misnamed one.
          EXPECT_TRUE(uids.count(a.stringOr("fixTarget", ""))) << "target " << show(a) << " is not in the battle";
        }
      }
    }
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(items, row.items);
    EXPECT_EQ(cells, row.aiCells);
    EXPECT_EQ(targets, row.aiTargets);

    // One unit per uid; "35" alone lists a player unit again, hidden, among its friends.
    const std::set<std::string> distinct(uids.begin(), uids.end());
    // The difference in size is the number of surplus entries: a uid listed twice gives 1, one
    // listed three times gives 2.
    EXPECT_EQ(uids.size() - distinct.size(), std::string(row.index) == "35" ? 1u : 0u);

    // The leading player unit, whose fall loses the battle.
    const core::Value& lead = at(d.playerGeneralList, 1);
    const std::string first = lead.stringOr("uid", "");
    // There are three groups of battles: four led by 主角, two led by somebody else, and the rest
    // led by the usual unit. A new battle falls into the last group unless its index is added to
    // one of the sets.
    if (std::set<std::string>{"00", "01", "02", "04"}.count(row.index)) {
      EXPECT_EQ(first, "主角");
    } else if (std::set<std::string>{"25", "46"}.count(row.index)) {
      EXPECT_NE(first, "Kestrin");
      // The default of -1 makes a missing scriptIndex fail. In these two battles the lead has to
      // name start point 0 outright and not rely on its place in the list.
      EXPECT_EQ(lead.intOr("scriptIndex", -1), 0);
    } else {
      EXPECT_EQ(first, "Kestrin");
    }
  }
}

// The two player entries of "00" come with their fixed levels and weapon.
TEST_F(PlotCatalogue, TheFirstBattleFixesItsPlayerLevels) {
  const storybattle::BattleScript s = storybattle::loadBattleScript("00");
  for (std::size_t i = 1; i <= 2; ++i) {
    const core::Value& e = at(s.battlePrepare.playerGeneralList, i);
    // The first entry is level 1 and the second level 3. The default of 0 equals neither, so an
    // entry without a level fails.
    EXPECT_EQ(e.intOr("level", 0), i == 1 ? 1 : 3);
    EXPECT_EQ(e.stringOr("wuqiId", ""), "默认装备");
  }
}

// ---- The openings fixed word for word ----------------------------------------

struct Opening {
  const char* index;
  // The empty texts still hold their places, because the length is compared too: the five entries
  // of "00" demand exactly five top-level items, the third of them free.
  std::vector<std::string> items;  // "" stands for an item left to the battle's own text
};

// clang-format off
const Opening kOpenings[] = {
    {"00", {"Delay [5]", "PlayMusic [\"Track8\"]", "", "VarSet [\"Var500\", true]", "ShowMenu [true]"}},
    {"03", {"PlayMusic [\"Track6\"]", "[12]", "", "", "", "VarSet [\"Var503\", true]", "ShowMenu [true]"}},
    {"04", {"PlayMusic [\"Track3\"]", "[8]", "", "ShowBattleWinCondition [\"歼灭所有敌军！\"]",
            "VarSet [\"Var11\", false]", "ShowMenu [true]"}},
    {"08", {"PlayMusic [\"Track5\"]", "[16]", "", "ShowBattleWinCondition [\"歼灭所有敌军！\"]",
            "VarSet [\"Var508\", true]", "ShowMenu [true]"}},
    {"09", {"PlayMusic [\"Track7\"]", "[16]", "", "", "", "HighlightRange [17, 1, 20, 1, false]",
            "VarSet [\"Var509\", true]", "ShowMenu [true]"}},
    {"14", {"PlayMusic [\"Track3\"]", "", "PlayMusic [\"Track5\"]", "", "ShowBattleWinCondition [\"歼灭所有敌军！\"]",
            "VarSet [\"Var514\", true]", "ShowMenu [true]"}},
    {"15", {"PlayMusic [\"Track7\"]", "", "", "", "HighlightRange [30, 19, 30, 19, false]",
            "VarSet [\"Var515\", true]", "ShowMenu [true]"}},
};
// clang-format on

// The name of each item of a list, nested lists as "[]".
std::vector<std::string> names(const core::Value& list) {
  // Feeds the message printed when an opening has the wrong length, so that the reader of the
  // failure sees which items are there.
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= list.length(); ++i) {
    const core::Value& item = at(list, i);
    out.push_back(storybattle::itemKind(item) == storybattle::ItemKind::NestedList ? "[]"
                                                                                   : storybattle::itemName(item));
  }
  return out;
}

TEST_F(PlotCatalogue, TheGivenOpeningsStandAsWritten) {
  for (const Opening& o : kOpenings) {
    SCOPED_TRACE(std::string("s_plot") + o.index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(o.index);
    const core::Value& list = s.battleStartPlot;
    // The loop reads as many positions as the table expects, so the lengths have to agree first. A
    // mismatch ends the whole test, and the openings after this one are then not compared.
    ASSERT_EQ(list.length(), o.items.size()) << testing::PrintToString(names(list));
    for (std::size_t i = 0; i < o.items.size(); ++i) {
      if (!o.items[i].empty()) {
        // The expected texts count from 0 and the script list from 1, so items[0] is held against
        // position 1.
        EXPECT_EQ(describe(at(list, i + 1)), o.items[i]) << "item " << i + 1;
      }
    }
  }
}

// The commands inside the staging blocks: how many of each name.
TEST_F(PlotCatalogue, TheGivenStagingBlocksHoldTheirCommands) {
  const struct {
    const char* index;
    // Position in the opening list, counted from 1. It has to be a nested list, not a single
    // command.
    std::size_t position;
    // The whole map is compared, so a command name missing from it fails as surely as a wrong
    // number. For "03" the counts 2 + 6 + 2 + 1 + 1 make 12, in step with the "[12]" in its
    // opening; a change to the block has to be carried to both tables.
    std::map<std::string, int> counts;
  } cases[] = {
      {"03", 2, {{"GeneralAction", 2}, {"Dialog", 6}, {"FaceToFace", 2}, {"GeneralChangeDirection", 1}, {"GeneralsDisappear", 1}}},
      {"04", 2, {{"GeneralAction", 4}, {"Dialog", 4}}},
      {"08", 2, {{"FaceToFace", 1}, {"GeneralAction", 6}, {"Dialog", 9}}},
      {"09", 2, {{"GeneralAction", 2}, {"Dialog", 12}, {"FaceToFace", 2}}},
      {"10", 1, {{"AddFire", 37}}},
      {"30", 1, {{"GeneralEquipsSet", 3}}},
      {"31", 1, {{"GeneralEquipsSet", 2}}},
      {"33", 1, {{"GeneralEquipsSet", 3}}},
      {"52", 1, {{"GeneralEquipsSet", 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("s_plot") + c.index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(c.index);
    const core::Value& block = at(s.battleStartPlot, c.position);
    // The walk below treats its argument as a list, so a single command in this place has to stop
    // the test first.
    ASSERT_EQ(storybattle::itemKind(block), storybattle::ItemKind::NestedList);
    std::map<std::string, int> counts;
    // A name seen for the first time starts at 0 in the map, so the increment makes it 1.
    eachItem(block, [&](const core::Value& item) { ++counts[storybattle::itemName(item)]; });
    EXPECT_EQ(counts, c.counts);
  }
}

// Single items of the given lists, by script and place (top-level position,
// then the position inside that nested list).
TEST_F(PlotCatalogue, TheGivenArgumentsStandAsWritten) {
  const struct {
    const char* index;
    bool start;  // opening list, else event blocks
    // The steps count from 1 and may go to any depth. {1, 4, 12} is the twelfth item of the list
    // that stands fourth in block 1, while {1, 4} stops at that list itself and is compared as
    // "[12]".
    std::vector<std::size_t> path;
    std::string item;
  } cases[] = {
      {"03", true, {2, 12}, "GeneralsDisappear [[\"enemy\"], 28, 10, 28, 12]"},
      {"10", true, {1, 1}, "AddFire [8, 6]"},
      {"10", true, {1, 37}, "AddFire [20, 8]"},
      {"19", true, {1}, "PlayMusic [\"Track3\"]"},
      {"20", true, {1}, "PlayMusic [\"Track3\"]"},
      {"30", true, {2}, "AddObstacle [\"Gate-39\", true, \"城门\", 8, 5]"},
      {"30", true, {3}, "AddObstacle [\"Gate-41\", true, \"城门\", 8, 6]"},
      {"30", true, {4}, "AddObstacle [\"Gate-43\", true, \"城门\", 15, 13]"},
      {"30", true, {5}, "AddObstacle [\"Gate-45\", true, \"城门\", 16, 13]"},
      {"31", true, {2}, "PlayMusic [\"Track5\"]"},
      {"00", false, {1, 1}, "RoundsTest [1, \"=\"]"},
      {"00", false, {1, 2}, "SideTest [\"敌军阶段\"]"},
      {"00", false, {1, 3}, "VarTest [{falseConditions: [\"Var11\"]}]"},
      {"00", false, {1, 4}, "[12]"},
      {"00", false, {1, 4, 12}, "VarSet [\"Var11\", true]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("s_plot") + c.index + " " + c.item);
    const storybattle::BattleScript s = storybattle::loadBattleScript(c.index);
    // A pointer is used because each step of the path moves it one level down; a reference could
    // not be set anew. It points into s, which lives to the end of this pass.
    const core::Value* v = c.start ? &s.battleStartPlot : &s.battleMiddlePlot;
    for (std::size_t p : c.path) v = &at(*v, p);
    EXPECT_EQ(describe(*v), c.item);
  }

  // The three friends of "00" come out, speak, and walk to their cells facing down.
  const storybattle::BattleScript first = storybattle::loadBattleScript("00");
  // This is the list behind the three guards of block 1. Its twelve items are three GeneralShow,
  // five Dialog, three RoleMove and, last, the VarSet already compared in the table above.
  const core::Value& list = at(at(first.battleMiddlePlot, 1), 4);
  const core::Value& friends = first.battlePrepare.friendGeneralList;
  std::vector<std::string> got, want;
  for (std::size_t i = 1; i <= list.length(); ++i) got.push_back(storybattle::itemName(at(list, i)));
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(describe(at(list, i)), "GeneralShow [" + show(at(friends, i).get("uid")) + "]");
  // The names in got count from 0, so got[3] to got[7] are items 4 to 8 of the list.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[3 + i], "Dialog");
  // One value for each friend, in list order: the first friend's move ends in 12, 3, the second's
  // in 11, 3 and the third's in 10, 3.
  const int cols[] = {12, 11, 10};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(describe(at(list, 9 + i)),
              "RoleMove [" + show(at(friends, i + 1).get("uid")) + ", \"down\", " + std::to_string(cols[i]) + ", 3]");
  // The equipment set at the head of "52" is one and the same for the four copies.
  const storybattle::BattleScript copies = storybattle::loadBattleScript("52");
  const core::Value& equips = at(copies.battleStartPlot, 1);
  for (std::size_t i = 1; i <= 4; ++i) {
    const core::Value& args = at(equips, i).get("args");
    // The two shown values are joined, so "00" means that arguments 3 and 5 are both the number 0.
    // It has nothing to do with battle "00".
    EXPECT_EQ(show(args.get(3)) + show(args.get(5)), "00");
    // Arguments 2, 4 and 6 of each entry are held against those of the first, which is compared
    // with itself on the first pass. Argument 1 is left out of the comparison, so it may differ
    // from entry to entry.
    EXPECT_EQ(show(args.get(2)) + show(args.get(4)) + show(args.get(6)),
              show(at(equips, 1).get("args").get(2)) + show(at(equips, 1).get("args").get(4)) +
                  show(at(equips, 1).get("args").get(6)));
  }
}

// ---- Conventions every authored battle keeps ---------------------------------

// Every battle but the tiger battles: the condition text ends on its round
// limit, the opening ends by opening the menu, every hidden unit is brought
// out by some block, and there are blocks that win and lose the battle.
TEST_F(PlotCatalogue, EveryBattleOpensAndEnds) {
  for (const Row& row : kCatalogue) {
    const std::string index = row.index;
    if (index == "01" || index == "02") continue;
    SCOPED_TRACE("s_plot" + index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(index);

    // Stays empty if the opening has no BattleWinCondition, and the checks below then fail. If
    // there are several, the last one in written order is the one judged.
    std::string condition;
    eachItem(s.battleStartPlot, [&](const core::Value& item) {
      if (storybattle::itemName(item) == "BattleWinCondition") condition = item.get("args").stringOr(1, "");
    });
    const int limit = row.rounds;
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(condition.rfind("胜利条件\n", 0), 0u) << condition;
    EXPECT_NE(condition.find("\n\n失败条件\n"), std::string::npos) << condition;
    // For a limit of 20 the text has to end in 回合数超过20。 The number comes from the catalogue row,
    // so changing a round limit means changing the script's maxRounds, its condition text and the
    // row together.
    const std::string end = "回合数超过" + std::to_string(limit) + "。";
    // The smaller of the two sizes is taken off, so a text shorter than the expected ending is
    // compared whole. Without that the subtraction would wrap around and substr would throw.
    EXPECT_EQ(condition.substr(condition.size() - std::min(condition.size(), end.size())), end) << condition;
    EXPECT_EQ(describe(at(s.battleStartPlot, s.battleStartPlot.length())), "ShowMenu [true]");

    std::set<std::string> shown;
    // Gathers the first argument of every GeneralShow, however deeply nested. It is run over the
    // opening and the event blocks, since either may bring a unit out.
    auto collect = [&](const core::Value& list) {
      eachItem(list, [&](const core::Value& item) {
        if (storybattle::itemName(item) == "GeneralShow") shown.insert(item.get("args").stringOr(1, ""));
      });
    };
    collect(s.battleStartPlot);
    collect(s.battleMiddlePlot);
    // Needed to recognise a friend entry that repeats a player unit, as in "35". Such an entry is
    // passed over below, while the unit's own entry in the player list is still checked.
    std::set<std::string> players;
    for (std::size_t i = 1; i <= s.battlePrepare.playerGeneralList.length(); ++i)
      players.insert(at(s.battlePrepare.playerGeneralList, i).stringOr("uid", ""));
    for (const core::Value* list : {&s.battlePrepare.playerGeneralList, &s.battlePrepare.friendGeneralList,
                                    &s.battlePrepare.enemyGeneralList}) {
      for (std::size_t i = 1; i <= list->length(); ++i) {
        const core::Value& e = at(*list, i);
        const std::string uid = e.stringOr("uid", "");
        // A friend entry of a player uid only stands in when the player list is replaced.
        if (list != &s.battlePrepare.playerGeneralList && players.count(uid)) continue;
        if (e.boolOr("isHide", false)) {
          // It is enough that some GeneralShow names the uid; whether the guards before it can
          // hold is not examined.
          EXPECT_TRUE(shown.count(uid)) << uid << " stays hidden for good";
        }
      }
    }

    // The heads of the blocks that end the battle.
    std::set<std::string> endings;
    for (std::size_t b = 1; b <= s.battleMiddlePlot.length(); ++b) {
      const core::Value& block = at(s.battleMiddlePlot, b);
      bool over = false;
      // Once set, the flag stays set, so a BattleOver anywhere in the block counts, including one
      // inside an Else list.
      eachItem(block, [&](const core::Value& item) { over = over || storybattle::itemName(item) == "BattleOver"; });
      // Just the first item of such a block is kept, because that is the guard that tells what the
      // ending depends on. A block that starts with RoundsTest and holds a BattleOver deeper down
      // adds "RoundsTest".
      if (over) endings.insert(storybattle::itemName(at(block, 1)));
    }
    // Either guard will do: a battle may be won through BattleWinTest or through the state of a
    // single unit with GeneralPropTest.
    EXPECT_TRUE(endings.count("BattleWinTest") || endings.count("GeneralPropTest")) << "no way to win";
    EXPECT_TRUE(endings.count("BattleLoseTest")) << "no way to lose";
    EXPECT_TRUE(endings.count("RoundsTest")) << "no round limit";
  }
}

}  // namespace
