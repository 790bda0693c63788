/*
 * Renames in one pass over the folder's listing, where each file is skipped, refused with a reason
 * or renamed. A refusal never stops the pass, and only an unusable folder sets the report's error.
 * A dry run goes through the same checks and leaves out just the rename call.
 */
#include "PortraitRename.h"

#include <system_error>

#include "engine/FileUtils.h"

namespace portrait {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUpper = ".JPG";
constexpr std::string_view kLower = ".jpg";

// Why a name cannot be renamed, or nothing when it can.
std::optional<std::string> checkName(const std::string& name) {
  if (name.size() <= kUpper.size()) return "no name before the extension";
  // Unsigned, so that bytes of UTF-8 names, 0x80 and up, don't turn negative and count as control
  // characters.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f) return "the name holds control characters";
  return std::nullopt;
}

// True when anything, a dangling link included, already has this path.
bool taken(const fs::path& p) {
  std::error_code ec;
  const auto status = fs::symlink_status(p, ec);
  // An error other than "no such file" counts as taken: when in doubt, the file isn't renamed.
  return ec ? ec != std::errc::no_such_file_or_directory : status.type() != fs::file_type::not_found;
}

}  // namespace

std::optional<std::string> lowerCaseJpgName(const std::string& name) {
  // The size test comes first because the subtraction would wrap around on a shorter name.
  if (name.size() < kUpper.size() || name.compare(name.size() - kUpper.size(), kUpper.size(), kUpper) != 0) {
    return std::nullopt;
  }
  return name.substr(0, name.size() - kUpper.size()) + std::string(kLower);
}

RenameReport renamePortraits(const fs::path& folder, bool dryRun) {
  RenameReport report;
  std::error_code ec;
  // Fails on a missing path.
  const fs::path dir = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    report.error = "not a folder: " + folder.string();
    return report;
  }

  const auto& files = engine::FileUtils::instance();
  for (const fs::path& file : files.listFilesRecursively(dir)) {
    if (file.parent_path() != dir) continue;  // files of subfolders stay as they are
    const std::string name = file.filename().string();
    const auto newName = lowerCaseJpgName(name);
    if (!newName) continue;
    if (auto why = checkName(name)) {
      report.refused.push_back({name, *why});
      continue;
    }
    const fs::path target = dir / *newName;
    // Checked before the rename, since a POSIX rename would silently replace the target.
    if (taken(target)) {
      report.refused.push_back({name, "\"" + *newName + "\" already exists"});
      continue;
    }
    if (!dryRun && !files.renameFile(file, target)) {
      report.refused.push_back({name, "the rename failed"});
      continue;
    }
    report.renamed.push_back({name, *newName});
  }
  return report;
}

}  // namespace portrait
