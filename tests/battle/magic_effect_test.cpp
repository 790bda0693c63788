// The one-shot effect sprite: frame names, timing, self-removal, the sheet
// holds it takes and gives back, and silence once its parent is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Magic.h"
#include "core/ResMgr.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "magic_support.h"

namespace {

using battle::Magic;
using magic_test::MagicTest;

// Effects are built from small configurations, hung on the map node and moved on with advance(),
// while the checks follow their parent, their callback count and the holds on their sprite sheet.
// Creating an effect takes a hold, and playing to the end, losing the parent or being dropped
// gives it back. Only an effect that plays to its end calls back.
rules::MagicAnimationConfig config(const std::string& res, int frameLen, int startIndex = 0,
                                   std::optional<std::string> action = std::nullopt) {
  rules::MagicAnimationConfig c;
  c.res = res;
  c.frameLen = frameLen;
  c.startIndex = startIndex;
  c.action = std::move(action);
  return c;
}

rules::MagicInfoRow named(const std::string& name) {
  rules::MagicInfoRow r;
  r.name = name;
  return r;
}

class EffectTest : public MagicTest {};

TEST_F(EffectTest, FrameNamesFollowPrefixStartAndLength) {
  EXPECT_EQ(Magic::frameNames(config("leiji", 3)),
            (std::vector<std::string>{"leiji_0.png", "leiji_1.png", "leiji_2.png"}));
  // The action replaces the sheet's name as prefix, and the length counts names from the start
  // index: start 1 and length 2 give _1 and _2.
  EXPECT_EQ(Magic::frameNames(config("Meff_21", 2, 1, "Meff_21(state)")),
            (std::vector<std::string>{"Meff_21(state)_1.png", "Meff_21(state)_2.png"}));

  rules::StatusAnimationConfig status;
  status.res = "Meff_21";
  status.action = "Meff_21(state)";
  status.frameLen = 20;
  EXPECT_EQ(Magic::fromStatus(status), config("Meff_21", 20, 0, "Meff_21(state)"));
}

TEST_F(EffectTest, PlaysOnceCallsBackAndRemovesItself) {
  struct Case {
    const char* magicName;  // "" for an effect without a strategy row
    rules::MagicAnimationConfig animation;
    double seconds;
  };
  // The times come from 0.4/15 seconds a frame, so 30 frames take 0.8 and 10 take about 0.267.
  // "打狗棒法" plays at half that speed: 9 frames at 0.8/15 take 0.48.
  const std::vector<Case> cases = {
      {"", config("Mcall05", 30, 1, "Mcall05"), 0.8},
      {"打狗棒法", config("dagou", 9), 0.48},
      {"落石", config("Meff_1", 10, 1), 10 * 0.4 / 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation.res);
    const rules::MagicInfoRow magic = named(c.magicName);
    int calls = 0;
    auto effect = Magic::create(*c.magicName ? &magic : nullptr, c.animation, [&] { ++calls; });
    bg_->addChild(effect);
    EXPECT_EQ(effect->getPosition(), engine::Vec2(24, 24));
    EXPECT_EQ(effect->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // The end is bracketed by 0.05 seconds on either side, and the further second shows that the
    // callback does not come twice.
    advance(c.seconds - 0.05);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(effect->getParent(), bg_.get());
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(effect->getParent(), nullptr);
    advance(1);
    EXPECT_EQ(calls, 1);
  }

  // Without a callback it still goes.
  auto quiet = Magic::create(nullptr, config("Meff_5", 20, 1));
  bg_->addChild(quiet);
  advance(1);
  EXPECT_EQ(quiet->getParent(), nullptr);
}

TEST_F(EffectTest, SheetStaysLoadedUntilTheLastEffectOnItLeaves) {
  const std::string res = "quelt/magic/animation/Meff_5";
  auto& frames = engine::SpriteFrameCache::instance();
  auto first = Magic::create(nullptr, config("Meff_5", 20, 1));
  bg_->addChild(first);
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 1);
  EXPECT_TRUE(frames.hasSpriteFrame("Meff_5_1.png"));

  // Twenty frames last about 0.53 seconds. The second effect starts at 0.3, so at 0.6 only the
  // first has ended, and at 1.0 both have.
  advance(0.3);
  auto second = Magic::create(nullptr, config("Meff_5", 20, 1));
  bg_->addChild(second);
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 2);

  advance(0.3);  // the first one has played its 20 frames
  EXPECT_EQ(first->getParent(), nullptr);
  // The test still keeps a pointer to the first effect, so the hold goes back when the effect
  // leaves its parent, not when it is destroyed.
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 1);
  EXPECT_TRUE(frames.hasSpriteFrame("Meff_5_1.png"));

  advance(0.4);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 0);
  EXPECT_FALSE(frames.hasSpriteFrame("Meff_5_1.png"));
}

TEST_F(EffectTest, GoneParentMeansNoCallbackAndNoHoldLeft) {
  const std::string res = "quelt/magic/animation/Mcall05";
  auto holder = engine::Node::create();
  bg_->addChild(holder);
  int calls = 0;
  holder->addChild(Magic::create(nullptr, config("Mcall05", 30, 1), [&] { ++calls; }));
  advance(0.4);
  holder->removeFromParent();
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 0);
  advance(2);
  EXPECT_EQ(calls, 0);

  // An effect made and dropped without ever being shown gives its hold back too.
  Magic::create(nullptr, config("Mcall05", 30, 1));
  EXPECT_EQ(core::ResMgr::spriteFramesCount(res), 0);
}

TEST_F(EffectTest, MissingFramesKeepTheEffectsLength) {
  int calls = 0;
  // Thirty frames should last 0.8 seconds. Playing only the 20 present would end at about 0.53,
  // before the check at 0.75.
  bg_->addChild(Magic::create(nullptr, config("Meff_5", 30, 1), [&] { ++calls; }));  // the sheet has 20
  advance(0.75);
  EXPECT_EQ(calls, 0);
  advance(0.1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
