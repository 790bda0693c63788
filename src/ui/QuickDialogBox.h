#pragma once
// The 快速对话 check box of the story's bars, bound to the reading pace (the
// setting "QuickDialog" of core/Config.h): it always shows the setting in
// force, and a tick changes it and the story's remembered pace (the line on
// the screen follows the change at once). A line that
// waits for a tap must not keep the player from the box: while a chat
// dialog, a narration or a waiting tip is shown, the box and its label are
// drawn and touched in front of it (a click on the box then changes the pace
// and does not move the line on).
//
//   bar->addChild(ui::QuickDialogBox::create(layout));  // finds the box by name
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/widgets/CheckBox.h"

namespace ui {

// A chat dialog, a narration or a tip waiting for its tap is on the screen
// and has not completed.
bool isDialogShown();
// The line on the screen follows the pace in force: with quick dialogs on it
// goes by itself after its time, off it waits for the tap.
void followDialogPace();

class QuickDialogBox : public engine::Node {
 public:
  static constexpr const char* BOX_NAME = "QuickDialogCheckBox";
  static constexpr const char* LABEL_NAME = "QuickDialogLabel";
  // The global z of the box while a dialog is shown: in front of the
  // dialogs, which lie at 0.
  static constexpr float ABOVE_DIALOGS_Z = 1;

  // Binds the box found under `layout` (nothing to bind: an inert node).
  static std::shared_ptr<QuickDialogBox> create(const engine::NodePtr& layout);

  explicit QuickDialogBox(engine::NodePtr layout);
  bool init() override;
  void update(float dt) override;

  const engine::widgets::CheckBoxPtr& box() const { return box_; }
  bool isLifted() const { return lifted_; }

 private:
  void sync();

  engine::NodePtr layout_;
  engine::widgets::CheckBoxPtr box_;
  std::vector<std::weak_ptr<engine::Node>> liftedNodes_;
  bool lifted_ = false;
};

using QuickDialogBoxPtr = std::shared_ptr<QuickDialogBox>;

}  // namespace ui
