#pragma once
// The victory reward panel: the reward money and up to three reward items of
// the story battle, with a Continue button. It only shows what the world
// state booked (GameData::getRewardMoney / getRewardItems).
//
//   auto panel = storybattle::BattleWinUI::create([] { ... });   // Continue removes it, then calls back
//   runner->addChild(panel);
//
// Cells by the number of items: 1 item in cell 1; 2 items in cells 2 and 3;
// 3 items in cells 2, 1, 3 (first, second, third); the cells left over are hidden.
#include <functional>
#include <memory>

#include "engine/Types.h"
#include "ui/TouchLayer.h"

namespace storybattle {

class BattleWinUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/BattleWinUI.csb";

  static std::shared_ptr<BattleWinUI> create(std::function<void()> callback);
  explicit BattleWinUI(std::function<void()> callback) : callback_(std::move(callback)) {}
  bool init() override;
  void onEnter() override;

  // The size of the panel's frame ("Root"), read once.
  float getWidth() const { return size_.width; }
  float getHeight() const { return size_.height; }
  const engine::NodePtr& root() const { return root_; }

 private:
  void fill();

  std::function<void()> callback_;
  engine::NodePtr root_;
  engine::Size size_;
};

}  // namespace storybattle
