// Saving a record to its slot file and reading a slot file back.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/SaveText.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace core {

namespace table {

bool save(const Value& tb, const std::string& path) {
  auto text = getSaveText(tb);
  if (!text) {
    engine::logError("save refused, the record cannot be written whole: ", path);
    return false;
  }
  return engine::FileUtils::instance().writeStringToFile(*text, path);
}

}  // namespace table

std::optional<Value> readSaveFile(const std::string& fullPath, SaveTextError* error) {
  SaveTextError local;
  SaveTextError& err = error ? *error : local;
  err = SaveTextError{};
  std::error_code ec;
  const std::filesystem::path file(fullPath);
  if (!std::filesystem::is_regular_file(file, ec)) {
    err.kind = SaveTextError::Kind::Missing;
    err.message = "no save file " + fullPath;
    return std::nullopt;
  }
  // Refuse an oversized file before reading it into memory.
  auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > SAVE_TEXT_MAX_BYTES) {
    err.kind = SaveTextError::Kind::TooLarge;
    err.message = "save file larger than " + std::to_string(SAVE_TEXT_MAX_BYTES) + " bytes: " + fullPath;
    return std::nullopt;
  }
  // The file at exactly this path: a slot in a relative writable folder must
  // not be looked up along the resource search paths, where a file of the
  // same relative name would stand in for the player's save.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    err.kind = SaveTextError::Kind::Unreadable;
    err.message = "cannot read save file " + fullPath;
    return std::nullopt;
  }
  auto value = parseSaveText(text.str(), &err);
  if (!value) engine::logError("invalid save file ", fullPath, ": ", err.describe());
  return value;
}

}  // namespace core
