/*
 * Exercises the counted holds that ResMgr keeps on sprite sheets and animations, and compares them
 * with what the engine's shared frame, animation and texture caches really contain. A test writes
 * a small sheet with sheet(), takes holds under the base path it gets back, then releases them one
 * at a time or through clearAll(). A hold is either anonymous, and dropped by clearAll(), or tied
 * to a node, and kept while that node lives. The counts sit outside the fixture, so ResMgr is
 * reset before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/plist/SpriteSheet.h"
#include "engine/sheets/AnimationCache.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "log_capture.h"

namespace {

using coretest::ShellTest;
namespace ResMgr = core::ResMgr;
namespace EventMgr = core::EventMgr;
namespace EventConst = core::EventConst;

// Sheets written into the test's writable folder: "<folder><rel>.plist" with
// one 48 x 48 frame per name.
class ResMgrTest : public ShellTest {
 protected:
  // The base fixture goes up first and comes down last, so both resets run while its folder and
  // engine state are still in place.
  void SetUp() override {
    ShellTest::SetUp();
    ResMgr::reset();
  }
  void TearDown() override {
    ResMgr::reset();
    ShellTest::TearDown();
  }

  // Returns the path without a suffix, the form in which ResMgr takes a sheet. Frames lie side by
  // side: two names give a 96 x 48 texture with the second frame at x = 48. A plist is written but
  // no picture.
  std::string sheet(const std::string& rel, const std::vector<std::string>& frames) {
    engine::plist::SpriteSheet s;
    s.textureSize = {48.0f * static_cast<float>(frames.size()), 48};
    for (std::size_t i = 0; i < frames.size(); ++i) {
      engine::plist::SheetFrame f;
      f.name = frames[i];
      f.rect = {48.0f * static_cast<float>(i), 0, 48, 48};
      f.sourceSize = {48, 48};
      f.sourceColorRect = {0, 0, 48, 48};
      s.frames.push_back(f);
    }
    // Joined with no separator added, so writablePath() has to end in one.
    const std::string base = writablePath() + rel;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(engine::FileUtils::instance().writeStringToFile(engine::plist::writeSpriteSheet(s), base + ".plist"));
    return base;
  }

  // Asks the engine's cache and not ResMgr, so a test sees separately that a count changed and
  // that the frames really came or went.
  static bool hasFrame(const std::string& name) { return engine::SpriteFrameCache::instance().hasSpriteFrame(name); }

  // The frame is found by name, so the tests load its sheet before they call this.
  static engine::AnimationPtr animationOf(const std::string& frame) {
    return engine::Animation::createWithSpriteFrameNames({frame}, 0.1f);
  }
};

// The count goes 1, 2, 1, 0 for one base path, and the frames leave the cache at the step from 1
// to 0, not at the first release.
TEST_F(ResMgrTest, TheLastOfTwoHoldersTakesTheFramesOut) {
  const std::string unit = sheet("quelt/char/351", {"351_stand_down_0.png"});
  ResMgr::addSpriteFrames(unit);
  ResMgr::addSpriteFrames(unit);
  EXPECT_EQ(ResMgr::spriteFramesCount(unit), 2);
  EXPECT_TRUE(hasFrame("351_stand_down_0.png"));
  // A sprite made now keeps its frame when the sheet leaves.
  auto sprite = engine::Sprite::create("#351_stand_down_0.png");
  // ASSERT, since the sprite is dereferenced further down.
  ASSERT_NE(sprite, nullptr);

  ResMgr::removeSpriteFramesWithFile(unit);
  EXPECT_EQ(ResMgr::spriteFramesCount(unit), 1);
  EXPECT_TRUE(hasFrame("351_stand_down_0.png"));
  ResMgr::removeSpriteFramesWithFile(unit);
  EXPECT_EQ(ResMgr::spriteFramesCount(unit), 0);
  EXPECT_FALSE(hasFrame("351_stand_down_0.png"));
  EXPECT_NE(sprite->getSpriteFrame(), nullptr);

  // Releasing what is not counted changes nothing.
  ResMgr::removeSpriteFramesWithFile(unit);
  // Names a picture suffix under which nothing was added. The count has to stay at 0 and not slip
  // below it.
  ResMgr::removeSpriteFramesWithFile(unit, ".pkt");
  EXPECT_EQ(ResMgr::spriteFramesCount(unit), 0);
}

TEST_F(ResMgrTest, ClearAllForgetsBattleCountsAndAFormerHolderChangesNothing) {
  // A battle-map picture sheet: its base path holds "-".
  const std::string map = sheet("quelt/tmx/map/3-1", {"3-1_0.png"});
  ResMgr::addSpriteFrames(map);
  ResMgr::addSpriteFrames(map);
  ResMgr::clearAll();
  EXPECT_EQ(ResMgr::spriteFramesCount(map), 0);
  EXPECT_FALSE(hasFrame("3-1_0.png"));

  // Were this late release to take the count to -1, the add that follows would bring it to 0 and
  // not to 1, and the new holder would be lost.
  ResMgr::removeSpriteFramesWithFile(map);  // a holder from before the clear
  EXPECT_EQ(ResMgr::spriteFramesCount(map), 0);
  ResMgr::addSpriteFrames(map);
  EXPECT_EQ(ResMgr::spriteFramesCount(map), 1);
  EXPECT_TRUE(hasFrame("3-1_0.png"));
}

// The screen sheet has two holds, one tied to homeBase and one anonymous, so the clear takes its
// count from 2 to 1. The effect sheet has just an anonymous hold and goes from 1 to 0, frames
// included.
TEST_F(ResMgrTest, ClearAllKeepsTheHoldsOfHoldersThatAreStillAlive) {
  const std::string screen = sheet("quelt/ui/neizheng", {"nz_button.png", "nz_bg.png"});
  const std::string effect = sheet("quelt/magic/animation/Meff_1", {"Meff_1_1.png"});
  auto homeBase = engine::Node::create();
  ResMgr::addSpriteFrames(screen, ".png", homeBase);
  ResMgr::addSpriteFrames(screen);  // a battle's sprite uses it too
  ResMgr::addSpriteFrames(effect);

  ResMgr::clearAll();
  EXPECT_EQ(ResMgr::spriteFramesCount(screen), 1);
  // Kept whole even though no sprite shows its frames.
  EXPECT_TRUE(hasFrame("nz_button.png"));
  EXPECT_TRUE(hasFrame("nz_bg.png"));
  EXPECT_EQ(ResMgr::spriteFramesCount(effect), 0);
  EXPECT_FALSE(hasFrame("Meff_1_1.png"));

  // The screen lets go by naming itself; another holder's release does not count.
  ResMgr::removeSpriteFramesWithFile(screen, ".png", engine::Node::create());
  EXPECT_EQ(ResMgr::spriteFramesCount(screen), 1);
  // The node that took the hold gives it back: 1 becomes 0 and the frames go at once, with no
  // clear needed.
  ResMgr::removeSpriteFramesWithFile(screen, ".png", homeBase);
  EXPECT_FALSE(hasFrame("nz_bg.png"));

  // A holder that went without letting go loses its hold at the next clear.
  ResMgr::addSpriteFrames(screen, ".png", homeBase);
  // Drops the test's reference without a release. The next check passes only if the hold itself
  // does not keep the node alive.
  homeBase.reset();
  ResMgr::clearAll();
  EXPECT_EQ(ResMgr::spriteFramesCount(screen), 0);
  EXPECT_FALSE(hasFrame("nz_bg.png"));
}

// clearAll() also sweeps the frame cache itself, beyond the sheets it counts. This frame has
// neither a hold nor a sprite, so nothing protects it.
TEST_F(ResMgrTest, ClearAllDropsFramesNoSpriteShows) {
  auto& cache = engine::SpriteFrameCache::instance();
  const std::string unit = sheet("quelt/char/353", {"353_a.png"});
  cache.addSpriteFrames(unit);  // put in by someone who does not count
  ResMgr::clearAll();
  EXPECT_FALSE(hasFrame("353_a.png"));
}

TEST_F(ResMgrTest, ClearAllReleasesThePicturesNothingShowsAnyMore) {
  // Without this every battle's pictures stayed loaded for the rest of the process.
  auto& textures = engine::TextureCache::instance();
  const std::uint8_t pixel[4] = {255, 0, 0, 255};
  // The local pointer is a second owner beside the cache, which is what makes this picture count
  // as in use. "left" is owned by the cache alone.
  engine::TexturePtr shown = engine::Texture2D::createWithPixels(pixel, 1, 1);
  textures.addTexture("shown", shown);
  textures.addTexture("left", engine::Texture2D::createWithPixels(pixel, 1, 1));
  ResMgr::clearAll();
  EXPECT_EQ(textures.getTextureForKey("shown"), shown);
  EXPECT_EQ(textures.getTextureForKey("left"), nullptr);
}

// A second add under the same name raises the count but does not replace the cached animation, so
// code that already plays the first one stays in step with the cache.
TEST_F(ResMgrTest, AnimationsAreCountedTheFirstOneStays) {
  const std::string unit = sheet("quelt/char/241", {"241_attack_0.png", "241_attack_1.png"});
  ResMgr::addSpriteFrames(unit);
  auto first = animationOf("241_attack_0.png");
  auto second = animationOf("241_attack_1.png");
  auto& animations = engine::AnimationCache::instance();
  ResMgr::addAnimationCache("241_attack", first);
  ResMgr::addAnimationCache("241_attack", second);
  EXPECT_EQ(ResMgr::animationCount("241_attack"), 2);
  EXPECT_EQ(animations.getAnimation("241_attack"), first);

  ResMgr::removeAnimationCache("241_attack");
  EXPECT_TRUE(animations.hasAnimation("241_attack"));
  ResMgr::removeAnimationCache("241_attack");
  EXPECT_FALSE(animations.hasAnimation("241_attack"));
  ResMgr::removeAnimationCache("241_attack");  // not counted: ignored
  ResMgr::removeAnimationCache("never");

  // The holder rule for sheets applies here too: "kept" is tied to a living node and survives with
  // count 1, "battle" is anonymous and goes. The node must outlive the clear for this to hold.
  auto holder = engine::Node::create();
  ResMgr::addAnimationCache("kept", first, holder);
  ResMgr::addAnimationCache("battle", second);
  ResMgr::clearAll();
  EXPECT_EQ(ResMgr::animationCount("kept"), 1);
  EXPECT_TRUE(animations.hasAnimation("kept"));
  EXPECT_FALSE(animations.hasAnimation("battle"));
}

TEST_F(ResMgrTest, PlotEndClearsEverythingTheBattleTook) {
  const std::string unit = sheet("quelt/char/108", {"108_x.png"});
  ResMgr::install();
  // A repeated install must not register a second handler, or one PLOT_OVER would run the clear
  // twice.
  ResMgr::install();
  EXPECT_EQ(EventMgr::handlerCount(EventConst::PLOT_OVER), 1u);
  ResMgr::addSpriteFrames(unit);
  ResMgr::addAnimationCache("108_x", animationOf("108_x.png"));
  // The results are checked right after this call, so the handler has to run inside triggerEvent()
  // and not on a later frame.
  EventMgr::triggerEvent(EventConst::PLOT_OVER);
  EXPECT_EQ(ResMgr::spriteFramesCount(unit), 0);
  EXPECT_EQ(ResMgr::animationCount("108_x"), 0);
  EXPECT_FALSE(hasFrame("108_x.png"));
}

TEST_F(ResMgrTest, DumpAllListsSheetsAndAnimations) {
  const std::string unit = sheet("quelt/char/326", {"326_x.png"});
  ResMgr::addSpriteFrames(unit);
  ResMgr::addSpriteFrames(unit);
  ResMgr::addAnimationCache("326_x", animationOf("326_x.png"));
  // Capturing starts after the loads, so the list below holds just what dumpAll() logs.
  coretest::LogCapture log;
  ResMgr::dumpAll();
  // A sheet line gives plist, picture and count, an animation line gives name and count. The line
  // breaks around a heading belong to the same log message, so they are part of the compared text.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"\n\nSpriteFrames Info:", "\t" + unit + ".plist " + unit + ".png 2",
                                                   "\n\nAnimationCaches Info:", "\t326_x 1", "\n\n"}));
}

}  // namespace
