/*
 * Shows a check picture above a box picture and flips its state on a tap. init makes both
 * pictures, and loadTextures and layout use them untested, so it has to run first. State changes
 * go through onLookChanged, which derives the look from selected_ and the brightness.
 */
#include "engine/widgets/CheckBox.h"

namespace engine::widgets {

CheckBoxPtr CheckBox::create(const std::string& box, const std::string& check) {
  CheckBoxPtr c = make<CheckBox>();
  c->loadTextures(box, check);
  return c;
}

CheckBox::CheckBox() { setTouchEnabled(true); }

bool CheckBox::init() {
  if (!Widget::init()) return false;
  box_ = Picture::create();
  check_ = Picture::create();
  addChild(box_, -2);
  addChild(check_, -1);
  onLookChanged();
  return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& check) {
  box_->setFrame(loadPicture(box));
  check_->setFrame(loadPicture(check));
  layout();
}

void CheckBox::setSelected(bool on) {
  selected_ = on;
  onLookChanged();
}

void CheckBox::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
  layout();
}

void CheckBox::layout() {
  if (!sizeSet_) {
    Size s = box_->getFrameSize();
    // The check's frame gives the size when the box has none.
    if (s == Size()) s = check_->getFrameSize();
    setContentSizeRaw(s);
  }
  box_->setContentSize(getContentSize());
  check_->setContentSize(getContentSize());
}

void CheckBox::onReleasedInside() {
  selected_ = !selected_;
  onLookChanged();
  if (callback_) {
    // The copy stays valid if the handler sets another listener while it runs.
    auto cb = callback_;
    cb(this, selected_ ? EventType::Selected : EventType::Unselected);
  }
}

void CheckBox::onLookChanged() {
  // Covers calls made before init has created the pictures.
  if (!box_) return;
  check_->setVisible(selected_);
  box_->setGray(!isBright());
  check_->setGray(!isBright());
}

}  // namespace engine::widgets
