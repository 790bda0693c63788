#pragma once
// One actor on the story stage: a figure drawn from a pair of sprite sheets
// (the down sheet 2s and the up sheet 2s + 1 of "quelt/plotchar/", one column
// of 48 x 64 frames each), standing on a cell of the stage's slanted grid,
// facing one of four directions ("right" is the down sheet mirrored, "left"
// the up sheet mirrored), showing one pose at a time, walking between cells,
// speaking through the UI kit's dialog box and, in a camp, starting its touch
// block when the player touches it.
//
// The actor holds exactly three sprites (two pose sprites cut to the pose's
// frame, one walk sprite); its walk animations are shared by every actor of
// the same role name through the counted animation cache.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "storyscene/RPlotRoleInfo.h"

namespace storyscene {

class RPlotRole;
using RPlotRolePtr = std::shared_ptr<RPlotRole>;

class RPlotRole : public engine::Node {
 public:
  static constexpr const char* SHEET_FOLDER = "quelt/plotchar/";
  static constexpr int FRAME_WIDTH = 48;
  static constexpr int FRAME_HEIGHT = 64;
  static constexpr float TILE_SIZE = 30;  // walk speed divisor: 300 pixels a second

  // Creates the actor and adds it to `parent` (the stage's background
  // picture); the caller sets the position. Without a direction the actor
  // gets no sprites.
  static RPlotRolePtr create(const std::string& roleName, int col, int row, std::optional<std::string> dir,
                             const engine::NodePtr& parent);

  const std::string& getHead() const { return head_; }
  void setHead(std::string head) { head_ = std::move(head); }

  // Walks to a cell; `callback` when the walk ends (at once for the own cell).
  void move(int col, int row, std::function<void()> callback = nullptr);
  // Removes the actor 0.2 s later, then calls `callback`.
  void disappear(std::function<void()> callback = nullptr);
  // Turns (when `dir` is given) and shows a pose (a negative one keeps the
  // pose shown); calls `callback` at once.
  void playAction(int actionId, std::function<void()> callback = nullptr,
                  std::optional<std::string> dir = std::nullopt);
  // Speaks a line in a corner box; `callback` when the box closes.
  void say(const std::string& name, const std::string& content, std::function<void()> callback = nullptr);
  // Offers choices (entry text, action) in a centred box until one is tapped.
  void makeChoices(std::vector<std::pair<std::string, std::function<void()>>> choices,
                   std::function<void()> finalCallback = nullptr);

  // Building and drawing.
  void initAnimation();
  void initBatch();
  // Shows the sprite for `dir` (the actor's own by default), ends the walk
  // frames and hides both speech marks; gives the shown sprite and its mark.
  std::pair<engine::SpritePtr, engine::SpritePtr> getCurSprite(std::optional<std::string> dir = std::nullopt);
  void showCurSprite(std::optional<int> actionId = std::nullopt);
  static bool isNeedFlip(const std::string& dir) { return dir == "left" || dir == "right"; }

  // Attaches a touch block: from now on each touch that begins on the figure
  // raises ROLE_PRESSED_PLOT with it. A later call replaces the block.
  void addPressedPlot(core::Value plot);

  void onExit() override;

  // ---- state ----
  const RoleRow* getRoleInfo() const { return roleInfo_ ? &*roleInfo_ : nullptr; }
  const std::string& getRoleName() const { return roleName_; }
  int getResId() const { return resId_; }
  int getCol() const { return col_; }
  int getRow() const { return row_; }
  const std::string& getDir() const { return dir_; }
  int getActionId() const { return actionId_; }
  const std::array<std::string, 2>& getAnimationCaches() const { return animationCaches_; }
  const engine::SpritePtr& getWalkSprite() const { return animation_; }
  // [0] shows the down sheet, [1] the up sheet.
  const std::array<engine::SpritePtr, 2>& getSprites() const { return sprites_; }
  const engine::SpritePtr& getDownChatIcon() const { return downChatIcon_; }
  const engine::SpritePtr& getUpChatIcon() const { return upChatIcon_; }
  const std::optional<core::Value>& getPressedPlot() const { return pressedPlot_; }

  RPlotRole(std::string roleName, int col, int row, std::optional<std::string> dir);

 private:
  static std::string sheetPath(int sheet);
  // isLeft and isBottom of the dialog box for the actor's direction.
  std::pair<bool, bool> dialogCorner() const;

  std::optional<RoleRow> roleInfo_;
  std::string roleName_;
  int resId_ = 0;
  std::string head_;
  int col_ = 0;
  int row_ = 0;
  std::string dir_ = "up";
  bool hasDir_ = false;
  int actionId_ = 0;
  std::array<std::string, 2> animationCaches_;
  bool animationsHeld_ = false;
  engine::SpritePtr animation_;
  engine::ActionPtr walkAction_;
  std::array<engine::SpritePtr, 2> sprites_;
  engine::SpritePtr downChatIcon_;
  engine::SpritePtr upChatIcon_;
  std::optional<core::Value> pressedPlot_;
  engine::TouchListenerPtr touchListener_;
};

}  // namespace storyscene
