#pragma once
// The title screen: the first screen of the game, with four buttons.
//
//   Start  a new campaign: the world starts afresh, then a fixed chain of
//          choices (army type, talent, difficulty, the protagonist's name)
//          and the main scene, whose campaign map runner takes over.
//   Load   the load menu over the campaign slots that exist; a slot that reads
//          well enters the main scene, anything else comes back to the title
//          ("读取失败" when the slot could not be read).
//   Story  the story mode: 新的剧情 (a new story) and 读取剧情 (the story
//          load screen), through the story entry the game's wiring sets; 返回
//          goes back to the four buttons.
//   Pk     the versus mode, started through the versus starter the game's
//          wiring sets.
//
// The title scene builds it (core::sceneHooks().makeGameStartUI, which the
// game's wiring fills with makeGameStartUI()) once at start-up, after the cross-campaign record is
// read, and again after a versus battle. Its menus and the name entry stand in
// front of its layout (z 100 and 101); they are its own children, so they leave
// the scene with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/LoadSaveMenus.h"
#include "campaign/TitleMenus.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"

namespace campaign {

class GameStartUI;

// The versus mode's entry: called by the Pk button with the title screen
// (whose two pick lists, itemMenuSelect0 and itemMenuSelect1, it fills and
// shows). Without one the button does nothing but log.
void setVersusStarter(std::function<void(GameStartUI&)> starter);

// The story mode's entry: a new story, and the story load screen over the
// title screen (which it shows again when closed without loading). Without
// one the story buttons do nothing but log.
struct StoryEntry {
  std::function<void()> newStory;
  std::function<void(GameStartUI&)> loadStory;
};
void setStoryEntry(StoryEntry entry);

class GameStartUI : public engine::Node {
 public:
  // Text of the name box until the player types, and the name it stands for.
  static constexpr const char* NAME_PROMPT = "点击修改主角姓名";
  static constexpr const char* DEFAULT_NAME = "Alvestre";
  // The longest name the box takes, in characters.
  static constexpr int NAME_MAX_LENGTH = 8;
  // The layout of the screen.
  static constexpr const char* LAYOUT = "quelt/ui/GameStartUI.csb";

  GameStartUI();
  // Builds the screen and its menus, stores itself as the world state's title
  // screen and starts the title music.
  bool init() override;

  // Replaces the running scene by a new main scene.
  static void enterGame();

  // The text without leading and trailing blanks.
  static std::string trimmedName(const std::string& text);
  // A name the world state would take for one of the game's own generals: the
  // protagonist's row, a general's uid, or a numbered generic unit ("步兵1").
  static bool isGeneralName(const std::string& name);

  // The army types the army-type menu never offers for a playthrough count.
  static std::vector<std::string> hiddenArmyTypes(int count);
  // The gifts of a playthrough count, in the order they are given.
  static std::vector<std::string> playthroughGifts(int count);

  // ---- Buttons and confirmations (what the taps run) ----
  void onStart();
  void onLoad();
  void onPk();
  void onStory();
  void onNewStory();
  void onLoadStory();
  void onStoryBack();
  void onBingzhongOk();
  void onTianfuOk();
  void onNanduOk();
  void onLoadMenuDone();
  // The name box's text becomes the protagonist's name, then the main scene;
  // `withSound` for the button, not for the box's end of input. A name that
  // would be taken for one of the game's generals is refused with a tip.
  void confirmName(bool withSound);

  // ---- Widgets ----
  engine::NodePtr uiNode;
  engine::NodePtr rootNode;
  engine::widgets::ButtonPtr startButton, loadButton, pkButton, storyButton;
  // The story menu: 新的剧情, 读取剧情 and 返回, hidden until Story.
  engine::NodePtr storyMenu;
  std::shared_ptr<BingzhongMenu> bingzhongMenu;
  std::shared_ptr<TianfuMenu> tianfuMenu;
  std::shared_ptr<TianfuMenu> nanduMenu;
  std::shared_ptr<LoadMenuSelect> loadMenuSelect;
  std::shared_ptr<ItemMenuSelect2> itemMenuSelect0;
  std::shared_ptr<ItemMenuSelect> itemMenuSelect1;
  // The name entry, made by the difficulty's OK.
  engine::NodePtr nameEntry;
  engine::widgets::TextFieldPtr nameBox;
  engine::widgets::ButtonPtr nameButton;

  // The title's own parts shown again (after a load that came to nothing).
  void showTitle();

 private:
  void hideTitle();
  void buildMenus();
  void showNameEntry();

  bool nameConfirmed_ = false;
};

// A new title screen: the title scene's maker (core::sceneHooks().makeGameStartUI,
// installed by the game's wiring).
engine::NodePtr makeGameStartUI();

}  // namespace campaign
