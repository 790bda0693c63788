#include "engine/UserDefault.h"

#include <sstream>

#include "engine/FileUtils.h"
#include "engine/InputLimits.h"
#include "engine/Log.h"

namespace engine {
namespace {
constexpr const char* kFileName = "UserDefault.txt";
}

UserDefault& UserDefault::instance() {
  static UserDefault u;
  return u;
}

void UserDefault::reset() {
  loaded_ = false;
  keepAside_ = false;
  values_.clear();
}

void UserDefault::load() {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  keepAside_ = false;
  auto& fu = FileUtils::instance();
  const std::string path = fu.getWritablePath() + kFileName;
  const FileRead file = fu.readBoundedAt(path);
  if (file.status == FileRead::Status::Missing) return;
  if (!file.ok()) {
    // Nothing of it is taken; it is kept aside before the store is written again.
    logError(path, ": ", file.problem(), "; the settings start at their defaults");
    keepAside_ = true;
    return;
  }
  std::istringstream in(file.text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a file saved with CRLF line ends
    if (line.empty()) continue;
    auto eq = line.rfind('=');
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (eq == std::string::npos || eq == 0 || (value != "true" && value != "false")) {
      logError(path, ": line ", lineNo, " \"", shownLine(line),
               "\" is not key=true or key=false; that line is ignored");
      continue;
    }
    values_[line.substr(0, eq)] = value == "true";
  }
}

void UserDefault::save() {
  std::string out;
  for (const auto& [k, v] : values_) out += k + "=" + (v ? "true" : "false") + "\n";
  auto& fu = FileUtils::instance();
  const std::string path = fu.getWritablePath() + kFileName;
  if (keepAside_) {
    if (auto kept = fu.keepAside(path)) logError(path, ": the unreadable settings file is kept as ", *kept);
    keepAside_ = false;
  }
  fu.writeStringToFile(out, path);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  load();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  // The file holds one "key=value" a line: a key with a line break (or none at
  // all) would read back as another setting.
  if (key.empty() || key.find_first_of("\r\n") != std::string::npos) {
    logError("UserDefault: refused the key \"", key, "\"");
    return;
  }
  load();
  values_[key] = value;
  save();
}

}  // namespace engine
