#pragma once
// A one-line text box. A tap on it gives it the keyboard: the platform's text
// input (IME included, so Chinese input methods work) goes to it while it is
// attached; the text being composed shows after the text until committed.
// Return, or losing the focus (a touch that begins outside the box, or
// another box taking the keyboard), ends the input: the box lets the keyboard
// go and reports DetachWithIme, then EndInput. Letting it go from code
// reports DetachWithIme only; a box that leaves the screen lets it go without
// a report. A touch outside counts only when it reaches the box's listener
// (nothing in front swallowed it); it is passed on to what lies behind.
//
// The placeholder shows (in grey) while the text is empty. The text never
// holds more than maxLength characters (0: no limit); line breaks typed or
// pasted are dropped.
#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class TextField;
using TextFieldPtr = std::shared_ptr<TextField>;

class TextField : public Widget {
 public:
  enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward, EndInput };
  using Callback = std::function<void(TextField* sender, EventType type)>;

  static TextFieldPtr create(const std::string& placeholder = "", const std::string& fontName = "",
                             float fontSize = 20);

  TextField();
  ~TextField() override;
  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(const Color4B& color);
  void setTextColor(const Color4B& color);
  void setFontName(const std::string& name);
  void setFontSize(float size);
  void setTextHorizontalAlignment(TextHAlignment a);
  // In characters; 0 for no limit. A longer text is cut.
  void setMaxLength(int characters);
  int getMaxLength() const { return maxLength_; }
  void addEventListener(Callback cb) { callback_ = std::move(cb); }

  void attachWithIME();
  void detachWithIME();
  bool isAttached() const { return attached_; }

  const LabelPtr& getLabel() const { return label_; }

  void setContentSize(const Size& s) override;
  void onExit() override;

 protected:
  bool acceptsTouchAt(const Vec2& worldPoint) const override;
  bool onTouchBegan(const Touch& touch) override;
  void onReleasedInside() override;

 private:
  void insert(const std::string& utf8);
  void deleteBackward();
  void compose(const std::string& utf8);
  void endInput();
  void detach(bool report, bool ended);
  void report(EventType type);
  void refresh();

  LabelPtr label_;
  std::string text_;
  std::string composing_;
  std::string placeholder_;
  Color4B textColor_ = Color4B::white();
  Color4B placeholderColor_ = Color4B(166, 166, 166, 255);
  TextHAlignment hAlign_ = TextHAlignment::Left;
  int maxLength_ = 0;
  bool sizeSet_ = false;
  bool attached_ = false;
  std::shared_ptr<TextInputHandler> handler_;
  Callback callback_;
};

}  // namespace engine::widgets
