#pragma once
// A single reward-item cell: the item's picture and its name. It answers no
// touch.
#include <memory>
#include <string>

#include "engine/Node.h"

namespace rules {
struct ItemRow;
}

namespace storybattle {

class BattleRewardItemNode : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/BattleRewardItemNode.csb";

  static std::shared_ptr<BattleRewardItemNode> create(const std::string& itemId);
  explicit BattleRewardItemNode(std::string itemId) : itemId_(std::move(itemId)) {}
  bool init() override;

  const std::string& getItemId() const { return itemId_; }
  const rules::ItemRow* itemConfig() const { return itemConfig_; }
  const engine::NodePtr& layout() const { return ui_; }

 private:
  std::string itemId_;
  const rules::ItemRow* itemConfig_ = nullptr;
  engine::NodePtr ui_;
};

}  // namespace storybattle
