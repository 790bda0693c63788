// The panel kit both home-base screens are built from: the panel's place and
// size, the bottom buttons of each screen, the scrolling lists of rows and
// the rows' gestures on the virtual clock, Close, and the end of the
// screens' event registrations.
#include "homebase_support.h"

#include "core/EventConst.h"
#include "engine/Director.h"

namespace homebase_test {
namespace {

using homebase::HomePanel;
using homebase::ListRow;
namespace Kit = homebase::PanelKit;

// A row that counts its actions.
class CountingRow : public ListRow {
 public:
  // Not owned. It must point at a live counter before the row can be touched, since action()
  // writes through it without a check.
  int* count = nullptr;

 protected:
  void action() override { ++*count; }
};

// Each call of panelWithRows() overwrites `list`, so the member stands for the newest panel only.
// `actions` keeps counting across panels until a test sets it back to 0.
class PanelKitTest : public HomeBaseTest {
 protected:
  // A bare panel with one list of `n` counting rows.
  std::shared_ptr<HomePanel> panelWithRows(int n) {
    auto panel = place(engine::make<HomePanel>());
    panel->initBg();
    list = panel->buildListGroup("名称|数值", 10, 1.1f * Kit::ListViewWidth, Kit::ListViewWidth);
    std::vector<homebase::ListRowPtr> rows;
    for (int i = 0; i < n; ++i) {
      auto row = engine::make<CountingRow>();
      row->name = "行" + std::to_string(i);
      row->count = &actions;
      // Each column is a text with its place as a fraction of the row width, here 5% and 50%.
      row->build(Kit::ListViewWidth, Kit::ItemHeight, {{row->name, 0.05f}, {std::to_string(i), 0.5f}},
                 {2, 2 + 0.4f * Kit::ListViewWidth, Kit::ListViewWidth - 2});
      rows.push_back(row);
    }
    // The rows go in as one batch, then one frame runs before a caller measures positions or taps.
    HomePanel::fillList(*list, rows);
    advanceFrames(1);
    return panel;
  }

  engine::widgets::ListViewPtr list;
  int actions = 0;
};

TEST_F(PanelKitTest, BothScreensShareOnePanelCentredWithTheirOwnButtons) {
  auto equip = place(homebase::EquipView::create([] {}));
  auto shop = place(homebase::ShopView::create([] {}));
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  struct Case {
    std::shared_ptr<HomePanel> panel;
    // The checks compare by index, so the captions stand in the order in which each screen holds
    // its buttons, not from left to right: the shop's Close comes first although it is the
    // rightmost.
    std::vector<std::pair<std::string, float>> buttons;  // caption, left edge in the bottom row
  };
  // The left edges are fractions of the 672 wide panel. On the equipment screen they are whole
  // steps of a button width of 67.2: 1, 3, 4, 5 and 7 steps, so the third button starts at 4 *
  // 67.2 = 268.8. The shop's are 0.85, 0.13 and 0.61 of the width, for example 0.13 * 672 = 87.36.
  const std::vector<Case> cases{
      {equip, {{"确定", 67.2f}, {"攻击序", 201.6f}, {"防御序", 268.8f}, {"智力序", 336}, {"关闭", 470.4f}}},
      {shop, {{"关闭", 571.2f}, {"购买", 87.36f}, {"卖出", 409.92f}}},
  };
  for (const Case& c : cases) {
    const engine::Size size = c.panel->bg->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 672);
    EXPECT_FLOAT_EQ(size.height, 384);
    const engine::Vec2 corner = c.panel->bg->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, (screen.width - 672) / 2);
    EXPECT_FLOAT_EQ(corner.y, (screen.height - 384) / 2);
    // Fatal on a mismatch, because the loop below indexes the panel's buttons by the expected
    // count.
    ASSERT_EQ(c.panel->buttons.size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      const auto& b = c.panel->buttons[i];
      EXPECT_EQ(b->getTitleText(), c.buttons[i].first);
      // The bounding box is in the coordinates of the button's parent, so these numbers don't
      // depend on the screen size. The tolerance absorbs float rounding of the fractions.
      EXPECT_NEAR(b->getBoundingBox().origin.x, c.buttons[i].second, 1e-3) << c.buttons[i].first;
      EXPECT_FLOAT_EQ(b->getBoundingBox().origin.y, 10);
      EXPECT_NEAR(b->getContentSize().width, 67.2, 1e-3);
      EXPECT_FLOAT_EQ(b->getContentSize().height, 24);
    }
  }
  // The id is read from the view itself, so the check holds whichever general the screen picks at
  // first.
  EXPECT_EQ(equip->titleLabel->getString(), "更换装备【" + equip->selectedGeneralId + "】");
  EXPECT_EQ(shop->title->getString(), "银两" + std::to_string(gd().getMoney()));
}

TEST_F(PanelKitTest, RowsAreLaidOutInEntryOrderAndEightScroll) {
  panelWithRows(9);
  const auto rows = rowsOf<CountingRow>(*list);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(columns(*rows[3]), (std::vector<std::string>{"行3", "3"}));
  EXPECT_NEAR(rows[0]->getContentSize().height, 288.0 / 7, 1e-4);
  // The first row stands at the top of the list, the next one under i
  const float top = list->convertToWorldSpace(engine::Vec2(0, Kit::ListViewHeight)).y;
  // y grows upwards, so a row's top edge is at its local y of ItemHeight. Comparing world
  // positions covers the scroll offset as well as the row's place inside the list.
  EXPECT_NEAR(rows[0]->convertToWorldSpace(engine::Vec2(0, Kit::ItemHeight)).y, top, 1e-3);
  EXPECT_NEAR(rows[1]->convertToWorldSpace(engine::Vec2(0, Kit::ItemHeight)).y, top - Kit::ItemHeight, 1e-3);
  EXPECT_LT(list->minOffset().y, 0);  // nine rows are more than the seven the list shows

  // Refilling with fewer rows shows them from the top again.
  HomePanel::fillList(*list, {rows[0], rows[1]});
  // `rows` still owns the nine rows, so the two put back are live objects although fillList()
  // replaced the list's contents.
  EXPECT_EQ(rowsOf<CountingRow>(*list).size(), 2u);
  EXPECT_FLOAT_EQ(list->minOffset().y, 0);
}

TEST_F(PanelKitTest, GesturesOnARowRunItsActionOnceAndDragsNone) {
  struct Case {
    const char* what;
    std::function<void(engine::Vec2)> gesture;
    int expected;
  };
  // A gesture leaves the finger up when it ends; the wait for a late single tap comes in the loop
  // below. The double tap has to count once and not as two single taps, and lifting the finger
  // after a long press must not add a second action.
  const std::vector<Case> cases{
      {"single tap", [this](engine::Vec2 p) { tap(p.x, p.y); }, 1},
      {"double tap",
       [this](engine::Vec2 p) {
         tap(p.x, p.y);
         advance(0.1);
         tap(p.x, p.y);
       },
       1},
      {"long press",
       [this](engine::Vec2 p) {
         touchDown(p.x, p.y);
         advance(0.6);
         touchUp(p.x, p.y);
       },
       1},
      {"quick flick",
       [this](engine::Vec2 p) {
         touchDown(p.x, p.y);
         for (int i = 1; i <= 4; ++i) touchMove(p.x, p.y + 15.f * i);
         touchUp(p.x, p.y + 60);
       },
       0},
      {"drag held into a long press",
       [this](engine::Vec2 p) {
         touchDown(p.x, p.y);
         // The finger moves only 4 units in all before it rests for 0.6 s. Even so small a move
         // has to rule out the long press.
         for (int i = 1; i <= 4; ++i) touchMove(p.x, p.y + 1.f * i);
         advance(0.6);
         touchUp(p.x, p.y + 4);
       },
       0},
  };
  for (const Case& c : cases) {
    // A fresh panel for each case, so a list scrolled by one drag can't shift the row that the
    // next case touches.
    auto panel = panelWithRows(9);
    actions = 0;
    c.gesture(centreOf(*rowsOf<CountingRow>(*list)[1]));
    // A single tap counts only after the time for a second one has passed. Without this wait the
    // first case would still read 0, and a wrong late action after a drag would go unseen.
    advance(0.4);
    EXPECT_EQ(actions, c.expected) << c.what;
    // Takes the old panel off the scene before the next one is put at the same place.
    panel->removeFromParent();
  }
}

TEST_F(PanelKitTest, DraggingARowScrollsTheList) {
  panelWithRows(9);
  const engine::Vec2 p = centreOf(*rowsOf<CountingRow>(*list)[0]);
  const float before = list->getInnerContainerPosition().y;
  touchDown(p.x, p.y);
  // Upward moves of 10 units, 50 in all. The list starts at its lowest offset with row 0 on top,
  // so pulling the rows up raises the offset towards 0.
  for (int i = 1; i <= 5; ++i) touchMove(p.x, p.y + 10.f * i);
  touchUp(p.x, p.y + 50);
  advance(0.4);
  EXPECT_GT(list->getInnerContainerPosition().y, before);
  EXPECT_EQ(actions, 0);
}

TEST_F(PanelKitTest, AnEmptyListShowsItsFrameAndATapThereDoesNothing) {
  auto panel = panelWithRows(0);
  EXPECT_TRUE(list->getItems().empty());
  // Caption and frame are the group's own children.
  bool caption = false;
  // Each label among the children overwrites the result, so the check holds only while the column
  // caption is the last label in the group.
  for (const auto& child : list->getParent()->getChildren())
    if (auto label = std::dynamic_pointer_cast<engine::Label>(child)) caption = label->getString() == "名称|数值";
  EXPECT_TRUE(caption);
  tapNode(*list);
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(PanelKitTest, CloseCallsBackThenHidesAndKeepsTheScreen) {
  int closed = 0;
  bool visibleWhenCalled = false;
  // Declared ahead of the assignment because the callback captures the variable by reference and
  // reads it when Close is pressed. A capture by value would hold a null pointer.
  std::shared_ptr<homebase::EquipView> view;
  view = place(homebase::EquipView::create([&] {
    ++closed;
    visibleWhenCalled = view->isVisible();
  }));
  view->show();
  advanceFrames(1);
  const std::string title = view->titleLabel->getString();
  const auto generals = namesOf<homebase::WjItem>(*view->wjListView);
  // The callback has to run while the screen is still visible; hiding comes after it.
  pressButton(*view, "关闭");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(visibleWhenCalled);
  EXPECT_FALSE(view->isVisible());
  // A hidden screen takes no touches.
  pressButton(*view, "关闭");
  EXPECT_EQ(closed, 1);
  // Showing again rebuilds the contents from unchanged game data, so title and generals must come
  // out the same.
  view->show();
  EXPECT_EQ(view->titleLabel->getString(), title);
  EXPECT_EQ(namesOf<homebase::WjItem>(*view->wjListView), generals);
}

TEST_F(PanelKitTest, HandlersLastFromConstructionUntilExit) {
  namespace EC = core::EventConst;
  auto equip = place(homebase::EquipView::create([] {}));
  auto shop = place(homebase::ShopView::create([] {}));
  // Hidden screens still count as registered below: the handlers are tied to the object and not to
  // its visibility.
  equip->setVisible(false);
  shop->setVisible(false);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PUT_EQUIP_TO_WJ), 1u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_GENERAL_SELECTED), 1u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::BUY_ITEM), 1u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::SELL_ITEM), 1u);
  // The home base's exit ends them, hidden or not; leaving the scene later changes nothing more.
  equip->unregisterHandlers();
  shop->unregisterHandlers();
  EXPECT_FALSE(equip->handlers);
  for (auto e : {EC::UI_GENERAL_SELECTED, EC::PUT_EQUIP_TO_WJ, EC::PUT_EQUIP1_TO_LIST, EC::PUT_EQUIP2_TO_LIST,
                 EC::PUT_EQUIP3_TO_LIST, EC::BUY_ITEM, EC::SELL_ITEM})
    EXPECT_EQ(core::EventMgr::handlerCount(e), 0u) << e;
  // The registrations are already gone here, so leaving the scene has to cope with a second
  // ending.
  equip->removeFromParent();
  shop->removeFromParent();
  EXPECT_TRUE(reportedErrors().empty());

  // A screen that leaves the scene without the call leaves no handler behind.
  auto again = place(homebase::ShopView::create([] {}));
  again->removeFromParent();
  EXPECT_EQ(core::EventMgr::handlerCount(EC::BUY_ITEM), 0u);
}

}  // namespace
}  // namespace homebase_test
