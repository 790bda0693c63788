// Tabs 3 to 5 of the unit information view: "能力" (the five abilities now
// against their base on bars, and the movement), "装备" (the three slots with
// level, the spirit and rage gauges and the item's ability or effect) and
// "策略" (the unit's strategies with their MP).
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/GeneralUtils.h"
#include "battle/MagicAttack.h"
#include "battlemap/GeneralInfoView.h"
#include "battlemap/GeneralInfoViewDetail.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "rules/ResPathInfo.h"
#include "ui/UIConst.h"
#include "world/GeneralDataConst.h"

namespace battlemap {

using engine::Vec2;
namespace detail = info_view_detail;
namespace GDC = world::GeneralDataConst;

namespace {

constexpr float kSmallerFont = 12;
constexpr float kListFont = 12;
// The bar starts at x 10 in a group 0.8 of the 144 px body wide, 115.2 px, so its right end at 90
// stays inside the frame.
constexpr float kBarWidth = 80, kBarHeight = 14;

// The five abilities of tab 3, top to bottom, and the caption of each group.
struct Ability {
  // One key serves four lookups in fillAbilitiesTab: the limit, the present value, the base value
  // and the bars in `childs`. A changed key has to be known to all of them.
  const char* key;
  const char* caption;
};
// The order is also the layout: entry i takes the i-th height in buildAbilitiesTab, and the
// movement group takes the sixth.
constexpr Ability kAbilities[5] = {
    {"attack", "攻击力"}, {"mentality", "精神力"}, {"defense", "防御力"}, {"explode", "爆发力"}, {"morale", "士气"}};

// Rounds down to a whole number, so 57.9 gives 57 and -2.5 gives -3. A value that holds no number,
// an infinity or a NaN gives 0, because casting the last two to int is undefined.
int wholeNumber(const core::Value& v) {
  const double d = v.number().value_or(0);
  return std::isfinite(d) ? static_cast<int>(std::floor(d)) : 0;
}

// Grey lines along the left and top edges of a rectangle of a node.
void edgeLines(engine::DrawNode& draw, const engine::Rect& r) {
  // drawSlot calls this again on the same node for each unit shown; without the clear, the lines
  // around an earlier icon of another size would remain.
  draw.clear();
  const Vec2 bottomLeft(r.getMinX() + 1, r.getMinY() + 1), topLeft(r.getMinX() + 1, r.getMaxY() - 1),
      topRight(r.getMaxX() - 1, r.getMaxY() - 1);
  draw.drawLine(bottomLeft, topLeft, ui::GrayColor, GeneralInfoView::LINE_WIDTH);
  draw.drawLine(topLeft, topRight, ui::GrayColor, GeneralInfoView::LINE_WIDTH);
}

}  // namespace

// ---- tab 3 "能力" ----------------------------------------------------------------------------

void GeneralInfoView::buildAbilitiesTab() {
  AbilitiesTab tab;
  tab.node = newBody();
  // A group is as high as the step between two entries of `tops`, 0.15 of the body, so the groups
  // stack without gaps: the first spans 0.95 down to 0.8, the last 0.2 down to 0.05.
  const float gw = 0.8f * BODY_WIDTH, gh = 0.15f * BODY_HEIGHT;
  const float tops[6] = {0.95f, 0.8f, 0.65f, 0.5f, 0.35f, 0.2f};
  auto group = [&](int i, const char* caption) {
    auto node = engine::Node::create();
    node->setContentSize(engine::Size(gw, gh));
    // `tops` holds upper edges while the node is placed by its lower left corner, hence the
    // subtraction of the height: 0.95 * 264 - 39.6 = 211.2 for the first group.
    node->setPosition((BODY_WIDTH - gw) / 2, tops[i] * BODY_HEIGHT - gh);
    tab.node->addChild(node);
    addGroupRect(caption, *node);
    return node;
  };
  for (int i = 0; i < 5; ++i) {
    auto node = group(i, kAbilities[i].caption);
    AbilityBars bars;
    // No text means no label for the back bar. The front bar gets an empty string instead, which
    // makes addProgress create the label that fillAbilitiesTab writes later.
    bars.progress1 = addProgress(std::nullopt, 0, PROP_EXTRA, kBarWidth, kBarHeight).bar;
    Progress front = addProgress(std::string(), 0, PROP, kBarWidth, kBarHeight);
    bars.progress2 = front.bar;
    bars.label = front.label;
    // The order matters: the back bar is added first so that the front bar is drawn over it.
    for (const auto& bar : {bars.progress1, bars.progress2}) {
      bar->setPosition(10, 8);
      node->addChild(bar);
    }
    tab.childs[kAbilities[i].key] = bars;
  }
  auto movement = group(5, "移动力");
  tab.movement = detail::addLabel(*movement, "", ui::FontSmallSize, Vec2(1, 0.5f), Vec2(gw / 2, 13));
  node3View = std::move(tab);
}

// Needs buildAbilitiesTab to have run, since it dereferences node3View. It changes nothing but
// percentages and texts, so it can be repeated for any unit.
void GeneralInfoView::fillAbilitiesTab() {
  AbilitiesTab& tab = *node3View;
  const battle::General& unit = *general;
  for (const Ability& a : kAbilities) {
    // An ability without a limit of its own is measured against 999. Both bars share this scale,
    // which makes their lengths comparable.
    const int cap = battle::GeneralUtils::getPropMaxLimit(a.key).value_or(999);
    const int value = unit.getProp(a.key);
    const int base = wholeNumber(unit.getBasicProp2(a.key));
    // operator[] would insert an entry with null bars for an unknown key; this works because the
    // build step filled the map from the same kAbilities table.
    AbilityBars& bars = tab.childs[a.key];
    // The back bar shows only where statuses lift the value above its base.
    bars.progress1->setPercent(cap > 0 ? static_cast<float>(value) / cap * 100 : 0);
    // With a limit of 999, a value of 120 and a base of 100, the back bar stands at about 12% and
    // the front one at about 10%, leaving a strip of 2% visible.
    bars.progress2->setPercent(cap > 0 ? static_cast<float>(base) / cap * 100 : 0);
    // Value 120 on base 100 reads "120/100", equal numbers read once. When the value has dropped
    // to 80, the front bar hides the back one and only the text "80/100" shows the loss.
    bars.label->setString(value == base ? std::to_string(value) : std::to_string(value) + "/" + std::to_string(base));
  }
  tab.movement->setString(std::to_string(unit.getProp(GDC::PROP_MOVEMENT)));
}

// ---- tab 4 "装备" ----------------------------------------------------------------------------

GeneralInfoView::SlotRow GeneralInfoView::buildSlotRow(float bottom) {
  // Creates the parts of a row once, mostly without text or final position; drawSlot supplies
  // both, as they depend on the item's picture and name.
  SlotRow row;
  const float w = 0.9f * BODY_WIDTH, h = 0.3f * BODY_HEIGHT;
  row.node = engine::Node::create();
  row.node->setContentSize(engine::Size(w, h));
  row.node->setPosition(0.05f * BODY_WIDTH, bottom);
  // The row attaches itself to the tab body, so node4View and its node must exist before this
  // method is called.
  node4View->node->addChild(row.node);

  row.nameLabel = detail::addLabel(*row.node, "", ui::FontSmallSize, Vec2(0, 1), Vec2(0, h));
  row.icon = engine::Sprite::create(EMPTY_ITEM_ICON);
  row.icon->setAnchorPoint(Vec2(0, 1));
  row.node->addChild(row.icon);
  auto iconLines = engine::DrawNode::create();
  // SlotRow keeps no pointer to this node; drawSlot finds it again by this name, so the two
  // strings must stay the same.
  iconLines->setName("iconLines");
  row.node->addChild(iconLines);
  row.lvLabel = detail::addLabel(*row.node, "", kSmallerFont, Vec2(0, 1), Vec2());
  Progress exp = addProgress(std::string(), 0, EXP_FG, kBarWidth, kBarHeight + 2);
  row.expProgress = exp.bar;
  row.expLabel = exp.label;
  row.node->addChild(row.expProgress);
  row.descLabel = detail::addLabel(*row.node, "", kSmallerFont, Vec2(0, 1), Vec2());
  LineArgs bottomLine;
  bottomLine.bottom = true;
  addLines(*row.node, bottomLine);
  return row;
}

void GeneralInfoView::buildEquipTab() {
  // The tab is put in place before it is filled, unlike tabs 3 and 5 which move in a finished one,
  // because buildSlotRow reads node4View.
  node4View.emplace();
  node4View->node = newBody();
  // Rows are 0.3 of the body high and their bottoms lie 0.3 apart, so the three touch and cover
  // the body from 0.05 to 0.95.
  node4View->wuqiNode = buildSlotRow(0.65f * BODY_HEIGHT);
  node4View->fangjuNode = buildSlotRow(0.35f * BODY_HEIGHT);
  node4View->shipinNode = buildSlotRow(0.05f * BODY_HEIGHT);

  // A touch that lands on a slot whose item has a row opens its detail at once.
  std::weak_ptr<Node> weak = weak_from_this();
  // Pointers to members let the listeners look up the row at the moment of the touch. A copy of
  // the row taken here would keep the null itemConfig it has before the first fill.
  SlotRow EquipTab::*slots[3] = {&EquipTab::wuqiNode, &EquipTab::fangjuNode, &EquipTab::shipinNode};
  for (SlotRow EquipTab::*slot : slots) {
    auto listener = engine::TouchListener::create();
    // The view owns the row and the row holds the listener, so a strong pointer captured here
    // would form a cycle and keep the view alive after it is closed.
    listener->onTouchBegan = [weak, slot](const engine::Touch&) {
      auto view = std::static_pointer_cast<GeneralInfoView>(weak.lock());
      if (view && view->node4View) view->openItem((*view->node4View).*slot);
      return false;
    };
    ((*node4View).*slot).node->addTouchListener(listener);
  }
}

// Returns three records in the order weapon, armour, accessory and writes the matching item row,
// or null, to the same index of `configs`. fillEquipTab relies on that pairing.
std::vector<GeneralInfoView::SlotRecord> GeneralInfoView::slotRecords(
    std::array<const rules::ItemRow*, 3>& configs) const {
  const battle::General& unit = *general;
  struct Slot {
    std::string_view type;
    const char* emptyName;
    const char* gaugeName;  // none for the accessory
    int gauge;
  };
  const Slot slots[3] = {{GDC::EQUIP_WUQI, "武器: 无", "锐气", unit.battleModel->ruiqi},
                         {GDC::EQUIP_FANGJU, "防具: 无", "怒气", unit.battleModel->nuqi},
                         {GDC::EQUIP_SHIPIN, "辅助: 无", nullptr, 0}};
  std::vector<SlotRecord> out;
  for (int i = 0; i < 3; ++i) {
    const Slot& s = slots[i];
    const auto& item = unit.getEquip(s.type);
    // Null covers two cases, an empty slot and an item without a row. Both are shown alike: the
    // "无" name, no icon, no level and no description.
    const rules::ItemRow* config = item ? item->getConfig() : nullptr;
    configs[i] = config;
    SlotRecord r;
    r.name = config ? item->getName().value_or(s.emptyName) : s.emptyName;
    if (config) r.icon = item->getIcon();
    // The gauge name decides the kind of row: weapon and armour get level, gauge and ability text,
    // while the accessory gets just its effect text and leaves its bar hidden.
    if (s.gaugeName) {
      if (config) r.lv = item->getLevel();
      // The weapon and armour rows show the unit's gauges, an empty slot too.
      r.exp = std::string(s.gaugeName) + std::to_string(s.gauge);
      // With a maximum of 100 the gauge is its own percentage: a ruiqi of 40 reads "锐气40/100" and
      // fills 40% of the bar.
      r.maxExp = 100;
      r.percent = static_cast<float>(s.gauge);
      if (config) r.abilityDesc = item->getAbilityDesc();
    } else if (config) {
      r.abilityDesc = item->getEffectDesc();
    }
    out.push_back(std::move(r));
  }
  return out;
}

void GeneralInfoView::drawSlot(SlotRow& row, const SlotRecord& record, const rules::ItemRow* itemConfig) {
  // Stored even when null; otherwise a touch on an empty slot would open the item of the unit
  // shown before.
  row.itemConfig = itemConfig;
  const float h = row.node->getContentSize().height;
  row.nameLabel->setString(record.name);

  const std::string icon = rules::InfoUtil::getPath(record.icon, "equip").value_or(EMPTY_ITEM_ICON);
  // Second fallback: the line above covers a record without an icon path, this one a path whose
  // picture cannot be set.
  if (!row.icon->setTexture(icon)) row.icon->setTexture(std::string(EMPTY_ITEM_ICON));
  // The name is set first because its label's height decides where the icon begins, 10 px below
  // it.
  const float iconTop = h - row.nameLabel->getContentSize().height - 10;
  row.icon->setPosition(0, iconTop);
  // Read after the texture is set, since the level, the bar, the grey lines and the description
  // are all placed from the size of the present picture.
  const engine::Size iconSize = row.icon->getContentSize();
  const float iconBottom = iconTop - iconSize.height;
  if (auto lines = std::dynamic_pointer_cast<engine::DrawNode>(row.node->getChildByName("iconLines")))
    edgeLines(*lines, engine::Rect(0, iconBottom, iconSize.width, iconSize.height));

  const float lvX = iconSize.width + 3;
  row.lvLabel->setPosition(lvX, iconTop);
  row.lvLabel->setVisible(record.lv.has_value());
  if (record.lv) row.lvLabel->setString("Lv " + std::to_string(*record.lv));

  row.expProgress->setPosition(lvX, iconBottom);
  row.expProgress->setVisible(record.exp.has_value());
  // An absent part keeps its old text and percentage, which does no harm because it was hidden
  // just above and is rewritten before it is shown again.
  if (record.exp) {
    row.expProgress->setPercent(record.percent.value_or(0));
    row.expLabel->setString(*record.exp + "/" + std::to_string(record.maxExp.value_or(100)));
  }

  row.descLabel->setPosition(0, iconBottom - 5);
  row.descLabel->setVisible(record.abilityDesc.has_value());
  if (record.abilityDesc) row.descLabel->setString(*record.abilityDesc);
}

void GeneralInfoView::fillEquipTab() {
  // Starts as three nulls and is filled by slotRecords, so that call has to come before the
  // drawSlot calls that read it.
  std::array<const rules::ItemRow*, 3> configs{};
  const std::vector<SlotRecord> records = slotRecords(configs);
  EquipTab& tab = *node4View;
  drawSlot(tab.wuqiNode, records[0], configs[0]);
  drawSlot(tab.fangjuNode, records[1], configs[1]);
  drawSlot(tab.shipinNode, records[2], configs[2]);
}

void GeneralInfoView::openItem(const SlotRow& row) const {
  if (!row.itemConfig) return;
  if (infoViewDialogs().openItemInfo) {
    infoViewDialogs().openItemInfo(*row.itemConfig);
  } else {
    engine::logInfo("unit information view: no item detail dialog for ", row.itemConfig->name);
  }
}

// ---- tab 5 "策略" ----------------------------------------------------------------------------

void GeneralInfoView::buildMagicTab() {
  MagicTab tab;
  tab.node = newBody();
  const float bw = 0.9f * BODY_WIDTH, bh = 0.9f * BODY_HEIGHT;
  auto box = engine::Node::create();
  box->setContentSize(engine::Size(bw, bh));
  box->setPosition((BODY_WIDTH - bw) / 2, 0.9f * BODY_HEIGHT - bh);
  tab.node->addChild(box);
  // Added before the header and the list so that the background lies beneath them.
  box->addChild(engine::TiledSprite::create(LISTVIEW_BG, engine::Size(bw, bh)));

  // The header: "策略" over the whole list (each row names its MP under
  // its strategy: the tab is too narrow for the longest names beside a
  // column of their own).
  const float hh = 0.1f * bh;
  auto header = engine::Scale9Sprite::create(BUTTON);
  header->setContentSize(engine::Size(bw, hh));
  header->setAnchorPoint(Vec2(0, 0));
  header->setPosition(0, bh - hh);
  box->addChild(header);
  auto frame = engine::DrawNode::create();
  frame->drawRect(Vec2(0, 0), Vec2(bw, hh), ui::GrayColor, LINE_WIDTH);
  header->addChild(frame);
  detail::addLabel(*header, "策略", ui::FontSmallSize, Vec2(0.5f, 0.5f), Vec2(0.5f * bw, hh / 2));

  tab.listview = engine::widgets::ListView::create();
  // The list takes what the header leaves: 237.6 - 23.76 = 213.84 px.
  tab.listview->setContentSize(engine::Size(bw, bh - hh));
  tab.listview->setDirection(engine::widgets::ScrollView::Direction::Vertical);
  box->addChild(tab.listview);
  node5View = std::move(tab);
}

void GeneralInfoView::fillMagicTab() {
  MagicTab& tab = *node5View;
  const battle::General& unit = *general;
  // Rows are made anew on each fill; without this the strategies of the next unit would be
  // appended to those of the last.
  tab.listview->removeAllItems();
  const engine::Size list = tab.listview->getContentSize();
  // Five rows fill the visible height exactly, about 42.8 px each; further ones are reached by
  // scrolling.
  const float rowHeight = list.height / 5;
  std::weak_ptr<Node> weak = weak_from_this();

  // Makes strategy rows and filler rows alike. A filler carries a null config, which openMagic
  // ignores.
  auto newRow = [&](const rules::MagicInfoRow* config) {
    auto row = engine::make<MagicListItem>();
    row->magicConfig = config;
    row->setContentSize(engine::Size(list.width, rowHeight));
    row->setTouchEnabled(true);
    auto line = engine::DrawNode::create();
    line->drawLine(Vec2(0, 0), Vec2(list.width, 0), ui::GrayColor, LINE_WIDTH);
    row->addChild(line);
    row->addClickEventListener([weak](engine::widgets::Widget* sender) {
      auto view = std::static_pointer_cast<GeneralInfoView>(weak.lock());
      // The cast holds because this listener is put on MagicListItem rows alone.
      if (view) view->openMagic(static_cast<const MagicListItem&>(*sender));
    });
    tab.listview->pushBackCustomItem(row);
    return row;
  };

  int rows = 0;
  // A unit without a strategy list is treated as having an empty one, so the tab shows five filler
  // rows.
  for (const std::string& id : unit.getAllMagics().value_or(std::vector<std::string>{})) {
    const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(id);
    // An id without a row in the rules is skipped and not counted, so a filler takes its place at
    // the end.
    if (!config) continue;
    auto row = newRow(config);
    float textX = 2;
    if (auto path = rules::InfoUtil::getMagicIcon(config->name)) {
      auto icon = engine::Sprite::create(*path);
      const engine::Size s = icon->getContentSize();
      const float side = 0.8f * rowHeight;
      // Width and height are scaled apart, so any picture becomes a square of 0.8 of the row
      // height, about 34 px. The check avoids dividing by zero for a picture without a size.
      if (s.width > 0 && s.height > 0) icon->setScale(side / s.width, side / s.height);
      icon->setAnchorPoint(Vec2(0, 0.5f));
      icon->setPosition(0, rowHeight / 2);
      row->addChild(icon);
      // Text moves right of the icon; for a strategy without one it stays at x 2.
      textX = side + 2;
    }
    detail::addLabel(*row, config->name, kListFont, Vec2(0, 0.5f), Vec2(textX, 0.7f * rowHeight));
    // The MP a cast by this unit would take, as the strategy list shows it.
    detail::addLabel(*row, "MP " + std::to_string(battle::MagicAttack::getMpCost(unit, *config)), kListFont,
                     Vec2(0, 0.5f), Vec2(textX, 0.3f * rowHeight));
    ++rows;
  }
  // Pads short lists to five: two strategies get three fillers, while seven get none.
  for (; rows < 5; ++rows) newRow(nullptr);
  // Brings the first strategy into view whatever scroll position the previous unit's list was left
  // at.
  tab.listview->jumpToTop();
}

void GeneralInfoView::openMagic(const MagicListItem& item) const {
  if (!item.magicConfig) return;
  if (infoViewDialogs().openMagicInfo) {
    infoViewDialogs().openMagicInfo(*item.magicConfig);
  } else {
    engine::logInfo("unit information view: no strategy detail dialog for ", item.magicConfig->name);
  }
}

}  // namespace battlemap
