// Buttons and check boxes of the test screen operated through injected
// touches: press, zoom, release, the three switches kept apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "widgets_support.h"

using namespace engine;
using namespace engine::widgets;

namespace {

const char* name(TouchEventType t) {
  switch (t) {
    case TouchEventType::Began: return "began";
    case TouchEventType::Moved: return "moved";
    case TouchEventType::Ended: return "ended";
    case TouchEventType::Canceled: return "canceled";
  }
  return "?";
}

class ButtonTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    root_ = loadScreen();
    ok_ = find<Button>(root_, "OkButton");
    ok_->addTouchEventListener([this](Widget*, TouchEventType t) { events_.push_back(name(t)); });
    ok_->addClickEventListener([this](Widget*) { events_.push_back("click"); });
  }

  Color4B face() {
    renderFrame();
    return pixelAt(64, 84);  // a corner of OkButton's face, clear of its title
  }

  NodePtr root_;
  ButtonPtr ok_;
  std::vector<std::string> events_;
  const Color4B normal_{0, 128, 0, 255}, pressed_{0, 0, 200, 255}, disabled_{90, 90, 90, 255};
};

TEST_F(ButtonTest, APressZoomsAndShowsThePressedFaceThenTheReleaseClicks) {
  ok_->setPressedActionEnabled(true);
  auto& behind = addTouchCatcher();
  const NodePtr& faces = ok_->getRendererNode();

  touchDown(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began"}));
  EXPECT_TRUE(ok_->isHighlighted());
  EXPECT_EQ(face(), pressed_);
  advance(Button::kZoomTime);
  EXPECT_FLOAT_EQ(faces->getScale(), 1.1f);
  // The button's own geometry does not change: only its faces zoom.
  EXPECT_FLOAT_EQ(ok_->getScale(), 1.0f);

  touchUp(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "click"}));
  EXPECT_FALSE(ok_->isHighlighted());
  EXPECT_EQ(face(), normal_);
  advance(Button::kZoomTime);
  EXPECT_FLOAT_EQ(faces->getScale(), 1.0f);
  // The button swallowed the touch.
  EXPECT_TRUE(behind.empty());
}

TEST_F(ButtonTest, ReleasedAwayFromTheButtonItIsCanceledWithoutAClick) {
  touchDown(100, 100);
  touchMove(200, 200);
  EXPECT_FALSE(ok_->isHighlighted());
  EXPECT_EQ(face(), normal_);
  touchMove(110, 105);
  EXPECT_TRUE(ok_->isHighlighted());
  touchMove(250, 100);
  touchUp(250, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "moved", "moved", "moved", "canceled"}));

  // Lifted away without a move report in between: no click either.
  events_.clear();
  touchDown(100, 100);
  touchUp(250, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "canceled"}));

  // A cancelled touch is canceled too.
  events_.clear();
  touchDown(100, 100);
  Director::instance().dispatchTouchCancelled(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "canceled"}));
  EXPECT_FALSE(ok_->isHighlighted());
}

TEST_F(ButtonTest, EnabledBrightAndTouchEnabledAreKeptApart) {
  auto& behind = addTouchCatcher();

  // Disabled: no events, the touch goes on to what is behind, the look stays.
  ok_->setEnabled(false);
  EXPECT_EQ(face(), normal_);
  tap(100, 100);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(behind.size(), 1u);

  // Not bright: the disabled face, but it still answers.
  ok_->setEnabled(true);
  ok_->setBright(false);
  EXPECT_EQ(face(), disabled_);
  tap(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "click"}));

  // Touch switched off: no events, the look left as it is (bright again here).
  events_.clear();
  ok_->setBright(true);
  ok_->setTouchEnabled(false);
  tap(100, 100);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(face(), normal_);
  EXPECT_EQ(behind.size(), 2u);

  // All three together, as screens switch a button off.
  ok_->setTouchEnabled(true);
  ok_->setEnabled(false);
  ok_->setBright(false);
  tap(100, 100);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(face(), disabled_);
}

TEST_F(ButtonTest, DisablingDuringAPressCancelsItAndWithoutADisabledPictureTheFaceGoesGrey) {
  touchDown(100, 100);
  ok_->setEnabled(false);
  touchUp(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "canceled"}));

  auto close = find<Button>(root_, "CloseButton");
  close->setBright(false);
  ASSERT_NE(close->getShownFace(), nullptr);
  EXPECT_TRUE(close->getShownFace()->isGray());
  renderFrame();
  const Color4B c = pixelAt(285, 95);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButtonFromTheScreen) {
  ok_->addClickEventListener([this](Widget* sender) {
    events_.push_back("click");
    sender->removeFromParent();
  });
  std::weak_ptr<Button> weak = ok_;
  ok_.reset();
  tap(100, 100);
  EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "click"}));
  root_.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ButtonTest, ACheckBoxTogglesOnATapAndReportsTheNewState) {
  auto box = find<CheckBox>(root_, "QuickDialogCheckBox");
  std::vector<std::string> seen;
  box->addEventListener([&](CheckBox* b, CheckBox::EventType t) {
    seen.push_back(std::string(t == CheckBox::EventType::Selected ? "selected" : "unselected") +
                   (b->isSelected() ? "+" : "-"));
  });
  tap(752, 412);
  tap(752, 412);
  EXPECT_EQ(seen, (std::vector<std::string>{"unselected-", "selected+"}));

  // Set from code: no report. Dragged off before the release: no toggle.
  box->setSelected(false);
  touchDown(752, 412);
  touchMove(600, 300);
  touchUp(600, 300);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(box->isSelected());
}

}  // namespace
