/*
 * Maps the two plot kinds to their stored names and back, with one pair of constants serving both
 * directions so that they agree.
 */
#include "core/PlotKind.h"

#include "engine/InputLimits.h"

namespace core {

namespace {
constexpr std::string_view kSceneName = "r";
constexpr std::string_view kBattleName = "s";
}  // namespace

std::string_view plotKindName(PlotKind kind) { return kind == PlotKind::Scene ? kSceneName : kBattleName; }

BadPlotKind::BadPlotKind(std::string_view name)
    : std::invalid_argument("not a plot kind (\"r\" for a story scene, \"s\" for a story battle): \"" +
                            engine::shownLine(name) + "\"") {}

// Names are compared whole and case counts, so "R" and "rs" both throw.
PlotKind plotKindFromName(std::string_view name) {
  if (name == kSceneName) return PlotKind::Scene;
  if (name == kBattleName) return PlotKind::Battle;
  throw BadPlotKind(name);
}

}  // namespace core
