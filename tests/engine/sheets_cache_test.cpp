// The sprite-frame cache over real sheet files, and frames cut from strips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/sheets/Placeholder.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "engine/sheets/StripFrames.h"

using namespace engine;

namespace {

// The fixture points the resource root at the test sheets and collects the lines logged as errors,
// so that tests can check how often a failure is reported as well as what it returns.
class SheetsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    FileUtils::instance().setResourceRoots({std::string(QUELT_TEST_DATA_DIR) + "/engine/sheets"});
    // The sink captures this and writes into errorsLogged_, so it must not outlive the fixture.
    // setLogSink hands back the sink it replaces, which TearDown puts back.
    previousSink_ = setLogSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errorsLogged_.emplace_back(line);
    });
  }
  void TearDown() override {
    setLogSink(previousSink_);
    HeadlessTest::TearDown();
  }

  int loggedContaining(const std::string& part) const {
    int n = 0;
    // Each line adds 0 or 1, so this counts matching lines, not occurrences within a line.
    for (const auto& l : errorsLogged_) n += l.find(part) != std::string::npos;
    return n;
  }

  SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }

  std::vector<std::string> errorsLogged_;
  LogSink previousSink_;
};

// Reads a pixel by its offset from the corner of the area the frame covers in the texture. For a
// rotated frame the offsets therefore follow the picture as stored, not the upright frame.
Color4B pixelOf(const SpriteFramePtr& f, float dx, float dy) {
  const Rect r = f->getTextureRegion();
  return f->getTexture()->getPixel(static_cast<int>(r.getMinX() + dx), static_cast<int>(r.getMinY() + dy));
}

TEST_F(SheetsTest, SheetFramesAreFoundByNameWithTheirPlacesInThePicture) {
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  EXPECT_EQ(cache().frameCount(), 4u);
  EXPECT_EQ(cache().sheetCount(), 1u);
  EXPECT_TRUE(cache().isSheetLoaded("quelt/char/101"));

  auto f1 = cache().getSpriteFrameByName("101_stand_down_1.png");
  ASSERT_NE(f1, nullptr);
  EXPECT_EQ(f1->getRect(), Rect(32, 0, 32, 32));
  // The offset (16, 16) in a frame at x = 32 is texture pixel (48, 16), the middle of the second
  // cell. A wrong origin would read another frame's colour.
  EXPECT_EQ(pixelOf(f1, 16, 16), Color4B(0, 255, 0, 255));

  // The rotated frame is 48 x 32 upright and covers 32 x 48 pixels.
  auto rot = cache().getSpriteFrameByName("101_attack_down_0.png");
  ASSERT_NE(rot, nullptr);
  EXPECT_TRUE(rot->isRotated());
  EXPECT_EQ(rot->getTextureRegion(), Rect(96, 0, 32, 48));
  // An offset of 40 down exists only in the stored 32 x 48 area. The upright frame is just 32
  // high, so this fails if the sides are not swapped.
  EXPECT_EQ(pixelOf(rot, 16, 40), Color4B(255, 255, 0, 255));

  // "#name" sprites resolve through the cache and share its frame.
  auto s = Sprite::create("#101_stand_down_2.png");
  EXPECT_EQ(s->getSpriteFrame(), cache().findSpriteFrame("101_stand_down_2.png"));
  EXPECT_EQ(s->getContentSize(), Size(32, 32));

  // Adding it again changes nothing.
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  // The same frame object must come back, not an equal new one, or sprites made earlier would no
  // longer share it with the cache.
  EXPECT_EQ(cache().findSpriteFrame("101_stand_down_1.png"), f1);
  EXPECT_EQ(cache().sheetCount(), 1u);
}

TEST_F(SheetsTest, SpritesKeepShowingFramesThatLeftTheCache) {
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  auto s = Sprite::create("#101_stand_down_0.png");
  s->setPosition(100, 100);
  scene().addChild(s);

  // Removal empties the cache while s still shows one of the frames, so the sprite must keep its
  // frame and texture alive by itself.
  cache().removeSpriteFrames("quelt/char/101");
  EXPECT_EQ(cache().frameCount(), 0u);
  EXPECT_FALSE(cache().isSheetLoaded("quelt/char/101"));
  EXPECT_EQ(cache().findSpriteFrame("101_stand_down_0.png"), nullptr);
  // The picture is still drawn from the shared frame and texture.
  EXPECT_EQ(pixelAt(100, 100), Color4B(255, 0, 0, 255));
  // Removing what is gone already is harmless.
  cache().removeSpriteFrames("quelt/char/101");
  cache().removeSpriteFrames("quelt/never/loaded");
}

TEST_F(SheetsTest, UnusedFramesGoAndSheetsWithoutFramesAreForgotten) {
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  auto s = Sprite::create("#101_stand_down_1.png");
  cache().removeUnusedSpriteFrames();
  // Only the frame shown by s survives; the sheet's other three go.
  EXPECT_EQ(cache().frameCount(), 1u);
  EXPECT_NE(cache().findSpriteFrame("101_stand_down_1.png"), nullptr);
  // The sheet was added without an extension and is asked for here with one: both forms name the
  // same sheet. Its list of names has shrunk along with the frames.
  EXPECT_EQ(cache().sheetFrameNames("quelt/char/101.plist"), std::vector<std::string>{"101_stand_down_1.png"});

  // Added again, the sheet comes back whole; the frame in use stays the same.
  const auto inUse = cache().findSpriteFrame("101_stand_down_1.png");
  // A sheet that lost some of its frames must not be taken for complete, or this call would add
  // nothing and the count would stay at 1.
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  EXPECT_EQ(cache().frameCount(), 4u);
  EXPECT_EQ(s->getSpriteFrame(), inUse);

  s.reset();
  cache().removeUnusedSpriteFrames();
  EXPECT_EQ(cache().frameCount(), 0u);
  // With its last frame gone the sheet itself is dropped, so a later add starts from nothing.
  EXPECT_EQ(cache().sheetCount(), 0u);
}

TEST_F(SheetsTest, ALaterSheetOwnsTheNamesItShares) {
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  // Order matters here: both sheets define 101_stand_down_0.png, and the one added later takes the
  // name over with its 16 x 16 frame.
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/102"));
  EXPECT_EQ(cache().findSpriteFrame("101_stand_down_0.png")->getRect().size, Size(16, 16));

  // Removing the first sheet leaves the frame the second one registered.
  cache().removeSpriteFrames("quelt/char/101");
  ASSERT_NE(cache().findSpriteFrame("101_stand_down_0.png"), nullptr);
  EXPECT_EQ(cache().findSpriteFrame("101_stand_down_0.png")->getRect().size, Size(16, 16));
  EXPECT_EQ(cache().findSpriteFrame("101_stand_down_1.png"), nullptr);
  // Removing a sheet has to check who owns a name now. Erasing by name alone would also take the
  // shared frame and leave 1 instead of 2.
  EXPECT_EQ(cache().frameCount(), 2u);
}

TEST_F(SheetsTest, ThePictureIsTheSuffixedFileThenTheMetadataNameThenThePng) {
  // One sheet to load, the suffix tried first for its picture, a frame to look up, and how the
  // path of the picture found must end. Only the end is compared because the resource root differs
  // between machines.
  struct Case {
    std::string base;
    std::string suffix;
    std::string frame;
    std::string pictureEnd;  // empty: a placeholder
  };
  const std::vector<Case> cases = {
      {"quelt/char/101", ".png", "101_stand_down_0.png", "quelt/char/101.png"},
      // The packed container's file is not in the tree: its PNG serves.
      {"quelt/effect/1", kPackedTextureSuffix, "bg002.png", "quelt/effect/1.png"},
      // No "named.png": the picture the metadata names.
      {"quelt/meta/named", ".png", "named_0.png", "quelt/meta/atlas.png"},
      {"quelt/meta/nopicture", ".png", "lost_1.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    ASSERT_TRUE(cache().addSpriteFrames(c.base, c.suffix));
    auto f = cache().findSpriteFrame(c.frame);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->getTexture(), nullptr);
    const std::string& path = f->getTexture()->getPath();
    if (c.pictureEnd.empty()) {
      // A placeholder has no file behind it, which shows as an empty path. The sheet still loads,
      // and the missing picture is logged once under the name of its list.
      EXPECT_EQ(path, "");
      EXPECT_GE(f->getTexture()->getPixelsWide(), 64);
      EXPECT_EQ(loggedContaining("quelt/meta/nopicture.plist"), 1);
    } else {
      // This guards the subtraction below: sizes are unsigned, so a shorter path would wrap round
      // to a huge offset and substr would throw.
      ASSERT_GE(path.size(), c.pictureEnd.size());
      EXPECT_EQ(path.substr(path.size() - c.pictureEnd.size()), c.pictureEnd);
    }
  }
}

TEST_F(SheetsTest, MissingListsAndFramesAreLoggedAndChangeNothing) {
  ASSERT_TRUE(cache().addSpriteFrames("quelt/char/101"));
  EXPECT_FALSE(cache().addSpriteFrames("quelt/char/999"));
  EXPECT_EQ(loggedContaining("quelt/char/999.plist"), 1);
  // The failed load leaves the four frames of the sheet already there untouched.
  EXPECT_EQ(cache().frameCount(), 4u);

  EXPECT_EQ(cache().getSpriteFrameByName("nobody.png"), nullptr);
  EXPECT_EQ(cache().getSpriteFrameByName("nobody.png"), nullptr);
  auto s = Sprite::create("#nobody.png");
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  // Three lookups miss the same name, two direct and one through the sprite, yet one line is
  // logged. The sprite is still created, with no size.
  EXPECT_EQ(loggedContaining("sprite frame not in the cache: nobody.png"), 1);
}

TEST_F(SheetsTest, StripsAreCutTopDownIntoWholeFrames) {
  // The expected colour of each frame by index; four entries cover the longer of the two strips.
  const Color4B colours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
  struct Case {
    std::string file;
    float size;
    std::size_t count;
  };
  // 64 x 192: three frames; 48 x 200: four whole frames, 8 rows left over.
  for (const auto& c : std::vector<Case>{{"quelt/char/160_1.png", 64, 3}, {"quelt/char/160_2.png", 48, 4}}) {
    SCOPED_TRACE(c.file);
    auto frames = stripFrames(c.file, c.size);
    ASSERT_EQ(frames.size(), c.count);
    for (std::size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(frames[k]->getRect(), Rect(0, c.size * static_cast<float>(k), c.size, c.size));
      // Samples close to the top and bottom edges catch a cut that is off by a few rows. For frame
      // 1 of the 64-pixel strip they lie in rows 65 and 127.
      EXPECT_EQ(pixelOf(frames[k], c.size / 2, 1), colours[k]);
      EXPECT_EQ(pixelOf(frames[k], c.size / 2, c.size - 1), colours[k]);
    }
    // The count itself is the first index past the end. In the 48-pixel strip that would be the 8
    // rows left over, which do not make a frame.
    EXPECT_EQ(stripFrame(c.file, static_cast<int>(c.count), c.size), nullptr);
    EXPECT_EQ(stripFrame(c.file, -1, c.size), nullptr);
  }
  // A frame wider than the strip, a zero size and a missing file give nothing.
  EXPECT_EQ(stripFrame("quelt/char/160_2.png", 0, 64), nullptr);
  EXPECT_TRUE(stripFrames("quelt/char/160_1.png", 0).empty());
  EXPECT_TRUE(stripFrames("quelt/char/none_1.png", 64).empty());

  // Non-square cut: frame 2 of 48 x 64 starts at y = 128.
  auto tall = stripFrame("quelt/char/160_1.png", 2, Size(48, 64));
  ASSERT_NE(tall, nullptr);
  // The frame ends at 128 + 64 = 192, exactly the height of the picture, so the last row is still
  // allowed. Its width of 48 leaves the right 16 columns out.
  EXPECT_EQ(tall->getRect(), Rect(0, 128, 48, 64));

  auto whole = wholeImageFrame("quelt/effect/1.png");
  ASSERT_NE(whole, nullptr);
  // The size is taken from the picture, as the caller gives none.
  EXPECT_EQ(whole->getRect(), Rect(0, 0, 40, 20));
  EXPECT_EQ(wholeImageFrame("quelt/effect/none.png"), nullptr);
}

}  // namespace
