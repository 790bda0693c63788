// portrait_rename [--dry-run] [folder]
//
// Renames the ".JPG" files of the folder (the current folder by default) to
// ".jpg", printing the old and the new name of each. Exits with 1 when a file
// was refused and 2 when the folder or the arguments are wrong.
#include <iostream>
#include <string>

#include "PortraitRename.h"

int main(int argc, char** argv) {
  bool dryRun = false;
  std::string folder = ".";
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dry-run" || arg == "-n") {
      dryRun = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: portrait_rename [--dry-run] [folder]\n";
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && !folderGiven) {
      folder = arg;
      folderGiven = true;
    } else {
      std::cerr << "usage: portrait_rename [--dry-run] [folder]\n";
      return 2;
    }
  }

  const auto report = portrait::renamePortraits(folder, dryRun);
  if (!report.error.empty()) {
    std::cerr << report.error << "\n";
    return 2;
  }
  for (const auto& r : report.renamed) std::cout << (dryRun ? "would rename " : "") << r.from << " -> " << r.to << "\n";
  for (const auto& r : report.refused) std::cerr << "left " << r.name << ": " << r.reason << "\n";
  return report.refused.empty() ? 0 : 1;
}
