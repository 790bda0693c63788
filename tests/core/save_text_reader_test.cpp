/*
 * Checks parseSaveText(), which reads a save written as a small Lua chunk, "local SaveDatas =
 * {...}" followed by "return SaveDatas", and takes it as plain data. The tests start with a round
 * trip through getSaveText(), go on to free whitespace and a long table of refused texts, and end
 * with error positions, limits and less common forms. A failed parse gives an empty result and
 * fills a SaveTextError with kind, line, column and message.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "core/SaveText.h"

namespace {

using core::Value;

std::string wrap(const std::string& table) { return "local SaveDatas = " + table + "\nreturn SaveDatas"; }

// A record with every kind of entry the writer makes.
Value richRecord() {
  Value rec = Value::newTable();
  rec["money"] = 1250;
  rec["ratio"] = -0.125;
  // The smallest positive double and, next to it, the largest. Both have to be written out in
  // plain digits, because the reader refuses exponents.
  rec["tiny"] = 5e-324;
  rec["huge"] = DBL_MAX;
  rec["negativeWhole"] = -42;
  rec["name"] = "墨云衡 \"松岚\"\\\n\r\t";
  rec["on"] = true;
  rec["off"] = false;
  rec["empty"] = Value::newTable();
  rec["list"] = Value::list({"a", 2, Value::list({3})});
  // Number keys with gaps next to the string key "1", which must come back as a string and not as
  // the number 1.
  rec["sparse"][-3] = "minus three";
  rec["sparse"][100] = "hundred";
  rec["sparse"]["1"] = "string one";
  rec["odd key \"\\\n"] = 1;
  // rec is table 1 and "deep" is table 2. Levels 3 to 19 add 17 more, so the leaf sits in the
  // deepest table that still fits.
  Value cur = rec["deep"];
  for (int level = 3; level <= 19; ++level) cur = cur["next"];  // the 19th table
  cur["leaf"] = "bottom";
  return rec;
}

TEST(SaveTextReaderTest, WriterOutputReadsBackEqual) {
  const Value rec = richRecord();
  auto text = core::table::getSaveText(rec);
  ASSERT_TRUE(text);
  core::SaveTextError err;
  auto back = core::parseSaveText(*text, &err);
  ASSERT_TRUE(back) << err.describe();
  EXPECT_EQ(*back, rec);
  // Equal text on the second pass shows that key order and number format do not depend on how the
  // table was built.
  EXPECT_EQ(core::table::getSaveText(*back), text) << "and writes the same text again";
}

TEST(SaveTextReaderTest, WhitespaceIsFree) {
  const Value expected = Value::record({{"a", 1}, {"b", Value::list({"x"})}});
  // In order: the writer's own layout, the same with a final line break, CRLF with tabs and tight
  // brackets, and a single line with blanks inside the brackets and none before "return".
  const char* texts[] = {
      "local SaveDatas = {\n    [\"a\"] = 1,\n    [\"b\"] = {\n        [1] = \"x\",\n    },\n}\nreturn SaveDatas",
      "local SaveDatas = {\n    [\"a\"] = 1,\n    [\"b\"] = {\n        [1] = \"x\",\n    },\n}\nreturn SaveDatas\n",
      "local SaveDatas = {\r\n\t[\"a\"] = 1,\r\n[\"b\"]={[1]=\"x\",},\r\n}\r\nreturn SaveDatas\r\n",
      "  local   SaveDatas={[ \"a\" ] =1 , [\"b\"]={ [ 1 ]=\"x\" ,} ,}return SaveDatas",
  };
  for (const char* text : texts) {
    core::SaveTextError err;
    auto v = core::parseSaveText(text, &err);
    ASSERT_TRUE(v) << text << "\n" << err.describe();
    EXPECT_EQ(*v, expected) << text;
  }
}

// Many of these are valid Lua. They are refused because the reader accepts little more than the
// writer's own forms: double-quoted strings, plain decimal numbers, bracketed keys, and a comma
// after the last entry too. A duplicate key is an error here, where Lua would let the later one
// win.
TEST(SaveTextReaderTest, RejectsEverythingButData) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Two cases rest on size. 400 nines exceed the largest double, which has 309 digits, and the
  // 20-digit key exceeds a 64-bit integer.
  const Case cases[] = {
      {"empty text", ""},
      {"code instead of a table", "local SaveDatas = os.execute(\"rm -rf /\")\nreturn SaveDatas"},
      {"a call as value", wrap("{\n    [\"a\"] = print(\"x\"),\n}")},
      {"a function as value", wrap("{\n    [\"a\"] = function() end,\n}")},
      {"concatenation", wrap("{\n    [\"a\"] = \"x\" .. \"y\",\n}")},
      {"arithmetic", wrap("{\n    [\"a\"] = 1 + 2,\n}")},
      {"a variable as value", wrap("{\n    [\"a\"] = SaveDatas,\n}")},
      {"nil", wrap("{\n    [\"a\"] = nil,\n}")},
      {"escape \\t", wrap("{\n    [\"a\"] = \"\\t\",\n}")},
      {"decimal escape", wrap("{\n    [\"a\"] = \"\\065\",\n}")},
      {"hex escape", wrap("{\n    [\"a\"] = \"\\x41\",\n}")},
      {"escaped line break", wrap("{\n    [\"a\"] = \"\\\nb\",\n}")},
      {"raw line break in a string", wrap("{\n    [\"a\"] = \"a\nb\",\n}")},
      {"single quotes", wrap("{\n    [\"a\"] = 'x',\n}")},
      {"long string", wrap("{\n    [\"a\"] = [[x]],\n}")},
      {"unfinished string", "local SaveDatas = {\n    [\"a\"] = \"x"},
      {"hex number", wrap("{\n    [\"a\"] = 0x10,\n}")},
      {"exponent", wrap("{\n    [\"a\"] = 1e5,\n}")},
      {"inf", wrap("{\n    [\"a\"] = inf,\n}")},
      {"minus inf", wrap("{\n    [\"a\"] = -inf,\n}")},
      {"nan", wrap("{\n    [\"a\"] = nan,\n}")},
      {"leading dot", wrap("{\n    [\"a\"] = .5,\n}")},
      {"trailing dot", wrap("{\n    [\"a\"] = 5.,\n}")},
      {"plus sign", wrap("{\n    [\"a\"] = +5,\n}")},
      {"number too large", wrap("{\n    [\"a\"] = " + std::string(400, '9') + ",\n}")},
      {"bare key", wrap("{\n    a = 1,\n}")},
      {"item without key", wrap("{\n    1,\n}")},
      {"fractional key", wrap("{\n    [1.5] = 1,\n}")},
      {"key out of range", wrap("{\n    [99999999999999999999] = 1,\n}")},
      {"boolean key", wrap("{\n    [true] = 1,\n}")},
      {"table key", wrap("{\n    [{}] = 1,\n}")},
      {"duplicate key", wrap("{\n    [1] = 1,\n    [1] = 2,\n}")},
      {"missing comma", wrap("{\n    [1] = 1\n}")},
      {"semicolon separator", wrap("{\n    [1] = 1;\n}")},
      {"comment", "local SaveDatas = {\n    -- note\n}\nreturn SaveDatas"},
      {"wrong name", "local Other = {\n}\nreturn Other"},
      {"global assignment", "SaveDatas = {\n}\nreturn SaveDatas"},
      {"missing trailer", "local SaveDatas = {\n}"},
      {"returns something else", "local SaveDatas = {\n}\nreturn os"},
      {"trailing code", "local SaveDatas = {\n}\nreturn SaveDatas\nos.exit()"},
      {"trailing semicolon", "local SaveDatas = {\n}\nreturn SaveDatas;"},
      {"second statement", "local SaveDatas = {\n}\nSaveDatas.x = 1\nreturn SaveDatas"},
      {"glued words", "localSaveDatas = {\n}\nreturn SaveDatas"},
      {"unfinished table", "local SaveDatas = {\n    [1] = {\n"},
      {"byte order mark", "\xEF\xBB\xBFlocal SaveDatas = {\n}\nreturn SaveDatas"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a line or message left by an earlier failure cannot satisfy the
    // checks.
    core::SaveTextError err;
    EXPECT_FALSE(core::parseSaveText(c.text, &err)) << c.what;
    EXPECT_EQ(err.kind, core::SaveTextError::Kind::Syntax) << c.what;
    EXPECT_GE(err.line, 1) << c.what;
    EXPECT_FALSE(err.message.empty()) << c.what;
  }
}

TEST(SaveTextReaderTest, ErrorsNameLineAndColumn) {
  core::SaveTextError err;
  EXPECT_FALSE(core::parseSaveText(wrap("{\n    [\"ok\"] = 1,\n    [\"a\"] = \"\\q\",\n}"), &err));
  EXPECT_EQ(err.describe(), "line 3, column 15: unknown escape \\q");

  // The position is that of the second key's opening bracket, not of its value.
  EXPECT_FALSE(core::parseSaveText(wrap("{\n    [1] = 1,\n    [1] = 2,\n}"), &err));
  EXPECT_EQ(err.line, 3);
  EXPECT_EQ(err.column, 5);
  EXPECT_NE(err.message.find("duplicate key 1"), std::string::npos);
}

TEST(SaveTextReaderTest, NestingAndSizeLimits) {
  // Makes `levels` tables on one line: nested(3) is {[1]={[1]={},},}. With no line breaks, the
  // column tells how deep the reader got.
  auto nested = [](int levels) {
    std::string open, close;
    for (int i = 1; i < levels; ++i) {
      open += "{[1]=";
      close = ",}" + close;
    }
    return wrap(open + "{}" + close);
  };
  core::SaveTextError err;
  EXPECT_TRUE(core::parseSaveText(nested(19), &err)) << err.describe();
  EXPECT_FALSE(core::parseSaveText(nested(20), &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::Syntax);
  // Each outer table adds the five characters {[1]= before the next brace, so the 20th brace is at
  // 19 + 95 = 114.
  EXPECT_EQ(err.column, 19 + 5 * 19) << "at the brace of the 20th table";
  EXPECT_FALSE(core::parseSaveText(nested(5000), &err)) << "deep nesting is refused, not recursed into";

  // Apart from its length this text is valid, so size is the sole reason to refuse it. The padding
  // alone equals the limit and the words around it go over.
  std::string big = "local SaveDatas = {\n" + std::string(core::SAVE_TEXT_MAX_BYTES, ' ') + "}\nreturn SaveDatas";
  EXPECT_FALSE(core::parseSaveText(big, &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::TooLarge);
}

TEST(SaveTextReaderTest, ReadsTheFormsOfOlderSaves) {
  // Negative whole numbers and keys, a leading minus on a fraction, raw bytes
  // of any kind inside strings.
  core::SaveTextError err;
  // C++ has already turned \x01 and \t into raw bytes here, so the reader meets a real tab, not
  // the two-character \t escape it refuses. The three bytes after it are the UTF-8 form of 关.
  auto v = core::parseSaveText(
      wrap("{\n    [-2] = -7,\n    [\"f\"] = -0.5,\n    [\"s\"] = \"\x01\t\xE5\x85\xB3\",\n    [\"z\"] = -0,\n}"),
      &err);
  ASSERT_TRUE(v) << err.describe();
  EXPECT_EQ((*v)[-2].asNumber(), -7);
  EXPECT_EQ((*v)["f"].asNumber(), -0.5);
  EXPECT_EQ((*v)["s"].asString(), "\x01\t关");
  EXPECT_EQ((*v)["z"].asNumber(), 0);
}

}  // namespace
