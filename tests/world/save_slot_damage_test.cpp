// Damaged save slots: a file that is there but cannot be read, or holds a
// record a load would refuse, is told apart from an empty slot (with its
// file and reason logged), and is never written over unseen: a save into it,
// the autosave's included, keeps the damaged file aside first.
#include <filesystem>
#include <string>

#include "core/log_capture.h"
#include "gamedata_fixture.h"
#include "support/InputFixtures.h"

namespace gamedata_test {
namespace {

using Check = world::GameData::SlotCheck;

class SaveSlotDamage : public GameDataTest {
 protected:
  static bool mentions(const coretest::LogCapture& log, const std::string& a, const std::string& b) {
    for (const std::string& e : log.errors())
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
  }
  // Every damage a slot file meets on disk, made from a good save text.
  static std::vector<std::pair<std::string, std::string>> damages(const std::string& good) {
    std::string flipped = good;
    flipped[flipped.find("[\"money\"]") + 3] ^= 0x10;  // "money" -> "m\x7fney": the record lacks its money
    std::string flippedSyntax = good;
    flippedSyntax[flippedSyntax.find('=')] ^= 0x01;  // '=' -> '<'
    return {{"truncated", good.substr(0, good.size() * 2 / 3)}, {"a bit flipped in a key", flipped},
            {"a bit flipped in the syntax", flippedSyntax},     {"zeroed", std::string(good.size(), '\0')},
            {"0xFF-filled", std::string(good.size(), '\xff')},  {"empty", ""}};
  }
};

TEST_F(SaveSlotDamage, ADamagedSlotIsToldApartFromAnEmptyOneAndNamed) {
  startCampaign();
  ASSERT_TRUE(gd().save(false, 12));
  const std::string good = slotText(12);
  EXPECT_EQ(world::GameData::checkSlot(13).state, Check::State::Empty);
  const Check readable = world::GameData::checkSlot(12);
  ASSERT_EQ(readable.state, Check::State::Readable);
  EXPECT_TRUE(readable.record && readable.record->has("money"));

  for (const auto& [what, text] : damages(good)) {
    writeSlot(11, text);
    coretest::LogCapture log;
    const Check c = world::GameData::checkSlot(11);
    EXPECT_EQ(c.state, Check::State::Damaged) << what;
    EXPECT_FALSE(c.record) << what;
    EXPECT_FALSE(c.reason.empty()) << what;
    EXPECT_TRUE(mentions(log, world::GameData::slotPath(11), c.reason)) << what << ": the file and reason are logged";
  }
  inputfix::writeOversizedFile(world::GameData::slotPath(11));
  coretest::LogCapture log;
  const Check huge = world::GameData::checkSlot(11);
  EXPECT_EQ(huge.state, Check::State::Damaged);
  EXPECT_TRUE(mentions(log, world::GameData::slotPath(11), "larger than 16 MB (16777217 bytes), not read"));
}

TEST_F(SaveSlotDamage, ASaveOverADamagedSlotKeepsTheDamagedFileAside) {
  startCampaign();
  ASSERT_TRUE(gd().save(false, 2));
  const std::string good = slotText(2);
  const std::string truncated = good.substr(0, good.size() / 2);
  // The campaign autosave and a manual slot alike.
  for (int slot : {world::SLOT_CAMPAIGN, 13}) {
    SCOPED_TRACE(slot);
    const std::string path = world::GameData::slotPath(slot);
    writeSlot(slot, truncated);
    coretest::LogCapture log;
    ASSERT_TRUE(gd().save(slot == world::SLOT_CAMPAIGN, slot));
    EXPECT_EQ(world::GameData::checkSlot(slot).state, Check::State::Readable) << "the new save is written";
    EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(path + ".damaged"), truncated) << "kept byte for byte";
    EXPECT_TRUE(mentions(log, path, path + ".damaged"));
    // A good slot is simply replaced, and a second damage gets a name of its own.
    ASSERT_TRUE(gd().save(true, slot));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-2"));
    writeSlot(slot, "local SaveDatas = {");
    ASSERT_TRUE(gd().save(true, slot));
    EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(path + ".damaged-2"), "local SaveDatas = {");
  }
  // The story's autosave.
  gd().storyMode = true;
  writeSlot(world::SLOT_STORY_AUTO, std::string(64, '\xff'));
  ASSERT_TRUE(gd().autoSave());
  EXPECT_TRUE(std::filesystem::exists(world::GameData::slotPath(world::SLOT_STORY_AUTO) + ".damaged"));
  EXPECT_EQ(world::GameData::checkSlot(world::SLOT_STORY_AUTO).state, Check::State::Readable);
}

}  // namespace
}  // namespace gamedata_test
