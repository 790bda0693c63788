/*
 * Finds resource files by name under a list of roots and search paths, and reads, writes, renames
 * and removes files by full path. The reading methods that take a name resolve it through
 * fullPathForFilename(), so they agree on which file it means. Failures come back as empty values,
 * false or a status, and file system checks mostly use error codes instead of exceptions.
 */
#include "engine/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Empty items are dropped: "a;;b" gives the two roots a and b.
std::vector<fs::path> splitRoots(const std::string& text) {
  std::vector<fs::path> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ';')) {
    if (!item.empty()) out.emplace_back(item);
  }
  return out;
}

std::vector<fs::path> defaultRoots() {
  // A non-empty variable replaces the whole default list, the working folder included.
  if (const char* env = std::getenv("QUELT_RES_ROOTS"); env && *env) return splitRoots(env);
  std::vector<fs::path> roots;
#ifdef QUELT_RES_SOURCE_ROOT
  roots.emplace_back(QUELT_RES_SOURCE_ROOT);
#endif
#ifdef QUELT_RES_GEN_ROOT
  roots.emplace_back(QUELT_RES_GEN_ROOT);
#endif
  // The working folder counts too, so an installed game can run beside its res/.
  roots.emplace_back(fs::current_path());
  return roots;
}

bool isRegularFile(const fs::path& p) {
  // With an error code the check does not throw, and a path that cannot be examined counts as no
  // file.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

FileUtils::FileUtils() { roots_ = defaultRoots(); }

void FileUtils::reset() {
  roots_ = defaultRoots();
  searchPaths_.clear();
  writableOverride_.clear();
  popupNotify_ = true;
}

void FileUtils::setResourceRoots(std::vector<fs::path> roots) { roots_ = std::move(roots); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
  for (const auto& p : searchPaths_) {
    // A path already listed keeps its place, even when `front` is set.
    if (p == path) return;
  }
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), path);
  } else {
    searchPaths_.push_back(path);
  }
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

// The first match wins, and the order of search paths outranks that of the roots. With the search
// path "hd" and the roots A and B, the name x is tried as A/hd/x, B/hd/x, A/x and B/x. An absolute
// name is checked only as it stands, and an absolute search path is not combined with the roots.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  fs::path p(name);
  if (p.is_absolute()) return isRegularFile(p) ? name : std::string{};
  for (const auto& sp : searchPaths_) {
    fs::path spath(sp);
    if (spath.is_absolute()) {
      fs::path candidate = spath / p;
      if (isRegularFile(candidate)) return candidate.string();
      continue;
    }
    for (const auto& root : roots_) {
      fs::path candidate = root / spath / p;
      if (isRegularFile(candidate)) return candidate.string();
    }
  }
  for (const auto& root : roots_) {
    fs::path candidate = root / p;
    if (isRegularFile(candidate)) return candidate.string();
  }
  return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

// An empty file gives an empty vector, while no value means that it was not found or could not be
// read.
std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // Copying an empty file sets the fail bit on `out`, but str() still returns an empty string, so
  // the result has a value.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

std::string FileRead::problem() const {
  switch (status) {
    case Status::Ok:
      return {};
    case Status::Missing:
      return "file not found";
    case Status::TooLarge:
      return tooLargeMessage(static_cast<std::size_t>(bytes));
    case Status::Unreadable:
      return "cannot be read";
  }
  return {};
}

FileRead FileUtils::readBounded(const std::string& name, std::size_t maxBytes) const {
  const std::string full = fullPathForFilename(name);
  if (full.empty()) return {};
  return readBoundedAt(full, maxBytes);
}

FileRead FileUtils::readBoundedAt(const std::string& fullPath, std::size_t maxBytes) const {
  FileRead r;
  std::error_code ec;
  if (fullPath.empty() || !fs::is_regular_file(fullPath, ec)) return r;
  // Set as soon as a regular file is found, so results that are too large or unreadable also tell
  // which file they concern.
  r.path = fullPath;
  const std::uintmax_t size = fs::file_size(fullPath, ec);
  // If the size cannot be had, reading goes on and the loop below applies the bound instead.
  if (!ec && size > maxBytes) {
    r.status = FileRead::Status::TooLarge;
    r.bytes = size;
    return r;
  }
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    r.status = FileRead::Status::Unreadable;
    return r;
  }
  // Read to the end but never more than one byte past the bound, so a file
  // that grew since its size was taken is still refused instead of read whole.
  std::string text;
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  // The bound is tested before each chunk of 65536 bytes: with maxBytes at 100000, a long file
  // stops the loop after the second chunk, at 131072 bytes.
  while (text.size() <= maxBytes) {
    in.read(chunk, sizeof chunk);
    // A short last chunk sets the fail bit but still counts its bytes, so the count decides here
    // and not the stream state.
    if (in.gcount() <= 0) break;
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    r.status = FileRead::Status::Unreadable;
    return r;
  }
  if (text.size() > maxBytes) {
    r.status = FileRead::Status::TooLarge;
    // This is the amount read before stopping, which may be less than the file's full size.
    r.bytes = text.size();
    return r;
  }
  r.status = FileRead::Status::Ok;
  r.text = std::move(text);
  return r;
}

// Tries ".damaged", then ".damaged-2" up to ".damaged-100". renameFile() refuses a name in use, so
// earlier kept copies survive and the next number is tried.
std::optional<std::string> FileUtils::keepAside(const std::string& fullPath) const {
  for (int n = 1; n <= 100; ++n) {
    const std::string to = fullPath + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (renameFile(fullPath, to)) return to;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(to, ec))) break;  // the move itself failed: no other name will do better
  }
  logError("cannot keep the damaged file ", fullPath, " aside");
  return std::nullopt;
}

// The data goes to a temporary file, is forced to disk and only then renamed over the target, so a
// failure before the rename leaves the old file as it was.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
  fs::path target(fullPath);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A unique temporary name in the same folder, so the rename is atomic.
  static std::mt19937_64 gen{std::random_device{}()};
  fs::path tmp = target;
  tmp += ".tmp" + std::to_string(gen() % 1000000000ULL);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    logError("cannot write ", fullPath);
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // `ok` stands last so that each call runs even after a failure; fclose() in particular must run
  // to release the handle.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    // `ok` was settled before this, so reusing `ec` here does not hide the rename's result.
    fs::remove(tmp, ec);
    logError("cannot write ", fullPath);
  }
  return ok;
}

// Writes straight to the file, without a temporary one, so a failure can leave part of the data
// appended.
bool FileUtils::appendStringToFile(const std::string& data, const std::string& fullPath) const {
  fs::path target(fullPath);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::ofstream out(fullPath, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << data;
  // Pushes out buffered data first, so that a write error shows in the returned state.
  out.flush();
  return static_cast<bool>(out);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  // Only files (or links): an empty folder at the path is not removed.
  if (fs::is_directory(fs::symlink_status(fullPath, ec))) return false;
  // False as well when nothing exists at the path.
  return fs::remove(fullPath, ec) && !ec;
}

// The override comes first, then the environment variables, then the temporary folder; a variable
// set to an empty text counts as unset. The choice is made anew on each call, and the path is
// returned even if its folder could not be created.
std::string FileUtils::getWritablePath() const {
  fs::path dir;
  if (!writableOverride_.empty()) {
    dir = writableOverride_;
  } else if (const char* env = std::getenv("QUELT_USER_DIR"); env && *env) {
    dir = env;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = fs::path(xdg) / "quelt";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "quelt";
  } else {
    dir = fs::temp_directory_path() / "quelt";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string s = dir.string();
  // The closing slash lets a caller append a file name directly.
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

void FileUtils::setWritablePath(const std::string& path) { writableOverride_ = path; }

std::vector<fs::path> FileUtils::listFilesRecursively(const fs::path& dir) const {
  std::vector<fs::path> out;
  std::error_code ec;
  // A missing folder sets `ec` at once and gives an empty list; an error further on ends the walk
  // with what was found so far.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(it->path());
  }
  // Directory order is unspecified, so sorting gives a repeatable result.
  std::sort(out.begin(), out.end());
  return out;
}

// The target is checked beforehand because a POSIX rename silently replaces an existing file.
bool FileUtils::renameFile(const fs::path& from, const fs::path& to) const {
  std::error_code ec;
  // Anything at the target, a link that points nowhere included, is kept.
  if (!fs::is_regular_file(from, ec) || fs::exists(fs::symlink_status(to, ec))) return false;
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace engine
