// The unit information view: its frame, the left column, the tab strip, the
// unit list with the step buttons, closing, and the drawing operations the
// tabs share.
#include "battlemap/GeneralInfoView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/BattleServices.h"
#include "battle/GeneralUtils.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/GeneralInfoViewDetail.h"
#include "core/ResMgr.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "rules/Protagonist.h"
#include "ui/UIConst.h"
#include "world/GeneralWorld.h"

namespace battlemap {

using battle::GeneralPtr;
using engine::Vec2;
namespace detail = info_view_detail;

// ---- helpers shared by the view's files ---------------------------------------------

namespace info_view_detail {

// The position is where the anchor point lands in the parent's coordinates, with y growing
// upwards: anchor (0, 1) places the text's top left corner there, (0.5, 0.5) its middle.
engine::LabelPtr addLabel(engine::Node& parent, const std::string& text, float size, const Vec2& anchor,
                          const Vec2& position) {
  auto label = engine::Label::create(text, ui::FontName, size);
  label->setTextColor(engine::Color4B(ui::FontColor));
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  parent.addChild(label);
  return label;
}

// The button comes back without a parent or a listener; the caller adds both.
engine::widgets::ButtonPtr makeButton(const std::string& title, float width, float height, float x, float y) {
  auto button = engine::widgets::Button::create(GeneralInfoView::BUTTON);
  button->setScale9Enabled(true);
  button->setContentSize(engine::Size(width, height));
  button->setTitleFontName(ui::FontName);
  button->setTitleFontSize(ui::FontSmallSize);
  button->setTitleColor(ui::FontColor);
  button->setTitleText(title);
  button->setPosition(x, y);
  return button;
}

// Tries number, then string, then boolean; a value that is none of these gives an empty text.
std::string valueText(const core::Value& value) {
  if (auto n = value.number()) {
    const double d = *n;
    // Whole numbers lose their fraction part: 12.0 reads "12", while 0.25 goes on to to_chars. The
    // bound of 1e15 keeps the cast within long long and within the range where a double holds
    // whole numbers exactly.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits well inside 64 characters.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  if (auto s = value.string()) return *s;
  if (auto b = value.boolean()) return *b ? "true" : "false";
  return {};
}

}  // namespace info_view_detail

namespace {

// The unit's name as the player knows it.
std::string displayName(const battle::General& unit) {
  // The protagonist's unit carries the fixed key PROTAGONIST_UID as its name, so the name to show
  // is read from the world's record instead.
  std::string name = unit.getName();
  if (name == rules::PROTAGONIST_UID) return world::zhujiao().name;
  return name;
}

// isPlayer is asked before isFriend, and whatever is neither counts as the enemy. sideRank asks in
// the same order, so the caption and the place in the unit list agree.
const char* sideText(const battle::General& unit) {
  if (unit.isPlayer()) return "[ 我军 ]";
  if (unit.isFriend()) return "[ 友军 ]";
  return "[ 敌军 ]";
}

int sideRank(const battle::General& unit) {
  if (unit.isPlayer()) return 0;
  if (unit.isFriend()) return 1;
  return 2;
}

// 30 of 120 gives 25. A whole of zero gives an empty bar instead of a division by zero; values
// above the whole are not cut to 100.
float percentOf(double value, double whole) { return whole > 0 ? static_cast<float>(value / whole * 100) : 0.f; }

// Puts a bar with its left end gap px right of a label, centred on the label's line.
void placeBeside(const engine::widgets::LoadingBarPtr& bar, const engine::LabelPtr& label, float gap) {
  // The label's text must be set before this runs, since its width decides where the bar goes.
  // Both must have the same parent, because the label's position is reused as it is.
  const engine::Size s = label->getContentSize();
  const Vec2 p = label->getPosition();
  const Vec2 a = label->getAnchorPoint();
  // Works for any anchor: a label at x = 10 with anchor 0, 20 px wide, and a gap of 5 puts the bar
  // at 35. This is the bar's left end because addProgress anchors bars at the middle of their left
  // side.
  bar->setPosition(p.x + (1 - a.x) * s.width + gap, p.y + (0.5f - a.y) * s.height);
}

// The portrait, one cell high, its top-left corner at the column's.
void fitHead(const engine::SpritePtr& head, float columnHeight) {
  const engine::Size s = head->getContentSize();
  // One factor for both directions keeps the proportions. A picture without height keeps scale 1,
  // as there is nothing to divide by.
  head->setScale(s.height > 0 ? GeneralInfoView::HEAD_HEIGHT / s.height : 1.f);
  head->setAnchorPoint(Vec2(0, 1));
  head->setPosition(0, columnHeight);
}

}  // namespace

// ---- installing ------------------------------------------------------------------------

InfoViewDialogs& infoViewDialogs() {
  // One shared set for the whole program, made at the first call. It is returned by reference, so
  // callers install their openers by writing into it.
  static InfoViewDialogs dialogs;
  return dialogs;
}

void installGeneralInfoView() {
  // The pointer create returns is dropped here; the running scene keeps the view alive as its
  // child.
  battle::generalHooks().openInfoView = [](const GeneralPtr& general) { GeneralInfoView::create(general); };
}

void uninstallGeneralInfoView() {
  battle::generalHooks().openInfoView = nullptr;
  // Resets the dialog openers as well, so they have to be installed again if the view is installed
  // a second time.
  infoViewDialogs() = InfoViewDialogs{};
}

// ---- construction ------------------------------------------------------------------------

GeneralInfoViewPtr GeneralInfoView::create(const GeneralPtr& general) {
  // Needs a unit and a running scene. Without either it logs which one is lacking, the unit first,
  // and returns null, so callers must check the result.
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!general || !scene) {
    engine::logError("unit information view: ", general ? "no running scene" : "no unit");
    return nullptr;
  }
  auto view = engine::make<GeneralInfoView>(general);
  if (view) scene->addChild(view);
  return view;
}

GeneralInfoView::GeneralInfoView(GeneralPtr unit) : general(std::move(unit)) {}

// The order of the steps matters: initBg makes bgNode, to which the later ones attach their parts.
// The left column and the first tab are filled on the way from the unit given to the constructor.
bool GeneralInfoView::init() {
  if (!TouchLayer::init()) return false;
  setName("generalInfoView");
  // The whole battle map, and never less than the screen, so that no touch
  // reaches the map or its buttons while the view is open.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setContentSize(engine::Size(std::max(battle::MapUtils::getMapWidth(), screen.width),
                              std::max(battle::MapUtils::getMapHeight(), screen.height)));
  initBg();
  initTitle();
  initLeft();
  initRight();
  initBottom();
  return true;
}

// The empty body means that a press beside the buttons has no effect; in particular it does not
// close the view.
void GeneralInfoView::onTouch(const ui::TouchEvent&) {}

void GeneralInfoView::onExit() {
  // The army-class sheets of tab 2 go back when the view leaves.
  if (holdsArmySheets_) {
    // The sheets are released in the name of the view itself. shared_from_this needs a living
    // shared owner, so this cannot be moved into the destructor.
    const core::ResMgr::Holder holder = std::static_pointer_cast<const void>(shared_from_this());
    for (const char* id : ARMY_ICON_IDS)
      core::ResMgr::removeSpriteFramesWithFile(std::string("quelt/char/") + id, ".png", holder);
    // Cleared so that leaving a second time does not release the same sheets again.
    holdsArmySheets_ = false;
  }
}

void GeneralInfoView::initBg() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  bgNode = engine::Node::create();
  bgNode->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
  // Centred, and shrunk on a screen too small for it so that it stays inside.
  const float scale = std::min({1.f, screen.width / PANEL_WIDTH, screen.height / PANEL_HEIGHT});
  // The smallest of the three ratios wins, and it is never above 1: a screen half as high as the
  // panel but wide enough gives 0.5.
  bgNode->setScale(scale);
  // The scaled size is what gets centred: a 300 px panel at scale 0.5 on a 200 px screen leaves
  // 50, so it starts at 25.
  bgNode->setPosition((screen.width - scale * PANEL_WIDTH) / 2, (screen.height - scale * PANEL_HEIGHT) / 2);
  addChild(bgNode);
  // Added first, so that the frame and everything attached later is drawn over it.
  bgNode->addChild(engine::TiledSprite::create(MAIN_BG, engine::Size(PANEL_WIDTH, PANEL_HEIGHT)));
  addBlackRect(*bgNode);
}

void GeneralInfoView::initTitle() {
  auto title = engine::Scale9Sprite::create(TITLE_BG);
  title->setContentSize(engine::Size(PANEL_WIDTH, TITLE_HEIGHT));
  title->setAnchorPoint(Vec2(0, 0));
  // y grows upwards, so the strip's bottom edge lies one title height below the panel's top.
  title->setPosition(0, PANEL_HEIGHT - TITLE_HEIGHT);
  bgNode->addChild(title);
  detail::addLabel(*title, "武将资料", ui::FontSmallSize, Vec2(0.5f, 0.5f), Vec2(PANEL_WIDTH / 2, TITLE_HEIGHT / 2));
  addBlackRect(*title);
}

// Creates the column's nodes with empty texts and lets fillLeft at the end supply the figures.
// Heights are subtracted from LEFT_HEIGHT because the column is laid out from the top down.
void GeneralInfoView::initLeft() {
  leftNode = engine::Node::create();
  leftNode->setContentSize(engine::Size(COLUMN_WIDTH, LEFT_HEIGHT));
  leftNode->setPosition(2, PANEL_HEIGHT - TITLE_HEIGHT - LEFT_HEIGHT);
  bgNode->addChild(leftNode);

  generalHeadIcon = engine::Sprite::create(general->getHeadIcon());
  fitHead(generalHeadIcon, LEFT_HEIGHT);
  leftNode->addChild(generalHeadIcon);
  // The x of 0 is only a start: fillLeft moves both labels to the right of the portrait once its
  // scaled width is known.
  generalNameLabel = detail::addLabel(*leftNode, "", ui::FontSmallSize, Vec2(0, 1), Vec2(0, LEFT_HEIGHT - 10));
  generalSideLabel = detail::addLabel(*leftNode, "", ui::FontSmallSize, Vec2(0, 1), Vec2(0, LEFT_HEIGHT - 28));

  // "部队属性": the army line, the level line and the EXP bar.
  const float armyHeight = 1.5f * CELL;
  auto army = engine::Node::create();
  army->setContentSize(engine::Size(COLUMN_WIDTH, armyHeight));
  army->setPosition(0, LEFT_HEIGHT - HEAD_HEIGHT - 10 - armyHeight);
  leftNode->addChild(army);
  addGroupRect("部队属性", *army);
  armyNameLabel = detail::addLabel(*army, "", ui::FontSmallSize, Vec2(0, 1), Vec2(10, armyHeight - 22));
  lvLabel = detail::addLabel(*army, "", ui::FontSmallSize, Vec2(0, 1), Vec2(10, armyHeight - 44));
  // Wide enough for "100/100" and "Max/100".
  Progress exp = addProgress(std::string(), 0, EXP_FG, 56, 16);
  // An empty string, unlike no text at all, makes addProgress create a label. fillLeft writes to
  // that label without checking it for null.
  expProgress = exp.bar;
  expLabel = exp.label;
  // The bar is not placed here, because its place depends on the width of the level text, which
  // fillLeft sets.
  army->addChild(expProgress);

  // "状态": HP and MP bars and the status text.
  const float statusHeight = 5 * CELL;
  auto status = engine::Node::create();
  status->setContentSize(engine::Size(COLUMN_WIDTH, statusHeight));
  // The group hangs directly under the army group, so a change to armyHeight moves it too.
  status->setPosition(0, army->getPositionY() - statusHeight);
  leftNode->addChild(status);
  addGroupRect("状态", *status);
  const float barWidth = 0.6f * COLUMN_WIDTH;
  auto hpCaption = detail::addLabel(*status, "HP", ui::FontSmallSize, Vec2(0, 1), Vec2(10, statusHeight - 22));
  Progress hp = addProgress(std::string(), 0, HP_FG, barWidth, 16);
  hpProgress = hp.bar;
  hpLabel = hp.label;
  status->addChild(hpProgress);
  // Placed once and for all, as the caption beside it does not change with the unit.
  placeBeside(hpProgress, hpCaption, 5);
  auto mpCaption = detail::addLabel(*status, "MP", ui::FontSmallSize, Vec2(0, 1), Vec2(10, statusHeight - 44));
  Progress mp = addProgress(std::string(), 0, MP_FG, barWidth, 16);
  mpProgress = mp.bar;
  mpLabel = mp.label;
  status->addChild(mpProgress);
  placeBeside(mpProgress, mpCaption, 5);
  // Kept as a member because fillLeft replaces the text for each unit shown.
  statusLabel = addTextArea("", 10, statusHeight - 66, 0.8f * COLUMN_WIDTH, 0.7f * statusHeight, Vec2(0, 1), *status);

  fillLeft(general, true);
}

void GeneralInfoView::initRight() {
  rightNode = engine::Node::create();
  rightNode->setContentSize(engine::Size(COLUMN_WIDTH, RIGHT_HEIGHT));
  rightNode->setPosition(PANEL_WIDTH - 2 - COLUMN_WIDTH, PANEL_HEIGHT - TITLE_HEIGHT - RIGHT_HEIGHT);
  bgNode->addChild(rightNode);

  // The tab strip: two wide buttons over three narrow ones.
  struct TabButton {
    const char* title;
    float x, width, y;
  };
  // Both rows of the strip span three cells: 2 x 1.5 above and 3 x 1 below.
  const float half = 0.5f * CELL;
  const float upper = BODY_HEIGHT + half, lower = BODY_HEIGHT;
  const TabButton buttons[5] = {{"武将列传", 0, 1.5f * CELL, upper},
                                {"部队属性", 1.5f * CELL, 1.5f * CELL, upper},
                                {"能力", 0, CELL, lower},
                                {"装备", CELL, CELL, lower},
                                {"策略", 2 * CELL, CELL, lower}};
  // The listeners belong to buttons inside the view. A strong pointer in them would form a cycle
  // and the view would never be freed. weak_from_this also needs the view to be owned by a shared
  // pointer already, so this cannot run in the constructor.
  std::weak_ptr<Node> weak = weak_from_this();
  for (int i = 0; i < 5; ++i) {
    const TabButton& b = buttons[i];
    tabButtons[i] = detail::makeButton(b.title, b.width, half, b.x, b.y);
    // i is captured by value, so each button keeps its own number after the loop has moved on.
    tabButtons[i]->addClickEventListener([weak, i](engine::widgets::Widget*) {
      auto view = std::static_pointer_cast<GeneralInfoView>(weak.lock());
      if (!view) return;
      switch (i) {
        case 0: view->showButton1View(); break;
        case 1: view->showButton2View(); break;
        case 2: view->showButton3View(); break;
        case 3: view->showButton4View(); break;
        default: view->showButton5View(); break;
      }
    });
    rightNode->addChild(tabButtons[i]);
  }

  bodyNode = engine::Node::create();
  bodyNode->setContentSize(engine::Size(BODY_WIDTH, BODY_HEIGHT));
  rightNode->addChild(bodyNode);
  // Comes last, because the tab's content goes into bodyNode. It also sets showButtonViewIndex,
  // which showRight relies on.
  showButton1View();
}

void GeneralInfoView::initBottom() {
  // stepTo walks the list as it is taken here and does not build it anew.
  generals = sortedGenerals();
  auto it = std::find(generals.begin(), generals.end(), general);
  if (it == generals.end()) {
    // Only a shown living unit can be pressed; a unit opened some other way
    // still gets a place, first, so that stepping comes back to it.
    generals.insert(generals.begin(), general);
    it = generals.begin();
  }
  // Counts from 1: the first unit in the list has index 1, and stepTo subtracts 1 again to reach
  // the element.
  generalIndex = static_cast<int>(it - generals.begin()) + 1;

  // The stepping buttons hold four characters clear of their border.
  const float width = 0.2f * PANEL_WIDTH, stepWidth = 0.25f * PANEL_WIDTH, height = 0.5f * CELL;
  std::weak_ptr<Node> weak = weak_from_this();
  // Gives null once the view is gone, so each listener checks before it calls.
  auto self = [weak] { return std::static_pointer_cast<GeneralInfoView>(weak.lock()); };
  prevButton = detail::makeButton("上一武将", stepWidth, height, 10, 10);
  prevButton->addClickEventListener([self](engine::widgets::Widget*) {
    if (auto v = self()) v->showPrevGeneral();
  });
  nextButton = detail::makeButton("下一武将", stepWidth, height, 20 + stepWidth, 10);
  nextButton->addClickEventListener([self](engine::widgets::Widget*) {
    if (auto v = self()) v->showNextGeneral();
  });
  closeButton = detail::makeButton("关闭", width, height, 0.7f * PANEL_WIDTH, 10);
  closeButton->addClickEventListener([self](engine::widgets::Widget*) {
    // v is a strong pointer, so the view outlives its own removal from the scene until close has
    // returned.
    if (auto v = self()) v->close();
  });
  bgNode->addChild(prevButton);
  bgNode->addChild(nextButton);
  bgNode->addChild(closeButton);
}

// ---- the left column -----------------------------------------------------------------------

void GeneralInfoView::showLeft(const GeneralPtr& unit) { fillLeft(unit, false); }

// Writes the unit's figures into the nodes made by initLeft, so it must not run before they exist.
// Without a unit the column keeps what it shows.
void GeneralInfoView::fillLeft(const GeneralPtr& unit, bool opening) {
  if (!unit) return;
  if (!opening) {
    // Skipped on opening, when initLeft has just loaded this portrait. A new picture may have
    // another size, so it has to be fitted again.
    generalHeadIcon->setTexture(unit->getHeadIcon());
    fitHead(generalHeadIcon, LEFT_HEIGHT);
  }
  // The content size is unscaled, hence the factor: a portrait 64 px wide at scale 0.75 puts the
  // texts at 51.
  const float textX = generalHeadIcon->getContentSize().width * generalHeadIcon->getScaleX() + 3;
  generalNameLabel->setPositionX(textX);
  generalSideLabel->setPositionX(textX);
  generalNameLabel->setString(displayName(*unit));
  generalSideLabel->setString(sideText(*unit));

  // The profession, a space, then the terrain with its figure: a terrain "平原" with 110 reads
  // "平原110%".
  armyNameLabel->setString(unit->getProfessionName() + " " + std::string(unit->getTileName()) +
                           std::to_string(unit->getTileAddition()) + "%");
  lvLabel->setString("Lv " + std::to_string(unit->getLevel()) + "  Exp");
  // Must follow the new level text: "Lv 10" is wider than "Lv 9" and pushes the bar to the right.
  placeBeside(expProgress, lvLabel, 5);

  const int cap = battle::GeneralUtils::getPropMaxLimit("exp").value_or(100);
  const world::GeneralExp exp = unit->getCurrentExp();
  // At the level cap the bar counts as full. With a cap of 100, a stored 40 gives 40 percent, and
  // the maximum gives 100 percent.
  const int expValue = exp.isMax() ? cap : exp.value();
  expProgress->setPercent(percentOf(expValue, cap));
  // On opening the experience reads as stored ("Max" at the level cap); a
  // unit stepped to reads as a number.
  expLabel->setString(opening ? exp.toString() + "/" + std::to_string(cap)
                              : std::to_string(expValue) + "/" + std::to_string(cap));

  // A unit with 45 of 60 HP gets a bar of 75 percent.
  hpProgress->setPercent(percentOf(unit->getCurrentHp(), unit->getMaxHp()));
  hpLabel->setString(std::to_string(unit->getCurrentHp()) + "/" + std::to_string(unit->getMaxHp()));
  mpProgress->setPercent(percentOf(unit->getCurrentMp(), unit->getMaxMp()));
  mpLabel->setString(std::to_string(unit->getCurrentMp()) + "/" + std::to_string(unit->getMaxMp()));
  statusLabel->setString(unit->getStatusMgr().getStatusDesc());
}

// ---- tabs --------------------------------------------------------------------------------

void GeneralInfoView::hideAllButtonView() {
  // Tabs are built when first shown, so those not opened yet are null and are passed over.
  for (engine::Node* n : {node1View ? node1View->node.get() : nullptr, node2View ? node2View->node.get() : nullptr,
                          node3View ? node3View->node.get() : nullptr, node4View ? node4View->node.get() : nullptr,
                          node5View ? node5View->node.get() : nullptr})
    if (n) n->setVisible(false);
}

// Each call adds another container over the same area, so only one of them may be visible at a
// time; hideAllButtonView sees to that.
engine::NodePtr GeneralInfoView::newBody() {
  auto node = engine::Node::create();
  node->setContentSize(engine::Size(BODY_WIDTH, BODY_HEIGHT));
  bodyNode->addChild(node);
  return node;
}

// Builds the tab once but fills it at every showing, because the unit may have changed by stepping
// since the last time.
void GeneralInfoView::showButton1View() {
  hideAllButtonView();
  showButtonViewIndex = 1;
  if (!node1View) buildProfileTab();
  fillProfileTab();
  node1View->node->setVisible(true);
}

void GeneralInfoView::showButton2View() {
  hideAllButtonView();
  showButtonViewIndex = 2;
  if (node2View) {
    fillArmyTab(false);
  } else {
    // Unlike in the other tabs, no fill follows the first build, so buildArmyTab has to leave the
    // tab filled by itself.
    buildArmyTab();
  }
  node2View->node->setVisible(true);
}

void GeneralInfoView::showButton3View() {
  hideAllButtonView();
  showButtonViewIndex = 3;
  // The build must come first: node3View is null until then, and its node is used below.
  if (!node3View) buildAbilitiesTab();
  fillAbilitiesTab();
  node3View->node->setVisible(true);
}

void GeneralInfoView::showButton4View() {
  hideAllButtonView();
  showButtonViewIndex = 4;
  // Stays built while other tabs are shown; only the content is renewed when the player comes
  // back.
  if (!node4View) buildEquipTab();
  fillEquipTab();
  node4View->node->setVisible(true);
}

void GeneralInfoView::showButton5View() {
  hideAllButtonView();
  showButtonViewIndex = 5;
  if (!node5View) buildMagicTab();
  fillMagicTab();
  node5View->node->setVisible(true);
}

// Shows the current tab once more so that it is filled for the new unit, and the player stays on
// the tab chosen before.
void GeneralInfoView::showRight() {
  switch (showButtonViewIndex) {
    case 1: showButton1View(); break;
    case 2: showButton2View(); break;
    case 3: showButton3View(); break;
    case 4: showButton4View(); break;
    default: showButton5View(); break;
  }
}

// ---- the unit list -------------------------------------------------------------------------

battle::GeneralList GeneralInfoView::sortedGenerals() {
  battle::GeneralList list;
  // Entries that asGeneral does not turn into a general come back null and are left out.
  for (const auto& unit : battle::MapUtils::getAllGenerals())
    if (GeneralPtr g = battle::asGeneral(unit)) list.push_back(g);
  const int cols = battle::MapUtils::getCols();
  std::stable_sort(list.begin(), list.end(), [cols](const GeneralPtr& a, const GeneralPtr& b) {
    const int sa = sideRank(*a), sb = sideRank(*b);
    if (sa != sb) return sa < sb;
    // Within a side the order is row by row, then by column. With 20 columns, row 2 column 20
    // gives 60 and row 3 column 1 gives 61, so cells on the grid never share a number.
    return a->getRow() * cols + a->getCol() < b->getRow() * cols + b->getCol();
  });
  return list;
}

void GeneralInfoView::stepTo(int index) {
  if (generals.empty()) return;
  const int n = static_cast<int>(generals.size());
  // Wraps at both ends. With five units, index 0 becomes 5 and index 6 becomes 1. The added n is
  // needed because % keeps the sign of a negative number: -1 % 5 is -1.
  generalIndex = ((index - 1) % n + n) % n + 1;
  // Set before showRight, because the tabs' fill methods take no argument and have to find the new
  // unit here.
  general = generals[generalIndex - 1];
  showLeft(general);
  showRight();
}

void GeneralInfoView::showPrevGeneral() { stepTo(generalIndex - 1); }
void GeneralInfoView::showNextGeneral() { stepTo(generalIndex + 1); }

// Ends the scene's hold on the view, which may have been the last one, so a caller needs its own
// pointer to go on using it.
void GeneralInfoView::close() { removeFromParent(); }

// ---- drawing operations -----------------------------------------------------------------------

void GeneralInfoView::addBlackRect(engine::Node& node) {
  // The size is read once, so the node must have its final size before the frame is added; a later
  // resize does not move the lines.
  const engine::Size s = node.getContentSize();
  auto draw = engine::DrawNode::create();
  draw->drawRect(Vec2(1, 1), Vec2(s.width - 1, s.height - 1), ui::BlackColor, 0.5f);
  node.addChild(draw);
}

void GeneralInfoView::addGroupRect(const std::string& tile, engine::Node& node) {
  const engine::Size s = node.getContentSize();
  const float w = s.width, h = s.height;
  auto caption = detail::addLabel(node, tile, ui::FontSmallSize, Vec2(0, 1), Vec2(10, h));
  // The frame is left open where the caption stands: a text 48 px wide leaves the top line free
  // from x = 10 to 58.
  const float gapEnd = 10 + caption->getContentSize().width;
  auto draw = engine::DrawNode::create();
  // The path starts left of the caption, runs down, along the bottom and up the right side, and
  // ends at the caption's right end. Closing it would draw a line through the title.
  draw->drawPoly({Vec2(10, h - 8), Vec2(4, h - 8), Vec2(4, 4), Vec2(w - 8, 4), Vec2(w - 8, h - 8), Vec2(gapEnd, h - 8)},
                 false, ui::GrayColor, LINE_WIDTH);
  node.addChild(draw);
}

void GeneralInfoView::addLines(engine::Node& node, const LineArgs& args) {
  // A width or height in args replaces the node's own, for lines around an area of another size.
  const float w = args.width.value_or(node.getContentSize().width);
  const float h = args.height.value_or(node.getContentSize().height);
  const Vec2 bottomLeft(1, 1), topLeft(1, h - 1), topRight(w - 1, h - 1), bottomRight(w - 1, 1);
  auto draw = engine::DrawNode::create();
  if (args.left) draw->drawLine(bottomLeft, topLeft, ui::GrayColor, LINE_WIDTH);
  if (args.top) draw->drawLine(topLeft, topRight, ui::GrayColor, LINE_WIDTH);
  if (args.right) draw->drawLine(topRight, bottomRight, ui::GrayColor, LINE_WIDTH);
  if (args.bottom) draw->drawLine(bottomRight, bottomLeft, ui::GrayColor, LINE_WIDTH);
  node.addChild(draw);
}

GeneralInfoView::Progress GeneralInfoView::addProgress(const std::optional<std::string>& text, float percent,
                                                       const std::string& image, float width, float height) {
  Progress out;
  out.bar = engine::widgets::LoadingBar::create(image, percent);
  out.bar->setScale9Enabled(true);
  out.bar->setCapInsets(engine::Rect(0, 0, 8, 8));
  out.bar->setContentSize(engine::Size(width, height));
  out.bar->setAnchorPoint(Vec2(0, 0.5f));
  // Without a text the returned label is null. The bar has no parent yet in either case; the
  // caller attaches it.
  if (text)
    out.label = detail::addLabel(*out.bar, *text, ui::FontSmallSize - 2, Vec2(0.5f, 0.5f), Vec2(width / 2, height / 2));
  LineArgs lines;
  lines.left = lines.top = true;
  addLines(*out.bar, lines);
  return out;
}

// The returned label is a child of the box, so it can be given new text later while the box and
// its lines stay as they are.
engine::LabelPtr GeneralInfoView::addTextArea(const std::string& text, float x, float y, float width, float height,
                                              const Vec2& anchor, engine::Node& parent) {
  auto node = engine::Node::create();
  node->setContentSize(engine::Size(width, height));
  node->setAnchorPoint(anchor);
  node->setPosition(x, y);
  parent.addChild(node);
  // The text wraps 4 px short of the box, which leaves 2 px on each side: a box 100 px wide wraps
  // at 96.
  auto label = engine::Label::create(text, ui::FontName, ui::FontSmallSize - 2,
                                     engine::Size(width - 4, 0.8f * height));
  label->setTextColor(engine::Color4B(ui::FontColor));
  label->setAnchorPoint(Vec2(0, 1));
  label->setPosition(2, height - 2);
  node->addChild(label);
  LineArgs lines;
  lines.left = lines.top = true;
  addLines(*node, lines);
  return label;
}

}  // namespace battlemap
