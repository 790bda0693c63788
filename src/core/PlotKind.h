#pragma once
// The two kinds of plot the story runs: a story scene (the scripted stage
// with actors and talk) and a story battle. Inside the game a plot kind is
// always this enum; the one-letter names "r" and "s" appear only where saves
// and scripts hold them, and pass through the two functions below.
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

enum class PlotKind {
  Scene,   // a story scene ("r")
  Battle,  // a story battle ("s")
};

// The name a save or a script holds for the kind: "r" or "s".
std::string_view plotKindName(PlotKind kind);

// Raised for a name that is no plot kind; what() quotes the name as a log
// shows a damaged text (printable ASCII kept, cut short).
class BadPlotKind : public std::invalid_argument {
 public:
  explicit BadPlotKind(std::string_view name);
};

// The kind a save or a script names; anything but "r" or "s" (an empty
// name, another letter, another case) throws BadPlotKind.
PlotKind plotKindFromName(std::string_view name);

}  // namespace core
