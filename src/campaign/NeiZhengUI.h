#pragma once
// The home-base bar: the player's thirteen buttons on the campaign map. It
// loads its layout ("quelt/ui/NeiZhengUI.csb"), makes the city action menus,
// the save and load menus and the shop and equipment screens once and keeps
// them hidden, opens the next menu of a chain when a menu hands its choice on
// by event, opens the sortie selection screen, switches its own buttons off
// while a menu or screen is open (each gets buttonRelease to switch them on
// again when it closes), runs the monthly rest turn and counts the ambition
// countdown. What each button does is in HomeBaseActions.cpp.
//
//   auto bar = campaign::NeiZhengUI::create();   // also world::gameData().neizhengUI
//   runner->addChild(bar, 1);                    // handlers register on entering
//
// The menus are made by the makers in neiZhengMenuMakers(), one per menu
// field; the folders and files that build a menu install its maker at start-up.
// A menu without a maker is a stand-in that shows a short tip and closes at
// once, so a button never leaves the bar switched off.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/HomeScreensHook.h"
#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Panel.h"

namespace campaign {

class NeiZhengUI;
using NeiZhengUIPtr = std::shared_ptr<NeiZhengUI>;

inline constexpr const char* NEIZHENG_LAYOUT = "quelt/ui/NeiZhengUI.csb";

// One menu of the bar as the bar drives it. Every function may be empty.
struct BarMenu {
  engine::NodePtr node;  // added, hidden, under the bar's layout tree
  // Rebuilds the rows; `cities` are what the chain has chosen so far (the
  // sortie city for the target-city menu, the source and destination for the
  // transfer menu), empty for a first menu.
  std::function<void(const std::vector<std::string>& cities)> init;
  // Header cell 1, 2 or 3.
  std::function<void(int cell, const std::string& text)> setText;
  // The closing callback (or, for the save and load menus, the completion).
  std::function<void(std::function<void()> callback)> setCallback;
  // The rows of the save and load menus.
  std::function<void(const std::vector<std::string>& rows)> setRows;
  // The chosen row of the save and load menus ("" when none).
  std::function<std::string()> result;
  std::function<void()> show;
  std::function<void()> hide;
  std::function<bool()> isShown;
  // The recruit menu's money label.
  std::function<void(const std::string& moneyText)> setMoney;
};
using BarMenuMaker = std::function<BarMenu()>;

// The menu fields, in the order the bar makes them (later ones drawn above).
inline constexpr const char* MENU_SORTIE_CITY = "itemMenu";
inline constexpr const char* MENU_TARGET_CITY = "itemMenu2";
inline constexpr const char* MENU_ZHUANZHI = "itemMenuZhuanzhi";
inline constexpr const char* MENU_BISHA = "itemMenuBisha";
inline constexpr const char* MENU_ZHAOBING_CITY = "itemMenu3";
inline constexpr const char* MENU_ZHAOBING = "itemMenu4";
inline constexpr const char* MENU_DIAOBING_FROM = "diaobingFromMenu";
inline constexpr const char* MENU_DIAOBING_TO = "diaobingToMenu";
inline constexpr const char* MENU_DIAOBING = "diaobingMenu";
inline constexpr const char* MENU_PRACTICE = "practiceMenu";
inline constexpr const char* MENU_JIUGUAN = "jiuguanMenu";
inline constexpr const char* MENU_SAVE = "saveMenu";
inline constexpr const char* MENU_LOAD = "loadMenuSelect";
const std::vector<std::string>& neiZhengMenuOrder();

// Makers by menu field; empty entries make stand-ins.
std::map<std::string, BarMenuMaker>& neiZhengMenuMakers();

// The sortie selection screen the bar opens at OPEN_XUAN_REN_UI: made on
// `parent` for the sortie and target city; `onClose` runs once when it
// leaves. Empty: a stand-in tip, and the bar switches on again.
using SortieScreenOpener = std::function<void(engine::Node& parent, const std::string& sortieCity,
                                              const std::string& targetCity, std::function<void()> onClose)>;
SortieScreenOpener& sortieScreenOpener();

// The stand-in for a menu nobody builds yet: `show` logs, shows the tip
// "<title>暂未开放" and calls the closing callback at once.
BarMenu placeholderMenu(const std::string& title);
// The title the stand-in of a menu field shows.
std::string barMenuTitle(const std::string& field);

class NeiZhengUI : public engine::Node {
 public:
  static NeiZhengUIPtr create();

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // ---- the bar's operations ----
  void setButtonEnabled(bool isEnabled);
  void reInit();
  // Rebuilds the sortie-city menu's rows (after a load).
  void enterGame();
  void initWarVariable();
  void xiuxiFunc();
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  void addCareerism(int delta, std::function<void()> callback);
  // A callback that switches the buttons on again (what every menu and screen
  // the bar opens gets as its closing callback).
  std::function<void()> buttonRelease();

  // ---- chain steps (the OPEN_* handlers) ----
  void openAttackCityUI(const std::string& sortieCity);
  void openXuanRenUI(const std::string& sortieCity, const std::string& targetCity);
  void openZhaoBingUI(const std::string& city);
  void openDiaoBingUI(const std::string& fromCity);
  void openDiaoBingUI2(const std::string& fromCity, const std::string& toCity);
  void showPlotMenu(bool isShow);
  void fightPrepareDone(const core::Value& playerList);

  // ---- holders of a story-camp sortie ----
  void setFightButtonPlot(core::Value block) { fightButtonPlot = std::move(block); }
  void setFinalCallback(std::function<void()> callback) { finalCallback = std::move(callback); }
  void setPlayerList(core::Value list) { playerList = std::move(list); }
  core::Value getPlayerList() const { return playerList.isNil() ? core::Value::newTable() : playerList; }

  // ---- the button actions (HomeBaseActions.cpp) ----
  void initTouchEvent();
  void onFightButton();
  void onEquipsButton();
  void onShopButton();
  void onSaveButton();
  void onLoadButton();
  void onZhaoBingButton();
  void onDiaoBingButton();
  void onXiuXiButton();
  void onPracticeButton();
  void onJiuguanButton();
  void onSetButton();
  void onBishaButton();
  void onChangeButton();
  // The save menu's completion: saves to the slot of its choice.
  void saveCompleted();
  // The load menu's completion: loads the slot of its choice.
  void loadCompleted();
  // The load menu's rows: the slots whose files exist now.
  void refreshLoadRows();

  // The menu of a field (a stand-in when its maker is missing).
  BarMenu& menu(const std::string& field);
  bool buttonsEnabled() const { return buttonsEnabled_; }
  // A button by its control name ("FightButton" ...), or null.
  engine::widgets::ButtonPtr buttonByName(const std::string& name) const;
  const std::vector<std::pair<std::string, engine::widgets::ButtonPtr>>& buttons() const { return buttons_; }

  // ---- what the bar holds ----
  engine::NodePtr bottomNode;
  engine::widgets::PanelPtr bottomRootNode;
  engine::widgets::ButtonPtr fightButton, equipsButton, shopButton, saveButton, loadButton, zhaobingButton,
      diaobingButton, xiuxiButton, practiceButton, jiuguanButton, setButton, bishaButton, zhuanzhiButton;
  HomeScreen shopUI;
  HomeScreen equipView;
  // Ambition countdown.
  int percentValue = 0;
  int percentStep = 1;
  std::function<void()> percentCallback;
  bool countdownRunning = false;
  // Story-camp sortie holders.
  core::Value fightButtonPlot;
  std::function<void()> finalCallback;
  core::Value playerList;

 private:
  void loadLayout();
  void makeScreens();
  void makeMenus();
  void regisEvents();
  void stopCountdown();

  std::vector<std::pair<std::string, engine::widgets::ButtonPtr>> buttons_;
  std::map<std::string, BarMenu> menus_;
  core::EventTable handlers_;
  bool buttonsEnabled_ = true;
};

// Installs the makers of the menus that are built (NeiZhengUIMenus.cpp).
void installNeiZhengMenus();

// The bar's button control names, in the order of its fields.
const std::vector<std::string>& neiZhengButtonNames();

}  // namespace campaign
