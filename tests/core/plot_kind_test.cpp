// The plot kinds and their names in saves and scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlotKind.h"
#include "engine/InputLimits.h"

namespace {

using core::PlotKind;

// The names are spelled out because saves and scripts contain them; the round trip alone would
// also pass with both names changed.
TEST(PlotKindTest, EachKindReadsBackFromItsName) {
  EXPECT_EQ(core::plotKindName(PlotKind::Scene), "r");
  EXPECT_EQ(core::plotKindName(PlotKind::Battle), "s");
  for (PlotKind kind : {PlotKind::Scene, PlotKind::Battle})
    EXPECT_EQ(core::plotKindFromName(core::plotKindName(kind)), kind);
}

// The explicit length keeps the zero byte in the last name. Without it the string would be a plain
// "r", which is a valid name.
TEST(PlotKindTest, AnyOtherNameIsRefusedAndQuoted) {
  for (const std::string& name : std::vector<std::string>{"", "R", "S", "x", "rs", " r", "r ", std::string("r\0", 2)}) {
    SCOPED_TRACE(name);
    try {
      core::plotKindFromName(name);
      ADD_FAILURE() << "accepted";
    } catch (const core::BadPlotKind& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + engine::shownLine(name) + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
