/*
 * Writes the choices of a short new-game set-up straight into world::gameData().zhujiao and then
 * enters the game. Both pickers load their layout through loadCentred, whose button handlers pass
 * the control name to choose(), which looks it up in a constant table. An army type press stores
 * bingzhong and lays the talent picker over the first as its child. A talent press stores the
 * talent with its five ratings, brings up the name box and locks the talent buttons. The end of
 * input there runs confirmName, and an accepted name leads on to GameStartUI::enterGame.
 */
#include "campaign/SetupPickers.h"

#include "campaign/GameStartUI.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/widgets/LayoutLoader.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace campaign {

namespace {

// `button` must match the control name in the layout, since it serves both to find the button and
// to look up the row again on a press.
struct ArmyChoice {
  const char* button;
  const char* armyType;
  const char* firstCycleType;  // when COUNT is exactly 1
};
constexpr ArmyChoice kArmies[] = {{"dadaobing", "步兵", "战神"},
                                  {"gongjianshou", "弓兵", "皇帝"},
                                  {"qingqibing", "骑兵", "飞将"},
                                  {"yingxiong", "策士", "仙人"},
                                  {"mulanjun", "女兵", "女神"}};

// Rows are filled by position, so the order of the five ratings matters. Each row gives its own
// talent 6 and the other four 4, 22 in total: "zhili" stores 智力 with zhili 6.
struct TalentChoice {
  const char* button;
  const char* talent;
  int gongji, fangyu, zhili, minjie, liliang;
};
constexpr TalentChoice kTalents[] = {{"gongji", "攻击", 6, 4, 4, 4, 4},
                                     {"fangyu", "防御", 4, 6, 4, 4, 4},
                                     {"zhili", "智力", 4, 4, 6, 4, 4},
                                     {"minjie", "敏捷", 4, 4, 4, 6, 4},
                                     {"liliang", "力量", 4, 4, 4, 4, 6}};

constexpr float kScale = 0.9f;

// The layout centred on the screen at 0.9, its buttons wired to `press`.
template <typename Picker, typename Choices>
engine::NodePtr loadCentred(Picker& picker, const char* layout, const Choices& choices) {
  auto ui = engine::widgets::loadLayout(layout);
  if (!ui) return nullptr;
  const engine::Size screen = engine::Director::instance().getWinSize();
  ui->setAnchorPoint({0.5f, 0.5f});
  ui->setScale(kScale);
  ui->setPosition(screen.width / 2, screen.height / 2);
  picker.addChild(ui);
  // The picker owns the layout and so its buttons; a shared pointer in their handlers would form a
  // cycle and keep the picker alive. weak_from_this() is still empty in a constructor, so this has
  // to run from init or later.
  std::weak_ptr<engine::Node> weak = picker.weak_from_this();
  for (const auto& c : choices) {
    const std::string name = c.button;
    ui::UIHelper::buttonRegisterByName(ui, name, [weak, name] {
      if (auto self = std::static_pointer_cast<Picker>(weak.lock())) self->choose(name);
    });
  }
  return ui;
}

}  // namespace

// ---- army type ------------------------------------------------------------------------------

XuanZeBingZhongUI::XuanZeBingZhongUI(std::function<void()> callback) : callback_(std::move(callback)) {
  if (!callback_) callback_ = [] {};
}

bool XuanZeBingZhongUI::init() {
  if (!ui::TouchLayer::init()) return false;
  setContentSize(engine::Director::instance().getWinSize());
  loadCentred(*this, LAYOUT, kArmies);
  return true;
}

// With count 1, "gongjianshou" gives "皇帝"; with 0, 2 or more it gives "弓兵". An unknown button
// gives an empty string, on which choose() returns before changing anything.
std::string XuanZeBingZhongUI::armyTypeFor(const std::string& button, int count) {
  for (const auto& a : kArmies)
    if (button == a.button) return count == 1 ? a.firstCycleType : a.armyType;
  return {};
}

void XuanZeBingZhongUI::choose(const std::string& button) {
  const std::string type = armyTypeFor(button, world::gameData().COUNT);
  if (type.empty()) return;
  world::gameData().zhujiao.bingzhong = type;
  addChild(engine::make<XuanZeTianFuUI>());
  ui::TipUtils::showTip3("你为了报效国家从小勤学苦练……");
}

// ---- talent and name ------------------------------------------------------------------------

XuanZeTianFuUI::XuanZeTianFuUI(std::function<void()> callback) : callback_(std::move(callback)) {
  if (!callback_) callback_ = [] {};
}

bool XuanZeTianFuUI::init() {
  if (!ui::TouchLayer::init()) return false;
  setContentSize(engine::Director::instance().getWinSize());
  // Kept so that disableAllButton can find the buttons later; it is null when the layout did not
  // load.
  ui_ = loadCentred(*this, LAYOUT, kTalents);
  return true;
}

void XuanZeTianFuUI::choose(const std::string& button) {
  for (const auto& t : kTalents) {
    if (button != t.button) continue;
    auto& z = world::gameData().zhujiao;
    z.tianfu = t.talent;
    z.gongji = t.gongji;
    z.fangyu = t.fangyu;
    z.zhili = t.zhili;
    z.minjie = t.minjie;
    z.liliang = t.liliang;
    // The box is made once; a further call to choose() replaces the talent and ratings but keeps
    // the text already typed.
    if (!nameBox_) {
      const engine::Size size(200, 40);
      auto bg = engine::Scale9Sprite::create("quelt/dialog/tipbox2.png");
      bg->setContentSize(size);
      bg->setAnchorPoint({0, 0});
      // Added before the text field, so it is drawn behind it.
      addChild(bg);
      nameBox_ = engine::widgets::TextField::create("", ui::FontName, ui::FontBigSize);
      nameBox_->setContentSize(size);
      nameBox_->setAnchorPoint({0, 0});
      nameBox_->setString(DEFAULT_NAME);
      nameBox_->setMaxLength(GameStartUI::NAME_MAX_LENGTH);
      std::weak_ptr<engine::Node> weak = weak_from_this();
      nameBox_->addEventListener([weak](engine::widgets::TextField*, engine::widgets::TextField::EventType type) {
        if (type != engine::widgets::TextField::EventType::EndInput) return;
        if (auto self = std::static_pointer_cast<XuanZeTianFuUI>(weak.lock())) self->confirmName();
      });
      addChild(nameBox_);
    }
    // From here presses can't change the talent, and a refused name does not switch the buttons on
    // again.
    disableAllButton();
    return;
  }
}

void XuanZeTianFuUI::disableAllButton() {
  if (!ui_) return;
  for (const auto& t : kTalents)
    if (auto b = ui::UIHelper::seekNodeByName(ui_, t.button)) b->setTouchEnabled(false);
}

// A refusal leaves the stored name untouched and the box in place, so the next end of input tries
// again. Without a box the name counts as empty and is refused.
void XuanZeTianFuUI::confirmName() {
  const std::string name = GameStartUI::trimmedName(nameBox_ ? nameBox_->getString() : std::string());
  // "主角" and the game's general names would make the protagonist one of
  // the rule rows; an empty name shows nothing anywhere.
  if (name.empty() || GameStartUI::isGeneralName(name)) {
    ui::TipUtils::showTip3("此名字已被使用，请换一个");
    return;
  }
  world::gameData().zhujiao.name = name;
  enterGame();
}

void XuanZeTianFuUI::enterGame() { GameStartUI::enterGame(); }

}  // namespace campaign
