/*
 * Shows a percentage by changing one picture's size, position and visible part. Each setter ends
 * in layout, which recomputes all three from the stored state, so the setters can be called in any
 * order once init has made the picture.
 */
#include "engine/widgets/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

LoadingBarPtr LoadingBar::create(const std::string& image, float percent) {
  LoadingBarPtr b = make<LoadingBar>();
  b->loadTexture(image);
  b->setPercent(percent);
  return b;
}

bool LoadingBar::init() {
  if (!Widget::init()) return false;
  picture_ = Picture::create();
  addChild(picture_, -1);
  return true;
}

void LoadingBar::loadTexture(const std::string& name) {
  picture_->setFrame(loadPicture(name));
  layout();
}

void LoadingBar::setScale9Enabled(bool on) {
  picture_->setScale9(on, picture_->getCapInsets());
  layout();
}

void LoadingBar::setCapInsets(const Rect& insets) {
  picture_->setScale9(picture_->isScale9(), insets);
  layout();
}

void LoadingBar::setPercent(float percent) {
  // The finite test comes first because clamp would let NaN through; infinity also becomes 0, not
  // 100.
  percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
  layout();
}

void LoadingBar::setDirection(Direction d) {
  direction_ = d;
  layout();
}

void LoadingBar::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
  layout();
}

void LoadingBar::layout() {
  if (!sizeSet_) setContentSizeRaw(picture_->getFrameSize());
  const Size& s = getContentSize();
  const float p = percent_ / 100.0f;
  const bool fromLeft = direction_ == Direction::LeftToRight;
  if (picture_->isScale9()) {
    // Undoes a cut left from plain mode.
    picture_->setHorizontalPart(0, 1);
    picture_->setContentSize(Size(s.width * p, s.height));
    // At 25 percent of a width of 200, a bar filling from the right is 50 wide and starts at 150.
    picture_->setPosition(fromLeft ? 0 : s.width * (1 - p), 0);
  } else {
    picture_->setContentSize(s);
    picture_->setPosition(0, 0);
    if (fromLeft) {
      picture_->setHorizontalPart(0, p);
    } else {
      // The picture keeps its full size here; 25 percent shows the part from 0.75 to 1.
      picture_->setHorizontalPart(1 - p, 1);
    }
  }
}

}  // namespace engine::widgets
