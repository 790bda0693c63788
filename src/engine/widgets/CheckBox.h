#pragma once
// A check box: the box picture, with the check mark over it while selected.
// A tap (a press released over the box) toggles it and reports the new state;
// setSelected changes it without a report.
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/Picture.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class CheckBox;
using CheckBoxPtr = std::shared_ptr<CheckBox>;

class CheckBox : public Widget {
 public:
  enum class EventType { Selected, Unselected };
  using Callback = std::function<void(CheckBox* sender, EventType type)>;

  static CheckBoxPtr create(const std::string& box = "", const std::string& check = "");

  CheckBox();
  bool init() override;

  void loadTextures(const std::string& box, const std::string& check);
  void setSelected(bool on);
  bool isSelected() const { return selected_; }
  void addEventListener(Callback cb) { callback_ = std::move(cb); }

  const PicturePtr& getBoxPicture() const { return box_; }
  const PicturePtr& getCheckPicture() const { return check_; }

  void setContentSize(const Size& s) override;

 protected:
  void onReleasedInside() override;
  void onLookChanged() override;

 private:
  void layout();
  PicturePtr box_, check_;
  bool selected_ = false;
  bool sizeSet_ = false;
  Callback callback_;
};

}  // namespace engine::widgets
