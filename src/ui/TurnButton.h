#pragma once
// A carousel of four buttons on an ellipse, one at the front ("Bottom") and
// three behind it ("Left", "Top" at the back, "Right"). Dragging sideways
// turns it (the buttons follow the drag and then finish the step), a tap on a
// button behind brings it to the front, and a tap on the front button is its
// action (a log line).
//
// Each button's node name is the name of the position where it stands.
#include <array>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace ui {

class TurnButton : public engine::Node {
 public:
  static constexpr float STEP_TIME = 0.3f;

  struct Look {
    engine::Vec2 point;
    float scale;
    std::uint8_t opacity;
    int z;
  };

  static std::shared_ptr<TurnButton> create();

  bool init() override;

  void onTouchBegan(const engine::Vec2& point);
  void onTouchMoved(const engine::Vec2& point);
  void onTouchEnded(const engine::Vec2& point);

  // Turns the carousel so that `btn` comes to the front.
  void runTouchedAmt(const engine::SpritePtr& btn);
  // Poses the buttons `ratio` of the way through a turn to the left (or the
  // right) while a drag goes on; `judgePosX` is the drag's horizontal length.
  void runSlidedAmt(bool isLeft, float ratio, float judgePosX);

  // The look of a position ("Bottom", "Left", "Top", "Right").
  static Look lookOf(const std::string& position);
  // The button standing at a position, or null.
  engine::SpritePtr buttonAt(const std::string& position) const;
  // The buttons in the order they were made (1 to 4).
  const std::array<engine::SpritePtr, 4>& getButtons() const { return buttons_; }
  bool isValid() const { return valid_; }
  bool isInValid() const { return inValid_; }

 private:
  void frontAction(const engine::SpritePtr& btn);

  std::array<engine::SpritePtr, 4> buttons_;
  engine::TouchListenerPtr listener_;
  engine::Vec2 firstPos_;
  bool valid_ = false;
  bool inValid_ = false;
};

using TurnButtonPtr = std::shared_ptr<TurnButton>;

}  // namespace ui
