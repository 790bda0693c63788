// Pictures of a choice dialog with a portrait and of the announcement
// banner, drawn headless and written into the build folder (shots/ui/) for a
// look by eye; the test also checks a few pixels of each.
#include <gtest/gtest.h>

#include "engine/DrawNode.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils2.h"
#include "ui/UIConst.h"
#include "ui_fixture.h"

namespace {

class UiSnapshots : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A mid-grey ground, so that the boxes stand out as they would on a map.
    auto ground = engine::LayerColor::create(engine::Color4B(70, 96, 70, 255));
    scene().addChild(ground, -10);
  }
};

TEST_F(UiSnapshots, ChatChoiceDialogWithPortraitAndBannerTipPng) {
  std::vector<ui::ChatChoice> choices{{"出城迎战", nullptr}, {"坚守城池", nullptr}};
  // As the battle scripts ask: no content, the choices only.
  auto dialog = ui::ChatDialogUtils::showChoiceDialog("quelt/head/302.png", "霁屿", std::nullopt, choices, true);
  advance(0.5);  // the rows have faded in
  renderFrame();
  ASSERT_TRUE(saveShot("ui", "chat_choice_dialog.png"));
  // The box covers the centre of the screen.
  const engine::Rect box = dialog->getBgNode()->getParent()->nodeToWorldTransform().applyRect(
      dialog->getBgNode()->getBoundingBox());
  EXPECT_EQ(box.size, engine::Size(576, 144));
  const engine::Color4B ground(70, 96, 70, 255);
  EXPECT_NE(pixelAt(static_cast<int>(box.getMidX()), static_cast<int>(box.getMidY())), ground);
  EXPECT_EQ(pixelAt(5, 5), ground);
  // The portrait, the name and the two choice rows draw more than a plain box.
  const pictures::Region inBox{static_cast<int>(box.getMinX()), static_cast<int>(box.getMinY()),
                               static_cast<int>(box.size.width), static_cast<int>(box.size.height)};
  EXPECT_GT(pictures::distinctColours(framePixels(), inBox), 20);
  EXPECT_GT(pictures::countWhere(framePixels(), inBox, pictures::isBright), 30) << "no text in the box";

  dialog->removeFromParent();
  ui::TipUtils2::showTip("霁屿兵种升级为轻骑兵");
  ui::TipUtils2::showTip("获得了\"青铜剑\"", engine::Color3B(0, 255, 0));
  advance(0.35);
  renderFrame();
  ASSERT_TRUE(saveShot("ui", "banner_tip.png"));
  EXPECT_NE(pixelAt(400, 440), ground);
  // The second line is drawn in its own green across the banner.
  EXPECT_GT(pictures::countWhere(framePixels(), {200, 420, 400, 60}, pictures::isGreenish, 1), 20)
      << "no green tip line";
}

}  // namespace
