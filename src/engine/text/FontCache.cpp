/*
 * Turns a font name and size into a shared set of open faces, and turns code points into cached
 * metrics and cropped alpha bitmaps. fontSet opens the fallback chain through acquireFace, which
 * reuses faces by file, index, size and outline; Face::open in turn shares the file bytes. Glyph
 * metrics load first, and a bitmap is added to the same entry when drawing asks for it. All caches
 * sit in one process-wide state without a lock, so use must stay on one thread at a time.
 */
#include "engine/text/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Log.h"

namespace engine::text {
namespace {

// In files and faces a null value is a remembered failure, distinct from a key that is absent.
// Code that walks these maps has to expect nulls.
struct CacheState {
  std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files;
  std::unordered_map<std::string, std::shared_ptr<Face>> faces;
  std::unordered_map<std::string, std::shared_ptr<FontSet>> sets;
  std::set<std::string> logged;
  std::size_t rendered = 0;
  std::size_t hits = 0;
  std::size_t misses = 0;
};

CacheState& cache() {
  static CacheState s;
  return s;
}

// The full message is the key, so the same fault with a different error text is logged separately.
void logOnce(const std::string& message) {
  if (cache().logged.insert(message).second) logError(message);
}

bool ensureTtf() {
  // TTF_Init counts its calls, so it is called only when the library is not yet up.
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  logOnce(std::string("text: TTF_Init failed: ") + TTF_GetError());
  return false;
}

// The bytes of a font file, read once; null when it cannot be read.
std::shared_ptr<const std::vector<std::uint8_t>> fontData(const std::string& path) {
  auto& files = cache().files;
  if (auto it = files.find(path); it != files.end()) return it->second;
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
    // font is discarded. It has to be asked before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (!failed && !bytes->empty()) data = std::move(bytes);
  }
  if (!data) logOnce("text: cannot read font \"" + path + "\"");
  // A null is stored too, so an unreadable file is not opened again until the caches are cleared.
  files.emplace(path, data);
  return data;
}

// The line breaks keep the numbers apart: index 1 with size 12 and index 11 with size 2 give
// different keys.
std::string faceKey(const FontFile& file, int pixelSize, int outline) {
  return file.path + '\n' + std::to_string(file.index) + '\n' + std::to_string(pixelSize) + '\n' +
         std::to_string(outline);
}

std::shared_ptr<Face> acquireFace(const FontFile& file, int pixelSize, int outline) {
  auto& faces = cache().faces;
  const std::string key = faceKey(file, pixelSize, outline);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  auto face = Face::open(file, pixelSize, outline);
  // A file that failed to open is remembered too, so it is not retried per label.
  faces.emplace(key, face);
  return face;
}

// Copies the alpha channel of a rendered glyph surface, cropped to its ink.
void takeCoverage(SDL_Surface* surface, Glyph& g) {
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Without a converted surface the glyph keeps zero width and height and an empty bitmap.
    if (!argb) return;
  }
  SDL_LockSurface(argb);
  const int w = argb->w, h = argb->h;
  auto alphaAt = [&](int x, int y) {
    // pitch is in bytes and can exceed w * 4, so the row offset is added before the cast to 32-bit
    // pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  // The bounds start inside out, so x1 stays -1 when no pixel has ink. Ink in columns 3 to 7 and
  // rows 2 to 5 gives a 5 x 4 bitmap, with left moved by 3 and top by 2.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 >= 0) {
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    g.left += x0;
    g.top += y0;
    g.alpha.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) g.alpha[static_cast<std::size_t>(y) * g.width + x] = alphaAt(x0 + x, y0 + y);
    }
  }
  SDL_UnlockSurface(argb);
  if (argb != surface) SDL_FreeSurface(argb);
}

}  // namespace

// Halves round up, so 12.5 becomes 13 and 12.4 becomes 12. The result stays within 1 to 1000.
int pixelSizeFor(float size) {
  if (!(size >= 1.0f)) return 1;  // also catches NaN
  if (size > 1000.0f) return 1000;
  return static_cast<int>(std::lround(size));
}

// ---------------------------------------------------------------------------
// Face

std::shared_ptr<Face> Face::open(const FontFile& file, int pixelSize, int outline) {
  if (file.path.empty() || !ensureTtf()) return nullptr;
  auto data = fontData(file.path);
  if (!data) return nullptr;
  // SDL reads this memory in place without copying it, so the bytes must live as long as the font;
  // the Face holds them in data_ for that. The 1 passed below hands rw over to SDL_ttf, which
  // closes it.
  SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file.index) : nullptr;
  if (!font) {
    logOnce("text: cannot open font \"" + file.path + "\": " + TTF_GetError());
    return nullptr;
  }
  return std::shared_ptr<Face>(new Face(file, std::move(data), pixelSize, outline, font));
}

Face::Face(FontFile file, std::shared_ptr<const std::vector<std::uint8_t>> data, int pixelSize, int outline,
           TTF_Font* font)
    : file_(std::move(file)), data_(std::move(data)), pixelSize_(pixelSize), outline_(outline), font_(font) {
  // Metrics are read before the outline is set: the outline grows the glyph
  // boxes but the text keeps the spacing of the plain face.
  ascent_ = TTF_FontAscent(font_);
  descent_ = TTF_FontDescent(font_);
  lineHeight_ = TTF_FontLineSkip(font_);
  faceHeight_ = TTF_FontHeight(font_);
  kerning_ = TTF_GetFontKerning(font_) != 0;
  if (outline_ > 0) TTF_SetFontOutline(font_, outline_);
}

Face::~Face() {
  // After TTF_Quit the library the font depends on is gone, so the font may no longer be closed.
  // The close runs before data_ is released, as members are destroyed after this body.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

bool Face::provides(char32_t cp) { return TTF_GlyphIsProvided32(font_, cp) != 0; }

Glyph& Face::load(char32_t cp) {
  auto& stats = cache();
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) {
    ++stats.hits;
    return it->second;
  }
  ++stats.misses;
  Glyph g;
  g.provided = provides(cp);
  // When the metrics cannot be read, the whole entry is reset, provided included, and cached that
  // way.
  if (TTF_GlyphMetrics32(font_, cp, &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) != 0) g = Glyph{};
  // References into an unordered_map survive later insertions, so a returned glyph stays valid as
  // long as its Face.
  return glyphs_.emplace(cp, std::move(g)).first->second;
}

const Glyph& Face::glyph(char32_t cp) { return load(cp); }

const Glyph& Face::renderedGlyph(char32_t cp) {
  Glyph& g = load(cp);
  if (g.rendered) return g;
  // Set before rendering, so a glyph that yields no surface is not tried again at every draw.
  g.rendered = true;
  ++cache().rendered;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
  if (!surface) return g;  // nothing to draw (a blank or a zero-width glyph)
  // The rendered box has the pen at x = outline - min(0, minX) and the
  // baseline at y = ascent + outline; a glyph reaching above the ascent makes
  // the box taller at the top.
  g.left = std::min(0, g.minX) - outline_;
  // With ascent 16, face height 20, no outline, a surface 23 high and maxY 18, extra is 3 and
  // extraTop is 2, so top is -18. takeCoverage then adds the cropped margin, so left and top must
  // be set before it runs.
  int extraTop = 0;
  const int extra = surface->h - (faceHeight_ + 2 * outline_);
  if (extra > 0) extraTop = std::clamp(g.maxY - 2 * outline_ - ascent_, 0, extra);
  g.top = -(ascent_ + outline_ + extraTop);
  takeCoverage(surface, g);
  SDL_FreeSurface(surface);
  return g;
}

int Face::kerning(char32_t left, char32_t right) {
  if (!kerning_) return 0;
  // Packs the ordered pair into one key, left in the upper half, so "AV" and "VA" are stored
  // separately.
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  if (auto it = kerningPairs_.find(key); it != kerningPairs_.end()) return it->second;
  const int k = TTF_GetFontKerningSizeGlyphs32(font_, left, right);
  kerningPairs_.emplace(key, k);
  return k;
}

// ---------------------------------------------------------------------------
// FontSet

FontSet::FontSet(std::string name, int pixelSize, std::vector<std::shared_ptr<Face>> faces)
    : name_(std::move(name)), pixelSize_(pixelSize), faces_(std::move(faces)) {}

std::size_t FontSet::faceFor(char32_t cp) {
  if (auto it = faceFor_.find(cp); it != faceFor_.end()) return it->second;
  // Index 0 stays when no face has the glyph, so the first face draws its missing-glyph box. An
  // empty set gives 0 as well, so check empty() before passing the result to face().
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->provides(cp)) {
      chosen = i;
      break;
    }
  }
  faceFor_.emplace(cp, static_cast<std::uint8_t>(chosen));
  return chosen;
}

Face* FontSet::outlineFace(std::size_t i, int outline) {
  if (outline <= 0) return faces_[i].get();
  auto& list = outlined_[outline];
  // An empty list means this width has not been opened yet. All faces are then opened together, so
  // index i matches faces_[i]; those that fail stay null. The set owns them, so the returned
  // pointer lasts as long as the set.
  if (list.empty()) {
    list.resize(faces_.size());
    for (std::size_t k = 0; k < faces_.size(); ++k) list[k] = acquireFace(faces_[k]->file(), pixelSize_, outline);
  }
  return list[i].get();
}

std::shared_ptr<FontSet> fontSet(const std::string& name, float size) {
  // The key uses the rounded size, so 15.8 and 16.2 share one set.
  const int px = pixelSizeFor(size);
  auto& sets = cache().sets;
  std::string key = name;
  key.push_back('\n');
  key += std::to_string(px);
  if (auto it = sets.find(key); it != sets.end()) return it->second;

  std::vector<std::shared_ptr<Face>> faces;
  for (const FontFile& file : fontFallbackChain(name)) {
    // Faces that do not open are left out, so indices in the set count opened faces, not places in
    // the fallback chain.
    if (auto face = acquireFace(file, px, 0)) faces.push_back(std::move(face));
  }
  if (faces.empty()) logOnce("text: no usable font for \"" + name + "\"; text in it stays blank");
  auto set = std::make_shared<FontSet>(name, px, std::move(faces));
  sets.emplace(std::move(key), set);
  return set;
}

GlyphCacheStats glyphCacheStats() {
  const auto& s = cache();
  GlyphCacheStats out;
  for (const auto& [key, face] : s.faces) {
    if (!face) continue;
    ++out.faces;
    out.glyphs += face->glyphCount();
  }
  out.rendered = s.rendered;
  out.hits = s.hits;
  out.misses = s.misses;
  return out;
}

// Only the cache's own references go; a FontSet still in use keeps its faces, and each face its
// file bytes. Such a set can put new outline faces into the cleared cache later.
void clearTextCaches() {
  auto& s = cache();
  s.sets.clear();
  s.faces.clear();
  s.files.clear();
  s.logged.clear();
  s.rendered = s.hits = s.misses = 0;
  clearFontResolutionCache();
}

}  // namespace engine::text
