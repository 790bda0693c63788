#pragma once
// What a player sees of a screen's texts, measured on the node tree: every
// shown label's drawn picture (its inked pixels, not its layout box) must
// lie inside its box (the nearest enclosing node with a size: the row, the
// cell, the bar, the button; a button's title clear of its border), inside
// its own wrap box when it has one, keep
// clear of every line drawn in that box, overlap no other label of the same box, and be
// drawn at 12 px or more; no two shown buttons may overlap.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

namespace text_fit {

inline constexpr float kMinFontPx = 12;
// Half a pixel of give on every test: anti-aliased edges are not faults.
inline constexpr float kGive = 0.5f;
// A button's title stays on its face: clear of the border its picture draws
// along the left and right edges.
inline constexpr float kButtonBorder = 3;

inline engine::Rect worldRect(const engine::Node& node, const engine::Rect& r) {
  return node.nodeToWorldTransform().applyRect(r);
}

inline engine::Rect contentRect(const engine::Node& node) {
  return worldRect(node, engine::Rect(engine::Vec2(0, 0), node.getContentSize()));
}

inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.getMinX() >= outer.getMinX() - kGive && inner.getMaxX() <= outer.getMaxX() + kGive &&
         inner.getMinY() >= outer.getMinY() - kGive && inner.getMaxY() <= outer.getMaxY() + kGive;
}

inline engine::Rect shrunk(const engine::Rect& r, float by) {
  return engine::Rect(r.getMinX() + by, r.getMinY() + by, std::max(0.f, r.size.width - 2 * by),
                      std::max(0.f, r.size.height - 2 * by));
}

// The inked part of a label's picture in world space; zero size when nothing is drawn.
inline engine::Rect inkRect(engine::Label& label) {
  auto tex = label.getTexture();
  if (!tex) return {};
  const int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (tex->getPixel(x, y).a >= 64) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // The picture's top-left is the content box's top-left; pixel rows run down.
  const float top = label.getContentSize().height;
  const engine::Rect local(static_cast<float>(x0), top - static_cast<float>(y1 + 1), static_cast<float>(x1 - x0 + 1),
                           static_cast<float>(y1 - y0 + 1));
  return worldRect(label, local);
}

inline bool shown(const engine::Node& node) {
  for (const engine::Node* n = &node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// The box a label is judged against: the nearest enclosing node with a size,
// passing over the text widget that only wraps the label.
inline const engine::Node* boxOf(const engine::Label& label) {
  for (const engine::Node* n = label.getParent(); n; n = n->getParent()) {
    if (dynamic_cast<const engine::widgets::Text*>(n)) continue;
    const engine::Size s = n->getContentSize();
    if (s.width > 0 && s.height > 0) return n;
  }
  return nullptr;
}

inline void collect(const engine::NodePtr& node, std::vector<engine::LabelPtr>& labels,
                    std::vector<engine::widgets::ButtonPtr>& buttons) {
  if (!node->isVisible()) return;
  if (auto label = std::dynamic_pointer_cast<engine::Label>(node); label && !label->getString().empty())
    labels.push_back(label);
  if (auto button = std::dynamic_pointer_cast<engine::widgets::Button>(node)) buttons.push_back(button);
  for (const auto& child : node->getChildren()) collect(child, labels, buttons);
}

inline std::string quoted(const engine::Label& label) { return "\"" + label.getString() + "\""; }

inline std::string rectText(const engine::Rect& r) {
  std::ostringstream out;
  out << "[" << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".." << r.getMaxY() << "]";
  return out.str();
}

// Every fault of the shown part of the tree under `root`, one line each.
inline std::vector<std::string> faultsOf(const engine::NodePtr& root) {
  std::vector<engine::LabelPtr> labels;
  std::vector<engine::widgets::ButtonPtr> buttons;
  collect(root, labels, buttons);
  std::vector<std::string> faults;

  struct Placed {
    engine::LabelPtr label;
    engine::Rect ink;
    const engine::Node* box;
  };
  std::vector<Placed> placed;
  for (const auto& label : labels) {
    const engine::Rect ink = inkRect(*label);
    if (ink.size.width <= 0) continue;
    const engine::Rect own = contentRect(*label);
    const engine::Size size = label->getContentSize();
    const float scale = size.height > 0 ? own.size.height / size.height : 1;
    const float px = label->getFontSize() * scale;
    if (px + 0.01f < kMinFontPx)
      faults.push_back(quoted(*label) + " is drawn at " + std::to_string(px) + " px");
    const engine::Size dims = label->getDimensions();
    if ((dims.width > 0 || dims.height > 0) && !inside(ink, own))
      faults.push_back(quoted(*label) + " " + rectText(ink) + " leaves its wrap box " + rectText(own));
    const engine::Node* box = boxOf(*label);
    if (!box) continue;
    const engine::Rect boxRect = contentRect(*box);
    if (!inside(ink, boxRect))
      faults.push_back(quoted(*label) + " " + rectText(ink) + " leaves its box " + rectText(boxRect));
    // (A button holds its face and title in a node of its own size.)
    if (dynamic_cast<const engine::widgets::Button*>(box) ||
        dynamic_cast<const engine::widgets::Button*>(box->getParent())) {
      const engine::Rect face(boxRect.getMinX() + kButtonBorder, boxRect.getMinY(),
                              std::max(0.f, boxRect.size.width - 2 * kButtonBorder), boxRect.size.height);
      if (!inside(ink, face))
        faults.push_back(quoted(*label) + " " + rectText(ink) + " runs onto the border of its button " +
                         rectText(boxRect));
    }
    // Lines drawn in the same box (column lines, cell frames) must neither
    // run through it nor touch it: a pixel of clearance across the line.
    // (A frame line may end where a caption in its gap begins.)
    for (const auto& child : box->getChildren()) {
      auto lines = std::dynamic_pointer_cast<engine::DrawNode>(child);
      if (!lines || !lines->isVisible()) continue;
      const engine::AffineTransform t = lines->nodeToWorldTransform();
      for (const auto& [a, b] : lines->lineSegments()) {
        const engine::Vec2 p = t.apply(a), q = t.apply(b);
        const engine::Rect seg(std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y));
        const bool vertical = seg.size.width < 0.01f, horizontal = seg.size.height < 0.01f;
        const bool touches =
            (vertical && seg.getMinX() > ink.getMinX() - 1 && seg.getMinX() < ink.getMaxX() + 1 &&
             seg.getMaxY() > ink.getMinY() && seg.getMinY() < ink.getMaxY()) ||
            (horizontal && seg.getMinY() > ink.getMinY() - 1 && seg.getMinY() < ink.getMaxY() + 1 &&
             seg.getMaxX() > ink.getMinX() && seg.getMinX() < ink.getMaxX());
        if (touches) {
          faults.push_back(quoted(*label) + " " + rectText(ink) + " touches a line " + rectText(seg));
          break;
        }
      }
    }
    placed.push_back({label, ink, box});
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j)
      if (placed[i].box == placed[j].box && shrunk(placed[i].ink, kGive).intersects(shrunk(placed[j].ink, kGive)))
        faults.push_back(quoted(*placed[i].label) + " runs into " + quoted(*placed[j].label));

  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const engine::Rect a = contentRect(*buttons[i]), b = contentRect(*buttons[j]);
      if (shrunk(a, kGive).intersects(shrunk(b, kGive)))
        faults.push_back("buttons \"" + buttons[i]->getTitleText() + "\" " + rectText(a) + " and \"" +
                         buttons[j]->getTitleText() + "\" " + rectText(b) + " overlap");
    }
  return faults;
}

}  // namespace text_fit
