// The length of a table is kept instead of walked: it must still be exactly
// the number of items before the first missing or nil one, whatever was
// written, erased or left nil in between.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/Value.h"

namespace {

using core::Table;
using core::Value;

// The length as the definition says: walk 1, 2, 3 ... to the first gap.
std::size_t walkedLength(const Table& t) {
  std::size_t n = 0;
  while (!t.get(static_cast<std::int64_t>(n + 1)).isNil()) ++n;
  return n;
}

TEST(ValueLengthTest, EveryWayOfChangingATableKeepsTheBorder) {
  struct Step {
    const char* what;
    void (*apply)(Value&);
    std::size_t length;
  };
  const Step steps[] = {
      {"push three", [](Value& t) { t.push(1), t.push(2), t.push(3); }, 3},
      {"slot 4 read through operator[] stays nil", [](Value& t) { (void)t[4]; }, 3},
      {"slot 5 set past the gap", [](Value& t) { t[5] = "five"; }, 3},
      {"slot 4 filled through operator[] joins 5", [](Value& t) { t[4] = "four"; }, 5},
      {"nil written into slot 2 through operator[]", [](Value& t) { t[2] = Value(); }, 1},
      {"slot 2 set again", [](Value& t) { t.set(2, "two"); }, 5},
      {"slot 1 erased", [](Value& t) { t.erase(1); }, 0},
      {"slot 0 and -1 never count", [](Value& t) { t[0] = 0, t[-1] = -1; }, 0},
      {"slot 1 back", [](Value& t) { t[1] = 1; }, 5},
      {"string keys never count", [](Value& t) { t["6"] = 6, t["n"] = 1; }, 5},
      {"set nil on the last", [](Value& t) { t.set(5, Value()); }, 4},
      {"push fills the gap at the border", [](Value& t) { t.push("p"); }, 5},
      {"cleared", [](Value& t) { t.table().clear(); }, 0},
      {"push after clear", [](Value& t) { t.push("x"); }, 1},
  };
  Value t = Value::newTable();
  for (const Step& s : steps) {
    s.apply(t);
    EXPECT_EQ(t.length(), s.length) << s.what;
    EXPECT_EQ(t.length(), walkedLength(t.table())) << s.what;
  }
}

// Random changes of every kind, with and without a length() between them,
// always agree with the walked length; copies keep their own border.
TEST(ValueLengthTest, RandomChangesAgreeWithTheWalkedLength) {
  std::mt19937 rng(20240131);
  for (int round = 0; round < 40; ++round) {
    Value t = Value::newTable();
    Value copy;
    const int span = 4 + round * 3;  // small spans make many gaps, large ones long runs
    for (int op = 0; op < 3000; ++op) {
      const std::int64_t k = static_cast<std::int64_t>(rng() % static_cast<unsigned>(span + 2)) - 1;
      switch (rng() % 9) {
        case 0:
          t.set(k, static_cast<int>(k));
          break;
        case 1:
          t.set(k, Value());
          break;
        case 2:
          t.erase(k);
          break;
        case 3:
          t[k] = "v";
          break;
        case 4:
          t[k] = Value();
          break;
        case 5:
          (void)t[k];
          break;
        case 6:
          t.push(op);
          break;
        case 7:
          copy = Value(std::make_shared<Table>(t.table()));
          break;
        default:
          break;
      }
      if (rng() % 3 == 0) {
        ASSERT_EQ(t.length(), walkedLength(t.table())) << "round " << round << " op " << op;
      }
      if (copy.isTable() && rng() % 5 == 0) {
        ASSERT_EQ(copy.length(), walkedLength(copy.table()));
      }
    }
    ASSERT_EQ(t.length(), walkedLength(t.table()));
  }
}

// A list filled slot by slot through operator[] with no length() in between,
// then measured: the pile of touched slots is settled by one walk.
TEST(ValueLengthTest, LongFillWithoutLengthThenLength) {
  Value t = Value::newTable();
  for (int i = 1; i <= 5000; ++i) t[i]["n"] = i;
  EXPECT_EQ(t.length(), 5000u);
  t[2500] = Value();
  EXPECT_EQ(t.length(), 2499u);
}

}  // namespace
