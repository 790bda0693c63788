#include "engine/UserDefault.h"

#include <sstream>

#include "engine/FileUtils.h"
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
  values_.clear();
}

void UserDefault::load() {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  auto& fu = FileUtils::instance();
  auto text = fu.getStringFromFile(fu.getWritablePath() + kFileName);
  if (!text) return;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string value = line.substr(eq + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();  // a file saved with CRLF line ends
    if (value == "true") values_[line.substr(0, eq)] = true;
    if (value == "false") values_[line.substr(0, eq)] = false;
  }
}

void UserDefault::save() const {
  std::string out;
  for (const auto& [k, v] : values_) out += k + "=" + (v ? "true" : "false") + "\n";
  auto& fu = FileUtils::instance();
  fu.writeStringToFile(out, fu.getWritablePath() + kFileName);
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
