// The world-state handlers of the event bus, registered when the world state
// is built and kept for the whole process.
#include <climits>
#include <cmath>

#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "engine/Log.h"
#include "world/GameData.h"

namespace world {

namespace {

using core::EventArgs;
namespace EC = core::EventConst;

// An argument that is missing falls back to empty text, so the handlers below can pass it on
// without a check of their own.
std::string textArg(const EventArgs& a, std::size_t i) { return core::eventArgOr<std::string>(a, i, ""); }

// A number argument rounded down; none when it is missing or beyond int.
std::optional<int> intArg(const EventArgs& a, std::size_t i) {
  auto n = core::eventNumber(a, i);
  // The range is tested on the floored value, before the cast, because casting a double that int
  // cannot hold is undefined. 2.9 gives 2 and -0.5 gives -1; NaN and infinity give none.
  if (!n || !std::isfinite(*n) || std::floor(*n) < INT_MIN || std::floor(*n) > INT_MAX) return std::nullopt;
  return static_cast<int>(std::floor(*n));
}

bool boolArg(const EventArgs& a, std::size_t i) {
  if (const bool* b = core::eventArg<bool>(a, i)) return *b;
  return false;
}

}  // namespace

void GameData::registerEvents() {
  // Emptied first, so that a second call does not put every handler into the list twice.
  events_.clear();
  events_.add(
      EC::NEXT_PLOT,
      [this](const EventArgs& a) {
        if (const auto* kind = core::eventArg<core::PlotKind>(a, 0))
          setPlotInfo(*kind, textArg(a, 1));
        else
          engine::logError("NEXT_PLOT without a plot kind; the plot position stays");
      },
      EC::PRIO_HIGH);
  events_.add(EC::PLOT_OVER, [this](const EventArgs&) { plotOver(); });
  events_.add(EC::ADD_PLAYER, [this](const EventArgs& a) {
    // The story scenes pass true or the word "add".
    const bool isAdd = boolArg(a, 1) || textArg(a, 1) == "add";
    addGeneral(textArg(a, 0), isAdd, intArg(a, 2));
  });
  events_.add(EC::SET_PLAYER_EQUIPS, [this](const EventArgs& a) {
    // A number left out arrives as an empty optional, not as 0, so setPlayerGeneralEquips() can
    // tell the two apart.
    setPlayerGeneralEquips(textArg(a, 0), textArg(a, 1), intArg(a, 2), textArg(a, 3), intArg(a, 4), textArg(a, 5));
  });
  events_.add(EC::SET_SCENE_NAME, [this](const EventArgs& a) {
    setSceneName(textArg(a, 0));
    // Runs after the name is stored, since it takes no argument and can only work from the state;
    // the title handler keeps the same order.
    nameStoryAutoSave();
  });
  events_.add(EC::SET_PLOT_TITLE, [this](const EventArgs& a) {
    setPlotTitle(textArg(a, 0));
    nameStoryAutoSave();
  });
  events_.add(EC::PLOT_ADD_CAREERISM, [this](const EventArgs& a) {
    // The continuation belongs to the screens that show the change.
    addCareerism(intArg(a, 0).value_or(0));
  });
  events_.add(EC::UPDATE_SCENE_INDEX, [this](const EventArgs& a) {
    // Without a usable number the index stays as it was, and nothing is logged.
    if (auto n = intArg(a, 0)) updateSceneIndex(*n);
  });
  events_.add(EC::UPDATE_SECTION_INDEX, [this](const EventArgs& a) {
    if (auto n = intArg(a, 0)) updateSectionIndex(*n);
  });
  events_.add(EC::NEW_GAME, [this](const EventArgs&) { newGame(); });
  events_.add(EC::AUTO_SAVE_DATA, [this](const EventArgs&) { autoSave(); });
  events_.add(EC::SAVE_DATA, [this](const EventArgs& a) { save(boolArg(a, 0), intArg(a, 1)); });
  events_.add(EC::SAVE_DATA2, [this](const EventArgs& a) {
    if (auto n = intArg(a, 0)) save2(*n);
    else engine::logError("SAVE_DATA2 without a count");
  });
  events_.add(EC::LOAD_DATA, [this](const EventArgs& a) {
    if (auto n = intArg(a, 0)) {
      load(*n);
    } else {
      // No load ran, so the flag is cleared here; otherwise the result of an earlier load would
      // still stand for this request.
      lastLoadOk = false;
      engine::logError("LOAD_DATA without a slot");
    }
  });
  events_.add(EC::LOAD_DATA2, [this](const EventArgs&) { load2(); });
  // Comes last, once the list holds every handler.
  events_.registerAll();
}

}  // namespace world
