#pragma once
// The window's size and state between runs: a small text file in the
// writable folder, one "key=value" a line. A missing file means the defaults;
// a damaged one keeps the lines that are understood, and each line it ignores
// is named on the error log. It is never an error the player sees.
#include <string>
#include <vector>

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

  // The settings in `text`. A line that is not understood or whose value is
  // out of range is left out (its key keeps the default), and so is a width
  // or height without the other: a size is only taken whole. Each line left
  // out is described in `ignored` when given ("line 3 \"color=blue\": unknown key").
  static WindowSettings parse(const std::string& text, std::vector<std::string>* ignored = nullptr);
  std::string serialize() const;

  // The file in the writable folder.
  static std::string defaultPath();
  // Reads `path`: the defaults when it is missing, too large or unreadable
  // (logged), else what parse keeps, logging every line it ignores.
  static WindowSettings load(const std::string& path);
  // Writes `path` atomically; false when it could not be written.
  bool save(const std::string& path) const;
};

}  // namespace engine
