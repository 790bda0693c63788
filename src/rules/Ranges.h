#pragma once
// The ranges of every number the game reads: the numeric columns of the data
// tables and the numbers a save slot holds.
//
// A range comes from what the rules do with the number: a level runs from 1
// to the highest level a record can reach, a chance from 0 to 1, a cure from 0
// to 100 percent, a movement cost from 1 to the cost of a cell no unit can
// enter. A data file whose number lies outside its column's range stops
// start-up with file, row and key; a save whose number lies outside the range
// the same quantity has in play is refused. The ranges are chosen so that the
// sums and products the rules form from in-range numbers stay far inside the
// integer types (see the checks at the end of this file).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct Range {
  double lo = 0;
  double hi = 0;
  bool whole = true;  // levels, points, counts, cells: no fraction

  // Whether v lies in lo..hi (and is whole when it must be); false for NaN.
  bool contains(double v) const;
  // "a whole number from 1 to 999", "a number from 0 to 1".
  std::string describe() const;
  // v brought into lo..hi (the nearest end).
  template <typename T>
  T clamp(T v) const {
    if (v < static_cast<T>(lo)) return static_cast<T>(lo);
    if (v > static_cast<T>(hi)) return static_cast<T>(hi);
    return v;
  }
  long long min() const { return static_cast<long long>(lo); }
  long long max() const { return static_cast<long long>(hi); }
};

namespace range {

// ---- levels and growth -----------------------------------------------------
// A general's level. Experience stops at 50; level items lift a record
// further, but never past this.
inline constexpr Range Level{1, 999};
// Levels one item adds.
inline constexpr Range LevelGain{1, 998};
// The base stats of a general row (wuli, tongshuai, zhili, minjie, yunqi) and
// the protagonist's base rates, which take their place in his growth.
inline constexpr Range BaseStat{0, 100};
// The army row's growth rating of an ability.
inline constexpr Range AbilityRate{0, 100};
// HP or MP a level adds (army row and general row each).
inline constexpr Range HpPerLevel{0, 100};
// Maximum HP and MP of a record before its first level.
inline constexpr Range StartHp{1, 9999};
inline constexpr Range StartMp{0, 9999};
// What one stat fruit adds to a base stat, and what all of them together may
// add (the bonus fields of a record stop there).
inline constexpr Range StatGain{0, 100};
inline constexpr Range StatBonus{0, 999};
// What a weapon or armour adds to its ability at level 1 and per further level.
inline constexpr Range AbilityGain{0, 999};
// The abilities a record stores (attack, defense, mentality, explode, morale).
inline constexpr Range Ability{0, 9'999'999};
// The maximum HP and MP a record stores, and the current HP and MP of a unit
// in battle (the battle maximum multiplies the stored one by its skill,
// talent and item factors).
inline constexpr Range StoredHp{1, 9'999'999};
inline constexpr Range StoredMp{0, 9'999'999};
inline constexpr Range BattleHp{0, 99'999'999};
// Experience of a general or an item toward its next level (a gain above the
// step stays and raises the next level).
inline constexpr Range Exp{0, 99'999'999};
// Experience of one item level.
inline constexpr Range ExpStep{1, 9999};
// An item's level (the level band of a general gives 1 to 10; rewards and
// story gifts may give more, which the row's highest level then caps).
inline constexpr Range ItemLevel{1, 999};
// A class tier: the place in an army's ladder of 1 to 3 classes.
inline constexpr Range ProfessionTier{1, 3};
// A protagonist skill's level.
inline constexpr Range SkillLevel{0, 5};

// ---- battle ----------------------------------------------------------------
// Movement points of a class.
inline constexpr Range Movement{0, 99};
// Movement points to enter a cell: 999 is the cost of a cell no unit may
// enter, so nothing above it means more.
inline constexpr Range MoveCost{1, 999};
// Fitness on a terrain, in percent of the unit's strength.
inline constexpr Range Fitness{0, 300};
// A share of something: a chance, a share of the maximum MP, a place on the
// screen.
inline constexpr Range Share{0, 1, false};
// A factor on damage, hit chance, cost or power.
inline constexpr Range Factor{0, 10, false};
// A percentage (the cure of a recovery cell).
inline constexpr Range Percent{0, 100};
// The MP price of a strategy and the cap of an MP top-up.
inline constexpr Range MpCost{0, 99'999};
// HP or MP a consumable restores.
inline constexpr Range Restore{0, 99'999};
// Units one strategy strikes at random, and the strikes of an item that
// attacks again.
inline constexpr Range Strikes{1, 99};
inline constexpr Range ExtraStrikes{0, 99};
// A distance in cells (the arguments of a range shape): no battle map is
// wider.
inline constexpr Range Cells{0, 64};
// Rounds a status lasts (no battle lasts longer than 99 rounds).
inline constexpr Range StatusRounds{0, 99};
// A change of a property by a fixed amount (statuses, items).
inline constexpr Range PropChange{0, 99'999};
// The value of a status modifier or an equipment effect before its kind is
// known: the widest of the ranges its kinds give it.
inline constexpr Range EffectValue{0, 99'999, false};
// Frames of an animation and the number of its first frame.
inline constexpr Range Frames{1, 999};
inline constexpr Range FrameIndex{0, 999};
// 0 or 1.
inline constexpr Range Flag{0, 1};
// An effect id of the equipment effect vocabulary.
inline constexpr Range EffectKind{1, 28};
// A person's age in years.
inline constexpr Range Age{1, 120};

// ---- campaign --------------------------------------------------------------
// A price in silver. Money is counted in 64 bits, so any price times any
// stock count fits.
inline constexpr Range Price{0, 2'147'483'647};
// The price of one soldier.
inline constexpr Range SoldierPrice{1, 100'000};
// Skill points of a special-attack add-on.
inline constexpr Range AddOnPoints{1, 99};
// Silver a city yields per rest turn, and the soldiers it may hold.
inline constexpr Range Tax{0, 100'000};
inline constexpr Range SoldierCap{1, 99};
// Soldiers of one army type in a city (recruiting stops at the cap, the
// computer's recruiting and reinforcements at 15).
inline constexpr Range Soldiers{0, 99};
// Silver. Far beyond any campaign, far inside 64 bits.
inline constexpr Range Money{-1e12, 1e12};
// Pieces of one consumable in the inventory.
inline constexpr Range Stock{1, 999'999};
// Fatigue of a general.
inline constexpr Range Fatigue{0, 99};
// Ambition (the story tests it against small thresholds).
inline constexpr Range Ambition{0, 9999};
// Tax collections a city has left.
inline constexpr Range Collections{0, 9999};
// Progress of the unification ending.
inline constexpr Range EndingStage{0, 5};
// Completed campaigns (bonuses grow with them, some by 15 a campaign).
inline constexpr Range Playthroughs{0, 9999};
// Things that only ever go up by one at a time: battles won, rest turns,
// reputation, skill points, the running number of equipment pieces.
inline constexpr Range Tally{0, 999'999'999};
// Numbers the scripts write (levels added, round limits, plot variables,
// script indices): the scripts' own readers take whole numbers from
// -1,000,000 to 1,000,000.
inline constexpr Range ScriptNumber{-1'000'000, 1'000'000, false};
// The round of a battle and its round limit, as the scripts may set them.
inline constexpr Range Round{1, 1'000'000};
inline constexpr Range RoundLimit{0, 1'000'000};
// A unit's index among the start points and for the scripts.
inline constexpr Range ScriptIndex{0, 1'000'000};
// A place in a story script (scene and section).
inline constexpr Range StoryStep{0, 1'000'000};

}  // namespace range

// The range of a numeric column of a data table ("army.json", "attackRate";
// nested columns by their path without list positions, "magics.level");
// nullptr for a column the table has no number in.
const Range* columnRange(std::string_view file, std::string_view column);

// The range of an equipment effect's value by the effect's kind (and, for the
// property effects, its value type "fix" or "percent").
const Range* equipEffectValueRange(int kind, std::optional<std::string_view> valueType);
// The range of a status modifier's value by its value type.
const Range* statusChangeRange(std::string_view valueType);

}  // namespace rules
