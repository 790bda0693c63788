#pragma once
// Headless fixture for the UI kit: a clean event bus and clean UI services
// with their lasting handlers registered, as after start-up.
#include "core/EventMgr.h"
#include "engine/Director.h"
#include "support/HeadlessTest.h"
#include "ui/UIKit.h"

class UiTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
  }
  void TearDown() override {
    ui::resetUIKit();
    core::EventMgr::reset();
    HeadlessTest::TearDown();
  }
  static double now() { return engine::Director::instance().getTotalTime(); }
  static constexpr double kFrame = 1.0 / 60;
};
