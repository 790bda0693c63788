#pragma once
// Small helpers the unit information view's files share: labels in the
// game's font, push buttons on the view's face, and numbers written as the
// records store them.
#include <string>

#include "core/Value.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"

namespace battlemap::info_view_detail {

// A black label in the game's font, placed by `anchor` at `position` in parent.
engine::LabelPtr addLabel(engine::Node& parent, const std::string& text, float size, const engine::Vec2& anchor,
                          const engine::Vec2& position);

// A push button with the view's nine-slice face and a black title of size 14,
// its bottom-left corner at (x, y).
engine::widgets::ButtonPtr makeButton(const std::string& title, float width, float height, float x, float y);

// A record's value as text: a whole number in plain decimal, another number
// in its shortest exact form, a text as it is, nothing for an absent value.
std::string valueText(const core::Value& value);

// Sets a label's text and keeps its place.
inline void setText(const engine::LabelPtr& label, const std::string& text) {
  if (label) label->setString(text);
}

}  // namespace battlemap::info_view_detail
