// Pictures of a choice dialog with a portrait and of the announcement
// banner, drawn headless and written into the build folder (ui-shots/) for a
// look by eye; the test also checks a few pixels of each.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DrawNode.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils2.h"
#include "ui/UIConst.h"
#include "ui_fixture.h"

namespace {

std::filesystem::path shotsFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto folder = (ec ? std::filesystem::current_path() : exe.parent_path()) / "ui-shots";
  std::filesystem::create_directories(folder, ec);
  return folder;
}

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
  const auto path = shotsFolder() / "chat_choice_dialog.png";
  renderFrame();
  ASSERT_TRUE(saveFrame(path.string()));
  EXPECT_TRUE(std::filesystem::exists(path));
  // The box covers the centre of the screen.
  const engine::Rect box = dialog->getBgNode()->getParent()->nodeToWorldTransform().applyRect(
      dialog->getBgNode()->getBoundingBox());
  EXPECT_EQ(box.size, engine::Size(576, 144));
  const engine::Color4B ground(70, 96, 70, 255);
  EXPECT_NE(pixelAt(static_cast<int>(box.getMidX()), static_cast<int>(box.getMidY())), ground);
  EXPECT_EQ(pixelAt(5, 5), ground);

  dialog->removeFromParent();
  ui::TipUtils2::showTip("霁屿兵种升级为轻骑兵");
  ui::TipUtils2::showTip("获得了\"青铜剑\"", engine::Color3B(0, 255, 0));
  advance(0.35);
  const auto banner = shotsFolder() / "banner_tip.png";
  renderFrame();
  ASSERT_TRUE(saveFrame(banner.string()));
  EXPECT_TRUE(std::filesystem::exists(banner));
  EXPECT_NE(pixelAt(400, 440), ground);
}

}  // namespace
