/*
 * Turns the JSON text of a screen layout into a tree of WidgetDesc, refusing anything it does not
 * know. loadLayout() reads the file and hands its text to parseLayout(), which checks size and
 * nesting, parses the JSON, checks the top-level keys and lets Reader::widget() descend from the
 * root. For each widget the keys are checked against its type first and their values read
 * afterwards, so the reading code can ask for keys of any type and leave defaults where one is
 * absent. Faults leave as LayoutError with the label in front; a last pass over the finished tree
 * gathers shared names into notes.
 */
#include "engine/layout/LayoutDesc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"
#include "engine/InputLimits.h"

namespace engine::layout {
namespace {

using Json = nlohmann::json;

// The format version this reader knows.
constexpr int kVersion = 1;

// Each bit is a group of keys that widget types take or leave as a whole. A widget type is a mask
// of groups, and so is a key, so one AND tells whether the two fit.
enum Keys : unsigned {
  kPanelKeys = 1u << 0,     // backgroundImage, backgroundColor, backgroundOpacity, clipping
  kNineSlice = 1u << 1,     // scale9, capInsets
  kFont = 1u << 2,          // text, fontName, fontSize, textColor
  kTextLook = 1u << 3,      // hAlign, vAlign, outlineSize, outlineColor
  kButtonImages = 1u << 4,  // normal, pressed, disabled
  kImage = 1u << 5,         // image
  kBar = 1u << 6,           // percent, direction
  kScroll = 1u << 7,        // innerSize, direction, bounce
  kList = 1u << 8,          // itemMargin
  kField = 1u << 9,         // placeholder, maxLength, hAlign
  kCheck = 1u << 10,        // box, check, selected
};

// The groups a type accepts. The switch has no default, so a compiler can warn when a new
// WidgetType has no case; such a type would accept only the common keys. It needs an entry in
// kTypes too.
unsigned keysOf(WidgetType t) {
  switch (t) {
    case WidgetType::Node: return 0;
    case WidgetType::Panel: return kPanelKeys | kNineSlice;
    case WidgetType::Button: return kButtonImages | kNineSlice | kFont;
    case WidgetType::Text: return kFont | kTextLook;
    case WidgetType::ImageView: return kImage | kNineSlice;
    case WidgetType::LoadingBar: return kImage | kNineSlice | kBar;
    case WidgetType::ListView: return kPanelKeys | kNineSlice | kScroll | kList;
    case WidgetType::ScrollView: return kPanelKeys | kNineSlice | kScroll;
    case WidgetType::TextField: return kFont | kField;
    case WidgetType::CheckBox: return kCheck;
  }
  return 0;
}

// Which group a key belongs to; 0 for the keys every widget has.
const std::map<std::string, unsigned, std::less<>>& keyGroups() {
  // A key that widget() reads must also stand here, or it is refused as unknown before it is read.
  // A key in two groups fits a type that has either: "hAlign" is 8 | 512 = 520, and a TextField's
  // mask is 4 | 512 = 516, so the AND gives 512 and the key passes. A Button's mask is 16 | 2 | 4
  // = 22, the AND gives 0 and the key is refused.
  static const std::map<std::string, unsigned, std::less<>> groups = {
      {"type", 0}, {"name", 0}, {"tag", 0}, {"position", 0}, {"size", 0}, {"anchor", 0}, {"scale", 0},
      {"rotation", 0}, {"visible", 0}, {"zOrder", 0}, {"opacity", 0}, {"color", 0}, {"touchEnabled", 0},
      {"children", 0},
      {"backgroundImage", kPanelKeys}, {"backgroundColor", kPanelKeys}, {"backgroundOpacity", kPanelKeys},
      {"clipping", kPanelKeys},
      {"scale9", kNineSlice}, {"capInsets", kNineSlice},
      {"text", kFont}, {"fontName", kFont}, {"fontSize", kFont}, {"textColor", kFont},
      {"hAlign", kTextLook | kField}, {"vAlign", kTextLook}, {"outlineSize", kTextLook}, {"outlineColor", kTextLook},
      {"normal", kButtonImages}, {"pressed", kButtonImages}, {"disabled", kButtonImages},
      {"image", kImage},
      {"percent", kBar}, {"direction", kBar | kScroll},
      {"innerSize", kScroll}, {"bounce", kScroll},
      {"itemMargin", kList},
      {"placeholder", kField}, {"maxLength", kField},
      {"box", kCheck}, {"check", kCheck}, {"selected", kCheck},
  };
  return groups;
}

// Read in both directions: widget() looks up the type by name, widgetTypeName() the name by type.
// Names match exactly, upper and lower case included.
const std::pair<const char*, WidgetType> kTypes[] = {
    {"Node", WidgetType::Node},         {"Panel", WidgetType::Panel},
    {"Button", WidgetType::Button},     {"Text", WidgetType::Text},
    {"ImageView", WidgetType::ImageView}, {"LoadingBar", WidgetType::LoadingBar},
    {"ListView", WidgetType::ListView}, {"ScrollView", WidgetType::ScrollView},
    {"TextField", WidgetType::TextField}, {"CheckBox", WidgetType::CheckBox},
};

// Walks the JSON tree and fills the description tree beside it. It keeps no state but the label,
// so the path and depth travel as arguments.
class Reader {
 public:
  explicit Reader(const std::string& label) : label_(label) {}

  // Never returns, so the checks in the callers need no else branch: the code after one can rely
  // on it having held.
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw LayoutError(label_ + ": " + path + ": " + what);
  }

  // Fills w from j and recurses into the children. It expects w to be freshly made, because an
  // absent key leaves the field as it is and the defaults of WidgetDesc then stand.
  void widget(const Json& j, WidgetDesc& w, const std::string& path, int depth) {
    // The root has depth 1, so a widget at depth 64 is read and one at depth 65 is refused.
    if (depth > kMaxDepth) fail(path, "widgets nested too deep");
    if (!j.is_object()) fail(path, std::string("a widget must be an object, not ") + j.type_name());
    auto typeIt = j.find("type");
    if (typeIt == j.end()) fail(path, "\"type\" is missing");
    if (!typeIt->is_string()) fail(path, "\"type\" must be a string");
    const auto& typeName = typeIt->get_ref<const std::string&>();
    auto t = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& p) { return typeName == p.first; });
    if (t == std::end(kTypes)) fail(path, "unknown widget type \"" + typeName + "\"");
    w.type = t->second;

    const unsigned allowed = keysOf(w.type);
    // All keys are checked before any value is read. From here on, a key that is present is known
    // to fit the type, and the reads below need not ask again.
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto g = keyGroups().find(it.key());
      if (g == keyGroups().end()) fail(path, "unknown key \"" + it.key() + "\"");
      if (g->second != 0 && (g->second & allowed) == 0) {
        fail(path, "key \"" + it.key() + "\" does not apply to a " + typeName);
      }
    }

    // Holds pointers to this call's arguments, so it must not outlive the call. Each child gets a
    // Ctx of its own with its own path.
    Ctx c{this, &j, &path};
    c.str("name", w.name);
    c.integer("tag", w.tag, INT_MIN, INT_MAX);
    c.point("position", w.position);
    c.size("size", w.size);
    c.point("anchor", w.anchor);
    if (auto s = j.find("scale"); s != j.end()) {
      // One number scales both axes, so 2 gives 2 and 2; a pair such as [2, 0.5] sets them apart.
      // The zeros in p never reach w, since the key is present and point() either fills both
      // values or throws.
      if (s->is_number()) {
        w.scaleX = w.scaleY = c.number(*s, "scale");
      } else {
        Point p;
        c.point("scale", p);
        w.scaleX = p.x;
        w.scaleY = p.y;
      }
    }
    c.real("rotation", w.rotation);
    c.boolean("visible", w.visible);
    c.integer("zOrder", w.zOrder, INT_MIN, INT_MAX);
    c.integer("opacity", w.opacity, 0, 255);
    c.color("color", w.color);
    // Read through a plain bool so that the optional stays empty when the key is absent: "not
    // given" and "false" mean different things to the user of the tree.
    if (j.contains("touchEnabled")) {
      bool b = false;
      c.boolean("touchEnabled", b);
      w.touchEnabled = b;
    }

    c.str("image", w.image);
    c.str("normal", w.normalImage);
    c.str("pressed", w.pressedImage);
    c.str("disabled", w.disabledImage);
    c.str("box", w.boxImage);
    c.str("check", w.checkImage);
    c.str("backgroundImage", w.backgroundImage);
    c.boolean("scale9", w.scale9);
    c.rect("capInsets", w.capInsets);

    c.str("text", w.text);
    c.str("fontName", w.fontName);
    c.real("fontSize", w.fontSize);
    if (j.contains("fontSize") && w.fontSize <= 0) fail(path, "\"fontSize\" must be above 0");
    c.color("textColor", w.textColor);
    c.choice("hAlign", w.hAlign, {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
    c.choice("vAlign", w.vAlign, {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
    c.integer("outlineSize", w.outlineSize, 0, 8);
    c.color("outlineColor", w.outlineColor);
    c.str("placeholder", w.placeholder);
    c.integer("maxLength", w.maxLength, 0, INT_MAX);

    c.real("percent", w.percent);
    // Also runs when the key is absent, which is harmless because the default of 100 lies in the
    // range.
    if (w.percent < 0 || w.percent > 100) fail(path, "\"percent\" must lie in 0..100");
    // One key, two fields: a bar's direction and a scroll direction have different words. Other
    // types need no branch, as the key check above has refused "direction" for them. A ListView
    // does not accept "both", a ScrollView does.
    if (w.type == WidgetType::LoadingBar) {
      c.choice("direction", w.barDirection,
               {{"leftToRight", BarDirection::LeftToRight}, {"rightToLeft", BarDirection::RightToLeft}});
    } else if (w.type == WidgetType::ListView) {
      c.choice("direction", w.scrollDirection,
               {{"vertical", ScrollDirection::Vertical}, {"horizontal", ScrollDirection::Horizontal}});
    } else if (w.type == WidgetType::ScrollView) {
      c.choice("direction", w.scrollDirection,
               {{"vertical", ScrollDirection::Vertical},
                {"horizontal", ScrollDirection::Horizontal},
                {"both", ScrollDirection::Both}});
    }

    if (j.contains("backgroundColor")) {
      Color col;
      c.color("backgroundColor", col);
      w.backgroundColor = col;
    }
    c.integer("backgroundOpacity", w.backgroundOpacity, 0, 255);
    // The default depends on the type, so it is set before the key is read; the other way round it
    // would overwrite what the file says.
    w.clipping = w.type == WidgetType::ListView || w.type == WidgetType::ScrollView;
    c.boolean("clipping", w.clipping);
    // Needs w.size, which has been read above. With size [300, 200] and no "innerSize" the content
    // is 300 by 200 too; "innerSize" [300, 900] replaces it.
    w.innerSize = w.size;
    c.size("innerSize", w.innerSize);
    c.real("itemMargin", w.itemMargin);
    if (w.itemMargin < 0) fail(path, "\"itemMargin\" must not be negative");
    c.boolean("bounce", w.bounce);
    c.boolean("selected", w.selected);

    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) fail(path, "\"children\" must be an array");
      // Sized once before the loop, so the references passed down stay valid: growing the vector
      // child by child could move widgets.
      w.children.resize(ch->size());
      for (std::size_t i = 0; i < ch->size(); ++i) {
        const Json& cj = (*ch)[i];
        std::string seg = "[" + std::to_string(i) + "]";
        // The path segment is needed before the child is read, so that faults in the child itself
        // can name it. Its name is not yet checked here, so anything but a non-empty string falls
        // back to the index, as in "Root/[2]". collectNames() builds its paths by the same rule.
        if (cj.is_object()) {
          if (auto n = cj.find("name"); n != cj.end() && n->is_string() && !n->get_ref<const std::string&>().empty()) {
            seg = n->get_ref<const std::string&>();
          }
        }
        widget(cj, w.children[i], path + "/" + seg, depth + 1);
      }
    }
  }

 private:
  // Reads the keys of one widget object, naming the widget on every fault.
  struct Ctx {
    Reader* r;
    const Json* j;
    const std::string* path;

    // Null means the key is absent. A JSON null is a present value: it comes back as a pointer and
    // then fails the caller's type check ("must be a string, not null").
    const Json* get(const char* key) const {
      auto it = j->find(key);
      return it == j->end() ? nullptr : &*it;
    }
    [[noreturn]] void bad(const char* key, const std::string& what) const {
      r->fail(*path, std::string("\"") + key + "\" " + what);
    }
    float number(const Json& v, const char* key) const {
      if (!v.is_number()) bad(key, std::string("must be a number, not ") + v.type_name());
      double d = v.get<double>();
      // Tested as a double, before the narrowing to float. The bound itself is accepted, on either
      // side of zero.
      if (!std::isfinite(d) || std::fabs(d) > 1e9) bad(key, "is out of range");
      return static_cast<float>(d);
    }
    void str(const char* key, std::string& out) const {
      const Json* v = get(key);
      if (!v) return;
      if (!v->is_string()) bad(key, std::string("must be a string, not ") + v->type_name());
      out = v->get<std::string>();
    }
    void real(const char* key, float& out) const {
      if (const Json* v = get(key)) out = number(*v, key);
    }
    void boolean(const char* key, bool& out) const {
      const Json* v = get(key);
      if (!v) return;
      if (!v->is_boolean()) bad(key, std::string("must be true or false, not ") + v->type_name());
      out = v->get<bool>();
    }
    void integer(const char* key, int& out, long long lo, long long hi) const {
      const Json* v = get(key);
      if (!v) return;
      // The type counts and not the value: 3.0 is stored as a floating-point number and is
      // refused.
      if (!v->is_number_integer()) bad(key, std::string("must be a whole number, not ") + v->type_name());
      long long n = 0;
      if (v->is_number_unsigned()) {
        auto u = v->get<unsigned long long>();
        // Compared while still unsigned. 18446744073709551615 cast to long long would become -1,
        // which is a valid tag, and would slip through the range check below. The cast of hi needs
        // hi to be zero or more, as it is in the calls here.
        if (u > static_cast<unsigned long long>(hi)) bad(key, "must lie in " + range(lo, hi));
        n = static_cast<long long>(u);
      } else {
        n = v->get<long long>();
      }
      if (n < lo || n > hi) bad(key, "must lie in " + range(lo, hi));
      out = static_cast<int>(n);
    }
    static std::string range(long long lo, long long hi) { return std::to_string(lo) + ".." + std::to_string(hi); }
    // [a, b] or [a, b, c, d] of numbers.
    void numbers(const char* key, float* out, std::size_t n) const {
      const Json* v = get(key);
      if (!v) return;
      if (!v->is_array() || v->size() != n) bad(key, "must be an array of " + std::to_string(n) + " numbers");
      for (std::size_t i = 0; i < n; ++i) out[i] = number((*v)[i], key);
    }
    void point(const char* key, Point& p) const {
      float a[2] = {p.x, p.y};
      numbers(key, a, 2);
      p = {a[0], a[1]};
    }
    void size(const char* key, Size& s) const {
      float a[2] = {s.width, s.height};
      numbers(key, a, 2);
      if (a[0] < 0 || a[1] < 0) bad(key, "must not be negative");
      s = {a[0], a[1]};
    }
    void rect(const char* key, Rect& rc) const {
      float a[4] = {rc.x, rc.y, rc.width, rc.height};
      numbers(key, a, 4);
      // Only width and height are bound to be zero or more; x and y may be negative.
      if (a[2] < 0 || a[3] < 0) bad(key, "must not have a negative size");
      rc = {a[0], a[1], a[2], a[3]};
    }
    void color(const char* key, Color& col) const {
      const Json* v = get(key);
      if (!v) return;
      if (!v->is_array() || v->size() != 3) bad(key, "must be [r, g, b]");
      // Gathered apart and copied to col only when all three components have passed.
      std::uint8_t c[3];
      for (std::size_t i = 0; i < 3; ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 255) {
          bad(key, "components must be whole numbers in 0..255");
        }
        c[i] = static_cast<std::uint8_t>(e.get<long long>());
      }
      col = {c[0], c[1], c[2]};
    }
    // Compares the value with each option in turn, and collects the names it passes. When none
    // fits, the list is complete and goes into the message, as in: "direction" must be one of
    // "vertical", "horizontal". A value that is not a string matches nothing and ends there too.
    template <typename E>
    void choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> options) const {
      const Json* v = get(key);
      if (!v) return;
      std::string list;
      for (const auto& [name, value] : options) {
        if (v->is_string() && v->get_ref<const std::string&>() == name) {
          out = value;
          return;
        }
        list += std::string(list.empty() ? "" : ", ") + "\"" + name + "\"";
      }
      bad(key, "must be one of " + list);
    }
  };

  // A reference, so the string must outlive the Reader. parseLayout() uses a temporary Reader
  // within one statement, which keeps to that.
  const std::string& label_;
};

// Gathers the paths of the widgets under each name; unnamed ones are skipped but their children
// are visited. The map sorts by name, so order keeps the names as first met in the tree, and the
// notes follow it.
void collectNames(const WidgetDesc& w, const std::string& path, std::map<std::string, std::vector<std::string>>& out,
                  std::vector<std::string>& order) {
  if (!w.name.empty()) {
    auto& paths = out[w.name];
    if (paths.empty()) order.push_back(w.name);
    paths.push_back(path);
  }
  for (std::size_t i = 0; i < w.children.size(); ++i) {
    const auto& c = w.children[i];
    collectNames(c, path + "/" + (c.name.empty() ? "[" + std::to_string(i) + "]" : c.name), out, order);
  }
}

// The first match wins, so with a shared name the one met first, parents before children, is
// found. The pointer leads into the tree itself and holds only while that tree lives and its
// children vectors are not changed.
const WidgetDesc* findIn(const WidgetDesc& w, std::string_view name) {
  if (w.name == name) return &w;
  for (const auto& c : w.children) {
    if (const WidgetDesc* f = findIn(c, name)) return f;
  }
  return nullptr;
}

}  // namespace

const char* widgetTypeName(WidgetType t) {
  for (const auto& [name, type] : kTypes) {
    if (type == t) return name;
  }
  return "Node";
}

const WidgetDesc* WidgetDesc::find(std::string_view widgetName) const { return findIn(*this, widgetName); }

LayoutDesc parseLayout(std::string_view text, const std::string& label) {
  // Size and nesting are judged on the raw text, before the parser spends memory and stack on it.
  // The document is JSON level 1, the root widget level 2, its child widget level 4: a widget at
  // depth 65 stands at level 130 and its own arrays at 131, which is 2 * 64 + 3.
  if (text.size() > kMaxInputFileBytes) throw LayoutError(label + ": " + tooLargeMessage(text.size()));
  // Each widget level is two JSON levels (the widget and its "children"):
  // this bound lets one widget past the widgets' own bound through, so that
  // a layout nested a little too deep is told so in widgets.
  if (auto fault = jsonNestingFault(text, 2 * kMaxDepth + 3)) throw LayoutError(label + ": " + *fault);
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw LayoutError(label + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc.is_object()) throw LayoutError(label + ": a layout must be a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "version" && it.key() != "root") throw LayoutError(label + ": unknown key \"" + it.key() + "\"");
  }
  auto version = doc.find("version");
  if (version == doc.end()) throw LayoutError(label + ": \"version\" is missing");
  // The type is tested first, since get() on a string or an object would throw the library's own
  // exception, outside the try block above.
  if (!version->is_number_integer() || version->get<long long>() != kVersion) {
    throw LayoutError(label + ": \"version\" must be " + std::to_string(kVersion));
  }
  auto root = doc.find("root");
  if (root == doc.end()) throw LayoutError(label + ": \"root\" is missing");

  LayoutDesc out;
  out.file = label;
  std::string rootPath = "(root)";
  // Only picks the name for the path. A root that is not an object or has a bad name passes here,
  // and widget() reports it under "(root)".
  if (root->is_object()) {
    if (auto n = root->find("name"); n != root->end() && n->is_string() && !n->get_ref<const std::string&>().empty()) {
      rootPath = n->get<std::string>();
    }
  }
  Reader(label).widget(*root, out.root, rootPath, 1);

  std::map<std::string, std::vector<std::string>> names;
  std::vector<std::string> order;
  collectNames(out.root, rootPath, names, order);
  for (const auto& name : order) {
    const auto& paths = names[name];
    // With two widgets named Slot the note reads: name "Slot" is used by 2 widgets: Root/Slot
    // Root/Bag/Slot.
    if (paths.size() < 2) continue;
    std::string note = "name \"" + name + "\" is used by " + std::to_string(paths.size()) + " widgets:";
    for (const auto& p : paths) note += " " + p;
    out.notes.push_back(std::move(note));
  }
  return out;
}

LayoutDesc loadLayout(const std::string& path) {
  // The path serves three ends: finding the file, naming it in errors, and LayoutDesc::file. The
  // text may go when this returns, since the tree holds its own copies of the strings.
  const FileRead file = FileUtils::instance().readBounded(path);
  if (!file.ok()) throw LayoutError(path + ": " + file.problem());
  return parseLayout(file.text, path);
}

}  // namespace engine::layout
