// Labels: exact content sizes from the text layout (Chinese text, wrapping,
// line feeds, tabs, outline) and what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Label.h"
#include "engine/Texture2D.h"
#include "engine/text/TextLayout.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class LabelTest : public HeadlessTest {
 protected:
  // Columns of the drawn frame that have ink in rows [y0, y1).
  std::pair<int, int> inkColumns(int y0, int y1) {
    renderFrame();
    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x) {
      for (int y = y0; y < y1; ++y) {
        const Color4B c = pixelAt(x, y);
        if (c.r > 100 || c.g > 100 || c.b > 100) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    }
    return {first, last};
  }
};

struct SizeCase {
  const char* name;
  std::string text;
  std::string font;
  float size;
};

class LabelSize : public LabelTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LabelSize, ContentSizeIsTheMeasuredText) {
  const auto& c = GetParam();
  auto label = Label::create(c.text, c.font, c.size);
  const text::TextSize m = text::measureText(c.text, c.font, c.size);
  EXPECT_FLOAT_EQ(label->getContentSize().width, m.width);
  EXPECT_FLOAT_EQ(label->getContentSize().height, m.height);
  EXPECT_GT(m.height, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelSize,
                         ::testing::Values(SizeCase{"chinese", "霁屿率军南下", "隶书", 18},
                                           SizeCase{"mixed", "第3回合 Round", "Microsoft Yahei", 14},
                                           SizeCase{"defaultFont", "武将", "", 20},
                                           SizeCase{"lineFeeds", "攻击\n防御\n", "隶书", 16},
                                           SizeCase{"tab", "兵力\t1200", "隶书", 12},
                                           SizeCase{"latinFont", "HP 100/100", "Arial", 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, OneLabelPerCharacterAddsUpToTheWholeString) {
  const std::string chars[] = {"天", "下", "山", "分"};
  float sum = 0;
  for (const auto& ch : chars) sum += Label::create(ch, "隶书", 16)->getContentSize().width;
  EXPECT_FLOAT_EQ(Label::create("天下山分", "隶书", 16)->getContentSize().width, sum);
  const text::TextSize glyph = text::measureGlyph(U'天', "隶书", 16);
  EXPECT_FLOAT_EQ(Label::create("天", "隶书", 16)->getContentSize().width, glyph.width);
}

TEST_F(LabelTest, WrapsChineseInsideItsDimensions) {
  const float three = text::measureText("山河志", "隶书", 16).width;
  const float lineHeight = text::measureText("山", "隶书", 16).height;
  auto label = Label::create("山河志霁屿昀舟", "隶书", 16, Size(three, 0));
  EXPECT_EQ(label->getLineCount(), 3u);
  EXPECT_FLOAT_EQ(label->getContentSize().width, three);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * lineHeight);

  auto boxed = Label::create("山河志", "隶书", 16, Size(200, 80));
  EXPECT_EQ(boxed->getContentSize(), Size(200, 80)) << "a fixed box is the content size";
}

TEST_F(LabelTest, ChangesResizeAtOnce) {
  auto label = Label::create("一", "隶书", 16);
  const Size one = label->getContentSize();
  label->setString("一二");
  EXPECT_FLOAT_EQ(label->getContentSize().width, 2 * one.width);
  label->setFontSize(32);
  EXPECT_GT(label->getContentSize().height, one.height * 1.5f);
  label->setFontSize(16);
  label->setString("一");
  label->enableOutline(Color4B::black(), 2);
  EXPECT_FLOAT_EQ(label->getContentSize().width, one.width + 4);
  EXPECT_FLOAT_EQ(label->getContentSize().height, one.height + 4);
  label->disableOutline();
  EXPECT_EQ(label->getContentSize(), one);
  label->setString("");
  EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
  scene().addChild(label);
  renderFrame();  // an empty label draws nothing and does not fail
}

TEST_F(LabelTest, AlignmentPlacesTheInkInsideTheBox) {
  struct Case {
    TextHAlignment align;
    int minFirst, maxLast;
  };
  for (Case c : {Case{TextHAlignment::Left, 100, 160}, Case{TextHAlignment::Center, 170, 230},
                 Case{TextHAlignment::Right, 240, 300}}) {
    scene().removeAllChildren();
    auto label = Label::create("武将", "隶书", 16, Size(200, 30), c.align, TextVAlignment::Center);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);
    scene().addChild(label);
    const auto [first, last] = inkColumns(100, 130);
    EXPECT_GE(first, c.minFirst);
    EXPECT_LE(last, c.maxLast);
  }
}

TEST_F(LabelTest, TextColourAndOutlineColourShow) {
  auto label = Label::create("霁", "隶书", 40);
  label->setTextColor(Color4B(255, 0, 0, 255));
  label->enableOutline(Color4B(0, 0, 255, 255), 2);
  label->setAnchorPoint(Vec2(0, 0));
  scene().addChild(label);
  renderFrame();
  int red = 0, blue = 0;
  const Size s = label->getContentSize();
  for (int y = 0; y < static_cast<int>(s.height); ++y) {
    for (int x = 0; x < static_cast<int>(s.width); ++x) {
      const Color4B c = pixelAt(x, y);
      if (c.r > 200 && c.b < 50) ++red;
      if (c.b > 200 && c.r < 50) ++blue;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

}  // namespace

// --- a larger screen ------------------------------------------------------------

namespace {

// How soft the edges of light text on a dark ground are in a frame saved
// as `png`: along every row inside `box` (frame pixels, top-left origin),
// each run of partly lit pixels that leads from an unlit pixel to a fully lit
// one (or back) is an edge; its length is the edge's width. Returns the mean
// width, and the fully lit pixels in `ink`.
double meanEdgeWidth(const std::string& png, int x0, int y0, int w, int h, int& ink) {
  const TexturePtr t = Texture2D::loadFile(png);
  ink = 0;
  if (!t) return -1;
  auto level = [&](int x, int y) {
    const Color4B c = t->getPixel(x, y);
    return (c.r + c.g + c.b) / 3;
  };
  constexpr int kDark = 40, kLit = 215;
  long edges = 0, width = 0;
  for (int y = y0; y < y0 + h; ++y) {
    int lastSolid = -1, lastSolidLevel = 0;
    for (int x = x0; x < x0 + w; ++x) {
      const int v = level(x, y);
      if (v >= kLit) ++ink;
      if (v > kDark && v < kLit) continue;
      if (lastSolid >= 0 && x - lastSolid > 1 && (v >= kLit) != (lastSolidLevel >= kLit)) {
        ++edges;
        width += x - lastSolid - 1;
      }
      lastSolid = x;
      lastSolidLevel = v;
    }
  }
  return edges > 0 ? static_cast<double>(width) / static_cast<double>(edges) : -1;
}

}  // namespace

TEST_F(LabelTest, TextDrawnForATwiceLargerScreenIsAsSharpAsAtDesignSize) {
  auto label = Label::create("霁屿率军南下 HP 100", "隶书", 24);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(100, 300);
  scene().addChild(label);
  const Size s = label->getContentSize();
  const int w = static_cast<int>(std::ceil(s.width)), h = static_cast<int>(std::ceil(s.height));
  const int top = 533 - 300 - h;

  const std::string one = writablePath() + "one.png", two = writablePath() + "two.png";
  ASSERT_TRUE(saveFrame(one));
  int inkOne = 0, inkTwo = 0;
  const double edgeOne = meanEdgeWidth(one, 100, top, w, h, inkOne);

  // The same scene on a headless screen of twice the pixels.
  AppConfig config;
  config.headless = true;
  config.outputWidth = 1600;
  config.outputHeight = 1066;
  Application twice(config);
  ASSERT_TRUE(twice.init());
  twice.renderFrame();
  ASSERT_TRUE(twice.saveFrame(two));
  const double edgeTwo = meanEdgeWidth(two, 200, 2 * top, 2 * w, 2 * h, inkTwo);

  ASSERT_GT(edgeOne, 0);
  ASSERT_GT(edgeTwo, 0);
  // Stretching the design-size frame more than doubles the edges (1.4 pixels
  // become 3.8 on this text); text rasterised for the screen keeps them.
  EXPECT_LE(edgeTwo, edgeOne * 1.15) << "1x: " << edgeOne << " px, 2x: " << edgeTwo << " px";
  // The same text at the same place: about four times the fully lit area
  // (more, as thin strokes that are only partly lit at 1x are solid at 2x).
  EXPECT_GT(inkTwo, 3 * inkOne);
  EXPECT_LT(inkTwo, 6 * inkOne);
}
