// The screen-layout reader against hostile files: nesting past the widgets'
// own bound inside any value, and files over the size bound, refused with
// the file named before they are parsed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/layout/LayoutDesc.h"
#include "support/HeadlessTest.h"
#include "support/InputFixtures.h"

namespace {

using engine::layout::LayoutError;

std::string refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const LayoutError& e) {
    return e.what();
  }
  return "accepted";
}

// A layout whose root's only child holds `levels` widgets inside one another.
std::string nestedWidgets(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"type": "Node", "children": [)";
    close += "]}";
  }
  return R"({"version": 1, "root": )" + open + close + "}";
}

class LayoutInputLimits : public HeadlessTest {};

TEST_F(LayoutInputLimits, HostileLayoutsAreRefusedNamingTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"20,000 lists in a position",
       R"({"version": 1, "root": {"type": "Node", "position": )" + inputfix::nestedLists(20000) + "}}",
       "quelt/ui/Deep.csb: line 1, column 182: lists and records nested deeper than 131 levels"},
      {"widgets past their own bound", nestedWidgets(65), "widgets nested too deep"},
      {"widgets far past their own bound", nestedWidgets(5000), "nested deeper than 131 levels"},
  };
  for (const Case& c : cases) {
    const std::string error = refusal([&] { engine::layout::parseLayout(c.text, "quelt/ui/Deep.csb"); });
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_EQ(refusal([] { engine::layout::parseLayout(nestedWidgets(64), "quelt/ui/Deep.csb"); }), "accepted");
}

TEST_F(LayoutInputLimits, AFileOverTheSizeBoundIsRefusedUnread) {
  const std::filesystem::path dir = std::filesystem::path(writablePath()) / "ui";
  inputfix::writeOversizedFile(dir / "Huge.csb");
  engine::FileUtils::instance().addSearchPath(dir.string(), true);
  EXPECT_EQ(refusal([] { engine::layout::loadLayout("Huge.csb"); }),
            "Huge.csb: larger than 16 MB (16777217 bytes), not read");
}

}  // namespace
