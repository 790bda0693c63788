// Corrupted maps, frame lists and layouts must give the loaders' own errors:
// never a crash, another exception, or a runaway allocation. The corruptions
// are seeded, so every run feeds the same inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/layout/LayoutDesc.h"
#include "engine/plist/Plist.h"
#include "engine/plist/SpriteSheet.h"
#include "engine/tmx/TmxMap.h"

namespace {

// Binary mode keeps the bytes as they are on disk. If the file cannot be opened the result is an
// empty string, with no error raised here.
std::string readFixture(const std::string& rel) {
  std::ifstream in(std::string(QUELT_TEST_DATA_DIR) + "/engine/" + rel, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pieces that make a small change reach deep into a parser.
const std::vector<std::string> kFragments = {
    "<", ">", "</", "/>", "\"", "'", "=", "&", "&amp;", "&#0;", "<![CDATA[", "]]>", "<!--", "-->",
    "{", "}", "[", "]", ",", ":", "{{", "}}", "\\", "\\u0000", "\xff", "\xe5\xa4", std::string(1, '\0'),
    "0", "-1", "99999999999", "1e999", "nan", "4294967295", "2147483648", " ", "\n",
    "<dict>", "</dict>", "<key>", "</key>", "<array>", "<true/>", "<string>", "<integer>",
    "<layer name=\"x\" width=\"9\" height=\"9\">", "<data encoding=\"base64\" compression=\"zlib\">", "</data>",
    "encoding=\"csv\"", "compression=\"gzip\"", "<tile gid=\"1\"/>", "<group>", "</group>",
    "\"children\": [", "\"type\": \"Button\"", "\"size\": [", "null", "true", "{\"type\": \"Node\"}",
};

// Makes damaged copies of a text and leaves the original alone. The methods share one generator,
// so what a call produces depends on the calls before it: adding or reordering calls changes the
// inputs that follow, even with the same seed.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  std::string flipBytes(const std::string& s) {
    std::string out = s;
    int n = 1 + pick(4);
    // An empty text is left alone, because there is no byte to change and index 0 would be the
    // terminator.
    for (int i = 0; i < n && !out.empty(); ++i) {
      std::size_t at = pick(out.size());
      if (pick(2) == 0) {
        // Flips a single bit, which keeps the new byte close to the old one, whereas the other
        // branch may write any value.
        out[at] = static_cast<char>(out[at] ^ (1 << pick(8)));
      } else {
        out[at] = static_cast<char>(pick(256));
      }
    }
    return out;
  }

  std::string insert(const std::string& s) {
    std::string out = s;
    int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
      // One more than the size, so that a piece can also be appended at the very end.
      std::size_t at = pick(out.size() + 1);
      std::string piece;
      switch (pick(3)) {
        case 0: piece = kFragments[pick(kFragments.size())]; break;
        case 1: {  // a copy of a stretch of the text itself
          // May equal the size, where substr still works and gives an empty piece. A larger start
          // would throw.
          std::size_t from = pick(out.size() + 1);
          piece = out.substr(from, pick(64));
          break;
        }
        default:
          for (std::size_t k = 0, len = 1 + pick(8); k < len; ++k) piece += static_cast<char>(pick(256));
      }
      out.insert(at, piece);
    }
    return out;
  }

  std::string cut(const std::string& s) {
    std::string out = s;
    std::size_t at = pick(out.size() + 1);
    // Removes up to 127 bytes. erase stops at the end of the text, so the length needs no
    // clamping.
    out.erase(at, pick(128));
    return out;
  }

 private:
  // Returns a value from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the
  // largest size_t.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

// Feeds `input` to `load`; only `Expected` may come out of it.
template <typename Expected>
void expectOnlyOwnErrors(const std::function<void(const std::string&)>& load, const std::string& input,
                         const std::string& what, int& failures) {
  try {
    // Loading without an error is fine too, since some changes leave the input valid.
    load(input);
  } catch (const Expected&) {
  } catch (const std::exception& e) {
    // Failures are all counted but only the first five are printed, which keeps a broken loader
    // from flooding the log. The caller checks the total.
    if (++failures <= 5) {
      ADD_FAILURE() << what << ": " << typeid(e).name() << ": " << e.what() << "\ninput (" << input.size()
                    << " bytes): " << input.substr(0, 300);
    }
  }
}

// Expected appears in no parameter, so callers must name it. The failure count runs through the
// truncations and the mutations together.
template <typename Expected>
void fuzz(const std::string& fixture, std::uint32_t seed, const std::function<void(const std::string&)>& load) {
  int failures = 0;
  // The untouched fixture loads.
  EXPECT_NO_THROW(load(fixture));
  // Cut short at every length.
  for (std::size_t len = 0; len < fixture.size(); ++len) {
    expectOnlyOwnErrors<Expected>(load, fixture.substr(0, len), "truncated at " + std::to_string(len), failures);
  }
  Mutator m(seed);
  // Gives 4500 inputs per fixture. Each starts from the untouched text, so damage does not pile up
  // from one round to the next.
  for (int i = 0; i < 1500; ++i) {
    expectOnlyOwnErrors<Expected>(load, m.flipBytes(fixture), "flip #" + std::to_string(i), failures);
    expectOnlyOwnErrors<Expected>(load, m.insert(fixture), "insert #" + std::to_string(i), failures);
    expectOnlyOwnErrors<Expected>(load, m.cut(fixture), "cut #" + std::to_string(i), failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST(LoaderFuzz, CorruptedTmxMaps) {
  fuzz<engine::tmx::TmxError>(readFixture("tmx/battle.tmx"), 31,
                              [](const std::string& s) { engine::tmx::TmxMap::parse(s, "fuzz.tmx"); });
}

TEST(LoaderFuzz, CorruptedFrameLists) {
  using engine::plist::PlistError;
  auto load = [](const std::string& s) { engine::plist::parseSpriteSheet(s, "fuzz.plist"); };
  // Both fixtures go through the same loader with different seeds, so they get different series of
  // changes.
  fuzz<PlistError>(readFixture("plist/units.plist"), 2, load);
  fuzz<PlistError>(readFixture("plist/effects.plist"), 3, load);
}

TEST(LoaderFuzz, CorruptedLayouts) {
  fuzz<engine::layout::LayoutError>(readFixture("layout/quelt/ui/Sample.csb"), 800, [](const std::string& s) {
    engine::layout::parseLayout(s, "fuzz.csb");
  });
}

}  // namespace
