// resgen: writes the placeholder artwork, sounds and music the game asks for into
// the build tree, driven by the data files.
//
//   resgen --data <res/quelt/data> --out <build>/gen [--maps <res/quelt/tmx>] [--stamp <file>] [--jobs N]
//          [--no-contact]
//
// The field pictures are drawn from the battle maps in --maps (by default the
// "tmx" folder beside the data folder).
//
// Data that cannot be read is reported and skipped; the exit status is
// non-zero only when files could not be written.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Catalog.h"
#include "Generator.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
  std::string data, out, stamp, maps;
  resgen::GenerateOptions opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "resgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data") data = value();
    else if (a == "--out") out = value();
    else if (a == "--stamp") stamp = value();
    else if (a == "--maps") maps = value();
    else if (a == "--jobs") opt.jobs = std::atoi(value().c_str());
    else if (a == "--no-contact") opt.contactSheets = false;
    else {
      std::fprintf(stderr,
                   "usage: resgen --data <dir> --out <dir> [--maps <dir>] [--stamp <file>] [--jobs N] [--no-contact]\n");
      return 2;
    }
  }
  if (data.empty() || out.empty()) {
    std::fprintf(stderr,
                 "usage: resgen --data <dir> --out <dir> [--maps <dir>] [--stamp <file>] [--jobs N] [--no-contact]\n");
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  resgen::Catalog catalog = resgen::readCatalog(data);
  if (maps.empty()) {
    std::filesystem::path d = std::filesystem::path(data).lexically_normal();
    if (!d.has_filename()) d = d.parent_path();
    maps = (d.parent_path() / "tmx").string();
  }
  catalog.fieldMaps = resgen::readFieldMaps(maps, data, catalog.problems);
  for (const auto& p : catalog.problems) engine::logError("resgen: ", p);
  opt.outRoot = out;
  const resgen::GenerateResult result = resgen::generate(catalog, opt);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  engine::logInfo("resgen: ", result.written.size(), " files (", catalog.units.size(), " unit sprites, ",
                  catalog.portraits.size(), " portraits, ", catalog.icons.size(), " icons, ", catalog.effects.size(),
                  " effect sheets, ", catalog.strips.size(), " picture strips, ", catalog.sounds.size(),
                  " sounds, ", catalog.fieldMaps.size(), " battle maps) in ", seconds, " s",
                  result.removed.empty() ? "" : "; removed ",
                  result.removed.empty() ? std::string() : std::to_string(result.removed.size()) + " stale");
  if (result.failures > 0) {
    engine::logError("resgen: ", result.failures, " files could not be written");
    return 1;
  }
  if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "generated\n";
  return 0;
}
