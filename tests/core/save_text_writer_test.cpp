/*
 * Checks the path from a Value to a save file. getTableStr() renders a table with sorted keys and
 * four-blank indents, getSaveText() wraps that into the full chunk, and save() puts it into a
 * file. getTableStr() drops a bad number, a table too deep or a cycle and counts the loss in a
 * SaveWriteReport, while getSaveText() gives nothing for such a table. The reader is used to
 * confirm that what was written comes back equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/SaveText.h"
#include "engine/FileUtils.h"
#include "log_capture.h"

namespace {

using core::Value;
namespace table = core::table;

// The marker makes a refused write show up as a readable mismatch instead of reading an empty
// optional.
std::string tableText(const Value& v) { return table::getTableStr(v).value_or("<nothing>"); }

// A chain of `n` nested tables: {["next"] = {["next"] = ...}}.
Value chain(int n) {
  // chain(1) is one empty table, and the loop adds n - 1 more below it. Copies of a Value share
  // their table, so growing `cur` grows what `top` holds.
  Value top = Value::newTable();
  Value cur = top;
  for (int i = 1; i < n; ++i) {
    Value next = Value::newTable();
    cur["next"] = next;
    cur = next;
  }
  return top;
}

// Ends by itself: reading "next" where there is none gives a value that is not a table, so an
// empty table counts as 1.
int depthOf(const Value& v) { return v.isTable() ? 1 + depthOf(v["next"]) : 0; }

TEST(SaveTextWriterTest, RecordFileHasTheExactText) {
  Value rec = Value::record({{"count", 3}, {"allDone", 0}});
  // Keys come out sorted, not in the order given, and no line break follows the last word.
  EXPECT_EQ(table::getSaveText(rec),
            "local SaveDatas = {\n"
            "    [\"allDone\"] = 0,\n"
            "    [\"count\"] = 3,\n"
            "}\n"
            "return SaveDatas");
}

TEST(SaveTextWriterTest, KeyOrderIndentationAndNesting) {
  Value t = Value::newTable();
  t[10] = "ten";
  t[2] = "two";
  t[-1] = "minus";
  t["b"] = "B";
  t["a"] = "A";
  t["B"] = "upper";  // byte order: upper case before lower case
  t["empty"] = Value::newTable();
  t["list"] = Value::list({"x", true, false});
  // Number keys come first and are ordered by value, so 2 stands before 10, where a text sort
  // would turn them round. String keys follow in byte order. An empty table still takes two lines.
  EXPECT_EQ(tableText(t),
            "{\n"
            "    [-1] = \"minus\",\n"
            "    [2] = \"two\",\n"
            "    [10] = \"ten\",\n"
            "    [\"B\"] = \"upper\",\n"
            "    [\"a\"] = \"A\",\n"
            "    [\"b\"] = \"B\",\n"
            "    [\"empty\"] = {\n"
            "    },\n"
            "    [\"list\"] = {\n"
            "        [1] = \"x\",\n"
            "        [2] = true,\n"
            "        [3] = false,\n"
            "    },\n"
            "}");
}

TEST(SaveTextWriterTest, StringsAreEscaped) {
  Value t = Value::newTable();
  t["q\"k\\"] = "say \"hi\"\\\n\r\t澜川";
  // Quote, backslash, line feed and carriage return are escaped, in keys as well as values. The
  // tab stays raw, and it has to, since the reader refuses \t as an escape.
  EXPECT_EQ(tableText(t), "{\n    [\"q\\\"k\\\\\"] = \"say \\\"hi\\\"\\\\\\n\\r\t澜川\",\n}");
}

TEST(SaveTextWriterTest, NumbersKeepTheirValue) {
  struct Case {
    double value;
    const char* text;
  };
  // No exponent may appear, however small or large the number. Minus zero is written as 0, which
  // still compares equal on the way back. The last literal, 2^53 + 1, has no double of its own and
  // is already ...992 before the writer sees it.
  const Case cases[] = {
      {7, "7"},
      {7.0, "7"},
      {-2, "-2"},
      {2.75, "2.75"},
      {-2.75, "-2.75"},
      {99.9, "99.9"},
      {-0.5, "-0.5"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {1.0 / 3, "0.3333333333333333"},
      {1e20, "100000000000000000000"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const Case& c : cases) {
    Value t = Value::newTable();
    t[1] = c.value;
    EXPECT_EQ(tableText(t), std::string("{\n    [1] = ") + c.text + ",\n}") << c.text;
    auto back = core::parseSaveText(*table::getSaveText(t));
    ASSERT_TRUE(back) << c.text;
    // Exact comparison on purpose: the digits written must lead back to the same double, also for
    // 1/3.
    EXPECT_EQ((*back)[1].asNumber(), c.value) << c.text;
  }
}

TEST(SaveTextWriterTest, UnsavableValuesAreLeftOut) {
  Value t = Value::newTable();
  // An opaque value has no text form. Its entry is skipped and the rest of the table is still
  // written.
  t["fn"] = Value::opaque(std::make_shared<int>(1));
  t["kept"] = 1;
  EXPECT_EQ(tableText(t), "{\n    [\"kept\"] = 1,\n}");
  EXPECT_EQ(table::getTableStr(Value(3)), std::nullopt) << "not a table";

  // A number with no text is left out, and the save is refused.
  coretest::LogCapture log;
  t["bad"] = std::numeric_limits<double>::quiet_NaN();
  core::SaveWriteReport report;
  // The partial text is still returned, so a caller of getTableStr() has to look at the report to
  // learn that something was lost.
  EXPECT_EQ(table::getTableStr(t, 20, {}, &report), "{\n    [\"kept\"] = 1,\n}");
  EXPECT_EQ(report.badNumbers, 1);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(table::getSaveText(t), std::nullopt);
}

TEST(SaveTextWriterTest, DepthRuleLeavesDeepTablesOut) {
  coretest::LogCapture log;
  core::SaveWriteReport report;
  auto text = table::getTableStr(chain(25), 20, {}, &report);
  ASSERT_TRUE(text);
  // Wrapped by hand, because getSaveText() would refuse a chain this deep.
  auto back = core::parseSaveText("local SaveDatas = " + *text + "\nreturn SaveDatas");
  ASSERT_TRUE(back);
  EXPECT_EQ(depthOf(*back), 19) << "the first 19 tables are written";
  // One drop and not six: the 20th table is left out together with the five below it, which are
  // not visited.
  EXPECT_EQ(report.depthDrops, 1);
  ASSERT_EQ(log.errors().size(), 1u);
  // rfind with start 0 tests for a prefix, so the text after "table: " is left open.
  EXPECT_EQ(log.errors()[0].rfind("Error\t待存储table超过可允许的table深度\ttable: ", 0), 0u) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("\t20"), std::string::npos);

  EXPECT_TRUE(table::getSaveText(chain(19))) << "19 levels fit";
  EXPECT_EQ(table::getSaveText(chain(20)), std::nullopt) << "a save that loses a table is refused";
  // A limit of n keeps n - 1 levels: 20 keeps 19, 3 keeps 2, and 1 keeps none, so there is no text
  // at all.
  EXPECT_EQ(table::getTableStr(chain(3), 3), "{\n    [\"next\"] = {\n    },\n}") << "limit 3 keeps two levels";
  EXPECT_EQ(table::getTableStr(Value::newTable(), 1), std::nullopt) << "limit 1 leaves not even the top table";
}

TEST(SaveTextWriterTest, CycleRuleLeavesSelfContainingTablesOut) {
  coretest::LogCapture log;
  Value t = Value::record({{"a", 1}, {"z", 2}});
  t["m"] = t;
  core::SaveWriteReport report;
  // The entries on both sides of the dropped key are written, so a cycle costs just the entry that
  // closes it.
  EXPECT_EQ(table::getTableStr(t, 20, {}, &report), "{\n    [\"a\"] = 1,\n    [\"z\"] = 2,\n}");
  EXPECT_EQ(report.cycleDrops, 1);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.errors()[0].rfind("Error\t无法继续存储，table中包含循环引用，\ttable: ", 0), 0u);
  EXPECT_EQ(table::getSaveText(t), std::nullopt);
  // Takes out the entry that closes the loop, so t no longer contains itself when the test ends.
  t.erase("m");

  // A table reached along two paths without a cycle is written at both.
  Value shared = Value::list({5});
  Value two = Value::newTable();
  two["x"] = shared;
  two["y"] = shared;
  EXPECT_EQ(tableText(two), "{\n    [\"x\"] = {\n        [1] = 5,\n    },\n    [\"y\"] = {\n        [1] = 5,\n    },\n}");

  // The cycle test comes before the depth test.
  log.lines.clear();
  Value deep = chain(2);
  deep["next"]["back"] = deep;
  // With limit 3 two levels are written, and "back" would be the third. It breaks both rules, so
  // the logged message shows which test ran first.
  table::getTableStr(deep, 3);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("循环引用"), std::string::npos);
  deep.erase("next");
}

TEST(SaveTextWriterTest, EntryFormatterReplacesLines) {
  // The formatter gets the indent, the key already in its bracketed form and the value's text, and
  // returns the whole line with its line break. Returning nullopt falls back to the normal line
  // and does not drop the entry.
  core::FuncSaveItem upper = [](const std::string& tab, const std::string& key,
                                const std::string& value) -> std::optional<std::string> {
    if (key == "[\"skip\"]") return std::nullopt;
    return tab + key + "=" + value + ";\n";
  };
  Value t = Value::record({{"a", 1}, {"skip", 2}});
  EXPECT_EQ(table::getTableStr(t, 20, upper), "{\n    [\"a\"]=1;\n    [\"skip\"] = 2,\n}");
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built from seed and test name, so the tests have separate folders. A later run with the same
    // seed gets the same name, which is why leftovers are removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("quelt_core_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  static std::string contents(const std::string& p) {
    // Binary mode, so the bytes are compared as they lie on disk, without line-end translation.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::filesystem::path dir_;
};

TEST_F(SaveFileTest, SaveWritesTheTextAndReadsBackEqual) {
  Value rec = Value::record({{"money", 1250}, {"name", "铖野\n\"砚舟\""}, {"ratio", 0.75}});
  // Covers a record inside a list and an empty table as a list item.
  rec["generals"] = Value::list({Value::record({{"uid", "澜川"}, {"level", 12}}), Value::newTable()});
  const std::string file = path("save11.txt");
  ASSERT_TRUE(table::save(rec, file));
  EXPECT_EQ(contents(file), *table::getSaveText(rec));
  auto back = core::readSaveFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, rec);
}

// Three reasons for a refusal are tried on one file: too deep, cyclic and not a table. Each has to
// be found before the old content is replaced, or a failed save would cost the player the last
// good one.
TEST_F(SaveFileTest, RefusedSaveLeavesTheOldFileIntact) {
  const std::string file = path("save2.txt");
  ASSERT_TRUE(table::save(Value::record({{"old", 1}}), file));
  const std::string before = contents(file);
  coretest::LogCapture log;
  EXPECT_FALSE(table::save(chain(30), file));
  EXPECT_EQ(contents(file), before);
  Value cyclic = Value::newTable();
  cyclic["me"] = cyclic;
  EXPECT_FALSE(table::save(cyclic, file));
  EXPECT_EQ(contents(file), before);
  cyclic.erase("me");
  EXPECT_FALSE(table::save(Value("text"), file));
  EXPECT_EQ(contents(file), before);
}

TEST_F(SaveFileTest, ReadingReportsMissingOversizedAndInvalidFiles) {
  coretest::LogCapture log;
  core::SaveTextError err;
  EXPECT_FALSE(core::readSaveFile(path("save13.txt"), &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::Missing);

  {
    // The inner block closes the stream, so the data is on file before the reader opens it.
    std::ofstream big(path("big.txt"), std::ios::binary);
    big << "local SaveDatas = {\n";
    std::string pad(1024, ' ');
    // Because of <= the loop writes one block more than the whole blocks in the limit, so the
    // padding alone exceeds it, also when the limit is no multiple of 1024.
    for (std::size_t i = 0; i <= core::SAVE_TEXT_MAX_BYTES / pad.size(); ++i) big << pad;
    big << "}\nreturn SaveDatas";
  }
  EXPECT_FALSE(core::readSaveFile(path("big.txt"), &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::TooLarge);

  {
    std::ofstream bad(path("bad.txt"), std::ios::binary);
    bad << "local SaveDatas = {\n    [\"a\"] = os.exit(),\n}\nreturn SaveDatas";
  }
  EXPECT_FALSE(core::readSaveFile(path("bad.txt"), &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::Syntax);
  EXPECT_EQ(err.line, 2);
  // Points at the "o" of os.exit, the first character that cannot begin a value.
  EXPECT_EQ(err.column, 13);
}

}  // namespace
