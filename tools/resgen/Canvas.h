#pragma once
// A small RGBA drawing surface for the placeholder artwork: filled shapes
// with soft (anti-aliased) edges, lines, text through the game's own text
// module, copies between canvases and PNG output.
//
// Coordinates are pixels with the origin at the top-left corner and y down;
// a pixel's centre is at (x + 0.5, y + 0.5). Colours are straight (not
// premultiplied) RGBA; drawing blends source over destination.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// Colour helpers.
Rgba withAlpha(Rgba c, int a);
Rgba mix(Rgba a, Rgba b, double t);  // t = 0 gives a, 1 gives b
Rgba darker(Rgba c, double amount);  // towards black
Rgba lighter(Rgba c, double amount);  // towards white
// A colour from hue (0..360), saturation and value (0..1).
Rgba hsv(double h, double s, double v, int a = 255);

struct Vec {
  double x = 0, y = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
  Vec operator*(double k) const { return {x * k, y * k}; }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int width() const { return w_; }
  int height() const { return h_; }
  Rgba at(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return px_; }

  // Blends `c` over the pixel with the coverage `cover` (0..1).
  void blend(int x, int y, Rgba c, double cover = 1.0);
  void set(int x, int y, Rgba c);
  void clear(Rgba c = {0, 0, 0, 0});

  void fillRect(double x, double y, double w, double h, Rgba c);
  void strokeRect(double x, double y, double w, double h, double width, Rgba c);
  void fillRoundRect(double x, double y, double w, double h, double radius, Rgba c);
  void fillCircle(Vec centre, double radius, Rgba c);
  void strokeCircle(Vec centre, double radius, double width, Rgba c);
  void fillEllipse(Vec centre, double rx, double ry, Rgba c);
  // A line with round ends.
  void line(Vec a, Vec b, double width, Rgba c);
  // A filled polygon (any simple or self-crossing outline, even-odd rule).
  void fillPolygon(const std::vector<Vec>& points, Rgba c);
  // A vertical gradient over a rectangle.
  void gradientRect(double x, double y, double w, double h, Rgba top, Rgba bottom);

  // Text in the font `fontName` ("" is the platform's Chinese default) at
  // `size` px, centred on `centre`, with an outline of `outline` px.
  void text(std::string_view utf8, Vec centre, double size, Rgba colour, int outline = 0,
            Rgba outlineColour = {0, 0, 0, 255}, const std::string& fontName = "");
  // Text with its top-left corner at (x, y).
  void textAt(std::string_view utf8, double x, double y, double size, Rgba colour, int outline = 0,
              Rgba outlineColour = {0, 0, 0, 255});
  // Width of a text at a size, in pixels.
  static double textWidth(std::string_view utf8, double size);

  // Draws `src` with its top-left corner at (x, y), blended, optionally mirrored.
  void draw(const Canvas& src, int x, int y, bool flipX = false, double alpha = 1.0);
  // A copy scaled by a whole factor (nearest neighbour), for contact sheets.
  Canvas scaled(int factor) const;
  Canvas mirrored() const;

  // Writes the canvas as PNG; false (and a logged error) on failure. The
  // folder is created when missing.
  bool savePng(const std::string& path) const;
  // The bytes of a baseline JPEG of the canvas over `matte` (JPEG has no
  // transparency), at `quality` (1 to 100), without chroma subsampling so
  // thin coloured lines stay sharp; "" on failure. The same canvas always
  // gives the same bytes.
  std::string jpegBytes(int quality = 92, Rgba matte = {0, 0, 0, 255}) const;

 private:
  // Fills where `sdf` (signed distance, negative inside) is below 0, with a
  // one-pixel soft edge, over the bounding box [x0, x1) x [y0, y1).
  template <typename F>
  void fillSdf(double x0, double y0, double x1, double y1, Rgba c, F sdf);

  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

// Loads a PNG (or any image SDL_image reads) into a canvas; an empty canvas on failure.
Canvas loadImage(const std::string& path);

}  // namespace resgen
