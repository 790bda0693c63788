#pragma once
// Screen layouts: the game loads its screens by paths such as
// "quelt/ui/Dialog.csb"; the files at those paths are JSON documents in our
// own layout format (the README's "Screen layout files" section describes it).
// This reads one into a plain description tree: a root widget, its children,
// and for each widget what its type needs. Turning the tree into nodes and
// widgets is the widget kit's work.
//
// Reading is strict, so that a fault in a hand-written layout shows at once:
// an unknown type or key, or a value of the wrong kind or out of range, is a
// LayoutError naming the file and the widget path ("Root/LeftButton").
// Several widgets may share a name (the equipment slots repeat theirs); that
// is allowed and only noted in LayoutDesc::notes.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layout {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A layout nesting widgets deeper than this is refused.
inline constexpr int kMaxDepth = 64;

enum class WidgetType { Node, Panel, Button, Text, ImageView, LoadingBar, ListView, ScrollView, TextField, CheckBox };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class BarDirection { LeftToRight, RightToLeft };
enum class ScrollDirection { Vertical, Horizontal, Both };

// The type's name as the files write it ("Button"); nullptr-free.
const char* widgetTypeName(WidgetType t);

struct Point {
  float x = 0;
  float y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  float width = 0;
  float height = 0;
  bool operator==(const Size&) const = default;
};

// Cap insets: the stretchable centre of a nine-slice image, in image pixels
// from its top-left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const Rect&) const = default;
};

struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  bool operator==(const Color&) const = default;
};

struct WidgetDesc {
  WidgetType type = WidgetType::Node;
  std::string name;
  int tag = -1;  // -1: no tag

  // Placement in the parent: position in points from the parent's bottom-left
  // corner (y up) of the point `anchor` (fractions of the widget's own size).
  Point position;
  Size size;
  Point anchor;
  float scaleX = 1;
  float scaleY = 1;
  float rotation = 0;  // degrees, clockwise
  bool visible = true;
  int zOrder = 0;
  int opacity = 255;
  Color color;
  std::optional<bool> touchEnabled;  // absent: the widget's own default

  // Images. ImageView and LoadingBar: image. Button: normal, pressed, disabled.
  // CheckBox: box and check mark. Panel, ListView, ScrollView: background.
  std::string image;
  std::string normalImage;
  std::string pressedImage;
  std::string disabledImage;
  std::string boxImage;
  std::string checkImage;
  std::string backgroundImage;
  bool scale9 = false;
  Rect capInsets;

  // Text, Button titles, TextField.
  std::string text;
  std::string fontName;  // empty: the text layer's default font
  float fontSize = 20;
  Color textColor;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  int outlineSize = 0;  // 0: no outline
  Color outlineColor{0, 0, 0};
  std::string placeholder;
  int maxLength = 0;  // 0: no limit

  // LoadingBar.
  float percent = 100;
  BarDirection barDirection = BarDirection::LeftToRight;

  // Panel, ListView, ScrollView.
  std::optional<Color> backgroundColor;  // absent: no colour fill
  int backgroundOpacity = 255;
  bool clipping = false;  // ListView and ScrollView clip unless told otherwise

  // ListView, ScrollView.
  Size innerSize;  // the scrolled content; the view's own size when not given
  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  float itemMargin = 0;
  bool bounce = true;

  // CheckBox.
  bool selected = false;

  std::vector<WidgetDesc> children;  // in file order (the order they are added)

  // Depth-first search of this subtree, this widget first, children in order.
  const WidgetDesc* find(std::string_view widgetName) const;
};

struct LayoutDesc {
  std::string file;  // as given to the loader
  WidgetDesc root;
  // Remarks that are not errors: every name that several widgets share, with their paths.
  std::vector<std::string> notes;

  const WidgetDesc* find(std::string_view widgetName) const { return root.find(widgetName); }
};

// Reads a layout from its text; `label` names it in error messages.
LayoutDesc parseLayout(std::string_view json, const std::string& label = "layout");
// Reads a layout file through the resource search paths ("quelt/ui/Dialog.csb").
LayoutDesc loadLayout(const std::string& path);

}  // namespace engine::layout
