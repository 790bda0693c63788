#pragma once
// The cross-check of the story's data: every story scene and battle script
// against the tables and resources it names. The readers of the two script
// kinds check each file's own form; this check asks what they cannot:
//
//   - every general a script names (unit entries, the commands that name a
//     unit, joins, camps) has a general row, or is a generic kind by its name
//     without digits; every role a story stage shows or changes has a row of
//     the role table;
//   - every item a script grants or equips exists;
//   - every background, sound and portrait a script names is a file the game
//     can find, and every music name is "无" or a track ("Track<n>") whose
//     ".mp3" or ".ogg" file the game can find;
//   - every plot variable a guard reads is set by some script.
//
// It runs once at start-up over the shipped scripts (a problem stops
// start-up with the file, the place and the name), and tests run it over
// fixtures through the same entry.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"

namespace story {
struct BattleScript;
}

namespace scenes {

// What the check asks of the world; the shipped check answers from the
// loaded rule tables, the role table and the search paths.
struct StoryDataLookups {
  std::function<bool(const std::string&)> hasGeneral;  // a uid, digits stripped when needed
  std::function<bool(const std::string&)> hasRole;     // a role name, digits stripped when needed
  std::function<bool(const std::string&)> hasRoleExact;
  std::function<bool(const std::string&)> hasItem;     // a consumable or an equipment piece
  std::function<bool(const std::string&)> fileExists;  // a resource path
  std::function<std::string(const std::string&)> generalPortrait;  // a uid's portrait path, "" if none
};

struct NamedStoryScript {
  std::string file;  // "r_plot01.json"
  core::Value plot;  // the scenes, as the reader gives them
};

// Every problem found, one line each: "r_plot03.json: scene 1 section 1
// item 4: RolePlay: no role 'Xy'". Empty when all is well.
std::vector<std::string> checkStoryData(const std::vector<NamedStoryScript>& scenes,
                                        const std::vector<const story::BattleScript*>& battles,
                                        const StoryDataLookups& lookups);

// The lookups over the loaded tables and the search paths.
StoryDataLookups shippedStoryDataLookups();

// Checks the shipped scripts; throws rules::DataError naming the first
// problem (and how many there are) when any is found.
void checkShippedStoryData();

// Adds the start-up step that runs checkShippedStoryData once both script
// kinds are loaded.
void registerStoryDataCheckStartupStep();

}  // namespace scenes
