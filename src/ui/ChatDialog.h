#pragma once
// Chat dialogs: a speech box with the speaker's portrait, name and text,
// placed next to the speaking unit or in a corner of the screen, that closes
// after a short time (with "QuickDialog" on) or at a tap; or a box offering
// two or three choices.
//
// At most one chat dialog is remembered: a new one removes the one before it.
// A removed dialog that had not completed runs its callback on the next
// frame, so a chain waiting for it goes on. The remembered dialog is part of
// the world state (its LastDialog field); the world state reads and clears it
// through lastDialog() and clearLastDialog().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "ui/OnceCallback.h"
#include "ui/RichLabel.h"
#include "ui/TouchLayer.h"

namespace ui {

struct ChatChoice {
  std::string label;
  std::function<void()> fn;
};

class ChatDialog : public TouchLayer {
 public:
  enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight };

  // Box measures in pixels (two by eight cells).
  static constexpr float BOX_WIDTH = 384;
  static constexpr float BOX_HEIGHT = 96;
  // The box's right edge never comes closer than this to the screen's left side.
  static constexpr float MIN_RIGHT = 396;
  static constexpr float AUTO_CLOSE_TIME = 0.7f;

  ChatDialog(std::string name, std::string headIcon, bool isLeft, std::optional<std::string> content,
             std::function<void()> callback, std::vector<ChatChoice> choices = {});
  bool init() override;

  // Without choices a tap completes the dialog; with choices it does nothing.
  void onTouch(const TouchEvent& event) override;
  // Puts the box's named corner at (x, y) of the screen.
  void realign(Corner anchor, float x, float y);
  // Closes by itself after `seconds` (the callback first, then it hides).
  void closeAfter(float seconds);
  // Makes the dialog a speech read at the reading pace (what showSPlotDialog
  // and showDialog show): with "QuickDialog" on it closes after `aliveTime`,
  // otherwise only a tap closes it.
  void readAtPace(float aliveTime);
  // A speech read at the pace follows a change of it while it waits: quick,
  // it closes after its alive time; not, only a tap closes it. Other dialogs
  // ignore it.
  void followPace(bool quick);
  // Hides the dialog, then calls the callback; only the first completion counts.
  void finalCallback();
  bool isCompleted() const { return callback_.done(); }
  // Marks the dialog completed and hands back the callback it still owed.
  std::function<void()> takePendingCallback();

  bool hasChoices() const { return hasChoices_; }
  const engine::NodePtr& getBgNode() const { return bgNode_; }
  const engine::SpritePtr& getPortrait() const { return portrait_; }
  const engine::LabelPtr& getNameLabel() const { return nameLabel_; }
  const engine::Scale9SpritePtr& getBubbleMiddle() const { return middle_; }
  const engine::SpritePtr& getArrow() const { return arrow_; }
  const engine::NodePtr& getContentArea() const { return contentArea_; }
  const RichLabelPtr& getContentLabel() const { return contentLabel_; }
  const std::vector<RichLabelPtr>& getChoiceLabels() const { return choiceLabels_; }

 private:
  void choose(std::size_t index);

  std::string name_;
  std::string headIcon_;
  bool isLeft_;
  std::optional<std::string> content_;
  OnceCallback callback_;
  std::vector<ChatChoice> choices_;
  bool hasChoices_ = false;
  bool paced_ = false;  // shown at the reading pace
  float aliveTime_ = AUTO_CLOSE_TIME;

  engine::NodePtr bgNode_;
  engine::SpritePtr portrait_;
  engine::NodePtr contentArea_;
  engine::LabelPtr nameLabel_;
  engine::Scale9SpritePtr middle_;
  engine::SpritePtr arrow_;
  RichLabelPtr contentLabel_;
  std::vector<RichLabelPtr> choiceLabels_;
};

using ChatDialogPtr = std::shared_ptr<ChatDialog>;

namespace ChatDialogUtils {

// Who speaks: the unit's display name and portrait.
struct Speaker {
  std::string name;
  std::string headIcon;
};

struct Chat {
  std::string name;
  std::string headIcon;
  bool isLeft = false;
  std::optional<std::string> content;
  std::vector<ChatChoice> choices;
};

// A unit's speech on the running scene. With `pos`, the box's bottom-right
// corner goes to (max(pos.x, 396), pos.y); otherwise it is centred. With
// "QuickDialog" on it closes by itself after `aliveTime` (0.7 s), otherwise
// only a tap closes it.
ChatDialogPtr showSPlotDialog(const Speaker& general, bool isLeft, std::optional<std::string> content,
                              std::function<void()> finalCallback = nullptr,
                              std::optional<engine::Vec2> pos = std::nullopt,
                              std::optional<float> aliveTime = std::nullopt);
// A speech in a corner with 10 px margins: left or right, bottom or top.
ChatDialogPtr showDialog(const std::string& head, const std::string& name, std::optional<std::string> content,
                         bool isLeft, bool isBottom = false, std::function<void()> finalCallback = nullptr);
// A centred box of choices that never closes by itself; `isBottom` is not used.
ChatDialogPtr showChoiceDialog(const std::string& head, const std::string& name,
                               std::optional<std::string> content, std::vector<ChatChoice> choices,
                               bool isLeft = false, bool isBottom = false,
                               std::function<void()> finalCallback = nullptr);
// The chats one after another on `parent`, each waiting for a tap or a
// choice; then finalCallback.
void ShowChatDialog(std::vector<Chat> chats, const engine::NodePtr& parent,
                    std::function<void()> finalCallback = nullptr);
// Forgets the remembered dialog without removing it.
void plotOver();

// The world state's LastDialog: the chat dialog made last, or null.
ChatDialogPtr lastDialog();
void clearLastDialog();

// Registers plotOver for PLOT_OVER (once).
void install();
void reset();

}  // namespace ChatDialogUtils

}  // namespace ui
