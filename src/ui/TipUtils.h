#pragma once
// Centred tips: one short message at a time over everything, shown for a
// fixed time (0.4 s, 5 s or 1 s) or until the player touches the screen,
// with an optional completion callback that chains the caller's next step.
//
// A new tip removes the one before it. A removed tip that had not completed
// yet runs its callback on the next frame, so a chain waiting for it goes on.
// The touch that dismisses a tip also reaches whatever lies beneath, but for
// a tip that waits for a tap (showPlotTip with "QuickDialog" off).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Types.h"
#include "ui/OnceCallback.h"
#include "ui/TouchLayer.h"

namespace ui::TipUtils {

class TipBox : public TouchLayer {
 public:
  // `plot`: a tip a story script waits on. With "QuickDialog" off it has no
  // display time: only a touch completes it, and that touch goes no further.
  TipBox(std::string tip, std::optional<engine::Color3B> color, std::function<void()> callback, float displayTime,
         bool plot = false);
  bool init() override;
  void onEnter() override;

  // A touch anywhere on the box completes it.
  void onTouch(const TouchEvent& event) override;
  // A plot tip follows a change of "QuickDialog" while it is shown: quick,
  // its display time runs from now; not, it waits for the tap.
  void followPace(bool quick);
  // Hides the box, then calls the callback; only the first call does anything.
  void complete();
  bool isCompleted() const { return callback_.done(); }
  // Marks the box completed and hands back the callback it still owed.
  std::function<void()> takePendingCallback();

  const engine::LabelPtr& getLabel() const { return label_; }
  const engine::TiledSpritePtr& getBackground() const { return background_; }
  float getDisplayTime() const { return displayTime_; }
  bool waitsForTap() const { return waitsForTap_; }

 private:
  void startDisplayTime();

  std::string tip_;
  engine::Color3B color_;
  OnceCallback callback_;
  float displayTime_;
  bool plot_;
  bool waitsForTap_ = false;
  engine::LabelPtr label_;
  engine::TiledSpritePtr background_;
};

using TipBoxPtr = std::shared_ptr<TipBox>;

// Display time 0.4 s. The colour defaults to FontLightBlueColor.
void showTip(const std::string& tip, std::optional<engine::Color3B> color = std::nullopt,
             std::function<void()> callback = nullptr);
// Display time 5 s.
void showTip2(const std::string& tip, std::optional<engine::Color3B> color = std::nullopt,
              std::function<void()> callback = nullptr);
// Display time 1 s.
void showTip3(const std::string& tip, std::optional<engine::Color3B> color = std::nullopt,
              std::function<void()> callback = nullptr);
// A tip that a story script waits on, read like one of its lines: with
// "QuickDialog" on as showTip (or showTip3 for `displayTime` 1), with it off
// it stays until the player taps.
void showPlotTip(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback,
                 float displayTime = 0.4f);
// The tips one after another with showTip, then finalCallback.
void showTips(const std::vector<std::string>& tips, std::optional<engine::Color3B> color = std::nullopt,
              std::function<void()> finalCallback = nullptr);
// Hides the last tip now; its callback still runs when its time is up.
void hide();
// Forgets the last tip without removing it (plot end, scene exit).
void plotOver();

// The tip shown last and not forgotten, or null.
TipBoxPtr lastTipBox();

// Registers plotOver for PLOT_OVER and SCENE_EXIT (once).
void install();
// Unregisters and forgets everything (tests).
void reset();

}  // namespace ui::TipUtils
