#pragma once
// The story battles' small bar: Save and Load buttons, the "QuickDialog"
// check box and a looping picture of the current round's weather. The battle
// map switches its buttons off while it blocks touches.
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "world/GameData.h"

namespace storyscene {

class SPlotUI : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/SPlotUI.csb";
  static constexpr const char* WEATHER_SHEET = "quelt/weather/weather";
  // The slot the bar's Save writes: the story's battle save, which keeps the
  // running battle (the third slot of the story's load screen).
  static constexpr int SAVE_SLOT = world::SLOT_STORY_BATTLE;

  SPlotUI();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void show();
  void showWeather();
  void enabled(bool isEnabled);
  // The frame-name stem of a weather ("晴" -> "qing"); "feng" for the wind,
  // which has no picture of its own in the table.
  static std::string weatherStem(const std::string& weather);

  const engine::NodePtr& layout() const { return ui_; }
  // How high the bar stands from the bottom of the screen.
  float barHeight() const;
  const std::string& shownStem() const { return shownStem_; }

 private:
  engine::NodePtr ui_;
  engine::SpritePtr weather_;
  std::string shownStem_;
  core::EventTable handlers_;
  bool holdsSheet_ = false;
};

}  // namespace storyscene
