#pragma once
// The persistent key-value store of booleans, kept as a small text file in the
// writable folder ("key=true" per line), written atomically on every change.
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
  void save() const;
  bool loaded_ = false;
  std::map<std::string, bool> values_;
};

}  // namespace engine
