#pragma once
// Two layout-based pickers for a short new-game set-up: the army type (five
// fixed choices), then the talent with the protagonist's name, then the main
// scene. The title screen's chain is the one the game uses; these exist so
// that the short set-up can be offered, and nothing opens them yet.
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/TextField.h"
#include "ui/TouchLayer.h"

namespace campaign {

class XuanZeBingZhongUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/XuanZeBingZhongUI.csb";
  explicit XuanZeBingZhongUI(std::function<void()> callback = nullptr);
  bool init() override;
  // What a press on one of the five buttons ("dadaobing" ...) does.
  void choose(const std::string& button);
  // The army type a button stands for at a playthrough count.
  static std::string armyTypeFor(const std::string& button, int count);

 private:
  std::function<void()> callback_;
};

class XuanZeTianFuUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/XuanZeTianFuUI.csb";
  static constexpr const char* DEFAULT_NAME = "主角";
  explicit XuanZeTianFuUI(std::function<void()> callback = nullptr);
  bool init() override;
  // A press on one of the five talent buttons ("gongji" ...).
  void choose(const std::string& button);
  void disableAllButton();
  // The name box's end of input: its text becomes the protagonist's name.
  // A name that would be taken for one of the game's generals (the
  // unchanged "主角" among them) is refused with a tip.
  void confirmName();
  void enterGame();

  const engine::widgets::TextFieldPtr& nameBox() const { return nameBox_; }

 private:
  std::function<void()> callback_;
  engine::NodePtr ui_;
  engine::widgets::TextFieldPtr nameBox_;
};

}  // namespace campaign
