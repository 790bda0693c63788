#pragma once
// Recording stand-ins for the home-base bar's menus and screens: each logs
// what the bar asks of it ("init 襄阳", "text 1 攻击城池", "callback", "show",
// "hide", "rows a|b") and hands its closing callback back to the test.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bigmap_support.h"

namespace bigmap_test {

struct FakeMenu {
  std::vector<std::string> log;
  std::function<void()> callback;
  std::vector<std::string> rows;
  std::string result;
  bool shown = false;
  std::string moneyText;

  void close() {
    shown = false;
    if (callback) callback();
  }
};

inline campaign::BarMenu barMenuFor(const std::shared_ptr<FakeMenu>& f) {
  campaign::BarMenu m;
  m.init = [f](const std::vector<std::string>& cities) {
    std::string line = "init";
    for (const auto& c : cities) line += " " + c;
    f->log.push_back(line);
  };
  m.setText = [f](int cell, const std::string& text) {
    f->log.push_back("text " + std::to_string(cell) + " " + text);
  };
  m.setCallback = [f](std::function<void()> cb) {
    f->callback = std::move(cb);
    f->log.push_back("callback");
  };
  m.setRows = [f](const std::vector<std::string>& rows) {
    f->rows = rows;
    std::string line = "rows";
    for (std::size_t i = 0; i < rows.size(); ++i) line += (i ? "|" : " ") + rows[i];
    f->log.push_back(line);
  };
  m.result = [f] { return f->result; };
  m.show = [f] {
    f->shown = true;
    f->log.push_back("show");
  };
  m.hide = [f] {
    f->shown = false;
    f->log.push_back("hide");
  };
  m.isShown = [f] { return f->shown; };
  m.setMoney = [f](const std::string& text) { f->moneyText = text; };
  return m;
}

// A screen that records its shows and its ending.
struct FakeScreen {
  engine::NodePtr node = engine::Node::create();
  std::function<void()> closed;
  int shows = 0;
  int exits = 0;
  int moneyRefreshes = 0;
};

class HomeBarTest : public BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    for (const auto& field : campaign::neiZhengMenuOrder()) {
      auto f = std::make_shared<FakeMenu>();
      menus_[field] = f;
      campaign::neiZhengMenuMakers()[field] = [f] {
        // The menu's construction log starts afresh for every bar.
        f->log.clear();
        return barMenuFor(f);
      };
    }
    for (auto* screen : {&shop_, &equip_}) {
      screen->node = engine::Node::create();
      screen->closed = nullptr;
    }
    auto maker = [](FakeScreen* s) {
      return [s](std::function<void()> closed) {
        s->closed = std::move(closed);
        campaign::HomeScreen screen;
        screen.node = s->node;
        screen.show = [s] {
          ++s->shows;
          s->node->setVisible(true);
        };
        screen.onExit = [s] { ++s->exits; };
        screen.refreshMoney = [s] { ++s->moneyRefreshes; };
        return screen;
      };
    };
    campaign::homeScreensHook().makeShopView = maker(&shop_);
    campaign::homeScreensHook().makeEquipView = maker(&equip_);
  }

  FakeMenu& menu(const std::string& field) { return *menus_.at(field); }
  // The log of a menu from now on.
  void clearLogs() {
    for (auto& [field, f] : menus_) f->log.clear();
  }

  campaign::NeiZhengUIPtr makeBar() {
    auto bar = campaign::NeiZhengUI::create();
    scene().addChild(bar, 1);
    return bar;
  }

  void tapButton(const campaign::NeiZhengUIPtr& bar, const std::string& name) {
    auto button = bar->buttonByName(name);
    ASSERT_TRUE(button) << name;
    tapNode(*button);
  }

  // The text of the tip shown last ("" when none).
  static std::string lastTip() {
    auto tip = ui::TipUtils::lastTipBox();
    return tip && tip->getLabel() ? tip->getLabel()->getString() : "";
  }

  std::map<std::string, std::shared_ptr<FakeMenu>> menus_;
  FakeScreen shop_, equip_;
};

}  // namespace bigmap_test
