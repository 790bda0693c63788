// Reading a slot back from the very file that was written, also when the
// writable folder is given as a relative path.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/SaveText.h"
#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

class RelativeSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tag = std::to_string(std::random_device{}());
    rel_ = "quelt_review_slots_" + tag;
    decoyRoot_ = fs::temp_directory_path() / ("quelt_review_decoy_" + tag);
    savedRoots_ = engine::FileUtils::instance().resourceRoots();
  }
  void TearDown() override {
    engine::FileUtils::instance().setResourceRoots(savedRoots_);
    fs::remove_all(rel_);
    fs::remove_all(decoyRoot_);
  }

  std::string rel_;
  fs::path decoyRoot_;
  std::vector<fs::path> savedRoots_;
};

TEST_F(RelativeSlotTest, ReadsTheFileAtThePathNotAResourceOfTheSameName) {
  // A resource root ahead of the working folder holds a file under the same
  // relative name as the player's slot.
  const std::string slot = rel_ + "/save11.txt";
  ASSERT_TRUE(core::table::save(Value::record({{"money", 999}}), (decoyRoot_ / slot).string()));
  engine::FileUtils::instance().setResourceRoots({decoyRoot_, fs::current_path()});

  ASSERT_TRUE(core::table::save(Value::record({{"money", 5}}), slot));
  auto back = core::readSaveFile(slot);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->numberOr("money", -1), 5);

  // And a slot that exists only among the resources is not there at all.
  const std::string other = rel_ + "/save12.txt";
  ASSERT_TRUE(core::table::save(Value::record({{"money", 1}}), (decoyRoot_ / other).string()));
  core::SaveTextError err;
  EXPECT_FALSE(core::readSaveFile(other, &err));
  EXPECT_EQ(err.kind, core::SaveTextError::Kind::Missing);
}

}  // namespace
