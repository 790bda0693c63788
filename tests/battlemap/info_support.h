#pragma once
// Shared set-up of the unit information view tests: the battle map fixture
// with the view installed behind the units' long press, and the detail
// dialogs replaced by a record of what they were asked to show.
#include <string>
#include <vector>

#include "battlemap/GeneralInfoView.h"
#include "map_support.h"

namespace info_test {

using battlemap::GeneralInfoView;
using battlemap::GeneralInfoViewPtr;

class InfoViewTest : public map_test::MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    battlemap::installGeneralInfoView();
    battlemap::infoViewDialogs().openItemInfo = [this](const rules::ItemRow& row) {
      dialogs.push_back("item:" + row.name);
    };
    battlemap::infoViewDialogs().openMagicInfo = [this](const rules::MagicInfoRow& row) {
      dialogs.push_back("magic:" + row.name);
    };
  }
  void TearDown() override {
    battlemap::uninstallGeneralInfoView();
    MapViewTest::TearDown();
  }

  // The view on the running scene, or null.
  GeneralInfoViewPtr infoView() {
    for (const auto& child : scene().getChildren())
      if (auto v = std::dynamic_pointer_cast<GeneralInfoView>(child)) return v;
    return nullptr;
  }

  // Holds a touch on the unit's cell past the long-press time.
  GeneralInfoViewPtr longPress(const battlemap::MapView& view, const battle::GeneralPtr& unit) {
    const engine::Vec2 p = cellCentre(view, unit->getRow(), unit->getCol());
    touchDown(p.x, p.y);
    advance(0.6);
    touchUp(p.x, p.y);
    advance(0.3);
    return infoView();
  }

  // A touch that begins and ends on the middle of a node.
  void tapNode(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 p = node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(p.x, p.y);
  }

  std::vector<std::string> dialogs;
};

}  // namespace info_test
