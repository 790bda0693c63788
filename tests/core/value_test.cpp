/*
 * Checks core::Value from the caller's side: typed reads and fallbacks, how nil entries count,
 * shared tables against deep copies, and equality. Each test builds its own values through
 * operator[], set, push or the list and record builders, then reads them back, so no state passes
 * between tests. Copying a Value shares its table, and the deep copy test relies on that to build
 * shared and cyclic graphs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Value.h"

namespace {

using core::Value;

TEST(ValueTest, BuildsAndReadsRecords) {
  Value rec = Value::newTable();
  rec["money"] = 100;
  rec["name"] = "澜川";
  rec["alive"] = true;
  rec["list"][1] = "a";  // a missing entry becomes a table on use
  rec["list"][2] = "b";
  rec["ratio"] = 0.25;

  EXPECT_EQ(rec.getNumber("money"), 100.0);
  EXPECT_EQ(rec.getInt("money"), 100);
  // Typed getters don't round: 100 reads both as a number and as an integer, while 0.25 gives no
  // integer at all.
  EXPECT_EQ(rec.getInt("ratio"), std::nullopt) << "a fraction is not a whole number";
  EXPECT_EQ(rec.getString("name"), "澜川");
  EXPECT_EQ(rec.getBool("alive"), true);
  EXPECT_TRUE(rec.hasTable("list"));
  EXPECT_EQ(rec["list"].length(), 2u);
  EXPECT_EQ(rec["list"].getString(2), "b");

  // Wrong kinds and absent keys read as nullopt or the fallback.
  EXPECT_EQ(rec.getNumber("name"), std::nullopt);
  EXPECT_EQ(rec.getString("missing"), std::nullopt);
  EXPECT_EQ(rec.numberOr("missing", 7), 7);
  EXPECT_EQ(rec.stringOr("money", "x"), "x");
  EXPECT_EQ(rec.boolOr("alive", false), true);
  EXPECT_THROW(rec["name"].asNumber(), std::logic_error);
  EXPECT_THROW(rec["name"][1] = 2, std::logic_error) << "a string cannot become a table";

  // The const reference picks the const operator[]; indexing rec directly would leave a nil slot
  // behind.
  const Value& view = rec;
  EXPECT_TRUE(view["nothing"]["deeper"].isNil()) << "const reads never create entries";
  EXPECT_FALSE(rec.has("nothing"));
}

TEST(ValueTest, NilEntriesCountAsAbsent) {
  Value t = Value::list({"a", "b", "c"});
  EXPECT_EQ(t.length(), 3u);
  t.set(2, Value());
  EXPECT_EQ(t.length(), 1u) << "a list ends at its first gap";
  // Size counts the entries that are not nil wherever they stand, so slots 1 and 3 give 2 although
  // the length is 1.
  EXPECT_EQ(t.table().size(), 2u);

  Value u = Value::newTable();
  (void)u["probe"];  // leaves a nil slot behind
  EXPECT_EQ(u.table().size(), 0u);
  EXPECT_EQ(u, Value::newTable());

  Value list = Value::newTable();
  list.push(1);
  list.push(2);
  EXPECT_EQ(list, Value::list({1, 2}));
}

TEST(ValueTest, TablesAreSharedAndDeepCopiesAreNot) {
  Value inner = Value::record({{"hp", 10}});
  Value rec = Value::newTable();
  rec["a"] = inner;
  rec["b"] = inner;
  rec["self"] = rec;  // a cycle

  inner["hp"] = 20;
  EXPECT_EQ(rec["a"].getNumber("hp"), 20) << "copies of a Value share its table";

  Value copy = rec.deepCopy();
  // Both sides contain themselves through "self", so the comparison has to end on a cycle.
  EXPECT_EQ(copy, rec);
  EXPECT_NE(copy["a"].tablePtr(), rec["a"].tablePtr());
  EXPECT_EQ(copy["a"].tablePtr(), copy["b"].tablePtr()) << "shared tables stay shared in the copy";
  EXPECT_EQ(copy["self"].tablePtr(), copy.tablePtr()) << "a cycle stays a cycle";
  copy["a"]["hp"] = 30;
  EXPECT_EQ(rec["a"].getNumber("hp"), 20);
  EXPECT_FALSE(copy == rec);
  // Each table holds a shared pointer to itself through "self", so its count can't reach zero
  // until that entry is erased.
  rec.erase("self");  // let the tables go
  copy.erase("self");
}

TEST(ValueTest, EqualityIsDeepAndKindStrict) {
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_FALSE(Value(1) == Value("1"));
  EXPECT_FALSE(Value(true) == Value(1));
  EXPECT_FALSE(Value::list({1}) == Value::record({{"1", 1}})) << "key 1 and key \"1\" differ";
  auto handle = std::make_shared<int>(3);
  // Opaque values compare by the handle they hold: two separate ints equal to 3 are different.
  EXPECT_EQ(Value::opaque(handle), Value::opaque(handle));
  EXPECT_FALSE(Value::opaque(handle) == Value::opaque(std::make_shared<int>(3)));
}

}  // namespace
