#pragma once
// The window's size and state between runs: a small text file in the
// writable folder, one "key=value" a line. A missing, unreadable or damaged
// file means the defaults; it is never an error the player sees.
#include <string>

namespace engine {

struct WindowSettings {
  // The size of the window when it is neither maximised nor fullscreen, in
  // screen points.
  int width = 800;
  int height = 533;
  bool maximized = false;
  bool fullscreen = false;

  bool operator==(const WindowSettings&) const = default;

  // Sizes outside these bounds are not kept.
  static constexpr int kMinWidth = 400;
  static constexpr int kMinHeight = 266;
  static constexpr int kMaxSide = 16384;

  // The settings in `text`; the defaults when any line is not understood or
  // a value is out of range.
  static WindowSettings parse(const std::string& text);
  std::string serialize() const;

  // The file in the writable folder.
  static std::string defaultPath();
  // Reads `path` (defaults when it is missing or damaged).
  static WindowSettings load(const std::string& path);
  // Writes `path` atomically; false when it could not be written.
  bool save(const std::string& path) const;
};

}  // namespace engine
