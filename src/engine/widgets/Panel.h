#pragma once
// A container widget with an optional background: a colour fill (with its own
// opacity) and a picture stretched over the panel, plainly or as a nine-slice.
// It can clip its children to its rectangle. It hears no touches by default,
// so touches pass through it to what lies below; switched on, it takes (and
// swallows) the touches that land on it.
#include <memory>
#include <optional>
#include <string>

#include "engine/DrawNode.h"
#include "engine/widgets/Picture.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Panel;
using PanelPtr = std::shared_ptr<Panel>;

class Panel : public Widget {
 public:
  static PanelPtr create();

  void setBackgroundColor(const Color3B& color, std::uint8_t opacity = 255);
  void removeBackgroundColor();
  std::optional<Color4B> getBackgroundColor() const;

  // An empty name removes the picture.
  void setBackgroundImage(const std::string& name);
  const std::string& getBackgroundImage() const { return backgroundName_; }
  void setBackgroundImageScale9Enabled(bool on);
  void setBackgroundImageCapInsets(const Rect& insets);

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }

  void setContentSize(const Size& s) override;
  std::optional<Rect> childClipRect() const override;

 protected:
  // Background pieces sit below every child the game adds.
  static constexpr int kBackgroundZ = -(1 << 30);
  void layoutBackground();

  LayerColorPtr colorLayer_;
  PicturePtr backgroundPicture_;
  std::string backgroundName_;
  bool backgroundScale9_ = false;
  Rect backgroundInsets_;
  bool clipping_ = false;
};

}  // namespace engine::widgets
