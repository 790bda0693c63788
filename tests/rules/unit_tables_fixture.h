#pragma once
// Rule-table set-ups shared by the rule and world tests: the shipped data, or
// the small fixture folder tests/data/rules/basic with only the army,
// general, item and status tables (the battle tables stay empty).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"

namespace unit_tables_test {

inline std::string basicDir() { return std::string(QUELT_TEST_DATA_DIR) + "/rules/basic"; }

// Empty tables, then the basic fixture folder, checked.
inline void loadBasicFixture() {
  rules::resetRuleData();
  rules::setDataDir(basicDir());
  rules::loadInfoTables();
  rules::checkInfoTables();
}

class BasicInfoTables : public ::testing::Test {
 protected:
  void SetUp() override { loadBasicFixture(); }
  void TearDown() override {
    rules::resetRuleData();
    rules::setDataDir("");
  }
};

class ShippedInfoTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rules::setDataDir("");
    rules::loadRuleData();
  }
  static void TearDownTestSuite() { rules::resetRuleData(); }
};

// Where a DataError points.
struct Where {
  std::string file, row, key;
};

// Runs fn and gives the DataError it throws (nullopt when it throws none).
template <typename F>
std::optional<rules::DataError> errorOf(F fn) {
  try {
    fn();
  } catch (const rules::DataError& e) {
    return e;
  }
  return std::nullopt;
}

inline void expectWhere(const std::optional<rules::DataError>& e, const Where& w) {
  ASSERT_TRUE(e.has_value()) << "no DataError";
  EXPECT_EQ(e->file(), w.file) << e->what();
  EXPECT_EQ(e->row(), w.row) << e->what();
  EXPECT_EQ(e->key(), w.key) << e->what();
}

}  // namespace unit_tables_test
