#pragma once
// Writes the generated resource tree:
//
//   <out>/res/quelt/...      every picture, sprite sheet, sound and music track
//                            of the catalog, at the paths the game asks for
//   <out>/contact/*.png      one overview picture per family (units, portraits,
//                            icons, effects, stages, the story's actors, ui;
//                            the music as waveforms and spectra) for a person
//                            to look at
//   <out>/resgen.manifest    the files written, so the next run can remove
//                            those no data row names any more
#include <string>
#include <vector>

#include "Catalog.h"

namespace resgen {

struct GenerateOptions {
  std::string outRoot;         // the generated root ("<build>/gen")
  bool contactSheets = true;
  bool music = true;           // compose the music tracks (the slowest part)
  int jobs = 0;                // worker threads; 0 = one per core
};

struct GenerateResult {
  std::vector<std::string> written;  // paths relative to outRoot, sorted
  std::vector<std::string> removed;  // stale files of the previous run
  int failures = 0;                  // files that could not be written
};

GenerateResult generate(const Catalog& catalog, const GenerateOptions& options);

// One portrait file the tree holds: its path below res/ ("quelt/head/7.png",
// "quelt/head/148.jpg"), the face drawn in it and whose face it is.
struct PortraitFile {
  std::string path;
  FaceSpec face;
  std::string who;
};
// Every portrait file, each once: the battle portraits, the story roles'
// (a file several roles name shows the first one's face) and the story's
// portrait changes.
std::vector<PortraitFile> portraitFiles(const Catalog& catalog);

// The fixed pictures of the UI kit and the map, relative to the res folder.
const std::vector<std::string>& fixedPicturePaths();

}  // namespace resgen
