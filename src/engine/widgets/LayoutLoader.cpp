/*
 * Turns a parsed layout description into a tree of live nodes. The load functions parse and pass
 * the result through buildLayout to buildWidget, which calls itself for the children. For each
 * description makeNode picks the class and sets what is particular to it; buildWidget then applies
 * the shared properties and attaches the children in the way the parent needs. seekNodeByName
 * searches the finished tree by the names set there.
 */
#include "engine/widgets/LayoutLoader.h"

#include <algorithm>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"

namespace engine::widgets {
namespace {

using layout::WidgetDesc;
using layout::WidgetType;

Size sizeOf(const layout::Size& s) { return Size(s.width, s.height); }
Rect rectOf(const layout::Rect& r) { return Rect(r.x, r.y, r.width, r.height); }
Color3B colorOf(const layout::Color& c) { return Color3B(c.r, c.g, c.b); }
// One positive side is enough: 200 by 0 counts as given and is applied with its zero height, while
// 0 by 0 does not count.
bool given(const layout::Size& s) { return s.width > 0 || s.height > 0; }

TextHAlignment hAlignOf(layout::HAlign a) {
  switch (a) {
    case layout::HAlign::Center: return TextHAlignment::Center;
    case layout::HAlign::Right: return TextHAlignment::Right;
    case layout::HAlign::Left: break;
  }
  return TextHAlignment::Left;
}

TextVAlignment vAlignOf(layout::VAlign a) {
  switch (a) {
    case layout::VAlign::Center: return TextVAlignment::Center;
    case layout::VAlign::Bottom: return TextVAlignment::Bottom;
    case layout::VAlign::Top: break;
  }
  return TextVAlignment::Top;
}

void applyPanel(Panel& p, const WidgetDesc& d) {
  // Passed on even when it is 0 by 0, unlike the sizes that given() guards in makeNode.
  p.setContentSize(sizeOf(d.size));
  if (d.backgroundColor) {
    p.setBackgroundColor(colorOf(*d.backgroundColor), static_cast<std::uint8_t>(d.backgroundOpacity));
  }
  p.setBackgroundImageScale9Enabled(d.scale9);
  p.setBackgroundImageCapInsets(rectOf(d.capInsets));
  if (!d.backgroundImage.empty()) p.setBackgroundImage(d.backgroundImage);
  p.setClippingEnabled(d.clipping);
}

// Serves lists as well, since a ListView is a ScrollView. The direction comes first because a
// list's setContentSize lays it out along that axis.
void applyScroll(ScrollView& v, const WidgetDesc& d) {
  switch (d.scrollDirection) {
    case layout::ScrollDirection::Vertical: v.setDirection(ScrollView::Direction::Vertical); break;
    case layout::ScrollDirection::Horizontal: v.setDirection(ScrollView::Direction::Horizontal); break;
    case layout::ScrollDirection::Both: v.setDirection(ScrollView::Direction::Both); break;
  }
  v.setBounceEnabled(d.bounce);
  applyPanel(v, d);
  // For a list this does not last: setItemsMargin in makeNode calls refreshView, which works the
  // inner size out from the items.
  v.setInnerContainerSize(sizeOf(d.innerSize));
}

NodePtr makeNode(const WidgetDesc& d) {
  switch (d.type) {
    case WidgetType::Node: {
      NodePtr n = Node::create();
      n->setContentSize(sizeOf(d.size));
      return n;
    }
    case WidgetType::Panel: {
      auto p = Panel::create();
      applyPanel(*p, d);
      return p;
    }
    case WidgetType::Button: {
      auto b = Button::create();
      b->setScale9Enabled(d.scale9);
      b->setCapInsets(rectOf(d.capInsets));
      b->loadTextures(d.normalImage, d.pressedImage, d.disabledImage);
      // Calling this with 0 by 0 would mark the size as set and shrink the faces to nothing;
      // skipping it keeps the normal picture's size.
      if (given(d.size)) b->setContentSize(sizeOf(d.size));
      b->setTitleFontName(d.fontName);
      b->setTitleFontSize(d.fontSize);
      b->setTitleColor(colorOf(d.textColor));
      if (!d.text.empty()) b->setTitleText(d.text);
      return b;
    }
    case WidgetType::Text: {
      auto t = Text::create(d.text, d.fontName, d.fontSize);
      t->setTextColor(Color4B(colorOf(d.textColor)));
      t->setTextHorizontalAlignment(hAlignOf(d.hAlign));
      t->setTextVerticalAlignment(vAlignOf(d.vAlign));
      if (d.outlineSize > 0) t->enableOutline(Color4B(colorOf(d.outlineColor)), d.outlineSize);
      if (given(d.size)) t->setTextAreaSize(sizeOf(d.size));
      return t;
    }
    case WidgetType::ImageView: {
      auto v = ImageView::create();
      v->setScale9Enabled(d.scale9);
      v->setCapInsets(rectOf(d.capInsets));
      v->loadTexture(d.image);
      if (given(d.size)) v->setContentSize(sizeOf(d.size));
      return v;
    }
    case WidgetType::LoadingBar: {
      auto b = LoadingBar::create();
      b->setScale9Enabled(d.scale9);
      b->setCapInsets(rectOf(d.capInsets));
      b->loadTexture(d.image);
      if (given(d.size)) b->setContentSize(sizeOf(d.size));
      b->setDirection(d.barDirection == layout::BarDirection::RightToLeft ? LoadingBar::Direction::RightToLeft
                                                                           : LoadingBar::Direction::LeftToRight);
      b->setPercent(d.percent);
      return b;
    }
    case WidgetType::ListView: {
      auto v = ListView::create();
      applyScroll(*v, d);
      v->setItemsMargin(d.itemMargin);
      return v;
    }
    case WidgetType::ScrollView: {
      auto v = ScrollView::create();
      applyScroll(*v, d);
      return v;
    }
    case WidgetType::TextField: {
      auto f = TextField::create(d.placeholder, d.fontName, d.fontSize);
      f->setTextColor(Color4B(colorOf(d.textColor)));
      f->setTextHorizontalAlignment(hAlignOf(d.hAlign));
      f->setMaxLength(d.maxLength);
      f->setString(d.text);
      if (given(d.size)) f->setContentSize(sizeOf(d.size));
      return f;
    }
    case WidgetType::CheckBox: {
      auto c = CheckBox::create(d.boxImage, d.checkImage);
      if (given(d.size)) c->setContentSize(sizeOf(d.size));
      c->setSelected(d.selected);
      return c;
    }
  }
  // Reached only by a type that no case handles; buildWidget uses the result without a null test.
  return Node::create();
}

}  // namespace

NodePtr buildWidget(const WidgetDesc& d) {
  NodePtr node = makeNode(d);
  node->setName(d.name);
  node->setTag(d.tag);
  node->setAnchorPoint(Vec2(d.anchor.x, d.anchor.y));
  node->setPosition(d.position.x, d.position.y);
  node->setScale(d.scaleX, d.scaleY);
  node->setRotation(d.rotation);
  node->setVisible(d.visible);
  node->setOpacity(static_cast<std::uint8_t>(d.opacity));
  node->setColor(colorOf(d.color));
  // The setting is optional. When absent, the widget keeps its own default, such as the touch that
  // Button and CheckBox turn on in their constructors.
  if (d.touchEnabled) node->setTouchEnabled(*d.touchEnabled);
  node->setLocalZOrder(d.zOrder);

  // For a list both casts succeed, because ListView derives from ScrollView. The list test below
  // must therefore stay first, or children would enter the inner container without being recorded
  // as items or laid out.
  auto* list = dynamic_cast<ListView*>(node.get());
  auto* scroll = dynamic_cast<ScrollView*>(node.get());
  for (const WidgetDesc& c : d.children) {
    NodePtr child = buildWidget(c);
    if (list != nullptr) {
      // Each call lays the list out again, so the position that a child's description gave it is
      // replaced by its place in the list.
      list->pushBackCustomItem(child);
    } else if (scroll != nullptr) {
      scroll->getInnerContainer()->addChild(child, c.zOrder);
    } else {
      node->addChild(child, c.zOrder);
    }
  }
  return node;
}

NodePtr buildLayout(const layout::LayoutDesc& desc) { return buildWidget(desc.root); }

NodePtr loadLayout(const std::string& path) { return buildLayout(layout::loadLayout(path)); }

NodePtr loadLayoutFromString(std::string_view json, const std::string& label) {
  return buildLayout(layout::parseLayout(json, label));
}

NodePtr seekNodeByName(const NodePtr& root, std::string_view name) {
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  // Children in the order they were added (file order for a layout), not
  // the drawing order that their z-orders give.
  std::vector<NodePtr> children = root->getChildren();
  // Sorts a copy, so the search leaves the parent's own child order unchanged.
  std::stable_sort(children.begin(), children.end(),
                   [](const NodePtr& a, const NodePtr& b) { return a->arrivalOrder() < b->arrivalOrder(); });
  for (const NodePtr& child : children) {
    // A whole subtree is searched before the next sibling. If the first child holds a grandchild
    // named "ok" and the second child is itself "ok", the grandchild is returned.
    if (NodePtr found = seekNodeByName(child, name)) return found;
  }
  return nullptr;
}

}  // namespace engine::widgets
