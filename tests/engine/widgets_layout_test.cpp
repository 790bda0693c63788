// Layout files built into widget trees: every type with its properties, the
// search by name, pictures (placeholders for missing ones) and what the bars
// and pictures draw.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/layout/LayoutDesc.h"
#include "engine/sheets/Placeholder.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "widgets_support.h"

using namespace engine;
using namespace engine::widgets;

namespace {

TEST_F(WidgetsTest, TheTestScreenBuildsEveryWidgetWithItsProperties) {
  NodePtr root = loadScreen();
  auto panel = std::dynamic_pointer_cast<Panel>(root);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getName(), "Root");
  EXPECT_EQ(panel->getContentSize(), Size(800, 533));
  EXPECT_FALSE(panel->isTouchEnabled());
  EXPECT_EQ(panel->getBackgroundColor(), std::optional<Color4B>(Color4B(0, 0, 64, 255)));

  auto title = find<Text>(root, "TitleLabel");
  EXPECT_EQ(title->getString(), "装备");
  EXPECT_EQ(title->getFontName(), "隶书");
  EXPECT_EQ(title->getFontSize(), 18);
  EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
  EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_GT(title->getContentSize().width, 0);
  EXPECT_FALSE(title->isTouchEnabled());

  auto ok = find<Button>(root, "OkButton");
  EXPECT_EQ(ok->getContentSize(), Size(80, 40));
  EXPECT_TRUE(ok->isScale9Enabled());
  EXPECT_EQ(ok->getCapInsets(), Rect(4, 4, 32, 12));
  EXPECT_EQ(ok->getTitleText(), "确定");
  EXPECT_EQ(ok->getTitleFontSize(), 16);
  EXPECT_EQ(ok->getTitleColor(), Color3B(0, 0, 0));
  EXPECT_TRUE(ok->isTouchEnabled());

  // No size: the normal picture's.
  auto close = find<Button>(root, "CloseButton");
  EXPECT_EQ(close->getContentSize(), Size(40, 20));
  EXPECT_EQ(close->getLocalZOrder(), 5);

  auto hp = find<LoadingBar>(root, "HpBar");
  EXPECT_EQ(hp->getPercent(), 40);
  EXPECT_EQ(hp->getContentSize(), Size(100, 10));
  EXPECT_EQ(find<LoadingBar>(root, "MpBar")->getDirection(), LoadingBar::Direction::RightToLeft);
  EXPECT_EQ(find<ImageView>(root, "Icon")->getContentSize(), Size(48, 48));

  auto list = find<ListView>(root, "ItemList");
  ASSERT_EQ(list->getItems().size(), 5u);
  EXPECT_FALSE(list->isBounceEnabled());
  EXPECT_TRUE(list->isClippingEnabled());
  EXPECT_EQ(list->getItem(0)->getName(), "Row1");
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 200));

  auto map = find<ScrollView>(root, "MapScroll");
  EXPECT_EQ(map->getDirection(), ScrollView::Direction::Both);
  EXPECT_EQ(map->getInnerContainerSize(), Size(1200, 800));
  EXPECT_EQ(seekNodeByName(root, "MapContent")->getParent(), map->getInnerContainer().get());

  auto field = find<TextField>(root, "NameField");
  EXPECT_EQ(field->getPlaceHolder(), "点击修改主角姓名");
  EXPECT_EQ(field->getMaxLength(), 6);
  EXPECT_EQ(field->getString(), "");

  auto box = find<CheckBox>(root, "QuickDialogCheckBox");
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(box->getContentSize(), Size(24, 24));
}

TEST_F(WidgetsTest, SearchIsDepthFirstInFileOrderAndCanStartAnywhere) {
  NodePtr root = loadScreen();
  // Both equipment slots hold a "ProgressBar": the first in file order wins,
  // and a search inside a slot finds its own.
  EXPECT_EQ(seekNodeByName(root, "ProgressBar")->getTag(), 1);
  EXPECT_EQ(seekNodeByName(seekNodeByName(root, "Slot2"), "ProgressBar")->getTag(), 2);
  EXPECT_EQ(seekNodeByName(root, "Root"), root);
  EXPECT_EQ(seekNodeByName(root, "Nothing"), nullptr);
  EXPECT_EQ(seekNodeByName(nullptr, "Root"), nullptr);
  EXPECT_EQ(seekWidgetByName<Button>(root, "TitleLabel"), nullptr);

  // A higher z-order draws later but does not change the search order.
  NodePtr t = loadLayoutFromString(R"({"version": 1, "root": {"type": "Node", "children": [
      {"type": "Node", "zOrder": 9, "children": [{"type": "Node", "name": "X", "tag": 1}]},
      {"type": "Node", "zOrder": -3, "children": [{"type": "Node", "name": "X", "tag": 2}]}]}})");
  EXPECT_EQ(seekNodeByName(t, "X")->getTag(), 1);
}

TEST_F(WidgetsTest, MissingPicturesArePlaceholdersLoggedOnce) {
  NodePtr first = loadScreen();
  NodePtr second = loadScreen();
  for (const NodePtr& root : {first, second}) {
    auto b = find<Button>(root, "MissingButton");
    ASSERT_NE(b->getShownFace(), nullptr);
    EXPECT_TRUE(isPlaceholder(b->getShownFace()->getFrame()));
    EXPECT_EQ(b->getContentSize(), Size(32, 32));
  }
  EXPECT_EQ(loggedContaining("quelt/ui/no_such_button.png"), 1);
  renderFrame();
  EXPECT_EQ(pixelAt(504, 128), Color4B(255, 0, 255, 255));
}

TEST_F(WidgetsTest, FaultyOrMissingFilesAreLayoutErrors) {
  EXPECT_THROW(loadLayout("quelt/ui/NoSuchScreen.csb"), layout::LayoutError);
  EXPECT_THROW(loadLayoutFromString(R"({"version": 1, "root": {"type": "Slider"}})"), layout::LayoutError);
}

TEST_F(WidgetsTest, BarsShowThePercentFromTheirStartingEnd) {
  NodePtr root = loadScreen();
  renderFrame();
  const Color4B yellow(255, 255, 0, 255), cyan(0, 255, 255, 255), back(0, 0, 64, 255);
  // HpBar, left to right at 40 %: the first 40 points of the (yellow-then-cyan) picture.
  EXPECT_EQ(pixelAt(25, 24), yellow);
  EXPECT_EQ(pixelAt(65, 24), back);
  // MpBar, right to left at 40 %: the last 40 points, cyan.
  EXPECT_EQ(pixelAt(110, 44), cyan);
  EXPECT_EQ(pixelAt(70, 44), back);

  auto hp = find<LoadingBar>(root, "HpBar");
  hp->setPercent(75);
  renderFrame();
  EXPECT_EQ(pixelAt(90, 24), cyan);
  EXPECT_EQ(pixelAt(97, 24), back);

  // Out-of-range and non-numbers stay within 0..100.
  hp->setPercent(150);
  EXPECT_EQ(hp->getPercent(), 100);
  hp->setPercent(std::nanf(""));
  EXPECT_EQ(hp->getPercent(), 0);

  // A nine-slice fill stretches over the filled part instead of cutting.
  auto bar = LoadingBar::create("quelt/ui/bar.png", 50);
  bar->setScale9Enabled(true);
  bar->setContentSize(Size(200, 10));
  EXPECT_EQ(bar->getPicture()->getContentSize(), Size(100, 10));
  bar->setDirection(LoadingBar::Direction::RightToLeft);
  EXPECT_EQ(bar->getPicture()->getPosition(), Vec2(100, 0));
}

TEST_F(WidgetsTest, TheLookOfAWidgetFollowsItsPictureAndSize) {
  NodePtr root = loadScreen();
  renderFrame();
  // The scale-9 button face covers its whole 80 x 40 (centre at 100, 100).
  EXPECT_EQ(pixelAt(62, 82), Color4B(0, 128, 0, 255));
  EXPECT_EQ(pixelAt(137, 117), Color4B(0, 128, 0, 255));
  EXPECT_EQ(pixelAt(58, 100), Color4B(0, 0, 64, 255));
  // The selected check box shows its mark over the box.
  EXPECT_EQ(pixelAt(752, 412), Color4B(255, 0, 0, 255));
  EXPECT_EQ(pixelAt(742, 402), Color4B(255, 255, 255, 255));
  find<CheckBox>(root, "QuickDialogCheckBox")->setSelected(false);
  renderFrame();
  EXPECT_EQ(pixelAt(752, 412), Color4B(255, 255, 255, 255));
}

}  // namespace

namespace {

TEST_F(WidgetsTest, ClippingPanelsFarLargerThanTheScreenOrOffItDrawSafely) {
  // A turned, mirrored clipping list a billion points wide: its clip
  // rectangle does not fit the renderer's integers.
  NodePtr huge = loadLayoutFromString(R"({"version": 1, "root": {"type": "ListView",
      "position": [-142.9, -545], "size": [1e9, 1e9], "anchor": [-0.7, -0.38], "scale": [-0.146, -2.436],
      "rotation": 671.4, "backgroundImage": "quelt/ui/btn_normal.png", "clipping": true}})");
  scene().addChild(huge);
  renderFrame();
  huge->removeFromParent();

  // A clip wholly off the screen hides everything it clips, even what
  // reaches onto the screen.
  auto panel = Panel::create();
  panel->setContentSize(Size(100, 100));
  panel->setPosition(-500, 100);
  panel->setClippingEnabled(true);
  auto wide = ImageView::create("quelt/ui/btn_normal.png");
  wide->setContentSize(Size(800, 100));
  panel->addChild(wide);
  auto second = ImageView::create("quelt/ui/btn_pressed.png");
  second->setContentSize(Size(800, 100));
  panel->addChild(second);
  scene().addChild(panel);
  renderFrame();
  EXPECT_EQ(pixelAt(150, 150), Color4B(0, 0, 0, 255));
}

TEST_F(WidgetsTest, LargeTurnedPicturesDrawWhole) {
  // Turned pictures are drawn as triangles; large ones must not lead the
  // software rasteriser outside the texture, and still cover their area.
  for (float scale : {1.0f, 4.0f}) {
    auto big = ImageView::create();
    big->getPicture()->setFrame(SpriteFrame::create(placeholderTexture(1024, 1024)));
    big->setContentSize(Size(1024, 1024));
    big->setAnchorPoint(Vec2(0.5f, 0.5f));
    big->setPosition(400, 260);
    big->setRotation(30);
    big->setScale(scale);
    scene().addChild(big);
    renderFrame();
    const Color4B c = pixelAt(400, 260);
    EXPECT_TRUE(c == Color4B(255, 0, 255, 255) || c == Color4B(60, 60, 60, 255)) << c;
    EXPECT_NE(pixelAt(20, 20), Color4B(0, 0, 0, 255));
    big->removeFromParent();
  }
}

}  // namespace
