// The four-button carousel: taps, drags and the turns they start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "support/HeadlessTest.h"
#include "ui/TurnButton.h"

namespace {

// Taps and drags a carousel placed on the scene, then compares each button with the look that
// lookOf gives for its position. A button's index in getButtons stays fixed while its name changes
// with each turn, so b[2] is the same button throughout a test and its name tells where it stands
// or is heading. Touch points are written in the carousel's own coordinates and go through screen
// first. The front button's action is seen only as a log line, caught by a sink set up before the
// carousel is made.
class TurnButtonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Setting a sink hands back the one before it, which is kept for TearDown.
    previous_ = engine::setLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    carousel = ui::TurnButton::create();
    // A 60 x 40 face for every button, so they can be hit.
    std::vector<std::uint8_t> pixels(60 * 40 * 4, 200);
    auto face = engine::Texture2D::createWithPixels(pixels.data(), 60, 40);
    for (const auto& b : carousel->getButtons()) b->setTexture(face);
    carousel->setPosition(400, 100);
    scene().addChild(carousel);
  }
  void TearDown() override {
    // The sink set above holds this, so it must be replaced before the test object goes away.
    engine::setLogSink(std::move(previous_));
    HeadlessTest::TearDown();
  }
  // Screen point of a carousel point.
  engine::Vec2 screen(engine::Vec2 p) const { return carousel->convertToWorldSpace(p); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& b : carousel->getButtons()) out.push_back(b->getName());
    return out;
  }
  void expectAt(const engine::SpritePtr& b, const std::string& position) {
    const auto look = ui::TurnButton::lookOf(position);
    EXPECT_EQ(b->getName(), position);
    EXPECT_NEAR(b->getPositionX(), look.point.x, 1e-3) << position;
    EXPECT_NEAR(b->getPositionY(), look.point.y, 1e-3) << position;
    EXPECT_NEAR(b->getScale(), look.scale, 1e-4) << position;
    EXPECT_EQ(b->getOpacity(), look.opacity) << position;
    EXPECT_EQ(b->getLocalZOrder(), look.z) << position;
  }

  ui::TurnButtonPtr carousel;
  std::vector<std::string> log;
  engine::LogSink previous_;
};

TEST_F(TurnButtonTest, StartsWithTheFourButtonsAtTheirPositions) {
  EXPECT_EQ(names(), (std::vector<std::string>{"Bottom", "Left", "Top", "Right"}));
  const auto& b = carousel->getButtons();
  expectAt(b[0], "Bottom");
  expectAt(b[1], "Left");
  expectAt(b[2], "Top");
  expectAt(b[3], "Right");
  // The offsets are fractions of the 800 x 533 screen: 0.24 * 800 = 192 to the left, and 0.24 *
  // 533 = 127.92 up.
  EXPECT_NEAR(ui::TurnButton::lookOf("Left").point.x, -0.24f * 800, 1e-3);
  EXPECT_NEAR(ui::TurnButton::lookOf("Top").point.y, 0.24f * 533, 1e-3);
}

TEST_F(TurnButtonTest, TapOnTheFrontButtonIsItsActionAndMovesNothing) {
  const auto p = screen({5, 5});
  tap(p.x, p.y);
  advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"Btn1 CallBack"});
  expectAt(carousel->getButtons()[0], "Bottom");
}

TEST_F(TurnButtonTest, TapOnTheBackButtonTurnsInTwoStepsToTheFront) {
  const auto& b = carousel->getButtons();
  const auto p = screen(ui::TurnButton::lookOf("Top").point);
  tap(p.x, p.y);
  // The names change within the tap, before any button has moved; they give the end of the turn,
  // not the present place.
  EXPECT_EQ(names(), (std::vector<std::string>{"Top", "Right", "Bottom", "Left"}));
  // After the first step the former back button stands at Left with the front's look.
  advance(0.3);
  EXPECT_NEAR(b[2]->getPositionX(), ui::TurnButton::lookOf("Left").point.x, 0.5);
  EXPECT_NEAR(b[2]->getScale(), 1, 1e-4);
  EXPECT_EQ(b[2]->getOpacity(), 255);
  EXPECT_NEAR(b[0]->getScale(), 0.5f, 1e-4);  // heading for the back
  // Each step takes 0.3 s, so the two steps from back to front are over at 0.6 s.
  advance(0.3);
  expectAt(b[2], "Bottom");
  expectAt(b[3], "Left");
  expectAt(b[0], "Top");
  expectAt(b[1], "Right");
  EXPECT_TRUE(log.empty());

  // A side button takes one step.
  const auto r = screen(ui::TurnButton::lookOf("Right").point);
  // After the first turn the button at Right is b[1], so this tap brings b[1] to the front and
  // sends b[2] on to Left.
  tap(r.x, r.y);
  advance(0.35);
  expectAt(b[1], "Bottom");
  expectAt(b[2], "Left");
}

TEST_F(TurnButtonTest, DragThatStartsInTheDeadZoneDoesNothing) {
  const auto start = screen({0, 50});
  touchDown(start.x, start.y);
  touchMove(start.x - 50, start.y);
  const auto out = screen({-300, 250});
  // The touch is now well outside the zone, but where it began decides: it stays invalid until the
  // release, and no turn follows.
  touchMove(out.x, out.y);
  EXPECT_TRUE(carousel->isInValid());
  touchUp(out.x, out.y);
  advance(1);
  EXPECT_FALSE(carousel->isInValid());
  EXPECT_EQ(names(), (std::vector<std::string>{"Bottom", "Left", "Top", "Right"}));
  expectAt(carousel->getButtons()[1], "Left");
}

TEST_F(TurnButtonTest, LongDragLeftPosesAlmostAStepThenBringsTheRightButtonToTheFront) {
  const auto& b = carousel->getButtons();
  const auto start = screen({200, 250});
  touchDown(start.x, start.y);
  // The ratio is the drag over half the screen's width: 390 / 400 = 0.975.
  touchMove(start.x - 390, start.y);  // ratio 0.975
  EXPECT_TRUE(carousel->isValid());
  // Posed nearly one step on: the Right button close to the front, with the
  // z-orders switched for a drag longer than a quarter of the screen.
  EXPECT_NEAR(b[3]->getPositionX(), std::cos(std::asin(-0.975)) * 0.24 * 800, 1e-2);
  EXPECT_NEAR(b[3]->getPositionY(), 0.025 * 0.15 * 533, 1e-2);
  EXPECT_GT(b[3]->getOpacity(), 240);
  EXPECT_EQ(b[3]->getLocalZOrder(), 4);
  EXPECT_EQ(b[1]->getLocalZOrder(), 2);
  // The front button moves in a straight proportion to the drag, 0.975 * 192 = 187.2 to the left.
  EXPECT_NEAR(b[0]->getPositionX(), -0.975f * 0.24f * 800, 1e-3);
  touchUp(start.x - 390, start.y);
  // The drag is over at the release, though the buttons still need up to one step's time to
  // settle.
  EXPECT_FALSE(carousel->isValid());
  advance(0.35);
  // Every button has moved on by one place: Right to Bottom, Bottom to Left, Left to Top and Top
  // to Right.
  expectAt(b[3], "Bottom");
  expectAt(b[0], "Left");
  expectAt(b[1], "Top");
  expectAt(b[2], "Right");
}

}  // namespace
