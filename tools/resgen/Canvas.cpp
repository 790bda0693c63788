/*
 * Rasterises shapes, text and images into one buffer of straight RGBA bytes, four per pixel, row
 * by row from the top. Most shapes describe themselves as a signed distance, which fillSdf turns
 * into coverage per pixel; polygons count samples instead. Both end in blend, which does the
 * source-over mixing and drops pixels outside the canvas, so callers may draw past the edges. Text
 * is rendered by the engine's text module under one process-wide lock and then blended in like any
 * other picture. For output, savePng lends the buffer to SDL as it is, while jpegBytes first
 * flattens it over a matte colour.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"
#include "engine/text/Text.h"

namespace resgen {

namespace {
// Rounds half away from zero, as std::lround does, for the values a channel can take.
std::uint8_t clamp8(double v) {
  // Written as a negated test so that NaN also ends up as 0 instead of reaching the cast, where it
  // would be undefined.
  if (!(v > 0)) return 0;
  // From 254.5 on, adding 0.5 would reach 255 or more, so the cast below never sees a value too
  // large for a byte.
  if (v >= 254.5) return 255;
  return static_cast<std::uint8_t>(v + 0.5);
}

// Coverage of a pixel from a signed distance (pixels, negative inside).
double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }
}  // namespace

Rgba withAlpha(Rgba c, int a) {
  // An alpha out of range is clamped rather than wrapped: 300 becomes 255 and -5 becomes 0.
  c.a = clamp8(a);
  return c;
}

// Alpha is interpolated like the colour channels. A t outside 0 to 1 extrapolates, and each
// channel is then clamped on its own. Going from 100 to 200 with t = 0.25 gives 125.
Rgba mix(Rgba a, Rgba b, double t) {
  return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t),
          clamp8(a.a + (b.a - a.a) * t)};
}

// The black end carries the alpha of c, so only the colour moves and the transparency stays;
// lighter does the same with white.
Rgba darker(Rgba c, double amount) { return mix(c, Rgba{0, 0, 0, c.a}, amount); }
Rgba lighter(Rgba c, double amount) { return mix(c, Rgba{255, 255, 255, c.a}, amount); }

Rgba hsv(double h, double s, double v, int a) {
  // The inner fmod keeps the sign of a negative hue, so a turn is added and the remainder taken
  // again: -30 becomes 330, and 360 becomes 0.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
  const double c = v * s;
  // The second strongest channel rises and falls within each pair of 60 degree sectors. For h = 30
  // with s = v = 1, c is 1 and x is 1 - |0.5 - 1| = 0.5, which gives (255, 128, 0).
  const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1));
  const double m = v - c;
  double r = 0, g = 0, b = 0;
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  return {clamp8((r + m) * 255), clamp8((g + m) * 255), clamp8((b + m) * 255), clamp8(a)};
}

// The width is widened to size_t before multiplying, so the byte count is not computed in int.
Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4) {
  clear(fill);
}

Rgba Canvas::at(int x, int y) const {
  // Reading outside gives a fully transparent pixel, so callers need no bounds check of their own.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
  const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
  return {px_[i], px_[i + 1], px_[i + 2], px_[i + 3]};
}

// Replaces the pixel including its alpha, unlike blend. Copies rely on this to keep transparent
// pixels exactly as they were.
void Canvas::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
  px_[i] = c.r;
  px_[i + 1] = c.g;
  px_[i + 2] = c.b;
  px_[i + 3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, double cover) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Coverage acts as a second alpha: a colour with alpha 255 at coverage 0.5 blends just like a
  // half transparent one.
  const double sa = c.a / 255.0 * std::clamp(cover, 0.0, 1.0);
  if (sa <= 0) return;
  const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
  if (sa >= 1) {  // opaque over anything is itself
    px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = 255;
    return;
  }
  const double da = px_[i + 3] / 255.0;
  const double oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha. White
  // at half strength over opaque black gives 128 with alpha 255; over a clear pixel it stays 255
  // with alpha 128, without a dark fringe from the hidden black.
  auto ch = [&](std::uint8_t d, std::uint8_t s) { return clamp8((s * sa + d * da * (1 - sa)) / oa); };
  px_[i] = ch(px_[i], c.r);
  px_[i + 1] = ch(px_[i + 1], c.g);
  px_[i + 2] = ch(px_[i + 2], c.b);
  px_[i + 3] = clamp8(oa * 255);
}

void Canvas::clear(Rgba c) {
  for (std::size_t i = 0; i + 3 < px_.size(); i += 4) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
    px_[i + 3] = c.a;
  }
}

// The definition can live here because every shape that instantiates it is in the same source
// file.
template <typename F>
void Canvas::fillSdf(double x0, double y0, double x1, double y1, Rgba c, F sdf) {
  // The box grows by a pixel on each side to catch the soft edge, then is cut to the canvas, so a
  // shape wholly outside runs no iterations.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1 + 1)));
  const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1 + 1)));
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      // The distance is taken at the pixel's centre. An edge through the centre gives coverage
      // 0.5; an edge on the pixel's border gives exactly 0 or 1.
      const double cov = coverage(sdf(x + 0.5, y + 0.5));
      if (cov > 0) blend(x, y, c, cov);
    }
}

void Canvas::fillRect(double x, double y, double w, double h, Rgba c) {
  fillSdf(x, y, x + w, y + h, c, [&](double px, double py) {
    // The largest of the four side distances is negative only when the point is inside all of
    // them. Whole coordinates give crisp edges: with x = 2, pixel 2 has distance -0.5 and full
    // coverage, pixel 1 has 0.5 and none.
    return std::max(std::max(x - px, px - (x + w)), std::max(y - py, py - (y + h)));
  });
}

void Canvas::strokeRect(double x, double y, double w, double h, double width, Rgba c) {
  fillRect(x, y, w, width, c);
  fillRect(x, y + h - width, w, width, c);
  // The side bars start below the top bar and stop above the bottom one, so a translucent colour
  // is not blended twice in the corners.
  fillRect(x, y + width, width, h - 2 * width, c);
  fillRect(x + w - width, y + width, width, h - 2 * width, c);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Rgba c) {
  // Limiting the radius to half the shorter side keeps the inner half extents below from going
  // negative; a large radius gives a pill shape.
  radius = std::min({radius, w / 2, h / 2});
  const double cx = x + w / 2, cy = y + h / 2;
  const double hx = w / 2 - radius, hy = h / 2 - radius;
  fillSdf(x, y, x + w, y + h, c, [&](double px, double py) {
    // By symmetry one quadrant is enough. q is the offset from an inner rectangle shrunk by the
    // radius. For a 20 x 20 box with radius 5, the outer corner has q = (5, 5), so its distance is
    // 7.07 - 5 = 2.07 and it stays unpainted.
    const double qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
  });
}

void Canvas::fillCircle(Vec o, double r, Rgba c) {
  fillSdf(o.x - r, o.y - r, o.x + r, o.y + r, c,
          [&](double px, double py) { return std::hypot(px - o.x, py - o.y) - r; });
}

void Canvas::strokeCircle(Vec o, double r, double width, Rgba c) {
  // The ring straddles r: radius 10 with width 2 covers 9 to 11, so the bounding box must use the
  // outer radius.
  const double R = r + width / 2;
  fillSdf(o.x - R, o.y - R, o.x + R, o.y + R, c,
          [&](double px, double py) { return std::fabs(std::hypot(px - o.x, py - o.y) - r) - width / 2; });
}

void Canvas::fillEllipse(Vec o, double rx, double ry, Rgba c) {
  // Both radii are divisors below, so a flat or negative ellipse draws nothing.
  if (rx <= 0 || ry <= 0) return;
  fillSdf(o.x - rx, o.y - ry, o.x + rx, o.y + ry, c, [&](double px, double py) {
    // Distance approximated by scaling the unit-circle distance with the
    // local radius; exact enough for one-pixel edges.
    const double nx = (px - o.x) / rx, ny = (py - o.y) / ry;
    const double k = std::hypot(nx, ny);
    // g / k is how fast k grows per pixel, so dividing by it turns k - 1 into pixels. For a circle
    // of radius r the formula reduces to the exact distance minus r. At the centre g is 0, hence
    // the separate value there.
    const double g = std::hypot(nx / rx, ny / ry);
    return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
  });
}

void Canvas::line(Vec a, Vec b, double width, Rgba c) {
  const double r = width / 2;
  const Vec d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  fillSdf(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, c,
          [&](double px, double py) {
            // t is the nearest point's position along the segment. Clamping it makes points beyond
            // an end measure to that end, which produces the round caps; when a equals b, t stays
            // 0 and a dot is drawn.
            double t = len2 > 0 ? ((px - a.x) * d.x + (py - a.y) * d.y) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            return std::hypot(px - (a.x + d.x * t), py - (a.y + d.y * t)) - r;
          });
}

void Canvas::fillPolygon(const std::vector<Vec>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const auto& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // 4 x 4 samples per pixel for the edges. A sample is inside when an odd
  // number of edges cross its row to its right; the crossings of each of the
  // four sample rows of a pixel row are found once and sorted, and the
  // samples walk along them.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
  std::vector<double> cross[4];
  for (int y = iy0; y < iy1; ++y) {
    bool any = false;
    for (int sy = 0; sy < 4; ++sy) {
      const double py = y + (sy + 0.5) / 4;
      std::vector<double>& xs = cross[sy];
      xs.clear();
      // j trails i by one and starts at the last point, so the outline closes without the first
      // point being repeated.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec& a = pts[i];
        const Vec& b = pts[j];
        // One end must be strictly below the sample row and the other not, so a vertex lying on
        // the row is not counted for both edges of a passing outline. Horizontal edges fail the
        // test, so the division never has a zero divisor.
        if ((a.y > py) != (b.y > py)) xs.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
      }
      std::sort(xs.begin(), xs.end());
      any = any || !xs.empty();
    }
    if (!any) continue;
    // One cursor per sample row, restarted for each pixel row. The cursors only move forward,
    // which works because the crossings are sorted and px grows from sample to sample.
    std::size_t at[4] = {0, 0, 0, 0};
    for (int x = ix0; x < ix1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        const std::vector<double>& xs = cross[sy];
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4;
          while (at[sy] < xs.size() && xs[at[sy]] <= px) ++at[sy];
          // With crossings at 2 and 5, a sample at 1.875 has two left and is outside, one at 2.125
          // has one left and is inside, and one at 5.125 has none.
          if ((xs.size() - at[sy]) % 2 == 1) ++hits;
        }
      }
      if (hits) blend(x, y, c, hits / 16.0);
    }
  }
}

void Canvas::gradientRect(double x, double y, double w, double h, Rgba top, Rgba bottom) {
  const int iy0 = std::max(0, static_cast<int>(std::floor(y))), iy1 = std::min(h_, static_cast<int>(std::ceil(y + h)));
  for (int py = iy0; py < iy1; ++py) {
    // The colour is sampled at the row's middle: four rows from y = 0 get t = 0.125, 0.375, 0.625
    // and 0.875. A height of 1 or less takes the top colour alone.
    const double t = h > 1 ? (py + 0.5 - y) / h : 0;
    fillRect(x, py, w, 1, mix(top, bottom, std::clamp(t, 0.0, 1.0)));
  }
}

namespace {
// The text module keeps shared caches of fonts and glyphs; drawings made on
// several threads take turns with it.
std::mutex& textMutex() {
  static std::mutex m;
  return m;
}

engine::text::TextBitmap renderText(std::string_view utf8, double size, Rgba colour, int outline, Rgba outlineColour,
                                    const std::string& fontName) {
  // Held through both layout and rendering. The mutex is not recursive, so nothing called from
  // here may use textWidth or the text drawing methods.
  std::lock_guard<std::mutex> lock(textMutex());
  engine::text::TextStyle style;
  style.fontName = fontName;
  style.size = static_cast<float>(size);
  style.outline = outline;
  auto layout = engine::text::layoutText(utf8, style);
  return engine::text::renderLayout(layout, {colour.r, colour.g, colour.b, colour.a},
                                    {outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a});
}
}  // namespace

void Canvas::text(std::string_view utf8, Vec centre, double size, Rgba colour, int outline, Rgba outlineColour,
                  const std::string& fontName) {
  if (utf8.empty()) return;
  const auto bmp = renderText(utf8, size, colour, outline, outlineColour, fontName);
  // Rounded to whole pixels so the glyphs are copied one to one and not resampled; a bitmap 15
  // wide centred on 11 starts at 4.
  const int ox = static_cast<int>(std::lround(centre.x - bmp.width / 2.0));
  const int oy = static_cast<int>(std::lround(centre.y - bmp.height / 2.0));
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      const auto p = bmp.at(x, y);
      if (p.a) blend(ox + x, oy + y, {p.r, p.g, p.b, p.a});
    }
}

void Canvas::textAt(std::string_view utf8, double x0, double y0, double size, Rgba colour, int outline,
                    Rgba outlineColour) {
  if (utf8.empty()) return;
  const auto bmp = renderText(utf8, size, colour, outline, outlineColour, "");
  const int ox = static_cast<int>(std::lround(x0)), oy = static_cast<int>(std::lround(y0));
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      const auto p = bmp.at(x, y);
      if (p.a) blend(ox + x, oy + y, {p.r, p.g, p.b, p.a});
    }
}

double Canvas::textWidth(std::string_view utf8, double size) {
  std::lock_guard<std::mutex> lock(textMutex());
  return engine::text::measureText(utf8, "", static_cast<float>(size)).width;
}

void Canvas::draw(const Canvas& src, int x0, int y0, bool flipX, double alpha) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      // The flip happens within the source's own box, so x0 remains the left edge either way.
      const Rgba p = src.at(flipX ? src.w_ - 1 - x : x, y);
      if (p.a) blend(x0 + x, y0 + y, p, alpha);
    }
}

Canvas Canvas::scaled(int f) const {
  Canvas out(w_ * f, h_ * f);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) out.set(x, y, at(x / f, y / f));
  return out;
}

Canvas Canvas::mirrored() const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.set(x, y, at(w_ - 1 - x, y));
  return out;
}

bool Canvas::savePng(const std::string& path) const {
  std::error_code ec;
  // The result is not checked here; if the folder could not be made, writing the file below fails
  // and is logged.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The surface borrows the pixel buffer without copying it, so the canvas must outlive it, and
  // SDL_FreeSurface leaves the pixels alone. SDL takes a non-const pointer, hence the cast.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px_.data()), w_, h_, 32, w_ * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    engine::logError("resgen: cannot make a surface for ", path, ": ", SDL_GetError());
    return false;
  }
  // Written beside the target, then renamed, so a reader never sees half a file.
  const std::string tmp = path + ".tmp";
  const bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) {
    engine::logError("resgen: cannot write ", path, ": ", IMG_GetError());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    engine::logError("resgen: cannot write ", path, ": ", ec.message());
    return false;
  }
  return true;
}

namespace {
// libjpeg reports errors by calling back; this one jumps out of the encoder.
struct JpegError {
  // Must stay the first member: onJpegError gets a pointer to this part and casts it back to the
  // whole struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};
// libjpeg requires error_exit not to return, and its default handler would end the process.
void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void quietJpegMessage(j_common_ptr) {}
}  // namespace

std::string Canvas::jpegBytes(int quality, Rgba matte) const {
  if (w_ <= 0 || h_ <= 0) return {};
  // The rows as RGB over the matte.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w_) * h_ * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w_) * h_; i < n; ++i) {
    const double a = px_[i * 4 + 3] / 255.0;
    for (int k = 0; k < 3; ++k) {
      const double m = k == 0 ? matte.r : k == 1 ? matte.g : matte.b;
      // Transparent pixels take the matte fully and opaque ones not at all: white with alpha 128
      // over black gives 128.
      rgb[i * 3 + k] = clamp8(px_[i * 4 + k] * a + m * (1 - a));
    }
  }
  jpeg_compress_struct info{};
  JpegError err{};
  // Installed before jpeg_create_compress, since creating the compressor can already report an
  // error.
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = onJpegError;
  err.base.output_message = quietJpegMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  // With a null buffer libjpeg allocates and grows the memory itself; it has to be released with
  // free, not by jpeg_destroy_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(w_);
  info.image_height = static_cast<JDIMENSION>(h_);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  info.dct_method = JDCT_ISLOW;  // the exact integer transform: the same bytes on every machine
  // Has to follow jpeg_set_defaults, which would otherwise leave the colour channels at half
  // resolution.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * w_ * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Copied after jpeg_finish_compress, which flushes the last bytes and sets the final pointer and
  // size, and before the buffer is freed.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

Canvas loadImage(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  // Converting first gives the bytes in r, g, b, a order whatever the file's own format, palettes
  // included.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return {};
  Canvas c(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) c.set(x, y, {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return c;
}

}  // namespace resgen
