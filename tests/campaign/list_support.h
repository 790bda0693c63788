#pragma once
// Helpers of the list-select menu tests: where a menu's parts are on the
// screen, taps on its rows and buttons, and a folder in the build tree for
// the pictures the tests draw.
#include <filesystem>
#include <string>

#include "campaign/ListSelectMenu.h"
#include "engine/Node.h"
#include "support/HeadlessTest.h"

namespace list_test {

// The screen point at the middle of a node.
inline engine::Vec2 centreOf(const engine::Node& node) {
  const engine::Size s = node.getContentSize();
  return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// The screen point of a point of the menu's panel.
inline engine::Vec2 panelPoint(const campaign::ListSelectMenu& menu, float x, float y) {
  return menu.panelNode()->convertToWorldSpace(engine::Vec2(x, y));
}

class MenuTest : public HeadlessTest {
 protected:
  // A tap on row `index` as it lies on the screen now.
  void tapRow(const campaign::ListSelectMenu& menu, std::size_t index) {
    auto row = menu.rowNode(index);
    ASSERT_TRUE(row) << "no row " << index;
    const engine::Vec2 p = centreOf(*row);
    tap(p.x, p.y);
  }
  // A tap on a button, released at once.
  void tapButton(const campaign::ListSelectMenu& menu, const std::string& id) {
    auto b = menu.button(id);
    ASSERT_TRUE(b) << "no button " << id;
    const engine::Vec2 p = centreOf(*b);
    tap(p.x, p.y);
  }
  // Lets every pending tap report (the double-tap window closes).
  void settle() { advance(0.3); }
};

}  // namespace list_test
