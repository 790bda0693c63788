#pragma once
// A progress bar: the part of its picture that the percent gives, from the
// left (or from the right). A plain picture is cut; a nine-slice picture is
// stretched over the filled part, so the ends keep their shape.
#include <memory>
#include <string>

#include "engine/widgets/Picture.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

class LoadingBar : public Widget {
 public:
  enum class Direction { LeftToRight, RightToLeft };

  static LoadingBarPtr create(const std::string& image = "", float percent = 100);

  bool init() override;

  void loadTexture(const std::string& name);
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return picture_->isScale9(); }
  void setCapInsets(const Rect& insets);

  // Kept within 0..100 (a value that is not a number counts as 0).
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d);
  Direction getDirection() const { return direction_; }

  const PicturePtr& getPicture() const { return picture_; }

  void setContentSize(const Size& s) override;

 private:
  void layout();
  PicturePtr picture_;
  float percent_ = 100;
  Direction direction_ = Direction::LeftToRight;
  bool sizeSet_ = false;
};

}  // namespace engine::widgets
