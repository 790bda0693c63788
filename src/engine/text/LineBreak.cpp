#include "engine/text/LineBreak.h"

#include <algorithm>
#include <cmath>

namespace engine::text {
namespace {

// Room for the rounding of summed widths: a line exactly as wide as the box fits.
constexpr float kFitSlack = 1e-3f;

bool isCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // radicals, CJK punctuation, kana, bopomofo, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width and half-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

bool isClosing(char32_t cp) {
  switch (cp) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'：':
    case U'；':
    case U'？':
    case U'！':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'〕':
    case U'〗':
    case U'〙':
    case U'〛':
    case U'〉':
    case U'》':
    case U'〞':
    case U'〟':
    case U'’':
    case U'”':
    case U'…':
    case U'‥':
    case U'—':
    case U'～':
    case U'・':
    case U'·':
    case U'％':
    case U'‰':
    case U'℃':
    case U'］':
    case U'｝':
    case U'＞':
    case U'々':
    case U'ー':
    case U'｡':
    case U'､':
    case U'｣':
      return true;
    default:
      return false;
  }
}

bool isOpening(char32_t cp) {
  switch (cp) {
    case U'「':
    case U'『':
    case U'（':
    case U'【':
    case U'〔':
    case U'〖':
    case U'〘':
    case U'〚':
    case U'〈':
    case U'《':
    case U'〝':
    case U'‘':
    case U'“':
    case U'［':
    case U'｛':
    case U'＜':
    case U'｢':
    case U'￥':
    case U'＄':
      return true;
    default:
      return false;
  }
}

}  // namespace

BreakClass breakClass(char32_t cp) {
  if (cp == U'\n') return BreakClass::LineFeed;
  if (cp == U' ' || cp == U'\t') return BreakClass::Blank;
  if (isClosing(cp)) return BreakClass::Closing;
  if (isOpening(cp)) return BreakClass::Opening;
  // A picture standing in the text (U+FFFC) breaks like a character of its own.
  if (isCjk(cp) || cp == 0xFFFC) return BreakClass::Ideograph;
  return BreakClass::Word;
}

bool breakAllowed(char32_t before, char32_t after) {
  const BreakClass a = breakClass(before), b = breakClass(after);
  if (b == BreakClass::Blank || b == BreakClass::LineFeed) return false;  // blanks hang at the line's end
  if (a == BreakClass::Blank || a == BreakClass::LineFeed) return true;
  if (b == BreakClass::Closing || a == BreakClass::Opening) return false;
  return !(a == BreakClass::Word && b == BreakClass::Word);
}

Wrapped wrapItems(const std::vector<WrapItem>& items, float width, float tabWidth) {
  Wrapped out;
  const std::size_t n = items.size();
  out.x.assign(n, 0);
  if (n == 0) return out;
  std::vector<float> right(n, 0);  // each placed item's right edge

  std::size_t first = 0;  // the open line's first item
  float pen = 0;
  bool ink = false;  // the open line holds a non-blank item

  auto cls = [&](std::size_t i) { return breakClass(items[i].cp); };
  // Where item i lands after what the open line holds: its left and right edges.
  auto reach = [&](std::size_t i) {
    const WrapItem& it = items[i];
    if (it.cp == U'\t') {
      const float stop = tabWidth > 0 ? (std::floor(pen / tabWidth) + 1) * tabWidth : pen;
      return std::pair{pen, stop};
    }
    const bool kerned = i > first && items[i - 1].cp != U'\t';
    const float left = pen + (kerned ? it.kerning : 0);
    return std::pair{left, left + it.advance};
  };
  auto place = [&](std::size_t i) {
    const auto [left, r] = reach(i);
    out.x[i] = left;
    right[i] = r;
    pen = r;
    if (cls(i) != BreakClass::Blank) ink = true;
  };
  // Ends the open line before item `end`.
  auto close = [&](std::size_t end, bool lineFeed) {
    WrapLine line;
    line.first = first;
    line.end = end;
    line.lineFeed = lineFeed;
    line.penWidth = end > first ? right[end - 1] : 0;
    for (std::size_t k = end; k > first; --k) {
      const BreakClass c = cls(k - 1);
      if (c == BreakClass::Blank || c == BreakClass::LineFeed) continue;
      line.inkWidth = right[k - 1];
      break;
    }
    out.lines.push_back(line);
    first = end;
    pen = 0;
    ink = false;
  };
  // Where the open line breaks when item i does not fit: the last place
  // where a break is allowed with something visible before it; else just
  // before item i, or one earlier so that closing punctuation does not start
  // the next line (nor an opening mark end this one).
  auto breakPoint = [&](std::size_t i) {
    for (std::size_t p = i; p > first; --p) {
      if (!breakAllowed(items[p - 1].cp, items[p].cp)) continue;
      for (std::size_t k = first; k < p; ++k)
        if (cls(k) != BreakClass::Blank) return p;
      break;
    }
    std::size_t at = i;
    while (at > first + 1 && (cls(at) == BreakClass::Closing || cls(at - 1) == BreakClass::Opening)) --at;
    return at;
  };

  for (std::size_t i = 0; i < n; ++i) {
    if (items[i].cp == U'\n') {
      out.x[i] = pen;
      right[i] = pen;
      close(i + 1, true);
      continue;
    }
    // Blanks never wrap: they hang past the line's end.
    while (cls(i) != BreakClass::Blank && width > 0 && ink && reach(i).second > width + kFitSlack) {
      const std::size_t at = breakPoint(i);
      close(at, false);
      for (std::size_t k = at; k < i; ++k) place(k);
    }
    place(i);
  }
  close(n, false);
  return out;
}

}  // namespace engine::text
