/*
 * Turns the text of a TMX map into a filled TmxMap and answers lookups by name or cell on the
 * result. TmxMap::load fetches the text and passes it to parse, which builds the XML tree and has
 * a Reader walk it, appending tilesets, layers and object groups as they are met. Tile data,
 * whatever its encoding, ends up as one vector of gids whose length must equal width times height.
 * The reading steps share a Context that parses attributes and throws a TmxError on bad input, so
 * a failed parse yields no map at all rather than a half-filled one.
 */
#include "engine/tmx/TmxMap.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/FileUtils.h"

namespace engine::tmx {
namespace {

// Groups nest layers; a file nesting them deeper than this is not a map.
constexpr int kMaxGroupDepth = 32;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the same buffer as the argument, so it must not outlive that buffer.
// Text that is all whitespace comes back empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Succeeds only if the whole trimmed text is one number that fits T: " +12 " gives 12, while
// "12px", an empty text and an out-of-range value fail. A failed call may still have written to
// `out` ("12px" stores 12 before the leftover is noticed), so callers must use it only after true.
template <typename T>
bool parseInteger(std::string_view text, T& out) {
  text = trim(text);
  // std::from_chars does not accept a leading plus sign, so it is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && p == text.data() + text.size();
}

// Same rules as parseInteger, including that `out` means nothing after false.
bool parseDouble(std::string_view text, double& out) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also accepts "inf" and "nan"; the isfinite test turns them away so that no
  // coordinate or opacity can hold one.
  return ec == std::errc{} && p == text.data() + text.size() && std::isfinite(out);
}

// Case-sensitive: "True" or "yes" fails. `out` is left untouched on failure.
bool parseBool(std::string_view text, bool& out) {
  text = trim(text);
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Builds the messages: "<file>: <element>: <what>".
class Context {
 public:
  explicit Context(const std::string& label) : label_(label) {}

  // Being [[noreturn]], it lets callers carry on after the check as if the value were good,
  // without a return of their own.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw TmxError(label_ + ": " + where + ": " + what);
  }

  // The default stands in only for an absent attribute. One that is present but empty or malformed
  // is an error, since parseInteger rejects it. The other attribute readers below keep the same
  // distinction.
  int intAttr(const pugi::xml_node& node, const char* attr, int def, const std::string& where) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return def;
    int v = 0;
    if (!parseInteger(a.value(), v)) {
      fail(where, std::string("attribute \"") + attr + "\" is not a whole number (" + inQuotes(a.value()) + ")");
    }
    return v;
  }

  int requiredPositive(const pugi::xml_node& node, const char* attr, const std::string& where) const {
    // Tested first because intAttr would turn a missing attribute into 0, and the message would
    // then complain about a value the file does not contain.
    if (!node.attribute(attr)) fail(where, std::string("attribute \"") + attr + "\" is missing");
    int v = intAttr(node, attr, 0, where);
    if (v <= 0) fail(where, std::string("attribute \"") + attr + "\" must be above 0 (" + std::to_string(v) + ")");
    return v;
  }

  // An absent attribute counts as 0, which the caller cannot tell from a written 0.
  int nonNegative(const pugi::xml_node& node, const char* attr, const std::string& where) const {
    int v = intAttr(node, attr, 0, where);
    if (v < 0) fail(where, std::string("attribute \"") + attr + "\" must not be negative");
    return v;
  }

  double doubleAttr(const pugi::xml_node& node, const char* attr, double def, const std::string& where) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return def;
    double v = 0;
    if (!parseDouble(a.value(), v)) {
      fail(where, std::string("attribute \"") + attr + "\" is not a number (" + inQuotes(a.value()) + ")");
    }
    return v;
  }

  bool boolAttr(const pugi::xml_node& node, const char* attr, bool def, const std::string& where) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return def;
    bool v = false;
    if (!parseBool(a.value(), v)) {
      fail(where, std::string("attribute \"") + attr + "\" is not 0 or 1 (" + inQuotes(a.value()) + ")");
    }
    return v;
  }

  // Parsed as unsigned 32-bit because a flipped tile has its top bits set and would not fit an
  // int: 2147483653 is 0x80000005, which the mask reduces to tile 5. An absent gid gives 0,
  // meaning no tile.
  std::uint32_t gidAttr(const pugi::xml_node& node, const std::string& where) const {
    pugi::xml_attribute a = node.attribute("gid");
    if (!a) return 0;
    std::uint32_t v = 0;
    if (!parseInteger(a.value(), v)) fail(where, "gid " + inQuotes(a.value()) + " is not a tile id");
    return v & kGidMask;
  }

 private:
  // Held by reference, so the label passed in must outlive the Context and the Reader that
  // contains it.
  const std::string& label_;
};

// A missing type attribute arrives here as an empty string and means String. The String returned
// for an unknown type is a filler; callers must look at `known` first.
TmxProperties::Type propertyType(std::string_view t, bool& known) {
  using T = TmxProperties::Type;
  known = true;
  if (t.empty() || t == "string") return T::String;
  if (t == "int") return T::Int;
  if (t == "float") return T::Float;
  if (t == "bool") return T::Bool;
  if (t == "color") return T::Color;
  if (t == "file") return T::File;
  if (t == "object") return T::Object;
  if (t == "class") return T::Class;
  known = false;
  return T::String;
}

// Appends the owner's properties to `out`, checking each value against its declared type now, so
// that a bad number is reported with its place in the file instead of quietly becoming a default
// in getInt or getFloat later.
void readProperties(const Context& ctx, const pugi::xml_node& owner, TmxProperties& out, const std::string& where) {
  for (pugi::xml_node props : owner.children("properties")) {
    for (pugi::xml_node p : props.children("property")) {
      TmxProperties::Property prop;
      prop.name = p.attribute("name").value();
      std::string pwhere = where + ": property " + inQuotes(prop.name);
      bool known = false;
      prop.type = propertyType(p.attribute("type").value(), known);
      if (!known) ctx.fail(pwhere, "unknown type " + inQuotes(p.attribute("type").value()));
      // Multi-line strings are written as the element's text instead of a value attribute.
      prop.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      using T = TmxProperties::Type;
      // Int, Float and Bool are the types checked; the others keep their text unexamined. The
      // parsed number is thrown away, as the property stores text and the getters parse it again.
      if (prop.type == T::Int) {
        int v = 0;
        if (!parseInteger(prop.value, v)) ctx.fail(pwhere, "int value " + inQuotes(prop.value) + " is not a whole number");
      } else if (prop.type == T::Float) {
        double v = 0;
        if (!parseDouble(prop.value, v)) ctx.fail(pwhere, "float value " + inQuotes(prop.value) + " is not a number");
      } else if (prop.type == T::Bool) {
        bool v = false;
        if (!parseBool(prop.value, v)) ctx.fail(pwhere, "bool value " + inQuotes(prop.value) + " is not true or false");
      }
      // set() replaces an earlier property of the same name, so a duplicate in the file is not an
      // error.
      out.set(std::move(prop));
    }
  }
}

std::string tilesLabel(std::size_t n) { return std::to_string(n) + (n == 1 ? " tile" : " tiles"); }

// Base64 as Tiled writes it: the standard alphabet, '=' padding, whitespace
// anywhere. The output is never larger than the input.
bool decodeBase64(std::string_view in, std::vector<unsigned char>& out) {
  // Built once, on the first call. It maps each byte to its 6-bit value, with -1 for bytes outside
  // the alphabet; indexing goes through unsigned char because a plain char may be negative.
  static const auto table = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
  }();
  out.clear();
  out.reserve(in.size() / 4 * 3 + 3);
  // `acc` collects 6 bits per symbol and `bits` counts those not yet written out. At most 12 are
  // pending at a time, so older bits shifted off the top of `acc` have already been used. "TWFu"
  // is 24 bits and gives the three bytes of "Man".
  std::uint32_t acc = 0;
  int bits = 0;
  int padding = 0;
  std::size_t symbols = 0;
  for (char c : in) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      // Padding counts as a symbol so that the multiple-of-four test at the end covers the whole
      // text.
      ++symbols;
      continue;
    }
    if (padding > 0) return false;  // data after the padding
    signed char v = table[static_cast<unsigned char>(c)];
    if (v < 0) return false;
    ++symbols;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
    }
  }
  // "TQ==" passes with 4 symbols and gives one byte, its 4 spare bits being dropped; "TQ" without
  // padding fails. Empty input passes with no bytes, leaving the caller's size check to reject it.
  if (padding > 2 || symbols % 4 != 0) return false;
  return true;
}

// Inflates into exactly `expected` bytes. Fails on corrupt data and on streams
// that end early or hold more, without ever writing past `expected`.
void inflateExactly(const Context& ctx, const std::string& where, const std::vector<unsigned char>& in, bool gzip,
                    std::size_t expected, std::vector<unsigned char>& out) {
  const char* kind = gzip ? "gzip" : "zlib";
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // 15 is zlib's largest window, able to read a stream made with any smaller one; adding 16 makes
  // it expect a gzip header and trailer instead of zlib's.
  if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) ctx.fail(where, std::string("cannot start ") + kind);
  out.assign(expected, 0);
  // Landing place for one byte beyond the expected output, so that an overlong stream can be
  // detected without enlarging `out`.
  unsigned char extra = 0;
  zs.next_in = const_cast<unsigned char*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(expected);
  bool overflow = false;
  int rc = Z_OK;
  // Ends on the end of the stream, on an error, when the spare byte gets filled, or when the input
  // runs out. `rc` and `overflow` tell these apart afterwards.
  for (;;) {
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
    if (zs.avail_out == 0) {
      // The output pointer has moved past the spare byte, so the stream really holds more than
      // expected. A stream of the right length instead finishes with Z_STREAM_END and leaves that
      // byte unused.
      if (zs.next_out == &extra + 1) {
        overflow = true;
        break;
      }
      // The expected bytes are full: offer one more byte to see whether the stream goes on.
      zs.next_out = &extra;
      // A full buffer alone does not prove the end was reached: zlib may still have to read the
      // end marker and the checksum, which needs another inflate call.
      zs.avail_out = 1;
      continue;
    }
    if (rc == Z_BUF_ERROR || zs.avail_in == 0) break;  // truncated stream
  }
  // The count and message are copied while the stream is still open, and inflateEnd has to come
  // before the checks below, because fail() throws and would skip it.
  std::size_t produced = zs.total_out;
  std::string message = zs.msg ? zs.msg : "";
  inflateEnd(&zs);
  if (overflow || produced > expected) {
    ctx.fail(where, std::string(kind) + " data holds more than " + tilesLabel(expected / 4));
  }
  if (rc != Z_STREAM_END) {
    // Any other code at this point is Z_OK or Z_BUF_ERROR, meaning the input stopped before the
    // stream's end. The sizes are divided by 4 to report tiles: 4800 bytes read as 1200 tiles.
    if (rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT) {
      ctx.fail(where, std::string(kind) + " data is corrupt" + (message.empty() ? "" : " (" + message + ")"));
    }
    ctx.fail(where, std::string(kind) + " data ends early: " + tilesLabel(produced / 4) + ", expected " +
                        std::to_string(expected / 4));
  }
  // The stream ended properly but was too short. Without this check the zeros from assign() would
  // pass for empty cells.
  if (produced != expected) {
    ctx.fail(where, "data has " + tilesLabel(produced / 4) + ", expected " + std::to_string(expected / 4));
  }
}

// Splits on commas and trims each item, so line breaks between rows do not matter. "1,2,\n" gives
// two ids, the blank tail being accepted, whereas "1,,2" fails at item 2.
void readCsv(const Context& ctx, const std::string& where, std::string_view text, std::size_t expected,
             std::vector<std::uint32_t>& gids) {
  gids.clear();
  // Each id takes at least two characters with its comma; never reserve more than the text can hold.
  gids.reserve(std::min(expected, text.size() / 2 + 1));
  std::size_t count = 0;
  std::size_t pos = 0;
  bool trailingComma = false;
  while (pos < text.size()) {
    std::size_t comma = text.find(',', pos);
    std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    pos = comma == std::string_view::npos ? text.size() : comma + 1;
    item = trim(item);
    if (item.empty()) {
      // Only the end may be empty (a comma after the last id).
      if (comma == std::string_view::npos && trailingComma) break;
      // Text of nothing but whitespace leaves the loop with a count of 0, and the size check below
      // reports it as 0 tiles.
      if (comma == std::string_view::npos && count == 0) break;
      ctx.fail(where, "csv item " + std::to_string(count + 1) + " is empty");
    }
    std::uint32_t gid = 0;
    if (!parseInteger(item, gid)) {
      // Cut to 20 characters so that a long run of text without commas does not flood the message.
      std::string shown(item.substr(0, 20));
      ctx.fail(where, "csv item " + std::to_string(count + 1) + " (" + inQuotes(shown) + ") is not a tile id");
    }
    // Surplus ids are counted but not stored: memory stays bounded by `expected` while the error
    // can still give the true total.
    if (count < expected) gids.push_back(gid & kGidMask);
    ++count;
    trailingComma = comma != std::string_view::npos;
  }
  if (count != expected) ctx.fail(where, "data has " + tilesLabel(count) + ", expected " + std::to_string(expected));
}

// Picks the decoder from the encoding and compression attributes. On return `gids` holds exactly
// `cells` ids with the flip bits cleared; any mismatch throws.
void readLayerData(const Context& ctx, const pugi::xml_node& data, const std::string& where, std::size_t cells,
                   std::vector<std::uint32_t>& gids) {
  if (data.child("chunk")) ctx.fail(where, "data in chunks (an infinite map) is not supported");
  std::string_view encoding = data.attribute("encoding").value();
  std::string_view compression = data.attribute("compression").value();
  if (!compression.empty() && encoding != "base64") {
    ctx.fail(where, "compression " + inQuotes(compression) + " needs base64 encoding");
  }
  // No encoding means one <tile> element per cell, where a <tile> without a gid is an empty cell.
  if (encoding.empty()) {
    gids.clear();
    std::size_t count = 0;
    for (pugi::xml_node tile : data.children("tile")) {
      std::uint32_t gid = ctx.gidAttr(tile, where);
      if (count < cells) gids.push_back(gid);
      ++count;
    }
    if (count != cells) ctx.fail(where, "data has " + tilesLabel(count) + ", expected " + std::to_string(cells));
    return;
  }
  if (encoding == "csv") {
    readCsv(ctx, where, data.text().get(), cells, gids);
    return;
  }
  if (encoding != "base64") ctx.fail(where, "encoding " + inQuotes(encoding) + " is not supported");
  if (!compression.empty() && compression != "zlib" && compression != "gzip") {
    ctx.fail(where, "compression " + inQuotes(compression) + " is not supported");
  }
  std::vector<unsigned char> raw;
  if (!decodeBase64(data.text().get(), raw)) ctx.fail(where, "base64 data is malformed");
  // The caller has already limited `cells` to kMaxCells, so this is at most 16777216 bytes and
  // fits the 32-bit count zlib takes.
  const std::size_t expectedBytes = cells * 4;
  std::vector<unsigned char> bytes;
  if (compression.empty()) {
    // Has to precede the tile count, since dividing by 4 hides a remainder: 6402 bytes would be
    // reported as 1600 tiles where 1600 were expected.
    if (raw.size() % 4 != 0) {
      ctx.fail(where, "data has " + std::to_string(raw.size()) + " bytes, not a whole number of tiles");
    }
    if (raw.size() != expectedBytes) {
      ctx.fail(where, "data has " + tilesLabel(raw.size() / 4) + ", expected " + std::to_string(cells));
    }
    bytes = std::move(raw);
  } else {
    inflateExactly(ctx, where, raw, compression == "gzip", expectedBytes, bytes);
  }
  gids.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    // Little-endian 32-bit gids.
    std::uint32_t g = static_cast<std::uint32_t>(bytes[i * 4]) | static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8 |
                      static_cast<std::uint32_t>(bytes[i * 4 + 2]) << 16 |
                      static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24;
    // The bytes 05 00 00 80 make 0x80000005, stored as 5.
    gids[i] = g & kGidMask;
  }
}

// Walks the XML tree and fills the TmxMap it was given by reference. readMap is the entry point
// and must run first, because readLayer relies on the map size it sets.
class Reader {
 public:
  Reader(const std::string& label, TmxMap& map) : ctx_(label), map_(map) {}

  void readMap(const pugi::xml_node& root) {
    const std::string where = "map";
    // Without the attribute the map keeps its default, "orthogonal".
    if (pugi::xml_attribute o = root.attribute("orientation")) {
      map_.orientation = o.value();
      if (map_.orientation != "orthogonal") {
        ctx_.fail(where, "orientation " + inQuotes(map_.orientation) + " is not supported (only orthogonal maps)");
      }
    }
    if (ctx_.boolAttr(root, "infinite", false, where)) ctx_.fail(where, "infinite maps are not supported");
    map_.width = ctx_.requiredPositive(root, "width", where);
    map_.height = ctx_.requiredPositive(root, "height", where);
    map_.tileWidth = ctx_.requiredPositive(root, "tilewidth", where);
    map_.tileHeight = ctx_.requiredPositive(root, "tileheight", where);
    // Widened to 64 bits before multiplying, since 65536 x 65536 would overflow an int. Exactly
    // kMaxCells, such as 2048 x 2048, is still allowed.
    if (static_cast<std::int64_t>(map_.width) * map_.height > kMaxCells) {
      ctx_.fail(where, "size " + std::to_string(map_.width) + "x" + std::to_string(map_.height) + " is too large");
    }
    readProperties(ctx_, root, map_.properties, where);
    // Comes after the size has been read and checked, as layers without their own width or height
    // copy it.
    readChildren(root, 0);
  }

 private:
  // Visits children in file order and recurses into groups, so the layers and object groups inside
  // them land in the same flat lists. Nothing of the group itself, such as its visibility or
  // properties, is passed on to them.
  void readChildren(const pugi::xml_node& parent, int depth) {
    for (pugi::xml_node child : parent.children()) {
      std::string_view tag = child.name();
      if (tag == "tileset") {
        // A tileset counts only as a direct child of the map; one inside a group is skipped.
        if (depth == 0) readTileset(child);
      } else if (tag == "layer") {
        readLayer(child);
      } else if (tag == "objectgroup") {
        readObjectGroup(child);
      } else if (tag == "group") {
        // The map's children are at depth 0, so 32 nested groups are accepted and the 33rd is
        // refused before the recursion goes deeper.
        if (depth + 1 > kMaxGroupDepth) ctx_.fail("group " + inQuotes(child.attribute("name").value()), "nested too deep");
        readChildren(child, depth + 1);
      }
      // Image layers, editor settings and the like mean nothing to the game.
    }
  }

  void readTileset(const pugi::xml_node& node) {
    TmxTileset ts;
    ts.name = node.attribute("name").value();
    // An external tileset may have no name here, so its source path identifies it in messages
    // instead.
    std::string where = "tileset " + inQuotes(ts.name.empty() ? node.attribute("source").value() : ts.name.c_str());
    ts.firstGid = ctx_.intAttr(node, "firstgid", 1, where);
    // gid 0 stands for an empty cell, so no tileset can start there.
    if (ts.firstGid <= 0) ctx_.fail(where, "attribute \"firstgid\" must be above 0");
    ts.source = node.attribute("source").value();
    // These stay 0 when the element omits them, as a tileset that merely refers to an external
    // file may do.
    ts.tileWidth = ctx_.nonNegative(node, "tilewidth", where);
    ts.tileHeight = ctx_.nonNegative(node, "tileheight", where);
    ts.spacing = ctx_.nonNegative(node, "spacing", where);
    ts.margin = ctx_.nonNegative(node, "margin", where);
    ts.tileCount = ctx_.nonNegative(node, "tilecount", where);
    ts.columns = ctx_.nonNegative(node, "columns", where);
    if (pugi::xml_node image = node.child("image")) {
      ts.image = image.attribute("source").value();
      ts.imageWidth = ctx_.nonNegative(image, "width", where);
      ts.imageHeight = ctx_.nonNegative(image, "height", where);
    }
    readProperties(ctx_, node, ts.properties, where);
    map_.tilesets.push_back(std::move(ts));
  }

  void readLayer(const pugi::xml_node& node) {
    TmxLayer layer;
    layer.name = node.attribute("name").value();
    const std::string where = "layer " + inQuotes(layer.name);
    layer.id = ctx_.intAttr(node, "id", 0, where);
    layer.width = node.attribute("width") ? ctx_.requiredPositive(node, "width", where) : map_.width;
    layer.height = node.attribute("height") ? ctx_.requiredPositive(node, "height", where) : map_.height;
    // Checked again because a layer may state a size of its own, and the decoders size their
    // buffers from it.
    if (static_cast<std::int64_t>(layer.width) * layer.height > kMaxCells) {
      ctx_.fail(where, "size " + std::to_string(layer.width) + "x" + std::to_string(layer.height) + " is too large");
    }
    layer.visible = ctx_.boolAttr(node, "visible", true, where);
    layer.opacity = ctx_.doubleAttr(node, "opacity", 1, where);
    readProperties(ctx_, node, layer.properties, where);
    pugi::xml_node data = node.child("data");
    if (!data) ctx_.fail(where, "no <data> element");
    readLayerData(ctx_, data, where, static_cast<std::size_t>(layer.width) * layer.height, layer.gids);
    // Reached only once the data has been decoded and counted, so a layer in the map has its full
    // set of gids.
    map_.layers.push_back(std::move(layer));
  }

  void readObjectGroup(const pugi::xml_node& node) {
    TmxObjectGroup group;
    group.name = node.attribute("name").value();
    const std::string where = "objectgroup " + inQuotes(group.name);
    group.id = ctx_.intAttr(node, "id", 0, where);
    readProperties(ctx_, node, group.properties, where);
    for (pugi::xml_node o : node.children("object")) {
      TmxObject obj;
      obj.name = o.attribute("name").value();
      std::string owhere = where + ": object " + inQuotes(obj.name);
      obj.id = ctx_.intAttr(o, "id", 0, owhere);
      obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
      obj.x = ctx_.doubleAttr(o, "x", 0, owhere);
      obj.y = ctx_.doubleAttr(o, "y", 0, owhere);
      obj.width = ctx_.doubleAttr(o, "width", 0, owhere);
      obj.height = ctx_.doubleAttr(o, "height", 0, owhere);
      // 0 when absent, which marks an ordinary shape and makes top() return y unchanged.
      obj.gid = ctx_.gidAttr(o, owhere);
      obj.visible = ctx_.boolAttr(o, "visible", true, owhere);
      readProperties(ctx_, o, obj.properties, owhere);
      group.objects.push_back(std::move(obj));
    }
    map_.objectGroups.push_back(std::move(group));
  }

  Context ctx_;
  TmxMap& map_;
};

}  // namespace

// Linear search by exact name. The pointer refers into `props_`, so a later set() may invalidate
// it or change what it points to.
const TmxProperties::Property* TmxProperties::find(std::string_view name) const {
  for (const auto& p : props_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void TmxProperties::set(Property p) {
  for (auto& existing : props_) {
    if (existing.name == p.name) {
      existing = std::move(p);
      return;
    }
  }
  props_.push_back(std::move(p));
}

// Returns a copy. A property that is present with an empty value gives the empty string, not
// `def`.
std::string TmxProperties::getString(std::string_view name, const std::string& def) const {
  const Property* p = find(name);
  return p ? p->value : def;
}

// The declared type is not consulted, only the text: "12.5" yields `def`, because parseInteger
// demands that the whole text be a whole number.
int TmxProperties::getInt(std::string_view name, int def) const {
  const Property* p = find(name);
  int v = 0;
  return p && parseInteger(p->value, v) ? v : def;
}

// An int property reads here as well, "3" giving 3.0.
double TmxProperties::getFloat(std::string_view name, double def) const {
  const Property* p = find(name);
  double v = 0;
  return p && parseDouble(p->value, v) ? v : def;
}

bool TmxProperties::getBool(std::string_view name, bool def) const {
  const Property* p = find(name);
  bool v = false;
  return p && parseBool(p->value, v) ? v : def;
}

// x has to be checked against the width on its own, because an x equal to the width would index
// the first cell of the next row. In a layer 40 wide, cell (3, 2) is index 2 * 40 + 3 = 83.
std::uint32_t TmxLayer::gidAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  // Covers a layer whose `gids` is shorter than its size says, such as one filled in by hand; the
  // reader always supplies the full count.
  return i < gids.size() ? gids[i] : 0;
}

const TmxObject* TmxObjectGroup::findObject(std::string_view n) const {
  for (const auto& o : objects) {
    if (o.name == n) return &o;
  }
  return nullptr;
}

// The pointer refers into `layers`, so it is valid only while the map lives and that vector is
// unchanged. The other find functions return pointers with the same limits.
const TmxLayer* TmxMap::findLayer(std::string_view n) const {
  for (const auto& l : layers) {
    if (l.name == n) return &l;
  }
  return nullptr;
}

const TmxObjectGroup* TmxMap::findObjectGroup(std::string_view n) const {
  for (const auto& g : objectGroups) {
    if (g.name == n) return &g;
  }
  return nullptr;
}

TmxMap TmxMap::load(const std::string& path) {
  auto text = FileUtils::instance().getStringFromFile(path);
  if (!text) throw TmxError(path + ": file not found");
  // The path doubles as the label, so errors found while parsing name the file.
  return parse(*text, path);
}

TmxMap TmxMap::parse(std::string_view xml, const std::string& label) {
  pugi::xml_document doc;
  // load_buffer works on its own copy, so `xml` need not be null-terminated or outlive the call.
  // Naming UTF-8 explicitly turns off pugixml's guessing of the encoding.
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    throw TmxError(label + ": not valid XML at byte " + std::to_string(result.offset) + " (" + result.description() +
                   ")");
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "map") {
    throw TmxError(label + ": not a TMX map (the root element is <" + std::string(root.name()) + ">)");
  }
  TmxMap map;
  // The temporary Reader keeps references to `label` and `map` only for this statement. If it
  // throws, the local map is destroyed with whatever had been read so far.
  Reader(label, map).readMap(root);
  return map;
}

}  // namespace engine::tmx
