/*
 * Builds the speech box of a conversation and sees that the callback behind it runs at most once,
 * however the box is closed. The show functions make a dialog, whose init lays out portrait, name,
 * bubble and text or choices, then add it to the running scene or a given parent. A tap, a picked
 * choice or a timer takes callback_; the first to take it wins, since the others test done()
 * before acting. With nowhere to show the box, the callback is handed to the next frame instead,
 * so a waiting chain moves on. The latest dialog is remembered in one shared record, last().
 */
#include "ui/ChatDialog.h"

#include "core/EventMgr.h"
#include "core/TableUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/text/TextLayout.h"
#include "ui/LastShown.h"
#include "ui/UIConst.h"

namespace ui {
namespace {

const char* const kFolder = "quelt/chat/";
const char* const kAutoCloseKey = "chatAutoClose";
constexpr float kMargin = 10;
constexpr float kContentSize = FontSize - 3;
// Ties a choice row's markup to its click handler: init writes number=100 into the row's text and
// the handler compares against this value, so the two must change together.
constexpr int kChoiceNumber = 100;

std::string chatImage(const char* name) { return std::string(kFolder) + name; }

// The record is built on first use, so it does not depend on the order in which static objects of
// other files are set up.
LastShown<ChatDialog>& last() {
  static LastShown<ChatDialog> l({core::EventConst::PLOT_OVER});
  return l;
}

// Adds the dialog on top of the running scene; without one the dialog cannot
// be seen, so its callback is not kept waiting.
bool addToRunningScene(const ChatDialogPtr& dialog) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene) {
    scene->addChild(dialog, TOP_ZORDER);
    return true;
  }
  engine::logError("ChatDialog: no running scene");
  // Taking the callback marks the dialog completed, so a later tap or timer finds it done and
  // cannot run the callback a second time.
  runNextFrame(dialog->takePendingCallback());
  return false;
}

}  // namespace

ChatDialog::ChatDialog(std::string name, std::string headIcon, bool isLeft, std::optional<std::string> content,
                       std::function<void()> callback, std::vector<ChatChoice> choices)
    : name_(std::move(name)),
      headIcon_(std::move(headIcon)),
      isLeft_(isLeft),
      content_(std::move(content)),
      callback_(std::move(callback)),
      choices_(std::move(choices)) {}

// Takes the remembered place before building its own parts. shared_from_this needs a shared_ptr
// that already owns the dialog, so this work cannot move into the constructor.
bool ChatDialog::init() {
  if (!TouchLayer::init()) return false;

  // Only one chat dialog at a time.
  last().replace(std::static_pointer_cast<ChatDialog>(shared_from_this()));

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  bgNode_ = engine::TiledSprite::create(chatImage("chat_bg.png"), engine::Size(BOX_WIDTH, BOX_HEIGHT));
  bgNode_->setAnchorPoint(engine::Vec2::anchorMiddle());
  bgNode_->setPosition(screen.width / 2, screen.height / 2);
  addChild(bgNode_);

  portrait_ = engine::Sprite::create(headIcon_);
  const float pw = portrait_->getContentSize().width;
  // The text area gets what the portrait leaves of the box, less a 10 px margin. With a portrait
  // 64 wide it is 384 - 64 - 10 = 310 wide; on the right side the portrait's left edge is then
  // also at 310, so the two meet without overlapping.
  contentArea_ = engine::Node::create();
  contentArea_->setContentSize(BOX_WIDTH - pw - 10, BOX_HEIGHT);
  if (isLeft_) {
    portrait_->setAnchorPoint(engine::Vec2::anchorMiddleLeft());
    portrait_->setPosition(10, BOX_HEIGHT / 2);
    contentArea_->setPosition(pw + 20, 0);
  } else {
    portrait_->setAnchorPoint(engine::Vec2::anchorMiddleRight());
    portrait_->setPosition(BOX_WIDTH - 10, BOX_HEIGHT / 2);
    contentArea_->setPosition(0, 0);
  }
  bgNode_->addChild(portrait_);
  bgNode_->addChild(contentArea_);

  const float areaWidth = contentArea_->getContentSize().width;
  nameLabel_ = engine::Label::create(name_, FontName, FontSize);
  nameLabel_->setTextColor(engine::Color4B(FontBlueColor));
  nameLabel_->setAnchorPoint(engine::Vec2::anchorTopLeft());
  nameLabel_->setPosition(10, 91);
  contentArea_->addChild(nameLabel_);

  // The speech bubble: two end pieces and a stretched middle, top-aligned.
  const float bubbleTop = 91 - FontSize - 3;
  auto left = engine::Sprite::create(chatImage("left_boundary.png"));
  left->setAnchorPoint(engine::Vec2::anchorTopLeft());
  left->setPosition(10, bubbleTop);
  const engine::Size ls = left->getContentSize();
  // The middle takes the end piece's height and starts where that piece ends, so the three parts
  // join without a step or gap. The right piece is placed from the middle's actual width.
  middle_ = engine::Scale9Sprite::create(chatImage("middle.png"));
  middle_->setPreferredSize(engine::Size(0.8f * areaWidth, ls.height));
  middle_->setAnchorPoint(engine::Vec2::anchorTopLeft());
  middle_->setPosition(10 + ls.width, bubbleTop);
  auto right = engine::Sprite::create(chatImage("right_boundary.png"));
  right->setAnchorPoint(engine::Vec2::anchorTopLeft());
  const float rightX = 10 + ls.width + middle_->getContentSize().width;
  right->setPosition(rightX, bubbleTop);
  contentArea_->addChild(left);
  contentArea_->addChild(middle_);
  contentArea_->addChild(right);

  // The pointer towards the portrait, at a third of the box height.
  if (isLeft_) {
    arrow_ = engine::Sprite::create(chatImage("left_arrow.png"));
    arrow_->setAnchorPoint(engine::Vec2::anchorMiddleRight());
    arrow_->setPosition(10, 32);
  } else {
    arrow_ = engine::Sprite::create(chatImage("right_arrow.png"));
    arrow_->setAnchorPoint(engine::Vec2::anchorMiddleLeft());
    arrow_->setPosition(rightX + right->getContentSize().width, 32);
  }
  contentArea_->addChild(arrow_);

  const float middleHeight = middle_->getContentSize().height;
  // Without a content no label is made and contentLabel_ stays null; an empty string still makes
  // one. The colour is set through the markup wrapped around the text.
  if (content_) {
    RichLabel::Params p;
    p.str = "[color=000000]" + *content_ + "[/color]";
    p.font = FontName;
    p.fontSize = kContentSize;
    p.rowSpace = 0;
    // The rows stay inside the bubble, whose end pieces are drawn over
    // whatever would pass its edge.
    p.rowWidth = RichLabel::rowWidthFitting(middle_->getContentSize().width, kContentSize);
    contentLabel_ = RichLabel::create(p);
    contentLabel_->setPosition(0, 0.9f * middleHeight);
    middle_->addChild(contentLabel_, 1);
    contentLabel_->startFadeOut(LONG_ANIMATION_TIME);
  }

  if (!choices_.empty()) {
    // The scale applies to the whole box with its children, so 384 x 96 is shown as 576 x 144. The
    // positions below stay in unscaled units.
    bgNode_->setScale(1.5f);
    hasChoices_ = true;
    // Three choices start a quarter of FontSize higher than two, which leaves more height for the
    // last one.
    float y = middleHeight - (choices_.size() == 3 ? FontSize * 0.25f : FontSize * 0.5f);
    // An entry too long for the bubble takes a second row; the entries
    // after it move down by that row.
    const float rowHeight = engine::text::measureGlyph(U' ', FontName, kContentSize).height;
    // The rows belong to the dialog, so a strong pointer in their click handlers would make a
    // cycle and keep the dialog alive for good.
    std::weak_ptr<Node> weak = weak_from_this();
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      RichLabel::Params p;
      p.str = "[color=0000FF number=100]    " + choices_[i].label + "[/color]";
      p.font = FontName;
      p.fontSize = kContentSize;
      p.rowSpace = 0;
      p.rowWidth = RichLabel::rowWidthFitting(middle_->getContentSize().width, kContentSize);
      auto row = RichLabel::create(p);
      row->setPosition(0, y);
      row->setClilckEventListener([weak, i](const engine::NodePtr&, const RichLabel::PieceRecord& rec) {
        if (rec.number != kChoiceNumber) return;
        if (auto self = std::static_pointer_cast<ChatDialog>(weak.lock())) self->choose(i);
      });
      middle_->addChild(row, 2);
      row->startFadeOut(LONG_ANIMATION_TIME);
      choiceLabels_.push_back(row);
      // The last piece's row number tells how many rows the entry took, counted from 1; an entry
      // without pieces counts as one. A two-row entry moves the next one down by FontSize * 1.2
      // plus one rowHeight.
      const int rows = row->getRecords().empty() ? 1 : row->getRecords().back().row;
      y -= FontSize * 1.2f + static_cast<float>(rows - 1) * rowHeight;
    }
  }
  return true;
}

void ChatDialog::onTouch(const TouchEvent&) {
  if (hasChoices_) return;
  finalCallback();
}

void ChatDialog::realign(Corner anchor, float x, float y) {
  engine::Vec2 a;
  switch (anchor) {
    case Corner::BottomLeft:
      a = engine::Vec2::anchorBottomLeft();
      break;
    case Corner::BottomRight:
      a = engine::Vec2::anchorBottomRight();
      break;
    case Corner::TopLeft:
      a = engine::Vec2::anchorTopLeft();
      break;
    case Corner::TopRight:
      a = engine::Vec2::anchorTopRight();
      break;
  }
  bgNode_->setAnchorPoint(a);
  bgNode_->setPosition(x, y);
}

// The timer holds the dialog weakly and gives up if it is gone or was completed by a tap
// meanwhile. Once locked, self keeps the dialog alive through the callback, so hiding it
// afterwards is still valid.
void ChatDialog::closeAfter(float seconds) {
  std::weak_ptr<Node> weak = weak_from_this();
  scheduleOnce(
      [weak] {
        auto self = std::static_pointer_cast<ChatDialog>(weak.lock());
        if (!self || self->callback_.done()) return;
        if (auto cb = self->callback_.take()) cb();
        self->setVisible(false);
      },
      seconds, kAutoCloseKey);
}

// Both fields must be set before followPace, which returns at once for a dialog that is not paced
// and passes aliveTime_ to the timer.
void ChatDialog::readAtPace(float aliveTime) {
  paced_ = true;
  aliveTime_ = aliveTime;
  followPace(isQuickDialog());
}

void ChatDialog::followPace(bool quick) {
  if (!paced_ || callback_.done()) return;
  if (!quick) {
    unschedule(kAutoCloseKey);
  } else if (!isScheduled(kAutoCloseKey)) {
    closeAfter(aliveTime_);
  }
}

// The callback is taken out before it runs, so a call back into this function ends at the done()
// test. No member is touched after cb, which may let go of the dialog.
void ChatDialog::finalCallback() {
  if (callback_.done()) return;
  auto cb = callback_.take();
  unschedule(kAutoCloseKey);
  setVisible(false);
  if (cb) cb();
}

// The choice's own function runs before the dialog's callback. If that function already led to the
// callback being taken, finalCallback finds it done and does nothing.
void ChatDialog::choose(std::size_t index) {
  if (callback_.done() || index >= choices_.size()) return;
  auto self = shared_from_this();  // the choice may replace this dialog
  if (auto fn = choices_[index].fn) fn();
  finalCallback();
}

std::function<void()> ChatDialog::takePendingCallback() { return callback_.take(); }

namespace ChatDialogUtils {

ChatDialogPtr showSPlotDialog(const Speaker& general, bool isLeft, std::optional<std::string> content,
                              std::function<void()> finalCallback, std::optional<engine::Vec2> pos,
                              std::optional<float> aliveTime) {
  auto dialog = engine::make<ChatDialog>(general.name, general.headIcon, isLeft, std::move(content),
                                         std::move(finalCallback));
  if (!addToRunningScene(dialog)) return dialog;
  // The box reaches 384 to the left of its right edge, so a small x would push it off the screen:
  // x = 300 is raised to 396, which puts the left edge at 12.
  if (pos) dialog->realign(ChatDialog::Corner::BottomRight, std::max(pos->x, ChatDialog::MIN_RIGHT), pos->y);
  dialog->readAtPace(aliveTime.value_or(ChatDialog::AUTO_CLOSE_TIME));
  return dialog;
}

ChatDialogPtr showDialog(const std::string& head, const std::string& name, std::optional<std::string> content,
                         bool isLeft, bool isBottom, std::function<void()> finalCallback) {
  auto dialog = engine::make<ChatDialog>(name, head, isLeft, std::move(content), std::move(finalCallback));
  if (!addToRunningScene(dialog)) return dialog;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  using C = ChatDialog::Corner;
  // The named corner of the box is pinned 10 px inside the same corner of the screen. On a screen
  // 800 wide, a bottom-right box has its right edge at 790 and its bottom at 10.
  if (isLeft && isBottom) {
    dialog->realign(C::BottomLeft, kMargin, kMargin);
  } else if (isLeft) {
    dialog->realign(C::TopLeft, kMargin, screen.height - kMargin);
  } else if (isBottom) {
    dialog->realign(C::BottomRight, screen.width - kMargin, kMargin);
  } else {
    dialog->realign(C::TopRight, screen.width - kMargin, screen.height - kMargin);
  }
  dialog->readAtPace(ChatDialog::AUTO_CLOSE_TIME);
  return dialog;
}

ChatDialogPtr showChoiceDialog(const std::string& head, const std::string& name,
                               std::optional<std::string> content, std::vector<ChatChoice> choices, bool isLeft,
                               bool /*isBottom*/, std::function<void()> finalCallback) {
  auto dialog = engine::make<ChatDialog>(name, head, isLeft, std::move(content), std::move(finalCallback),
                                         std::move(choices));
  // The result needs no test, as nothing is placed or timed afterwards. Without readAtPace the
  // dialog is not paced, so followPace never gives it a timer.
  addToRunningScene(dialog);
  return dialog;
}

void ShowChatDialog(std::vector<Chat> chats, const engine::NodePtr& parent, std::function<void()> finalCallback) {
  // Held weakly because the parent may go away between two chats, and the waiting chain should not
  // keep it alive.
  std::weak_ptr<engine::Node> weakParent = parent;
  core::table::oneByOne(
      std::move(chats),
      [weakParent](const Chat& chat, core::table::Next next) {
        // The chat's callback is next, so completing one dialog brings up the following one.
        auto dialog = engine::make<ChatDialog>(chat.name, chat.headIcon, chat.isLeft, chat.content, next,
                                               chat.choices);
        if (auto p = weakParent.lock()) {
          p->addChild(dialog);
        } else {
          engine::logError("ChatDialog: the chats' parent is gone");
          // The pending callback is next, so the chain still steps through the remaining chats,
          // logging an error for each, and reaches finalCallback instead of stalling.
          runNextFrame(dialog->takePendingCallback());
        }
      },
      [finalCallback = std::move(finalCallback)] {
        if (finalCallback) finalCallback();
      });
}

void plotOver() { last().forget(); }

ChatDialogPtr lastDialog() { return last().get(); }
void clearLastDialog() { last().forget(); }

void install() { last().install(); }

void reset() { last().reset(); }

}  // namespace ChatDialogUtils

}  // namespace ui
