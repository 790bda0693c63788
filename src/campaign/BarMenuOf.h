#pragma once
// How the home-base bar sees one of the list-select menus it drives: a
// BarMenu whose functions hold the menu weakly (the bar's node tree owns it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/NeiZhengUI.h"

namespace campaign {

// `init` rebuilds the menu's rows from the cities the chain has chosen so far.
// Every header cell goes to the menu's setText1/2/3.
template <typename Menu>
BarMenu barMenuOf(const std::shared_ptr<Menu>& menu,
                  std::function<void(Menu&, const std::vector<std::string>&)> init) {
  std::weak_ptr<Menu> weak = menu;
  BarMenu m;
  m.node = menu;
  m.init = [weak, init](const std::vector<std::string>& cities) {
    if (auto s = weak.lock()) init(*s, cities);
  };
  m.setText = [weak](int cell, const std::string& text) {
    auto s = weak.lock();
    if (!s) return;
    if (cell == 1) s->setText1(text);
    else if (cell == 2) s->setText2(text);
    else if (cell == 3) s->setText3(text);
  };
  m.setCallback = [weak](std::function<void()> callback) {
    if (auto s = weak.lock()) s->setCallback(std::move(callback));
  };
  m.show = [weak] {
    if (auto s = weak.lock()) s->show();
  };
  m.hide = [weak] {
    if (auto s = weak.lock()) s->hide();
  };
  m.isShown = [weak] {
    auto s = weak.lock();
    return s && s->isShown();
  };
  return m;
}

}  // namespace campaign
