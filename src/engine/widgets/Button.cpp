/*
 * Keeps up to three face pictures and an optional title in one content node, so that a single
 * scale action zooms them together. Changes to a picture, the size or the nine-slice settings end
 * in layoutFaces, which fits the faces to the button and then calls onLookChanged to choose the
 * visible one. A face exists only while its name loads a frame, so a null face pointer is what
 * selects the fallbacks. init has to make the content node before pictures or a title are added.
 */
#include "engine/widgets/Button.h"

#include "engine/Actions.h"
#include "engine/widgets/Limits.h"

namespace engine::widgets {

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  ButtonPtr b = make<Button>();
  b->loadTextures(normal, pressed, disabled);
  return b;
}

Button::Button() { setTouchEnabled(true); }

bool Button::init() {
  if (!Widget::init()) return false;
  content_ = Node::create();
  content_->setAnchorPoint(Vec2(0.5f, 0.5f));
  addChild(content_);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  loadTextureNormal(normal);
  loadTexturePressed(pressed);
  loadTextureDisabled(disabled);
}

// The face parameter refers to the member itself, so making or resetting it here changes what
// layoutFaces and onLookChanged test.
void Button::setFace(PicturePtr& face, const std::string& name) {
  SpriteFramePtr frame = loadPicture(name);
  if (!frame) {
    if (face) face->removeFromParent();
    face.reset();
  } else {
    if (!face) {
      face = Picture::create();
      content_->addChild(face, -1);
    }
    face->setFrame(frame);
  }
  layoutFaces();
}

void Button::loadTextureNormal(const std::string& name) { setFace(normal_, name); }
void Button::loadTexturePressed(const std::string& name) { setFace(pressed_, name); }
void Button::loadTextureDisabled(const std::string& name) { setFace(disabled_, name); }

void Button::setScale9Enabled(bool on) {
  scale9_ = on;
  layoutFaces();
}

void Button::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  layoutFaces();
}

void Button::setContentSize(const Size& s) {
  // Set before layoutFaces runs, which would otherwise put the normal picture's size back. It
  // never returns to false, so pictures loaded later keep this size.
  sizeSet_ = true;
  Widget::setContentSize(s);
  layoutFaces();
}

void Button::layoutFaces() {
  if (!content_) return;
  // The raw setter leaves sizeSet_ alone; setContentSize would fix the first picture's size as if
  // a caller had chosen it. Without a normal picture the size is empty, even when the other faces
  // have frames.
  if (!sizeSet_) setContentSizeRaw(normal_ ? normal_->getFrameSize() : Size());
  const Size& s = getContentSize();
  content_->setContentSize(s);
  content_->setPosition(s.width / 2, s.height / 2);
  for (const PicturePtr& face : {normal_, pressed_, disabled_}) {
    if (!face) continue;
    face->setScale9(scale9_, capInsets_);
    face->setContentSize(s);
  }
  if (title_) title_->setPosition(s.width / 2, s.height / 2);
  onLookChanged();
}

PicturePtr Button::getShownFace() const {
  for (const PicturePtr& face : {normal_, pressed_, disabled_}) {
    if (face && face->isVisible()) return face;
  }
  return nullptr;
}

void Button::onLookChanged() {
  PicturePtr shown = normal_;
  bool gray = false;
  if (!isBright()) {
    if (disabled_) {
      shown = disabled_;
    } else {
      gray = true;
    }
  } else if (isHighlighted() && pressed_) {
    shown = pressed_;
  }
  for (const PicturePtr& face : {normal_, pressed_, disabled_}) {
    if (face) face->setVisible(face == shown);
  }
  // Grey is also cleared here, so a button that becomes bright again gets its colours back.
  if (normal_) normal_->setGray(gray && shown == normal_);

  const bool zoom = zoomOnPress_ && isHighlighted();
  // Layout calls reach this too, so an action starts only when the zoom state flips. With a scale
  // of 0.1 a press runs to 1.1 and a release back to 1.
  if (content_ && zoom != zoomed_) {
    zoomed_ = zoom;
    // A quick release would otherwise leave the press action running against the new one.
    content_->stopAllActionsByTag(kZoomActionTag);
    auto a = ScaleTo::create(kZoomTime, zoom ? 1 + zoomScale_ : 1);
    a->setTag(kZoomActionTag);
    content_->runAction(a);
  }
}

const LabelPtr& Button::getTitleLabel() {
  if (!title_) {
    // The title setters store their values even without a label, and the label picks them up here.
    title_ = Label::create("", titleFont_, titleSize_);
    title_->setTextColor(Color4B(titleColor_));
    const Size& s = getContentSize();
    title_->setPosition(s.width / 2, s.height / 2);
    content_->addChild(title_, 1);
  }
  return title_;
}

void Button::setTitleText(const std::string& text) { getTitleLabel()->setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& name) {
  titleFont_ = name;
  if (title_) title_->setFontName(name);
}

void Button::setTitleFontSize(float size) {
  // A size of 0 becomes 20 and one of 9000 becomes 512, so getTitleFontSize can differ from what
  // was passed.
  titleSize_ = boundedFontSize(size);
  if (title_) title_->setFontSize(titleSize_);
}

float Button::getTitleFontSize() const { return titleSize_; }

void Button::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  if (title_) title_->setTextColor(Color4B(color));
}

Color3B Button::getTitleColor() const { return titleColor_; }

}  // namespace engine::widgets
