/*
 * Checks the way from a font name to drawn text, using the fonts installed on the machine. A name
 * resolves to a file, the file heads a chain of faces, and each character takes its glyph from a
 * face in that chain that has it. Measuring, layout and rendering share caches of faces and
 * glyphs, which the fixture clears around each test so that counts start from zero. As installed
 * fonts differ, most expectations are relations between measurements, not fixed pixel values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontResolver.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

namespace fs = std::filesystem;

// Each test starts and ends with empty text caches. The log sink and the resource roots are global
// too, so TearDown resets them even for tests that never changed them.
class TextFontsTest : public ::testing::Test {
 protected:
  void SetUp() override { clearTextCaches(); }
  void TearDown() override {
    // The sink from captureErrors points into this fixture, so it has to go before errors_ is
    // destroyed.
    setLogSink({});
    FileUtils::instance().reset();
    clearTextCaches();
  }

  void captureErrors() {
    std::vector<std::string>* sink = &errors_;
    setLogSink([sink](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) sink->emplace_back(line);
    });
  }

  // The test's name keeps tests apart. The seed can repeat between runs, so the directory may
  // already exist; create_directories accepts that.
  fs::path tempDir() {
    fs::path dir = fs::temp_directory_path() /
                   ("quelt_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    return dir;
  }

  std::vector<std::string> errors_;
};

TEST_F(TextFontsTest, GameFontNamesResolveToInstalledFilesWithChineseCoverage) {
  for (const std::string name : {"隶书", "Microsoft Yahei", "Arial", ""}) {
    SCOPED_TRACE("font \"" + name + "\"");
    const FontFile file = resolveFont(name);
    ASSERT_FALSE(file.path.empty());
    EXPECT_TRUE(fs::is_regular_file(file.path));
    auto fonts = fontSet(name, 16);
    ASSERT_FALSE(fonts->empty());
    // Chinese text always finds a real glyph somewhere along the chain.
    EXPECT_TRUE(fonts->face(fonts->faceFor(U'霁')).provides(U'霁'));
    EXPECT_TRUE(fonts->face(fonts->faceFor(U'A')).provides(U'A'));
  }
  // The Chinese-named faces and the default get a Chinese face of their own.
  for (const std::string name : {"隶书", "Microsoft Yahei", ""}) {
    // Index 0 is the head of the chain: these names reach a Chinese glyph without falling back.
    // Arial is left out because its first face may be Latin only.
    EXPECT_EQ(fontSet(name, 16)->faceFor(U'屿'), 0u) << name;
  }
}

TEST_F(TextFontsTest, LatinFaceFallsBackPerGlyphToTheChineseFace) {
  auto arial = fontSet("Arial", 16);
  const std::size_t latin = arial->faceFor(U'A');
  const std::size_t cjk = arial->faceFor(U'河');
  // When one face serves both scripts there is no fallback to observe, so the test is skipped
  // instead of passing for nothing.
  if (latin == cjk) GTEST_SKIP() << "the Latin substitute covers Chinese itself";
  EXPECT_EQ(measureGlyph(U'河', "Arial", 16).width, measureGlyph(U'河', "", 16).width);
}

TEST_F(TextFontsTest, FontFilesResolveThroughTheSearchPaths) {
  const FontFile dejavu = resolveFont("DejaVu Sans");
  ASSERT_FALSE(dejavu.path.empty());
  // A path that is already resolved comes back unchanged.
  EXPECT_EQ(resolveFont(dejavu.path).path, dejavu.path);

  const fs::path root = tempDir();
  fs::create_directories(root / "fonts");
  // Overwriting matters when an earlier run left its copy behind, as copy_file would otherwise
  // throw. The upper-case extension checks that the name is still taken for a file and not for a
  // family.
  fs::copy_file(dejavu.path, root / "fonts" / "Game.TTF", fs::copy_options::overwrite_existing);
  FileUtils::instance().setResourceRoots({root});
  EXPECT_EQ(fs::path(resolveFont("fonts/Game.TTF").path), root / "fonts" / "Game.TTF");
  fs::remove_all(root);
}

TEST_F(TextFontsTest, MissingFontFileFallsBackToTheDefaultAndLogsOnce) {
  captureErrors();
  const FontFile fallback = resolveFont("fonts/no-such-font.ttf");
  EXPECT_EQ(fallback, resolveFont(""));
  EXPECT_GT(measureText("山河", "fonts/no-such-font.ttf", 16).width, 0);
  EXPECT_GT(measureText("山河志", "fonts/no-such-font.ttf", 18).width, 0);
  // The missing file is used three times, once to resolve and twice to measure at different sizes,
  // but reported once.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("no-such-font.ttf"), std::string::npos);
}

TEST_F(TextFontsTest, UnreadableFontFileIsSkippedAndTextStillRenders) {
  const fs::path root = tempDir();
  const fs::path bad = root / "broken.ttf";
  std::ofstream(bad) << "this is not a font";
  captureErrors();
  auto fonts = fontSet(bad.string(), 16);
  ASSERT_FALSE(fonts->empty());
  // The broken file is dropped from the chain, so a usable face moves to the front.
  EXPECT_NE(fonts->face(0).file().path, bad.string());
  TextStyle style;
  style.fontName = bad.string();
  const TextBitmap bmp = renderLayout(layoutText("霁屿", style), Color4B{});
  EXPECT_GT(bmp.width, 0);
  // Opening the set and laying out the text both meet the broken file, yet only one error is
  // logged.
  EXPECT_EQ(errors_.size(), 1u);
  fs::remove_all(root);
}

TEST_F(TextFontsTest, FamilyNameIsNotParsedAsAPattern) {
  // A pattern parser would read this as the bold DejaVu face.
  const FontFile file = resolveFont("DejaVu Sans:style=Bold");
  EXPECT_EQ(fs::path(file.path).filename().string().find("Bold"), std::string::npos) << file.path;
}

TEST_F(TextFontsTest, ChineseCharactersOfOneSizeShareOneAdvance) {
  const std::u32string chars = U"山河志霁屿昀舟關羽張飛一丁，。";
  for (float size : {13.0f, 16.0f, 18.0f, 72.0f}) {
    SCOPED_TRACE(size);
    const float first = measureGlyph(chars[0], "", size).width;
    // The advance may differ from the nominal size by one pixel, so 71 to 73 at size 72. Among the
    // characters themselves the match must be exact, full-width punctuation and traditional forms
    // included.
    EXPECT_GE(first, size - 1);
    EXPECT_LE(first, size + 1);
    for (char32_t c : chars) EXPECT_EQ(measureGlyph(c, "", size).width, first);
  }
}

TEST_F(TextFontsTest, TextWidthIsTheSumOfAdvancesAndKerning) {
  const std::u32string text = U"霁屿AVAWa 1,Ta";
  for (const std::string font : {"", "Arial"}) {
    SCOPED_TRACE(font);
    float expected = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      expected += measureGlyph(text[i], font, 20).width;
      // Kerning belongs to a pair, so it is added from the second character on. The text mixes
      // Chinese with pairs such as AV and Ta, which fonts often kern.
      if (i > 0) expected += measureKerning(text[i - 1], text[i], font, 20);
    }
    std::string utf8;
    for (char32_t c : text) appendUtf8(utf8, c);
    const TextSize size = measureText(utf8, font, 20);
    EXPECT_EQ(size.width, expected);
    EXPECT_EQ(size.height, measureGlyph(U'霁', font, 20).height);
  }
  // Glyphs from different faces are never kerned.
  if (fontSet("Arial", 20)->faceFor(U'A') != fontSet("Arial", 20)->faceFor(U'霁')) {
    EXPECT_EQ(measureKerning(U'A', U'霁', "Arial", 20), 0);
  }
}

TEST_F(TextFontsTest, MeasuresOfSpecialCharactersAndSizes) {
  const float lineHeight = measureGlyph(U'a', "", 16).height;
  EXPECT_GT(lineHeight, 0);
  // Empty text has no height at all, while a lone line feed is one line high and has no width.
  EXPECT_EQ(measureText("", "", 16), (TextSize{0, 0}));
  EXPECT_EQ(measureGlyph(U'\n', "", 16), (TextSize{0, lineHeight}));
  EXPECT_EQ(measureGlyph(U'\t', "", 16).width, 4 * measureGlyph(U' ', "", 16).width);
  EXPECT_EQ(measureText("a\nb", "", 16).height, 2 * lineHeight);
  // A line feed at the end opens another line, so this is as high as two lines of text.
  EXPECT_EQ(measureText("a\n", "", 16).height, 2 * lineHeight);
  // Fractional sizes are whole pixels.
  EXPECT_EQ(measureText("霁屿", "", 11.2f), measureText("霁屿", "", 11));
}

TEST_F(TextFontsTest, GlyphCacheReusesEntries) {
  TextStyle style;
  style.fontName = "隶书";
  style.size = 18;
  renderLayout(layoutText("山河志山河", style), Color4B{});
  const GlyphCacheStats first = glyphCacheStats();
  // Five characters, but only three different ones: each is loaded and rendered once, and the
  // repeats are served from the cache.
  EXPECT_EQ(first.misses, 3u);
  EXPECT_EQ(first.glyphs, 3u);
  EXPECT_EQ(first.rendered, 3u);

  // The same text again, and a label per character, load and render nothing new.
  renderLayout(layoutText("山河志山河", style), Color4B{});
  for (const char* one : {"山", "河", "志"}) renderLayout(layoutText(one, style), Color4B{});
  const GlyphCacheStats again = glyphCacheStats();
  EXPECT_EQ(again.misses, first.misses);
  EXPECT_EQ(again.rendered, first.rendered);
  EXPECT_EQ(again.faces, first.faces);
  EXPECT_GT(again.hits, first.hits);

  // Another size or an outline are other entries.
  style.outline = 2;
  renderLayout(layoutText("山", style), Color4B{});
  // The outlined glyph needs a bitmap of its own, so exactly one more is rendered.
  EXPECT_EQ(glyphCacheStats().rendered, first.rendered + 1);
  const std::size_t missesBefore = glyphCacheStats().misses;
  style.outline = 0;
  style.size = 20;
  // Layout alone, without rendering, already needs the glyph's measures, which is why the new size
  // counts as a miss here.
  layoutText("山", style);
  EXPECT_EQ(glyphCacheStats().misses, missesBefore + 1);
  EXPECT_GT(glyphCacheStats().faces, again.faces + 1);
}

TEST_F(TextFontsTest, LayoutKeepsItsFontsAcrossACacheClear) {
  TextStyle style;
  const TextLayout layout = layoutText("霁屿", style);
  // Clearing between layout and rendering would leave the layout with dead faces if it only
  // pointed into the cache.
  clearTextCaches();
  const TextBitmap bmp = renderLayout(layout, Color4B{});
  int inked = 0;
  // Steps over the fourth byte of each four-byte pixel, the alpha, and counts the pixels that have
  // any ink.
  for (std::size_t i = 3; i < bmp.pixels.size(); i += 4) inked += bmp.pixels[i] > 0;
  EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace engine::text
