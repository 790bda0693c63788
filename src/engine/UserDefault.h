#pragma once
// The persistent key-value store of booleans, kept as a small text file in the
// writable folder ("key=true" per line), written atomically on every change.
// A damaged file keeps its good lines; every line it ignores is named on the
// error log. A file that cannot be read at all (or is over 16 MB) is named
// and kept aside, as UserDefault.txt.damaged, before the store is next written.
#include <map>
#include <string>

namespace engine {

class UserDefault {
 public:
  static UserDefault& instance();

  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  void setBoolForKey(const std::string& key, bool value);

  // Forgets what was loaded, so the next read goes to the file again (tests
  // change the writable folder between cases).
  void reset();

 private:
  void load();
  void save();
  bool loaded_ = false;
  bool keepAside_ = false;
  std::map<std::string, bool> values_;
};

}  // namespace engine
