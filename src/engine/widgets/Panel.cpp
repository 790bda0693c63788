/*
 * Holds up to two background children, a colour layer and a picture, each made on first use and
 * dropped when removed. Changes to look or size lead to layoutBackground, which reads the content
 * size and the nine-slice settings and applies them to whichever pieces exist.
 */
#include "engine/widgets/Panel.h"

namespace engine::widgets {

PanelPtr Panel::create() { return make<Panel>(); }

void Panel::setBackgroundColor(const Color3B& color, std::uint8_t opacity) {
  if (!colorLayer_) {
    colorLayer_ = LayerColor::create(Color4B(color, opacity), getContentSize().width, getContentSize().height);
    addChild(colorLayer_, kBackgroundZ);
  }
  colorLayer_->setColor4B(Color4B(color, opacity));
  layoutBackground();
}

void Panel::removeBackgroundColor() {
  if (colorLayer_) colorLayer_->removeFromParent();
  // Dropping the pointer as well makes getBackgroundColor report none and lets the next colour
  // build a new layer.
  colorLayer_.reset();
}

std::optional<Color4B> Panel::getBackgroundColor() const {
  if (!colorLayer_) return std::nullopt;
  return colorLayer_->getColor4B();
}

void Panel::setBackgroundImage(const std::string& name) {
  backgroundName_ = name;
  SpriteFramePtr frame = loadPicture(name);
  if (!frame) {
    if (backgroundPicture_) backgroundPicture_->removeFromParent();
    backgroundPicture_.reset();
    return;
  }
  if (!backgroundPicture_) {
    backgroundPicture_ = Picture::create();
    addChild(backgroundPicture_, kBackgroundZ);
  }
  backgroundPicture_->setFrame(frame);
  layoutBackground();
}

void Panel::setBackgroundImageScale9Enabled(bool on) {
  // Kept even with no picture yet; layoutBackground hands it over once one exists.
  backgroundScale9_ = on;
  layoutBackground();
}

void Panel::setBackgroundImageCapInsets(const Rect& insets) {
  backgroundInsets_ = insets;
  layoutBackground();
}

void Panel::setContentSize(const Size& s) {
  // The base must store the size first, since layoutBackground reads it back.
  Widget::setContentSize(s);
  layoutBackground();
}

void Panel::layoutBackground() {
  const Size& s = getContentSize();
  if (colorLayer_) colorLayer_->setContentSize(s);
  if (backgroundPicture_) {
    backgroundPicture_->setScale9(backgroundScale9_, backgroundInsets_);
    backgroundPicture_->setContentSize(s);
  }
}

std::optional<Rect> Panel::childClipRect() const {
  // No rectangle means the children are not clipped.
  if (!clipping_) return std::nullopt;
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height);
}

}  // namespace engine::widgets
