/*
 * Wraps a single label and keeps the widget's size equal to the label's. Setters that can change
 * the measured text pass the value to the label and then call fit.
 */
#include "engine/widgets/Text.h"

#include <algorithm>

#include "engine/widgets/Limits.h"

namespace engine::widgets {

TextPtr Text::create(const std::string& text, const std::string& fontName, float fontSize) {
  TextPtr t = make<Text>();
  t->setFontName(fontName);
  t->setFontSize(fontSize);
  t->setString(text);
  return t;
}

bool Text::init() {
  if (!Widget::init()) return false;
  label_ = Label::create("", "", 20);
  label_->setAnchorPoint(Vec2(0, 0));
  addChild(label_);
  fit();
  return true;
}

// Uses the raw setter because setContentSize is overridden to set the text area, which calls fit
// again and would never end.
void Text::fit() { setContentSizeRaw(label_->getContentSize()); }

void Text::setString(const std::string& text) {
  label_->setString(text);
  fit();
}

void Text::setFontName(const std::string& name) {
  label_->setFontName(name);
  fit();
}

void Text::setFontSize(float size) {
  label_->setFontSize(boundedFontSize(size));
  fit();
}

// Colour does not alter the measured size, so no fit is needed.
void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

void Text::setTextHorizontalAlignment(TextHAlignment a) {
  label_->setHorizontalAlignment(a);
  fit();
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
  label_->setVerticalAlignment(a);
  fit();
}

void Text::enableOutline(const Color4B& color, int size) {
  if (size <= 0) {
    label_->disableOutline();
  } else {
    // Thickness is capped: 12 becomes 8, while 0 or less removes the outline.
    label_->enableOutline(color, std::min(size, 8));
  }
  fit();
}

void Text::disableOutline() {
  label_->disableOutline();
  fit();
}

void Text::setTextAreaSize(const Size& size) {
  const Size box = boundedTextBox(size);
  label_->setDimensions(box.width, box.height);
  fit();
}

}  // namespace engine::widgets
