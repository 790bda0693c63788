#pragma once
// A picture widget: the image at its own size, or stretched (plainly or as a
// nine-slice) over a size once one is set.
#include <memory>
#include <string>

#include "engine/widgets/Picture.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class ImageView;
using ImageViewPtr = std::shared_ptr<ImageView>;

class ImageView : public Widget {
 public:
  static ImageViewPtr create(const std::string& image = "");

  bool init() override;

  // An empty name shows nothing.
  void loadTexture(const std::string& name);
  const std::string& getImageName() const { return name_; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return picture_->isScale9(); }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return picture_->getCapInsets(); }

  const PicturePtr& getPicture() const { return picture_; }

  void setContentSize(const Size& s) override;

 protected:
  void onLookChanged() override { picture_->setGray(!isBright()); }

 private:
  void layout();
  PicturePtr picture_;
  std::string name_;
  bool sizeSet_ = false;
};

}  // namespace engine::widgets
