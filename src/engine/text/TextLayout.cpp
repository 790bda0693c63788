#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

constexpr int kTabSpaces = 4;

bool isBlank(char32_t cp) { return cp == U' ' || cp == U'\t'; }
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

float spaceAdvance(FontSet& fonts) {
  return static_cast<float>(fonts.face(fonts.faceFor(U' ')).glyph(U' ').advance);
}

struct Item {
  char32_t cp = 0;
  std::size_t index = 0;
  std::uint8_t face = 0;
  float x = 0;
  float advance = 0;  // the glyph's own advance; for a tab, recomputed from its position
  bool blank = false;
};

struct Line {
  std::vector<Item> items;
  float width = 0;
};

class LineBuilder {
 public:
  LineBuilder(FontSet& fonts, float wrapWidth) : fonts_(fonts), wrap_(wrapWidth) {}

  void add(char32_t cp, std::size_t index) {
    if (cp == U'\n') {
      endHardLine();
      return;
    }
    if (isControl(cp) && cp != U'\t') return;  // nothing to draw, no width

    Item it;
    it.cp = cp;
    it.index = index;
    it.blank = isBlank(cp);
    if (!fonts_.empty() && cp != U'\t') {
      it.face = static_cast<std::uint8_t>(fonts_.faceFor(cp));
      it.advance = static_cast<float>(fonts_.face(it.face).glyph(cp).advance);
    }
    if (it.blank) {  // blanks never start a wrap; at a wrap they hang past the line's end
      place(it);
      return;
    }
    while (wrap_ > 0 && !line_.empty() && hasInk(line_.size()) && rightEdge(it) > wrap_) {
      const Item& prev = line_.back();
      std::size_t at = line_.size();
      if (!(prev.blank || isWrapAnywhere(prev.cp) || isWrapAnywhere(cp)) && lastBreak_ > 0 && hasInk(lastBreak_)) {
        at = lastBreak_;  // back to the last word boundary
      }
      softBreak(at);
    }
    place(it);
  }

  std::vector<Line> finish(bool anyText) {
    if (anyText) endHardLine();
    return std::move(lines_);
  }

 private:
  float kerningBefore(const Item& it) const {
    if (line_.empty()) return 0;
    const Item& prev = line_.back();
    if (prev.cp == U'\t' || it.cp == U'\t' || prev.face != it.face || fonts_.empty()) return 0;
    return static_cast<float>(fonts_.face(it.face).kerning(prev.cp, it.cp));
  }

  float rightEdge(const Item& it) const { return pen_ + kerningBefore(it) + it.advance; }

  void place(Item it) {
    if (it.cp == U'\t') {
      it.x = pen_;
      const float tab = tabWidth();
      const float stop = tab > 0 ? (std::floor(pen_ / tab) + 1) * tab : pen_;
      it.advance = stop - pen_;
    } else {
      it.x = pen_ + kerningBefore(it);
    }
    pen_ = it.x + it.advance;
    if (!line_.empty() && !it.blank) {
      const Item& prev = line_.back();
      if (prev.blank || isWrapAnywhere(prev.cp) || isWrapAnywhere(it.cp)) lastBreak_ = line_.size();
    }
    line_.push_back(it);
  }

  float tabWidth() {
    if (tabWidth_ < 0) tabWidth_ = fonts_.empty() ? 0 : spaceAdvance(fonts_) * kTabSpaces;
    return tabWidth_;
  }

  bool hasInk(std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (!line_[i].blank) return true;
    }
    return false;
  }

  // Ends the line before item `at`; the items from `at` on start the next line.
  void softBreak(std::size_t at) {
    std::vector<Item> carry(line_.begin() + static_cast<std::ptrdiff_t>(at), line_.end());
    line_.resize(at);
    while (!line_.empty() && line_.back().blank) line_.pop_back();  // hanging blanks
    Line done;
    done.width = line_.empty() ? 0 : line_.back().x + line_.back().advance;
    done.items = std::move(line_);
    lines_.push_back(std::move(done));
    resetLine();
    for (Item& it : carry) place(it);
  }

  void endHardLine() {
    Line done;
    float ink = 0;
    for (const Item& it : line_) {
      if (!it.blank) ink = it.x + it.advance;
    }
    // Blanks at the end of a line count, but not past the wrap width.
    done.width = wrap_ > 0 ? std::max(ink, std::min(pen_, wrap_)) : pen_;
    done.items = std::move(line_);
    lines_.push_back(std::move(done));
    resetLine();
  }

  void resetLine() {
    line_.clear();
    pen_ = 0;
    lastBreak_ = 0;
  }

  FontSet& fonts_;
  float wrap_;
  float tabWidth_ = -1;  // measured at the first tab
  std::vector<Item> line_;
  float pen_ = 0;
  std::size_t lastBreak_ = 0;  // a wrap may happen before line_[lastBreak_]; 0 when none
  std::vector<Line> lines_;
};

float alignOffset(float space, int align) {
  // align: 0 start, 1 centre, 2 end
  if (align == 1) return space / 2;
  if (align == 2) return space;
  return 0;
}

}  // namespace

bool isWrapAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) ||    // radicals, CJK punctuation, kana, bopomofo, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||    // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||    // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||    // CJK compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF) ||    // full-width and half-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);    // supplementary ideographs
}

TextLayout layoutText(std::string_view text, const TextStyle& style) {
  TextLayout out;
  out.style = style;
  out.style.outline = std::max(0, style.outline);
  const float o = static_cast<float>(out.style.outline);
  out.fonts = fontSet(style.fontName, style.size);
  FontSet& fonts = *out.fonts;
  out.lineHeight = static_cast<float>(fonts.lineHeight());
  out.ascent = static_cast<float>(fonts.ascent());

  const bool boundedWidth = style.dimensions.width > 0;
  const float wrap = boundedWidth ? std::max(1.0f, style.dimensions.width - 2 * o) : 0.0f;

  LineBuilder builder(fonts, wrap);
  std::size_t pos = 0, index = 0;
  while (pos < text.size()) builder.add(nextCodepoint(text, pos), index++);
  std::vector<Line> lines = builder.finish(!text.empty());

  const auto n = static_cast<float>(lines.size());
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  if (!lines.empty()) {
    out.textSize.width = widest + 2 * o;
    out.textSize.height = n * out.lineHeight + (n - 1) * style.lineSpacing + 2 * o;
  }
  out.contentSize.width = boundedWidth ? style.dimensions.width : out.textSize.width;
  out.contentSize.height = style.dimensions.height > 0 ? style.dimensions.height : out.textSize.height;

  const float innerWidth = boundedWidth ? style.dimensions.width - 2 * o : widest;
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
    for (const Item& it : l.items) {
      if (it.cp == U'\t') continue;
      PlacedGlyph g;
      g.codepoint = it.cp;
      g.index = it.index;
      g.x = tl.x + it.x;
      g.baseline = tl.y + out.ascent;
      g.advance = it.advance;
      g.line = li;
      g.face = it.face;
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
  if (a != b) return 0;
  return static_cast<float>(fonts->face(a).kerning(left, right));
}

}  // namespace engine::text
