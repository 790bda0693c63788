#pragma once
// The text of the save files, written and read back.
//
// A save file holds one table-constructor expression of nested keyed tables
// with numbers, strings and booleans as leaves, between a fixed lead-in and a
// fixed trailer:
//
//   local SaveDatas = {
//       [1] = "a",
//       ["count"] = 3,
//   }
//   return SaveDatas
//
// The reader accepts exactly that grammar as data: nothing in a file is ever
// run, and any other text is refused with its line and column.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/InputLimits.h"

namespace core {

// What the writer had to leave out of a text. A save with anything left out
// is refused as a whole rather than written incomplete.
struct SaveWriteReport {
  int depthDrops = 0;   // tables nested deeper than the limit
  int cycleDrops = 0;   // tables that contain themselves
  int badNumbers = 0;   // numbers that have no text (infinities, NaN)
  bool complete() const { return depthDrops == 0 && cycleDrops == 0 && badNumbers == 0; }
};

// Formats one entry line from its indentation, key text and value text. The
// returned text replaces the whole standard line, its ",\n" ending included;
// nullopt keeps the standard line.
using FuncSaveItem =
    std::function<std::optional<std::string>(const std::string& tab, const std::string& key, const std::string& value)>;

namespace table {

inline constexpr int DEFAULT_TABLE_DEPTH = 20;

// The text of table `tb` ("{\n" ... "}"), or nullopt when `tb` is not a table
// or the depth limit leaves not even the top table. Tables at a nesting level
// equal to or above `tbDeep` (the top table is level 1) and tables met again
// while they are being written are left out with an "Error" log line; the
// rest is written. `report`, when given, counts what was left out.
std::optional<std::string> getTableStr(const Value& tb, int tbDeep = DEFAULT_TABLE_DEPTH,
                                       const FuncSaveItem& funcSaveItem = {}, SaveWriteReport* report = nullptr);

// The whole file text for `tb` (lead-in, table text, trailer), or nullopt
// when anything of `tb` would be left out.
std::optional<std::string> getSaveText(const Value& tb);

// Writes the file at `path` (a full path) atomically. False, with the old file
// left as it was, when the text is incomplete or the write fails.
bool save(const Value& tb, const std::string& path);

}  // namespace table

// Why a save text was refused.
struct SaveTextError {
  enum class Kind { None, Missing, Unreadable, TooLarge, Syntax };
  Kind kind = Kind::None;
  int line = 0;    // from 1; 0 when the failure has no place in the text
  int column = 0;  // from 1, in bytes
  std::string message;
  // "line 3, column 7: unknown escape \t" and the like.
  std::string describe() const;
};

inline constexpr std::size_t SAVE_TEXT_MAX_BYTES = engine::kMaxInputFileBytes;
inline constexpr int SAVE_TEXT_MAX_DEPTH = 19;

// Parses a save text. Gives the top table, or nullopt (and fills `error`).
std::optional<Value> parseSaveText(std::string_view text, SaveTextError* error = nullptr);

// Reads and parses the save file at `fullPath`.
std::optional<Value> readSaveFile(const std::string& fullPath, SaveTextError* error = nullptr);

}  // namespace core
