// A level item lifts a unit up to the highest level a record holds and is not
// spent on a unit already there.
#include <gtest/gtest.h>

#include "battle/ItemUse.h"
#include "magic_support.h"
#include "rules/Ranges.h"

namespace {

using battle::GeneralPtr;
using battle::ItemUse;

class LevelItemLimit : public magic_test::MagicTest {};

TEST_F(LevelItemLimit, ALevelItemIsNotSpentAtTheHighestLevel) {
  auto& stock = world::gameData().consumeItems;
  stock["经验果"] = 2;
  GeneralPtr unit = addUnit("步兵1", "player", 2, 2);
  unit->model->setLevel(rules::range::Level.max() - 1);
  int calls = 0;
  ASSERT_TRUE(ItemUse::canUse("经验果", *unit));
  ItemUse::start("经验果", unit, unit, [&calls] { ++calls; });
  settle();
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(unit->model->getLevel(), rules::range::Level.max());
  EXPECT_EQ(stock["经验果"], 1);

  EXPECT_FALSE(ItemUse::canUse("经验果", *unit));
  ItemUse::start("经验果", unit, unit, [&calls] { ++calls; });
  settle();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stock["经验果"], 1);
  EXPECT_EQ(unit->model->getLevel(), rules::range::Level.max());
}

}  // namespace
