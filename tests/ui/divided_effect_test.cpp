// The cover transition: stretching, slides and their completion times.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "ui/DividedEffect.h"
#include "ui_fixture.h"

namespace {

class DividedEffectTest : public UiTest {
 protected:
  // ResMgr keeps its sheet counts outside the test object. Clearing them before and after each
  // test keeps the exact counts of 1 and 0 below independent of test order.
  void SetUp() override {
    UiTest::SetUp();
    core::ResMgr::reset();
  }
  void TearDown() override {
    core::ResMgr::reset();
    UiTest::TearDown();
  }
  void useSheetsFrom(const char* folder) {
    auto roots = engine::FileUtils::instance().resourceRoots();
    // The test folder goes in front of the other roots so that its sheet is found first. `roots`
    // is a copy, so nothing changes until it is set again.
    roots.insert(roots.begin(), std::filesystem::path(QUELT_TEST_DATA_DIR) / "ui" / folder);
    engine::FileUtils::instance().setResourceRoots(roots);
  }
};

TEST_F(DividedEffectTest, PictureSmallerThanTheScreenIsStretchedAndALargerOneKeepsItsSize) {
  useSheetsFrom("small");
  auto small = ui::DividedEffect::create();
  ASSERT_EQ(small->getPictureUp()->getContentSize(), engine::Size(200, 100));
  // The factors are 800 / 200 = 4 and 533 / 100 = 5.33, each axis stretched on its own.
  EXPECT_FLOAT_EQ(small->getPictureUp()->getScaleX(), 4);
  EXPECT_FLOAT_EQ(small->getPictureUp()->getScaleY(), 5.33f);
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/effect/1", engine::kPackedTextureSuffix), 1);

  // Roots, sheet counts and cached frames must all be cleared before the second sheet, which has
  // the same name; a frame left in the cache could supply the small picture again.
  engine::FileUtils::instance().reset();
  engine::FileUtils::instance().setSearchPaths({"res/quelt/ui/", "res/"});
  core::ResMgr::reset();
  engine::SpriteFrameCache::instance().removeAllSpriteFrames();
  useSheetsFrom("large");
  auto large = ui::DividedEffect::create();
  ASSERT_EQ(large->getPictureUp()->getContentSize(), engine::Size(1000, 600));
  EXPECT_FLOAT_EQ(large->getPictureUp()->getScaleX(), 1);
  EXPECT_FLOAT_EQ(large->getPictureUp()->getScaleY(), 1);
}

TEST_F(DividedEffectTest, CoverThenUncoverCallsEachCompletionOnceSixTenthsAfterItsSlideBegan) {
  useSheetsFrom("small");
  auto effect = ui::DividedEffect::create();
  scene().addChild(effect, 2000);
  effect->alginToDivided();
  // At y = 799.5 the 533 high picture spans 533 to 1066, just above the screen.
  EXPECT_EQ(effect->getPictureUp()->getPosition(), engine::Vec2(400, 3 * 266.5f));

  int covered = 0, uncovered = 0;
  double coveredAt = -1, uncoveredAt = -1, uncoverStart = -1;
  const double start = now();
  effect->gotoConverged({[&] {
    ++covered;
    coveredAt = now();
    uncoverStart = now();
    // The uncovering slide starts inside the covering slide's completion, so that completion must
    // leave the effect ready for a new slide.
    effect->gotoDivided({[&] {
      ++uncovered;
      uncoveredAt = now();
    }});
  }});
  // By 0.55 s the picture is already in place, but its completion is still to come at 0.6 s.
  advance(0.55);
  EXPECT_EQ(effect->getPictureUp()->getPosition(), engine::Vec2(400, 266.5f));
  EXPECT_EQ(covered, 0);
  advance(2);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(uncovered, 1);
  EXPECT_NEAR(coveredAt - start, 0.6, 2 * kFrame);
  EXPECT_NEAR(uncoveredAt - uncoverStart, 0.6, 2 * kFrame);
  EXPECT_EQ(effect->getPictureUp()->getPosition(), engine::Vec2(400, 3 * 266.5f));

  // Without the effect the completion comes at once and nothing moves.
  bool now = false;
  // The local `now` hides the clock function of that name for the rest of this test.
  effect->gotoConverged({[&] { now = true; }, false});
  EXPECT_TRUE(now);
  EXPECT_EQ(effect->getPictureUp()->getPosition(), engine::Vec2(400, 3 * 266.5f));

  // Leaving the scene lets go of the sheet.
  effect->removeFromParent();
  // The test still holds `effect`, so the sheet is released by leaving the scene, not by
  // destruction.
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/effect/1", engine::kPackedTextureSuffix), 0);
}

TEST_F(DividedEffectTest, MainSceneCoverTransitionSlidesInAndOut) {
  useSheetsFrom("small");
  core::CoverTransition t = ui::makeDividedCoverTransition();
  ASSERT_TRUE(t);
  scene().addChild(t.node, 2000);
  // The transition hands out its node as a base pointer; the cast holds only while the factory
  // builds a DividedEffect.
  auto* effect = static_cast<ui::DividedEffect*>(t.node.get());
  EXPECT_EQ(effect->getPictureUp()->getPosition(), engine::Vec2(400, 3 * 266.5f));
  bool opened = false;
  // Both lambdas refer to `t`, which has to outlive the two slides.
  t.cover([&] { t.uncover([&] { opened = true; }); });
  advance(2);
  EXPECT_TRUE(opened);
}

}  // namespace
