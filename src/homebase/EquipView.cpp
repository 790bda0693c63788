/*
 * Builds the equipment panel and keeps it in step with the world state. A tap on a general, a slot
 * or OK is sent out as an event and comes back through the handlers registered in build(), while a
 * tap on a piece calls the view directly and merely notes the choice. What the screen remembers
 * between taps is the selected general, the chosen piece and the sort order. Equipment changes are
 * made in the world state, after which afterChange() refills the three areas from it. Ids pass
 * through registryUid() before the world state is asked about a general's slots.
 */
#include "homebase/EquipView.h"

#include <algorithm>
#include <cmath>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "rules/ResPathInfo.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace homebase {

namespace {

namespace EC = core::EventConst;
namespace C = world::GeneralDataConst;
using engine::Vec2;
using PanelKit::ItemHeight;
using PanelKit::ListViewWidth;

constexpr const char* kChangeSound = "Se9.wav";

// Slot groups: 120 x 96, at 0.8 of the panel width, one above the other.
constexpr float kSlotWidth = PanelKit::LeftMiddleWidth / 1.2f;
constexpr float kSlotHeight = PanelKit::LeftMiddleWidth / 1.5f;
constexpr float kSlotX = 0.8f * PanelKit::ViewWidth;
// Index 0, the weapon, sits highest and index 2, the accessory, lowest; y grows upwards.
constexpr float kSlotY[3] = {0.6f * PanelKit::ViewHeight + 20, 0.3f * PanelKit::ViewHeight + 30, 40};

// A stat as the generals list shows it: a whole number in plain decimal.
std::string statText(const core::Value& v) {
  // A value that is no number counts as 0. 85.0 is shown as "85" and 85.5 as "85.500000". The
  // finite test comes first because infinity equals its own floor and must not reach the integer
  // cast.
  const double d = v.number().value_or(0);
  if (std::isfinite(d) && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
  return std::to_string(d);
}

// The title while no piece is chosen; equipChosen() sets the longer form that names the piece.
std::string plainTitle(const std::string& uid) { return "更换装备【" + world::shownName(uid) + "】"; }

}  // namespace

// ---------------------------------------------------------------- rows

void EquipItem::action() {
  // The row holds the view weakly, so a tap after the view is gone does nothing.
  if (auto view = parent.lock()) view->equipChosen(name, itemIndex);
}

// Here name is the uid set in makeWjRows(), not the text on the row. The handler in build() passes
// it to generalSelected().
void WjItem::action() { core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED, name); }

// ---------------------------------------------------------------- rules of the screen

std::optional<std::string> EquipView::EQUIP_MAPPING(const std::string& itemType) {
  // The keys are the item types of the configuration, which differ from two of the captions in
  // initRightTop(): type "防具" goes into the slot captioned "护具", and "辅助" into "饰品".
  if (itemType == "武器") return std::string(C::EQUIP_WUQI);
  if (itemType == "防具") return std::string(C::EQUIP_FANGJU);
  if (itemType == "辅助") return std::string(C::EQUIP_SHIPIN);
  return std::nullopt;
}

std::string EquipView::powerText(const std::string& itemId) {
  // Worked example with base 20 and addition 5: at protagonist level 10 the piece level is 10 / 4
  // + 1 = 3, so the text is 2 * 5 + 20 = "30". With a top level of 2 it would be 1 * 5 + 20 =
  // "25". The selected general's level plays no part, so the column reads the same for all
  // generals.
  const rules::EquipRow* row = rules::InfoUtil::isEquipItem(itemId);
  if (!row || !row->addAbility) return "-";
  // A worn piece takes the level its wearer's level gives, which never
  // passes the piece's own top level: the column shows that power.
  int L = std::min(world::gameData().zhujiao.level / 4 + 1, 10);
  // The lower bound of 1 keeps a top level of 0 from giving less than the base value.
  if (row->maxLevel) L = std::max(1, std::min(L, *row->maxLevel));
  return std::to_string((L - 1) * row->addAbility->addtionValue + row->addAbility->baseValue);
}

std::string EquipView::registryUid(const std::string& uid) {
  // The rosters hold the protagonist as "主角"; his display name stands for
  // him only where no general of the player's cities bears that name.
  const world::GameData& gd = world::gameData();
  // Most ids leave here without the list of generals being fetched. Applying the function to its
  // own result changes nothing, so callers may pass an id that is already a registry uid.
  if (uid != gd.zhujiao.name || uid == rules::PROTAGONIST_UID) return uid;
  const std::vector<std::string> all = world::GeneralDataMgr::getAllGeneralNames();
  if (std::find(all.begin(), all.end(), uid) != all.end()) return uid;
  return rules::PROTAGONIST_UID;
}

// ---------------------------------------------------------------- construction

EquipViewPtr EquipView::create(std::function<void()> callback) {
  // Building is a separate step because build() calls shared_from_this(), which needs a shared
  // pointer that already owns the view; a constructor could not do it.
  auto view = engine::make<EquipView>();
  view->build(std::move(callback));
  return view;
}

void EquipView::build(std::function<void()> cb) {
  callback = std::move(cb);
  initBg();
  // Has to run before the title and the two side areas: it sets selectedGeneralId, which all three
  // read.
  initMid();
  initTile(plainTitle(selectedGeneralId));
  initLeft();
  initRight();

  auto table = std::make_unique<core::EventTable>();
  // The handlers capture the view weakly. A shared pointer here would keep the view alive for as
  // long as the table lives.
  std::weak_ptr<EquipView> weak = std::static_pointer_cast<EquipView>(shared_from_this());
  table->add(EC::UI_GENERAL_SELECTED, [weak](const core::EventArgs& a) {
    // Only a general's uid selects; other payloads are not this screen's.
    auto view = weak.lock();
    const std::string* uid = core::eventArg<std::string>(a, 0);
    if (view && uid) view->generalSelected(*uid);
  });
  table->add(EC::PUT_EQUIP_TO_WJ, [weak](const core::EventArgs& a) {
    auto view = weak.lock();
    const std::string* id = core::eventArg<std::string>(a, 0);
    if (!view || !id) return;
    // The inventory number is an optional second argument. Without it, putEquipToWj() accepts any
    // held piece with that id.
    std::optional<int> index;
    if (const int* i = core::eventArg<int>(a, 1)) index = *i;
    view->putEquipToWj(*id, index);
  });
  table->add(EC::PUT_EQUIP1_TO_LIST, [weak](const core::EventArgs&) {
    if (auto view = weak.lock()) view->putEquip1ToList();
  });
  table->add(EC::PUT_EQUIP2_TO_LIST, [weak](const core::EventArgs&) {
    if (auto view = weak.lock()) view->putEquip2ToList();
  });
  table->add(EC::PUT_EQUIP3_TO_LIST, [weak](const core::EventArgs&) {
    if (auto view = weak.lock()) view->putEquip3ToList();
  });
  registerHandlers(std::move(table));

  initBottom();
}

void EquipView::initMid() {
  wjListView = buildListGroup("武将|攻击|防御|智力", 2 * PanelKit::LeftWidth, 1.1f * ListViewWidth, ListViewWidth);
  const std::vector<std::string> uids = world::GeneralDataMgr::getAllGeneralNames();
  // The protagonist is always one of the player's generals; an empty list
  // still leaves him selected.
  selectedGeneralId = uids.empty() ? std::string(rules::PROTAGONIST_UID) : uids.front();
  // This first fill keeps the order of getAllGeneralNames(), whose first entry is the one
  // selected. show() later sorts the rows through refreshMid(), so the selected general need not
  // stay on top.
  fillList(*wjListView, makeWjRows(uids));
}

void EquipView::initTile(const std::string& text) { titleLabel = buildTitleBar(text); }

void EquipView::initLeft() { initLeftTop(); }

void EquipView::initLeftTop() {
  equipListView = buildListGroup("装备|威力|特性", 10, 1.1f * ListViewWidth, ListViewWidth);
  // Needs both equipListView from the line above and the general picked in initMid().
  refreshLeft(selectedGeneralId);
}

void EquipView::initRight() { initRightTop(); }

void EquipView::initRightTop() {
  static const char* const captions[3] = {"武器", "护具", "饰品"};
  static const std::string_view events[3] = {EC::PUT_EQUIP1_TO_LIST, EC::PUT_EQUIP2_TO_LIST,
                                              EC::PUT_EQUIP3_TO_LIST};
  // One index stands for the same slot in the captions, events, positions and members here and in
  // the slot keys of refreshRight(): 0 weapon, 1 armour, 2 accessory. A change of order has to be
  // made in all of them.
  engine::NodePtr* groups[3] = {&slotGroup1, &slotGroup2, &slotGroup3};
  engine::widgets::ButtonPtr* sprites[3] = {&itemSprite1, &itemSprite2, &itemSprite3};
  engine::LabelPtr* names[3] = {&nameLabel1, &nameLabel2, &nameLabel3};
  engine::LabelPtr* descs[3] = {&descLabel1, &descLabel2, &descLabel3};
  for (int i = 0; i < 3; ++i) {
    auto group = engine::Node::create();
    group->setContentSize(engine::Size(kSlotWidth, kSlotHeight));
    group->setAnchorPoint(Vec2(0, 0));
    group->setPosition(kSlotX, kSlotY[i]);
    bg->addChild(group);
    addGroupRect(captions[i], *group);

    auto button = engine::widgets::Button::create();
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(10, 15 + ui::FontSmallSize);
    // Copied by value into the click handler, which outlives this loop. The view copies no
    // characters, so the event names must be constants that last as long as the program.
    const std::string_view event = events[i];
    ui::UIHelper::buttonRegister(button, [event] { core::EventMgr::triggerEvent(event); });
    group->addChild(button);

    auto name = PanelKit::makeLabel("");
    name->setAnchorPoint(Vec2(0, 0));
    name->setPosition(10, 5 + 4 * ui::FontSmallSize);
    group->addChild(name);
    auto desc = PanelKit::makeLabel("");
    desc->setAnchorPoint(Vec2(0, 0));
    desc->setPosition(10, 15);
    group->addChild(desc);

    *groups[i] = group;
    *sprites[i] = button;
    *names[i] = name;
    *descs[i] = desc;
  }
  // Comes after the loop because refreshRight() writes to the controls of all three slots and
  // would meet null pointers earlier.
  refreshRight(selectedGeneralId);
}

void EquipView::initBottom() {
  std::weak_ptr<EquipView> weak = std::static_pointer_cast<EquipView>(shared_from_this());
  // Turns a member function into a button callback that holds the view weakly and does nothing
  // once it is gone.
  auto call = [weak](void (EquipView::*fn)()) {
    return [weak, fn] {
      if (auto view = weak.lock()) ((*view).*fn)();
    };
  };
  buildBottom({
      {0.1f, "确定", call(&EquipView::okPressed)},
      {0.3f, "攻击序", [weak] { if (auto v = weak.lock()) v->sortBy(1); }},
      {0.4f, "防御序", [weak] { if (auto v = weak.lock()) v->sortBy(2); }},
      {0.5f, "智力序", [weak] { if (auto v = weak.lock()) v->sortBy(3); }},
      {0.7f, "关闭", call(&EquipView::close)},
  });
}

// ---------------------------------------------------------------- lists

std::vector<ListRowPtr> EquipView::makeWjRows(const std::vector<std::string>& uids) {
  using world::GeneralDataMgr::getProp;
  std::weak_ptr<EquipView> weak = std::static_pointer_cast<EquipView>(shared_from_this());
  const float W = ListViewWidth;
  std::vector<ListRowPtr> rows;
  for (const std::string& uid : uids) {
    auto row = engine::make<WjItem>();
    // The uid is kept beside the shown name because a tap must report the uid, and the two can
    // differ.
    row->name = uid;
    row->parent = weak;
    row->build(W, ItemHeight,
               {{world::shownName(uid), 0.04f},
                {statText(getProp(uid, C::PROP_ATTACK)), 0.515f},
                {statText(getProp(uid, C::PROP_DEFENSE)), 0.71f},
                {statText(getProp(uid, C::PROP_MENTALITY)), 0.9f}},
               {2, 2 + 0.41f * W, 2 + 0.61f * W, 2 + 0.8f * W, W - 2});
    rows.push_back(row);
  }
  return rows;
}

void EquipView::refreshMid() {
  // Attack is the fallback, so it applies before any sort button was pressed as well as after
  // sortBy(1).
  std::string_view prop = C::PROP_ATTACK;
  if (defenseSort.value_or(false)) prop = C::PROP_DEFENSE;
  else if (zhiliSort.value_or(false)) prop = C::PROP_MENTALITY;
  fillList(*wjListView, makeWjRows(world::GeneralDataMgr::getAllGeneralNamesSort(prop)));
}

void EquipView::refreshLeft(const std::string& generalId) {
  world::GameData& gd = world::gameData();
  const std::string uid = registryUid(generalId);
  std::string armyType;
  if (auto t = world::GeneralDataMgr::getProp(uid, C::PROP_ARMYTYPE).string()) armyType = *t;
  // A general without an army type of his own, or with the protagonist's marker value, is given
  // the army type stored for the protagonist in the world state.
  if (armyType.empty() || armyType == rules::PROTAGONIST_ARMY) armyType = gd.zhujiao.bingzhong;

  std::weak_ptr<EquipView> weak = std::static_pointer_cast<EquipView>(shared_from_this());
  const float W = ListViewWidth;
  std::vector<ListRowPtr> rows;
  for (const world::EquipItem& entry : gd.getAllEquips(armyType)) {
    const rules::ItemRow* config = rules::InfoUtil::getItemConfig(entry.itemId);
    // Name, power and effect all come from the configuration row, so an entry without one gets no
    // line in the list.
    if (!config) continue;
    auto row = engine::make<EquipItem>();
    // This name travels as the piece's id through equipChosen() and okPressed() to putEquipToWj(),
    // which compares it with itemId. The two must be equal for the piece to be found.
    row->name = config->name;
    // Tells two pieces of the same name apart.
    row->itemIndex = entry.itemIndex;
    row->parent = weak;
    row->build(W, ItemHeight,
               {{config->name, 0.02f}, {powerText(config->name), 0.54f}, {config->effectDesc.value_or(""), 0.805f}},
               {2, 2 + 0.46f * W, 2 + 0.61f * W, W - 2});
    rows.push_back(row);
  }
  fillList(*equipListView, rows);
}

void EquipView::refreshRight(const std::string& generalId) {
  const std::string uid = registryUid(generalId);
  const std::string slots[3] = {std::string(C::EQUIP_WUQI), std::string(C::EQUIP_FANGJU),
                                std::string(C::EQUIP_SHIPIN)};
  engine::widgets::ButtonPtr sprites[3] = {itemSprite1, itemSprite2, itemSprite3};
  engine::LabelPtr names[3] = {nameLabel1, nameLabel2, nameLabel3};
  engine::LabelPtr descs[3] = {descLabel1, descLabel2, descLabel3};
  for (int i = 0; i < 3; ++i) {
    const world::GeneralData::EquipPtr& piece = world::GeneralDataMgr::getEquip(uid, slots[i]);
    const rules::ItemRow* config = piece ? rules::InfoUtil::getItemConfig(piece->getId()) : nullptr;
    // These start empty for each slot, so a slot without a configured piece clears the texts left
    // by the previously selected general.
    std::string picture, name, desc;
    if (config) {
      picture = rules::InfoUtil::getPath(config->icon, "equip").value_or("");
      name = config->name;
      desc = config->effectDesc.value_or("");
    } else {
      // An empty slot (an accessory slot without an accessory).
      picture = rules::InfoUtil::getPath(std::string("none"), "equip").value_or("");
    }
    sprites[i]->loadTextures(picture, picture, "");
    names[i]->setString(name);
    descs[i]->setString(desc);
  }
}

// ---------------------------------------------------------------- actions

void EquipView::show() {
  setVisible(true);
  // The selected general, the title and a piece already chosen are left as they were; just the
  // contents are read again, since the world state may have changed while the screen was hidden.
  refreshMid();
  refreshLeft(selectedGeneralId);
  refreshRight(selectedGeneralId);
}

void EquipView::generalSelected(const std::string& generalId) {
  // A second tap on the same general stops here and so keeps a piece already chosen.
  if (generalId == selectedGeneralId) return;
  selectedGeneralId = generalId;
  // The choice was made from the list for the previous general's army type, so it must not carry
  // over to the new one.
  wantEquip.reset();
  wantEquipIndex.reset();
  refreshLeft(generalId);
  refreshRight(generalId);
  titleLabel->setString(plainTitle(generalId));
}

void EquipView::equipChosen(const std::string& name, int itemIndex) {
  // Nothing is moved yet: the piece goes on when okPressed() sends the choice. Tapping another row
  // simply replaces it.
  wantEquip = name;
  wantEquipIndex = itemIndex;
  titleLabel->setString("【" + world::shownName(selectedGeneralId) + "】更换装备【" + name + "】");
}

void EquipView::okPressed() {
  if (!wantEquip) return;
  const std::string id = *wantEquip;
  const std::optional<int> index = wantEquipIndex;
  // A missing number is left out of the event rather than sent as 0, which would be taken for a
  // real inventory number.
  if (index) core::EventMgr::triggerEvent(EC::PUT_EQUIP_TO_WJ, id, *index);
  else core::EventMgr::triggerEvent(EC::PUT_EQUIP_TO_WJ, id);
  // The choice is dropped whatever became of the request, so a second press of OK does nothing
  // until a piece is chosen again.
  wantEquip.reset();
  wantEquipIndex.reset();
  titleLabel->setString(plainTitle(selectedGeneralId));
}

void EquipView::putEquipToWj(const std::string& id, std::optional<int> itemIndex) {
  const rules::ItemRow* config = rules::InfoUtil::getItemConfig(id);
  if (!config) return;
  const std::optional<std::string> slot = EQUIP_MAPPING(config->type);
  if (!slot) return;
  world::GameData& gd = world::gameData();
  // The chosen piece may have been sold in the shop since it was chosen.
  const bool held = std::any_of(gd.equipItems.begin(), gd.equipItems.end(), [&](const world::EquipItem& e) {
    // With two pieces of one id numbered 3 and 7, a choice of 7 matches the second alone; if that
    // one is gone, the other is not taken in its place.
    return e.itemId == id && (!itemIndex || e.itemIndex == *itemIndex);
  });
  if (!held) return;
  // When the world state refuses, afterChange() is skipped: no sound is played and the lists stay
  // as they are.
  if (!gd.putEquipToWJ(registryUid(selectedGeneralId), *slot, id, std::nullopt, std::nullopt, itemIndex)) return;
  afterChange();
}

void EquipView::putWeaponOrArmourToList(std::string_view slotKey) {
  const std::string slot(slotKey);
  world::GameData& gd = world::gameData();
  const std::string uid = registryUid(selectedGeneralId);
  // A reference, not a copy, so it is read before putEquipToList() changes the slot and not used
  // afterwards.
  const world::GeneralData::EquipPtr& piece = world::GeneralDataMgr::getEquip(uid, slot);
  // Default gear (and a slot without a real piece) cannot be taken off.
  if (!piece || !piece->isExisted() || gd.isDefaultEquip(uid, slot, piece->getId())) return;
  gd.putEquipToList(uid, slot, rules::DEFAULT_EQUIP2);
  afterChange();
}

void EquipView::putEquip1ToList() { putWeaponOrArmourToList(C::EQUIP_WUQI); }

void EquipView::putEquip2ToList() { putWeaponOrArmourToList(C::EQUIP_FANGJU); }

void EquipView::putEquip3ToList() {
  const std::string uid = registryUid(selectedGeneralId);
  const world::GeneralData::EquipPtr& piece = world::GeneralDataMgr::getEquip(uid, C::EQUIP_SHIPIN);
  // Unlike weapon and armour there is no test for default gear: an accessory slot may simply be
  // empty, and then there is nothing to take off.
  if (!piece || !piece->isExisted()) return;
  world::gameData().putEquipToList(uid, std::string(C::EQUIP_SHIPIN), rules::DEFAULT_SHIPIN);
  afterChange();
}

void EquipView::afterChange() {
  // Callers come here after the world state has been changed, as the refills read from it. The
  // generals are refilled too, because their listed stats and thus their sorted order may have
  // moved; the selection is held by uid and survives the new order.
  core::AudioMgr::playSound(kChangeSound);
  refreshRight(selectedGeneralId);
  refreshLeft(selectedGeneralId);
  refreshMid();
}

void EquipView::sortBy(int order) {
  // At most one flag is true afterwards. An order outside 1 to 3 clears them all, which
  // refreshMid() treats as attack order.
  attackSort = order == 1;
  defenseSort = order == 2;
  zhiliSort = order == 3;
  refreshMid();
}

}  // namespace homebase
