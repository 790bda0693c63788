// Corrupted layouts, built all the way into widgets and drawn: the only
// outcome allowed is the loader's own error, or a screen (with placeholders
// where pictures are missing). Never a crash or another exception. The
// corruptions are seeded, so every run feeds the same inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/layout/LayoutDesc.h"
#include "engine/widgets/LayoutLoader.h"
#include "widgets_support.h"

using namespace engine;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so the caller has to check for that.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pieces spliced in by Mutator: bare JSON tokens, a byte that is never valid UTF-8, a character
// cut after two of its three bytes, and properties with extreme values.
const std::vector<std::string> kFragments = {
    "{", "}", "[", "]", ",", ":", "\"", "\\", "\\u0000", "\xff", "\xe5\xa4", "0", "-1", "1e9", "-1e9",
    "999999999", "0.0001", "true", "null", "[0, 0]", "[1e9, 1e9]", "[-5, 3]", "[0.5, 0.5]",
    "\"type\": \"Button\"", "\"type\": \"ListView\"", "\"type\": \"ScrollView\"", "\"type\": \"TextField\"",
    "\"children\": [", "{\"type\": \"Text\", \"text\": \"\xe5\xad\x97\"}", "\"scale9\": true",
    "\"capInsets\": [-10, 50, 900, -3]", "\"fontSize\": 1e9", "\"size\": [1e9, 1e9]", "\"percent\": -4",
    "\"image\": \"quelt/ui/bar.png\"", "\"normal\": \"missing.png\"", "\"scale\": -2", "\"rotation\": 1e9",
};

// All draws come from one seeded generator, so an input depends on every draw before it. Adding or
// removing a draw changes all later inputs of the test.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  // Works on a copy and does one kind of damage per call: overwrites 1 to 4 bytes, inserts 1 to 3
  // pieces, or deletes up to 95 bytes.
  std::string mutate(const std::string& s) {
    std::string out = s;
    switch (pick(3)) {
      case 0:
        for (int i = 0, n = 1 + static_cast<int>(pick(4)); i < n && !out.empty(); ++i) {
          out[pick(out.size())] = static_cast<char>(pick(256));
        }
        break;
      case 1:
        for (int i = 0, n = 1 + static_cast<int>(pick(3)); i < n; ++i) {
          // The conditional yields a string of its own, kept alive by the reference, so inserting
          // it into out never reads from the text being changed. A start equal to the size is
          // valid for substr and gives an empty piece.
          const std::string& piece = pick(2) == 0 ? kFragments[pick(kFragments.size())]
                                                  : out.substr(pick(out.size() + 1), pick(80));
          out.insert(pick(out.size() + 1), piece);
        }
        break;
      default:
        out.erase(pick(out.size() + 1), pick(96));
    }
    return out;
  }

  // Gives 0 to n - 1, so pick(4) is 0, 1, 2 or 3. Without the check, n - 1 would wrap round to the
  // largest size_t when n is 0.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

class LayoutBuildFuzz : public WidgetsTest {
 protected:
  // Builds, shows, touches and draws one layout text; counts what is allowed.
  void feed(const std::string& text, int round, int drawEvery = 25) {
    // Showing is inside the try as well, so an exception from a tap or a draw counts as a failure,
    // even though built_ has already gone up.
    try {
      NodePtr root = widgets::loadLayoutFromString(text, "fuzz.csb");
      ++built_;
      show(root, round, drawEvery);
    } catch (const layout::LayoutError&) {
      ++refused_;
    } catch (const std::exception& e) {
      // Every failure is counted, but only the first five are printed, with the input cut to 400
      // bytes.
      if (++failures_ <= 5) {
        ADD_FAILURE() << typeid(e).name() << ": " << e.what() << "\ninput: " << text.substr(0, 400);
      }
    }
  }

  void show(const NodePtr& root, int round, int drawEvery) {
    scene().addChild(root);
    // The multipliers spread the taps over the 800 x 533 screen: round 7 taps (259, 371), round 14
    // taps (518, 209).
    if (round % 7 == 0) tap(static_cast<float>(round * 37 % 800), static_cast<float>(round * 53 % 533));
    if (round % drawEvery == 0) renderFrame();
    advanceFrames(1);
    root->removeFromParent();
  }

  int built_ = 0, refused_ = 0, failures_ = 0;
};

TEST_F(LayoutBuildFuzz, CorruptedLayoutFilesGiveErrorsOrScreens) {
  const std::vector<std::string> fixtures = {
      readFile(std::string(QUELT_TEST_DATA_DIR) + "/engine/widgets/quelt/ui/WidgetTest.csb"),
      readFile(std::string(QUELT_TEST_DATA_DIR) + "/engine/layout/quelt/ui/Sample.csb"),
  };
  // Shared by both fixtures: the second one's mutations continue from where the first one's draws
  // ended.
  Mutator m(1205);
  int round = 0;
  for (const std::string& fixture : fixtures) {
    ASSERT_FALSE(fixture.empty());
    // Feeds the prefixes of 0, 7, 14... bytes, each shorter than the whole file.
    for (std::size_t len = 0; len < fixture.size(); len += 7) feed(fixture.substr(0, len), ++round);
    for (int i = 0; i < 1500; ++i) feed(m.mutate(fixture), ++round);
  }
  EXPECT_EQ(failures_, 0);
  // The corruptions reach the builder, not only the reader.
  EXPECT_GT(built_, 100);
  EXPECT_GT(refused_, 1000);
  EXPECT_TRUE(reportedErrors().empty());
}

// Well-formed layouts with values at and past the edges of the sensible:
// every type, huge and zero sizes, odd insets, missing pictures, deep trees.
std::string randomWidget(Mutator& m, int depth) {
  // The pick(10) below must match the number of entries here, as pick(4) must for kImages.
  static const char* kTypes[] = {"Node", "Panel", "Button", "Text", "ImageView",
                                 "LoadingBar", "ListView", "ScrollView", "TextField", "CheckBox"};
  static const char* kImages[] = {"quelt/ui/bar.png", "quelt/ui/btn_normal.png", "quelt/ui/none.png", ""};
  auto num = [&](double lo, double hi) { return std::to_string(m.real(lo, hi)); };
  // One value in four is a billion, the rest lie between 0 and 900.
  auto big = [&] { return m.pick(4) == 0 ? std::string("1e9") : num(0, 900); };
  auto image = [&] { return std::string("\"") + kImages[m.pick(4)] + "\""; };
  const std::string type = kTypes[m.pick(10)];
  // Only five names, w0 to w4, so larger trees contain duplicates.
  std::string w = "{\"type\": \"" + type + "\", \"name\": \"w" + std::to_string(m.pick(5)) + "\"";
  w += ", \"position\": [" + num(-900, 900) + ", " + num(-900, 900) + "]";
  w += ", \"size\": [" + big() + ", " + big() + "]";
  w += ", \"anchor\": [" + num(-2, 3) + ", " + num(-2, 3) + "]";
  w += ", \"scale\": [" + num(-3, 3) + ", " + num(-3, 3) + "], \"rotation\": " + num(-720, 720);
  if (m.pick(3) == 0) w += ", \"touchEnabled\": true";
  const bool panel = type == "Panel" || type == "ListView" || type == "ScrollView";
  if (panel) {
    w += ", \"backgroundImage\": " + image() + ", \"backgroundColor\": [1, 2, 3], \"clipping\": true";
  }
  if (panel || type == "Button" || type == "ImageView" || type == "LoadingBar") {
    // The insets are written whether scale9 is true or false.
    w += ", \"scale9\": " + std::string(m.pick(2) ? "true" : "false");
    w += ", \"capInsets\": [" + num(-50, 200) + ", " + num(-50, 200) + ", " + big() + ", " + num(0, 200) + "]";
  }
  if (type == "Button") w += ", \"normal\": " + image() + ", \"pressed\": " + image() + ", \"text\": \"按\"";
  if (type == "Button" || type == "Text" || type == "TextField") w += ", \"fontSize\": " + big();
  if (type == "Text") w += ", \"text\": \"字\\n\\t字\", \"outlineSize\": " + std::to_string(m.pick(9));
  if (type == "ImageView" || type == "LoadingBar") w += ", \"image\": " + image();
  if (type == "LoadingBar") w += ", \"percent\": " + num(0, 100);
  if (type == "ListView" || type == "ScrollView") {
    w += ", \"innerSize\": [" + big() + ", " + big() + "], \"bounce\": " + (m.pick(2) ? "true" : "false");
    w += std::string(", \"direction\": \"") + (m.pick(2) ? "horizontal" : "vertical") + "\"";
  }
  if (type == "ListView") w += ", \"itemMargin\": " + num(0, 100);
  // The limit is 0 to 3, always shorter than the text.
  if (type == "TextField") w += ", \"text\": \"长长长长长长长长长\", \"maxLength\": " + std::to_string(m.pick(4));
  if (type == "CheckBox") w += ", \"box\": " + image() + ", \"check\": " + image();
  // Half the widgets above the depth limit get 1 to 4 children, 1.25 per widget on average, so
  // without the limit a tree could grow without end. The root is depth 0, which allows seven
  // levels. Types that aren't containers get children too.
  if (depth < 6 && m.pick(2) == 0) {
    w += ", \"children\": [";
    for (std::size_t i = 0, n = 1 + m.pick(4); i < n; ++i) w += (i ? ", " : "") + randomWidget(m, depth + 1);
    w += "]";
  }
  return w + "}";
}

TEST_F(LayoutBuildFuzz, ExtremeButValidLayoutsBuild) {
  Mutator m(533);
  for (int i = 0; i < 300; ++i) feed("{\"version\": 1, \"root\": " + randomWidget(m, 0) + "}", i, 4);
  EXPECT_EQ(failures_, 0);
  // feed() counts a refusal without failing, so this check is what catches a valid layout being
  // turned down.
  EXPECT_EQ(built_, 300);
}

}  // namespace
