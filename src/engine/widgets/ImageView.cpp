/*
 * Wraps one picture and keeps its size in step with the widget's. The nine-slice settings live in
 * the picture, not here, so init has to make it before they are read or set.
 */
#include "engine/widgets/ImageView.h"

namespace engine::widgets {

ImageViewPtr ImageView::create(const std::string& image) {
  ImageViewPtr v = make<ImageView>();
  v->loadTexture(image);
  return v;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  picture_ = Picture::create();
  addChild(picture_, -1);
  return true;
}

void ImageView::loadTexture(const std::string& name) {
  name_ = name;
  picture_->setFrame(loadPicture(name));
  layout();
}

void ImageView::setScale9Enabled(bool on) {
  picture_->setScale9(on, picture_->getCapInsets());
  layout();
}

void ImageView::setCapInsets(const Rect& insets) { picture_->setScale9(picture_->isScale9(), insets); }

void ImageView::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
  layout();
}

void ImageView::layout() {
  // Until a size is set, each newly loaded image resizes the widget to its own frame.
  if (!sizeSet_) setContentSizeRaw(picture_->getFrameSize());
  picture_->setContentSize(getContentSize());
}

}  // namespace engine::widgets
