/*
 * Turns a table into save text and parses such text back. TableWriter walks the tables
 * recursively, leaves out entries it cannot write and counts cycles, excess depth and bad numbers
 * in a report; getSaveText() adds the fixed lead-in and trailer only if that report is complete.
 * In the other direction parseSaveText() runs Reader, whose methods advance one shared position
 * and throw SyntaxError at the first mismatch, which is then turned into a line and column. The
 * writer and the reader share one grammar, so a change to either needs its match in the other.
 */
#include "core/SaveText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/Log.h"

namespace core {
namespace {

constexpr std::string_view LEAD_IN = "local SaveDatas = ";
constexpr std::string_view TRAILER = "\nreturn SaveDatas";

// Quotes, backslashes and line breaks are escaped because readString() would end or refuse the
// string at a raw one. Other bytes are copied unchanged.
void appendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  out += '"';
}

// Whole numbers come out as whole decimals ("7"), other numbers in the
// shortest fixed-point form that reads back to the same double ("2.75").
bool appendNumber(std::string& out, double d) {
  // Infinity and NaN have no form that readNumber() accepts, so they are refused here.
  if (!std::isfinite(d)) return false;
  if (d == 0) {  // also -0: the text has no negative zero
    out += '0';
    return true;
  }
  // Large enough for any finite double in fixed notation: the largest has 309 digits before the
  // point, and 5e-324 takes 326 characters.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  out.append(buf, r.ptr);
  return true;
}

std::string tableName(const Value& tb) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "table: %p", static_cast<const void*>(tb.tablePtr().get()));
  return buf;
}

// Writes one table tree. marked_ holds just the tables on the path from the top to the current
// one, so a table shared by two branches is written twice, while one that contains itself is
// dropped at the inner occurrence. The constructor arguments other than the limit are kept as
// references and must outlive the writer.
class TableWriter {
 public:
  TableWriter(const Value& top, int limit, const FuncSaveItem& formatter, SaveWriteReport& report)
      : top_(top), limit_(limit), formatter_(formatter), report_(report) {}

  // Appends the text of `t` at `level`; false (and nothing appended) when the
  // table is left out.
  bool writeTable(const Table& t, int level, std::string& out) {
    if (marked_.count(&t)) {
      logDrop("无法继续存储，table中包含循环引用，");
      ++report_.cycleDrops;
      return false;
    }
    marked_.insert(&t);
    // The top table is level 1 and a level must stay below the limit: with a limit of 3, levels 1
    // and 2 are written and a table at level 3 is dropped.
    if (level >= limit_) {
      logDrop("待存储table超过可允许的table深度");
      ++report_.depthDrops;
      // The mark must go on this exit too, or the same table met later on another branch would be
      // reported as a cycle.
      marked_.erase(&t);
      return false;
    }
    out += "{\n";
    // Entries are indented four spaces per level and the closing brace one level less: at level 2,
    // eight and four.
    const std::string tab(4 * static_cast<std::size_t>(level), ' ');
    t.forEach([&](const TableKey& key, const Value& value) { writeEntry(tab, key, value, level, out); });
    out.append(4 * static_cast<std::size_t>(level - 1), ' ');
    out += '}';
    marked_.erase(&t);
    return true;
  }

 private:
  void writeEntry(const std::string& tab, const TableKey& key, const Value& value, int level, std::string& out) {
    // Opaque values are passed over without a log line or a count in the report.
    if (value.isOpaque()) return;
    const std::size_t start = out.size();
    out += tab;
    const std::size_t keyStart = out.size();
    out += '[';
    if (key.isInt()) {
      out += std::to_string(key.asInt());
    } else {
      appendEscaped(out, key.asString());
    }
    out += ']';
    const std::size_t keyEnd = out.size();
    out += " = ";
    const std::size_t valueStart = out.size();
    if (!writeValue(key, value, level, out)) {
      // Takes back the indent and key already appended, so a refused value leaves no half entry
      // and the table goes on with its next one.
      out.resize(start);
      return;
    }
    // The formatter gets the key with its brackets and the finished value, nested tables included.
    // Its result replaces the whole entry, so it must supply its own indent, comma and line break;
    // no result keeps the default line.
    if (formatter_) {
      std::string keyText = out.substr(keyStart, keyEnd - keyStart);
      std::string valueText = out.substr(valueStart);
      if (auto line = formatter_(tab, keyText, valueText)) {
        out.resize(start);
        out += *line;
        return;
      }
    }
    out += ",\n";
  }

  bool writeValue(const TableKey& key, const Value& value, int level, std::string& out) {
    switch (value.type()) {
      case Value::Type::Number:
        if (appendNumber(out, value.asNumber())) return true;
        engine::logError("Error\t无法存储的数值\t", describeKey(key), "\t", tableName(top_));
        ++report_.badNumbers;
        return false;
      case Value::Type::String: appendEscaped(out, value.asString()); return true;
      case Value::Type::Boolean: out += value.asBool() ? "true" : "false"; return true;
      case Value::Type::Table: return writeTable(value.table(), level + 1, out);
      default: return false;
    }
  }

  void logDrop(const char* message) { engine::logError("Error\t", message, "\t", tableName(top_), "\t", limit_); }

  const Value& top_;
  int limit_;
  const FuncSaveItem& formatter_;
  SaveWriteReport& report_;
  std::unordered_set<const Table*> marked_;
};

}  // namespace

namespace table {

// Writing starts at level 1, so a tbDeep of 1 or less drops the top table itself and gives no
// text. Counts are added to the caller's report, which is not cleared first.
std::optional<std::string> getTableStr(const Value& tb, int tbDeep, const FuncSaveItem& funcSaveItem,
                                       SaveWriteReport* report) {
  if (!tb.isTable()) return std::nullopt;
  SaveWriteReport local;
  SaveWriteReport& rep = report ? *report : local;
  TableWriter writer(tb, tbDeep, funcSaveItem, rep);
  std::string out;
  if (!writer.writeTable(tb.table(), 1, out)) return std::nullopt;
  return out;
}

std::optional<std::string> getSaveText(const Value& tb) {
  SaveWriteReport report;
  auto text = getTableStr(tb, DEFAULT_TABLE_DEPTH, {}, &report);
  // A text with dropped entries would still parse, so the loss has to be caught here; loading
  // could not notice it.
  if (!text || !report.complete()) return std::nullopt;
  std::string out;
  out.reserve(LEAD_IN.size() + text->size() + TRAILER.size());
  out += LEAD_IN;
  out += *text;
  out += TRAILER;
  return out;
}

}  // namespace table

std::string SaveTextError::describe() const {
  // Errors without a place show the message alone; placeError() gives syntax errors a line of at
  // least 1.
  if (line <= 0) return message;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

namespace {

// Carries a byte offset out of any depth of the reader; parseSaveText() catches it and works out
// the line from the offset.
class SyntaxError {
 public:
  std::size_t pos;
  std::string message;
};

// A recursive-descent reader of exactly the writer's grammar. Whitespace
// between tokens is free; everything else must be as the writer makes it.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  Value readFile() {
    skipSpace();
    word("local");
    if (!atSpace()) fail("expected a blank after 'local'");
    skipSpace();
    word("SaveDatas");
    skipSpace();
    expect('=');
    skipSpace();
    if (peek() != '{') fail("expected '{'");
    Value top = readTable(1);
    skipSpace();
    word("return");
    if (!atSpace()) fail("expected a blank after 'return'");
    skipSpace();
    word("SaveDatas");
    skipSpace();
    if (pos_ != s_.size()) fail("unexpected text after the end of the save");
    return top;
  }

 private:
  [[noreturn]] void fail(std::string message) const { throw SyntaxError{pos_, std::move(message)}; }
  [[noreturn]] void failAt(std::size_t pos, std::string message) const { throw SyntaxError{pos, std::move(message)}; }

  int peek() const { return byteAt(pos_); }
  static bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isDigit(int c) { return c >= '0' && c <= '9'; }
  static bool isWordChar(int c) {
    return isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  bool atSpace() const { return isSpace(peek()); }
  void skipSpace() {
    while (isSpace(peek())) ++pos_;
  }

  void expect(char c) {
    if (peek() != static_cast<unsigned char>(c)) fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  // Past the end this gives -1, which is no blank, digit or word character, so the scanning loops
  // stop there by themselves. The unsigned cast keeps a 0xFF byte from looking like the end.
  int byteAt(std::size_t i) const { return i < s_.size() ? static_cast<unsigned char>(s_[i]) : -1; }

  // A keyword, not followed by further letters ("SaveDatasX" is not "SaveDatas").
  void word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w || isWordChar(byteAt(pos_ + w.size())))
      fail("expected '" + std::string(w) + "'");
    pos_ += w.size();
  }

  Value readTable(int depth) {
    // Bounds the recursion through readValue(), and with it the stack that deeply nested text can
    // use. The top table counts as depth 1.
    if (depth > SAVE_TEXT_MAX_DEPTH) fail("tables nested deeper than " + std::to_string(SAVE_TEXT_MAX_DEPTH));
    expect('{');
    Value t = Value::newTable();
    Table& table = t.table();
    skipSpace();
    while (peek() != '}') {
      if (peek() < 0) fail("unfinished table");
      const std::size_t entryPos = pos_;
      expect('[');
      skipSpace();
      TableKey key = readKey();
      skipSpace();
      expect(']');
      skipSpace();
      expect('=');
      skipSpace();
      Value value = readValue(depth);
      skipSpace();
      // Required after the last entry too, since the writer's default line ends in a comma.
      expect(',');
      skipSpace();
      // The whole entry has been read by now, so the saved position puts the error at its opening
      // bracket.
      if (table.has(key)) failAt(entryPos, "duplicate key " + describeKey(key));
      table.set(key, std::move(value));
    }
    ++pos_;
    return t;
  }

  TableKey readKey() {
    int c = peek();
    if (c == '"') return TableKey(readString());
    if (c == '-' || isDigit(c)) {
      const std::size_t start = pos_;
      if (c == '-') ++pos_;
      if (!isDigit(peek())) fail("malformed number");
      while (isDigit(peek())) ++pos_;
      // Refuses keys such as 1.5 or 1e3, which would otherwise stop after the 1 and fail with a
      // less helpful message.
      if (peek() == '.' || isWordChar(peek())) fail("table keys must be whole numbers");
      std::int64_t k = 0;
      auto r = std::from_chars(s_.data() + start, s_.data() + pos_, k);
      // Digits alone do not make a key fit: 9223372036854775808 is one above the 64-bit maximum
      // and fails here.
      if (r.ec != std::errc() || r.ptr != s_.data() + pos_) failAt(start, "key out of range");
      return TableKey(k);
    }
    fail("expected a number or a string as key");
  }

  Value readValue(int depth) {
    int c = peek();
    if (c == '"') return Value(readString());
    if (c == '{') return readTable(depth + 1);
    if (c == '-' || isDigit(c)) return Value(readNumber());
    if (c == 't') {
      word("true");
      return Value(true);
    }
    if (c == 'f') {
      word("false");
      return Value(false);
    }
    fail("expected a value");
  }

  double readNumber() {
    const std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (!isDigit(peek())) fail("malformed number");
    while (isDigit(peek())) ++pos_;
    if (peek() == '.') {
      ++pos_;
      if (!isDigit(peek())) fail("malformed number");
      while (isDigit(peek())) ++pos_;
    }
    // The writer uses neither exponents nor hexadecimal, so 1e5, 0x1F and 1.2.3 all end here.
    if (peek() == '.' || isWordChar(peek())) fail("malformed number");
    double d = 0;
    auto r = std::from_chars(s_.data() + start, s_.data() + pos_, d, std::chars_format::fixed);
    // Well-formed digits can still exceed a double, such as a 1 followed by 400 zeros.
    if (r.ec != std::errc() || r.ptr != s_.data() + pos_ || !std::isfinite(d)) failAt(start, "number out of range");
    return d;
  }

  std::string readString() {
    expect('"');
    std::string out;
    for (;;) {
      int c = peek();
      if (c < 0) fail("unfinished string");
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c == '\n' || c == '\r') fail("line break inside a string");
      if (c == '\\') {
        ++pos_;
        int e = peek();
        switch (e) {
          case '\\': out += '\\'; break;
          case '"': out += '"'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          default: {
            // A printable byte is shown behind its backslash; others appear by number, so a
            // backslash before a raw tab reports "byte 9".
            std::string shown = e < 0 ? "at the end of the text" : (e >= 0x20 && e < 0x7f)
                                                                       ? std::string("\\") + static_cast<char>(e)
                                                                       : "byte " + std::to_string(e);
            fail("unknown escape " + shown);
          }
        }
        ++pos_;
        continue;
      }
      out += static_cast<char>(c);
      ++pos_;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

void placeError(std::string_view text, std::size_t pos, SaveTextError& err) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  err.line = line;
  err.column = column;
}

}  // namespace

std::optional<Value> parseSaveText(std::string_view text, SaveTextError* error) {
  SaveTextError local;
  SaveTextError& err = error ? *error : local;
  // Cleared first, so a reused error object holds nothing from an earlier call when parsing
  // succeeds.
  err = SaveTextError{};
  // A text of exactly the maximum size is still parsed.
  if (text.size() > SAVE_TEXT_MAX_BYTES) {
    err.kind = SaveTextError::Kind::TooLarge;
    err.message = "save text larger than " + std::to_string(SAVE_TEXT_MAX_BYTES) + " bytes";
    return std::nullopt;
  }
  try {
    return Reader(text).readFile();
  } catch (const SyntaxError& e) {
    err.kind = SaveTextError::Kind::Syntax;
    err.message = e.message;
    placeError(text, e.pos, err);
    return std::nullopt;
  }
}

}  // namespace core
