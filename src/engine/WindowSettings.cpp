/*
 * Turns the window settings into key=value text and back. load reads the file within a size bound
 * and hands its text to parse, which starts from the defaults and overwrites only what it accepts;
 * save writes what serialize produces. Problems are collected as messages by parse and logged by
 * load, so parse itself touches neither file nor log.
 */
#include "engine/WindowSettings.h"

#include <charconv>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/InputLimits.h"
#include "engine/Log.h"

namespace engine {
namespace {

// The whole text must be the number: "800px" stops before the end, and an empty or overflowing
// value sets ec. `out` is written only on success.
bool parseInt(const std::string& text, int lo, int hi, int& out) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Leaves `out` alone on failure, which lets parse pass a settings field directly and keep its
// default.
bool parseBool(const std::string& text, bool& out) {
  if (text == "0" || text == "1") {
    out = text == "1";
    return true;
  }
  return false;
}

}  // namespace

WindowSettings WindowSettings::parse(const std::string& text, std::vector<std::string>* ignored) {
  WindowSettings s;
  auto leaveOut = [&](int lineNo, const std::string& line, const std::string& why) {
    if (ignored) ignored->push_back("line " + std::to_string(lineNo) + " \"" + shownLine(line) + "\": " + why);
  };
  // The size, with the line each half came from.
  int width = 0, height = 0, widthLine = 0, heightLine = 0;
  // The accepted lines are kept because a missing partner is only known after the loop, when the
  // message has to quote them.
  std::string widthText, heightText;
  std::istringstream in(text);
  std::string line;
  // Counted from 1, so a widthLine or heightLine of 0 means that no valid line was seen.
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      leaveOut(lineNo, line, "not a key=value line");
      continue;
    }
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "width" || key == "height") {
      const bool isWidth = key == "width";
      int v = 0;
      // A refused value does not undo an earlier good one: "width=900" followed by "width=5" keeps
      // 900. Of two good lines the later wins.
      if (!parseInt(value, isWidth ? kMinWidth : kMinHeight, kMaxSide, v)) {
        leaveOut(lineNo, line,
                 "a " + key + " is a whole number from " + std::to_string(isWidth ? kMinWidth : kMinHeight) + " to " +
                     std::to_string(kMaxSide));
        continue;
      }
      (isWidth ? width : height) = v;
      (isWidth ? widthLine : heightLine) = lineNo;
      (isWidth ? widthText : heightText) = line;
    } else if (key == "maximized" || key == "fullscreen") {
      if (!parseBool(value, key == "maximized" ? s.maximized : s.fullscreen)) leaveOut(lineNo, line, "must be 0 or 1");
    } else {
      leaveOut(lineNo, line, "unknown key");
    }
  }
  // Without this rule a lone "width=1000" would be paired with the default height, a shape nobody
  // chose.
  if (widthLine && heightLine) {
    s.width = width;
    s.height = height;
  } else if (widthLine) {
    leaveOut(widthLine, widthText, "a size is only taken with both width and height");
  } else if (heightLine) {
    leaveOut(heightLine, heightText, "a size is only taken with both width and height");
  }
  return s;
}

// Bounds are not checked here: a size outside them is written, but parse leaves it out on the next
// read.
std::string WindowSettings::serialize() const {
  std::ostringstream out;
  out << "width=" << width << "\nheight=" << height << "\nmaximized=" << (maximized ? 1 : 0)
      << "\nfullscreen=" << (fullscreen ? 1 : 0) << "\n";
  return out.str();
}

std::string WindowSettings::defaultPath() { return FileUtils::instance().getWritablePath() + "window.cfg"; }

WindowSettings WindowSettings::load(const std::string& path) {
  const FileRead file = FileUtils::instance().readBoundedAt(path);
  // Tested before ok() so that a first run, with no file yet, logs nothing.
  if (file.status == FileRead::Status::Missing) return {};
  if (!file.ok()) {
    logError(path, ": ", file.problem(), "; the window opens at its default size");
    return {};
  }
  std::vector<std::string> ignored;
  const WindowSettings s = parse(file.text, &ignored);
  for (const std::string& why : ignored) logError(path, ": ", why, "; that line is ignored");
  return s;
}

bool WindowSettings::save(const std::string& path) const {
  return FileUtils::instance().writeStringToFile(serialize(), path);
}

}  // namespace engine
