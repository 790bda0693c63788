#pragma once
// The story screen laid over the story stage: a top bar (scene name, chapter
// title, two bars, the "QuickDialog" check box) and the camp bar (Fight,
// Equips, Shop, Save, Load) that scripts show and hide with ShowMenu.
//
// The camp bar's Fight button opens the sortie screen on the sortie list the
// script gave (generals that must go pre-selected, then the other generals
// of the player to choose from, within the list's limits); its Fight raises
// FIGHT_PREPARE_DONE with the chosen list, on which the screen hands
// the parked sortie block back to the story-scene player with
// FIGHT_PRESSED_PLOT. Every button that opens a screen switches the camp
// buttons off until that screen closes.
#include <functional>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "world/GameData.h"

namespace storyscene {

class RPlotUI : public engine::Node {
 public:
  static constexpr const char* LAYOUT1 = "quelt/ui/RPlotUI1.csb";
  static constexpr const char* LAYOUT2 = "quelt/ui/RPlotUI2.csb";
  // The slot the camp bar's Save writes: the story's camp save, the second
  // slot of the story's load screen.
  static constexpr int SAVE_SLOT = world::SLOT_STORY_CAMP;

  RPlotUI();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void setFightButtonPlot(core::Value plot) { fightButtonPlot_ = std::move(plot); }
  void setFinalCallback(std::function<void()> callback) { finalCallback_ = std::move(callback); }
  void setPlayerList(core::Value playerList) { playerList_ = std::move(playerList); }
  // Touch of the five camp buttons on or off; their look stays.
  void setButtonEnabled(bool isEnabled);

  // The ambition countdown: `callback` on the |value|-th frame (at once for 0;
  // a fraction is rounded). A countdown still running is finished first.
  void startCountdown(double value, std::function<void()> callback);

  const engine::NodePtr& topBar() const { return ui1_; }
  const engine::NodePtr& campBar() const { return ui2_; }
  engine::NodePtr campPanel() const;
  bool buttonsEnabled() const { return buttonsEnabled_; }
  const std::optional<core::Value>& getFightButtonPlot() const { return fightButtonPlot_; }
  const std::optional<core::Value>& getPlayerList() const { return playerList_; }
  bool isCounting() const { return static_cast<bool>(percentCallback_); }

  // The buttons' actions (also what a tap on them runs).
  void onFightButton();
  void onEquipsButton();
  void onShopButton();
  void onSaveButton();
  void onLoadButton();

 private:
  void showPlotMenu(bool isShow);
  void fightPrepareDone(const core::Value& list);
  void openOnScene(const engine::NodePtr& node);
  std::function<void()> reenable();

  engine::NodePtr ui1_;
  engine::NodePtr ui2_;
  bool buttonsEnabled_ = true;
  std::optional<core::Value> playerList_;
  std::optional<core::Value> fightButtonPlot_;
  std::function<void()> finalCallback_;
  long percentValue_ = 0;
  int percentStep_ = 1;
  std::function<void()> percentCallback_;
  core::EventTable handlers_;
};

using RPlotUIPtr = std::shared_ptr<RPlotUI>;

}  // namespace storyscene
