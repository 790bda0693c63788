// The data-table reader against hostile files: nesting past the bound, a
// number no double holds (once an exception without the file's name), and a
// file over the size bound. Each stops start-up naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "support/InputFixtures.h"

namespace {

class DataFileLimits : public HeadlessTest {
 protected:
  void TearDown() override {
    rules::setDataDir("");
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }
  std::string refusal(const std::string& file) {
    try {
      rules::loadDataFile(file);
    } catch (const rules::DataError& e) {
      return e.what();
    }
    return "accepted";
  }
};

TEST_F(DataFileLimits, HostileTablesAreRefusedNamingTheFile) {
  const std::filesystem::path dir = std::filesystem::path(writablePath()) / "data";
  struct Case {
    const char* file;
    std::string text;  // empty: a file over the size bound
    std::string message;
  };
  const Case cases[] = {
      {"army.json", R"({"步兵": {"hpRate": )" + inputfix::nestedLists(30000) + "}}",
       "data file army.json: line 1, column 85: lists and records nested deeper than 64 levels"},
      {"range.json", R"({"近身": {"range": 1e400}})", "data file range.json: not valid JSON"},
      {"magic.json", "", "data file magic.json: larger than 16 MB (16777217 bytes), not read"},
  };
  auto& fu = engine::FileUtils::instance();
  for (const Case& c : cases) {
    if (c.text.empty()) {
      inputfix::writeOversizedFile(dir / c.file);
    } else {
      ASSERT_TRUE(fu.writeStringToFile(c.text, (dir / c.file).string()));
    }
  }
  rules::setDataDir(dir.string());
  for (const Case& c : cases) {
    const std::string error = refusal(c.file);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
  }
  // A row handed over as text is held to the same bound, and named.
  try {
    rules::putRow("army.json", "步兵", R"({"hpRate": )" + inputfix::nestedLists(100) + "}");
    FAIL() << "accepted";
  } catch (const rules::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data file army.json, row 步兵: line 1, column 75"), std::string::npos)
        << e.what();
  }
}

}  // namespace
