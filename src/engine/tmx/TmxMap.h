#pragma once
// Reader for the battle maps, kept in the Tiled editor's TMX format so that they
// stay editable there. Only what the game needs is read: orthogonal maps, their
// tilesets, tile layers (CSV, base64, base64 + zlib or gzip, or <tile>
// elements), object groups and custom properties.
//
// Every failure is a TmxError whose message names the file and the element,
// e.g. `31.tmx: layer "大河": data has 1200 tiles, expected 1600`. Sizes are
// checked before anything is allocated, so a hostile file cannot make the
// reader take unbounded memory.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tmx {

class TmxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most cells (width x height) a layer may have: far beyond any battle map,
// small enough that a hostile size cannot exhaust memory.
inline constexpr std::int64_t kMaxCells = 1 << 22;

// Custom properties of a map, layer, object group, object or tileset, in file
// order. A name given twice keeps the later value in the earlier place.
class TmxProperties {
 public:
  enum class Type { String, Int, Float, Bool, Color, File, Object, Class };
  struct Property {
    std::string name;
    Type type = Type::String;
    std::string value;  // the text as the file gives it
  };

  bool has(std::string_view name) const { return find(name) != nullptr; }
  const Property* find(std::string_view name) const;

  // The value's text, or `def` when the property is absent.
  std::string getString(std::string_view name, const std::string& def = {}) const;
  // Typed reads: the value when the property is present and its text reads as
  // that type (an int property always does; so does a string property holding
  // "12"), else `def`.
  int getInt(std::string_view name, int def = 0) const;
  double getFloat(std::string_view name, double def = 0) const;
  bool getBool(std::string_view name, bool def = false) const;

  const std::vector<Property>& all() const { return props_; }
  bool empty() const { return props_.empty(); }
  std::size_t size() const { return props_.size(); }

  // Used by the reader; replaces a property of the same name.
  void set(Property p);

 private:
  std::vector<Property> props_;
};

struct TmxTileset {
  int firstGid = 1;
  std::string name;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;
  int columns = 0;
  // An external tileset (.tsx) is only recorded: the game never draws tiles.
  std::string source;
  std::string image;  // the <image source> of an embedded tileset
  int imageWidth = 0;
  int imageHeight = 0;
  TmxProperties properties;
};

// The bits Tiled sets in a gid to flip a tile; the reader clears them.
inline constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t kFlipVertical = 0x40000000u;
inline constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
inline constexpr std::uint32_t kGidMask = ~(kFlipHorizontal | kFlipVertical | kFlipDiagonal);

struct TmxLayer {
  int id = 0;
  std::string name;  // UTF-8, as the editor shows it ("平原", "大河")
  int width = 0;
  int height = 0;
  bool visible = true;
  double opacity = 1;
  // width * height gids, row by row from the top-left, flip bits cleared; 0 = no tile.
  std::vector<std::uint32_t> gids;
  TmxProperties properties;

  // Cell (x, y) counted from the top-left, 0-based. Outside the layer: 0 / false.
  std::uint32_t gidAt(int x, int y) const;
  bool hasTile(int x, int y) const { return gidAt(x, y) != 0; }
};

struct TmxObject {
  int id = 0;
  std::string name;
  std::string type;  // "type", or "class" in newer files
  // In the file's top-down pixels. For a tile object (gid != 0) Tiled puts y at
  // the object's bottom edge; top() gives the top edge either way.
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::uint32_t gid = 0;  // flip bits cleared
  bool visible = true;
  TmxProperties properties;

  double top() const { return gid != 0 ? y - height : y; }
};

struct TmxObjectGroup {
  int id = 0;
  std::string name;
  std::vector<TmxObject> objects;  // file order
  TmxProperties properties;

  // The first object of that name, or nullptr.
  const TmxObject* findObject(std::string_view name) const;
};

struct TmxMap {
  std::string orientation = "orthogonal";
  int width = 0;  // in tiles
  int height = 0;
  int tileWidth = 0;  // in pixels
  int tileHeight = 0;
  std::vector<TmxTileset> tilesets;
  std::vector<TmxLayer> layers;  // file order; layers inside groups are flattened in place
  std::vector<TmxObjectGroup> objectGroups;
  TmxProperties properties;

  // The first layer / object group of that name, or nullptr.
  const TmxLayer* findLayer(std::string_view name) const;
  const TmxObjectGroup* findObjectGroup(std::string_view name) const;

  // Reads a map through the resource search paths ("quelt/tmx/31.tmx").
  static TmxMap load(const std::string& path);
  // Reads a map from its text; `label` names it in error messages.
  static TmxMap parse(std::string_view xml, const std::string& label = "map");
};

}  // namespace engine::tmx
