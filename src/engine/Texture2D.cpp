/*
 * Holds images as RGBA surfaces in memory, derives filtered variants and renderer textures from
 * them on demand, and shares loaded images through a cache. Each way of making a texture ends in
 * createWithSurface, which takes over the surface and converts it, so the pixel loops can count on
 * four bytes per pixel in the order red, green, blue, alpha. Variants, the opacity result and
 * uploads are kept in mutable members, so const calls do change state. The cache holds strong
 * references: an image is freed once it has left the cache and its other holders have let go.
 */
#include "engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {
namespace {
constexpr int kGray = 1;
constexpr int kExposure = 2;

// Consumes its argument: the surface is either returned as it is or freed after conversion, even
// when the conversion fails. Callers must go on with the returned pointer only.
SDL_Surface* toRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return converted;
}
}  // namespace

TexturePtr Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
  surface = toRgba(surface);
  if (!surface) return nullptr;
  // The constructor is private, which std::make_shared cannot reach, so the object is made with
  // new inside this member.
  TexturePtr t(new Texture2D());
  t->surface_ = surface;
  t->width_ = surface->w;
  t->height_ = surface->h;
  t->path_ = path;
  return t;
}

TexturePtr Texture2D::createWithPixels(const std::uint8_t* rgba, int width, int height, int pitch,
                                       const std::string& path) {
  if (width <= 0 || height <= 0) {
    // An empty image stays usable: one transparent pixel.
    static const std::uint8_t blank[4] = {0, 0, 0, 0};
    return createWithPixels(blank, 1, 1, 4, path);
  }
  if (pitch <= 0) pitch = width * 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (rgba) {
    // Rows are copied one by one because SDL may pad the surface's rows, so its pitch can differ
    // from the source's. Only width * 4 bytes per row are image data.
    for (int y = 0; y < height; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + static_cast<std::size_t>(y) * pitch,
                  static_cast<std::size_t>(width) * 4);
    }
  } else {
    // Without source pixels the image starts fully transparent.
    std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * height);
  }
  return createWithSurface(s, path);
}

TexturePtr Texture2D::loadFile(const std::string& fullPath) {
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return nullptr;
  return createWithSurface(s, fullPath);
}

Texture2D::~Texture2D() {
  for (const auto& u : uploaded_) {
    // A renderer that is gone took its textures with it.
    if (Renderer::isAlive(u.rendererId)) SDL_DestroyTexture(u.texture);
  }
  if (surface_) SDL_FreeSurface(surface_);
}

Color4B Texture2D::getPixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B::transparent();
  const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

bool Texture2D::isOpaque() const {
  // -1 means not yet scanned, 0 and 1 are the stored answer. The scan ends at the first pixel with
  // alpha below 255, and pixels written through getSurface afterwards do not change the result.
  if (opaque_ < 0) {
    opaque_ = 1;
    for (int y = 0; y < height_ && opaque_; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < width_; ++x) {
        if (row[x * 4 + 3] != 255) {
          opaque_ = 0;
          break;
        }
      }
    }
  }
  return opaque_ == 1;
}

TexturePtr Texture2D::makeVariant(int kind, float strength) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Strength 1 doubles the channels, -1 halves them and 0 leaves them as they are. The grey branch
  // does not use the gain.
  const float gain = std::pow(2.0f, strength);
  for (int y = 0; y < height_; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    auto* dst = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width_; ++x, src += 4, dst += 4) {
      if (kind == kGray) {
        // The weights add up to 1000 and the 500 rounds to nearest. Pure red gives (76245 + 500) /
        // 1000 = 76, and white gives 255, so the result always fits a byte.
        const int l = (299 * src[0] + 587 * src[1] + 114 * src[2] + 500) / 1000;
        dst[0] = dst[1] = dst[2] = static_cast<std::uint8_t>(l);
      } else {
        for (int c = 0; c < 3; ++c) {
          // The clamp has to come before the cast: 200 at strength 1 becomes 400, which does not
          // fit a byte, and is stored as 255.
          dst[c] = static_cast<std::uint8_t>(std::min(255.0f, std::round(static_cast<float>(src[c]) * gain)));
        }
      }
      dst[3] = src[3];
    }
  }
  return createWithSurface(s, path_);
}

TexturePtr Texture2D::grayVariant() const {
  // A failed attempt leaves gray_ null, so the next call tries again.
  if (!gray_) gray_ = makeVariant(kGray, 0);
  return gray_;
}

TexturePtr Texture2D::exposureVariant(float strength) const {
  // Rounding to hundredths lets nearly equal strengths share one variant: 0.5 and 0.501 both give
  // key 50, and the pixels are those of whichever was asked for first.
  const int key = static_cast<int>(std::lround(strength * 100));
  auto it = exposure_.find(key);
  if (it != exposure_.end()) return it->second;
  TexturePtr v = makeVariant(kExposure, strength);
  exposure_[key] = v;
  return v;
}

SDL_Texture* Texture2D::textureFor(SDL_Renderer* renderer, std::uint64_t rendererId) const {
  for (const auto& u : uploaded_) {
    if (u.rendererId == rendererId) return u.texture;
  }
  // Forget copies of renderers that are gone.
  std::erase_if(uploaded_, [](const Uploaded& u) { return !Renderer::isAlive(u.rendererId); });
  if (!surface_) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface_);
  if (!t) {
    logError("texture upload failed: ", SDL_GetError());
    return nullptr;
  }
  // Blending is a property of the SDL texture, so it is set once at upload for the alpha channel
  // to count in later draws.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  uploaded_.push_back({rendererId, t});
  return t;
}

// --- cache ---------------------------------------------------------------------

TextureCache& TextureCache::instance() {
  static TextureCache c;
  return c;
}

std::string TextureCache::keyFor(const std::string& file) const {
  std::string full = FileUtils::instance().fullPathForFilename(file);
  // A name that does not resolve is used as the key itself.
  return full.empty() ? file : full;
}

TexturePtr TextureCache::addImage(const std::string& file) {
  if (file.empty()) return nullptr;
  // The raw name is tried before the search paths, so a texture registered with addTexture wins
  // over a file of the same name.
  if (auto it = textures_.find(file); it != textures_.end()) return it->second;  // in-memory keys
  const std::string full = FileUtils::instance().fullPathForFilename(file);
  if (full.empty()) {
    // operator[] adds a false entry for a new name, so the first failure is logged and later ones
    // are silent until removeAllTextures. The failure itself is not cached: a file that appears
    // later will load.
    if (!reportedMissing_[file]) {
      reportedMissing_[file] = true;
      logError("image not found: ", file);
    }
    return nullptr;
  }
  // Different names that resolve to the same path share one texture.
  if (auto it = textures_.find(full); it != textures_.end()) return it->second;
  TexturePtr t = Texture2D::loadFile(full);
  if (!t) {
    if (!reportedMissing_[file]) {
      reportedMissing_[file] = true;
      logError("image could not be read: ", full, " (", IMG_GetError(), ")");
    }
    return nullptr;
  }
  textures_[full] = t;
  return t;
}

void TextureCache::addTexture(const std::string& key, const TexturePtr& texture) {
  if (texture) textures_[key] = texture;
}

TexturePtr TextureCache::getTextureForKey(const std::string& file) const {
  if (auto it = textures_.find(file); it != textures_.end()) return it->second;
  if (auto it = textures_.find(keyFor(file)); it != textures_.end()) return it->second;
  return nullptr;
}

void TextureCache::removeTexture(const TexturePtr& texture) {
  // Removes the texture under each key it was stored with. Sprites that hold it keep it alive.
  std::erase_if(textures_, [&](const auto& kv) { return kv.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& file) {
  if (textures_.erase(file) == 0) textures_.erase(keyFor(file));
}

void TextureCache::removeUnusedTextures() {
  // A count of 1 is the cache's own reference. A texture registered under two keys counts 2 and
  // therefore stays, even with no outside holder.
  std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::vector<std::string> TextureCache::keys() const {
  std::vector<std::string> out;
  out.reserve(textures_.size());
  for (const auto& kv : textures_) out.push_back(kv.first);
  return out;
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  reportedMissing_.clear();
}

}  // namespace engine
