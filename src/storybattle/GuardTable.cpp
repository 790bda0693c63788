/*
 * Answers the conditions of the battle scripts by comparing an item's arguments with the battle
 * map, the game data and the script variables. installStoryGuards puts the functions into a
 * PlotTable, where the walker finds them by name and calls them with the current item. Most are
 * plain tests, but Else asks the walker where its list sits, and the win test also writes to the
 * game data. Unknown operators, areas and properties raise an assertion instead of counting as
 * false.
 */
#include "storybattle/GuardTable.h"

#include <cmath>

#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "core/Assert.h"
#include "world/GameData.h"

namespace storybattle {

namespace {

namespace MU = battle::MapUtils;

// Script arguments are counted from 1. An absent number reads as 0, so a comparison without its
// number compares with 0.
double num(const core::Value& args, int i) { return args.numberOr(i, 0); }
// Rounds to the nearest whole number instead of cutting off: 2.9999 becomes cell 3, not 2.
int whole(const core::Value& args, int i) { return static_cast<int>(std::lround(num(args, i))); }
std::string text(const core::Value& args, int i) { return args.stringOr(i, ""); }

// Entries that give no string are left out, so the result can be shorter than the list.
std::vector<std::string> names(const core::Value& list) {
  std::vector<std::string> out;
  const std::size_t n = list.length();
  for (std::size_t i = 1; i <= n; ++i)
    if (auto s = list.getString(static_cast<std::int64_t>(i))) out.push_back(*s);
  return out;
}

bool varTest(const PlotItem& item) {
  const core::Value& rec = item.args.get(1);
  // Anything but the two lists is ignored; a missing list counts as empty.
  return world::gameData().checkVars(names(rec.get("trueConditions")), names(rec.get("falseConditions")));
}

// GeneralMeetTest: who stands next to the living unit.
bool generalMeet(const PlotItem& item) {
  auto unit = battle::asGeneral(MU::getGeneralById(text(item.args, 1)));
  if (!unit) return false;
  // The third argument chooses the neighbours: true takes the units in attack range, false or
  // absent the surrounding ones.
  const battle::GeneralList around = item.args.boolOr(3, false) ? unit->getAttackTargets() : unit->getAroundTargets();
  const core::Value& who = item.args.get(2);
  if (who.isTable()) {
    // A table means side names, and one neighbour of one listed side is enough. A string is
    // instead compared with the neighbours' ids below.
    const std::vector<std::string> sides = sidesOf(who);
    for (const auto& g : around) {
      if (!g) continue;
      for (const std::string& s : sides)
        if (g->getSide() == s) return true;
    }
    return false;
  }
  const std::string uid = who.isString() ? who.asString() : "";
  for (const auto& g : around)
    if (g && g->getId() == uid) return true;
  return false;
}

bool generalProp(const PlotItem& item) {
  // The extra `true` is what sets this lookup apart from the one in generalMeet: here a fallen
  // unit must be found too, so that its HP can be compared.
  auto unit = battle::asGeneral(MU::getGeneralById(text(item.args, 1), true));
  if (!unit) return false;
  const std::string prop = text(item.args, 2);
  // Reached only when the unit exists; for a missing unit the guard is false whatever the property
  // is.
  core::gameAssert(prop == "HPCur", "undo " + prop);
  return checkTwo(unit->getCurrentHp(), num(item.args, 3), text(item.args, 4));
}

// The unit count is the left side of the comparison: with two units found, the number 3 and "<"
// give 2 < 3, which holds. Arguments 5 to 8 are read only for the area "指定区域".
bool generalCounts(const PlotItem& item) {
  const std::vector<std::string> sides = sidesOf(item.args.get(1));
  const std::string area = text(item.args, 4);
  std::size_t count = 0;
  if (area == "整个战场") {
    count = MU::getGeneralsBySide(sides).size();
  } else {
    core::gameAssert(area == "指定区域", "undo " + area);
    count = MU::getRangeGeneralsBySide(whole(item.args, 5), whole(item.args, 6), whole(item.args, 7),
                                       whole(item.args, 8), sides)
                .size();
  }
  return checkTwo(static_cast<double>(count), num(item.args, 2), text(item.args, 3));
}

// Works from the list that holds the Else. If that list is item 2 of its block, the parent is
// {block, 2}, `previous` is item 1 of the block and `first` is the VarTest heading it. The walker
// records the parent just before it runs a nested list, so an Else outside one has no parent and
// asserts.
bool elseGuard(const PlotWalker* walker, const PlotItem& item) {
  const char* kMessage = "Else的父事件的上一个命令必定是VarTest";
  std::optional<PlotParent> parent = walker ? walker->parentOf(item.list) : std::nullopt;
  core::gameAssert(parent && parent->pos > 1, kMessage);
  const core::Value& previous = parent->list.get(parent->pos - 1);
  const core::Value& first = previous.get(1);
  // Checked before evaluating because evalGuard answers false for a name it doesn't know, which
  // the negation below would turn into true.
  core::gameAssert(itemKind(first) == ItemKind::Named && itemName(first) == "VarTest", kMessage);
  // Evaluated now, so what the previous list has just set counts.
  return !walker->evalGuard(first, previous, 1);
}

// Not a pure query: a won check with xiuxiCount at exactly 20 or 40 also sets a flag in the game
// data, so evaluating this guard elsewhere can change state.
bool battleWin() {
  world::GameData& gd = world::gameData();
  const bool won = MU::getAllEnemiesGeneral().empty();
  if (won && gd.xiuxiCount == 20) gd.menghu = true;
  if (won && gd.xiuxiCount == 40) gd.bisha = 1;
  return won;
}

bool battleLose() {
  const std::optional<bool> alive = MU::isGeneralAlive(battle::MapUnit::SIDE_PLAYER, 0);
  // A missing unit gives no value and counts as fallen, so the battle is lost then too.
  return !alive.value_or(false);
}

}  // namespace

// The current value is on the left and the script's number on the right: round 5 with 3 and ">="
// holds. "=" compares doubles exactly, without a tolerance.
bool checkTwo(double left, double right, const std::string& op) {
  if (op == "=") return left == right;
  if (op == "<") return left < right;
  if (op == ">=") return left >= right;
  throw core::AssertionError("undo .. " + op);
}

std::vector<std::string> sidesOf(const core::Value& arg) {
  if (arg.isString()) return {arg.asString()};
  return names(arg);
}

// `walker` is a function because the table is filled before the walker built on it exists. Holding
// a shared walker in the table instead would form a cycle, as the walker holds the table.
void installStoryGuards(PlotTable& table, std::function<PlotWalkerPtr()> walker) {
  table.setGuard("RoundsTest", [](const PlotItem& item) {
    return checkTwo(world::gameData().getCurRound(), num(item.args, 1), text(item.args, 2));
  });
  table.setGuard("SideTest",
                 [](const PlotItem& item) { return world::gameData().getCurSide() == text(item.args, 1); });
  table.setGuard("EnterTileTest", [](const PlotItem& item) {
    const int col = whole(item.args, 2), row = whole(item.args, 3);
    // One cell is a rectangle whose two corners are the same.
    return !MU::getRangeGeneralsBySide(col, row, col, row, sidesOf(item.args.get(1))).empty();
  });
  table.setGuard("EnterRangeTest", [](const PlotItem& item) {
    return !MU::getRangeGeneralsBySide(whole(item.args, 2), whole(item.args, 3), whole(item.args, 4),
                                       whole(item.args, 5), sidesOf(item.args.get(1)))
                .empty();
  });
  table.setGuard("GeneralMeetTest", generalMeet);
  table.setGuard("GeneralPropTest", generalProp);
  table.setGuard("GeneralCountsTest", generalCounts);
  table.setGuard("VarTest", varTest);
  table.setGuard("Else", [walker](const PlotItem& item) {
    // The local pointer keeps the walker alive while the guard runs; a null one ends in
    // elseGuard's assertion.
    PlotWalkerPtr w = walker ? walker() : nullptr;
    return elseGuard(w.get(), item);
  });
  table.setGuard("BattleWinTest", [](const PlotItem&) { return battleWin(); });
  table.setGuard("BattleLoseTest", [](const PlotItem&) { return battleLose(); });
  table.setGuard("CareerismTest", [](const PlotItem& item) {
    return checkTwo(world::gameData().getCareerism(), num(item.args, 1), text(item.args, 2));
  });
  table.setGuard("MoneyTest", [](const PlotItem& item) {
    return checkTwo(static_cast<double>(world::gameData().getMoney()), num(item.args, 1), text(item.args, 2));
  });
}

}  // namespace storybattle
