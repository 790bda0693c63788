/*
 * Splits a battle's condition lines into goals and defeat conditions, lays them out over a dimmed
 * screen and hands control back through a callback when the banner ends. show() creates the layer
 * and adds it to the running scene, while init() builds the labels from the top down and arms a
 * touch listener and a delayed action. Both of these lead to close(), which takes the callback out
 * of the layer, so it runs once whichever comes first.
 */
#include "storybattle/BattleConditionLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace storybattle {

namespace {

constexpr const char* kVictoryHeading = "胜利条件";
constexpr const char* kDefeatHeading = "失败条件";

// The break goes in only once there is text, so {"a", "b"} gives "a\nb" with no trailing break,
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += "\n";
    out += line;
  }
  return out;
}

}  // namespace

BattleConditions BattleConditions::parse(const std::vector<std::string>& lines) {
  BattleConditions out;
  // Points at the list being filled; a heading switches it and is not stored itself. {"胜利条件", "A",
  // "", "失败条件", "B"} leaves "A" in victory and "B" in defeat. Headings must match exactly,
  // otherwise they are kept as ordinary lines.
  std::vector<std::string>* into = &out.victory;
  for (const std::string& line : lines) {
    if (line == kVictoryHeading) {
      into = &out.victory;
    } else if (line == kDefeatHeading) {
      into = &out.defeat;
    } else if (!line.empty()) {
      into->push_back(line);
    }
  }
  return out;
}

BattleConditionLayer::BattleConditionLayer(std::string condition, int maxRounds, std::function<void()> callback,
                                           BattleConditions conditions)
    : conditionText_(std::move(condition)),
      maxRounds_(maxRounds),
      callback_(std::move(callback)),
      conditions_(std::move(conditions)) {}

std::shared_ptr<BattleConditionLayer> BattleConditionLayer::show(const std::string& condition, int maxRounds,
                                                                 std::function<void()> callback,
                                                                 const BattleConditions& conditions) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  // With no scene to hold the banner, a caller waiting for the callback would wait forever, so it
  // runs here. The result is then null.
  if (!scene) {
    if (callback) callback();
    return nullptr;
  }
  auto layer = engine::make<BattleConditionLayer>(condition, maxRounds, std::move(callback), conditions);
  scene->addChild(layer, ZORDER);
  return layer;
}

bool BattleConditionLayer::init() {
  if (!Node::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), screen.width, screen.height));
  const float x = screen.width * 0.06f;
  float top = screen.height * 0.9f;

  auto red = [](const engine::LabelPtr& label) {
    if (engine::isDesktopPlatform())
      label->setTextColor(engine::Color4B(255, 0, 0, 255));
    else
      label->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
  };
  // A label hung from `top`, which moves down past it.
  auto line = [&](const std::string& text, float size) {
    auto label = engine::Label::create(text, "隶书", size);
    label->setAnchorPoint({0, 1});
    label->setPosition(x, top);
    addChild(label);
    // The height covers every line of the label, so joined conditions push the next label down by
    // their full extent. The extra gap is 30% of the font size, 8.4 for size 28.
    top -= label->getContentSize().height + 0.3f * size;
    return label;
  };

  title_ = line(kVictoryHeading, TITLE_SIZE);
  red(title_);
  // A condition passed in explicitly wins over the parsed goals, which are then not shown.
  condition_ = line(conditionText_.empty() ? joined(conditions_.victory) : conditionText_, FONT_SIZE);
  if (!conditions_.defeat.empty()) {
    top -= 0.3f * FONT_SIZE;
    defeatTitle_ = line(kDefeatHeading, TITLE_SIZE);
    red(defeatTitle_);
    defeat_ = line(joined(conditions_.defeat), FONT_SIZE);
  }

  rounds_ = engine::Label::create("回合数限制 " + std::to_string(maxRounds_), "隶书", FONT_SIZE);
  rounds_->setAnchorPoint({0, 0});
  rounds_->setPosition(x, screen.height * 0.15f);
  addChild(rounds_);

  // The banner holds the battle: touches stop here, and a tap closes it.
  listener_ = engine::TouchListener::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [](const engine::Touch&) { return true; };
  listener_->onTouchEnded = [this](const engine::Touch&) { close(); };
  addTouchListener(listener_);

  // The delayed call holds a weak reference, so a pending action does not keep the layer alive. If
  // the layer is gone when the time is up, lock() gives null and nothing happens.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_TIME), engine::CallFunc::create([weak] {
                                       if (auto self = std::static_pointer_cast<BattleConditionLayer>(weak.lock()))
                                         self->close();
                                     })));
  return true;
}

void BattleConditionLayer::close() {
  // Leaving the parent may drop the last other owner; this reference keeps the object valid until
  // the function returns.
  auto keep = shared_from_this();
  // The callback leaves the member before anything else runs, so a second close() finds none. It
  // is called last, when the banner is already out of the scene.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  stopAllActions();
  removeFromParent();
  if (callback) callback();
}

}  // namespace storybattle
