#include "CampaignArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

namespace resgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int W = kCampaignMapWidth;
constexpr int H = kCampaignMapHeight;

// Where the game draws a city, in the picture's pixels (top-left origin, y
// down): the middle of its icon and name, which the game places at
// W (x - 0.05) / 1.25 and H (y - 0.05) / 1.3 (icon) and W (x - 0.06) / 1.25,
// H y / 1.3 (name), y up.
Vec siteOf(double x, double y) { return {W * (x - 0.03) / 1.25, H - H * (y - 0.03) / 1.3}; }

bool isIsland(const std::string& name) { return name == "倭" || name == "海外"; }

// Smooth value noise in [0, 1], deterministic.
double hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffffff) / double(0xffffff);
}
double valueNoise(double x, double y, double cell, std::uint32_t seed) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
  const double c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
double fractal(double x, double y, std::uint32_t seed) {
  return 0.55 * valueNoise(x, y, 48, seed) + 0.3 * valueNoise(x, y, 19, seed + 7) + 0.15 * valueNoise(x, y, 7, seed + 13);
}

struct Mask {
  std::vector<double> land;  // > 0 on land, the margin from the coast
  double at(int x, int y) const { return land[static_cast<std::size_t>(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)]; }
};

Mask landMask(const std::vector<CampaignCity>& cities) {
  std::vector<Vec> mainland, islands;
  for (const auto& c : cities) (isIsland(c.name) ? islands : mainland).push_back(siteOf(c.x, c.y));
  // The interior beyond the cities: the far west and the north are land.
  for (double y = 60; y <= H; y += 55)
    for (double x : {10.0, 70.0}) mainland.push_back({x, y});
  for (double x = 10; x <= 470; x += 55) mainland.push_back({x, 15});
  for (double x = 120; x <= 420; x += 50)
    for (double y : {70.0, 120.0}) mainland.push_back({x, y});
  const double sigma = 36;
  Mask m;
  m.land.resize(static_cast<std::size_t>(W) * H);
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) {
      const Vec p{px + 0.5, py + 0.5};
      double f = 0;
      for (const auto& s : mainland) {
        const double dx = p.x - s.x, dy = p.y - s.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < 9 * sigma * sigma) f += std::exp(-d2 / (2 * sigma * sigma));
      }
      double v = f - 0.36 + 0.22 * (fractal(p.x, p.y, 11) - 0.5);
      // A strait keeps each island apart from the mainland.
      double island = -1;
      for (const auto& s : islands) {
        const double d = std::hypot(p.x - s.x, p.y - s.y);
        island = std::max(island, (22 - d + 8 * (fractal(p.x, p.y, 29) - 0.5)) / 22);
        if (d < 40) v = std::min(v, (d - 40) / 160);
      }
      m.land[static_cast<std::size_t>(py) * W + px] = std::max(v, island);
    }
  return m;
}

// A river through fraction points, as a polyline in picture pixels.
std::vector<Vec> river(std::initializer_list<std::pair<double, double>> points) {
  std::vector<Vec> out;
  for (auto [x, y] : points) out.push_back(siteOf(x, y));
  return out;
}

const std::map<std::string, std::pair<std::string, Rgba>>& iconLooks() {
  static const std::map<std::string, std::pair<std::string, Rgba>> looks = {
      {"LS", {"梁", {40, 110, 60, 255}}},  {"XC", {"楚", {120, 50, 140, 255}}},  {"XH", {"汉", {190, 40, 40, 255}}},
      {"CW", {"魏", {40, 70, 170, 255}}},  {"DW", {"吴", {20, 140, 150, 255}}},  {"SH", {"蜀", {60, 140, 40, 255}}},
      {"NS", {"宋", {205, 120, 30, 255}}}, {"WG", {"瓦", {130, 86, 44, 255}}},   {"TC", {"唐", {190, 150, 20, 255}}},
      {"VK", {"V", {96, 96, 104, 255}}},   {"RB", {"倭", {220, 80, 140, 255}}},  {"PD", {"P", {72, 40, 120, 255}}},
      {"JD", {"近", {40, 40, 40, 255}}},   {"QC", {"秦", {20, 24, 96, 255}}},    {"SC", {"隋", {150, 30, 80, 255}}},
      {"ZJ", {"主", {255, 214, 0, 255}}},  {"MG", {"蒙", {150, 128, 80, 255}}},  {"KC", {"空", {210, 210, 210, 255}}},
  };
  return looks;
}

}  // namespace

std::vector<CampaignCity> readCampaignCities(const std::string& dataDir, std::vector<std::string>& problems) {
  std::vector<CampaignCity> out;
  const auto path = std::filesystem::path(dataDir) / "campaign" / "chengchi.json";
  std::ifstream in(path);
  if (!in) return out;  // a data folder without the campaign tables: a map without cities
  Json j = Json::parse(in, nullptr, false);
  if (!j.is_object()) {
    problems.push_back("campaign/chengchi.json: not a JSON object");
    return out;
  }
  for (const auto& [name, row] : j.items()) {
    if (!row.is_object() || !row.contains("x") || !row.contains("y") || !row["x"].is_number() ||
        !row["y"].is_number()) {
      problems.push_back("campaign/chengchi.json: row " + name + " needs numbers x and y");
      continue;
    }
    out.push_back({name, row["x"].get<double>(), row["y"].get<double>()});
  }
  return out;
}

Canvas drawCampaignMap(const std::vector<CampaignCity>& cities) {
  const Mask mask = landMask(cities);
  Canvas c(W, H);
  const Rgba deep{36, 78, 140, 255}, shallow{84, 140, 190, 255}, sand{214, 200, 150, 255};
  const Rgba plain{118, 156, 86, 255}, south{86, 146, 82, 255}, loess{184, 168, 108, 255}, steppe{200, 190, 128, 255};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double v = mask.at(x, y);
      const double n = fractal(x, y, 3);
      Rgba px;
      if (v <= 0) {
        // Water darkens away from the coast.
        px = mix(shallow, deep, std::clamp(-v * 2.2, 0.0, 1.0));
        px = mix(px, lighter(px, 0.25), 0.25 * n);
      } else if (v < 0.035) {
        px = sand;
      } else {
        // Green in the south, loess and steppe to the north.
        const double north = std::clamp((200.0 - y) / 200.0, 0.0, 1.0);
        px = mix(south, plain, std::clamp((330.0 - y) / 140.0, 0.0, 1.0));
        px = mix(px, loess, north * 0.8);
        if (y < 80) px = mix(px, steppe, std::clamp((80.0 - y) / 60.0, 0.0, 1.0));
        px = mix(px, darker(px, 0.25), 0.45 * n);
      }
      c.set(x, y, px);
    }

  // The two great rivers, drawn only where they run over land.
  Canvas water(W, H);
  const Rgba riverColour{64, 120, 196, 255};
  const auto yellow = river({{0.02, 0.80}, {0.12, 0.745}, {0.2, 0.72}, {0.29, 0.725}, {0.36, 0.665}, {0.42, 0.625},
                             {0.50, 0.64}, {0.56, 0.74}, {0.61, 0.765}, {0.70, 0.765}, {0.78, 0.745}, {0.86, 0.74}});
  const auto great = river({{0.02, 0.45}, {0.09, 0.43}, {0.16, 0.385}, {0.25, 0.41}, {0.33, 0.44}, {0.41, 0.395},
                            {0.49, 0.38}, {0.56, 0.385}, {0.63, 0.43}, {0.70, 0.41}, {0.78, 0.385}, {0.86, 0.395},
                            {0.95, 0.41}});
  for (const auto* line : {&yellow, &great})
    for (std::size_t i = 1; i < line->size(); ++i) water.line((*line)[i - 1], (*line)[i], 3, riverColour);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Rgba w = water.at(x, y);
      if (w.a > 0 && mask.at(x, y) > 0) c.blend(x, y, {w.r, w.g, w.b, 255}, w.a / 255.0);
    }

  // Mountain marks over the western highlands, away from every city's place.
  std::vector<Vec> sites;
  for (const auto& city : cities) sites.push_back(siteOf(city.x, city.y));
  const Rgba rock{120, 100, 76, 255}, snow{236, 232, 224, 255};
  for (int i = 0; i < 140; ++i) {
    const double mx = 8 + hash2(i, 1, 77) * 250, my = 30 + hash2(i, 2, 77) * 470;
    if (hash2(i, 3, 77) > 1.15 - mx / 260.0) continue;  // thinner towards the east
    if (mask.at(static_cast<int>(mx), static_cast<int>(my)) < 0.12) continue;
    bool clear = true;
    for (const auto& s : sites)
      if (std::hypot(mx - s.x, my - s.y) < 30) clear = false;
    if (!clear) continue;
    const double size = 7 + hash2(i, 4, 77) * 6;
    c.fillPolygon({{mx - size, my + size * 0.7}, {mx, my - size * 0.7}, {mx + size, my + size * 0.7}}, rock);
    c.fillPolygon({{mx - size * 0.3, my - size * 0.25}, {mx, my - size * 0.7}, {mx + size * 0.3, my - size * 0.25}},
                  snow);
  }

  // A soft light patch under each city, so its name reads on any ground.
  for (const auto& s : sites) c.fillEllipse({s.x + 8, s.y - 3}, 24, 11, {250, 244, 220, 40});
  // The frame.
  c.strokeRect(1.5, 1.5, W - 3, H - 3, 3, {92, 60, 30, 255});
  c.strokeRect(5, 5, W - 10, H - 10, 1, {196, 160, 100, 255});
  return c;
}

const std::vector<std::string>& campaignIconCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    for (const auto& [code, look] : iconLooks()) v.push_back(code);
    return v;
  }();
  return codes;
}

std::string campaignIconPath(const std::string& code) { return "quelt/big_map/chengchi_" + code + ".png"; }

Canvas drawCampaignIcon(const std::string& code) {
  // A short banner: the game draws it 1.4 times larger with its top just under
  // the middle of the city's name, so it stays low enough to leave the name
  // readable. Its colour tells the faction, its character names it.
  Canvas c(kCampaignIconWidth, kCampaignIconHeight);
  auto it = iconLooks().find(code);
  const std::string glyph = it == iconLooks().end() ? "?" : it->second.first;
  const Rgba colour = it == iconLooks().end() ? Rgba{160, 160, 160, 255} : it->second.second;
  c.fillRect(0, 0, kCampaignIconWidth, kCampaignIconHeight, darker(colour, 0.5));
  c.fillRect(1, 1, kCampaignIconWidth - 2, kCampaignIconHeight - 2, colour);
  const bool lightFlag = code == "ZJ" || code == "KC" || code == "TC";
  c.text(glyph, {kCampaignIconWidth / 2.0, kCampaignIconHeight / 2.0}, 8,
         lightFlag ? Rgba{150, 20, 20, 255} : Rgba{255, 255, 255, 255});
  return c;
}

}  // namespace resgen
