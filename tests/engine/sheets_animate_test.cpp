// Frame animations on the virtual clock: which frame shows when, the
// completion callback, loops, replays and the animation cache.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/AnimationCache.h"
#include "engine/sheets/Placeholder.h"
#include "engine/sheets/SpriteFrameCache.h"

using namespace engine;

namespace {

// The fixture cuts five 32 x 32 frames side by side from one 160 x 32 placeholder and puts a
// sprite without a frame into the scene. The tests tell frames apart by their index in frames_,
// not by their pixels.
class AnimateTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    texture_ = placeholderTexture(32 * 5, 32);
    for (int i = 0; i < 5; ++i) frames_.push_back(SpriteFrame::create(texture_, Rect(32.f * i, 0, 32, 32)));
    sprite_ = Sprite::create();
    scene().addChild(sprite_);
  }

  AnimationPtr animation(std::size_t n, float delay, unsigned loops = 1) {
    // Takes the first n test frames. n must not exceed 5, since an iterator past end() is
    // undefined behaviour.
    return Animation::create(std::vector<SpriteFramePtr>(frames_.begin(), frames_.begin() + n), delay, loops);
  }

  // Index among the test frames of the frame the sprite shows (-1: none).
  int shown() const {
    auto f = sprite_->getSpriteFrame();
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      // Compares the frame objects themselves, so a copy with the same rectangle would not count
      // as shown.
      if (f == frames_[i]) return static_cast<int>(i);
    }
    return -1;
  }

  double now() const { return Director::instance().getTotalTime(); }

  TexturePtr texture_;
  std::vector<SpriteFramePtr> frames_;
  SpritePtr sprite_;
};

TEST_F(AnimateTest, EachFrameShowsFromItsIndexTimesTheDelay) {
  struct Case {
    double interval;
    float delay;
    std::size_t frames;
  };
  // Battle and campaign frame rates; the effect delay 0.4/15 does not fall on frame times.
  for (const Case& c : {Case{1.0 / 60, 0.1f, 3}, Case{1.0 / 30, 0.1f, 4}, Case{1.0 / 60, 0.4f / 15, 5}}) {
    SCOPED_TRACE(c.delay);
    Director::instance().setAnimationInterval(c.interval);
    int done = 0;
    const double start = now();
    sprite_->runAction(Animate::create(animation(c.frames, c.delay), [&] { ++done; }));
    // runAction shows the first frame at once, before the clock has moved.
    EXPECT_EQ(shown(), 0);
    const double length = c.delay * static_cast<double>(c.frames);
    // The 1e-6 absorbs rounding in the summed clock. Without it the loop could run one step more,
    // after the callback had come, and the check that done is still 0 would fail.
    while (now() - start < length - 1e-6) {
      EXPECT_EQ(done, 0);
      advanceFrames(1);
      const double t = now() - start;
      // The 1e-4 keeps a time just under a boundary from counting as the frame before: six steps
      // of 1/60 may sum to slightly less than 0.1. The minimum holds the last frame at the end,
      // where 0.3 / 0.1 gives 3 but the last index is 2.
      const int expected = std::min(static_cast<int>(std::floor(t / c.delay + 1e-4)), static_cast<int>(c.frames) - 1);
      EXPECT_EQ(shown(), expected) << "at " << t;
    }
    // The callback comes in the frame that reaches the end, once; the last frame stays.
    EXPECT_EQ(done, 1);
    advance(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(shown(), static_cast<int>(c.frames) - 1);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(AnimateTest, LoopsRepeatTheFramesThenCallBackOnce) {
  int done = 0;
  sprite_->runAction(Animate::create(animation(3, 0.1f, 2), [&] { ++done; }));
  std::vector<int> seen;
  for (int f = 0; f < 36; ++f) {
    advanceFrames(1);
    // Two loops of three 0.1 s frames last 0.6 s, or 36 steps of 1/60 s. Every sixth step lands on
    // a frame change, so the samples fall at 0.1, 0.2 and so on. The sample at 0.3 is 0 because
    // the second loop begins, and the one at 0.6 stays 2 because nothing follows.
    if (f % 6 == 5) seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 2}));
  EXPECT_EQ(done, 1);
}

TEST_F(AnimateTest, RepeatForeverCyclesOnTheFrameTimes) {
  sprite_->runAction(RepeatForever::create(Animate::create(animation(4, 0.125f))));
  const double start = now();
  // One cycle takes 4 x 0.125 = 0.5 s, so 240 steps of 1/60 s play it eight times. A frame lasts
  // 7.5 steps, so every other change falls between two steps.
  for (int f = 0; f < 240; ++f) {
    advanceFrames(1);
    const double t = now() - start;
    EXPECT_EQ(shown(), static_cast<int>(std::floor(t / 0.125 + 1e-4)) % 4) << "at " << t;
  }
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, AnEndedAnimateRunAgainPlaysAgain) {
  int done = 0;
  auto strike = Animate::create(animation(3, 0.1f), [&] { ++done; });
  sprite_->runAction(strike);
  advance(0.3);
  ASSERT_EQ(done, 1);
  ASSERT_EQ(shown(), 2);

  // The same action object runs again: it has to start over from frame 0 and keep its callback,
  // which brings done to 2.
  sprite_->runAction(strike);
  EXPECT_EQ(shown(), 0);
  advance(0.1);
  EXPECT_EQ(shown(), 1);
  advance(0.2);
  EXPECT_EQ(done, 2);
}

TEST_F(AnimateTest, InASequenceTheCallFuncFollowsTheLastFrame) {
  std::vector<std::string> log;
  sprite_->runAction(Sequence::create(Animate::create(animation(2, 0.1f), [&] { log.push_back("anim"); }),
                                      CallFunc::create([&] { log.push_back("call:" + std::to_string(shown())); })));
  // Two frames of 0.1 s take 12 steps of 1/60 s, so after 11 neither callback has come. The
  // twelfth step runs both, the animation's own first, while frame 1 still shows.
  advanceFrames(11);
  EXPECT_TRUE(log.empty());
  advanceFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"anim", "call:1"}));
}

TEST_F(AnimateTest, StoppedEarlyItNeverCallsBack) {
  int done = 0;
  auto a = sprite_->runAction(Animate::create(animation(3, 0.1f), [&] { ++done; }));
  // 0.15 s lies inside the second frame's time, 0.1 to 0.2. Stopping there leaves index 1 on the
  // sprite.
  advance(0.15);
  sprite_->stopAction(a);
  advance(1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, UnknownFrameNamesShortenTheAnimation) {
  SpriteFrameCache::instance().addSpriteFrame(frames_[3], "a_0.png");
  SpriteFrameCache::instance().addSpriteFrame(frames_[4], "a_2.png");
  auto a = Animation::createWithSpriteFrameNames({"a_0.png", "a_1.png", "a_2.png"}, 0.1f);
  // The missing middle name leaves no gap: a_2.png moves up to 0.1 s and the end comes at 0.2 s
  // instead of 0.3 s.
  ASSERT_EQ(a->getFrameCount(), 2u);
  int done = 0;
  sprite_->runAction(Animate::create(a, [&] { ++done; }));
  EXPECT_EQ(shown(), 3);
  advance(0.1);
  EXPECT_EQ(shown(), 4);
  advance(0.1);
  EXPECT_EQ(done, 1);

  // With no frame at all it only keeps the time.
  auto empty = Animation::createWithSpriteFrameNames({"none_0.png"}, 0.1f);
  EXPECT_EQ(empty->getFrameCount(), 0u);
  sprite_->runAction(Animate::create(empty, [&] { ++done; }));
  // No frames means a length of zero, so one step is enough for the callback. The sprite keeps the
  // frame it had.
  advanceFrames(1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(shown(), 4);
}

TEST_F(AnimateTest, TheAnimationCacheKeepsAnimationsByName) {
  auto& cache = AnimationCache::instance();
  auto walk = animation(2, 0.1f);
  cache.addAnimation(walk, "101_walk_down");
  EXPECT_EQ(cache.getAnimation("101_walk_down"), walk);
  EXPECT_EQ(cache.getAnimation("nothing"), nullptr);

  auto other = animation(3, 0.2f);
  // Adding under a name already in use replaces the earlier animation.
  cache.addAnimation(other, "101_walk_down");
  EXPECT_EQ(cache.getAnimation("101_walk_down"), other);

  // An animation handed out keeps playing after it leaves the cache.
  sprite_->runAction(Animate::create(cache.getAnimation("101_walk_down")));
  cache.removeAnimation("101_walk_down");
  EXPECT_FALSE(cache.hasAnimation("101_walk_down"));
  // At 0.2 s a frame, 0.4 s is the start of the third one, index 2.
  advance(0.4);
  EXPECT_EQ(shown(), 2);
}

}  // namespace
