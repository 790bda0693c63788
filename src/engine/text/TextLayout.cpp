/*
 * Decodes text into items with advances and kerning, has wrapItems break them into lines, then
 * sizes the block and places each glyph in the content box. The items and sources vectors run in
 * parallel, and the line ranges and x positions from wrapItems index into both, so an entry must
 * be added to the two together. Sizes have to be known before placement, because alignment depends
 * on the widest line and the block height. The measuring functions use the same font sets and tab
 * width, so their results agree with a layout.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontCache.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

constexpr int kTabSpaces = 4;

// Covers tab and line feed as well, so callers that treat those two specially must test for them
// separately.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

float spaceAdvance(FontSet& fonts) {
  return static_cast<float>(fonts.face(fonts.faceFor(U' ')).glyph(U' ').advance);
}

// The numbers follow the order of the HAlign and VAlign enumerators. Negative space is kept:
// centring with -10 gives -5, so the overflow is shared by both sides.
float alignOffset(float space, int align) {
  // align: 0 start, 1 centre, 2 end
  if (align == 1) return space / 2;
  if (align == 2) return space;
  return 0;
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style) {
  TextLayout out;
  out.style = style;
  // The clamped outline is stored in the layout's style, where renderLayout reads it.
  out.style.outline = std::max(0, style.outline);
  const float o = static_cast<float>(out.style.outline);
  out.fonts = fontSet(style.fontName, style.size);
  FontSet& fonts = *out.fonts;
  out.lineHeight = static_cast<float>(fonts.lineHeight());
  out.ascent = static_cast<float>(fonts.ascent());

  const bool boundedWidth = style.dimensions.width > 0;
  // wrapItems takes 0 as no wrapping, so a bounded box never goes below 1: width 3 with outline 2
  // gives -1, raised to 1.
  const float wrap = boundedWidth ? std::max(1.0f, style.dimensions.width - 2 * o) : 0.0f;

  // The characters to lay out: control characters take no room and are
  // dropped; a glyph is kerned after the one before it when both come from
  // the same face.
  struct Source {
    std::size_t index = 0;
    std::uint8_t face = 0;
  };
  std::vector<WrapItem> items;
  std::vector<Source> sources;
  std::size_t pos = 0, index = 0;
  while (pos < text.size()) {
    const char32_t cp = nextCodepoint(text, pos);
    // Counted before control characters are dropped, so an index still refers to the decoded text:
    // in "a", U+0001, "b" the b keeps index 2.
    const std::size_t at = index++;
    if (isControl(cp) && cp != U'\t' && cp != U'\n') continue;
    WrapItem it;
    it.cp = cp;
    Source src;
    src.index = at;
    if (!fonts.empty() && cp != U'\t' && cp != U'\n') {
      src.face = static_cast<std::uint8_t>(fonts.faceFor(cp));
      it.advance = static_cast<float>(fonts.face(src.face).glyph(cp).advance);
      // The pair is formed with the last kept item, so a dropped control character does not
      // interrupt kerning. Line breaks are not known yet; wrapItems ignores the value for an item
      // that starts a line.
      if (!items.empty()) {
        const WrapItem& prev = items.back();
        if (prev.cp != U'\t' && prev.cp != U'\n' && sources.back().face == src.face)
          it.kerning = static_cast<float>(fonts.face(src.face).kerning(prev.cp, cp));
      }
    }
    items.push_back(it);
    sources.push_back(src);
  }
  // The space is measured only for a text that has tabs to stop.
  const bool tabs = std::any_of(items.begin(), items.end(), [](const WrapItem& it) { return it.cp == U'\t'; });
  const float tabWidth = tabs && !fonts.empty() ? spaceAdvance(fonts) * kTabSpaces : 0;
  const Wrapped wrappedLines = wrapItems(items, wrap, tabWidth);

  // A line keeps its blanks, but those hanging at a wrap are not drawn and
  // do not count in its width; blanks at the end of a text or before a line
  // feed count, but not past the wrap width.
  struct Line {
    std::size_t first = 0, end = 0;
    float width = 0;
  };
  std::vector<Line> lines;
  for (std::size_t li = 0; li < wrappedLines.lines.size(); ++li) {
    const WrapLine& wl = wrappedLines.lines[li];
    const bool soft = !wl.lineFeed && li + 1 < wrappedLines.lines.size();
    Line l;
    l.first = wl.first;
    l.end = wl.end;
    if (soft) {
      while (l.end > l.first && breakClass(items[l.end - 1].cp) == BreakClass::Blank) --l.end;
      l.width = wl.inkWidth;
    } else {
      // With wrap 100, ink 90 and pen 110 the width is 100; a single character 105 wide keeps 105,
      // since ink is never cut.
      l.width = wrap > 0 ? std::max(wl.inkWidth, std::min(wl.penWidth, wrap)) : wl.penWidth;
    }
    lines.push_back(l);
  }
  // A text of control characters alone is one empty line.
  if (lines.empty() && !text.empty()) lines.push_back({});

  const auto n = static_cast<float>(lines.size());
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  if (!lines.empty()) {
    out.textSize.width = widest + 2 * o;
    // Two lines of height 20 with spacing 3 and outline 1 give 40 + 3 + 2 = 45.
    out.textSize.height = n * out.lineHeight + (n - 1) * style.lineSpacing + 2 * o;
  }
  out.contentSize.width = boundedWidth ? style.dimensions.width : out.textSize.width;
  out.contentSize.height = style.dimensions.height > 0 ? style.dimensions.height : out.textSize.height;

  const float innerWidth = boundedWidth ? style.dimensions.width - 2 * o : widest;
  // The text height already includes both outlines, so o is added once to reach the first line:
  // content 100 and text 45, centred, give 27.5 + 1 = 28.5.
  const float blockTop =
      alignOffset(out.contentSize.height - out.textSize.height, static_cast<int>(style.vAlign)) + o;

  out.lines.reserve(lines.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    TextLine tl;
    tl.x = o + alignOffset(innerWidth - l.width, static_cast<int>(style.hAlign));
    tl.y = blockTop + static_cast<float>(li) * (out.lineHeight + style.lineSpacing);
    tl.width = l.width;
    tl.height = out.lineHeight;
    tl.firstGlyph = out.glyphs.size();
    for (std::size_t k = l.first; k < l.end; ++k) {
      const WrapItem& it = items[k];
      // A tab leaves no glyph, but its advance is already in the x of the items after it.
      if (it.cp == U'\t' || it.cp == U'\n') continue;
      PlacedGlyph g;
      g.codepoint = it.cp;
      g.index = sources[k].index;
      g.x = tl.x + wrappedLines.x[k];
      g.baseline = tl.y + out.ascent;
      g.advance = it.advance;
      g.line = li;
      g.face = sources[k].face;
      out.glyphs.push_back(g);
    }
    tl.glyphCount = out.glyphs.size() - tl.firstGlyph;
    out.lines.push_back(tl);
  }
  return out;
}

TextSize measureText(std::string_view text, const std::string& fontName, float size) {
  TextStyle style;
  style.fontName = fontName;
  style.size = size;
  return layoutText(text, style).contentSize;
}

TextSize measureGlyph(char32_t codepoint, const std::string& fontName, float size) {
  auto fonts = fontSet(fontName, size);
  TextSize out;
  out.height = static_cast<float>(fonts->lineHeight());
  // The height is set before this return, so a line feed still reports a full line height with
  // zero width.
  if (fonts->empty() || codepoint == U'\n' || (isControl(codepoint) && codepoint != U'\t')) return out;
  if (codepoint == U'\t') {
    out.width = kTabSpaces * spaceAdvance(*fonts);
    return out;
  }
  out.width = static_cast<float>(fonts->face(fonts->faceFor(codepoint)).glyph(codepoint).advance);
  return out;
}

float measureKerning(char32_t left, char32_t right, const std::string& fontName, float size) {
  auto fonts = fontSet(fontName, size);
  if (fonts->empty() || isControl(left) || isControl(right)) return 0;
  const std::size_t a = fonts->faceFor(left), b = fonts->faceFor(right);
  // Same rule as in layoutText: kerning values exist only within one face.
  if (a != b) return 0;
  return static_cast<float>(fonts->face(a).kerning(left, right));
}

}  // namespace engine::text
