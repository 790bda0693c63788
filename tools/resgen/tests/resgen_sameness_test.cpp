// Pictures a player can tell apart, over the shipped data: every person has
// a face of his own, no two people share a portrait file, portraits keep
// their frame whole, and the story's actors wear their portraits' colours
// with nothing on them that a mirror would turn round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Catalog.h"
#include "FaceArt.h"
#include "Generator.h"
#include "PlotArt.h"
#include "StoryScreenArt.h"

namespace {

const resgen::Catalog& shipped() {
  static const resgen::Catalog cat = resgen::readCatalog(std::string(QUELT_SOURCE_DIR) + "/res/quelt/data");
  return cat;
}

std::string stemOf(const std::string& path) {
  const std::string file = path.substr(path.rfind('/') + 1);
  return file.substr(0, file.find('.'));
}

// Whose face a portrait file shows: the person's seed.
std::vector<resgen::PortraitFile> peopleOnce() {
  std::vector<resgen::PortraitFile> out;
  std::set<std::string> seeds;
  for (const auto& f : resgen::portraitFiles(shipped()))
    if (f.face.variant == resgen::FaceVariant::Normal && seeds.insert(f.face.seed).second) out.push_back(f);
  return out;
}

TEST(PortraitSamenessTest, EveryPersonDiffersFromEveryOtherInAtLeastAShareOfFacePixels) {
  const auto people = peopleOnce();
  ASSERT_GT(people.size(), 150u);
  std::vector<resgen::Canvas> busts;
  for (const auto& p : people) busts.push_back(resgen::drawBust(p.face));
  double worst = 1;
  std::string worstPair;
  int close = 0;
  for (std::size_t i = 0; i < people.size(); ++i)
    for (std::size_t j = i + 1; j < people.size(); ++j) {
      const double d = resgen::faceDistance(busts[i], busts[j]);
      if (d < resgen::kMinFaceDistance) {
        ++close;
        ADD_FAILURE() << people[i].path << " (" << people[i].who << ") and " << people[j].path << " (" << people[j].who
                      << ") differ in " << d * 100 << " % of face pixels";
      }
      if (d < worst) worst = d, worstPair = people[i].who + " / " + people[j].who;
    }
  EXPECT_EQ(close, 0);
  std::printf("closest faces: %s, %.1f %% of face pixels apart\n", worstPair.c_str(), worst * 100);
}

TEST(PortraitSamenessTest, TheMeasureSeesTheSameFaceAsNoneAndAnotherPersonAsFarApart) {
  resgen::FaceSpec a{"Talvek", {"骑兵", false, 30, "", ""}};
  resgen::FaceSpec b{"Ulvast", {"骑兵", false, 30, "", ""}};
  const resgen::Canvas ba = resgen::drawBust(a);
  EXPECT_EQ(resgen::faceDistance(ba, resgen::drawBust(a)), 0.0);
  EXPECT_EQ(resgen::faceDistance(ba, resgen::Canvas(ba.width(), ba.height())), 1.0);
  // Another throw of one person's dice is another face.
  b.salt = 1;
  EXPECT_GT(resgen::faceDistance(resgen::drawBust(b), resgen::drawBust({b.seed, b.look})), 0.0);
}

TEST(PortraitSamenessTest, TheTigerAndTheTigerLeaderLookApart) {
  const resgen::FaceSpec* tiger = nullptr;
  const resgen::FaceSpec* leader = nullptr;
  const auto files = resgen::portraitFiles(shipped());
  for (const auto& f : files) {
    if (f.path == "quelt/head/142.png") tiger = &f.face;
    if (f.path == "quelt/head/143.png") leader = &f.face;
  }
  ASSERT_TRUE(tiger && leader);
  EXPECT_GE(resgen::faceDistance(resgen::drawBust(*tiger), resgen::drawBust(*leader)), resgen::kMinFaceDistance);
}

TEST(PortraitSamenessTest, NoTwoPeopleShareAPortraitNumber) {
  // A number is one person's, whether the battle portrait or the story card
  // holds it (the story's portrait changes are the same person again).
  std::map<std::string, std::string> owner;  // number -> seed
  for (const auto& f : resgen::portraitFiles(shipped())) {
    const auto [it, fresh] = owner.emplace(stemOf(f.path), f.face.seed);
    EXPECT_EQ(it->second, f.face.seed) << f.path << " (" << f.who << ") is the number of another person's face";
  }
  // Every story extra's kind has a card of its own.
  std::map<std::string, std::string> kindOfHead;
  for (const auto& r : shipped().plotRoles) {
    const std::string kind =
        resgen::plotFaceSpec(r.name, resgen::FaceVariant::Normal, shipped().looks, shipped().faceSalts).seed;
    if (kind.rfind("剧情·", 0) != 0) continue;  // a named person
    const auto [it, fresh] = kindOfHead.emplace(r.head, kind);
    EXPECT_TRUE(fresh || it->second == kind || r.name == "刑架")
        << r.head << " is both " << it->second << " and " << kind;
  }
  EXPECT_GE(kindOfHead.size(), 12u);
}

TEST(PortraitSamenessTest, TheFrameIsDrawnOverEverythingElse) {
  // The frame's three pixels on every side are the frame's colour all along
  // (the rounded corners aside): no armour or hair lies over them.
  for (const auto& f : resgen::portraitFiles(shipped())) {
    const resgen::Canvas c = resgen::drawFace(f.face);
    const int W = c.width(), H = c.height();
    for (int d = 0; d < 3; ++d) {
      const resgen::Rgba frame = c.at(d, H / 2);
      bool whole = true;
      for (int x = 8; x < W - 8; ++x) whole = whole && c.at(x, H - 1 - d) == frame && c.at(x, d) == frame;
      for (int y = 8; y < H - 8; ++y) whole = whole && c.at(W - 1 - d, y) == frame;
      EXPECT_TRUE(whole) << f.path << " (" << f.who << "): something is drawn over the frame " << d << " px in";
    }
  }
}

// The colour most of a region of a picture has.
resgen::Rgba commonColour(const resgen::Canvas& c, int x0, int y0, int x1, int y1) {
  std::map<std::uint32_t, int> count;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const resgen::Rgba p = c.at(x, y);
      if (p.a == 255) ++count[static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b];
    }
  const auto best = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
  if (best == count.end()) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(best->first >> 16), static_cast<std::uint8_t>(best->first >> 8),
          static_cast<std::uint8_t>(best->first), 255};
}

TEST(ActorSamenessTest, EveryPersonOnTheStageWearsHisPortraitsColoursAndPeopleDiffer) {
  const resgen::Catalog& cat = shipped();
  std::set<std::uint32_t> robes;
  std::map<std::string, std::string> sheetOwner;  // pixels of the standing pose -> role
  int persons = 0;
  for (const auto& r : cat.plotRoles) {
    if (r.name == "刑架") continue;
    const resgen::Canvas sheet = resgen::drawPlotSheet(r, false, cat.looks, cat.faceSalts);
    const resgen::FaceColours k =
        resgen::faceColours(resgen::plotFaceSpec(r.name, resgen::FaceVariant::Normal, cat.looks, cat.faceSalts));
    // The robe or breastplate of the standing pose.
    const resgen::Rgba robe = commonColour(sheet, 16, 27, 32, 37);
    EXPECT_EQ(robe, k.body) << r.name;
    robes.insert(static_cast<std::uint32_t>(robe.r) << 16 | robe.g << 8 | robe.b);
    resgen::Canvas pose(48, 64);
    pose.draw(sheet, 0, 0);
    const auto px = pose.pixels();
    const auto [it, fresh] = sheetOwner.emplace(std::string(px.begin(), px.end()), r.name);
    // Two roles look alike only when they are one kind ("商人" and "商人01").
    if (!fresh) {
      std::string a = it->second, b = r.name;
      while (!b.empty() && b.back() >= '0' && b.back() <= '9') b.pop_back();
      EXPECT_EQ(a, b) << r.name << " looks like " << it->second;
    }
    ++persons;
  }
  EXPECT_GT(persons, 140);
  EXPECT_GE(robes.size(), 12u) << "the actors' robes come in few colours";
}

TEST(ActorSamenessTest, AnActorsSheetIsHisLookAloneWithNothingWrittenOnIt) {
  // The sheet is drawn from what the person wears, never from his name: a
  // role whose look is another's under a new name gets the very same sheet,
  // so no letter of a name can be on it (the stage mirrors the sheets).
  const resgen::Catalog& cat = shipped();
  for (const char* name : {"Kestrin", "Pastrel", "士兵01", "刑架", "Pastrel·行装"}) {
    const resgen::ActorLook look = resgen::actorLook(name, cat.looks, cat.faceSalts);
    for (bool up : {false, true})
      EXPECT_EQ(resgen::drawPlotSheet({name, "", 0}, up, cat.looks, cat.faceSalts).pixels(),
                resgen::drawActorSheet(look, up).pixels())
          << name;
  }
  // A pose is one figure, whole: it is mirrored as a whole for the other two
  // facings, and its dark outline stands out on light and dark floors.
  const resgen::ActorLook lead = resgen::actorLook("Kestrin", cat.looks, cat.faceSalts);
  const resgen::Canvas sheet = resgen::drawActorSheet(lead, false);
  int outline = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 48; ++x) outline += sheet.at(x, y) == resgen::Rgba{28, 22, 20, 235};
  EXPECT_GT(outline, 60);
}

}  // namespace

// ---- effects ----------------------------------------------------------------

// What a player sees of an effect at three moments of its run: where it
// covers the cell and the mean colour it covers it with.
struct EffectLook {
  std::vector<std::vector<bool>> masks;
  std::vector<resgen::Rgba> colours;
};

EffectLook lookOf(const resgen::EffectSheet& sheet) {
  EffectLook out;
  for (double t : {0.35, 0.5, 0.65}) {
    const resgen::Canvas c = resgen::drawEffectFrame(sheet, sheet.res, t, 80);
    std::vector<bool> mask;
    double r = 0, g = 0, b = 0, w = 0;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        const resgen::Rgba p = c.at(x, y);
        mask.push_back(p.a >= 96);
        r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, w += p.a;
      }
    out.masks.push_back(std::move(mask));
    out.colours.push_back(w > 0 ? resgen::Rgba{static_cast<std::uint8_t>(r / w), static_cast<std::uint8_t>(g / w),
                                               static_cast<std::uint8_t>(b / w), 255}
                                : resgen::Rgba{0, 0, 0, 0});
  }
  return out;
}

// Two effects look apart when at some moment they cover the cell in shapes
// that overlap by less than 60 %, or in colours 48 apart in a channel.
bool apart(const EffectLook& a, const EffectLook& b) {
  for (std::size_t k = 0; k < a.masks.size(); ++k) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.masks[k].size(); ++i) {
      both += a.masks[k][i] && b.masks[k][i];
      either += a.masks[k][i] || b.masks[k][i];
    }
    if (either > 0 && both < 0.6 * either) return true;
    const resgen::Rgba p = a.colours[k], q = b.colours[k];
    if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) >= 48) return true;
  }
  return false;
}

TEST(EffectSamenessTest, EachStrategyFamilyHasItsOwnEffect) {
  const resgen::Catalog& cat = shipped();
  using F = resgen::EffectFamily;
  // The families the rows give the sheets.
  const std::map<std::string, F> expected = {
      {"leiji", F::Thunder},   {"paiyun", F::Sweep},   {"xianglong", F::Palm},  {"jiujian", F::Swords},
      {"dagou", F::Staff},     {"Meff_3", F::Wind},    {"Mcall02", F::Wind},    {"Mcall04", F::Array},
      {"Meff_14", F::Weaken},  {"Meff_16", F::Dismay}, {"Meff_20", F::Breach},  {"Meff_4", F::Fire},
      {"Meff_2", F::Water},    {"Meff_1", F::Earth},   {"Meff_5", F::Heal},     {"Meff_8", F::Poison},
      {"Meff_10", F::Confuse}, {"Meff_19", F::Guard},  {"Mcall05", F::Firebird}};
  for (const auto& [res, family] : expected) {
    const resgen::EffectSheet* sheet = cat.findEffect(res);
    ASSERT_TRUE(sheet) << res;
    EXPECT_EQ(resgen::effectFamilyName(sheet->family), std::string(resgen::effectFamilyName(family))) << res;
  }
  // Any two sheets of two families look apart.
  std::vector<EffectLook> looks;
  for (const auto& e : cat.effects) looks.push_back(lookOf(e));
  int alike = 0;
  for (std::size_t i = 0; i < cat.effects.size(); ++i)
    for (std::size_t j = i + 1; j < cat.effects.size(); ++j) {
      if (cat.effects[i].family == cat.effects[j].family) continue;
      if (!apart(looks[i], looks[j])) {
        ++alike;
        ADD_FAILURE() << cat.effects[i].res << " (" << resgen::effectFamilyName(cat.effects[i].family)
                      << ") looks like " << cat.effects[j].res << " ("
                      << resgen::effectFamilyName(cat.effects[j].family) << ")";
      }
    }
  EXPECT_EQ(alike, 0);
}

// ---- gear icons -------------------------------------------------------------

// The share of the pixels either gear shape covers where only one does, or
// both do in colours more than 40 apart: how far apart two kinds look.
double shapeDistance(const std::string& a, const std::string& b) {
  const resgen::Rgba tint{180, 90, 60, 255};
  return resgen::faceDistance(resgen::drawGearShape(a, tint), resgen::drawGearShape(b, tint));
}

TEST(GearSamenessTest, EveryGearKindHasItsOwnShape) {
  std::set<std::string> kinds;
  for (const auto& ic : shipped().icons)
    if (ic.kind == resgen::IconKind::Equipment) kinds.insert(ic.flavour);
  // Helmets, shields and headbands are kinds of their own, apart from the
  // plain disc of an accessory that says nothing of itself.
  for (const char* k : {"盔", "盾", "巾", "手套", "马铠", "马", "书"}) EXPECT_TRUE(kinds.count(k)) << k;
  kinds.insert("辅助");
  // Kinds that are one thing under two names may look alike.
  const std::map<std::string, std::string> sameThing = {
      {"宝剑", "剑"}, {"甲", "铠"}, {"防具", "铠"}, {"袍", "衣"}, {"镋", "镗"}};
  auto thing = [&](const std::string& k) {
    auto it = sameThing.find(k);
    return it == sameThing.end() ? k : it->second;
  };
  for (auto a = kinds.begin(); a != kinds.end(); ++a)
    for (auto b = std::next(a); b != kinds.end(); ++b)
      if (thing(*a) != thing(*b)) {
        EXPECT_GE(shapeDistance(*a, *b), 0.25) << *a << " and " << *b << " share one shape";
      }
}

// ---- story stages -------------------------------------------------------------

// The share of two pictures' pixels whose colours differ by more than 40 in
// a channel.
double pictureDistance(const resgen::Canvas& a, const resgen::Canvas& b) {
  long differ = 0, all = 0;
  for (int y = 0; y < a.height(); y += 2)
    for (int x = 0; x < a.width(); x += 2) {
      const resgen::Rgba p = a.at(x, y), q = b.at(x, y);
      differ += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 40;
      ++all;
    }
  return static_cast<double>(differ) / all;
}

TEST(StageSamenessTest, TheGovernorsHallAndTheCouncilChamberAreTwoRooms) {
  const auto hall = resgen::drawStagePicture("MMap-62", shipped().campaignCities);
  const auto council = resgen::drawStagePicture("MMap-94", shipped().campaignCities);
  EXPECT_GT(pictureDistance(hall, council), 0.5);
}
