// Unit sprites: sheet and strip actions with their frames and timings, right
// from the set's own frames (or mirrored from left when it has none) with the
// mark upright, one-shot replays, the protagonist's sprite id, the
// release of an old set on reload and at exit, and the effect sprites.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/Animation.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "unit_support.h"

namespace {

using battle::Animation;
using unit_test::UnitTest;

class SpriteTest : public UnitTest {
 protected:
  // The pure white pixels of a cell drawn last (and its 8 px overhang),
  // moved so that the leftmost and topmost of them are at 0: the character
  // on a unit's chest.
  std::set<std::pair<int, int>> markPixels(int x0, int y0) {
    std::set<std::pair<int, int>> raw;
    for (int y = y0 - 8; y < y0 + 56; ++y)
      for (int x = x0 - 8; x < x0 + 56; ++x) {
        const engine::Color4B p = pixelAt(x, y);
        if (p.r >= 250 && p.g >= 250 && p.b >= 250) raw.insert({x, y});
      }
    int minX = 1 << 20, minY = 1 << 20;
    for (auto [x, y] : raw) minX = std::min(minX, x), minY = std::min(minY, y);
    std::set<std::pair<int, int>> out;
    for (auto [x, y] : raw) out.insert({x - minX, y - minY});
    return out;
  }
  battle::AnimationPtr sprite(const std::string& id, const battle::UnitView* owner = nullptr) {
    auto s = Animation::create();
    scene().addChild(s);
    s->loadAnimation(rules::GeneralAnimation{"quelt/char/", &rules::GeneralActionInfo(), id}, owner);
    return s;
  }
  // Plays once and gives the virtual time its callback came.
  double playTime(const battle::AnimationPtr& s, const std::string& action) {
    double at = -1;
    const double start = now();
    s->playAction(action, {.isLoop = false, .delay = 0, .callback = [&at] { at = now(); }, .removeWhenFinished = false});
    advance(2);
    return at < 0 ? -1 : at - start;
  }
};

struct StripCase {
  const char* action;
  float frameSize;  // the picture's side in the strip
  float firstY;     // top edge of the first frame
  std::size_t frames;
  float delay;
};

TEST_F(SpriteTest, StripActionsCutTheirFramesFromTheThreeStrips) {
  auto s = sprite("400");
  EXPECT_FALSE(s->holdsSheet());
  const std::vector<StripCase> cases = {
      {"attack_down", 64, 0, 4, 0.12f},  {"attack_up", 64, 256, 4, 0.12f},  {"attack_left", 64, 512, 4, 0.12f},
      {"move_down", 48, 0, 2, 0.1f},     {"move_left", 48, 192, 2, 0.1f},   {"stand_down", 48, 288, 1, 0.1f},
      {"stand_left", 48, 384, 1, 0.1f},  {"dead", 48, 432, 2, 0.1f},        {"defense_up", 48, 48, 1, 0.12f},
      {"hurt", 48, 144, 1, 0.12f},       {"excitation", 48, 192, 1, 0.12f},
  };
  for (const StripCase& c : cases) {
    engine::AnimationPtr a = s->getActionAnimation(c.action);
    ASSERT_TRUE(a) << c.action;
    ASSERT_EQ(a->getFrameCount(), c.frames) << c.action;
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), c.delay) << c.action;
    const engine::SpriteFramePtr& f = a->getFrames().front();
    EXPECT_FLOAT_EQ(f->getRect().origin.y, c.firstY) << c.action;
    EXPECT_FLOAT_EQ(f->getRect().size.width, c.frameSize) << c.action;
    // Every frame sits in a 48 x 48 cell: the 64 px attack frames overhang it by 8 px.
    EXPECT_FLOAT_EQ(f->getOriginalSize().width, 48) << c.action;
  }
  // A strip attack: 4 frames at 0.12 s.
  EXPECT_NEAR(playTime(s, "attack_left"), 0.48, 1.0 / 60 + 1e-6);
}

TEST_F(SpriteTest, SheetActionsLastFourTenthsOfASecondWhateverTheirFrameCount) {
  auto s = sprite("108");
  EXPECT_TRUE(s->holdsSheet());
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/108"), 1);
  engine::AnimationPtr attack = s->getActionAnimation("attack_left");
  ASSERT_TRUE(attack);
  EXPECT_EQ(attack->getFrameCount(), 4u);
  EXPECT_FLOAT_EQ(attack->getDelayPerUnit(), 0.1f);
  EXPECT_FLOAT_EQ(attack->getFrames().front()->getOriginalSize().width,
                  attack->getFrames().front()->getRect().size.width - 16);
  // The lying frames start at index 1.
  engine::AnimationPtr dead = s->getActionAnimation("dead");
  ASSERT_EQ(dead->getFrameCount(), 2u);
  EXPECT_FLOAT_EQ(dead->getDelayPerUnit(), 0.2f);
  EXPECT_EQ(dead->getFrames()[0], engine::SpriteFrameCache::instance().findSpriteFrame("108_dead_1.png"));
  EXPECT_NEAR(playTime(s, "stand_down"), 0.4, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(playTime(s, "attack_up"), 0.4, 1.0 / 60 + 1e-6);
}

TEST_F(SpriteTest, RightFacingActionsPlayTheSetsOwnFramesUnmirrored) {
  // A strip set: the right-facing rows follow the others.
  auto s = sprite("400");
  s->playAction("stand_left");
  EXPECT_FALSE(s->isFlippedX());
  s->playAction("stand_right");
  EXPECT_FALSE(s->isFlippedX());
  EXPECT_EQ(s->getCurAction(), "stand_right");
  advanceFrames(1);
  ASSERT_TRUE(s->getActionAnimation("stand_right"));
  EXPECT_TRUE(s->isFrameDisplayed(s->getActionAnimation("stand_right")->getFrames().front()));
  const engine::AnimationPtr attack = s->getActionAnimation("attack_right");
  ASSERT_TRUE(attack);
  EXPECT_EQ(attack->getFrameCount(), 4u);
  EXPECT_FLOAT_EQ(attack->getFrames().front()->getRect().origin.y, 768);
  EXPECT_NEAR(playTime(s, "attack_right"), 0.48, 1.0 / 60 + 1e-6);
  // A sheet set: frames named for the right.
  auto sheet = sprite("108");
  ASSERT_TRUE(sheet->getActionAnimation("move_right"));
  EXPECT_EQ(sheet->getActionAnimation("move_right")->getFrames().front(),
            engine::SpriteFrameCache::instance().findSpriteFrame("108_move_right_0.png"));
  sheet->displayFrame("attack", "right", 0);
  EXPECT_FALSE(sheet->isFlippedX());
  EXPECT_TRUE(sheet->isFrameDisplayed(engine::SpriteFrameCache::instance().findSpriteFrame("108_attack_right_0.png")));
}

// A strip picture of `frames` cells of `size` px, each a plain colour of its own.
void writeStrip(const std::string& path, int size, int frames) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size * frames, 32, SDL_PIXELFORMAT_RGBA32);
  for (int k = 0; k < frames; ++k) {
    SDL_Rect r{0, k * size, size, size};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(10 * k), 100, 200, 255));
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST_F(SpriteTest, ASetWithoutRightFacingFramesPlaysTheLeftOnesMirrored) {
  // Strips drawn to the three-strip layout alone, as real art may be.
  const std::string root = writablePath() + "art/";
  writeStrip(root + "quelt/char/9001_1.png", 64, 12);
  writeStrip(root + "quelt/char/9001_2.png", 48, 11);
  writeStrip(root + "quelt/char/9001_3.png", 48, 5);
  engine::FileUtils::instance().addSearchPath(root, true);
  auto s = sprite("9001");
  EXPECT_EQ(s->getActionAnimation("stand_right"), nullptr);
  s->playAction("stand_right");
  EXPECT_TRUE(s->isFlippedX());
  EXPECT_EQ(s->getCurAction(), "stand_right");
  advanceFrames(1);
  EXPECT_TRUE(s->isFrameDisplayed(s->getActionAnimation("stand_left")->getFrames().front()));
  EXPECT_NEAR(playTime(s, "attack_right"), 0.48, 1.0 / 60 + 1e-6);
  s->playAction("stand_left");
  EXPECT_FALSE(s->isFlippedX());
}

TEST_F(SpriteTest, AUnitFacingRightShowsItsMarkUprightInEveryPose) {
  // Drawn headless: the character of a right-facing unit is the left-facing
  // one's, pixel for pixel, not its mirror image, in every pose.
  auto s = sprite("108");
  s->setPosition(200, 200);
  struct Pose {
    const char* action;
    int frames;
  };
  for (const Pose& p : {Pose{"stand", 1}, Pose{"move", 2}, Pose{"attack", 4}, Pose{"defense", 1}})
    for (int i = 0; i < p.frames; ++i) {
      s->displayFrame(p.action, "left", i);
      renderFrame();
      const auto left = markPixels(200, 200);
      s->displayFrame(p.action, "right", i);
      renderFrame();
      const auto right = markPixels(200, 200);
      ASSERT_GT(left.size(), 12u) << p.action << " " << i;
      EXPECT_EQ(right, left) << p.action << " " << i << ": the right-facing mark is not the left-facing one";
      std::set<std::pair<int, int>> mirrored;
      int maxX = 0;
      for (auto [x, y] : left) maxX = std::max(maxX, x);
      for (auto [x, y] : left) mirrored.insert({maxX - x, y});
      EXPECT_NE(right, mirrored) << p.action << " " << i;
    }
  // A strip set too.
  auto hero = sprite("160");
  hero->setPosition(300, 200);
  hero->playAction("stand_left");
  advanceFrames(1);
  const auto left = markPixels(300, 200);
  hero->playAction("stand_right");
  advanceFrames(1);
  EXPECT_EQ(markPixels(300, 200), left);
}

TEST_F(SpriteTest, AFinishedOneShotPlaysAgainWhileARunningOneIsLeftAlone) {
  auto s = sprite("400");
  EXPECT_NEAR(playTime(s, "attack_left"), 0.48, 1.0 / 60 + 1e-6);
  // Asked again after it ended: a second strike.
  EXPECT_NEAR(playTime(s, "attack_left"), 0.48, 1.0 / 60 + 1e-6);

  // Asked again while it runs: nothing new, and the callback at once.
  int calls = 0;
  s->playAction("attack_left", {.isLoop = false, .delay = 0, .callback = [&] { ++calls; }, .removeWhenFinished = false});
  advance(0.2);
  s->playAction("attack_left", {.isLoop = false, .delay = 0, .callback = [&] { ++calls; }, .removeWhenFinished = false});
  EXPECT_EQ(calls, 1);
  advance(0.3);
  EXPECT_EQ(calls, 2);

  // A loop asked again keeps looping and answers at once.
  s->playAction("move_left", battle::ActionParams::looping());
  bool answered = false;
  s->playAction("move_left", {.isLoop = true, .delay = 0, .callback = [&] { answered = true; }, .removeWhenFinished = false});
  EXPECT_TRUE(answered);
  advance(1);
  EXPECT_TRUE(s->isActionPlaying());
}

TEST_F(SpriteTest, AnActionTheSetLacksCallsBackAtOnce) {
  auto s = sprite("400");
  bool called = false;
  s->playAction("attack_diagonal", {.isLoop = false, .delay = 0, .callback = [&] { called = true; }, .removeWhenFinished = false});
  EXPECT_TRUE(called);
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(SpriteTest, TheProtagonistsSpriteFollowsTheArmyType) {
  zhujiao().bingzhong = "弓兵";
  auto hero = addUnit("主角", "player", 2, 2);
  // The army's profession row names 415; the protagonist in "弓兵" plays 166.
  EXPECT_EQ(hero->getAnimationConfig().res, "415");
  EXPECT_EQ(hero->animation->getSpriteName(), "166");
  EXPECT_EQ(hero->getGeneralIcon(), "415_stand_down_0.png");

  zhujiao().bingzhong = "飞骑";  // not in the table: the config's own id
  auto other = Animation::create();
  scene().addChild(other);
  other->loadAnimation(rules::GeneralAnimation{"quelt/char/", &rules::GeneralActionInfo(), "341"}, hero.get());
  EXPECT_EQ(other->getSpriteName(), "341");
  // A unit that is not the protagonist keeps its config.
  auto soldier = addUnit("步兵1", "player", 3, 3);
  EXPECT_EQ(soldier->animation->getSpriteName(), "400");
}

TEST_F(SpriteTest, ReloadingReleasesTheOldSetAndLeavingReleasesTheRest) {
  auto s = sprite("108");
  auto other = sprite("108");
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/108"), 2);
  EXPECT_EQ(core::ResMgr::animationCount("108_stand_down"), 2);
  // Both sprites play the one animation of the shared cache.
  EXPECT_EQ(s->getActionAnimation("hurt"), other->getActionAnimation("hurt"));

  s->loadAnimation(rules::GeneralAnimation{"quelt/char/", &rules::GeneralActionInfo(), "400"});
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/108"), 1);
  EXPECT_EQ(core::ResMgr::animationCount("108_stand_down"), 1);
  EXPECT_EQ(core::ResMgr::animationCount("400_stand_down"), 1);
  // Every action of the table, and a right-facing one for each left-facing one.
  std::size_t left = 0;
  for (const auto& a : rules::GeneralActionInfo()) left += a.name.find("_left") != std::string::npos;
  EXPECT_EQ(s->getAnimationCaches().size(), rules::GeneralActionInfo().size() + left);

  s->removeFromParent();
  other->removeFromParent();
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/108"), 0);
  EXPECT_EQ(core::ResMgr::animationCount("108_stand_down"), 0);
  EXPECT_EQ(core::ResMgr::animationCount("400_stand_down"), 0);
}

TEST_F(SpriteTest, EffectSpritesPlayOnceCallBackAndLeave) {
  const rules::AARow* aa = rules::AAInfo().find("骑兵攻击");
  ASSERT_TRUE(aa);
  double at = -1;
  auto hit = battle::AA::create(*aa, [&] { at = now(); });
  scene().addChild(hit);
  EXPECT_EQ(core::ResMgr::animationCount("骑兵攻击"), 1);
  advance(0.9);
  EXPECT_LT(at, 0);
  advance(0.2);
  EXPECT_NEAR(at, 1.0, 1.0 / 60 + 1e-6);  // 5 frames at 0.2 s
  EXPECT_EQ(hit->getParent(), nullptr);
  EXPECT_EQ(core::ResMgr::animationCount("骑兵攻击"), 0);

  const rules::BigAttackRow* big = rules::BigAttackInfo().find("神鬼乱舞");
  ASSERT_TRUE(big);
  at = -1;
  const double start = now();
  auto effect = battle::BigA::create(*big, [&] { at = now(); });
  scene().addChild(effect);
  advance(1);
  EXPECT_NEAR(at - start, 0.5, 1.0 / 60 + 1e-6);  // 5 frames at 0.1 s
  EXPECT_EQ(effect->getParent(), nullptr);
}

TEST(StringSplitTest, PiecesBetweenDelimiters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(battle::stringSplit("attack_left", "_"), V({"attack", "left"}));
  EXPECT_EQ(battle::stringSplit("dead", "_"), V({"dead"}));
  EXPECT_EQ(battle::stringSplit("a__b_", "_"), V({"a", "", "b", ""}));
  EXPECT_EQ(battle::stringSplit("", "_"), std::nullopt);
  EXPECT_EQ(battle::stringSplit(std::nullopt, "_"), std::nullopt);
  EXPECT_EQ(battle::stringSplit("a_b", std::nullopt), std::nullopt);
}

}  // namespace
