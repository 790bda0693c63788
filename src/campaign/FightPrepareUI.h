#pragma once
// The sortie selection screen "武将出阵": the last step before the player's
// attack on a city. It offers the generals of the sortie city as candidate
// icons, lets the player put between minLimit and maxLimit of them (must-go
// generals included) into the numbered slots, shows the stats and fatigue of
// the last general touched, and on Fight hands the chosen list to the
// campaign map runner with START_WAR (sortie list, sortie city, target city).
// Cancel only closes it.
//
// The story camp opens the same screen without a city (createForStory): it
// offers the must-go generals, then every general of the player's side, and
// its Fight raises FIGHT_PREPARE_DONE with the chosen uids (text entries,
// must-go first, the lead at the head) instead of START_WAR.
//
// The opening list (a table): text entries name generals who must go, in
// order; an entry "!<uid>" leaves that general out; other entries are
// skipped. Its fields maxLimit (at most 15) and minLimit (at least 1, not
// above maxLimit) bound the count. A minimum above the number of generals
// offered is lowered to that number, so Fight is usable once all of them are
// chosen. The home-base bar opens it with an empty list, 15 and 1
// (openXuanRenUI).
//
// The sortie list: one record {uid = "<uid>"} per general, must-go generals
// first, then the chosen ones in the order they were chosen.
//
// Leaving the scene, for whatever reason, unregisters the screen's handlers
// and calls the closing callback once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/FightPrepareIcon.h"
#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Text.h"
#include "ui/TouchLayer.h"

namespace campaign {

inline constexpr const char* FIGHT_PREPARE_LAYOUT = "quelt/ui/FightPrepareUI.csb";
inline constexpr int FIGHT_PREPARE_SLOTS = 15;

class FightPrepareUI;
using FightPrepareUIPtr = std::shared_ptr<FightPrepareUI>;

class FightPrepareUI : public ui::TouchLayer {
 public:
  // The home-base road's opening list: nobody must go, 1 to 15 generals.
  static core::Value openingList(int maxLimit = FIGHT_PREPARE_SLOTS, int minLimit = 1);

  static FightPrepareUIPtr create(const core::Value& playerList, std::function<void()> callback,
                                  const std::string& chubingChengchi, const std::string& fangyuCity);
  // The story camp's road: no sortie or target city.
  static FightPrepareUIPtr createForStory(const core::Value& playerList, std::function<void()> callback);

  FightPrepareUI(const core::Value& playerList, std::function<void()> callback, std::string chubingChengchi,
                 std::string fangyuCity);
  // The story road's screen (no cities).
  FightPrepareUI(const core::Value& playerList, std::function<void()> callback);
  bool init() override;
  void onEnter() override;
  void onExit() override;
  // Touches that reach the screen's layer stop there.
  void onTouch(const ui::TouchEvent& event) override;

  // A candidate chosen (true), un-chosen (false) or only touched (none).
  void generalButtonPressed(const std::string& uid, std::optional<bool> isPressed);
  void refreshGeneralInfoPanel(const std::string& uid);
  void onFight();
  void onCancel();

  // The list START_WAR gets.
  core::Value buildSortieList() const;
  // The list FIGHT_PREPARE_DONE gets on the story road: the uids as text,
  // must-go first with the lead at the head, and the two limits.
  core::Value buildStoryList() const;
  // Must-go generals plus chosen ones.
  int getCount() const;
  // The fewest generals Fight needs: minLimit, or every general offered when
  // fewer are offered.
  int neededCount() const;
  bool isStory() const { return story_; }

  // ---- what the screen holds ----
  std::string chubingCity, fangyuCity;
  int maxLimit = FIGHT_PREPARE_SLOTS;
  int minLimit = 1;
  std::vector<std::string> mustSelectedGenerals;
  std::vector<std::string> ignoreGenerals;
  std::vector<std::string> playerList;  // chosen by the player, in order
  std::vector<SelectedGeneralButtonPtr> selectedGenerals;
  std::vector<OpitionalGeneralButtonPtr> choiceGeneralButtons;

  // ---- controls ----
  engine::NodePtr layout;
  engine::widgets::WidgetPtr root;
  engine::NodePtr bgNode;
  engine::NodePtr allGeneralsBg;
  engine::widgets::TextPtr fightGeneralsInfoLabel;
  engine::widgets::ButtonPtr fightButton, cancelButton;
  engine::widgets::ImageViewPtr headIcon;
  engine::widgets::TextPtr nameLabel, armyLabel, movementLabel;
  engine::widgets::TextPtr hpLabel, mpLabel, expLabel, attackLabel, mentalityLabel, defenseLabel, explodeLabel,
      moralLabel;
  engine::widgets::LoadingBarPtr hpBar, mpBar, expBar, attackBar, mentalityBar, defenseBar, explodeBar, moralBar;
  std::vector<engine::widgets::ImageViewPtr> mustSelectImages, optionalSelectImages;  // slot 1 first
  // The general the information panel shows ("" before the first).
  std::string shownGeneral;

 private:
  void initUI();
  void initTouchEvent();
  void initChoiceGenerals();
  void initSelectedGenerals();
  void placeSlotIcon(const SelectedGeneralButtonPtr& icon, int slot);
  void setFightUsable(bool usable);
  void updateCountLabel();
  // Fight's state and the candidates' full state, from the count.
  void refreshLimits();

  std::function<void()> callback_;
  core::EventTable events_;
  bool closed_ = false;
  bool story_ = false;
};

// The home-base bar's road: the screen for the sortie and target city with
// the opening list of openingList(), added to `parent` at z-order 1.
// `onClose` runs once when it leaves the scene (the bar switches its buttons
// back on there).
FightPrepareUIPtr openXuanRenUI(engine::Node& parent, const std::string& chubingCity, const std::string& fangyuCity,
                                std::function<void()> onClose);

}  // namespace campaign
