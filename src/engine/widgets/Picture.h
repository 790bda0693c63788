#pragma once
// The pictures of the widgets: an image looked up by name and drawn stretched
// over the node's content size, plainly or as a nine-slice.
//
// Names are resource paths ("quelt/general/info_view/button.png") found
// through the search paths; a name that is no file but a frame of the
// sprite-frame cache ("button.png", or "#button.png") shows that frame. A
// name that is neither shows the placeholder picture and is logged once.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine::widgets {

// The frame for a picture name; null for an empty name, the placeholder
// (logged once per name) for one that cannot be found or read.
SpriteFramePtr loadPicture(const std::string& name);

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture : public Node {
 public:
  static PicturePtr create();

  Picture();

  // Null: nothing drawn.
  void setFrame(const SpriteFramePtr& frame);
  const SpriteFramePtr& getFrame() const { return frame_; }
  // The picture's own size (zero without a frame).
  Size getFrameSize() const;

  void setScale9(bool on, const Rect& capInsets);
  bool isScale9() const { return scale9_; }
  const Rect& getCapInsets() const { return capInsets_; }

  // Drawn in grey (the disabled look of a widget without its own picture).
  void setGray(bool on) { gray_ = on; }
  bool isGray() const { return gray_; }

  // Plain pictures only: shows the part from `from` to `to` (fractions of
  // the picture's width, 0..1) over the same part of the content size.
  void setHorizontalPart(float from, float to);

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 private:
  SpriteFramePtr drawnFrame() const;

  SpriteFramePtr frame_;
  mutable SpriteFramePtr grayFrame_;
  bool scale9_ = false;
  Rect capInsets_;
  bool gray_ = false;
  float partFrom_ = 0, partTo_ = 1;
  std::shared_ptr<Scale9Sprite> slicer_;
};

}  // namespace engine::widgets
