// The list-select menu on the virtual clock: its frame, the five visible rows
// and the scrolling, the row gestures, and the city and list forms with their
// OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "engine/Director.h"
#include "list_support.h"

namespace list_test {
namespace {

using campaign::CityListMenu;
using campaign::ListFormMenu;
using campaign::ListSelectMenu;
using campaign::ListSelectStyle;
using campaign::MenuRow;

std::vector<MenuRow> cityRows(int n) {
  static const char* names[] = {"襄阳", "北平", "天水", "成都", "洛阳", "许昌", "建业", "长安"};
  std::vector<MenuRow> rows;
  for (int i = 0; i < n; ++i) rows.push_back({names[i], {names[i], std::to_string(i * 3), "15"}});
  return rows;
}

// The frame alone, counting what its rows' gestures choose.
class CountingMenu : public ListSelectMenu {
 public:
  CountingMenu() : ListSelectMenu(ListSelectStyle::cityTemplate()) {}
  std::vector<std::string> chosen;

 protected:
  void onRowChosen(const MenuRow& row, std::size_t) override { chosen.push_back(row.key); }
};

// A city menu over fixed rows; its confirm event is "test_city".
class TestCityMenu : public CityListMenu {
 public:
  TestCityMenu() : CityListMenu(ListSelectStyle::cityTemplate(), "从", "test_city") {}
  std::vector<MenuRow> next = cityRows(3);

 protected:
  std::vector<MenuRow> fillRows() override { return next; }
};

class ListMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    core::EventMgr::reset();
  }
  void TearDown() override {
    core::EventMgr::reset();
    MenuTest::TearDown();
  }
  template <typename T, typename... Args>
  std::shared_ptr<T> addMenu(Args&&... args) {
    auto menu = engine::make<T>(std::forward<Args>(args)...);
    scene().addChild(menu, 100);
    return menu;
  }
};

TEST_F(ListMenu, FrameIsCentredWithTheTemplateGeometry) {
  auto menu = addMenu<CountingMenu>();
  menu->setRows(cityRows(2));
  const engine::Size screen = engine::Director::instance().getWinSize();

  // Panel 240 x 288 centred on the screen.
  const engine::Vec2 origin = panelPoint(*menu, 0, 0);
  EXPECT_FLOAT_EQ(origin.x, screen.width / 2 - 120);
  EXPECT_FLOAT_EQ(origin.y, screen.height / 2 - 144);

  // List 220 x 192 at (10, 48); rows 220 x 38.4 from the top.
  auto list = menu->itemsListView();
  EXPECT_EQ(list->getPosition(), engine::Vec2(10, 48));
  EXPECT_EQ(list->getContentSize(), engine::Size(220, 192));
  auto row0 = menu->rowNode(0);
  ASSERT_TRUE(row0);
  EXPECT_FLOAT_EQ(row0->getContentSize().width, 220);
  EXPECT_FLOAT_EQ(row0->getContentSize().height, 38.4f);
  const engine::Vec2 rowTop = row0->convertToWorldSpace(engine::Vec2(0, 38.4f));
  EXPECT_NEAR(rowTop.y, origin.y + 240, 0.01);

  // Row labels: name left-aligned from 44, value and third column centred at 143 and 198.
  struct LabelCase {
    std::size_t column;
    float x;
    float anchorX;
    const char* text;
  };
  for (const LabelCase& c : {LabelCase{0, 44, 0, "襄阳"}, LabelCase{1, 143, 0.5f, "0"}, LabelCase{2, 198, 0.5f, "15"}}) {
    auto label = row0->label(c.column);
    ASSERT_TRUE(label) << c.column;
    EXPECT_NEAR(label->getPosition().x, c.x, 0.01) << c.column;
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, c.anchorX) << c.column;
    EXPECT_EQ(label->getString(), c.text) << c.column;
  }

  // Header texts in the middles of their cells (60, 147.6, 208.8) at y 250;
  // the top label's top-left at (12, 283), clear of the cells below it.
  for (int cell = 1; cell <= 3; ++cell) {
    const float xs[] = {60, 147.6f, 208.8f};
    EXPECT_NEAR(menu->headerLabel(cell)->getPosition().x, xs[cell - 1], 0.01);
    EXPECT_FLOAT_EQ(menu->headerLabel(cell)->getPosition().y, 250);
  }
  ASSERT_TRUE(menu->topLabel());
  EXPECT_EQ(menu->topLabel()->getPosition(), engine::Vec2(12, 283));
  EXPECT_EQ(menu->topLabel()->getAnchorPoint(), engine::Vec2(0, 1));
  // Its whole line clears the top of the header cells (288 - 48 + 20), even
  // with the silver written in it.
  menu->setTopLabelText("银两800");
  EXPECT_GE(menu->topLabel()->getBoundingBox().getMinY(), 260);

  // OK's bottom-left corner at (10, 10), Cancel's bottom-right corner at (230, 10).
  auto ok = menu->button(campaign::MENU_OK);
  auto cancel = menu->button(campaign::MENU_CANCEL);
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->getTitleText(), "确定");
  EXPECT_EQ(cancel->getTitleText(), "取消");
  EXPECT_EQ(ok->getBoundingBox().origin, engine::Vec2(10, 10));
  EXPECT_FLOAT_EQ(cancel->getBoundingBox().getMaxX(), 230);
  EXPECT_FLOAT_EQ(cancel->getBoundingBox().getMinY(), 10);

  // The list-form frame: no top label, name at 0.1 of the row and value at 0.65.
  auto listForm = engine::make<ListFormMenu>(ListSelectStyle::listTemplate().withCancelOk());
  scene().addChild(listForm);
  listForm->initFromList({"大地图存档1"}, {});
  EXPECT_FALSE(listForm->topLabel());
  EXPECT_NEAR(listForm->rowNode(0)->label(0)->getPosition().x, 22, 0.01);
  EXPECT_NEAR(listForm->rowNode(0)->label(1)->getPosition().x, 143, 0.01);
  EXPECT_FALSE(listForm->rowNode(0)->label(2));
  EXPECT_EQ(listForm->button(campaign::MENU_CANCEL)->getBoundingBox().origin, engine::Vec2(10, 10));
  EXPECT_FLOAT_EQ(listForm->button(campaign::MENU_OK)->getBoundingBox().getMaxX(), 230);
}

TEST_F(ListMenu, PosKeepsThePanelCentredOverAScrolledBackground) {
  auto background = engine::Node::create();
  background->setContentSize(engine::Size(1920, 1920));
  background->setPosition(-480, -624);
  scene().addChild(background);
  auto menu = engine::make<CountingMenu>();
  background->addChild(menu);
  menu->pos(background);
  const engine::Size screen = engine::Director::instance().getWinSize();
  const engine::Vec2 origin = panelPoint(*menu, 0, 0);
  EXPECT_FLOAT_EQ(origin.x, screen.width / 2 - 120);
  EXPECT_FLOAT_EQ(origin.y, screen.height / 2 - 144);
}

TEST_F(ListMenu, SevenRowsShowFiveAndScrollWithoutBouncing) {
  auto menu = addMenu<CountingMenu>();
  menu->setRows(cityRows(7));
  auto list = menu->itemsListView();
  const engine::Vec2 listBottom = panelPoint(*menu, 10, 48);
  const engine::Vec2 listTop = panelPoint(*menu, 10, 240);
  auto shown = [&](std::size_t i) {
    const float y = centreOf(*menu->rowNode(i)).y;
    return y > listBottom.y && y < listTop.y;
  };
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(shown(i), i < 5) << i;

  // A long drag upwards ends exactly at the bottom of the list and stays there.
  const engine::Vec2 start = centreOf(*menu->rowNode(3));
  touchDown(start.x, start.y);
  for (int k = 1; k <= 10; ++k) touchMove(start.x, start.y + 30 * k);
  touchUp(start.x, start.y + 300);
  advance(0.5);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(shown(i), i >= 2) << i;
  EXPECT_TRUE(menu->chosen.empty()) << "the drag chose the row it started on";

  // And a long drag downwards ends exactly at the top.
  const engine::Vec2 back = centreOf(*menu->rowNode(4));
  touchDown(back.x, back.y);
  for (int k = 1; k <= 10; ++k) touchMove(back.x, back.y - 30 * k);
  touchUp(back.x, back.y - 300);
  advance(0.5);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, list->minOffset().y);
  EXPECT_NEAR(list->minOffset().y, 192 - 7 * 38.4, 0.01);
  EXPECT_TRUE(menu->chosen.empty()) << "the drag chose the row it started on";

  // Rows scrolled out of the window take no taps; the seventh, scrolled in, does.
  menu->chosen.clear();
  const engine::Vec2 hiddenRow = centreOf(*menu->rowNode(6));
  tap(hiddenRow.x, hiddenRow.y);
  settle();
  EXPECT_TRUE(menu->chosen.empty());
}

TEST_F(ListMenu, TheWheelScrollsARowANotchChoosesNothingAndTheBarShowsWhere) {
  auto menu = addMenu<CountingMenu>();
  menu->setRows(cityRows(8));
  auto list = menu->itemsListView();
  const float top = list->minOffset().y;
  const float viewHeight = list->getContentSize().height;
  const engine::Vec2 over = centreOf(*menu->rowNode(0));
  // At the top the thumb stands at the top of the track, 5/8 of it long.
  EXPECT_NEAR(list->verticalThumb().getMaxY(), viewHeight, 0.01);
  EXPECT_NEAR(list->verticalThumb().size.height, viewHeight * 5 / 8, 0.01);

  struct Case {
    float lines;
    float offset;  // rows scrolled from the top after the turn
  };
  // Down a row, down two more (past the end it stops), back up past the top.
  for (const Case& c : {Case{-1, 1}, Case{-2, 3}, Case{-1, 3}, Case{5, 0}}) {
    EXPECT_TRUE(wheel(over.x, over.y, c.lines)) << c.lines;
    EXPECT_NEAR(list->getInnerContainerPosition().y, top + c.offset * list->wheelStep(), 0.01) << c.lines;
  }
  EXPECT_NEAR(list->wheelStep(), 38.4, 0.01);
  wheel(over.x, over.y, -3);
  EXPECT_NEAR(list->verticalThumb().getMinY(), 0, 0.01) << "at the bottom the thumb ends the track";
  settle();
  EXPECT_TRUE(menu->chosen.empty());

  // Beside the list the wheel meets the menu's layer, which takes it from
  // whatever lies behind and scrolls nothing.
  const engine::Vec2 beside = panelPoint(*menu, 5, 100);
  EXPECT_FALSE(wheel(beside.x, beside.y, 1));
  EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 0.01);
  // A list that fits its view shows no bar and lets the wheel pass.
  menu->setRows(cityRows(3));
  EXPECT_EQ(list->verticalThumb().size.height, 0);
  EXPECT_FALSE(wheel(over.x, over.y, -1));
}

TEST_F(ListMenu, GesturesChooseARowAtMostOnceEach) {
  auto menu = addMenu<CountingMenu>();
  menu->setRows(cityRows(3));
  const engine::Vec2 p = centreOf(*menu->rowNode(1));

  struct Case {
    const char* what;
    std::function<void()> gesture;
    int chosenBeforeSettling;
    int chosenAfter;
  };
  const std::vector<Case> cases = {
      {"a tap reports when the double-tap window closes", [&] { tap(p.x, p.y); }, 0, 1},
      {"a tap that moved still chooses",
       [&] {
         touchDown(p.x, p.y);
         for (int k = 1; k <= 3; ++k) touchMove(p.x + k, p.y);
         touchUp(p.x + 3, p.y);
       },
       0, 1},
      {"a press dragged past the list's threshold chooses nothing, however few its moves",
       [&] {
         touchDown(p.x, p.y);
         touchMove(p.x, p.y + 6);
         touchMove(p.x, p.y + 12);
         touchUp(p.x, p.y + 12);
       },
       0, 0},
      {"a double tap chooses once, at once",
       [&] {
         tap(p.x, p.y);
         advance(0.1);
         tap(p.x, p.y);
       },
       1, 1},
      {"three quick taps choose twice",
       [&] {
         tap(p.x, p.y);
         advance(0.1);
         tap(p.x, p.y);
         advance(0.1);
         tap(p.x, p.y);
       },
       1, 2},
      {"a double tap whose second touch moved chooses nothing",
       [&] {
         tap(p.x, p.y);
         advance(0.1);
         touchDown(p.x, p.y);
         for (int k = 1; k <= 3; ++k) touchMove(p.x + k, p.y);
         touchUp(p.x + 3, p.y);
       },
       0, 0},
      {"a long press chooses before the finger is lifted, and lifting adds nothing",
       [&] {
         touchDown(p.x, p.y);
         advance(0.55);
         EXPECT_EQ(menu->chosen.size(), 1u);
         touchUp(p.x, p.y);
       },
       1, 1},
      {"a long press that moved chooses nothing",
       [&] {
         touchDown(p.x, p.y);
         for (int k = 1; k <= 3; ++k) touchMove(p.x + k, p.y);
         advance(0.55);
         touchUp(p.x + 3, p.y);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    menu->chosen.clear();
    c.gesture();
    EXPECT_EQ(static_cast<int>(menu->chosen.size()), c.chosenBeforeSettling) << c.what;
    settle();
    EXPECT_EQ(static_cast<int>(menu->chosen.size()), c.chosenAfter) << c.what;
    for (const std::string& key : menu->chosen) EXPECT_EQ(key, "北平") << c.what;
    advance(1);
  }
}

TEST_F(ListMenu, CityFormHandsTheChoiceOnOrCloses) {
  auto menu = addMenu<TestCityMenu>();
  int closed = 0;
  std::vector<std::string> raised;
  menu->setCallback([&] { ++closed; });
  core::EventMgr::registerEvent("test_city", [&](const core::EventArgs& a) {
    raised.push_back(std::any_cast<std::string>(a.at(0)));
  });
  menu->initRows();
  menu->show();

  // Choosing shows the prefix and the city; OK raises the event with it and
  // clears the choice; the menu stays shown for its owner to hide.
  tapRow(*menu, 2);
  settle();
  EXPECT_EQ(menu->getCity(), "天水");
  EXPECT_EQ(menu->topLabelText(), "从天水");
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_EQ(raised, std::vector<std::string>{"天水"});
  EXPECT_FALSE(menu->getCity());
  EXPECT_EQ(menu->topLabelText(), "");
  EXPECT_TRUE(menu->isShown());
  EXPECT_EQ(closed, 0);

  // OK without a choice closes.
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(raised.size(), 1u);

  // Choose, Cancel: closed, the choice kept until the owner's next initRows.
  menu->show();
  tapRow(*menu, 0);
  settle();
  tapButton(*menu, campaign::MENU_CANCEL);
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(menu->getCity(), "襄阳");
  EXPECT_EQ(menu->topLabelText(), "从襄阳");
  menu->next = {};
  menu->initRows();
  menu->show();
  EXPECT_FALSE(menu->getCity());
  EXPECT_EQ(menu->topLabelText(), "");
  EXPECT_EQ(menu->rowCount(), 0u);

  // An empty list: the header cells stay, OK closes.
  menu->setText1("城池");
  EXPECT_EQ(menu->headerText(1), "城池");
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(raised.size(), 1u);

  // A hidden menu takes no touches.
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_EQ(closed, 3);
}

TEST_F(ListMenu, ListFormKeepsItsResultAcrossRebuildsAndStrayTouches) {
  auto menu = addMenu<ListFormMenu>(ListSelectStyle::listTemplate().withOkCancel());
  // (The list form's buttons are each copy's own; this test drives the rows only.)
  menu->setHeaderText(1, "名称");
  menu->initFromList({"甲", "乙", "丙"}, {"1", "2"});
  EXPECT_EQ(menu->rowNode(1)->label(1)->getString(), "2");
  EXPECT_EQ(menu->rowNode(2)->label(1)->getString(), "");
  EXPECT_FALSE(menu->result());
  EXPECT_EQ(menu->headerText(1), "名称");

  // A second choice replaces the first.
  tapRow(*menu, 0);
  settle();
  tapRow(*menu, 2);
  settle();
  EXPECT_EQ(menu->result(), "丙");
  EXPECT_EQ(menu->headerText(1), "丙");

  // Other rows: header and result stay.
  menu->initFromList({"丁", "戊"});
  EXPECT_EQ(menu->rowCount(), 2u);
  EXPECT_EQ(menu->result(), "丙");
  EXPECT_EQ(menu->headerText(1), "丙");

  // A touch on the panel beside the rows, and one beside the panel, change nothing.
  const engine::Vec2 beside = panelPoint(*menu, 120, 270);
  tap(beside.x, beside.y);
  tap(5, 5);
  settle();
  EXPECT_TRUE(menu->isShown());
  EXPECT_EQ(menu->result(), "丙");
}

TEST_F(ListMenu, PictureOfACityMenuWithSevenRows) {
  auto menu = addMenu<TestCityMenu>();
  menu->next = cityRows(7);
  menu->setText1("城池");
  menu->setText2("士兵");
  menu->setText3("上限");
  menu->initRows();
  tapRow(*menu, 1);
  settle();
  renderFrame();
  ASSERT_TRUE(saveShot("campaign", "list_menu.png"));
  // The panel's parchment and the list's paper are drawn; the header text is ink.
  const engine::Vec2 panel = panelPoint(*menu, 5, 150);
  const engine::Color4B paper = pixelAt(static_cast<int>(panel.x), static_cast<int>(panel.y));
  EXPECT_GT(paper.r, 150);
  EXPECT_GT(paper.r, paper.b);
  const engine::Vec2 list = panelPoint(*menu, 30, 60);
  const engine::Color4B listPaper = pixelAt(static_cast<int>(list.x), static_cast<int>(list.y));
  EXPECT_GT(listPaper.r + listPaper.g + listPaper.b, paper.r + paper.g + paper.b);
}

}  // namespace
}  // namespace list_test
