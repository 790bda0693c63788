#pragma once
// Brings the portrait image names of one folder to lower-case extensions:
// "302.JPG" becomes "302.jpg". Only the extension changes, an existing file is
// never overwritten, and nothing outside the folder (not even its subfolders)
// is touched.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace portrait {

// The new name for a file name ending in ".JPG": the same name ending in
// ".jpg". Nothing for any other name.
std::optional<std::string> lowerCaseJpgName(const std::string& name);

struct Renamed {
  std::string from, to;  // file names inside the folder
};
struct Refused {
  std::string name;
  std::string reason;
};
struct RenameReport {
  std::string error;  // set when the folder itself cannot be used
  std::vector<Renamed> renamed;  // done, or planned on a dry run
  std::vector<Refused> refused;
};

// Renames every ".JPG" file directly inside `folder`, in name order. With
// dryRun nothing is renamed and the report lists what would be.
RenameReport renamePortraits(const std::filesystem::path& folder, bool dryRun);

}  // namespace portrait
