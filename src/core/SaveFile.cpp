// Saving a record to its slot file and reading a slot file back.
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
  const engine::FileRead file = engine::FileUtils::instance().readBoundedAt(fullPath, SAVE_TEXT_MAX_BYTES);
  switch (file.status) {
    case engine::FileRead::Status::Missing:
      // An empty slot: not a fault, nothing to log.
      err.kind = SaveTextError::Kind::Missing;
      err.message = "no save file " + fullPath;
      return std::nullopt;
    case engine::FileRead::Status::TooLarge:
      err.kind = SaveTextError::Kind::TooLarge;
      err.message = "save file " + file.problem();
      break;
    case engine::FileRead::Status::Unreadable:
      err.kind = SaveTextError::Kind::Unreadable;
      err.message = "save file cannot be read";
      break;
    case engine::FileRead::Status::Ok: {
      auto value = parseSaveText(file.text, &err);
      if (value) return value;
      break;
    }
  }
  // A slot that is there but cannot be read is named with its reason, so a
  // damaged save is never mistaken for an empty one.
  engine::logError("damaged save file ", fullPath, ": ", err.describe());
  return std::nullopt;
}

}  // namespace core
