#pragma once
// The frame list of a sprite sheet ("<base>.plist" beside "<base>.png"): for
// every frame its name, where it lies in the texture, how it was trimmed and
// whether it is stored turned. Plain data, read without any texture, so the
// frame cache and headless tests can use it alike.
//
// Two layouts of the list are read: format 2 (frame, offset, rotated,
// sourceColorRect, sourceSize) and format 3 (textureRect, spriteOffset,
// textureRotated, spriteSourceSize). Both are written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/plist/Plist.h"

namespace engine::plist {

struct Point {
  float x = 0;
  float y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  float width = 0;
  float height = 0;
  bool operator==(const Size&) const = default;
};

// In texture pixels, origin at the image's top-left corner, y downwards.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const Rect&) const = default;
};

struct SheetFrame {
  std::string name;  // "101_stand_down_0.png"
  // Where the frame lies in the texture. The size is the frame's upright size;
  // a rotated frame is stored turned a quarter turn clockwise and so covers
  // rect.height x rect.width texture pixels from (rect.x, rect.y).
  Rect rect;
  bool rotated = false;
  // The trimmed frame's centre relative to the centre of the untrimmed image,
  // in pixels with y upwards.
  Point offset;
  // The untrimmed image's size, and where the trimmed frame lies inside it
  // (top-left origin). Derived from the offset when the list does not give it.
  Size sourceSize;
  Rect sourceColorRect;

  // The texture pixels the frame covers, with rotation taken into account.
  Rect textureRegion() const {
    return rotated ? Rect{rect.x, rect.y, rect.height, rect.width} : rect;
  }
};

struct SpriteSheet {
  int format = 2;
  std::string textureFileName;  // as the list names it ("101.png"); may be empty
  Size textureSize;             // zero when the list does not say
  std::vector<SheetFrame> frames;  // file order

  const SheetFrame* find(std::string_view name) const;
};

// Reads a frame list. Every fault (not a plist, a format other than 2 or 3, a
// missing or mistyped key, a rect that does not read, a negative size, a frame
// outside the texture) is a PlistError naming the file and the frame.
SpriteSheet parseSpriteSheet(std::string_view xml, const std::string& label = "sheet");
SpriteSheet loadSpriteSheet(const std::string& path);

// The plist text of a sheet in its format (2 or 3); parseSpriteSheet reads it back.
std::string writeSpriteSheet(const SpriteSheet& sheet);

// The "{x,y}" and "{{x,y},{w,h}}" texts of the lists, shortest exact form.
std::string formatPoint(Point p);
std::string formatSize(Size s);
std::string formatRect(Rect r);

}  // namespace engine::plist
