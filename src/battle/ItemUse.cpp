#include "battle/ItemUse.h"

#include "engine/Log.h"

namespace battle {

// Stand-in until the sequence is built.
std::shared_ptr<ItemUse> ItemUse::start(const std::string&, GeneralPtr, GeneralPtr, std::function<void()> callback) {
  engine::logError("ItemUse: not built yet");
  if (callback) callback();
  return nullptr;
}

}  // namespace battle
