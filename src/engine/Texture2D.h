#pragma once
// An image in memory. The pixels stay on the CPU (RGBA, straight alpha,
// top-left origin), so filtered variants can be computed from them and so
// everything works headless; a renderer texture is made from them on first
// draw, one per renderer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture2D;
using TexturePtr = std::shared_ptr<Texture2D>;

class Texture2D {
 public:
  // Takes ownership of `surface` (any format; kept as RGBA). Null on failure.
  static TexturePtr createWithSurface(SDL_Surface* surface, const std::string& path = {});
  // Copies RGBA8 pixels (top-left origin). `pitch` 0 means width * 4.
  static TexturePtr createWithPixels(const std::uint8_t* rgba, int width, int height, int pitch = 0,
                                     const std::string& path = {});
  // Loads an image file from a full path (PNG, JPG ...). Null on failure.
  static TexturePtr loadFile(const std::string& fullPath);

  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
  // The full path it was loaded from (empty for generated textures).
  const std::string& getPath() const { return path_; }

  // Every pixel fully opaque (then drawing needs no blending).
  bool isOpaque() const;

  // The pixel at (x, y), top-left origin; transparent outside the image.
  Color4B getPixel(int x, int y) const;
  SDL_Surface* getSurface() const { return surface_; }

  // The same image in grey (luminance), computed once and kept.
  TexturePtr grayVariant() const;
  // The same image brightened: each colour channel times 2^strength, clamped;
  // alpha unchanged. Kept per strength.
  TexturePtr exposureVariant(float strength) const;

  // The renderer's copy of the pixels, made on first use.
  SDL_Texture* textureFor(SDL_Renderer* renderer, std::uint64_t rendererId) const;

 private:
  Texture2D() = default;
  TexturePtr makeVariant(int kind, float strength) const;

  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string path_;
  struct Uploaded {
    std::uint64_t rendererId;
    SDL_Texture* texture;
  };
  mutable std::vector<Uploaded> uploaded_;
  mutable int opaque_ = -1;  // unknown until asked
  mutable TexturePtr gray_;
  mutable std::map<int, TexturePtr> exposure_;  // by strength * 100
};

// Textures loaded from files, shared by full path.
class TextureCache {
 public:
  static TextureCache& instance();

  // Resolves `file` through the search paths; the texture for that full path,
  // loaded on first use. Null (logged once per name) when the file is missing
  // or cannot be decoded.
  TexturePtr addImage(const std::string& file);
  // Registers a texture made in memory under a key of its own.
  void addTexture(const std::string& key, const TexturePtr& texture);
  // The texture already loaded for `file` (or key), without loading it.
  TexturePtr getTextureForKey(const std::string& file) const;
  void removeTexture(const TexturePtr& texture);
  void removeTextureForKey(const std::string& file);
  // Drops the textures nothing else holds.
  void removeUnusedTextures();
  void removeAllTextures();
  std::size_t size() const { return textures_.size(); }
  // The keys of the loaded textures, in order.
  std::vector<std::string> keys() const;

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& file) const;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, bool> reportedMissing_;
};

}  // namespace engine
