#pragma once
// The cross-check of the story's data: every story scene and battle script
// against the tables and resources it names, and every story scene against
// its own stage. The readers of the two script kinds check each file's own
// form; this check asks what they cannot:
//
//   - every general a script names (unit entries, the commands that name a
//     unit, joins, camps) has a general row, or is a generic kind by its name
//     without digits; every role a story stage shows or changes has a row of
//     the role table;
//   - every item a script grants or equips exists;
//   - every background, sound and portrait a script names is a file the game
//     can find, every music name is "无" or a track ("Track<n>") whose ".mp3"
//     or ".ogg" file the game can find, and every battle's map exists;
//   - every plot variable a guard reads is set by some script;
//   - the story chain (scene NN, battle NN, scene NN + 1, and the jumps) finds
//     every script it goes on to, from the first scene to the last;
//   - on the stage, followed step by step along every way a scene can go
//     (guards both ways, every branch of a choice, the camp's touch blocks
//     and its sortie, and the replay of the scene before a saved one): an
//     actor who speaks (Dialog, ChoiceDialog) or whom the camp lets the player
//     touch (RolePressedTest) stands on the stage at that step, and where the
//     player sees him: his whole figure inside the screen, below the top bar,
//     above the camp bar while it is shown, and (for a line) not under the
//     corner box his words appear in. Placements, walks and leaves move him; a new
//     background clears the stage.
//
// It runs once at start-up over the scripts the players keep (a problem
// stops start-up with the file, the place and the name), and tests run it
// over fixtures through the same entry.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/Types.h"

namespace storybattle {
struct BattleScript;
}

namespace storyscene {

// What the check asks of the world; the shipped check answers from the
// loaded rule tables, the role table and the search paths.
struct StoryDataLookups {
  std::function<bool(const std::string&)> hasGeneral;  // a uid, digits stripped when needed
  std::function<bool(const std::string&)> hasRole;     // a role name, digits stripped when needed
  std::function<bool(const std::string&)> hasRoleExact;
  std::function<bool(const std::string&)> hasItem;                 // a consumable or an equipment piece
  std::function<bool(const std::string&)> fileExists;              // a resource path
  std::function<std::string(const std::string&)> generalPortrait;  // a uid's portrait path, "" if none
  // The pixel size of a picture (a stage background); none when it cannot
  // be read, and then the stage has the player's default size. Absent: every
  // picture has the default size.
  std::function<std::optional<engine::Size>(const std::string&)> pictureSize;
};

// The screen the stage is seen on, in screen points (origin bottom-left):
// the stage picture is stretched over the whole screen, the story screen's
// top bar covers its top, the camp bar its bottom while shown, and a line
// appears in a box in the corner the speaker's direction gives.
struct StageView {
  engine::Size screen{800, 533};
  float topBarHeight = 44;
  float campBarHeight = 60;
  engine::Size box{384, 96};
  float boxMargin = 10;
};

// The view the game shows: the design screen, the story screen's bars and
// the dialog boxes as they are built.
StageView shippedStageView();

// A rectangle on the screen.
struct ScreenRect {
  float left = 0, bottom = 0, right = 0, top = 0;
};
// Where an actor standing on a stage cell is drawn on the screen (his whole
// frame), on a stage picture of the given size.
ScreenRect actorScreenRect(int col, int row, engine::Size picture, const StageView& view);
// The box a line appears in when its speaker faces `dir`.
ScreenRect dialogBoxRect(const std::string& dir, const StageView& view);

struct NamedStoryScript {
  std::string file;  // "r_plot01.json"
  core::Value plot;  // the scenes, as the reader gives them
};

struct StoryDataCheckOptions {
  StageView view;
  // The story chain, from its first scene to its last (whose end is the
  // ending); empty: the chain is not followed.
  std::string firstScene;
  std::string lastScene;
};

// Every problem found, one line each: "r_plot03.json: scene 1 section 1
// item 4: RolePlay: no role 'Xy'". Empty when all is well.
std::vector<std::string> checkStoryData(const std::vector<NamedStoryScript>& scenes,
                                        const std::vector<const storybattle::BattleScript*>& battles,
                                        const StoryDataLookups& lookups, const StoryDataCheckOptions& options = {});

// The lookups over the loaded tables and the search paths.
StoryDataLookups shippedStoryDataLookups();

// Checks the shipped scripts (those the two players keep, read when they
// have not been); throws rules::DataError naming the first problem (and how
// many there are) when any is found.
void checkShippedStoryData();

// Adds the start-up step that runs checkShippedStoryData once both script
// kinds are loaded.
void registerStoryDataCheckStartupStep();

}  // namespace storyscene
