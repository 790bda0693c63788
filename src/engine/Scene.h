#pragma once
// The root of a node tree shown by the Director. Its content size is the
// visible size.
#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  bool init() override;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
