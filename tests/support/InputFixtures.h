#pragma once
// Inputs that readers of outside files must refuse without crashing: deep
// nesting, and files over the size bound; shared by the reader tests.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/InputLimits.h"

namespace inputfix {

// `depth` lists inside one another: "[[[...]]]".
inline std::string nestedLists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Makes `path` a file one byte over the input bound. The file is sparse: the
// readers must refuse it by its size, before reading a byte of it.
inline void writeOversizedFile(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  { std::ofstream out(path, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(path, engine::kMaxInputFileBytes + 1);
}

}  // namespace inputfix
