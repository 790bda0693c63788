/*
 * Builds a dimmed full-screen banner of three labels, then removes it after SHOW_TIME and returns
 * control through the callback. init() both lays out the children and starts the timed sequence
 * that ends the banner.
 */
#include "story/BattleConditionLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace story {

BattleConditionLayer::BattleConditionLayer(std::string condition, int maxRounds, std::function<void()> callback)
    : conditionText_(std::move(condition)), maxRounds_(maxRounds), callback_(std::move(callback)) {}

std::shared_ptr<BattleConditionLayer> BattleConditionLayer::show(const std::string& condition, int maxRounds,
                                                                 std::function<void()> callback) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    // Without a scene there is nothing to show, so the callback has already run when the caller
    // gets null.
    if (callback) callback();
    return nullptr;
  }
  auto layer = engine::make<BattleConditionLayer>(condition, maxRounds, std::move(callback));
  scene->addChild(layer, ZORDER);
  return layer;
}

bool BattleConditionLayer::init() {
  if (!Node::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), screen.width, screen.height));
  const float x = screen.width * 0.06f;
  const float top = screen.height * 0.9f;

  title_ = engine::Label::create("胜利条件", "隶书", FONT_SIZE);
  title_->setAnchorPoint({0, 1});
  title_->setPosition(x, top);
  if (engine::isDesktopPlatform()) title_->setTextColor(engine::Color4B(255, 0, 0, 255));
  else title_->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
  addChild(title_);

  condition_ = engine::Label::create(conditionText_, "隶书", FONT_SIZE);
  condition_->setAnchorPoint({0, 1});
  // Both labels hang from their top left corner, so this one starts 1.2 * 72 = 86.4 units below
  // the top of the title.
  condition_->setPosition(x, top - 1.2f * FONT_SIZE);
  addChild(condition_);

  rounds_ = engine::Label::create("回合数限制 " + std::to_string(maxRounds_), "隶书", FONT_SIZE);
  rounds_->setAnchorPoint({0, 0});
  rounds_->setPosition(x, screen.height * 0.15f);
  addChild(rounds_);

  // A weak pointer keeps the pending action from holding the layer alive; if the layer is gone by
  // then, the callback isn't called.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_TIME), engine::CallFunc::create([weak] {
                                       auto self = std::static_pointer_cast<BattleConditionLayer>(weak.lock());
                                       if (!self) return;
                                       // The callback is taken out first and run last, so whatever
                                       // it starts finds the banner already removed.
                                       auto callback = std::move(self->callback_);
                                       self->removeFromParent();
                                       if (callback) callback();
                                     })));
  return true;
}

}  // namespace story
