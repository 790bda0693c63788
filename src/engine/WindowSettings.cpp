#include "engine/WindowSettings.h"

#include <charconv>
#include <sstream>

#include "engine/FileUtils.h"

namespace engine {
namespace {

bool parseInt(const std::string& text, int lo, int hi, int& out) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseBool(const std::string& text, bool& out) {
  if (text == "0" || text == "1") {
    out = text == "1";
    return true;
  }
  return false;
}

}  // namespace

WindowSettings WindowSettings::parse(const std::string& text) {
  WindowSettings s;
  bool sawWidth = false, sawHeight = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return {};
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    bool ok = false;
    if (key == "width") {
      ok = parseInt(value, kMinWidth, kMaxSide, s.width);
      sawWidth = true;
    } else if (key == "height") {
      ok = parseInt(value, kMinHeight, kMaxSide, s.height);
      sawHeight = true;
    } else if (key == "maximized") {
      ok = parseBool(value, s.maximized);
    } else if (key == "fullscreen") {
      ok = parseBool(value, s.fullscreen);
    }
    if (!ok) return {};
  }
  // A size is only taken whole.
  if (sawWidth != sawHeight) return {};
  return s;
}

std::string WindowSettings::serialize() const {
  std::ostringstream out;
  out << "width=" << width << "\nheight=" << height << "\nmaximized=" << (maximized ? 1 : 0)
      << "\nfullscreen=" << (fullscreen ? 1 : 0) << "\n";
  return out.str();
}

std::string WindowSettings::defaultPath() { return FileUtils::instance().getWritablePath() + "window.cfg"; }

WindowSettings WindowSettings::load(const std::string& path) {
  const auto text = FileUtils::instance().getStringFromFile(path);
  if (!text) return {};
  return parse(*text);
}

bool WindowSettings::save(const std::string& path) const {
  return FileUtils::instance().writeStringToFile(serialize(), path);
}

}  // namespace engine
