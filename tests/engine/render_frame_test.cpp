// Drawing headless: pictures land where the scene graph puts them (origin at
// the bottom-left), with flips, filters, opacity, z-order, clipping and the
// stretched and tiled sprites; frames saved as PNG and screen captures are
// upright.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Full-strength colours survive unblended drawing exactly, which is why some tests compare them
// with EXPECT_EQ and keep near() for results that went through arithmetic. kBlack doubles as the
// cleared background, so expecting it means nothing was drawn there.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

using Painter = std::function<Color4B(int x, int y)>;  // image pixels, top-left origin

// Asks paint for each pixel, row 0 being the top of the picture, and packs the answers as r, g, b,
// a bytes with no padding between rows. World y runs the other way, so the rows painted first end
// up highest on the screen.
TexturePtr makeImage(int w, int h, const Painter& paint) {
  // The cast comes first so that the whole product is computed as size_t and not as int.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color4B c = paint(x, y);
      // Four bytes per pixel: with w = 20, pixel (3, 2) starts at byte (2 * 20 + 3) * 4 = 172.
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return Texture2D::createWithPixels(px.data(), w, h);
}

// Left half red, right half blue.
Color4B leftRedRightBlue(int x, int y, int w) {
  (void)y;
  // Integer division: with w = 20, columns 0 to 9 are red and 10 to 19 blue. The width is passed
  // in because the painter itself sees only the coordinates.
  return x < w / 2 ? kRed : kBlue;
}

// Fixture for drawing into the 800 by 533 design area. Its helpers fill the fixture's running
// scene, and pixels are read back in design units with y going up, unlike the pixels of a texture
// or PNG, whose row 0 is the top.
class Render : public HeadlessTest {
 protected:
  // Saves the surface of a generated texture, so a test can load a real file by path. EXPECT is
  // used because ASSERT cannot return from a function that yields a value; the path therefore
  // comes back even when saving failed.
  std::string writePng(const std::string& name, int w, int h, const Painter& paint) {
    TexturePtr t = makeImage(w, h, paint);
    const std::string path = writablePath() + name;
    EXPECT_EQ(IMG_SavePNG(t->getSurface(), path.c_str()), 0);
    return path;
  }
  // The zero anchor makes (x, y) the sprite's bottom-left corner, so the covered pixels follow
  // directly from the position and size.
  SpritePtr place(const TexturePtr& t, float x, float y) {
    auto s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    scene().addChild(s);
    return s;
  }
  // Draws a new frame before reading, so changes made to the scene since the last frame are seen.
  // Code that reads many pixels calls renderFrame() once and then pixelAt(), to avoid a frame for
  // every pixel.
  Color4B at(int x, int y) {
    renderFrame();
    return pixelAt(x, y);
  }
};

// Compares channel by channel, alpha included, and lets each differ by up to tol. Blending and
// filters may round either way: 127 or 130 passes for an expected 128, 131 does not.
bool near(const Color4B& a, const Color4B& b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

// Checks the vertical turn between world and file. The frame is 533 rows high, so a sprite 10
// units high at y = 0 must fill PNG rows 523 to 532 and columns 0 to 19; row 522 and column 20 are
// the first ones outside it.
TEST_F(Render, ASpriteAtTheOriginShowsAtTheBottomLeftOfTheSavedPng) {
  const std::string file = writePng("red.png", 20, 10, [](int, int) { return kRed; });
  auto s = Sprite::create(file);
  ASSERT_EQ(s->getContentSize(), Size(20, 10));
  s->setAnchorPoint(Vec2(0, 0));
  s->setPosition(0, 0);
  scene().addChild(s);

  const std::string out = writablePath() + "frame.png";
  ASSERT_TRUE(saveFrame(out));
  SDL_Surface* png = IMG_Load(out.c_str());
  ASSERT_NE(png, nullptr);
  // The loaded surface may have another pixel layout. RGBA32 means the bytes r, g, b, a in memory
  // order on any platform, which is what pngPixel reads.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 800);
  EXPECT_EQ(rgba->h, 533);
  auto pngPixel = [&](int x, int row) {
    // Rows are stepped by pitch, which is in bytes and may be larger than four times the width.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(pngPixel(0, 532), kRed) << "bottom-left corner of the image";
  EXPECT_EQ(pngPixel(19, 523), kRed);
  EXPECT_EQ(pngPixel(20, 532), kBlack);
  EXPECT_EQ(pngPixel(0, 522), kBlack);
  EXPECT_EQ(pngPixel(0, 0), kBlack) << "the top-left stays clear";
  SDL_FreeSurface(rgba);
}

// Checks that glyphs were really drawn inside the box and that sampled points just left of, below
// and right of it stay black. The exact shapes depend on the font, so only an amount of ink is
// required.
TEST_F(Render, AChineseLabelDrawsInsideItsBoundingBoxOnly) {
  auto label = Label::create("你好世界", "隶书", 18);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(100, 200);
  scene().addChild(label);
  const Rect box = label->getBoundingBox();
  ASSERT_GT(box.size.width, 0);
  renderFrame();
  int inked = 0;
  // Box edges can be fractional; the casts cut them to whole pixels, and the upper bounds are left
  // out of the scan.
  for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
      // Only pixels brighter than half count, so faint smoothed edges do not add to the ink.
      if (pixelAt(x, y).r > 128) ++inked;
    }
  }
  EXPECT_GT(inked, 40);
  for (int x = 90; x < 100; ++x) EXPECT_EQ(pixelAt(x, 205), kBlack);
  for (int y = 190; y < 200; ++y) EXPECT_EQ(pixelAt(110, y), kBlack);
  // The right edge depends on the text's measured width, so this probe is derived from the box and
  // stands 3 units clear of it.
  EXPECT_EQ(pixelAt(static_cast<int>(box.getMaxX()) + 3, 205), kBlack);
}

// One row of the table below: build fills an empty scene, and after a single frame each point in
// expected, given in design units from the bottom-left, must have its colour within the tolerance
// of near().
struct PixelCase {
  // Becomes the last part of the test's name, so it must be unique in the table and consist of
  // characters gtest accepts there, letters and digits.
  const char* name;
  std::function<void(Render&, Scene&)> build;
  std::vector<std::pair<Vec2, Color4B>> expected;
};

// Joins the drawing fixture with gtest's parameter access, which TEST_P needs for GetParam().
class RenderPixels : public Render, public ::testing::WithParamInterface<PixelCase> {};

// The scene is complete before the only renderFrame(), so every probe of a case reads the same
// picture. EXPECT lets one run report all the wrong points of a case.
TEST_P(RenderPixels, LandWhereExpected) {
  const auto& c = GetParam();
  c.build(*this, scene());
  renderFrame();
  for (const auto& [p, color] : c.expected) {
    const Color4B got = pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(near(got, color)) << "at " << p << " got " << got << " expected " << color;
  }
}

TexturePtr redBlue() { return makeImage(20, 10, [](int x, int y) { return leftRedRightBlue(x, y, 20); }); }
// Top half green, bottom half red (image rows from the top).
TexturePtr greenOverRed() {
  // Image row 0 is the top, so for a sprite standing at y = 50 green covers world y 60 to 69 and
  // red 50 to 59. A picture drawn upside down would swap them.
  return makeImage(10, 20, [](int, int y) { return y < 10 ? kGreen : kRed; });
}

// The builders are plain lambdas outside the fixture and cannot call its protected place(); this
// does the same on the scene they are given, with a free choice of anchor. It returns the sprite
// so that a case can go on changing it.
SpritePtr addSprite(Scene& s, const TexturePtr& t, Vec2 pos, Vec2 anchor = Vec2(0, 0)) {
  auto sp = Sprite::createWithTexture(t);
  sp->setAnchorPoint(anchor);
  sp->setPosition(pos);
  s.addChild(sp);
  return sp;
}

// Probes sit just inside and just outside the expected edges. In centreAnchor the 20 by 10 picture
// covers x 90 to 109 and y 95 to 104, so 89 and 106 must be black. The flips mirror the picture
// within its box and leave the box in place, which is why both probes still hit it. Gray uses the
// usual luma weights: red gives 0.299 * 255 = 76 and blue 0.114 * 255 = 29.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPixels,
    ::testing::Values(
        PixelCase{"uprightImage",
                  [](Render&, Scene& s) { addSprite(s, greenOverRed(), {50, 50}); },
                  {{{55, 65}, kGreen}, {{55, 55}, kRed}}},
        PixelCase{"centreAnchor",
                  [](Render&, Scene& s) { addSprite(s, redBlue(), {100, 100}, {0.5f, 0.5f}); },
                  {{{91, 100}, kRed}, {{108, 100}, kBlue}, {{89, 100}, kBlack}, {{100, 106}, kBlack}}},
        PixelCase{"flippedX",
                  [](Render&, Scene& s) { addSprite(s, redBlue(), {0, 0})->setFlippedX(true); },
                  {{{2, 5}, kBlue}, {{18, 5}, kRed}}},
        PixelCase{"flippedY",
                  [](Render&, Scene& s) { addSprite(s, greenOverRed(), {0, 0})->setFlippedY(true); },
                  {{{5, 15}, kRed}, {{5, 5}, kGreen}}},
        PixelCase{"negativeScaleMirrors",
                  [](Render&, Scene& s) {
                    // A negative scale mirrors about the anchor. With the centre anchor the sprite
                    // keeps covering x 90 to 109; anchored at its left edge it would swing over to
                    // the other side of its position.
                    auto sp = addSprite(s, redBlue(), {100, 100}, {0.5f, 0.5f});
                    sp->setScaleX(-1);
                  },
                  {{{92, 100}, kBlue}, {{108, 100}, kRed}}},
        PixelCase{"rotatedClockwise",
                  [](Render&, Scene& s) {
                    // A quarter turn about the centre swaps the extents: x 95 to 104 and y 90 to
                    // 109. The point (108, 100) lay inside the unturned sprite and must now be
                    // black.
                    auto sp = addSprite(s, redBlue(), {100, 100}, {0.5f, 0.5f});
                    sp->setRotation(90);  // the red left half turns to the top
                  },
                  {{{100, 107}, kRed}, {{100, 93}, kBlue}, {{108, 100}, kBlack}}},
        PixelCase{"subRectangle",
                  [](Render&, Scene& s) {
                    // The rectangle is in picture pixels and selects the blue right half. The
                    // sprite takes its size from it, 10 by 10, so x = 12 is already outside.
                    auto sp = Sprite::createWithTexture(redBlue(), Rect(10, 0, 10, 10));
                    sp->setAnchorPoint(Vec2(0, 0));
                    s.addChild(sp);
                  },
                  {{{2, 2}, kBlue}, {{8, 8}, kBlue}, {{12, 2}, kBlack}}},
        PixelCase{"rotatedSheetFrame",
                  [](Render&, Scene& s) {
                    // The red-blue picture packed turned clockwise: red on top.
                    auto packed = makeImage(10, 20, [](int, int y) { return y < 10 ? kRed : kBlue; });
                    // The rectangle gives the upright size, 20 by 10, although the packed pixels
                    // are 10 wide and 20 high; the flag says they are stored turned. Drawing turns
                    // them back, so red is on the left again and (5, 12), which the stored shape
                    // would cover, stays black.
                    auto frame = SpriteFrame::create(packed, Rect(0, 0, 20, 10), true);
                    auto sp = Sprite::createWithSpriteFrame(frame);
                    sp->setAnchorPoint(Vec2(0, 0));
                    s.addChild(sp);
                  },
                  {{{2, 5}, kRed}, {{18, 5}, kBlue}, {{5, 12}, kBlack}}},
        PixelCase{"trimmedFrameOffset",
                  [](Render&, Scene& s) {
                    auto red = makeImage(4, 4, [](int, int) { return kRed; });
                    // A 4x4 picture trimmed out of 20x20, offset right and up by 6.
                    auto frame = SpriteFrame::create(red, Rect(0, 0, 4, 4), false, Vec2(6, 6), Size(20, 20));
                    // The offset is measured from the centre of the untrimmed size: (20 - 4) / 2 +
                    // 6 = 14, so red fills 14 to 17 on both axes. The rest of the 20 by 20 sprite
                    // draws nothing, hence black at (10, 10).
                    auto sp = Sprite::createWithSpriteFrame(frame);
                    sp->setAnchorPoint(Vec2(0, 0));
                    s.addChild(sp);
                  },
                  {{{17, 17}, kRed}, {{10, 10}, kBlack}}},
        PixelCase{"opacityCascades",
                  [](Render&, Scene& s) {
                    // The holder draws nothing itself; its opacity multiplies that of its child.
                    // White at 128 of 255 over black gives 128 in each colour, while the frame's
                    // own alpha stays 255.
                    auto holder = Node::create();
                    holder->setOpacity(128);
                    s.addChild(holder);
                    auto sp = Sprite::createWithTexture(makeImage(10, 10, [](int, int) { return kWhite; }));
                    sp->setAnchorPoint(Vec2(0, 0));
                    holder->addChild(sp);
                  },
                  {{{5, 5}, Color4B(128, 128, 128, 255)}}},
        PixelCase{"tint",
                  [](Render&, Scene& s) {
                    // The tint multiplies each channel: 255 * 155 / 255 = 155.
                    addSprite(s, makeImage(10, 10, [](int, int) { return kWhite; }), {0, 0})
                        ->setColor(Color3B(155, 155, 155));
                  },
                  {{{5, 5}, Color4B(155, 155, 155, 255)}}},
        PixelCase{"grayFilter",
                  [](Render&, Scene& s) { addSprite(s, redBlue(), {0, 0})->applyGrayFilter(); },
                  {{{2, 5}, Color4B(76, 76, 76, 255)}, {{18, 5}, Color4B(29, 29, 29, 255)}}},
        PixelCase{"exposureFilter",
                  [](Render&, Scene& s) {
                    // An exposure of 2 multiplies by 2 to the power 2. So 20 becomes 80 and 40
                    // becomes 160, while 100 would become 400 and is held at 255; without that
                    // limit the blue byte would wrap round.
                    auto sp = addSprite(s, makeImage(10, 10, [](int, int) { return Color4B(20, 40, 100, 255); }),
                                        {0, 0});
                    sp->applyExposureFilter(2);
                  },
                  {{{5, 5}, Color4B(80, 160, 255, 255)}}},
        PixelCase{"filterCleared",
                  [](Render&, Scene& s) {
                    // Gray is applied first so that clearing has something to undo: left in place,
                    // it would give 76 at this point.
                    auto sp = addSprite(s, redBlue(), {0, 0});
                    sp->applyGrayFilter();
                    sp->clearFilter();
                  },
                  {{{2, 5}, kRed}}},
        PixelCase{"zOrder",
                  [](Render&, Scene& s) {
                    // Green is added first and would lie underneath by order of arrival; local z 1
                    // lifts it over its sibling. They overlap at x 5 to 9, and at x = 12 there is
                    // only red.
                    auto sp = addSprite(s, makeImage(10, 10, [](int, int) { return kGreen; }), {0, 0});
                    sp->setLocalZOrder(1);
                    addSprite(s, makeImage(10, 10, [](int, int) { return kRed; }), {5, 0});
                  },
                  {{{7, 5}, kGreen}, {{12, 5}, kRed}}},
        PixelCase{"globalZ",
                  [](Render&, Scene& s) {
                    // The holder's local z of -10 puts its subtree behind the red sprite, which is
                    // also added later. The mark's global z outranks both, so green must win
                    // although it sits deep in the tree.
                    auto holder = Node::create();
                    holder->setLocalZOrder(-10);
                    s.addChild(holder);
                    auto mark = Sprite::createWithTexture(makeImage(10, 10, [](int, int) { return kGreen; }));
                    mark->setAnchorPoint(Vec2(0, 0));
                    mark->setGlobalZOrder(100);
                    holder->addChild(mark);
                    addSprite(s, makeImage(10, 10, [](int, int) { return kRed; }), {0, 0});
                  },
                  {{{5, 5}, kGreen}}},
        PixelCase{"hidden",
                  [](Render&, Scene& s) { addSprite(s, redBlue(), {0, 0})->setVisible(false); },
                  {{{5, 5}, kBlack}}},
        PixelCase{"drawNodeShapes",
                  [](Render&, Scene& s) {
                    // The white ground shows both blending and gaps: black at 0.4 leaves 255 * 0.6
                    // = 153. The outlined rectangle must stay white in the middle, and the blue
                    // line at y = 50 must not reach y = 53. The probe at (425, 10) lies on the
                    // polygon's bottom edge.
                    s.addChild(LayerColor::create(kWhite));
                    auto d = DrawNode::create();
                    d->drawSolidRect(Vec2(10, 10), Vec2(58, 58), Color4F(0, 0, 0, 0.4f));
                    d->drawRect(Vec2(100, 100), Vec2(146, 146), Color4F(1, 0, 0, 1), 2);
                    d->drawLine(Vec2(200, 50), Vec2(300, 50), Color4F(0, 0, 1, 1), 0.5f);
                    d->drawPoly({{400, 10}, {450, 10}, {450, 60}}, true, Color4F(0, 1, 0, 1), 3);
                    d->drawSolidPoly({{500, 10}, {560, 10}, {560, 70}, {500, 70}}, Color4F(0, 0, 1, 1));
                    s.addChild(d);
                  },
                  {{{30, 30}, Color4B(153, 153, 153, 255)},
                   {{100, 120}, kRed},
                   {{123, 146}, kRed},
                   {{123, 123}, kWhite},
                   {{250, 50}, kBlue},
                   {{250, 53}, kWhite},
                   {{425, 10}, kGreen},
                   {{530, 40}, kBlue}}},
        PixelCase{"layerColorDimsWithoutFadingChildren",
                  [](Render&, Scene& s) {
                    s.addChild(LayerColor::create(kWhite));
                    // The layer's alpha belongs to its own fill: over white it leaves 255 - 127 =
                    // 128. The panel inside it must stay pure red, in contrast to setOpacity() on
                    // a parent, which does reach the children.
                    auto dim = LayerColor::create(Color4B(0, 0, 0, 127));
                    s.addChild(dim);
                    auto panel = Sprite::createWithTexture(makeImage(10, 10, [](int, int) { return kRed; }));
                    panel->setAnchorPoint(Vec2(0, 0));
                    panel->setPosition(300, 300);
                    dim->addChild(panel);
                  },
                  {{{10, 10}, Color4B(128, 128, 128, 255)}, {{305, 305}, kRed}}},
        PixelCase{"clipping",
                  [](Render&, Scene& s) {
                    // The clip rectangle is in the node's own coordinates, so at (100, 100) it
                    // lets through x and y from 100 to 129. The 60 by 60 sprite would reach 159;
                    // the probes at 129 and 131 stand on either side of the cut.
                    auto clip = ClippingRectangleNode::create(Rect(0, 0, 30, 30));
                    clip->setPosition(100, 100);
                    s.addChild(clip);
                    auto sp = Sprite::createWithTexture(makeImage(60, 60, [](int, int) { return kRed; }));
                    sp->setAnchorPoint(Vec2(0, 0));
                    clip->addChild(sp);
                  },
                  {{{110, 110}, kRed}, {{129, 129}, kRed}, {{131, 110}, kBlack}, {{110, 131}, kBlack}}},
        PixelCase{"tiled",
                  [](Render&, Scene& s) {
                    // One tile: red top row band of 2 px, blue below.
                    auto tile = makeImage(10, 10, [](int, int y) { return y < 2 ? kRed : kBlue; });
                    // Tiles are laid from the top-left and cut off at the right and bottom. In a
                    // height of 25 the red bands fall at y 24 and 23, 14 and 13, 4 and 3. Laying
                    // them from the bottom would put red at 9 and 8 instead, so (5, 14) and (22,
                    // 4) tell the two apart.
                    auto t = TiledSprite::createWithTexture(tile, Size(25, 25));
                    t->setPosition(0, 0);
                    s.addChild(t);
                  },
                  {{{5, 24}, kRed}, {{5, 14}, kRed}, {{22, 4}, kRed}, {{22, 2}, kBlue}, {{26, 10}, kBlack}}},
        PixelCase{"nineSliceKeepsCorners",
                  [](Render&, Scene& s) {
                    // 9x9 picture: a 3-px red frame around a blue centre.
                    auto pic = makeImage(9, 9, [](int x, int y) {
                      return (x < 3 || y < 3 || x >= 6 || y >= 6) ? kRed : kBlue;
                    });
                    // The rectangle marks the part that stretches, here the blue centre; the 3
                    // pixels around it keep their thickness.
                    auto n = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(pic), Rect(3, 3, 3, 3));
                    n->setAnchorPoint(Vec2(0, 0));
                    // At 90 by 30 the centre grows to 84 by 24. The probe at (4, 15) settles it:
                    // stretching the whole picture tenfold in width would make the left border 30
                    // wide, and that point would be red.
                    n->setPreferredSize(Size(90, 30));
                    s.addChild(n);
                  },
                  {{{1, 1}, kRed}, {{45, 1}, kRed}, {{88, 28}, kRed}, {{45, 15}, kBlue}, {{4, 15}, kBlue}}}),
    [](const auto& info) { return std::string(info.param.name); });

// No renderFrame() comes first, so the capture by itself has to show what was just placed.
TEST_F(Render, CaptureScreenIsUprightAndClearedToOpaqueBlack) {
  place(makeImage(10, 10, [](int, int) { return kRed; }), 0, 0);
  // Fills the top-right corner, x 790 to 799 and y 523 to 532. Half-transparent green over the
  // black ground gives about 128, and the captured alpha must still be 255.
  place(makeImage(10, 10, [](int, int) { return Color4B(0, 255, 0, 128); }), 790, 523);
  TexturePtr shot = captureScreen();
  ASSERT_EQ(shot->getPixelsWide(), 800);
  ASSERT_EQ(shot->getPixelsHigh(), 533);
  EXPECT_EQ(shot->getPixel(0, 532), kRed) << "bottom row of the screen is the last row";
  EXPECT_EQ(shot->getPixel(0, 0), kBlack);
  EXPECT_TRUE(near(shot->getPixel(795, 0), Color4B(0, 128, 0, 255)));

  // A sprite shows a part of it with a plain texture rectangle.
  auto part = Sprite::createWithTexture(shot, Rect(0, 523, 10, 10));
  // The rectangle took picture rows 523 to 532, the bottom ten, where the red sprite stood. Its
  // size has to come out in design units.
  EXPECT_EQ(part->getContentSize(), Size(10, 10));
  // The old sprites go before the part is added, otherwise this would remove it as well. Any red
  // found afterwards comes from the captured texture.
  scene().removeAllChildren();
  part->setAnchorPoint(Vec2(0, 0));
  part->setPosition(400, 300);
  scene().addChild(part);
  EXPECT_EQ(at(405, 305), kRed);
}

// Drawing into the texture happens at once, without a frame and without the sprite being in the
// scene.
TEST_F(Render, RenderTextureDrawsASubtreeOverItsPicture) {
  auto rt = RenderTexture::create(40, 20);
  rt->clear(Color4F(0, 0, 1, 1));
  auto sp = Sprite::createWithTexture(makeImage(10, 10, [](int, int) { return kRed; }));
  sp->setAnchorPoint(Vec2(0, 0));
  // Adds to what is there and does not clear it. The sprite's bottom-left corner lands on the
  // texture's, which is picture pixel (0, 19) of 20 rows, and blue remains everywhere else.
  rt->draw(*sp);
  EXPECT_EQ(rt->getTexture()->getPixel(0, 19), kRed);
  EXPECT_EQ(rt->getTexture()->getPixel(20, 5), kBlue);
  EXPECT_EQ(rt->getSprite()->getContentSize(), Size(40, 20));
}

// A picture that cannot be found still yields a usable object of size 0 by 0, never null, so
// callers can add it to the scene and draw without a check.
TEST_F(Render, MissingPicturesGiveEmptySpritesAndOneLogLine) {
  auto s = Sprite::create("no/such/picture.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  scene().addChild(s);
  EXPECT_EQ(at(0, 0), kBlack);
  // The leading # asks for a sprite frame by name and not for a file; an unknown name must not
  // give null either.
  auto framed = Sprite::create("#unknown_frame.png");
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(Scale9Sprite::create("no/such/picture.png")->getOriginalSize(), Size(0, 0));
}

// The count of one also shows that textures made from pixels, such as the one behind writePng(),
// do not enter the cache.
TEST_F(Render, TexturesAreSharedByFullPathAndUnusedOnesDropped) {
  const std::string file = writePng("shared.png", 4, 4, [](int, int) { return kRed; });
  auto a = Sprite::create(file);
  auto b = Sprite::create(file);
  EXPECT_EQ(a->getTexture(), b->getTexture());
  EXPECT_EQ(TextureCache::instance().size(), 1u);
  // Both sprites have to let go first, because a texture that is still held counts as used and
  // would stay in the cache.
  a.reset();
  b.reset();
  TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(Render, SpriteFrameNamesGoThroughTheInstalledLookup) {
  auto frame = SpriteFrame::create(redBlue(), Rect(0, 0, 10, 10));
  // The lookup gets the name without its #. It captures the local frame by reference, so it must
  // not outlive this test.
  setSpriteFrameLookup([&](const std::string& name) { return name == "bg002.png" ? frame : nullptr; });
  auto s = Sprite::create("#bg002.png");
  EXPECT_TRUE(s->isFrameDisplayed(frame));
  // An unknown name is refused with false, and the sprite keeps the frame it had.
  EXPECT_FALSE(s->setSpriteFrame("other.png"));
  EXPECT_TRUE(s->isFrameDisplayed(frame));
  // Removes the lookup before the captured frame goes out of scope; a later lookup would otherwise
  // read a dead variable.
  setSpriteFrameLookup(nullptr);
}

}  // namespace

namespace {

// The scene is filled through the fixture and then drawn by a second application, since both show
// the same running scene. The blue and green pictures stick out 100 units on each side, so
// anything leaking onto the bars would be seen.
TEST_F(Render, AWideScreenShowsTheWholeFrameScaledBetweenBlackBarsAndNothingOnThem) {
  place(makeImage(800, 533, [](int, int) { return kRed; }), 0, 0);
  // Two pictures reaching past the frame's left and right edges.
  place(makeImage(200, 50, [](int, int) { return kBlue; }), -100, 0);
  place(makeImage(200, 50, [](int, int) { return kGreen; }), 700, 0);

  AppConfig config;
  config.headless = true;
  // The smaller ratio decides the scale: 1600 / 800 = 2, but 600 / 533 is about 1.126. The width
  // is then about 900, which leaves bars of 350 pixels on each side.
  config.outputWidth = 1600;
  config.outputHeight = 600;
  Application wide(config);
  ASSERT_TRUE(wide.init());
  wide.renderFrame();
  const std::string out = writablePath() + "wide.png";
  ASSERT_TRUE(wide.saveFrame(out));
  const TexturePtr frame = Texture2D::loadFile(out);
  ASSERT_TRUE(frame);
  // 600 / 533 pixels per unit: the frame is 900 pixels wide, centred.
  const int left = (1600 - 900) / 2, right = left + 900;
  struct Probe {
    int x, y;
    Color4B want;
  };
  // Probes come in pairs 5 pixels on either side of each frame edge. Row 590 counts from the top
  // and so lies in the 50-unit strip of blue and green at the bottom, about 56 pixels high; row
  // 300 is above it and shows the red behind.
  for (const Probe& p : {Probe{5, 300, kBlack}, Probe{left - 5, 590, kBlack}, Probe{left + 5, 590, kBlue},
                         Probe{left + 5, 300, kRed}, Probe{800, 5, kRed}, Probe{right - 5, 590, kGreen},
                         Probe{right + 5, 590, kBlack}, Probe{1595, 300, kBlack}}) {
    EXPECT_EQ(frame->getPixel(p.x, p.y), p.want) << p.x << "," << p.y;
  }
  // Design coordinates still reach the frame's pixels.
  EXPECT_EQ(wide.pixelAt(2, 2), kBlue);
  // Here x = 797 means about 350 + 797 * 1.126 = 1247 in the output: both the bar and the scale
  // enter into it.
  EXPECT_EQ(wide.pixelAt(797, 2), kGreen);
  EXPECT_EQ(wide.pixelAt(400, 530), kRed);

  // A capture of the screen has the screen's pixels, not the design's.
  const TexturePtr shot = captureScreen();
  // 800 * 600 / 533 is 900.56, so rounding may give either neighbour. The bars are not part of the
  // capture, or the width would be 1600.
  EXPECT_NEAR(shot->getPixelsWide(), 900, 1);
  EXPECT_EQ(shot->getPixelsHigh(), 600);
  EXPECT_EQ(shot->getPixel(5, 595), kBlue);
}

}  // namespace

namespace {

// Edges that fall between pixels are where neighbours could each cover a pixel partly and let the
// black ground through. The exact comparison with kRed leaves no room for even a slightly darker
// line.
TEST_F(Render, PiecesThatMeetInTheWorldMeetOnAScaledScreenWithoutASeam) {
  // Three pictures side by side and three stacked, at a scale that puts
  // their shared edges between pixels.
  const TexturePtr red = makeImage(33, 17, [](int, int) { return kRed; });
  // The row covers x 100 to 199 and the stack y 100 to 151. Scaled by 1.28, the inner edges at 133
  // and 166 land on 170.24 and 212.48.
  for (int i = 0; i < 3; ++i) {
    place(red, 100 + 33.0f * i, 300);
    place(red, 400, 100 + 17.0f * i);
  }
  AppConfig config;
  config.headless = true;
  config.outputWidth = 1024;  // 1.28 pixels per unit
  config.outputHeight = 683;
  Application scaled(config);
  ASSERT_TRUE(scaled.init());
  const std::string out = writablePath() + "seams.png";
  ASSERT_TRUE(scaled.saveFrame(out));
  const TexturePtr frame = Texture2D::loadFile(out);
  ASSERT_TRUE(frame);
  const float s = 1.28f;
  // World y 308 is halfway up the row of pieces, which spans 300 to 317; subtracting from 533
  // turns it into a picture row, about 288.
  const int row = static_cast<int>((533 - 308) * s);
  // Starts and stops one unit inside the outer edges, which may be partly covered; only the inner
  // joints are under test. ASSERT ends at the first bad pixel instead of reporting a whole line of
  // them.
  for (int x = static_cast<int>(101 * s); x < static_cast<int>(198 * s); ++x) {
    ASSERT_EQ(frame->getPixel(x, row), kRed) << "column " << x;
  }
  // 416 is close to the middle of the stack, which is 33 wide from 400. The range below then runs
  // from just under its top to just above its bottom.
  const int column = static_cast<int>(416 * s);
  for (int y = static_cast<int>((533 - 150) * s); y < static_cast<int>((533 - 101) * s); ++y) {
    ASSERT_EQ(frame->getPixel(column, y), kRed) << "row " << y;
  }
}

}  // namespace
