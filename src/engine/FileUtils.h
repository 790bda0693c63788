#pragma once
// Device file services: ordered resource search paths (first match wins),
// whole-file reads, atomic whole-file writes, appends and deletes, the
// writable folder, and the directory walk and rename used by developer tools.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/InputLimits.h"

namespace engine {

// A whole file read with a bound on its size, for the files that come from
// outside the game's own writing: scripts, tables, layouts, saves, settings.
struct FileRead {
  enum class Status { Ok, Missing, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string path;          // the file found; empty when missing
  std::string text;          // its bytes, when read
  std::uintmax_t bytes = 0;  // its size, when too large
  bool ok() const { return status == Status::Ok; }
  // What went wrong, for a message after the file's name: "file not found",
  // "larger than 16 MB (N bytes), not read", "cannot be read"; "" when read.
  std::string problem() const;
};

class FileUtils {
 public:
  static FileUtils& instance();

  // Resource roots: folders against which the relative search paths resolve,
  // in order (the hand-made tree first, then the generated one). Built from
  // the QUELT_RES_ROOTS environment variable (';'-separated) when set, else
  // from the roots compiled in.
  void setResourceRoots(std::vector<std::filesystem::path> roots);
  const std::vector<std::filesystem::path>& resourceRoots() const { return roots_; }

  // Adds a search path ("res/quelt/ui/"); relative paths resolve against every
  // resource root. Adding a path twice keeps the first place.
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  void setSearchPaths(std::vector<std::string> paths);

  // The first existing file for `name`: absolute names as they are, then every
  // search path in order over every root, then the name relative to every root.
  // Empty when nothing matches.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  std::optional<std::string> getStringFromFile(const std::string& name) const;
  // The file for `name` as getStringFromFile finds it, refused unread when it
  // holds more than `maxBytes`.
  FileRead readBounded(const std::string& name, std::size_t maxBytes = kMaxInputFileBytes) const;
  // The file at exactly `fullPath` (no search), with the same bound: a slot or
  // a settings file in the writable folder must never be stood in for by a
  // file of the same name along the search paths.
  FileRead readBoundedAt(const std::string& fullPath, std::size_t maxBytes = kMaxInputFileBytes) const;
  std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& name) const;

  // Writes the whole file atomically: a temporary file in the same folder,
  // flushed, then renamed over the target. On failure the old file is intact
  // and false is returned. The folder is created when missing.
  bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
  bool appendStringToFile(const std::string& data, const std::string& fullPath) const;
  // Moves a damaged file out of the way before it would be written over, so
  // that nothing a player had is lost: "<path>.damaged", or "<path>.damaged-2"
  // and on when that is taken. The new path, or none when it could not be moved.
  std::optional<std::string> keepAside(const std::string& fullPath) const;
  // Deletes a file (or a link); false when nothing was deleted. A folder is never removed.
  bool removeFile(const std::string& fullPath) const;

  // The writable folder with a trailing '/': QUELT_USER_DIR when set, else
  // $XDG_DATA_HOME/quelt/, else ~/.local/share/quelt/. Created on first use.
  std::string getWritablePath() const;
  // Tests point the writable folder elsewhere; an empty path restores the default.
  void setWritablePath(const std::string& path);

  // Whether missing files raise a pop-up notice on the platform; kept as a switch.
  void setPopupNotify(bool on) { popupNotify_ = on; }
  bool isPopupNotify() const { return popupNotify_; }

  // Every regular file below `dir`, in sorted order.
  std::vector<std::filesystem::path> listFilesRecursively(const std::filesystem::path& dir) const;
  // Renames a file; refuses (false) when anything is at the target (a dangling
  // link included) or the source is missing.
  bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to) const;

  // Back to the start state: default roots, no search paths, default writable folder.
  void reset();

 private:
  FileUtils();
  std::vector<std::filesystem::path> roots_;
  std::vector<std::string> searchPaths_;
  std::string writableOverride_;
  bool popupNotify_ = true;
};

}  // namespace engine
