#pragma once
// Open font faces and the glyph cache behind text layout and rendering.
//
// A Face is one font file opened at one pixel size with one outline width; it
// caches every glyph it was asked for (metrics first, the rendered coverage
// bitmap when the glyph is first drawn), so the glyph cache is keyed by
// (face file, size, outline, code point). A FontSet is the fallback chain of a
// font name at one size: for each code point the first face that has a glyph
// for it supplies it. Faces and font sets are shared: a layout keeps the font
// set it was made with alive, so clearing the caches never invalidates it.
//
// Text never needs a display: fonts only need TTF_Init, done on first use.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/FontResolver.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::text {

struct Glyph {
  bool provided = false;  // the face has a real glyph (not its missing-glyph box)
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;  // ink box relative to the pen, y up

  // Coverage bitmap, filled when the glyph is first drawn. (left, top) is its
  // top-left corner relative to the pen position on the baseline, y down.
  bool rendered = false;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
};

class Face {
 public:
  // Opens the face; null when the file cannot be opened (logged once).
  static std::shared_ptr<Face> open(const FontFile& file, int pixelSize, int outline);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const FontFile& file() const { return file_; }
  int pixelSize() const { return pixelSize_; }
  int outline() const { return outline_; }
  // Line metrics of the face without outline.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineHeight() const { return lineHeight_; }

  bool provides(char32_t cp);
  // The glyph's metrics, loaded on first use.
  const Glyph& glyph(char32_t cp);
  // The glyph with its coverage bitmap, rendered on first use.
  const Glyph& renderedGlyph(char32_t cp);
  // Kerning between two glyphs of this face, in pixels.
  int kerning(char32_t left, char32_t right);
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  Face(FontFile file, std::shared_ptr<const std::vector<std::uint8_t>> data, int pixelSize, int outline,
       TTF_Font* font);
  Glyph& load(char32_t cp);

  FontFile file_;
  // The whole font file: faces read glyphs from memory, and every size and
  // outline of one file shares one copy.
  std::shared_ptr<const std::vector<std::uint8_t>> data_;
  int pixelSize_;
  int outline_;
  TTF_Font* font_;
  int ascent_ = 0, descent_ = 0, lineHeight_ = 0, faceHeight_ = 0;
  bool kerning_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
  // Kerning asks the font library for both glyphs, which reloads them from the
  // file once its own small cache is full, so every pair is asked once.
  std::unordered_map<std::uint64_t, int> kerningPairs_;
};

class FontSet {
 public:
  FontSet(std::string name, int pixelSize, std::vector<std::shared_ptr<Face>> faces);

  const std::string& name() const { return name_; }
  int pixelSize() const { return pixelSize_; }
  bool empty() const { return faces_.empty(); }
  std::size_t faceCount() const { return faces_.size(); }
  // Metrics of the first face of the chain (0 when no face could be opened).
  int ascent() const { return faces_.empty() ? 0 : faces_[0]->ascent(); }
  int lineHeight() const { return faces_.empty() ? 0 : faces_[0]->lineHeight(); }

  // Index of the face supplying `cp`: the first with a glyph for it, else the first face.
  std::size_t faceFor(char32_t cp);
  Face& face(std::size_t i) { return *faces_[i]; }
  // The same face opened with an outline of `outline` pixels; null when it cannot be opened.
  Face* outlineFace(std::size_t i, int outline);

 private:
  std::string name_;
  int pixelSize_;
  std::vector<std::shared_ptr<Face>> faces_;
  std::unordered_map<int, std::vector<std::shared_ptr<Face>>> outlined_;
  std::unordered_map<char32_t, std::uint8_t> faceFor_;
};

// Font sizes are whole pixels: a size is rounded to the nearest pixel, at least 1.
int pixelSizeFor(float size);

// The shared font set for a font name at a size.
std::shared_ptr<FontSet> fontSet(const std::string& name, float size);

struct GlyphCacheStats {
  std::size_t faces = 0;     // open faces held by the cache
  std::size_t glyphs = 0;    // glyph entries in those faces
  std::size_t rendered = 0;  // glyph bitmaps rendered since the last clear
  std::size_t hits = 0;      // glyph lookups served from the cache
  std::size_t misses = 0;    // glyph lookups that had to load the glyph
};
GlyphCacheStats glyphCacheStats();

// Drops every cached face, font set, glyph and font resolution (for tests and
// memory pressure); layouts made earlier keep the faces they use.
void clearTextCaches();

}  // namespace engine::text
