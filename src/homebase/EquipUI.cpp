/*
 * Runs the equipment screen: a list of generals, a list of store pieces, and the worn slots and
 * stats of the chosen general. A tapped cell marks itself and triggers a global event, and
 * EquipUI's handlers act on it only if the cell is in their own lists. Choosing a general rebuilds
 * the store half and the slots. Choosing a piece previews the stat changes and opens the pop-up,
 * whose button hands the piece to the world state and refreshes both halves.
 */
#include "homebase/EquipUI.h"

#include <algorithm>
#include <cmath>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Widget.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "rules/ResPathInfo.h"
#include "ui/UIHelper.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace homebase {

namespace {

namespace EC = core::EventConst;
namespace C = world::GeneralDataConst;
using engine::widgets::Text;

const engine::Color4B kWhite{255, 255, 255};
const engine::Color4B kRed{255, 60, 60};
const engine::Color4B kGreen{80, 230, 80};

engine::NodePtr seek(const engine::NodePtr& root, const std::string& name) {
  return engine::widgets::seekNodeByName(root, name);
}

// A label that the layout lacks is passed over silently, so the same calls can serve layouts with
// fewer controls.
void setText(const engine::NodePtr& root, const std::string& name, const std::string& text) {
  if (auto t = engine::widgets::seekWidgetByName<Text>(root, name)) t->setString(text);
}

void setLabelColor(const engine::NodePtr& root, const std::string& name, const engine::Color4B& c) {
  if (auto t = engine::widgets::seekWidgetByName<Text>(root, name)) t->setTextColor(c);
}

void setShown(const engine::NodePtr& root, std::initializer_list<const char*> names, bool shown) {
  for (const char* n : names)
    if (auto node = seek(root, n)) node->setVisible(shown);
}

// Whole numbers print without decimals: 12.0 gives "12", while 12.5 gives "12.500000". The
// isfinite test keeps infinities and NaN away from the integer cast, which is undefined for them.
std::string numberText(double d) {
  if (std::isfinite(d) && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
  return std::to_string(d);
}

// The size of the control `Panel` in a layout file, read once per file.
engine::Size panelSizeOf(const char* file) {
  const engine::layout::LayoutDesc desc = engine::layout::loadLayout(file);
  const engine::layout::WidgetDesc* panel = desc.find("Panel");
  if (!panel) return {0, 0};
  return {panel->size.width, panel->size.height};
}

const engine::Size& equipCellSize() {
  // Filled by the first call and kept for the rest of the run, so a layout without a `Panel`
  // leaves every cell at 0 by 0.
  static const engine::Size s = panelSizeOf(EquipNode::LAYOUT);
  return s;
}

const engine::Size& generalCellSize() {
  static const engine::Size s = panelSizeOf(GeneralNode::LAYOUT);
  return s;
}

// A cell's panel hears touches without keeping them from the list below it,
// so the list still scrolls; a touch that ends on the panel is a tap (a drag
// that scrolls the list cancels it).
void bindCellTouch(const engine::NodePtr& panelNode, std::function<void()> onTap) {
  auto panel = std::dynamic_pointer_cast<engine::widgets::Widget>(panelNode);
  // Without a widget to listen on, the cell still shows but takes no taps.
  if (!panel) return;
  panel->setTouchEnabled(true);
  panel->setSwallowTouches(false);
  panel->addTouchEventListener([onTap = std::move(onTap)](engine::widgets::Widget*, engine::widgets::TouchEventType t) {
    if (t == engine::widgets::TouchEventType::Ended) onTap();
  });
}

// The registry's stat name behind a stem of the stat labels.
std::string propOfStem(const std::string& stem) { return stem == "generallevel" ? std::string(C::PROP_LEVEL) : stem; }

// What the item worn in a slot adds; empty for an empty slot.
AddProps wornAddProps(const std::string& uid, const std::string& slot) {
  const world::GeneralData::EquipPtr& e = world::GeneralDataMgr::getEquip(uid, slot);
  if (!e || e->getId().empty() || !e->isExisted()) return {};
  // A worn piece without a level counts as level 1, where the ability gives its bare base value.
  return equipAddProps(e->getId(), e->getLevel().value_or(1));
}

}  // namespace

// Adds up a piece's gains by stat name: its ability at the given level, plus a fixed-amount
// effect. Both parts add into the same map, so an effect on the ability's stat is summed with it.
// With base 10 and growth 2, level 4 gives 10 + 2 * 3 = 16, and a fixed effect of 5 on the same
// stat makes it 21. An id that is not a piece of equipment gives an empty map.
AddProps equipAddProps(const std::string& itemId, int level) {
  AddProps out;
  const rules::EquipRow* row = rules::InfoUtil::isEquipItem(itemId);
  if (!row) return out;
  if (row->addAbility)
    out[row->addAbility->abilityName] += row->addAbility->baseValue + row->addAbility->addtionValue * (level - 1);
  if (row->effect && row->effect->hasType(rules::EquipEffectInfo::EFFECT_ADD_PROP) && row->effect->props) {
    // Only fixed amounts are stat additions the preview can add up; a
    // percent effect is applied in battle on the stat itself.
    if (row->effect->valueType.value_or("") != "fix") {
      // An effect with no value type lands here too; it is logged and adds nothing.
      engine::logInfo("仅仅允许增加固定属性的装备，暂不支持百分比: ", itemId);
    } else {
      // A missing number counts as 0, so the stat still gets an entry, with no gain from the
      // effect.
      const int value = static_cast<int>(row->effect->getNumber().value_or(0));
      for (const std::string& prop : *row->effect->props) out[prop] += value;
    }
  }
  return out;
}

// Maps the item tables' type names (weapon, armour, accessory) to a general's slot keys. For
// another type there is no slot: equipChosen then previews as if nothing were worn, and
// equipAction puts nothing on.
std::optional<std::string> slotOfType(const std::string& itemType) {
  if (itemType == "武器") return std::string(C::EQUIP_WUQI);
  if (itemType == "防具") return std::string(C::EQUIP_FANGJU);
  if (itemType == "辅助") return std::string(C::EQUIP_SHIPIN);
  return std::nullopt;
}

// ================================================================ EquipNode

EquipNodePtr EquipNode::create(const world::EquipItem& itemInfo) { return engine::make<EquipNode>(itemInfo); }

bool EquipNode::init() {
  if (!engine::Node::init()) return false;
  ui_ = engine::widgets::loadLayout(LAYOUT);
  addChild(ui_);
  setContentSize(equipCellSize());
  // The panel's callback is held inside this cell's own tree. A strong reference there would form
  // a cycle and keep the cell alive after the list drops it.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  bindCellTouch(seek(ui_, "Panel"), [weak] {
    auto self = std::static_pointer_cast<EquipNode>(weak.lock());
    if (!self) return;
    // The cell marks itself before the event goes out. On a second tap on the chosen cell this
    // sets a mark that is already there, and equipChosen then takes it off.
    self->selected(true);
    core::EventMgr::triggerEvent(EC::UI_EQUIP_SELECTED, self);
  });
  refreshUI(itemInfo);
  return true;
}

// Writes one item into a tree with these named controls; store cells and the worn slots both go
// through it, so they look alike. An id without a table row leaves the tree as it was. Without a
// level, the level and experience parts are hidden.
void EquipNode::fill(const engine::NodePtr& root, const std::string& itemId, std::optional<int> level,
                     const world::ItemExp& exp) {
  const rules::ItemRow* row = rules::InfoUtil::getItemConfig(itemId);
  if (!row) return;
  if (auto sprite = engine::widgets::seekWidgetByName<engine::widgets::ImageView>(root, "ItemSprite")) {
    sprite->setVisible(true);
    sprite->loadTexture(rules::InfoUtil::getPath(row->icon, "equip").value_or(""));
  }
  setText(root, "ItemTypeLabel", row->type + ":");
  setText(root, "ItemNameLabel", row->name);
  if (row->cost) setLabelColor(root, "ItemNameLabel", kWhite);

  const bool hasLevel = level.has_value();
  setShown(root, {"LvTitleLabel", "LvLabel", "ExpTitleLabel", "ExpProgress"}, hasLevel);
  if (hasLevel) {
    setText(root, "LvLabel", std::to_string(*level));
    // A maxed piece counts as 100, which fills the bar and reads "Max"; a value of 45 reads
    // "45/100".
    const int e = exp.isMax() ? 100 : exp.value();
    if (auto bar = engine::widgets::seekWidgetByName<engine::widgets::LoadingBar>(root, "ProgressBar"))
      bar->setPercent(static_cast<float>(e));
    setText(root, "ProgressLabel", e < 100 ? std::to_string(e) + "/100" : std::string("Max"));
  }

  const rules::EquipRow* equip = row->asEquip();
  const bool hasAbility = equip && equip->addAbility;
  setShown(root, {"AbilityKeyLabel", "AbilityValueLabel"}, hasAbility);
  if (hasAbility) {
    const rules::AddAbility& a = *equip->addAbility;
    // A stat with no display name in the mapping shows its raw name.
    setText(root, "AbilityKeyLabel", std::string(rules::PropMappingInfo::find(a.abilityName).value_or(a.abilityName)));
    // The same formula as in equipAddProps, with a missing level taken as 1, so the cell shows the
    // ability gain that the preview counts. Keep the two in step.
    setText(root, "AbilityValueLabel", "+" + std::to_string(a.baseValue + a.addtionValue * (level.value_or(1) - 1)));
  }
  setShown(root, {"EffectLabel"}, row->effectDesc.has_value());
  if (row->effectDesc) setText(root, "EffectLabel", *row->effectDesc);
}

void EquipNode::refreshUI(const world::EquipItem& info) {
  itemInfo = info;
  // Later calls to getType read the row kept here. Without a row the type is empty, which
  // slotOfType maps to no slot.
  equipConfig = rules::InfoUtil::getItemConfig(info.itemId);
  // Store pieces always have a level (1 and up).
  fill(ui_, info.itemId, info.level, info.exp);
}

// The cell keeps no flag of its own: the visible mark is the selected state, and isSelected reads
// it back. A layout without the mark therefore reports the cell as not selected.
void EquipNode::selected(bool isSelected) {
  if (auto mark = seek(ui_, "SelectedSprite")) mark->setVisible(isSelected);
}

bool EquipNode::isSelected() const {
  auto mark = seek(ui_, "SelectedSprite");
  return mark && mark->isVisible();
}

float EquipNode::getWidth() { return equipCellSize().width; }
float EquipNode::getHeight() { return equipCellSize().height; }

void EquipNode::center() {
  setAnchorPoint({0.5f, 0.5f});
  setPosition(getWidth() / 2, getHeight() / 2);
}

AddProps EquipNode::getAddProps() const { return equipAddProps(itemInfo.itemId, itemInfo.level); }

std::string EquipNode::getType() const { return equipConfig ? equipConfig->type : std::string(); }

// ================================================================ GeneralNode

GeneralNodePtr GeneralNode::create(const std::string& generalId, const std::string& uid) {
  auto cell = std::make_shared<GeneralNode>(generalId);
  // Must be set before init, which looks up the head and the level by uid_. An empty uid falls
  // back to the general's id.
  cell->uid_ = uid.empty() ? generalId : uid;
  if (!cell->init()) return nullptr;
  return cell;
}

bool GeneralNode::init() {
  if (!engine::Node::init()) return false;
  if (uid_.empty()) uid_ = generalId;
  ui_ = engine::widgets::loadLayout(LAYOUT);
  addChild(ui_);
  setContentSize(generalCellSize());

  const world::GameData& gd = world::gameData();
  const core::Value head = world::GeneralDataMgr::getProp(uid_, C::PROP_HEAD);
  // The head may be stored as text or as a number. Both become the text that getHeadPath takes, so
  // the number 12 gives "12"; a value of another kind gives an empty id.
  headId_ = head.isString() ? head.asString() : head.isNumber() ? numberText(head.asNumber()) : std::string();
  // The protagonist in one of these two army types (female soldier, goddess) shows this head
  // whatever the record holds.
  if (uid_ == rules::PROTAGONIST_UID && (gd.zhujiao.bingzhong == "女兵" || gd.zhujiao.bingzhong == "女神"))
    headId_ = "316";
  if (auto sprite = engine::widgets::seekWidgetByName<engine::widgets::ImageView>(ui_, "HeadSprite"))
    sprite->loadTexture(rules::InfoUtil::getHeadPath(headId_));
  // The name shown is generalId, but the stats are read by uid_; for the protagonist these two
  // differ.
  setText(ui_, "NameLabel", generalId);
  setText(ui_, "LevelLabel", "Lv " + numberText(world::GeneralDataMgr::getPropNumber(uid_, C::PROP_LEVEL)));

  std::weak_ptr<engine::Node> weak = weak_from_this();
  bindCellTouch(seek(ui_, "Panel"), [weak] {
    auto self = std::static_pointer_cast<GeneralNode>(weak.lock());
    if (!self) return;
    self->selected(true);
    core::EventMgr::triggerEvent(EC::UI_CAMP_GENERAL_SELECTED, self);
  });
  return true;
}

void GeneralNode::selected(bool isSelected) {
  if (auto mark = seek(ui_, "SelectSprite")) mark->setVisible(isSelected);
}

bool GeneralNode::isSelected() const {
  auto mark = seek(ui_, "SelectSprite");
  return mark && mark->isVisible();
}

float GeneralNode::getWidth() { return generalCellSize().width; }
float GeneralNode::getHeight() { return generalCellSize().height; }

// Scaling works around the anchor point, so with the anchor in the middle a scaled cell stays
// centred in the unscaled holder that initGeneralList gives it.
void GeneralNode::center() {
  setAnchorPoint({0.5f, 0.5f});
  setPosition(getWidth() / 2, getHeight() / 2);
}

// ================================================================ PopMenu

PopMenuPtr PopMenu::create(const std::string& title, std::vector<ButtonInfo> buttonInfo) {
  return engine::make<PopMenu>(title, std::move(buttonInfo));
}

bool PopMenu::init() {
  if (!engine::Node::init()) return false;
  ui_ = engine::widgets::loadLayout(LAYOUT);
  addChild(ui_);
  auto panel = seek(ui_, "Panel");
  panelSize = panel ? panel->getContentSize() : engine::Size{0, 0};
  setText(ui_, "TitleLabel", title_);
  if (buttons_.size() > 3) {
    engine::logError("PopMenu: only three buttons, ", buttons_.size(), " given");
    // The first three stay; the ones after them are dropped, since the layout is searched for
    // Button1 to Button3 only.
    buttons_.resize(3);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    auto button = engine::widgets::seekWidgetByName<engine::widgets::Button>(ui_, "Button" + std::to_string(i + 1));
    if (!button) continue;
    if (i >= buttons_.size()) {
      button->setVisible(false);
      continue;
    }
    button->setVisible(true);
    button->setTitleText(buttons_[i].text);
    // The handler holds its own copy of the callback and does not reach into this menu, which the
    // callback may drop: equipAction rebuilds the store half and makes a new menu.
    std::function<void()> cb = buttons_[i].callback;
    ui::UIHelper::buttonRegister(button, [cb] {
      if (cb) cb();
    });
  }
  // Fewer buttons: a shorter panel with its parts moved down (x stays).
  const float H = panelSize.height;
  auto moveY = [this](const char* name, float y) {
    if (auto n = seek(ui_, name)) n->setPosition(n->getPosition().x, y);
  };
  engine::Size shown = panelSize;
  // All heights are fractions of the full layout height H, not of the shortened panel. With H =
  // 200 and one button the panel is 100 high, the button sits at 30, the arrows at 40 and the
  // title at 70. With three buttons, or none, the layout keeps its full size.
  if (buttons_.size() == 1) {
    shown.height = 0.5f * H;
    moveY("Button1", 0.15f * H);
    moveY("TitleLabel", 0.35f * H);
    moveY("LeftArrowSprite", 0.2f * H);
    moveY("RightArrowSprite", 0.2f * H);
  } else if (buttons_.size() == 2) {
    shown.height = 0.7f * H;
    moveY("Button1", 0.4f * H);
    moveY("Button2", 0.15f * H);
    moveY("TitleLabel", 0.6f * H);
    moveY("LeftArrowSprite", 0.35f * H);
    moveY("RightArrowSprite", 0.35f * H);
  }
  if (panel) panel->setContentSize(shown);
  ui_->setContentSize(shown);
  // This node's own size has to follow the shortened panel: show anchors the menu by it, and
  // equipChosen reads it to keep the menu within the list's view.
  setContentSize(shown);
  return true;
}

// Exactly one arrow is turned on. equipChosen asks for the left one when the menu starts at x and
// runs to the right, and for the right one when it ends at x.
void PopMenu::show(bool isLeft, const engine::Vec2& anchor, float x, float y) {
  setAnchorPoint(anchor);
  setPosition(x, y);
  setVisible(true);
  if (auto l = seek(ui_, "LeftArrowSprite")) l->setVisible(isLeft);
  if (auto r = seek(ui_, "RightArrowSprite")) r->setVisible(!isLeft);
}

// ================================================================ EquipUI

const std::vector<std::string>& EquipUI::stems() {
  // Each stem names two labels: "hp" gives hpLabel for the value and hpChangeLabel for the
  // preview. Apart from the level, which propOfStem translates, the stem is also the stat's name,
  // so a new entry needs both labels in the layout and a stat of that name.
  static const std::vector<std::string> s{"generallevel", "hp",        "mp",     "attack",  "defense",
                                          "mentality",    "explode",   "morale", "movement"};
  return s;
}

EquipUIPtr EquipUI::create(std::function<void()> callback) { return engine::make<EquipUI>(std::move(callback)); }

EquipUI::EquipUI(std::function<void()> cb) : callback(std::move(cb)) {
  if (!callback) callback = [] {};
}

bool EquipUI::init() {
  if (!ui::TouchLayer::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);
  uiNode = engine::widgets::loadLayout(LAYOUT);
  uiNode->setScale(SCALE);
  uiNode->setAnchorPoint({0.5f, 0.5f});
  uiNode->setPosition(screen.width / 2, screen.height / 2);
  addChild(uiNode);
  generalList = engine::widgets::seekWidgetByName<engine::widgets::ListView>(uiNode, "ListView_5");
  equipList = engine::widgets::seekWidgetByName<engine::widgets::ListView>(uiNode, "EquipsListView");
  // Without clipping, rows scrolled out of a list would draw over the rest of the screen.
  if (generalList) generalList->setClippingEnabled(true);
  if (equipList) equipList->setClippingEnabled(true);

  // The button and the event table both belong to this screen, so a strong reference in their
  // callbacks would keep it from being freed.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui::UIHelper::buttonRegisterByName(uiNode, "CloseButton", [weak] {
    if (auto self = std::static_pointer_cast<EquipUI>(weak.lock())) self->onClose();
  });

  // The events are global, so a handler first checks that the argument is a cell of the right
  // type; generalChosen and equipChosen then check that the cell is in this screen's lists.
  handlers = std::make_unique<core::EventTable>();
  handlers->add(EC::UI_CAMP_GENERAL_SELECTED, [weak](const core::EventArgs& a) {
    auto self = std::static_pointer_cast<EquipUI>(weak.lock());
    const GeneralNodePtr* cell = core::eventArg<GeneralNodePtr>(a, 0);
    if (self && cell && *cell) self->generalChosen(*cell);
  });
  handlers->add(EC::UI_EQUIP_SELECTED, [weak](const core::EventArgs& a) {
    auto self = std::static_pointer_cast<EquipUI>(weak.lock());
    const EquipNodePtr* cell = core::eventArg<EquipNodePtr>(a, 0);
    if (self && cell && *cell) self->equipChosen(*cell);
  });
  handlers->registerAll();

  // No piece is chosen yet, so there is no change to show.
  hideChangeLabels();
  initGeneralList();
  return true;
}

void EquipUI::onEnter() {
  ui::TouchLayer::onEnter();
  // onExit takes the handlers off, so a screen that enters a scene again needs them registered
  // anew.
  if (handlers) handlers->registerAll();
}

void EquipUI::onExit() {
  // Off while the screen is out of the scene, so taps on other screens' cells do not reach it.
  if (handlers) handlers->unregisterAll();
  ui::TouchLayer::onExit();
}

// The cells are not list items themselves: each sits in a holder node, so the search goes one
// level below the items. equipCells does the same with its rows of up to two cells.
std::vector<GeneralNodePtr> EquipUI::generalCells() const {
  std::vector<GeneralNodePtr> out;
  if (!generalList) return out;
  for (const auto& item : generalList->getItems())
    for (const auto& child : item->getChildren())
      if (auto cell = std::dynamic_pointer_cast<GeneralNode>(child)) out.push_back(cell);
  return out;
}

std::vector<EquipNodePtr> EquipUI::equipCells() const {
  std::vector<EquipNodePtr> out;
  if (!equipList) return out;
  for (const auto& item : equipList->getItems())
    for (const auto& child : item->getChildren())
      if (auto cell = std::dynamic_pointer_cast<EquipNode>(child)) out.push_back(cell);
  return out;
}

std::string EquipUI::selectedUid() const { return selectedGeneralNode ? selectedGeneralNode->uid() : std::string(); }

void EquipUI::initGeneralList() {
  if (!generalList) return;
  const world::GameData& gd = world::gameData();
  const engine::Size item{GeneralNode::getWidth(), GeneralNode::getHeight()};
  for (const std::string& uid : world::GeneralDataMgr::getAllGeneralNames()) {
    // The protagonist is listed under his display name; the cell keeps his
    // roster uid, so a general who bears the same name stays himself.
    const bool isHero = uid == rules::PROTAGONIST_UID;
    auto cell = GeneralNode::create(isHero ? gd.zhujiao.name : uid, uid);
    if (!cell) continue;
    cell->setScale(GeneralNode::SCALE);
    cell->center();
    auto holder = engine::Node::create();
    holder->setContentSize(item);
    holder->addChild(cell);
    generalList->pushBackCustomItem(holder);
  }
  const auto cells = generalCells();
  if (cells.empty()) return;
  // The first general starts out chosen. This is done directly rather than through the event,
  // since generalChosen would also clear a preview that does not exist yet. With no generals,
  // nothing is chosen and the slots and store half are left unfilled.
  selectedGeneralNode = cells.front();
  selectedGeneralNode->selected(true);
  refreshSlots();
  refreshEquipList();
}

// Rebuilds the store half for the chosen general's army type. The chosen piece and the pop-up
// refer to the old cells, so both are dropped before the list is emptied, and a fresh hidden
// pop-up is added at the end.
void EquipUI::refreshEquipList() {
  if (!equipList || !selectedGeneralNode) return;
  const world::GameData& gd = world::gameData();
  const std::string uid = selectedUid();
  const core::Value army = world::GeneralDataMgr::getProp(uid, C::PROP_ARMYTYPE);
  std::string armyType = army.isString() ? army.asString() : std::string();
  // An empty army type or PROTAGONIST_ARMY means the one that the world state keeps for the
  // protagonist, so the store is filtered by that.
  if (armyType.empty() || armyType == rules::PROTAGONIST_ARMY) armyType = gd.zhujiao.bingzhong;

  // The pop-up hangs in the list's inner container beside the rows and is not a list item, so it
  // is taken out separately.
  if (popMenu) popMenu->removeFromParent();
  popMenu.reset();
  selectedEquipNode.reset();
  equipList->removeAllItems();

  const float H = EquipNode::getHeight();
  const float rowWidth = equipList->getContentSize().width;
  const float colWidth = rowWidth / 2;
  const std::vector<world::EquipItem> entries = gd.getAllEquips(armyType);
  // An empty store half says why it is empty.
  if (auto note = engine::widgets::seekWidgetByName<Text>(uiNode, "EmptyEquipsLabel")) {
    note->setString("库房里没有" + armyType + "能用的装备");
    note->setVisible(entries.empty());
  }
  // Two cells to a row, so five entries make three rows and the last has its right half empty.
  // With a row width of 600 the cells' centres lie at 150 and 450. The extra 10 in height leaves 5
  // above and below each cell.
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    auto row = engine::Node::create();
    row->setContentSize({rowWidth, H + 10});
    for (std::size_t k = 0; k < 2 && i + k < entries.size(); ++k) {
      auto cell = EquipNode::create(entries[i + k]);
      if (!cell) continue;
      cell->setAnchorPoint({0.5f, 0.5f});
      cell->setPosition(colWidth * static_cast<float>(k) + colWidth / 2, (H + 10) / 2);
      row->addChild(cell);
    }
    equipList->pushBackCustomItem(row);
  }

  std::weak_ptr<engine::Node> weak = weak_from_this();
  popMenu = PopMenu::create("装备", {{"装上", [weak] {
                                        if (auto self = std::static_pointer_cast<EquipUI>(weak.lock()))
                                          self->equipAction();
                                      }}});
  if (popMenu) {
    popMenu->setScale(0.8f);
    popMenu->setVisible(false);
    popMenu->setLocalZOrder(10);
    // Inside the inner container the menu scrolls along with the rows, and its z-order draws it
    // above them. equipChosen works out the menu's position in this container's coordinates, so
    // the parent and that calculation must change together.
    equipList->getInnerContainer()->addChild(popMenu);
  }
}

// Shows what the chosen general wears, then the stats and army name. The three slots use the same
// control names, so each lookup starts at the slot's own node; starting at uiNode would not tell
// the slots apart.
void EquipUI::refreshSlots() {
  if (!selectedGeneralNode) return;
  const std::string uid = selectedUid();
  struct Slot {
    const char* node;
    std::string_view key;
    const char* caption;
  };
  const Slot slots[] = {{"WuqiNode", C::EQUIP_WUQI, "武器:"},
                        {"FangjuNode", C::EQUIP_FANGJU, "防具:"},
                        {"ShipinNode", C::EQUIP_SHIPIN, "辅助:"}};
  static const std::initializer_list<const char*> kParts = {
      "ItemSprite", "LvTitleLabel", "LvLabel", "ExpTitleLabel", "ExpProgress", "AbilityKeyLabel", "AbilityValueLabel",
      "EffectLabel"};
  for (const Slot& s : slots) {
    auto node = seek(uiNode, s.node);
    if (!node) continue;
    const world::GeneralData::EquipPtr& e = world::GeneralDataMgr::getEquip(uid, s.key);
    // The same test of an empty slot as in wornAddProps, so the slot display and the preview agree
    // on what is worn.
    if (!e || e->getId().empty() || !e->isExisted()) {
      setShown(node, kParts, false);
      setText(node, "ItemTypeLabel", s.caption);
      setText(node, "ItemNameLabel", "无");
      setLabelColor(node, "ItemNameLabel", kWhite);
      continue;
    }
    // An empty slot shown earlier may have hidden these parts. fill then hides again the level,
    // ability or effect parts that this item lacks.
    setShown(node, kParts, true);
    EquipNode::fill(node, e->getId(), e->getLevel(), e->getExp());
  }

  // The stat values of the chosen general, beside their change labels.
  for (const std::string& stem : stems())
    setText(uiNode, stem + "Label", numberText(world::GeneralDataMgr::getPropNumber(uid, propOfStem(stem))));
  const core::Value army = world::GeneralDataMgr::getProp(uid, C::PROP_ARMYTYPE);
  std::string armyName = army.isString() ? army.asString() : std::string();
  // The same fallback as in refreshEquipList, so the army named here is the one the store half is
  // filtered by.
  if (armyName.empty() || armyName == rules::PROTAGONIST_ARMY) armyName = world::gameData().zhujiao.bingzhong;
  setText(uiNode, "ArmyNameLabel", armyName);
}

void EquipUI::hideChangeLabels() {
  for (const std::string& stem : stems())
    if (auto l = seek(uiNode, stem + "ChangeLabel")) l->setVisible(false);
}

void EquipUI::generalChosen(const GeneralNodePtr& cell) {
  const auto cells = generalCells();
  if (std::find(cells.begin(), cells.end(), cell) == cells.end()) return;  // another screen's cell
  // The tap has only set a mark that was already there, so nothing needs a refresh and the chosen
  // piece stays chosen.
  if (cell == selectedGeneralNode) return;
  if (selectedGeneralNode) selectedGeneralNode->selected(false);
  selectedGeneralNode = cell;
  cell->selected(true);
  // The preview was reckoned against the previous general's gear, so it must not stay beside the
  // new general's stats.
  hideChangeLabels();
  selectedEquipNode.reset();
  refreshEquipList();
  refreshSlots();
}

void EquipUI::equipChosen(const EquipNodePtr& cell) {
  const auto cells = equipCells();
  if (std::find(cells.begin(), cells.end(), cell) == cells.end()) return;
  // A second tap on the chosen piece takes back the choice, the preview and the pop-up together.
  if (cell == selectedEquipNode) {
    hideChangeLabels();
    cell->selected(false);
    selectedEquipNode.reset();
    if (popMenu) popMenu->setVisible(false);
    return;
  }
  if (selectedEquipNode) selectedEquipNode->selected(false);
  selectedEquipNode = cell;
  cell->selected(true);

  // Preview: the change against the piece worn in the same slot, for every
  // stat either piece adds, so a swap that loses a stat shows the loss.
  const std::optional<std::string> slot = slotOfType(cell->getType());
  const AddProps worn = slot ? wornAddProps(selectedUid(), *slot) : AddProps{};
  const AddProps next = cell->getAddProps();
  for (const std::string& stem : stems()) {
    auto label = engine::widgets::seekWidgetByName<Text>(uiNode, stem + "ChangeLabel");
    if (!label) continue;
    const std::string prop = propOfStem(stem);
    auto n = next.find(prop);
    auto w = worn.find(prop);
    if (n == next.end() && w == worn.end()) {
      label->setVisible(false);
      continue;
    }
    // A stat that one of the pieces lacks counts as 0. If the worn piece gives attack 12 and the
    // new one attack 8 and hp 30, attack shows -4 in red and hp +30 in green. Equal values show no
    // label.
    const int d = (n == next.end() ? 0 : n->second) - (w == worn.end() ? 0 : w->second);
    if (d == 0) {
      label->setVisible(false);
    } else if (d < 0) {
      label->setString("-" + std::to_string(-d));
      label->setTextColor(kRed);
      label->setVisible(true);
    } else {
      label->setString("+" + std::to_string(d));
      label->setTextColor(kGreen);
      label->setVisible(true);
    }
  }

  // The pop-up, level with the top of the cell's row, beside the cell.
  if (!popMenu) return;
  const float W = EquipNode::getWidth();
  const float H = EquipNode::getHeight();
  auto row = cell->getParent();
  const float rowY = row ? row->getPosition().y : 0;
  const float cx = cell->getPosition().x;
  // Where that would cut it off at the top of the list in view (the top
  // row), it sits on the row's lower edge instead; it never hides the middle
  // of the neighbouring cell, where a tap chooses that one.
  const float half = popMenu->getContentSize().height * popMenu->getScaleY() / 2;
  // Negating the container's position gives the lower edge of the view in the container's own
  // coordinates, in which the rows and the menu are placed. With the container at y = -300 and a
  // list 500 high, the view runs from 300 to 800.
  const float viewBottom = -equipList->getInnerContainerPosition().y;
  const float viewTop = viewBottom + equipList->getContentSize().height;
  float y = rowY + H;
  // In that view, with half = 40 and H = 120, a row at 680 would put the menu's middle at 800 and
  // its top at 840, past the edge, so it moves down to 680.
  if (y + half > viewTop) y = rowY;
  // Keeps the whole menu in view, here with its middle between 340 and 760. std::clamp needs a low
  // bound no greater than the high one; where the view is shorter than the menu, the max makes
  // both equal and the menu stands on the view's lower edge.
  y = std::clamp(y, viewBottom + half, std::max(viewBottom + half, viewTop - half));
  // cx is a quarter or three quarters of the row width, so comparing it with W tells the columns
  // apart as long as W lies between the two. With W = 300 and a row of 600, the menu of a left
  // cell starts at 150 + 192 = 342, and that of a right cell ends at 450 - 72 = 378.
  if (cx < W) popMenu->show(true, {0.0f, 0.5f}, cx + 0.64f * W, y);
  else popMenu->show(false, {1.0f, 0.5f}, cx - 0.24f * W, y);
}

void EquipUI::equipAction() {
  if (popMenu) popMenu->setVisible(false);
  if (!selectedEquipNode || !selectedGeneralNode) return;
  // The entry is copied and the slot worked out before the choice is dropped, because
  // refreshEquipList below removes the cell they come from.
  const world::EquipItem entry = selectedEquipNode->getEquipInfo();
  const std::optional<std::string> slot = slotOfType(selectedEquipNode->getType());
  hideChangeLabels();
  selectedEquipNode->selected(false);
  selectedEquipNode.reset();
  // A piece that fits no slot ends here, with the choice dropped and nothing put on.
  if (!slot) return;
  if (world::gameData().putEquipToWJ(selectedUid(), *slot, entry.itemId, entry.level, entry.exp, entry.itemIndex))
    core::AudioMgr::playSound("Se9.wav");
  // Both halves are read again whether or not the piece was put on, so the screen shows what the
  // world state now holds.
  refreshSlots();
  refreshEquipList();
}

void EquipUI::onClose() {
  // The callback or the removal may drop the last other reference to this screen, so it is held
  // until both are done. The callback runs first, while the screen is still attached to its
  // parent.
  auto keep = shared_from_this();
  if (callback) callback();
  removeFromParent();
}

}  // namespace homebase
