#pragma once
// A text widget: a label in a font at a size and colour, with alignment and
// an optional outline. Without a text-area size it takes the size of its
// text; with one it wraps and aligns inside it.
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Text;
using TextPtr = std::shared_ptr<Text>;

class Text : public Widget {
 public:
  static TextPtr create(const std::string& text = "", const std::string& fontName = "", float fontSize = 20);

  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return label_->getString(); }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return label_->getFontName(); }
  void setFontSize(float size);
  float getFontSize() const { return label_->getFontSize(); }
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return label_->getTextColor(); }
  void setTextHorizontalAlignment(TextHAlignment a);
  void setTextVerticalAlignment(TextVAlignment a);
  // An outline of 1 to 8 pixels; 0 removes it.
  void enableOutline(const Color4B& color, int size);
  void disableOutline();

  // The box to wrap and align in; a zero size goes back to the text's size.
  void setTextAreaSize(const Size& size);
  Size getTextAreaSize() const { return label_->getDimensions(); }

  const LabelPtr& getLabel() const { return label_; }

  // Setting a size sets the text area.
  void setContentSize(const Size& s) override { setTextAreaSize(s); }

 private:
  void fit();
  LabelPtr label_;
};

}  // namespace engine::widgets
