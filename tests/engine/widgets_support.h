#pragma once
// The fixture of the widget tests: a headless engine over the widget fixture
// files, with the error log captured and helpers to find controls.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/widgets/LayoutLoader.h"
#include "support/HeadlessTest.h"

class WidgetsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    engine::FileUtils::instance().setResourceRoots({std::string(QUELT_TEST_DATA_DIR) + "/engine/widgets"});
    previousSink_ = engine::setLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errorsLogged_.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::setLogSink(previousSink_);
    HeadlessTest::TearDown();
  }

  // The test screen, added to the running scene.
  engine::NodePtr loadScreen() {
    engine::NodePtr root = engine::widgets::loadLayout("quelt/ui/WidgetTest.csb");
    scene().addChild(root);
    return root;
  }

  template <typename T>
  std::shared_ptr<T> find(const engine::NodePtr& root, std::string_view name) {
    auto w = engine::widgets::seekWidgetByName<T>(root, name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  int loggedContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : errorsLogged_) n += l.find(part) != std::string::npos;
    return n;
  }

  // A node covering the screen behind everything that records the touches
  // that reach it (began only: it claims nothing).
  std::vector<engine::Vec2>& addTouchCatcher() {
    auto catcher = engine::Node::create();
    catcher->setContentSize(engine::Size(800, 533));
    auto l = engine::TouchListener::create();
    l->onTouchBegan = [this](const engine::Touch& t) {
      caught_.push_back(t.getLocation());
      return false;
    };
    catcher->addTouchListener(l);
    scene().addChild(catcher, -100);
    return caught_;
  }

  std::vector<std::string> errorsLogged_;
  std::vector<engine::Vec2> caught_;
  engine::LogSink previousSink_;
};
