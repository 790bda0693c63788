/*
 * Edits one line of text fed by the platform's keyboard. Attaching registers a handler whose
 * callbacks lead to insert, compose, deleteBackward and endInput; these change the committed or
 * the composing text, and refresh then rebuilds the label from both. At most one box is recorded
 * as focused, and a box taking the keyboard first ends the other's input. Detaching from code, by
 * Return or on exit runs through detach, which differs only in the events it reports.
 */
#include "engine/widgets/TextField.h"

#include "engine/text/Utf8.h"
#include "engine/widgets/Limits.h"

namespace engine::widgets {
namespace {

// The box that has the keyboard, if any.
std::weak_ptr<TextField>& focusedField() {
  // A weak pointer, so holding the focus does not keep a box alive.
  static std::weak_ptr<TextField> field;
  return field;
}

std::string oneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // In UTF-8 these two byte values never occur inside a longer character, so dropping them
    // cannot split one.
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

}  // namespace

TextFieldPtr TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
  TextFieldPtr f = make<TextField>();
  f->setFontName(fontName);
  f->setFontSize(fontSize);
  f->setPlaceHolder(placeholder);
  return f;
}

TextField::TextField() { setTouchEnabled(true); }

TextField::~TextField() {
  // Goes straight to the director because detach calls shared_from_this, which throws once
  // destruction has begun.
  if (attached_ && handler_) Director::instance().detachTextInput(handler_);
}

bool TextField::init() {
  if (!Widget::init()) return false;
  label_ = Label::create("", "", 20);
  addChild(label_);
  refresh();
  return true;
}

void TextField::setString(const std::string& text) {
  std::u32string chars = text::decodeUtf8(oneLine(text));
  // The limit counts code points, not bytes: with a limit of 3, "héllo" becomes "hél", which is 4
  // bytes.
  if (maxLength_ > 0 && chars.size() > static_cast<std::size_t>(maxLength_)) chars.resize(maxLength_);
  text_ = text::encodeUtf8(chars);
  refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = oneLine(text);
  refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
  placeholderColor_ = color;
  refresh();
}

void TextField::setTextColor(const Color4B& color) {
  textColor_ = color;
  refresh();
}

void TextField::setFontName(const std::string& name) {
  label_->setFontName(name);
  refresh();
}

void TextField::setFontSize(float size) {
  label_->setFontSize(boundedFontSize(size));
  refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlignment a) {
  hAlign_ = a;
  refresh();
}

void TextField::setMaxLength(int characters) {
  maxLength_ = characters < 0 ? 0 : characters;
  // Setting the text again cuts what is already there to the new limit, without an event.
  setString(text_);
}

void TextField::setContentSize(const Size& s) {
  // From here on the box keeps the given size instead of following its label.
  sizeSet_ = true;
  Widget::setContentSize(s);
  refresh();
}

void TextField::refresh() {
  if (!label_) return;
  const bool empty = text_.empty() && composing_.empty();
  label_->setString(empty ? placeholder_ : text_ + composing_);
  label_->setTextColor(empty ? placeholderColor_ : textColor_);
  // The raw setter avoids this class's setContentSize, which would mark the size as fixed and call
  // refresh again.
  if (!sizeSet_) setContentSizeRaw(label_->getContentSize());
  const Size& s = getContentSize();
  const float ax = hAlign_ == TextHAlignment::Left ? 0.0f : hAlign_ == TextHAlignment::Center ? 0.5f : 1.0f;
  // Anchor and position share one fraction: centred in a width of 200, the label's middle sits at
  // x 100.
  label_->setAnchorPoint(Vec2(ax, 0.5f));
  label_->setPosition(s.width * ax, s.height / 2);
}

void TextField::report(EventType type) {
  if (!callback_) return;
  // Runs a copy, so a listener that replaces itself through addEventListener does not destroy the
  // function being run.
  auto cb = callback_;
  cb(this, type);
}

void TextField::attachWithIME() {
  if (attached_) return;
  auto self = std::static_pointer_cast<TextField>(shared_from_this());
  if (auto other = focusedField().lock(); other && other != self) other->endInput();
  attached_ = true;
  focusedField() = self;
  handler_ = std::make_shared<TextInputHandler>();
  // The box owns the handler; a strong pointer in its callbacks would form a cycle and neither
  // would be freed.
  std::weak_ptr<TextField> weak = self;
  handler_->onText = [weak](const std::string& s) {
    if (auto f = weak.lock()) f->insert(s);
  };
  handler_->onComposition = [weak](const std::string& s) {
    if (auto f = weak.lock()) f->compose(s);
  };
  handler_->onBackspace = [weak] {
    if (auto f = weak.lock()) f->deleteBackward();
  };
  handler_->onReturn = [weak] {
    if (auto f = weak.lock()) f->endInput();
  };
  Director::instance().attachTextInput(handler_);
  report(EventType::AttachWithIme);
}

void TextField::detachWithIME() { detach(true, false); }

void TextField::endInput() { detach(true, true); }

void TextField::detach(bool reportIt, bool ended) {
  // Makes repeated calls harmless: a second detach reports nothing.
  if (!attached_) return;
  // A listener may drop the last other reference to the box, so this one holds it until both
  // reports are done.
  NodePtr keep = shared_from_this();
  attached_ = false;
  composing_.clear();
  Director::instance().detachTextInput(handler_);
  handler_.reset();
  if (focusedField().lock().get() == this) focusedField().reset();
  // All state is settled before the reports, so a listener sees a detached box and may attach it
  // again.
  refresh();
  if (reportIt) report(EventType::DetachWithIme);
  if (ended) report(EventType::EndInput);
}

void TextField::onExit() { detach(false, false); }

void TextField::insert(const std::string& utf8) {
  // Committed text takes the place of what was being composed.
  composing_.clear();
  std::u32string chars = text::decodeUtf8(text_);
  const std::size_t before = chars.size();
  for (char32_t c : text::decodeUtf8(oneLine(utf8))) {
    if (maxLength_ > 0 && chars.size() >= static_cast<std::size_t>(maxLength_)) break;
    chars.push_back(c);
  }
  // A full box, or input of line breaks alone, adds nothing and sends no InsertText.
  const bool added = chars.size() != before;
  text_ = text::encodeUtf8(chars);
  refresh();
  if (added) report(EventType::InsertText);
}

void TextField::compose(const std::string& utf8) {
  composing_ = oneLine(utf8);
  refresh();
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  std::u32string chars = text::decodeUtf8(text_);
  // Removes a whole code point: "né" becomes "n", two bytes shorter.
  chars.pop_back();
  text_ = text::encodeUtf8(chars);
  refresh();
  report(EventType::DeleteBackward);
}

bool TextField::acceptsTouchAt(const Vec2& worldPoint) const {
  // While attached, the box accepts touches anywhere, so onTouchBegan can hear one outside and end
  // the input.
  return attached_ || Widget::acceptsTouchAt(worldPoint);
}

bool TextField::onTouchBegan(const Touch& touch) {
  if (!isEnabled() || !hitTest(touch.getLocation())) {
    // A touch elsewhere ends the input and goes on to what lies behind.
    getTouchListener()->setSwallowTouches(false);
    endInput();
    return false;
  }
  // Restores the widget's own setting, which an earlier touch outside may have switched off on the
  // listener.
  getTouchListener()->setSwallowTouches(isSwallowTouches());
  return Widget::onTouchBegan(touch);
}

void TextField::onReleasedInside() { attachWithIME(); }

}  // namespace engine::widgets
