/*
 * Shows a modal-style message box from a layout resource, with a title, a text and up to three
 * buttons. init fills the labels and passes each button to wire, which hides it or ties it to its
 * callback; onEnter then centres the box on the screen. A pressed button runs its callback and
 * afterwards removes the dialog from its parent.
 */
#include "ui/Dialog.h"

#include "engine/Director.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "ui/UIHelper.h"

namespace ui {

std::shared_ptr<Dialog> Dialog::create(std::string content, Params params) {
  return engine::make<Dialog>(std::move(content), std::move(params));
}

Dialog::Dialog(std::string content, Params params) : content_(std::move(content)), params_(std::move(params)) {}

bool Dialog::init() {
  if (!TouchLayer::init()) return false;
  root_ = engine::widgets::loadLayout(LAYOUT);
  root_->setAnchorPoint(engine::Vec2::anchorMiddle());
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  root_->setPosition(screen.width / 2, screen.height / 2);
  addChild(root_);

  if (auto title = engine::widgets::seekWidgetByName<engine::widgets::Text>(root_, "TitleLabel"))
    title->setString(params_.title.value_or(DEFAULT_TITLE));
  if (auto content = engine::widgets::seekWidgetByName<engine::widgets::Text>(root_, "ContentLabel"))
    content->setString(content_);

  // A button the layout lacks comes back null, which wire accepts. The callbacks are moved out of
  // params_, so they are no longer there after init.
  left_ = engine::widgets::seekWidgetByName<engine::widgets::Button>(root_, "LeftButton");
  middle_ = engine::widgets::seekWidgetByName<engine::widgets::Button>(root_, "MiddleButton");
  right_ = engine::widgets::seekWidgetByName<engine::widgets::Button>(root_, "RightButton");
  wire(left_, params_.buttonLeftText, std::move(params_.buttonLeftCallback));
  wire(middle_, params_.buttonMiddleText, std::move(params_.buttonMiddleCallback));
  wire(right_, params_.buttonRightText, std::move(params_.buttonRightCallback));
  return true;
}

void Dialog::onEnter() {
  TouchLayer::onEnter();
  // In the middle of the screen wherever the owner put the dialog.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The position set in init ignores where the dialog itself stands, so it is corrected here, once
  // the dialog has its place in the scene. With the dialog's origin at (100, 50) on an 800 x 533
  // screen, unscaled, the root goes to (300, 216.5).
  root_->setPosition(convertToNodeSpace(engine::Vec2(screen.width / 2, screen.height / 2)));
}

void Dialog::wire(const engine::widgets::ButtonPtr& button, const std::optional<std::string>& text,
                  std::function<void()> callback) {
  if (!button) return;
  // The text decides whether a button is offered: without one it is hidden and its callback is
  // dropped. A text without a callback gives a button that just closes the dialog.
  if (!text) {
    button->setVisible(false);
    return;
  }
  button->setTitleText(*text);
  // The button belongs to the dialog, so its handler holds the dialog weakly to avoid a cycle.
  std::weak_ptr<Node> weak = weak_from_this();
  UIHelper::buttonRegister(button, [weak, callback = std::move(callback)] {
    auto self = weak.lock();  // held for the call: the callback may drop the owner's reference
    if (callback) callback();
    if (self) self->removeFromParent();
  });
}

// Reads the label itself, so the default title comes back when none was given, and an empty string
// when the layout has no such label.
std::string Dialog::getTitle() const {
  auto t = engine::widgets::seekWidgetByName<engine::widgets::Text>(root_, "TitleLabel");
  return t ? t->getString() : std::string();
}

std::string Dialog::getContent() const {
  auto t = engine::widgets::seekWidgetByName<engine::widgets::Text>(root_, "ContentLabel");
  return t ? t->getString() : std::string();
}

}  // namespace ui
