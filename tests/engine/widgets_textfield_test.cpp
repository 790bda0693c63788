// The one-line text box: the keyboard through the same text-input path the
// window's event loop uses, the character limit, and the end of input by
// Return or by losing the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/widgets/TextField.h"
#include "widgets_support.h"

using namespace engine;
using namespace engine::widgets;

namespace {

class TextFieldTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    root_ = loadScreen();
    field_ = find<TextField>(root_, "NameField");
    field_->addEventListener([this](TextField* f, TextField::EventType t) { events_.push_back(describe(f, t)); });
  }

  static std::string describe(TextField* f, TextField::EventType t) {
    switch (t) {
      case TextField::EventType::AttachWithIme: return "attach";
      case TextField::EventType::DetachWithIme: return "detach";
      case TextField::EventType::InsertText: return "insert:" + f->getString();
      case TextField::EventType::DeleteBackward: return "delete:" + f->getString();
      case TextField::EventType::EndInput: return "end:" + f->getString();
    }
    return "?";
  }

  // What the window's event loop does with typed text, composition and keys.
  static void type(const std::string& s) { Director::instance().dispatchTextInput(s); }
  static void compose(const std::string& s) { Director::instance().dispatchTextComposition(s); }

  void tapField() { tap(600, 370); }

  NodePtr root_;
  TextFieldPtr field_;
  std::vector<std::string> events_;
};

TEST_F(TextFieldTest, TypedTextEndsWithReturn) {
  EXPECT_EQ(field_->getLabel()->getString(), "点击修改主角姓名");
  EXPECT_FALSE(Director::instance().isTextInputActive());

  tapField();
  EXPECT_TRUE(field_->isAttached());
  EXPECT_TRUE(Director::instance().isTextInputActive());

  // Composing shows after the text; only the committed text counts.
  compose("lan");
  EXPECT_EQ(field_->getLabel()->getString(), "lan");
  EXPECT_EQ(field_->getString(), "");
  type("岚");
  compose("");
  type("汐");
  EXPECT_EQ(field_->getLabel()->getString(), "岚汐");
  Director::instance().dispatchTextBackspace();
  type("澈");
  Director::instance().dispatchTextReturn();

  EXPECT_EQ(events_, (std::vector<std::string>{"attach", "insert:岚", "insert:岚汐", "delete:岚", "insert:岚澈",
                                               "detach", "end:岚澈"}));
  EXPECT_FALSE(field_->isAttached());
  EXPECT_FALSE(Director::instance().isTextInputActive());
  // Typing after the end goes nowhere.
  type("X");
  EXPECT_EQ(field_->getString(), "岚澈");
}

TEST_F(TextFieldTest, TheTextKeepsToItsLimitAndToOneLine) {
  tapField();
  type("一二三四\n五");
  type("六七八");
  EXPECT_EQ(field_->getString(), "一二三四五六");
  type("九");
  EXPECT_EQ(events_.size(), 3u);  // attach and two inserts: the full box took nothing
  field_->setString("甲\r乙丙丁戊己庚辛");
  EXPECT_EQ(field_->getString(), "甲乙丙丁戊己");

  // Backspace removes whole characters; on an empty box it does nothing.
  field_->setString("砚a");
  Director::instance().dispatchTextBackspace();
  Director::instance().dispatchTextBackspace();
  Director::instance().dispatchTextBackspace();
  EXPECT_EQ(field_->getString(), "");
  EXPECT_EQ(field_->getLabel()->getString(), "点击修改主角姓名");
}

TEST_F(TextFieldTest, LosingTheFocusEndsTheInput) {
  auto& behind = addTouchCatcher();
  tapField();
  type("砚青");
  // A touch elsewhere ends the input and goes on to what lies behind.
  tap(300, 480);
  EXPECT_EQ(events_, (std::vector<std::string>{"attach", "insert:砚青", "detach", "end:砚青"}));
  EXPECT_EQ(behind.size(), 1u);
  EXPECT_FALSE(Director::instance().isTextInputActive());

  // Another box taking the keyboard ends this one's input.
  events_.clear();
  tapField();
  auto other = TextField::create("", "", 16);
  other->setContentSize(Size(100, 30));
  scene().addChild(other);
  other->attachWithIME();
  EXPECT_EQ(events_, (std::vector<std::string>{"attach", "detach", "end:砚青"}));
  type("赵");
  EXPECT_EQ(other->getString(), "赵");
  EXPECT_EQ(field_->getString(), "砚青");

  // Let go from code: a detach report only. Leaving the screen: none.
  events_.clear();
  tapField();
  field_->detachWithIME();
  tapField();
  root_->removeFromParent();
  EXPECT_EQ(events_, (std::vector<std::string>{"attach", "detach", "attach"}));
  EXPECT_FALSE(field_->isAttached());
  EXPECT_FALSE(Director::instance().isTextInputActive());
}

TEST_F(TextFieldTest, ADisabledBoxTakesNoKeyboard) {
  field_->setEnabled(false);
  tapField();
  EXPECT_FALSE(field_->isAttached());
  EXPECT_TRUE(events_.empty());

  // A box destroyed while it has the keyboard lets it go.
  auto lone = TextField::create("", "", 16);
  lone->setContentSize(Size(100, 30));
  lone->attachWithIME();
  EXPECT_TRUE(Director::instance().isTextInputActive());
  lone.reset();
  EXPECT_FALSE(Director::instance().isTextInputActive());
  type("x");
}

}  // namespace
