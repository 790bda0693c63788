// A touch node that leaves the scene in the middle of a double-tap window, a
// rich label's image piece placed under its button, and the story player's
// single-chat call that shows nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "ui/ChatDialog.h"
#include "ui/RichLabel.h"
#include "ui/SceneDialog.h"
#include "ui/TouchNode.h"
#include "ui_fixture.h"

namespace {

class ReviewUiTest : public UiTest {};

TEST_F(ReviewUiTest, NodeBackOnTheSceneTakesItsFirstTapAsATapNotAsTheSecondOfAnOldOne) {
  auto node = ui::TouchNode::create();
  node->setContentSize(48, 48);
  node->setPosition(100, 100);
  std::vector<std::string> reports;
  node->setOnClick([&](const ui::TouchEvent&) { reports.push_back("click"); });
  node->setOnDoubleClick([&](const ui::TouchEvent&) { reports.push_back("double"); });
  scene().addChild(node);

  // A tap, and the node leaves before its double-tap window closes.
  tap(110, 110);
  advance(0.1);
  node->removeFromParent();
  advance(2);
  EXPECT_TRUE(reports.empty());

  // Back on the scene much later: one tap is one click, 0.25 s after it.
  scene().addChild(node);
  tap(110, 110);
  const double released = now();
  EXPECT_TRUE(reports.empty());
  double clickedAt = -1;
  while (now() - released < 1 && reports.empty()) {
    advanceFrames(1);
    if (!reports.empty()) clickedAt = now();
  }
  EXPECT_EQ(reports, std::vector<std::string>{"click"});
  EXPECT_NEAR(clickedAt - released, 0.25, kFrame);
}

TEST_F(ReviewUiTest, ImagePieceHangsFromFourPixelsUnderItsButton) {
  ui::RichLabel::Params p;
  p.str = "[image=quelt/chat/left_arrow.png]图标[/image]";
  p.font = "隶书";
  p.fontSize = 13;
  auto label = ui::RichLabel::create(p);
  scene().addChild(label);
  ASSERT_EQ(label->getButtons().size(), 1u);
  engine::Sprite* picture = nullptr;
  for (const auto& c : label->getButtons()[0]->getChildren())
    if (auto* sp = dynamic_cast<engine::Sprite*>(c.get()); sp && sp->getLocalZOrder() > 0) picture = sp;
  ASSERT_NE(picture, nullptr);
  // Its top-left corner at (0, -4) of the button (bottom-left origin), above
  // the background in drawing order.
  EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::anchorTopLeft());
  EXPECT_EQ(picture->getPosition(), engine::Vec2(0, -4));
}

TEST_F(ReviewUiTest, SingleChatTakesAUnitSpeechAndShowsAndCallsNothing) {
  int calls = 0;
  const std::size_t before = scene().getChildren().size();
  ui::SceneDialogUtils::ShowSingleChat({"霁屿", "quelt/head/1.png"}, true, std::string("前进！"), [&] { ++calls; },
                                       engine::Vec2(100, 200), 0.7f);
  advance(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scene().getChildren().size(), before);
  EXPECT_EQ(ui::SceneDialogUtils::lastDialog(), nullptr);
  EXPECT_EQ(ui::ChatDialogUtils::lastDialog(), nullptr);
}

}  // namespace
