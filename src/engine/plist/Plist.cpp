/*
 * Turns XML property-list text into a PlistValue tree and such a tree back into text. parsePlist
 * has pugixml build a document, then a Reader walks its elements recursively and copies them into
 * values that own their strings, so the result outlives the document. writePlist walks the tree
 * the other way and appends to one string. A fault throws PlistError from wherever it is met, so
 * callers get a whole tree or none.
 */
#include "engine/plist/Plist.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>

#include "engine/FileUtils.h"

namespace engine::plist {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool allSpace(std::string_view s) {
  for (char c : s) {
    if (!isSpace(c)) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string shorten(std::string_view s) {
  constexpr std::size_t kShown = 24;
  return s.size() <= kShown ? std::string(s) : std::string(s.substr(0, kShown)) + "...";
}

// Holds only a reference to the label, which must outlive the Reader; position and depth travel as
// arguments.
class Reader {
 public:
  explicit Reader(const std::string& label) : label_(label) {}

  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw PlistError(label_ + ": " + (path.empty() ? std::string("root") : path) + ": " + what);
  }

  // The concatenated text of an element that must hold only text.
  std::string textOf(const pugi::xml_node& node, const std::string& path) const {
    // Text can come in several nodes, such as plain text next to a CDATA section, so the pieces
    // are joined in document order. Strings and keys keep their blanks; the number branches trim
    // for themselves.
    std::string out;
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        out += c.value();
      } else if (c.type() == pugi::node_element) {
        fail(path, std::string("<") + node.name() + "> holds an element <" + c.name() + ">");
      }
    }
    return out;
  }

  // Element children only; text between them must be blank.
  std::vector<pugi::xml_node> elements(const pugi::xml_node& node, const std::string& path) const {
    // Blank text must be let through because the parse options keep it when it is an element's
    // only child, as in "<dict> </dict>", which therefore reads as an empty dict.
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_element) {
        out.push_back(c);
      } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !allSpace(c.value())) {
        fail(path, std::string("text \"") + shorten(trim(c.value())) + "\" inside <" + node.name() + ">");
      }
    }
    return out;
  }

  // Builds the value for one element and recurses for dict and array items. The path grows with
  // each level: the first item of an array under the key "frames" is reported as "frames"[0].
  PlistValue value(const pugi::xml_node& node, const std::string& path, int depth) const {
    // The outermost value has depth 1, so 128 nested levels read and the 129th fails. This bounds
    // the recursion.
    if (depth > kMaxDepth) fail(path, "nested too deep");
    std::string_view tag = node.name();
    if (tag == "dict") {
      PlistValue out = PlistValue::dict();
      auto items = elements(node, path);
      // Children come as key, value, key, value, hence the step of two. With three children the
      // last pass has i = 2 and no item 3, so the key at 2 is reported as lacking its value.
      for (std::size_t i = 0; i < items.size(); i += 2) {
        if (std::string_view(items[i].name()) != "key") {
          fail(path, std::string("expected <key>, found <") + items[i].name() + ">");
        }
        std::string key = textOf(items[i], path);
        std::string child = path.empty() ? "\"" + key + "\"" : path + "/\"" + key + "\"";
        if (i + 1 >= items.size()) fail(child, "key without a value");
        // Needed because emplace_back below does not look for an existing key; tested before the
        // value is read.
        if (out.find(key)) fail(child, "key given twice");
        out.asDict().emplace_back(key, value(items[i + 1], child, depth + 1));
      }
      return out;
    }
    if (tag == "array") {
      PlistValue out = PlistValue::array();
      auto items = elements(node, path);
      for (std::size_t i = 0; i < items.size(); ++i) {
        out.asArray().push_back(value(items[i], path + "[" + std::to_string(i) + "]", depth + 1));
      }
      return out;
    }
    if (tag == "string") return PlistValue(textOf(node, path));
    if (tag == "integer") {
      std::string text = textOf(node, path);
      std::string_view t = trim(text);
      // from_chars accepts a leading minus but neither a plus nor blanks, so those are removed
      // first. A lone "+" becomes empty and is refused.
      if (!t.empty() && t.front() == '+') t.remove_prefix(1);
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      // p must have reached the end, or "12px" would read as 12. A number beyond 64 bits sets ec
      // and is refused, not clamped.
      if (t.empty() || ec != std::errc{} || p != t.data() + t.size()) {
        fail(path, "integer \"" + shorten(text) + "\" does not read");
      }
      return PlistValue(v);
    }
    if (tag == "real") {
      std::string text = textOf(node, path);
      std::string_view t = trim(text);
      if (!t.empty() && t.front() == '+') t.remove_prefix(1);
      double v = 0;
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      // from_chars also takes "inf" and "nan" without an error, so finiteness needs its own test.
      if (t.empty() || ec != std::errc{} || p != t.data() + t.size() || !std::isfinite(v)) {
        fail(path, "real \"" + shorten(text) + "\" does not read");
      }
      return PlistValue(v);
    }
    if (tag == "true" || tag == "false") {
      for (pugi::xml_node c : node.children()) {
        bool blank = (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && allSpace(c.value());
        if (!blank) fail(path, std::string("<") + node.name() + "> must be empty");
      }
      return PlistValue(tag == "true");
    }
    fail(path, "unsupported element <" + std::string(tag) + ">");
  }

 private:
  const std::string& label_;
};

void escapeInto(std::string& out, std::string_view s) {
  for (char c : s) {
    // Where char is signed, bytes of 0x80 and up are negative and would count as control
    // characters below; the cast keeps UTF-8 text writable.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      throw PlistError("cannot write control character " + std::to_string(u) + " in a plist string");
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;  // a bare CR would be read back as a line feed
      default: out += c;
    }
  }
}

// The caller has already padded the first line, so only later lines are indented here, and each
// branch ends with a line feed. Items go one tab deeper than `indent`, and the closing tag returns
// to it.
void writeValue(std::string& out, const PlistValue& v, int indent) {
  auto pad = [&](int n) { out.append(static_cast<std::size_t>(n), '\t'); };
  switch (v.type()) {
    case PlistValue::Type::String:
      out += "<string>";
      escapeInto(out, v.asString());
      out += "</string>\n";
      break;
    case PlistValue::Type::Integer:
      out += "<integer>" + std::to_string(v.asInteger()) + "</integer>\n";
      break;
    case PlistValue::Type::Real: {
      double d = v.asReal();
      if (!std::isfinite(d)) throw PlistError("cannot write a real that is not finite");
      char buf[64];
      // Without a precision, to_chars gives the shortest text that reads back to the same double.
      // 1.0 comes out as "1" and stays a real on reading because the tag decides the type.
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
      (void)ec;
      out += "<real>" + std::string(buf, p) + "</real>\n";
      break;
    }
    case PlistValue::Type::Boolean:
      out += v.asBool() ? "<true/>\n" : "<false/>\n";
      break;
    case PlistValue::Type::Array:
      if (v.asArray().empty()) {
        out += "<array/>\n";
        break;
      }
      out += "<array>\n";
      for (const auto& item : v.asArray()) {
        pad(indent + 1);
        writeValue(out, item, indent + 1);
      }
      pad(indent);
      out += "</array>\n";
      break;
    case PlistValue::Type::Dict:
      if (v.asDict().empty()) {
        out += "<dict/>\n";
        break;
      }
      out += "<dict>\n";
      for (const auto& [key, item] : v.asDict()) {
        pad(indent + 1);
        out += "<key>";
        escapeInto(out, key);
        out += "</key>\n";
        pad(indent + 1);
        writeValue(out, item, indent + 1);
      }
      pad(indent);
      out += "</dict>\n";
      break;
  }
}

}  // namespace

const char* PlistValue::typeName(Type t) {
  switch (t) {
    case Type::String: return "string";
    case Type::Integer: return "integer";
    case Type::Real: return "real";
    case Type::Boolean: return "boolean";
    case Type::Array: return "array";
    case Type::Dict: return "dict";
  }
  return "?";
}

namespace {
[[noreturn]] void wrongType(PlistValue::Type want, PlistValue::Type have) {
  throw PlistError(std::string("expected a plist ") + PlistValue::typeName(want) + ", found " +
                   PlistValue::typeName(have));
}
}  // namespace

// The accessors below test type(), which is the index of the variant's active member. Type must
// therefore list its names in the order of the variant's alternatives, or std::get would be asked
// for the wrong one.
const std::string& PlistValue::asString() const {
  if (!isString()) wrongType(Type::String, type());
  return std::get<std::string>(v_);
}
std::int64_t PlistValue::asInteger() const {
  if (!isInteger()) wrongType(Type::Integer, type());
  return std::get<std::int64_t>(v_);
}
double PlistValue::asReal() const {
  if (isInteger()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (!isReal()) wrongType(Type::Real, type());
  return std::get<double>(v_);
}
bool PlistValue::asBool() const {
  if (!isBool()) wrongType(Type::Boolean, type());
  return std::get<bool>(v_);
}
const PlistValue::Array& PlistValue::asArray() const {
  if (!isArray()) wrongType(Type::Array, type());
  return std::get<Array>(v_);
}
PlistValue::Array& PlistValue::asArray() {
  if (!isArray()) wrongType(Type::Array, type());
  return std::get<Array>(v_);
}
const PlistValue::Dict& PlistValue::asDict() const {
  if (!isDict()) wrongType(Type::Dict, type());
  return std::get<Dict>(v_);
}
PlistValue::Dict& PlistValue::asDict() {
  if (!isDict()) wrongType(Type::Dict, type());
  return std::get<Dict>(v_);
}

// Scans in order. The pointer leads into this dict's vector and is invalid once an entry is added.
const PlistValue* PlistValue::find(std::string_view key) const {
  if (!isDict()) return nullptr;
  for (const auto& [k, v] : std::get<Dict>(v_)) {
    if (k == key) return &v;
  }
  return nullptr;
}

// Throws through asDict when this is not a dict. An existing key keeps its place and a new one
// goes last. The returned reference holds until the dict next grows.
PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
  Dict& d = asDict();
  for (auto& [k, v] : d) {
    if (k == key) {
      v = std::move(value);
      return v;
    }
  }
  d.emplace_back(key, std::move(value));
  return d.back().second;
}

PlistValue& PlistValue::push(PlistValue value) {
  Array& a = asArray();
  a.push_back(std::move(value));
  return a.back();
}

PlistValue parsePlist(std::string_view xml, const std::string& label) {
  pugi::xml_document doc;
  // Keep a string that holds only blanks ("<string> </string>") as it is.
  unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  // load_buffer works on its own copy and takes a length, so `xml` need not end in a null byte.
  // The encoding is fixed to UTF-8, not guessed.
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!result) {
    throw PlistError(label + ": not valid XML at byte " + std::to_string(result.offset) + " (" +
                     result.description() + ")");
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "plist") {
    throw PlistError(label + ": not a property list (the root element is <" + std::string(root.name()) + ">)");
  }
  Reader reader(label);
  auto items = reader.elements(root, "");
  if (items.size() != 1) reader.fail("", "<plist> must hold exactly one value");
  return reader.value(items[0], "", 1);
}

PlistValue loadPlist(const std::string& path) {
  auto text = FileUtils::instance().getStringFromFile(path);
  if (!text) throw PlistError(path + ": file not found");
  return parsePlist(*text, path);
}

std::string writePlist(const PlistValue& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  writeValue(out, root, 0);
  out += "</plist>\n";
  return out;
}

}  // namespace engine::plist
