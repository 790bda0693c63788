#pragma once
// Where a script reader is inside a script ("battleStartPlot[3][1]",
// "scene 2 section 1 item 4"), kept as a chain of frames on the reader's own
// stack: entering a list or an item costs nothing, and the text is only put
// together when a fault is reported.
//
//   const ScriptPlace top("battleStartPlot");
//   const ScriptPlace item(top, "[", 3, "]");   // battleStartPlot[3]
//   fail(item.text(), ...);
//
// A frame holds views of its pieces: they must outlive it (literals, or
// strings of a caller further up).
#include <string>
#include <string_view>
#include <vector>

namespace storybattle {

class ScriptPlace {
 public:
  explicit ScriptPlace(std::string_view text = {}) : before_(text) {}
  // `parent` followed by `before`, the number `index` and `after`.
  ScriptPlace(const ScriptPlace& parent, std::string_view before, int index, std::string_view after = {})
      : parent_(&parent), before_(before), after_(after), index_(index) {}
  // `parent` followed by `suffix`.
  ScriptPlace(const ScriptPlace& parent, std::string_view suffix) : parent_(&parent), before_(suffix) {}

  std::string text() const {
    std::vector<const ScriptPlace*> chain;
    for (const ScriptPlace* p = this; p; p = p->parent_) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      out += (*it)->before_;
      if ((*it)->index_ >= 0) out += std::to_string((*it)->index_);
      out += (*it)->after_;
    }
    return out;
  }

 private:
  const ScriptPlace* parent_ = nullptr;
  std::string_view before_;
  std::string_view after_;
  int index_ = -1;  // none
};

}  // namespace storybattle
