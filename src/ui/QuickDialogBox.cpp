/*
 * Keeps a check box found by name in step with the reading pace setting, in both directions. A
 * tick stores the setting and then has the last chat dialog, narration and tip follow it. The
 * other way round, sync() runs once in init() and then on each update, so a change made elsewhere
 * shows up without an event. The same poll compares isDialogShown() with lifted_ and moves the box
 * and its label forward or back.
 */
#include "ui/QuickDialogBox.h"

#include "core/Config.h"
#include "engine/widgets/LayoutLoader.h"
#include "ui/ChatDialog.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"

namespace ui {
namespace {

template <typename T>
bool showing(const std::shared_ptr<T>& d) {
  return d && d->isRunning() && d->isVisibleInTree() && !d->isCompleted();
}

void setGlobalZTree(engine::Node& node, float z) {
  node.setGlobalZOrder(z);
  for (const auto& child : node.getChildren()) setGlobalZTree(*child, z);
}

}  // namespace

bool isDialogShown() {
  // A tip on a timer lets every touch through; one that waits for a tap does not.
  auto tip = TipUtils::lastTipBox();
  return showing(ChatDialogUtils::lastDialog()) || showing(SceneDialogUtils::lastDialog()) ||
         (showing(tip) && tip->waitsForTap());
}

void followDialogPace() {
  const bool quick = core::isQuickDialog();
  if (auto d = ChatDialogUtils::lastDialog()) d->followPace(quick);
  if (auto d = SceneDialogUtils::lastDialog()) d->followPace(quick);
  if (auto t = TipUtils::lastTipBox()) t->followPace(quick);
}

std::shared_ptr<QuickDialogBox> QuickDialogBox::create(const engine::NodePtr& layout) {
  return engine::make<QuickDialogBox>(layout);
}

QuickDialogBox::QuickDialogBox(engine::NodePtr layout) : layout_(std::move(layout)) { setName("QuickDialogBox"); }

bool QuickDialogBox::init() {
  if (!layout_) return true;
  box_ = engine::widgets::seekWidgetByName<engine::widgets::CheckBox>(layout_, BOX_NAME);
  if (!box_) return true;
  box_->addEventListener([](engine::widgets::CheckBox*, engine::widgets::CheckBox::EventType type) {
    // The setting is stored first, because followDialogPace() reads it back instead of taking it
    // from the event.
    core::setStoryQuickDialog(type == engine::widgets::CheckBox::EventType::Selected);
    followDialogPace();
  });
  liftedNodes_.push_back(box_);
  if (auto label = engine::widgets::seekNodeByName(layout_, LABEL_NAME)) liftedNodes_.push_back(label);
  sync();
  scheduleUpdate();
  return true;
}

void QuickDialogBox::update(float) { sync(); }

void QuickDialogBox::sync() {
  if (!box_) return;
  const bool quick = core::isQuickDialog();
  if (box_->isSelected() != quick) box_->setSelected(quick);
  const bool lift = isDialogShown();
  // The node trees are walked only when the state flips, not on each frame a dialog stays up.
  if (lift == lifted_) return;
  lifted_ = lift;
  for (const auto& weak : liftedNodes_)
    if (auto node = weak.lock()) setGlobalZTree(*node, lift ? ABOVE_DIALOGS_Z : 0);
}

}  // namespace ui
