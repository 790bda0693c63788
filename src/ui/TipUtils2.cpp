/*
 * Shows short fading lines of text in a banner built on demand. showTip finds or makes the one
 * shared TipBox and hands it the text, which the box queues and shows while fewer than two labels
 * are up. Each label's fade drives the rest: its end removes the label and asks for the next tip,
 * and the box hides itself when none is left. install must have run for the plot and scene events
 * to drop the shared pointer.
 */
#include "ui/TipUtils2.h"

#include "core/EventMgr.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/LastShown.h"

namespace ui::TipUtils2 {
namespace {

const char* const kBackground = "quelt/dialog/tipbox2.png";
constexpr engine::Color3B kDefaultColor{246, 246, 246};
constexpr float kFontSize = 20;
constexpr float kLabelY = 15;
constexpr float kBannerFromTop = 100;

struct State {
  TipBoxPtr box;
  ClearOnPlotOver hook{[] { plotOver(); }, {core::EventConst::PLOT_OVER, core::EventConst::SCENE_EXIT}};
};
State& state() {
  static State s;
  return s;
}

}  // namespace

// The two halves meet at x = 0, the right one mirrored, so the node's origin is the bottom middle
// of the banner.
bool TipBox::init() {
  auto left = engine::Sprite::create(kBackground);
  left->setAnchorPoint(engine::Vec2::anchorBottomRight());
  left->setPosition(0, 0);
  addChild(left);
  auto right = engine::Sprite::create(kBackground);
  right->setFlippedX(true);
  right->setAnchorPoint(engine::Vec2::anchorBottomLeft());
  right->setPosition(0, 0);
  addChild(right);
  return true;
}

void TipBox::addTip(const std::string& text, std::optional<engine::Color3B> color) {
  tipList_.push_back({text, color});
  // Tips wait only while two labels are up; the end of either fade pulls the next one.
  if (labelList_.size() >= 2) return;
  showNextTip();
}

void TipBox::showNextTip() {
  if (tipList_.empty()) {
    if (labelList_.empty()) setVisible(false);
    return;
  }
  Tip tip = std::move(tipList_.front());
  tipList_.pop_front();

  auto label = engine::Label::create(tip.text, "", kFontSize);
  label->setHorizontalAlignment(engine::TextHAlignment::Center);
  label->setTextColor(engine::Color4B(tip.color.value_or(kDefaultColor)));
  label->setPosition(0, kLabelY);
  addChild(label, 1);
  labelList_.push_back(label);

  // The older label climbs from 15 to 40 while the new one rises from 0 to 15, which leaves 25
  // between the two lines.
  if (labelList_.size() == 2) {
    labelList_[0]->runAction(engine::MoveBy::create(0.3f, engine::Vec2(0, 25)));
    label->setPosition(0, 0);
    label->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, kLabelY)));
  }

  // The label runs this action, so a strong pointer to it in the callback would be a cycle while
  // the fade lasts.
  std::weak_ptr<Node> weakBox = weak_from_this();
  std::weak_ptr<engine::Label> weakLabel = label;
  label->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::CallFunc::create([weakBox, weakLabel] {
    auto box = std::static_pointer_cast<TipBox>(weakBox.lock());
    auto done = weakLabel.lock();
    if (!box || !done) return;
    std::erase(box->labelList_, done);
    done->removeFromParent();
    box->showNextTip();
  })));
}

void showTip(const std::string& tip, std::optional<engine::Color3B> color) {
  auto& s = state();
  // A banner whose scene went away without a scene exit cannot show anything.
  if (s.box && !s.box->isRunning()) s.box = nullptr;
  if (!s.box) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) {
      engine::logError("TipUtils2: no running scene for the tip ", tip);
      return;
    }
    auto box = engine::make<TipBox>();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    box->setPosition(screen.width / 2, screen.height - kBannerFromTop);
    scene->addChild(box, 0);
    s.box = box;
  }
  if (!s.box->isVisible()) s.box->setVisible(true);
  s.box->addTip(tip, color);
}

void plotOver() { state().box = nullptr; }

TipBoxPtr tipBox() { return state().box; }

void install() { state().hook.install(); }

void reset() { state().hook.reset(); }

}  // namespace ui::TipUtils2
