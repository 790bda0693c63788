/*
 * Checks the layout reader from two sides: a sample screen is loaded from disk and its widget tree
 * compared value by value, and small faulty texts are parsed from memory to compare the errors
 * they raise. The tests on the sample go through a fixture that points the shared FileUtils
 * instance at the test data, since loadLayout is given a relative name. parseLayout takes the text
 * itself, plus a file name that turns up in its messages, so those cases need no such setup.
 * Pointers returned by find lead into the loaded LayoutDesc, which therefore has to outlive them.
 */
#include "engine/layout/LayoutDesc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"

using namespace engine::layout;

namespace {

// FileUtils is one instance shared by the whole test program, so it is reset on both sides of a
// test: before, to start without what an earlier test left, and after, so that the layout root set
// here does not reach later tests.
class LayoutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& fu = engine::FileUtils::instance();
    fu.reset();
    fu.setResourceRoots({std::string(QUELT_TEST_DATA_DIR) + "/engine/layout"});
  }
  void TearDown() override { engine::FileUtils::instance().reset(); }
};

TEST_F(LayoutFixture, ReadsEveryWidgetTypeFromTheSampleScreen) {
  LayoutDesc d = loadLayout("quelt/ui/Sample.csb");
  // The description keeps the name the caller asked for, not the path below the resource root
  // where the file was found.
  EXPECT_EQ(d.file, "quelt/ui/Sample.csb");

  const WidgetDesc& root = d.root;
  EXPECT_EQ(root.type, WidgetType::Panel);
  EXPECT_EQ(root.name, "Root");
  EXPECT_EQ(root.size, (Size{800, 533}));
  ASSERT_TRUE(root.backgroundColor.has_value());
  EXPECT_EQ(*root.backgroundColor, (Color{20, 20, 20}));
  EXPECT_EQ(root.backgroundOpacity, 100);
  // Compared with an optional holding false, not with plain false: the reader keeps "given as
  // false" apart from "not given", and the bare widget at the end of this test has no value here
  // at all.
  EXPECT_EQ(root.touchEnabled, std::optional<bool>(false));
  EXPECT_FALSE(root.clipping);
  // An ASSERT because children.back() is used further down and needs a child to exist.
  ASSERT_EQ(root.children.size(), 9u);

  const WidgetDesc* title = d.find("TitleLabel");
  // find returns null for an unknown name, so this has to stop the test before the pointer is
  // used. The same guard follows the later lookups.
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->type, WidgetType::Text);
  EXPECT_EQ(title->tag, 7);
  EXPECT_EQ(title->position, (Point{400, 500}));
  EXPECT_EQ(title->anchor, (Point{0.5f, 0.5f}));
  EXPECT_EQ(title->text, "装备");
  EXPECT_EQ(title->fontName, "隶书");
  EXPECT_FLOAT_EQ(title->fontSize, 18);
  EXPECT_EQ(title->textColor, (Color{255, 255, 0}));
  EXPECT_EQ(title->hAlign, HAlign::Center);
  EXPECT_EQ(title->vAlign, VAlign::Center);
  EXPECT_EQ(title->outlineSize, 2);
  EXPECT_EQ(title->outlineColor, (Color{255, 0, 0}));

  const WidgetDesc* close = d.find("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->type, WidgetType::Button);
  EXPECT_EQ(close->size, (Size{67.2f, 24}));
  // 0.9 has no exact binary form, so the comparison allows a difference of a few units in the last
  // place.
  EXPECT_FLOAT_EQ(close->scaleX, 0.9f);
  EXPECT_FLOAT_EQ(close->scaleY, 0.9f);
  EXPECT_EQ(close->normalImage, "quelt/general/info_view/button.png");
  EXPECT_EQ(close->pressedImage, "quelt/general/info_view/button.png");
  EXPECT_EQ(close->disabledImage, "quelt/general/info_view/button_off.png");
  EXPECT_TRUE(close->scale9);
  EXPECT_EQ(close->capInsets, (Rect{8, 8, 4, 4}));
  EXPECT_EQ(close->text, "关闭");
  EXPECT_EQ(close->zOrder, 10);

  const WidgetDesc* list = d.find("EquipsListView");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->backgroundImage, "quelt/magic/menu/listview_bg.png");
  EXPECT_FLOAT_EQ(list->itemMargin, 2);
  EXPECT_FALSE(list->bounce);
  EXPECT_TRUE(list->clipping);                // lists clip unless told otherwise
  EXPECT_EQ(list->innerSize, (Size{220, 192}));  // defaults to the view's size
  EXPECT_EQ(list->scrollDirection, ScrollDirection::Vertical);

  const WidgetDesc* scroll = d.find("MapScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->innerSize, (Size{1920, 1440}));
  EXPECT_EQ(scroll->scrollDirection, ScrollDirection::Both);
  EXPECT_FALSE(scroll->clipping);

  const WidgetDesc* field = d.find("NameField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholder, "请输入名字");
  EXPECT_EQ(field->maxLength, 6);
  EXPECT_EQ(field->hAlign, HAlign::Center);

  const WidgetDesc* check = d.find("QuickDialogCheckBox");
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->selected);
  EXPECT_EQ(check->boxImage, "quelt/ui/check_bg.png");
  EXPECT_EQ(check->checkImage, "quelt/ui/check_mark.png");

  // Defaults of a widget that gives nothing but its type.
  const WidgetDesc& bare = root.children.back();
  EXPECT_EQ(bare.type, WidgetType::Text);
  EXPECT_EQ(bare.name, "");
  EXPECT_EQ(bare.tag, -1);
  EXPECT_EQ(bare.anchor, (Point{0, 0}));
  EXPECT_TRUE(bare.visible);
  EXPECT_EQ(bare.opacity, 255);
  EXPECT_EQ(bare.color, (Color{255, 255, 255}));
  EXPECT_FALSE(bare.touchEnabled.has_value());
  EXPECT_FLOAT_EQ(bare.fontSize, 20);
}

TEST_F(LayoutFixture, FindsDepthFirstAndWithinASubtree) {
  LayoutDesc d = loadLayout("quelt/ui/Sample.csb");
  // Two slots hold children of the same names: a search of the whole tree finds
  // the first slot's, a search scoped to a slot finds that slot's own.
  const WidgetDesc* first = d.find("ProgressBar");
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->percent, 35.5f);
  EXPECT_EQ(first->barDirection, BarDirection::RightToLeft);
  EXPECT_EQ(first->capInsets, (Rect{0, 0, 8, 8}));

  const WidgetDesc* fangju = d.find("FangjuNode");
  ASSERT_NE(fangju, nullptr);
  EXPECT_FALSE(fangju->visible);
  EXPECT_EQ(fangju->opacity, 128);
  EXPECT_EQ(fangju->color, (Color{100, 100, 100}));
  const WidgetDesc* second = fangju->find("ProgressBar");
  ASSERT_NE(second, nullptr);
  // Comparing the addresses shows that the scoped search reached another widget, and did not start
  // again from the top of the tree.
  EXPECT_NE(second, first);
  EXPECT_FLOAT_EQ(second->percent, 100);  // default: full
  EXPECT_EQ(second->barDirection, BarDirection::LeftToRight);

  const WidgetDesc* sprite = d.find("WuqiNode")->find("ItemSprite");
  EXPECT_FLOAT_EQ(sprite->scaleX, 1.2f);
  EXPECT_FLOAT_EQ(sprite->scaleY, 0.8f);
  EXPECT_FLOAT_EQ(sprite->rotation, 90);

  EXPECT_EQ(d.find("Root"), &d.root);  // the root itself comes first
  EXPECT_EQ(d.find("NoSuchWidget"), nullptr);

  // Shared names are allowed, and noted with their paths.
  ASSERT_EQ(d.notes.size(), 2u);
  // The notes are compared whole, so their order counts as well as their wording. Within a note
  // the paths follow the tree: WuqiNode, whose children an unscoped search meets first, comes
  // before FangjuNode.
  EXPECT_EQ(d.notes[0], "name \"ItemSprite\" is used by 2 widgets: Root/WuqiNode/ItemSprite Root/FangjuNode/ItemSprite");
  EXPECT_EQ(d.notes[1],
            "name \"ProgressBar\" is used by 2 widgets: Root/WuqiNode/ProgressBar Root/FangjuNode/ProgressBar");
}

// Wraps the text of a root widget in the smallest valid envelope, so that a fault can only lie in
// the widget: {"type": "Node"} becomes {"version": 1, "root": {"type": "Node"}}.
std::string doc(const std::string& root) { return R"({"version": 1, "root": )" + root + "}"; }

// Widget paths are built from names joined by slashes. A child without a name appears as its index
// from zero, so the second child of Root is Root/[1], and a root without a name appears as (root).
TEST(LayoutDesc, FaultsNameTheFileAndTheWidgetPath) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Left open on purpose: each case that uses it adds the children and then closes the array and
  // the object with "]}". The name gives the expected paths their leading Root.
  const std::string panel = R"({"type": "Panel", "name": "Root", "children": [)";
  // A message here is a fragment that must occur somewhere in the error text, so a case spells out
  // only the part it is about. Some numbers are picked for the limit they cross: 256 is one above
  // the highest colour component, 99999999999 does not fit 32 bits, and 1e300 is a valid double
  // but too large for a float.
  const std::vector<Case> cases = {
      {"{", "ui/X.csb: not valid JSON"},
      {"[]", "ui/X.csb: a layout must be a JSON object"},
      {R"({"root": {"type": "Node"}})", "ui/X.csb: \"version\" is missing"},
      {R"({"version": 2, "root": {"type": "Node"}})", "\"version\" must be 1"},
      {R"({"version": 1})", "\"root\" is missing"},
      {R"({"version": 1, "root": {"type": "Node"}, "extra": 1})", "unknown key \"extra\""},
      {doc(R"({"name": "Root"})"), "ui/X.csb: Root: \"type\" is missing"},
      {doc(panel + R"({"type": "Slider", "name": "S"}]})"), "ui/X.csb: Root/S: unknown widget type \"Slider\""},
      {doc(panel + R"({"type": "Node"}, {"type": "Text", "fontSize": "big"}]})"),
       "ui/X.csb: Root/[1]: \"fontSize\" must be a number, not string"},
      {doc(panel + R"({"type": "Text", "name": "T", "fontSize": 0}]})"), "Root/T: \"fontSize\" must be above 0"},
      {doc(panel + R"({"type": "ImageView", "name": "I", "text": "x"}]})"),
       "Root/I: key \"text\" does not apply to a ImageView"},
      {doc(panel + R"({"type": "Button", "name": "B", "titel": "x"}]})"), "Root/B: unknown key \"titel\""},
      {doc(R"({"type": "Node", "position": [1]})"), "(root): \"position\" must be an array of 2 numbers"},
      {doc(R"({"type": "Node", "size": [-1, 2]})"), "\"size\" must not be negative"},
      {doc(R"({"type": "Node", "opacity": 300})"), "\"opacity\" must lie in 0..255"},
      {doc(R"({"type": "Node", "opacity": 0.5})"), "\"opacity\" must be a whole number, not number"},
      {doc(R"({"type": "Node", "tag": 99999999999})"), "\"tag\" must lie in"},
      {doc(R"({"type": "Node", "color": [0, 0, 256]})"), "components must be whole numbers in 0..255"},
      {doc(R"({"type": "Node", "visible": 1})"), "\"visible\" must be true or false, not number"},
      {doc(R"({"type": "Node", "name": 5})"), "\"name\" must be a string, not number"},
      {doc(R"({"type": "Node", "children": {}})"), "\"children\" must be an array"},
      {doc(R"({"type": "Node", "children": [3]})"), "(root)/[0]: a widget must be an object, not number"},
      {doc(R"({"type": "Text", "hAlign": "middle"})"), "\"hAlign\" must be one of \"left\", \"center\", \"right\""},
      {doc(R"({"type": "LoadingBar", "direction": "vertical"})"), "\"direction\" must be one of \"leftToRight\""},
      {doc(R"({"type": "ListView", "direction": "both"})"), "\"direction\" must be one of \"vertical\", \"horizontal\""},
      {doc(R"({"type": "LoadingBar", "percent": 101})"), "\"percent\" must lie in 0..100"},
      {doc(R"({"type": "Button", "capInsets": [0, 0, 8]})"), "\"capInsets\" must be an array of 4 numbers"},
      {doc(R"({"type": "Node", "rotation": 1e300})"), "\"rotation\" is out of range"},
      {doc(R"({"type": "TextField", "maxLength": -1})"), "\"maxLength\" must lie in 0.."},
  };
  // ADD_FAILURE and EXPECT_NE record a failure and carry on, so one run reports every broken case.
  // An exception of another type is not caught here and ends the test as failed.
  for (const auto& c : cases) {
    try {
      parseLayout(c.text, "ui/X.csb");
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

// Without a bound on depth, a reader that calls itself for each level could run out of stack on
// such a text.
TEST(LayoutDesc, RefusesWidgetsNestedWithoutEnd) {
  std::string deep = R"({"type": "Node"})";
  // Each pass wraps the text so far in one more Node, from the inside out. The result is kMaxDepth
  // + 6 widgets deep, counting the innermost, and so past the limit by a clear margin.
  for (int i = 0; i < kMaxDepth + 5; ++i) deep = R"({"type": "Node", "children": [)" + deep + "]}";
  EXPECT_THROW(parseLayout(doc(deep)), LayoutError);
  // A file that cannot be found raises the same exception type as bad content.
  EXPECT_THROW(loadLayout("quelt/ui/None.csb"), LayoutError);
}

}  // namespace
