#pragma once
// Shared helpers of the battle-script tests: script values written as JSON
// text, and a recorder of the events a walk raises.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Value.h"

namespace story_test {

// A JSON text as a script value: objects become records, arrays lists from 1.
inline core::Value fromJson(const nlohmann::json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) return j.get<std::string>();
  core::Value t = core::Value::newTable();
  if (j.is_array()) {
    for (const auto& e : j) t.push(fromJson(e));
  } else {
    for (const auto& [k, v] : j.items()) t.set(k, fromJson(v));
  }
  return t;
}
inline core::Value js(std::string_view text) { return fromJson(nlohmann::json::parse(text)); }

// The events watched, as "<event>" or "<event>:<first text argument>", in order.
class EventTrace {
 public:
  void watch(std::initializer_list<std::string_view> events) {
    for (std::string_view e : events) {
      std::string name(e);
      table_.add(e, [this, name](const core::EventArgs& a) {
        std::string line = name;
        if (const auto* s = core::eventArg<std::string>(a, 0)) line += ":" + *s;
        lines.push_back(line);
        args.push_back(a);
      });
    }
    table_.registerAll();
  }
  std::size_t count(std::string_view event) const {
    std::size_t n = 0;
    for (const std::string& l : lines) n += l.substr(0, l.find(':')) == event;
    return n;
  }
  void clear() {
    lines.clear();
    args.clear();
  }
  void stop() { table_.clear(); }

  std::vector<std::string> lines;
  std::vector<core::EventArgs> args;

 private:
  core::EventTable table_;
};

}  // namespace story_test
