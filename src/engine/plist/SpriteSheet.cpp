/*
 * Reads a sprite sheet's frame list into a SpriteSheet and writes one back as plist text.
 * parseSpriteSheet has parsePlist build the value tree, takes the format from the metadata, lets a
 * SheetReader turn each dict entry into a SheetFrame, and finally checks the frames against the
 * texture size. The format must be known first, since it picks the key names. Points, sizes and
 * rects are brace texts inside plist strings, read through BraceText and written by the format
 * functions.
 */
#include "engine/plist/SpriteSheet.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "engine/FileUtils.h"

namespace engine::plist {
namespace {

// A cursor over the brace texts "{a,b}" and "{{a,b},{c,d}}"; blanks are allowed
// between the parts.
class BraceText {
 public:
  explicit BraceText(std::string_view s) : s_(s) {}

  // Blanks before the character are skipped. After a failed step the cursor may stay partway
  // through the text, so callers give up at the first false.
  bool expect(char c) {
    skip();
    if (pos_ >= s_.size() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool number(float& out) {
    skip();
    const char* begin = s_.data() + pos_;
    const char* end = s_.data() + s_.size();
    if (begin < end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, out);
    // from_chars takes "inf" and "nan" as numbers, so finiteness is tested separately. The cursor
    // moves past the number only on success.
    if (ec != std::errc{} || p == begin || !std::isfinite(out)) return false;
    pos_ = static_cast<std::size_t>(p - s_.data());
    return true;
  }
  bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
  bool atEnd() {
    skip();
    return pos_ == s_.size();
  }

 private:
  void skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  std::string_view s_;
  std::size_t pos_ = 0;
};

std::optional<Point> readPoint(std::string_view s) {
  BraceText t(s);
  Point p;
  if (!t.pair(p.x, p.y) || !t.atEnd()) return std::nullopt;
  return p;
}

std::optional<Rect> readRect(std::string_view s) {
  BraceText t(s);
  Rect r;
  // For "{{2,3},{10,20}}" the first pair gives x 2 and y 3, the second width 10 and height 20. The
  // && chain consumes the text from left to right, so its order must match the layout.
  if (!t.expect('{') || !t.pair(r.x, r.y) || !t.expect(',') || !t.pair(r.width, r.height) || !t.expect('}') ||
      !t.atEnd()) {
    return std::nullopt;
  }
  return r;
}

std::string formatNumber(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, p);
}

class SheetReader {
 public:
  explicit SheetReader(const std::string& label) : label_(label) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw PlistError(label_ + ": " + where + ": " + what);
  }

  // Looks up one key and checks its type. An absent optional key gives nullptr, but one with the
  // wrong type throws even when optional. The pointer leads into `dict`, which must stay alive and
  // unchanged.
  const PlistValue* get(const PlistValue& dict, const char* key, PlistValue::Type type, const std::string& where,
                        bool required) const {
    const PlistValue* v = dict.find(key);
    if (!v) {
      if (required) fail(where, std::string("key \"") + key + "\" is missing");
      return nullptr;
    }
    bool ok = v->type() == type || (type == PlistValue::Type::Real && v->isNumber());
    if (!ok) {
      fail(where, std::string("key \"") + key + "\" must be a " + PlistValue::typeName(type) + ", not a " +
                      PlistValue::typeName(v->type()));
    }
    return v;
  }

  std::optional<Rect> rect(const PlistValue& dict, const char* key, const std::string& where, bool required) const {
    const PlistValue* v = get(dict, key, PlistValue::Type::String, where, required);
    if (!v) return std::nullopt;
    auto r = readRect(v->asString());
    if (!r) fail(where, std::string("key \"") + key + "\": \"" + v->asString() + "\" is not {{x,y},{w,h}}");
    if (r->width < 0 || r->height < 0) fail(where, std::string("key \"") + key + "\": negative size");
    return r;
  }

  std::optional<Point> point(const PlistValue& dict, const char* key, const std::string& where) const {
    const PlistValue* v = get(dict, key, PlistValue::Type::String, where, false);
    if (!v) return std::nullopt;
    auto p = readPoint(v->asString());
    if (!p) fail(where, std::string("key \"") + key + "\": \"" + v->asString() + "\" is not {x,y}");
    return p;
  }

  std::optional<Size> size(const PlistValue& dict, const char* key, const std::string& where) const {
    auto p = point(dict, key, where);
    if (!p) return std::nullopt;
    if (p->x < 0 || p->y < 0) fail(where, std::string("key \"") + key + "\": negative size");
    return Size{p->x, p->y};
  }

  bool flag(const PlistValue& dict, const char* key, const std::string& where) const {
    const PlistValue* v = get(dict, key, PlistValue::Type::Boolean, where, false);
    return v && v->asBool();
  }

  SheetFrame frame(const std::string& name, const PlistValue& v, int format) const {
    const std::string where = "frame \"" + name + "\"";
    if (!v.isDict()) fail(where, std::string("must be a dict, not a ") + PlistValue::typeName(v.type()));
    SheetFrame f;
    f.name = name;
    const bool v3 = format == 3;
    // The key is required, so rect() throws rather than return nullopt, and the result can be
    // dereferenced at once.
    f.rect = *rect(v, v3 ? "textureRect" : "frame", where, true);
    f.rotated = flag(v, v3 ? "textureRotated" : "rotated", where);
    f.offset = point(v, v3 ? "spriteOffset" : "offset", where).value_or(Point{});
    f.sourceSize = size(v, v3 ? "spriteSourceSize" : "sourceSize", where).value_or(Size{f.rect.width, f.rect.height});
    // The key is read in format 2 only; without it the rect is derived below. A 40x30 frame in a
    // 100x80 source with offset (5,-3) gets x = 30 + 5 = 35 and y = 25 + 3 = 28. The offset is
    // subtracted in y because the rect counts downwards.
    std::optional<Rect> colorRect = v3 ? std::nullopt : rect(v, "sourceColorRect", where, false);
    // The trimmed frame sits at the source's centre moved by the offset (y up).
    f.sourceColorRect = colorRect.value_or(Rect{(f.sourceSize.width - f.rect.width) / 2 + f.offset.x,
                                                (f.sourceSize.height - f.rect.height) / 2 - f.offset.y, f.rect.width,
                                                f.rect.height});
    return f;
  }

 private:
  const std::string& label_;
};

void checkInsideTexture(const SheetReader& r, const SpriteSheet& sheet) {
  // A list without a size leaves a zero size here, and then there is nothing to check against.
  if (sheet.textureSize.width <= 0 && sheet.textureSize.height <= 0) return;
  for (const auto& f : sheet.frames) {
    // Uses the turned region: a rotated frame of 10x20 at x = 100 covers 20 pixels across and
    // needs a texture at least 120 wide. Touching the edge is allowed.
    Rect t = f.textureRegion();
    if (t.x < 0 || t.y < 0 || t.x + t.width > sheet.textureSize.width || t.y + t.height > sheet.textureSize.height) {
      r.fail("frame \"" + f.name + "\"", formatRect(t) + " lies outside the texture " + formatSize(sheet.textureSize));
    }
  }
}

}  // namespace

const SheetFrame* SpriteSheet::find(std::string_view name) const {
  for (const auto& f : frames) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::string formatPoint(Point p) { return "{" + formatNumber(p.x) + "," + formatNumber(p.y) + "}"; }
std::string formatSize(Size s) { return "{" + formatNumber(s.width) + "," + formatNumber(s.height) + "}"; }
std::string formatRect(Rect r) {
  return "{" + formatPoint({r.x, r.y}) + "," + formatSize({r.width, r.height}) + "}";
}

SpriteSheet parseSpriteSheet(std::string_view xml, const std::string& label) {
  PlistValue root = parsePlist(xml, label);
  SheetReader r(label);
  // Tested here because find returns nullptr on a non-dict, which get would report as missing
  // metadata.
  if (!root.isDict()) r.fail("root", "must be a dict");
  SpriteSheet sheet;
  const PlistValue* meta = r.get(root, "metadata", PlistValue::Type::Dict, "root", true);
  const PlistValue* format = r.get(*meta, "format", PlistValue::Type::Integer, "metadata", true);
  // Compared as 64-bit values before the cast below, since 4294967298 would otherwise narrow to 2.
  if (format->asInteger() != 2 && format->asInteger() != 3) {
    r.fail("metadata", "format " + std::to_string(format->asInteger()) + " is not supported (2 or 3)");
  }
  sheet.format = static_cast<int>(format->asInteger());
  if (const PlistValue* tex = r.get(*meta, "textureFileName", PlistValue::Type::String, "metadata", false)) {
    sheet.textureFileName = tex->asString();
  }
  sheet.textureSize = r.size(*meta, "size", "metadata").value_or(Size{});
  const PlistValue* frames = r.get(root, "frames", PlistValue::Type::Dict, "root", true);
  sheet.frames.reserve(frames->asDict().size());
  // Frame names are unique here because parsePlist refuses a repeated key. The sheet copies what
  // it needs and keeps no pointer into `root`.
  for (const auto& [name, v] : frames->asDict()) sheet.frames.push_back(r.frame(name, v, sheet.format));
  checkInsideTexture(r, sheet);
  return sheet;
}

SpriteSheet loadSpriteSheet(const std::string& path) {
  auto text = FileUtils::instance().getStringFromFile(path);
  if (!text) throw PlistError(path + ": file not found");
  return parseSpriteSheet(*text, path);
}

std::string writeSpriteSheet(const SpriteSheet& sheet) {
  if (sheet.format != 2 && sheet.format != 3) {
    throw PlistError("cannot write a sheet in format " + std::to_string(sheet.format));
  }
  const bool v3 = sheet.format == 3;
  PlistValue frames = PlistValue::dict();
  // Frames are appended with emplace_back, which does not look for an existing name, so this set
  // catches duplicates that parsePlist would refuse on reading. It holds views into sheet.frames,
  // which stays unchanged during the call.
  std::set<std::string_view> seen;
  for (const auto& f : sheet.frames) {
    if (!seen.insert(f.name).second) throw PlistError("frame \"" + f.name + "\" is given twice");
    PlistValue d = PlistValue::dict();
    if (v3) {
      // The aliases array and spriteSize are written but not read by parseSpriteSheet.
      // sourceColorRect is not written in this layout; reading derives it again from the offset
      // and the two sizes.
      d.set("aliases", PlistValue::array());
      d.set("spriteOffset", formatPoint(f.offset));
      d.set("spriteSize", formatSize({f.rect.width, f.rect.height}));
      d.set("spriteSourceSize", formatSize(f.sourceSize));
      d.set("textureRect", formatRect(f.rect));
      d.set("textureRotated", f.rotated);
    } else {
      d.set("frame", formatRect(f.rect));
      d.set("offset", formatPoint(f.offset));
      d.set("rotated", f.rotated);
      d.set("sourceColorRect", formatRect(f.sourceColorRect));
      d.set("sourceSize", formatSize(f.sourceSize));
    }
    frames.asDict().emplace_back(f.name, std::move(d));
  }
  PlistValue meta = PlistValue::dict();
  meta.set("format", sheet.format);
  meta.set("size", formatSize(sheet.textureSize));
  meta.set("textureFileName", sheet.textureFileName);
  PlistValue root = PlistValue::dict();
  root.set("frames", std::move(frames));
  root.set("metadata", std::move(meta));
  return writePlist(root);
}

}  // namespace engine::plist
