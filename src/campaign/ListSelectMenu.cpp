/*
 * Builds a centred panel with three header cells, a scrolling list and buttons from a
 * ListSelectStyle, and routes input to the menu that derives from it. init() builds the frame, and
 * setRows() fills it afterwards. A touched row calls chooseRow(), which hands the row to the
 * virtual onRowChosen(); a pressed button goes through pressButton() to the handler stored under
 * its id. The city form and the list form add a remembered choice and a closing callback on top.
 */
#include "campaign/ListSelectMenu.h"

#include <algorithm>
#include <utility>

#include "core/EventMgr.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "ui/UIConst.h"

namespace campaign {

namespace {

// The labels take a colour with alpha, while the shared font colour has none; 255 makes it fully
// opaque.
engine::Color4B opaque(const engine::Color3B& c) { return engine::Color4B(c.r, c.g, c.b, 255); }

engine::LabelPtr menuLabel(const std::string& text, float size) {
  auto label = engine::Label::create(text, ui::FontName, size);
  label->setTextColor(opaque(ui::FontColor));
  return label;
}

}  // namespace

// ---- Style ----------------------------------------------------------------------

ListSelectStyle ListSelectStyle::cityTemplate() {
  ListSelectStyle s;
  s.withOkCancel();
  return s;
}

// Two columns and no buttons; an owner adds those it needs with the with...() calls.
ListSelectStyle ListSelectStyle::listTemplate() {
  ListSelectStyle s;
  s.hasTopLabel = false;
  s.rowLabelX = {0.1f, 0.65f};
  return s;
}

// Each button is anchored at its own lower corner, so both keep 10 units from the panel's edges
// whatever their width. The positions are computed here from viewWidth(), so set the style's size
// before calling this.
ListSelectStyle& ListSelectStyle::withOkCancel() {
  buttons.push_back({MENU_OK, "确定", engine::Vec2(10, 10), engine::Vec2(0, 0)});
  buttons.push_back({MENU_CANCEL, "取消", engine::Vec2(viewWidth() - 10, 10), engine::Vec2(1, 0)});
  return *this;
}

// The same two places with the buttons swapped. Handlers are found by id and not by place, so the
// swap does not affect them.
ListSelectStyle& ListSelectStyle::withCancelOk() {
  buttons.push_back({MENU_CANCEL, "取消", engine::Vec2(10, 10), engine::Vec2(0, 0)});
  buttons.push_back({MENU_OK, "确定", engine::Vec2(viewWidth() - 10, 10), engine::Vec2(1, 0)});
  return *this;
}

ListSelectStyle& ListSelectStyle::withOkOnly() {
  buttons.push_back({MENU_OK, "确定", engine::Vec2(viewWidth() - 10, 10), engine::Vec2(1, 0)});
  return *this;
}

ListSelectStyle& ListSelectStyle::withButton(std::string id, std::string title, engine::Vec2 position,
                                             engine::Vec2 anchor) {
  buttons.push_back({std::move(id), std::move(title), position, anchor});
  return *this;
}

// ---- Row ----------------------------------------------------------------------------

MenuItem::MenuItem(std::weak_ptr<ListSelectMenu> menu, std::size_t index, MenuRow row, const ListSelectStyle& style,
                   engine::Size size)
    : menu_(std::move(menu)), index_(index), row_(std::move(row)), style_(style) {
  // Set in the constructor because init() reads the size back to place the lines and labels.
  setContentSize(size);
}

bool MenuItem::init() {
  if (!TouchNode::init()) return false;
  // The list under the row must still see the drag.
  setSwallowTouches(false);
  setAnchorPoint(engine::Vec2(0, 0));
  const engine::Size size = getContentSize();

  auto lines = engine::DrawNode::create();
  // The inner lines stand where the header cells divide (the row and the
  // header start at the same x); the outer ones a little inside the edges.
  const float xs[] = {2, style_.rowLines[0] * size.width, style_.rowLines[1] * size.width, size.width - 2};
  for (float x : xs) lines->drawLine(engine::Vec2(x, 2), engine::Vec2(x, size.height - 2), ui::GrayColor, 1.5f);
  addChild(lines);

  // rowLabelX decides the number of columns. A row with fewer labels gets empty ones, and surplus
  // labels are not drawn.
  for (std::size_t i = 0; i < style_.rowLabelX.size(); ++i) {
    const std::string text = i < row_.labels.size() ? row_.labels[i] : std::string();
    auto label = menuLabel(text, ui::FontSmallSize);
    // The first column starts at its x and runs to the right; the others are centred on theirs.
    label->setAnchorPoint(i == 0 ? engine::Vec2(0, 0.5f) : engine::Vec2(0.5f, 0.5f));
    label->setPosition(style_.rowLabelX[i] * size.width, size.height / 2);
    addChild(label);
    labels_.push_back(label);
  }
  return true;
}

engine::LabelPtr MenuItem::label(std::size_t column) const {
  return column < labels_.size() ? labels_[column] : nullptr;
}

// The row holds its menu weakly, because the menu already owns the row through the list; a strong
// pointer would keep both alive for good. Once the menu is gone, the choice is dropped.
void MenuItem::choose() {
  if (auto menu = menu_.lock()) menu->chooseRow(index_);
}

// A touch that dragged the list is a scroll and must not choose the row under it.
void MenuItem::onClick(const ui::TouchEvent&) {
  if (!isDragged()) choose();
}

// Double and long clicks choose the row as a click does, but a touch that moved is ruled out as
// well.
void MenuItem::onDoubleClick(const ui::TouchEvent&) {
  if (!isTouchMoved() && !isDragged()) choose();
}

void MenuItem::onLongClick(const ui::TouchEvent&) {
  if (!isTouchMoved() && !isDragged()) choose();
}

// ---- Frame ----------------------------------------------------------------------------

ListSelectMenu::ListSelectMenu(ListSelectStyle style) : style_(std::move(style)) {}

// The list and labels exist only after this has succeeded, so rows cannot be set from a
// constructor.
bool ListSelectMenu::init() {
  if (!TouchLayer::init()) return false;
  buildPanel();
  return true;
}

void ListSelectMenu::onTouch(const ui::TouchEvent&) {}

// Creates the whole frame once. Everything inside the panel is placed relative to the panel, so
// moving menuNode_ moves it all together.
void ListSelectMenu::buildPanel() {
  const float w = viewWidth();
  const float h = viewHeight();
  const engine::Size screen = engine::Director::instance().getWinSize();

  menuNode_ = engine::Node::create();
  menuNode_->setName("menuNode");
  addChild(menuNode_);

  // The panel is centred on the screen, in the menu's own space (owners put
  // their menus at the screen's origin).
  panel_ = engine::Node::create();
  panel_->setName("panel");
  panel_->setContentSize(engine::Size(w, h));
  // Half the screen less half the panel: a 480 wide panel on a 960 wide screen starts at x = 240.
  panel_->setPosition(screen.width / 2 - w / 2, screen.height / 2 - h / 2);
  menuNode_->addChild(panel_);

  auto bg = engine::TiledSprite::create(MENU_BG_IMAGE, engine::Size(w, h));
  bg->setAnchorPoint(engine::Vec2(0, 0));
  bg->setPosition(0, 0);
  panel_->addChild(bg);

  // Without this flag topLabel_ stays null, and the top label's setter and getter allow for that.
  if (style_.hasTopLabel) {
    topLabel_ = menuLabel("", ui::FontSize);
    topLabel_->setAnchorPoint(engine::Vec2(0, 1));
    // Clear of the header cells below it.
    topLabel_->setPosition(0.05f * w, h - 5);
    panel_->addChild(topLabel_, 10);
  }

  // Header cells: outlined rectangles side by side from x = 10, on the top
  // of the list, with room round their texts.
  const float lw = listViewWidth();
  auto cells = engine::DrawNode::create();
  float x = 10;
  const float cellBottom = h - 48;
  const float cellHeight = ui::FontSize + 4;
  // Widths are fractions of the list width, laid end to end. With 0.4, 0.3 and 0.3 of a 400 wide
  // list the edges fall at 10, 170, 290 and 410.
  for (float part : style_.headWidths) {
    const float cw = part * lw;
    cells->drawRect(engine::Vec2(x, cellBottom), engine::Vec2(x + cw, cellBottom + cellHeight), ui::BlackColor, 0.5f);
    x += cw;
  }
  panel_->addChild(cells);
  // Text positions are fractions of the whole panel width, unlike the cell widths above, so a
  // change of headWidths usually needs new headTextX values too. All three labels are made even
  // when blank, for setHeaderText() to fill later.
  for (int i = 0; i < 3; ++i) {
    auto label = menuLabel(style_.headTexts[i], ui::FontSize);
    label->setPosition(style_.headTextX[i] * w, cellBottom + cellHeight / 2);
    panel_->addChild(label);
    headLabels_[i] = label;
  }

  // The list, over its ruled background.
  const float lh = listViewHeight();
  // Centres the list in the panel. The header cells start at x = 10, so they line up with the
  // columns only while (w - lw) / 2 is also 10.
  const engine::Vec2 listOrigin((w - lw) / 2, (h - lh) / 2);
  auto listBg = engine::TiledSprite::create(MENU_LIST_BG_IMAGE, engine::Size(lw, lh));
  listBg->setAnchorPoint(engine::Vec2(0, 0));
  listBg->setPosition(listOrigin);
  panel_->addChild(listBg);
  itemsListView_ = engine::widgets::ListView::create();
  itemsListView_->setName("itemsListView");
  itemsListView_->setDirection(engine::widgets::ScrollView::Direction::Vertical);
  itemsListView_->setBounceEnabled(false);
  itemsListView_->setClippingEnabled(true);
  itemsListView_->setContentSize(engine::Size(lw, lh));
  itemsListView_->setPosition(listOrigin);
  panel_->addChild(itemsListView_);

  for (const MenuButtonSpec& spec : style_.buttons) {
    auto button = engine::widgets::Button::create(MENU_BUTTON_IMAGE);
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT));
    button->setAnchorPoint(spec.anchor);
    button->setPosition(spec.position);
    button->setTitleFontName(ui::FontName);
    button->setTitleFontSize(ui::FontSize);
    button->setTitleColor(ui::FontColor);
    button->setTitleText(spec.title);
    button->setName(spec.id);
    button->setPressedActionEnabled(true);
    // The listener outlives this loop, so it captures its own copy of the id.
    const std::string id = spec.id;
    // The menu owns the button and the button owns the listener; a strong pointer here would close
    // a cycle and the menu would never be freed.
    std::weak_ptr<Node> weak = weak_from_this();
    button->addClickEventListener([weak, id](engine::widgets::Widget*) {
      if (auto self = std::static_pointer_cast<ListSelectMenu>(weak.lock())) self->pressButton(id);
    });
    panel_->addChild(button);
    buttons_.emplace_back(spec.id, button);
  }
}

// Replaces the whole list. rows_ and the list items are built in the same order, so one index
// serves chooseRow(), rowNode() and onRowChosen(). The menu must be initialised and held by a
// shared_ptr, since the rows are given a pointer obtained from shared_from_this().
void ListSelectMenu::setRows(std::vector<MenuRow> rows) {
  itemsListView_->removeAllItems();
  rows_ = std::move(rows);
  const engine::Size size(itemWidth(), itemHeight());
  const auto self = std::static_pointer_cast<ListSelectMenu>(shared_from_this());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Each row sits in a plain cell node, and the cell is what the list holds; rowNode() relies on
    // the row being the cell's first child.
    auto cell = engine::Node::create();
    cell->setContentSize(size);
    auto item = engine::make<MenuItem>(self, i, rows_[i], style_, size);
    item->setName("row" + std::to_string(i));
    cell->addChild(item);
    itemsListView_->pushBackCustomItem(cell);
  }
  itemsListView_->refreshView();
  // A new list starts at its first row instead of at the old scroll position.
  itemsListView_->jumpToTop();
}

// Gives null for an index with no item or a cell with no child.
MenuItemPtr ListSelectMenu::rowNode(std::size_t index) const {
  auto cell = itemsListView_->getItem(index);
  if (!cell || cell->getChildren().empty()) return nullptr;
  return std::dynamic_pointer_cast<MenuItem>(cell->getChildren().front());
}

// An index past the end is ignored, which covers a call that comes after the list has become
// shorter.
void ListSelectMenu::chooseRow(std::size_t index) {
  if (index >= rows_.size()) return;
  // The handler may rebuild the rows: hand it a copy.
  const MenuRow row = rows_[index];
  onRowChosen(row, index);
}

void ListSelectMenu::onRowChosen(const MenuRow&, std::size_t) {}

void ListSelectMenu::setHeaderText(int cell, const std::string& text) {
  if (auto label = headerLabel(cell)) label->setString(text);
}

std::string ListSelectMenu::headerText(int cell) const {
  auto label = headerLabel(cell);
  return label ? label->getString() : std::string();
}

// Header cells are counted from 1 to 3, so cell 1 is headLabels_[0]. Other numbers give null,
// which the setter ignores and the getter turns into an empty string.
engine::LabelPtr ListSelectMenu::headerLabel(int cell) const {
  if (cell < 1 || cell > 3) return nullptr;
  return headLabels_[cell - 1];
}

void ListSelectMenu::setTopLabelText(const std::string& text) {
  if (topLabel_) topLabel_->setString(text);
}

std::string ListSelectMenu::topLabelText() const { return topLabel_ ? topLabel_->getString() : std::string(); }

engine::widgets::ButtonPtr ListSelectMenu::button(std::string_view id) const {
  for (const auto& [name, b] : buttons_)
    if (name == id) return b;
  return nullptr;
}

// Keeps one handler per id, and a later call replaces the earlier one, so a derived menu can
// override what its base constructor set. Handlers are stored apart from the buttons and can
// therefore be set before the panel is built.
void ListSelectMenu::setButtonHandler(std::string_view id, std::function<void()> handler) {
  for (auto& [name, fn] : handlers_) {
    if (name == id) {
      fn = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(std::string(id), std::move(handler));
}

void ListSelectMenu::pressButton(std::string_view id) {
  // Keep the menu alive while the handler runs (it may remove it).
  const auto keep = shared_from_this();
  for (const auto& [name, fn] : handlers_) {
    if (name == id) {
      if (fn) {
        // Runs a copy because the handler may itself call setButtonHandler() and replace or move
        // the stored function while it is running.
        const auto copy = fn;
        copy();
      }
      // Leaves at once after the call, since the handler may have changed the list this loop
      // walks.
      return;
    }
  }
}

// Keeps the panel centred on the screen when the menu hangs under a background that is not at the
// origin. For an unscaled background with its lower left corner at (100, 50) the node moves to
// (-100, -50), which cancels the offset. A null background changes nothing.
void ListSelectMenu::pos(const engine::NodePtr& background) {
  if (!background) return;
  menuNode_->setPosition(background->convertToNodeSpace(engine::Vec2(0, 0)));
}

// ---- City form ------------------------------------------------------------------------

CityListMenu::CityListMenu(ListSelectStyle style, std::string topPrefix, std::string confirmEvent)
    : ListSelectMenu(std::move(style)), topPrefix_(std::move(topPrefix)), confirmEvent_(std::move(confirmEvent)) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

// Rebuilding the rows also drops the choice, so OK cannot confirm a city picked from the earlier
// list.
void CityListMenu::initRows() {
  setRows(fillRows());
  clearSelection();
}

void CityListMenu::clearSelection() {
  selection_.reset();
  setTopLabelText("");
}

void CityListMenu::onRowChosen(const MenuRow& row, std::size_t) {
  selection_ = row.key;
  setTopLabelText(topPrefix_ + row.key);
}

// Without a choice OK acts like Cancel: it hides the menu and calls back. With one it confirms the
// city and clears the choice, and does not itself hide the menu or call back.
void CityListMenu::onOk() {
  if (!selection_) {
    hide();
    callCallback();
    return;
  }
  // A copy, so the name stays valid if onConfirm() rebuilds the rows and so resets selection_.
  const std::string city = *selection_;
  onConfirm(city);
  clearSelection();
}

void CityListMenu::onCancel() {
  hide();
  callCallback();
}

// By default raises the event named at construction with the city as its argument; an empty event
// name raises nothing.
void CityListMenu::onConfirm(const std::string& city) {
  if (!confirmEvent_.empty()) core::EventMgr::triggerEvent(confirmEvent_, city);
}

void CityListMenu::callCallback() {
  if (callback_) {
    // Copied first, so the callback may set a new callback_ while it runs.
    const auto copy = callback_;
    copy();
  }
}

// ---- List form ------------------------------------------------------------------------

ListFormMenu::ListFormMenu(ListSelectStyle style) : ListSelectMenu(std::move(style)) {}

// Makes two-column rows keyed by name; a name without a matching value gets an empty second
// column.
void ListFormMenu::initFromList(const std::vector<std::string>& names, const std::vector<std::string>& values) {
  std::vector<MenuRow> rows;
  rows.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    rows.push_back({names[i], {names[i], i < values.size() ? values[i] : std::string()}});
  setRows(std::move(rows));
}

// The header text and result_ change together, so what the player sees is the result. Even an
// empty string counts as a choice here; clearChoice() is the way back to none.
void ListFormMenu::setText1(const std::string& text) {
  setHeaderText(1, text);
  result_ = text;
}

void ListFormMenu::clearChoice() {
  result_.reset();
  setHeaderText(1, "");
}

void ListFormMenu::onRowChosen(const MenuRow& row, std::size_t) { setText1(row.key); }

// Copies the callback before the call for the same reason as in the city form.
void ListFormMenu::callCallback() {
  if (callback_) {
    const auto copy = callback_;
    copy();
  }
}

}  // namespace campaign
