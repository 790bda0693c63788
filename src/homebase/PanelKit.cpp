/*
 * Builds the parts of a home-base panel: rows with column lines, a framed background, a title bar,
 * captioned list groups and a row of buttons. A screen calls initBg first, because the title bar,
 * the groups and the bottom row become children of the node it stores in bg. Rows are built before
 * fillList takes them, since each list item is sized from its row. Handlers stay registered from
 * registerHandlers until unregisterHandlers, which onExit also calls; close only runs the callback
 * and hides the panel.
 */
#include "homebase/PanelKit.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Scale9Sprite.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"

namespace homebase {

using engine::Vec2;

namespace PanelKit {

std::string res(const std::string& file) { return std::string(ResPrefix) + file; }

engine::LabelPtr makeLabel(const std::string& text) {
  auto label = engine::Label::create(text, ui::FontName, ui::FontSmallSize);
  label->setTextColor(engine::Color4B(ui::FontColor));
  return label;
}

}  // namespace PanelKit

// ---------------------------------------------------------------- rows

void ListRow::build(float width, float height, const std::vector<Column>& columns, const std::vector<float>& lineXs) {
  labels_.clear();
  // A text wider than its column runs into no other column: it wraps inside
  // the column, and the row grows to hold its lines. Text keeps its size.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const float x = columns[i].fraction * width;
    auto label = PanelKit::makeLabel(columns[i].text);
    label->setAnchorPoint(i == 0 ? Vec2(0, 0.5f) : Vec2(0.5f, 0.5f));
    float left = 0, right = width;
    for (float line : lineXs) {
      if (line <= x) left = std::max(left, line);
      if (line > x) right = std::min(right, line);
    }
    // The first column may use everything from its left end to the next line, while a centred one
    // is limited by its nearer side, doubled. With width 220, lines at 100 and 160 and fraction
    // 0.6, x is 132, the sides are 32 and 28, and the room is 2 * 28 - 4 = 52.
    const float room = (i == 0 ? right - x : 2 * std::min(x - left, right - x)) - 2 * PanelKit::lineOffset;
    if (room > 0 && label->getContentSize().width > room) {
      label->setDimensions(room, 0);
      label->setHorizontalAlignment(i == 0 ? engine::TextHAlignment::Left : engine::TextHAlignment::Center);
    }
    // Measured after wrapping, so the height covers every wrapped line plus 8 units of padding: a
    // label 40 high makes the row at least 48.
    height = std::max(height, label->getContentSize().height + 4 * PanelKit::lineOffset);
    addChild(label);
    labels_.push_back(label);
  }
  setContentSize(engine::Size(width, height));
  // A second pass, because the row's final height is known only once every label has been
  // measured.
  for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i]->setPosition(columns[i].fraction * width, height / 2);
  lineXs_ = lineXs;
  if (!lineXs.empty()) {
    auto lines = engine::DrawNode::create();
    for (float x : lineXs)
      lines->drawLine(Vec2(x, PanelKit::lineOffset), Vec2(x, height - PanelKit::lineOffset), ui::GrayColor,
                      PanelKit::RowLineWidth);
    addChild(lines);
  }
  // The list beneath gets the same touch and scrolls with the finger.
  setSwallowTouches(false);
}

// A drag of the list is no choice of the row it started on, however quickly
// the finger was lifted.
void ListRow::onClick(const ui::TouchEvent&) {
  if (isTouchMoved() || isDragged()) return;
  // The action may rebuild the list that owns this row; the extra reference keeps the row alive
  // until the action returns.
  auto keep = shared_from_this();
  action();
}

void ListRow::onDoubleClick(const ui::TouchEvent&) {
  if (isTouchMoved() || isDragged()) return;
  auto keep = shared_from_this();
  action();
}

void ListRow::onLongClick(const ui::TouchEvent&) {
  if (isTouchMoved() || isDragged()) return;
  auto keep = shared_from_this();
  action();
}

// ---------------------------------------------------------------- panel

void HomePanel::initBg() {
  using namespace PanelKit;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  auto tiled = engine::TiledSprite::create(res("main_bg.png"), engine::Size(ViewWidth, ViewHeight));
  tiled->setContentSize(engine::Size(ViewWidth, ViewHeight));
  tiled->setAnchorPoint(Vec2(0, 0));
  // Centres the panel by its bottom-left corner: a visible size of 800 x 480 puts it at (64, 48).
  tiled->setPosition((screen.width - ViewWidth) / 2, (screen.height - ViewHeight) / 2);
  addChild(tiled);
  addBlackRect(*tiled);
  bg = tiled;
}

void HomePanel::addBlackRect(engine::Node& node) {
  const engine::Size s = node.getContentSize();
  auto frame = engine::DrawNode::create();
  frame->drawRect(Vec2(1, 1), Vec2(s.width - 1, s.height - 1), ui::BlackColor, 0.5f);
  node.addChild(frame);
}

// The node needs its content size before this call. The open line starts left of the caption, runs
// down, along the bottom and up, and ends at the caption's right end: a caption 40 wide leaves a
// gap from x 10 to 50, 8 below the top.
void HomePanel::addGroupRect(const std::string& caption, engine::Node& node) {
  const engine::Size s = node.getContentSize();
  const float w = s.width, h = s.height;
  auto label = PanelKit::makeLabel(caption);
  label->setAnchorPoint(Vec2(0, 1));
  label->setPosition(10, h);
  node.addChild(label);
  const float captionWidth = label->getContentSize().width;
  auto frame = engine::DrawNode::create();
  frame->drawPoly({Vec2(10, h - 8), Vec2(4, h - 8), Vec2(4, 4), Vec2(w - 8, 4), Vec2(w - 8, h - 8),
                   Vec2(10 + captionWidth, h - 8)},
                  false, ui::GrayColor, PanelKit::GroupLineWidth);
  node.addChild(frame);
}

engine::LabelPtr HomePanel::buildTitleBar(const std::string& text) {
  using namespace PanelKit;
  auto bar = engine::Scale9Sprite::create(res("tile_bg.png"));
  bar->setContentSize(engine::Size(TitleWidth, TitleHeight));
  bar->setAnchorPoint(Vec2(0.5f, 1));
  bar->setPosition(ViewWidth / 2, ViewHeight);
  bg->addChild(bar);
  auto label = makeLabel(text);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(TitleWidth / 2, TitleHeight / 2);
  bar->addChild(label);
  addBlackRect(*bar);
  return label;
}

engine::widgets::ListViewPtr HomePanel::buildListGroup(const std::string& caption, float x, float width,
                                                       float listWidth) {
  using namespace PanelKit;
  auto group = engine::Node::create();
  // Sized before addGroupRect, which reads this size. The group ends at 34.56 + 316.8 = 351.36,
  // below the title bar's lower edge at 360.
  group->setContentSize(engine::Size(width, GroupHeight));
  group->setAnchorPoint(Vec2(0, 0));
  group->setPosition(x, GroupY);
  bg->addChild(group);
  addGroupRect(caption, *group);
  auto list = engine::widgets::ListView::create();
  list->setDirection(engine::widgets::ScrollView::Direction::Vertical);
  list->setBounceEnabled(false);
  list->setContentSize(engine::Size(listWidth, ListViewHeight));
  list->setAnchorPoint(Vec2(0, 0));
  list->setPosition(10, ListY);
  group->addChild(list);
  return list;
}

void HomePanel::fillList(engine::widgets::ListView& list, const std::vector<ListRowPtr>& rows) {
  list.removeAllItems();
  for (const ListRowPtr& row : rows) {
    auto item = engine::Node::create();
    // Takes the row's own height, so a row that grew for wrapped text does not overlap its
    // neighbour.
    item->setContentSize(row->getContentSize());
    item->addChild(row);
    list.pushBackCustomItem(item);
  }
  list.jumpToTop();
}

void HomePanel::buildBottom(const std::vector<ButtonSpec>& specs) {
  using namespace PanelKit;
  bottom = engine::Node::create();
  bottom->setContentSize(engine::Size(ViewWidth, Cell));
  // As wide as the panel and centred on it, so x inside this node equals x in the panel: fraction
  // 0.5 puts a button's left edge at 336.
  bottom->setAnchorPoint(Vec2(0.5f, 0));
  bottom->setPosition(ViewWidth / 2, 0);
  bg->addChild(bottom);
  // One push button of the row (the kit's createButton).
  auto createButton = [this](float x, float y, float width, float height, Vec2 anchor, const std::string& text,
                             std::function<void()> action) {
    auto button = engine::widgets::Button::create(res("button.png"));
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(width, height));
    button->setTitleFontName(ui::FontName);
    button->setTitleFontSize(ui::FontSmallSize);
    button->setTitleColor(ui::FontColor);
    button->setTitleText(text);
    button->setAnchorPoint(anchor);
    button->setPosition(x, y);
    ui::UIHelper::buttonRegister(button, std::move(action));
    bottom->addChild(button);
    buttons.push_back(button);
  };
  for (const ButtonSpec& spec : specs)
    createButton(spec.fraction * ViewWidth, ButtonY, ButtonWidth, ButtonHeight, Vec2(0, 0), spec.text, spec.action);
}

engine::widgets::ButtonPtr HomePanel::findButton(const std::string& text) const {
  // Compares the current titles in creation order, so the first of two equal captions wins and a
  // renamed button is found by its new text.
  for (const auto& button : buttons)
    if (button->getTitleText() == text) return button;
  return nullptr;
}

void HomePanel::close() {
  // The callback may drop the owner's last reference, and setVisible still needs the object
  // afterwards.
  auto keep = shared_from_this();
  if (callback) callback();
  setVisible(false);
}

void HomePanel::registerHandlers(std::unique_ptr<core::EventTable> table) {
  table->registerAll();
  handlers = std::move(table);
}

void HomePanel::unregisterHandlers() {
  if (!handlers) return;
  handlers->unregisterAll();
  handlers.reset();
}

void HomePanel::onExit() {
  unregisterHandlers();
  TouchLayer::onExit();
}

}  // namespace homebase
