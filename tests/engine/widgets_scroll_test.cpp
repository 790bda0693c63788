// List and scroll views: dragging, jumps, programmatic offsets, bounce, and
// the list's item layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "widgets_support.h"

using namespace engine;
using namespace engine::widgets;

namespace {

class ScrollTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    root_ = loadScreen();
    list_ = find<ListView>(root_, "ItemList");
    map_ = find<ScrollView>(root_, "MapScroll");
  }

  // A drag of touch 0 through the points, in steps.
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    touchDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
      touchMove(p.x, p.y);
    }
    touchUp(to.x, to.y);
  }

  float listY() const { return list_->getInnerContainerPosition().y; }

  NodePtr root_;
  ListViewPtr list_;
  ScrollViewPtr map_;
};

TEST_F(ScrollTest, AListStartsAtItsTopAndScrollsByDragWithinItsEnds) {
  // Five rows of 40 in a view of 100 (at y 200..300): the top shows first.
  EXPECT_EQ(list_->minOffset(), Vec2(0, -100));
  EXPECT_FLOAT_EQ(listY(), -100);
  EXPECT_EQ(list_->getItem(0)->getPosition(), Vec2(0, 160));
  EXPECT_EQ(list_->getItem(4)->getPosition(), Vec2(0, 0));

  // Up by 60 from an empty spot of a row: the content follows the finger.
  drag({650, 230}, {650, 290});
  EXPECT_FLOAT_EQ(listY(), -40);
  // Without bounce it stops at the end, and never moves sideways.
  drag({650, 210}, {620, 290});
  EXPECT_EQ(list_->getInnerContainerPosition(), Vec2(0, 0));
  advance(1);
  EXPECT_EQ(list_->getInnerContainerPosition(), Vec2(0, 0));

  list_->jumpToTop();
  EXPECT_FLOAT_EQ(listY(), -100);
  list_->jumpToBottom();
  EXPECT_FLOAT_EQ(listY(), 0);
}

TEST_F(ScrollTest, ADragThatStartsOnARowButtonScrollsTheListAndCancelsThePress) {
  auto button = find<Button>(root_, "RowButton");
  std::vector<std::string> seen;
  button->addTouchEventListener([&](Widget*, TouchEventType t) {
    seen.push_back(t == TouchEventType::Canceled ? "canceled" : t == TouchEventType::Ended ? "ended" : "other");
  });
  int clicks = 0;
  button->addClickEventListener([&](Widget*) { ++clicks; });

  // Row 3 lies at 180..220 on screen with the list at its top; its button at
  // 185..215, of which 200..215 is inside the list's window.
  list_->jumpToTop();
  touchDown(550, 210);
  EXPECT_TRUE(button->isHighlighted());
  touchMove(550, 214);  // within the threshold: still a press
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_FLOAT_EQ(listY(), -100);
  touchMove(550, 240);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_FLOAT_EQ(listY(), -70);
  touchUp(550, 240);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(seen.back(), "canceled");

  // A tap still clicks; so does a tap after the scroll, where the button now is.
  list_->jumpToTop();
  tap(550, 210);
  EXPECT_EQ(clicks, 1);
  // The part of the button outside the window gets nothing.
  tap(550, 190);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, WithBounceTheContentGoesPastAnEdgeAtHalfPaceAndSlidesBack) {
  list_->setBounceEnabled(true);
  list_->jumpToBottom();
  touchDown(650, 230);
  touchMove(650, 250);
  touchMove(650, 270);
  EXPECT_FLOAT_EQ(listY(), 20);  // 40 past the end, followed by half
  touchUp(650, 270);
  advance(ScrollView::kBounceTime);
  EXPECT_FLOAT_EQ(listY(), 0);

  // A new touch stops the slide where it is.
  drag({650, 230}, {650, 270});
  advanceFrames(3);
  touchDown(650, 250);
  const float held = listY();
  advance(0.5);
  EXPECT_FLOAT_EQ(listY(), held);
  touchUp(650, 250);
}

TEST_F(ScrollTest, AScrollViewScrollsBothWaysAndTakesOffsetsFromCode) {
  EXPECT_EQ(map_->minOffset(), Vec2(-800, -600));
  // Its content starts with the top-left corner in view.
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(0, -600));

  map_->setInnerContainerPosition(Vec2(-300, -200));
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(-300, -200));
  EXPECT_EQ(seekNodeByName(root_, "MapContent")->convertToWorldSpace(Vec2(0, 0)), Vec2(-300, 0));

  drag({200, 300}, {150, 330});
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(-350, -170));
  drag({200, 300}, {390, 210}, 8);
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(-160, -260));

  // Drags stop at the edges; offsets from code are taken as they are.
  drag({50, 250}, {390, 390});
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(0, -120));
  map_->setInnerContainerPosition(Vec2(40, -700));
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(40, -700));

  map_->jumpToRight();
  map_->jumpToBottom();
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(-800, 0));
  map_->jumpToLeft();
  map_->jumpToTop();
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollTest, TouchesThatNodesInTheContentLetThroughScrollTheView) {
  // A node in the content that claims touches without swallowing them, as a
  // map's touch node does: both it and the view follow the drag.
  auto spot = Node::create();
  spot->setContentSize(Size(1200, 800));
  int moves = 0;
  auto l = TouchListener::create();
  l->onTouchBegan = [](const Touch&) { return true; };
  l->onTouchMoved = [&](const Touch&) { ++moves; };
  spot->addTouchListener(l);
  map_->getInnerContainer()->addChild(spot);
  map_->setInnerContainerPosition(Vec2(-300, -200));

  drag({200, 300}, {200, 340});
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(map_->getInnerContainerPosition(), Vec2(-300, -160));
}

TEST_F(ScrollTest, ItemsAreLaidOutAgainAsTheyComeAndGo) {
  auto list = ListView::create();
  list->setContentSize(Size(100, 100));
  list->setBounceEnabled(false);
  list->setItemsMargin(5);
  auto row = [](float h) {
    auto p = Panel::create();
    p->setContentSize(Size(100, h));
    return p;
  };
  for (int i = 0; i < 3; ++i) list->pushBackCustomItem(row(30));
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 70));
  EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0, 0));

  // A taller first row: the list grows and still shows its top.
  auto tall = row(50);
  list->insertCustomItem(tall, 0);
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 155));
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -55);
  EXPECT_EQ(tall->getPosition(), Vec2(0, 105));
  EXPECT_EQ(list->getIndex(tall.get()), 0);

  // Scrolled down 30, removing a row keeps that distance as far as the
  // shorter list allows (20: its bottom).
  list->setInnerContainerPosition(Vec2(0, -25));
  list->removeItem(1);
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 120));
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
  list->removeItem(7);
  EXPECT_EQ(list->getItems().size(), 3u);

  // Items are placed by their bounding box, whatever their anchor and scale.
  auto centred = row(20);
  centred->setAnchorPoint(Vec2(0.5f, 0.5f));
  centred->setScale(0.5f);
  list->pushBackCustomItem(centred);
  EXPECT_EQ(centred->getBoundingBox().origin, Vec2(0, 0));

  // A row that changes size takes effect on refresh.
  tall->setContentSize(Size(100, 10));
  list->refreshView();
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));

  // An item that already has a parent is refused.
  auto owned = row(10);
  root_->addChild(owned);
  list->pushBackCustomItem(owned);
  EXPECT_EQ(list->getItems().size(), 4u);

  list->removeAllItems();
  EXPECT_TRUE(list->getItems().empty());
  EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));
}

}  // namespace
