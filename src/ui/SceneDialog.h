#pragma once
// Narration: a dark band over the bottom quarter of the screen in which the
// text types itself out at 20 characters per second. A tap while it types
// shows the whole text and completes the dialog 0.2 s later; a tap after it
// completes at once; with "QuickDialog" on it also completes 0.4 s after the
// last character started.
//
// At most one scene dialog is remembered: a new one removes the one before
// it, and a removed dialog that had not completed runs its callback on the
// next frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/DrawNode.h"
#include "ui/ChatDialog.h"
#include "ui/FadeLabel.h"
#include "ui/OnceCallback.h"
#include "ui/TouchLayer.h"

namespace ui {

class SceneDialog : public TouchLayer {
 public:
  static constexpr float TYPING_SPEED = 20;
  static constexpr float SKIP_DELAY = 0.2f;

  SceneDialog(std::string content, std::function<void()> callback);
  bool init() override;

  void onTouch(const TouchEvent& event) override;
  // Hides the dialog, then calls the callback; only the first completion counts.
  void complete();
  // Wholly shown and waiting, it follows a change of "QuickDialog": quick, it
  // completes 0.4 s later; not, it waits for the tap.
  void followPace(bool quick);
  bool isCompleted() const { return callback_.done(); }
  std::function<void()> takePendingCallback();

  const std::string& getContent() const { return content_; }
  const FadeLabelPtr& getLabel() const { return label_; }
  const engine::DrawNodePtr& getBand() const { return band_; }
  engine::Size getBandSize() const { return bandSize_; }

 private:
  std::string content_;
  OnceCallback callback_;
  engine::Size bandSize_;
  engine::DrawNodePtr band_;
  FadeLabelPtr label_;
};

using SceneDialogPtr = std::shared_ptr<SceneDialog>;

namespace SceneDialogUtils {

// A new scene dialog on the running scene, on top of everything.
SceneDialogPtr ShowDialog(const std::string& content, std::function<void()> callback = nullptr);
// Takes what ChatDialogUtils::showSPlotDialog takes, and does nothing: it
// shows nothing and calls nothing.
void ShowSingleChat(const ChatDialogUtils::Speaker& general, bool isLeft, std::optional<std::string> content,
                    std::function<void()> finalCallback = nullptr, std::optional<engine::Vec2> pos = std::nullopt,
                    std::optional<float> aliveTime = std::nullopt);
// Forgets the remembered dialog without removing it.
void plotOver();
SceneDialogPtr lastDialog();

// Registers plotOver for PLOT_OVER (once).
void install();
void reset();

}  // namespace SceneDialogUtils

}  // namespace ui
