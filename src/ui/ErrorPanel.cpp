/*
 * Shows an error over the running scene and lets the user do nothing but close the application.
 * installErrorPanel puts show behind the error hook, and show makes the panel and adds it to the
 * scene. init takes the root, label and button from the layout or from buildFallback, then places,
 * fills and wires them the same way for both.
 */
#include "ui/ErrorPanel.h"

#include <exception>

#include "core/ErrorHook.h"
#include "core/MyApp.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Panel.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"

namespace ui {
namespace {

void endApplication() {
  // Without an application object there is nothing to call exit on, so the director is ended
  // directly.
  if (core::MyApp* a = core::app()) {
    a->exit();
  } else {
    engine::Director::instance().end();
  }
}

}  // namespace

std::shared_ptr<ErrorPanel> ErrorPanel::show(const std::string& errorMessage, const std::string& traceback) {
  auto panel = engine::make<ErrorPanel>(errorMessage, traceback);
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
    scene->addChild(panel, ZORDER);
  } else {
    // The panel is returned all the same, but it belongs to no scene.
    engine::logError("ErrorPanel: no running scene to show the error on");
  }
  return panel;
}

ErrorPanel::ErrorPanel(std::string errorMessage, std::string traceback)
    : message_(std::move(errorMessage)), traceback_(std::move(traceback)) {}

bool ErrorPanel::init() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setColor4B(engine::Color4B(20, 20, 20, 100));
  setContentSize(screen);

  blocker_ = engine::TouchListener::create();
  blocker_->setSwallowTouches(true);
  blocker_->onTouchBegan = [](const engine::Touch&) { return false; };
  addTouchListener(blocker_);

  // A layout that cannot be read and one that lacks either widget end in the same catch.
  // buildFallback then sets all three pointers anew, so nothing of a half-usable layout is left in
  // them for the code below.
  try {
    root_ = engine::widgets::loadLayout(LAYOUT);
    errorLabel_ = engine::widgets::seekWidgetByName<engine::widgets::Text>(root_, "ErrorLabel");
    closeButton_ = engine::widgets::seekWidgetByName<engine::widgets::Button>(root_, "CloseButton");
    if (!errorLabel_ || !closeButton_) throw std::runtime_error("ErrorLabel or CloseButton missing");
  } catch (const std::exception& e) {
    engine::logError("ErrorPanel: ", LAYOUT, ": ", e.what());
    buildFallback();
  }
  root_->setAnchorPoint(engine::Vec2::anchorMiddle());
  root_->setPosition(screen.width / 2, screen.height / 2);
  addChild(root_);

  errorLabel_->setString(message_ + "\n" + traceback_);
  UIHelper::buttonRegister(closeButton_, &endApplication);
  return true;
}

void ErrorPanel::buildFallback() {
  fallback_ = true;
  auto root = engine::widgets::Panel::create();
  root->setName("Root");
  root->setContentSize(engine::Size(640, 420));
  root->setBackgroundColor(engine::Color3B(32, 32, 38));
  errorLabel_ = engine::widgets::Text::create("", "", 14);
  errorLabel_->setName("ErrorLabel");
  // In the 640 x 420 panel the text box runs from y 400 down to 80, with 20 free at each side. The
  // button, 40 tall around y 40, spans 20 to 60, so the two do not overlap.
  errorLabel_->setTextAreaSize(engine::Size(600, 320));
  errorLabel_->setTextColor(engine::Color4B(255, 224, 224, 255));
  errorLabel_->setAnchorPoint(engine::Vec2::anchorTopLeft());
  errorLabel_->setPosition(20, 400);
  root->addChild(errorLabel_);
  closeButton_ = engine::widgets::Button::create();
  // The same names as in the layout, so a search by name finds the parts in either version.
  closeButton_->setName("CloseButton");
  closeButton_->setContentSize(engine::Size(120, 40));
  closeButton_->setAnchorPoint(engine::Vec2::anchorMiddle());
  closeButton_->setPosition(320, 40);
  closeButton_->setTitleText("关闭");
  closeButton_->setTitleFontSize(18);
  // The button is created without a picture; this layer of the same 120 x 40 gives it a visible
  // face, and order -1 puts it behind the caption.
  auto face = engine::LayerColor::create(engine::Color4B(150, 40, 40, 255), 120, 40);
  closeButton_->addChild(face, -1);
  root->addChild(closeButton_);
  root_ = root;
}

void installErrorPanel() {
  core::setErrorPanel([](const std::string& message, const std::string& traceback) {
    ErrorPanel::show(message, traceback);
  });
}

}  // namespace ui
