#pragma once
// A push button: a face picture for each state (normal, pressed, disabled),
// plain or nine-slice with cap insets, and an optional title in a font at a
// size and colour, centred on the face.
//
// The face shows the pressed picture while the button is pressed (the normal
// one when there is no pressed picture) and the disabled picture when the
// button is not bright (the normal one in grey when there is none). With the
// pressed action enabled the face and title zoom while the button is held
// (by the zoom scale, 0.1 by default, in 0.05 s) and zoom back on release.
// The button's size is the normal picture's, until a size is set; then every
// face is stretched (or nine-sliced) over it.
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/widgets/Picture.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

class Button : public Widget {
 public:
  static constexpr int kZoomActionTag = 0x5A00;
  static constexpr float kZoomTime = 0.05f;

  static ButtonPtr create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");

  Button();
  bool init() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  void loadTextureNormal(const std::string& name);
  void loadTexturePressed(const std::string& name);
  void loadTextureDisabled(const std::string& name);

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleFontName(const std::string& name);
  void setTitleFontSize(float size);
  float getTitleFontSize() const;
  void setTitleColor(const Color3B& color);
  Color3B getTitleColor() const;
  // The title label, made on first use.
  const LabelPtr& getTitleLabel();

  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  bool isPressedActionEnabled() const { return zoomOnPress_; }
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }

  // The node that holds the faces and the title (it is what zooms).
  const NodePtr& getRendererNode() const { return content_; }
  // The face picture drawn now.
  PicturePtr getShownFace() const;

  void setContentSize(const Size& s) override;

 protected:
  void onLookChanged() override;

 private:
  void setFace(PicturePtr& face, const std::string& name);
  void layoutFaces();

  NodePtr content_;
  PicturePtr normal_, pressed_, disabled_;
  LabelPtr title_;
  std::string titleFont_;
  float titleSize_ = 20;
  Color3B titleColor_ = Color3B::white();
  bool scale9_ = false;
  Rect capInsets_;
  bool sizeSet_ = false;
  bool zoomOnPress_ = false;
  float zoomScale_ = 0.1f;
  bool zoomed_ = false;
};

}  // namespace engine::widgets
