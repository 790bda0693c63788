/*
 * Builds the title screen and runs the two flows that lead from it to the main scene. A new game
 * passes through a chain in which each confirmation stores its choice in world::gameData() and
 * opens the next step: army type, talent, difficulty, name. Loading goes from a slot menu through
 * a LOAD_DATA event and returns to the title when nothing was read. The menus are built once,
 * hidden, as children of the screen, and the confirmations show them in turn. Versus and story
 * modes are reached through callbacks kept outside the class, which have to be set before their
 * buttons do more than log.
 */
#include "campaign/GameStartUI.h"

#include <algorithm>
#include <utility>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/MainScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/widgets/LayoutLoader.h"
#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace campaign {

namespace {

constexpr const char* kClick = "Se9.wav";
constexpr int kMenuZOrder = 100;
constexpr int kNameZOrder = 101;

// The starter lives in a function-local static, built at first use, so it can be set before a
// title screen exists and stays set for later ones. It begins empty, which onPk takes as "not
// installed".
std::function<void(GameStartUI&)>& versusStarter() {
  static std::function<void(GameStartUI&)> starter;
  return starter;
}

StoryEntry& storyEntry() {
  static StoryEntry entry;
  return entry;
}

void click() { core::AudioMgr::playSound(kClick); }

std::string trimmed(const std::string& text) { return GameStartUI::trimmedName(text); }

}  // namespace

// Searches for the first non-blank from each end and keeps what lies between, inner blanks
// included: "\t ab c \n" gives "ab c". For text of blanks only, b ends at end() and e at begin(),
// so b < e fails and the result is empty. Only the four characters in the lambda count as blanks.
std::string GameStartUI::trimmedName(const std::string& text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto b = std::find_if_not(text.begin(), text.end(), space);
  auto e = std::find_if_not(text.rbegin(), text.rend(), space).base();
  return b < e ? std::string(b, e) : std::string();
}

// A name is free only when both lookups miss, first the name as typed and then the name after
// removeDigits, so putting a number behind a listed name does not make it usable.
bool GameStartUI::isGeneralName(const std::string& name) {
  const auto& rows = rules::GeneralInfo();
  return rows.contains(name) || rows.contains(rules::removeDigits(name));
}

void setVersusStarter(std::function<void(GameStartUI&)> starter) { versusStarter() = std::move(starter); }
void setStoryEntry(StoryEntry entry) { storyEntry() = std::move(entry); }

GameStartUI::GameStartUI() { setName("GameStartUI"); }

// Must run on an object already owned by a shared_ptr: the handlers take weak_from_this(), and
// without an owner that pointer would be empty and the taps would do nothing.
bool GameStartUI::init() {
  if (!Node::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);

  // 1. The layout, with "Root" centred on the screen.
  uiNode = engine::widgets::loadLayout(LAYOUT);
  addChild(uiNode);
  rootNode = ui::UIHelper::seekNodeByName(uiNode, "Root");
  // The cast gives null when the layout has no such node or the node is not a button, so code
  // using these members tests them first.
  startButton = std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(uiNode, "StartButton"));
  loadButton = std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(uiNode, "LoadButton"));
  pkButton = std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(uiNode, "PkButton"));
  storyButton =
      std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(uiNode, "StoryButton"));
  storyMenu = ui::UIHelper::seekNodeByName(uiNode, "StoryMenu");
  if (rootNode) {
    rootNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A node's position is read in its parent's space, so the screen centre is converted into the
    // layout's space. The layout is added to the screen before this, so that its own placement
    // counts in the conversion.
    rootNode->setPosition(uiNode->convertToNodeSpace(engine::Vec2(screen.width / 2, screen.height / 2)));
  }

  // 2.-6. The menus.
  buildMenus();

  // 7. The buttons, the world state's title screen, the music.
  std::weak_ptr<Node> weak = weak_from_this();
  // The handler holds the screen weakly and locks it for the call. A tap after the screen is gone
  // does nothing, and during a call the locked pointer keeps the screen alive even if the action
  // replaces the scene. The raw `this` is used only while binding.
  auto bind = [this, weak](const char* name, void (GameStartUI::*fn)()) {
    ui::UIHelper::buttonRegisterByName(uiNode, name, [weak, fn] {
      if (auto self = std::static_pointer_cast<GameStartUI>(weak.lock())) ((*self).*fn)();
    });
  };
  bind("StartButton", &GameStartUI::onStart);
  bind("LoadButton", &GameStartUI::onLoad);
  bind("PkButton", &GameStartUI::onPk);
  bind("StoryButton", &GameStartUI::onStory);
  bind("NewStoryButton", &GameStartUI::onNewStory);
  bind("LoadStoryButton", &GameStartUI::onLoadStory);
  bind("StoryBackButton", &GameStartUI::onStoryBack);
  // The world state receives a weak pointer, so it does not keep the title alive after the scene
  // drops it.
  world::gameData().gameStartUI = weak;
  core::AudioMgr::playMusic("Track21", true);
  return true;
}

// With count 0 the list holds 17 names; from count 1 on the last three are left out, which leaves
// 14 hidden and opens those three to the player.
std::vector<std::string> GameStartUI::hiddenArmyTypes(int count) {
  std::vector<std::string> hidden = {"医士", "运粮车", "百姓",   "黄巾军",   "土偶",     "木人",   "连环马",
                                     "海盗", "金枪手", "守护者", "众神之王", "上古巨神", "Embrath"};
  // The tigers' own kind is a beast's, never the protagonist's.
  hidden.emplace_back("猛虎");
  if (count <= 0) {
    for (const char* t : {"大天使", "泰坦", "黄金圣斗士"}) hidden.emplace_back(t);
  }
  return hidden;
}

// The count works as a length: 0 or less gives nothing, 2 gives the first two, and 3 or more gives
// all three. The bound 3 must match the array's length.
std::vector<std::string> GameStartUI::playthroughGifts(int count) {
  static const char* gifts[] = {"玉玺", "软猬甲", "Obrisk斧"};
  std::vector<std::string> out;
  for (int i = 0; i < 3 && i < count; ++i) out.emplace_back(gifts[i]);
  return out;
}

void GameStartUI::buildMenus() {
  std::weak_ptr<Node> weak = weak_from_this();
  // The menus are children of the screen, so a callback holding the screen strongly would form a
  // cycle and neither would be freed.
  auto call = [weak](void (GameStartUI::*fn)()) {
    return [weak, fn] {
      if (auto self = std::static_pointer_cast<GameStartUI>(weak.lock())) ((*self).*fn)();
    };
  };
  auto place = [this](const ListSelectMenuPtr& menu) {
    addChild(menu, kMenuZOrder);
    menu->hide();
  };

  // Difficulty and talent share one menu class and differ only in their rows and callback. The row
  // texts are stored as the choice, and onNanduOk compares against them, so a changed text must be
  // changed there too.
  nanduMenu = engine::make<TianfuMenu>();
  nanduMenu->setName("nanduMenu");
  nanduMenu->initFromList({"休闲", "普通", "困难", "修罗"});
  nanduMenu->setCallback(call(&GameStartUI::onNanduOk));
  place(nanduMenu);

  tianfuMenu = engine::make<TianfuMenu>();
  tianfuMenu->setName("tianfuMenu");
  tianfuMenu->initFromList({"攻击", "防御", "智力", "敏捷", "力量"});
  tianfuMenu->setCallback(call(&GameStartUI::onTianfuOk));
  place(tianfuMenu);

  // Every army type but those kept back for this playthrough, with the sum of
  // its five growth rates.
  const std::vector<std::string> hidden = hiddenArmyTypes(world::gameData().COUNT);
  // The two lists run in parallel: a hidden type is skipped before either push, so names[i] and
  // values[i] stay the same army. COUNT is read when the screen is built, not when the menu opens.
  std::vector<std::string> names, values;
  const auto& armies = rules::ArmyInfo();
  for (std::size_t i = 0; i < armies.size(); ++i) {
    const std::string& key = armies.keyAt(i);
    if (std::find(hidden.begin(), hidden.end(), key) != hidden.end()) continue;
    const rules::ArmyRow& a = armies.at(i);
    names.push_back(key);
    values.push_back(
        std::to_string(a.attackRate + a.defenseRate + a.moraleRate + a.mentalityRate + a.explodeRate));
  }
  bingzhongMenu = engine::make<BingzhongMenu>();
  bingzhongMenu->setName("bingzhongMenu");
  bingzhongMenu->initFromList(names, values);
  bingzhongMenu->setCallback(call(&GameStartUI::onBingzhongOk));
  place(bingzhongMenu);

  loadMenuSelect = engine::make<LoadMenuSelect>();
  loadMenuSelect->setName("loadMenuSelect");
  loadMenuSelect->initFromList(existingSlotRows({world::SLOT_CAMPAIGN, 11, 12, 13}));
  loadMenuSelect->setCallback(call(&GameStartUI::onLoadMenuDone));
  place(loadMenuSelect);

  // The versus pick lists: filled and answered by the versus mode.
  itemMenuSelect0 = engine::make<ItemMenuSelect2>(true);
  itemMenuSelect0->setName("itemMenuSelect0");
  place(itemMenuSelect0);
  itemMenuSelect1 = engine::make<ItemMenuSelect>(true);
  itemMenuSelect1->setName("itemMenuSelect1");
  place(itemMenuSelect1);
}

// Hides the layout only. The menus and the name entry hang on the screen itself, not on uiNode, so
// they can still be shown while the title is hidden.
void GameStartUI::hideTitle() {
  if (rootNode) rootNode->setVisible(false);
  uiNode->setVisible(false);
}

void GameStartUI::showTitle() {
  if (rootNode) rootNode->setVisible(true);
  uiNode->setVisible(true);
}

void GameStartUI::enterGame() { engine::Director::instance().replaceScene(core::MainScene::create()); }

// ---- New game ---------------------------------------------------------------------

void GameStartUI::onStart() {
  world::GameData& gd = world::gameData();
  ui::ChatDialogUtils::clearLastDialog();
  hideTitle();
  // Goes out before the level, the gifts and the later choices are written, so that starting the
  // world afresh cannot wipe them.
  core::EventMgr::triggerEvent(core::EventConst::NEW_GAME);
  gd.zhujiao.level = 1;
  if (gd.allDone == 5) {
    // The endgame was completed: the record keeps its count, the stage starts over.
    gd.allDone = 0;
    core::EventMgr::triggerEvent(core::EventConst::SAVE_DATA2, gd.COUNT);
  }
  // Each gift is an inventory piece of its own, numbered like every other.
  for (const std::string& gift : playthroughGifts(gd.COUNT)) gd.addItem(gift, 1, 1);
  bingzhongMenu->show();
  click();
  ui::TipUtils::showTip3("这片土地期待一个领袖，你从小修炼武艺，立志成为一名……");
}

void GameStartUI::onBingzhongOk() {
  // With no row picked, the army type falls back to "步兵"; the talent and difficulty steps have
  // fallbacks of their own.
  world::gameData().zhujiao.bingzhong = bingzhongMenu->result().value_or("步兵");
  bingzhongMenu->hide();
  tianfuMenu->show();
  click();
  ui::TipUtils::showTip3("你为了报效国家从小勤学苦练……");
}

void GameStartUI::onTianfuOk() {
  world::ZhujiaoRecord& z = world::gameData().zhujiao;
  z.tianfu = tianfuMenu->result().value_or("攻击");
  // All five attributes start at 5 whatever talent was picked; the talent is stored only as its
  // text.
  z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 5;
  nanduMenu->show();
  ui::TipUtils::showTip3("选择难度（仅修罗通关提升周目）");
  click();
  tianfuMenu->hide();
}

void GameStartUI::onNanduOk() {
  world::GameData& gd = world::gameData();
  click();
  gd.nandu = nanduMenu->result().value_or("普通");
  // Only "休闲" sets the money; the other difficulties keep the amount the world already has.
  if (gd.nandu == "休闲") gd.money = 5000;
  nanduMenu->hide();
  showNameEntry();
}

void GameStartUI::showNameEntry() {
  // nameEntry is never reset, so a repeated OK cannot stack a second box on the first.
  if (nameEntry) return;
  const engine::Size screen = engine::Director::instance().getWinSize();
  const engine::Vec2 centre(screen.width / 2, screen.height / 2);

  nameEntry = engine::Node::create();
  nameEntry->setName("nameEntry");
  addChild(nameEntry, kNameZOrder);

  const engine::Size boxSize(300, 40);
  auto boxBg = engine::Scale9Sprite::create("quelt/dialog/tipbox2.png");
  boxBg->setContentSize(boxSize);
  boxBg->setPosition(centre);
  nameEntry->addChild(boxBg);

  // The prompt shows until the player types; an untouched box stands for the
  // default name.
  nameBox = engine::widgets::TextField::create(NAME_PROMPT, ui::FontName, ui::FontBigSize);
  nameBox->setName("nameBox");
  nameBox->setContentSize(boxSize);
  nameBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  nameBox->setPosition(centre);
  nameBox->setTextHorizontalAlignment(engine::TextHAlignment::Center);
  nameBox->setTextColor(engine::Color4B(255, 255, 255, 255));
  nameBox->setMaxLength(NAME_MAX_LENGTH);
  std::weak_ptr<Node> weak = weak_from_this();
  // Only the end of input confirms; the box's other events are ignored. Ending the input and
  // tapping the button can both reach confirmName, which acts on the first accepted name only.
  nameBox->addEventListener([weak](engine::widgets::TextField*, engine::widgets::TextField::EventType type) {
    if (type != engine::widgets::TextField::EventType::EndInput) return;
    if (auto self = std::static_pointer_cast<GameStartUI>(weak.lock())) self->confirmName(false);
  });
  nameEntry->addChild(nameBox);

  nameButton = engine::widgets::Button::create("quelt/general/info_view/button.png");
  nameButton->setName("nameButton");
  nameButton->setScale9Enabled(true);
  nameButton->setContentSize(engine::Size(2.5f * ui::CELL_SIZE, ui::CELL_SIZE));
  nameButton->setAnchorPoint(engine::Vec2(0, 0));
  // With its anchor at the lower left, the button starts at the screen's middle and extends right.
  // The box is 40 high and centred, so its top is 20 above the centre and the button's bottom 50
  // above, a gap of 30.
  nameButton->setPosition(centre.x, centre.y + 50);
  nameButton->setTitleFontName(ui::FontName);
  nameButton->setTitleFontSize(ui::FontSmallSize);
  nameButton->setTitleColor(ui::FontColor);
  nameButton->setTitleText("使用默认名字");
  ui::UIHelper::buttonRegister(nameButton, [weak] {
    if (auto self = std::static_pointer_cast<GameStartUI>(weak.lock())) self->confirmName(true);
  });
  nameEntry->addChild(nameButton);
}

void GameStartUI::confirmName(bool withSound) {
  // Once a name is accepted, later calls stop here, so the main scene is not entered twice.
  if (nameConfirmed_ || !nameBox) return;
  if (withSound) click();
  const std::string typed = trimmed(nameBox->getString());
  // Trimming comes first, so a box with only blanks counts as untouched and gives "Alvestre", as
  // does the prompt text itself.
  const std::string name = typed.empty() || typed == NAME_PROMPT ? std::string(DEFAULT_NAME) : typed;
  // A refusal leaves nameConfirmed_ false and the entry on screen, so the player can type another
  // name.
  if (isGeneralName(name)) {
    ui::TipUtils::showTip3("此名字已被使用，请换一个");
    return;
  }
  nameConfirmed_ = true;
  world::gameData().zhujiao.name = name;
  enterGame();
}

// ---- Load ---------------------------------------------------------------------------

void GameStartUI::onLoad() {
  world::GameData& gd = world::gameData();
  ui::ChatDialogUtils::clearLastDialog();
  click();
  hideTitle();
  gd.initConstData();
  // Stays on while the menu is open; onLoadMenuDone switches it off before looking at the choice,
  // whatever that is.
  gd.setNoClearBattleInfo(true);
  // The slots as they are now, so a slot written since the screen was built is offered.
  loadMenuSelect->initFromList(existingSlotRows({world::SLOT_CAMPAIGN, 11, 12, 13}));
  loadMenuSelect->show();
}

void GameStartUI::onLoadMenuDone() {
  world::GameData& gd = world::gameData();
  click();
  const std::string result = loadMenuSelect->result().value_or("");
  const std::optional<int> slot = slotForRowText(result);
  // No story runs behind the title, so no PLOT_OVER follows this load to
  // spend the keep flag on: left armed, it would keep the leftovers of the
  // next story battle the game plays. The game starts with it disarmed.
  gd.setNoClearBattleInfo(false);
  // The battle slot raises no LOAD_DATA here; it sets gd.flag and goes straight to the main scene.
  if (slot == world::SLOT_BATTLE) {
    gd.flag = true;
    enterGame();
    return;
  }
  if (slot) {
    // The result comes back through gd.lastLoadOk, which is read right after the event, so the
    // load has to be finished when triggerEvent returns.
    core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, *slot);
    if (gd.lastLoadOk) {
      enterGame();
      return;
    }
    // Nothing was read: the world is as the Load button left it.
    ui::TipUtils::showTip3("读取失败");
  }
  // Reached when the choice names no slot and after a failed load; the successful paths return
  // earlier.
  showTitle();
}

// ---- Versus -------------------------------------------------------------------------

void GameStartUI::onPk() {
  ui::ChatDialogUtils::clearLastDialog();
  // Calling an empty std::function throws, so the starter is tested first.
  if (!versusStarter()) {
    engine::logInfo("versus mode is not installed");
    return;
  }
  // Holds the screen until the starter returns, even if the starter takes it out of the scene.
  const auto keep = shared_from_this();
  versusStarter()(*this);
}

// ---- Story mode ---------------------------------------------------------------------

namespace {
// The four main buttons and the story menu get opposite visibility, so one group replaces the
// other.
void showMainButtons(GameStartUI& ui, bool show) {
  for (const auto& b : {ui.startButton, ui.loadButton, ui.storyButton, ui.pkButton})
    if (b) b->setVisible(show);
  if (ui.storyMenu) ui.storyMenu->setVisible(!show);
}
}  // namespace

void GameStartUI::onStory() {
  click();
  showMainButtons(*this, false);
}

void GameStartUI::onStoryBack() {
  click();
  showMainButtons(*this, true);
}

void GameStartUI::onNewStory() {
  click();
  ui::ChatDialogUtils::clearLastDialog();
  if (!storyEntry().newStory) {
    engine::logInfo("story mode is not installed");
    return;
  }
  // The title is not hidden here and the callback does not receive the screen, unlike in
  // onLoadStory.
  storyEntry().newStory();
}

void GameStartUI::onLoadStory() {
  click();
  ui::ChatDialogUtils::clearLastDialog();
  // Each half of the entry is tested on its own, and before hideTitle(), so a missing loader
  // leaves the title visible.
  if (!storyEntry().loadStory) {
    engine::logInfo("story mode is not installed");
    return;
  }
  hideTitle();
  const auto keep = shared_from_this();
  // The title is already hidden at this point, so the loader gets the screen in order to call
  // showTitle() if the player closes it without loading.
  storyEntry().loadStory(*this);
}

// ---- Start-up -----------------------------------------------------------------------

engine::NodePtr makeGameStartUI() { return engine::make<GameStartUI>(); }

}  // namespace campaign
