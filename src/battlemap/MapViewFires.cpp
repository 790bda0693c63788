// The battle map view's story fires, fire traps and obstacles, and the
// battlefield record a battle save keeps of the map.
//
// Every picture here stands on the field at the fires' depth, below the units,
// and changes its cell's terrain in the grid. A fire trap and an obstacle
// remember the terrain their cell had, so that taking them away gives it back.
#include "battlemap/MapViewFires.h"

#include <utility>

#include "battle/MapUtils.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "core/ResMgr.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/Placeholder.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "rules/InfoUtil.h"

namespace battlemap {

namespace {

bool isEmptyRecord(const core::Value& v) { return !v.isTable() || v.table().empty(); }

// The continuation of a command: the last callable argument, or nothing.
std::function<void()> lastCallback(const core::EventArgs& args) {
  for (std::size_t i = args.size(); i-- > 0;) {
    if (auto next = core::eventCallback(args, i)) return next;
  }
  return [] {};
}

bool eventFlag(const core::EventArgs& args, std::size_t i) {
  if (const auto* b = core::eventArg<bool>(args, i)) return *b;
  if (auto n = eventInt(args, i)) return *n != 0;
  return false;
}

// A key of its own for every delayed continuation.
std::string delayKey(const char* what) {
  static long counter = 0;
  return std::string(what) + std::to_string(++counter);
}

void placeOnCell(engine::Node& node, int row, int col) {
  node.setAnchorPoint(engine::Vec2(0, 0));
  node.setPosition(battle::MapUtils::getPosByRowAndCol(row, col));
}

}  // namespace

// ---- Fire ------------------------------------------------------------------------------

std::shared_ptr<Fire> Fire::create() { return engine::make<Fire>(); }

Fire::~Fire() { release(); }

bool Fire::init() {
  holder_ = weak_from_this();
  hold();
  auto& cache = engine::SpriteFrameCache::instance();
  std::vector<engine::SpriteFramePtr> frames;
  for (int n = 1; n <= FRAME_COUNT; ++n) {
    engine::SpriteFramePtr frame = cache.getSpriteFrameByName("fire_" + std::to_string(n) + ".png");
    frames.push_back(frame ? frame : engine::placeholderFrame());
  }
  setSpriteFrame(frames.front());
  setAnchorPoint(engine::Vec2(0, 0));
  runAction(engine::RepeatForever::create(engine::Animate::create(engine::Animation::create(frames, FRAME_TIME))));
  return true;
}

void Fire::onEnter() {
  Sprite::onEnter();
  if (!held_) hold();
}

void Fire::onExit() {
  Sprite::onExit();
  release();
}

void Fire::hold() {
  core::ResMgr::addSpriteFrames(SHEET, ".png", holder_);
  held_ = true;
}

void Fire::release() {
  if (!held_) return;
  held_ = false;
  core::ResMgr::removeSpriteFramesWithFile(SHEET, ".png", holder_);
}

// ---- Obstacle ----------------------------------------------------------------------------

std::shared_ptr<Obstacle> Obstacle::create(const std::string& name) { return engine::make<Obstacle>(name); }

bool Obstacle::init() {
  if (name_.find("Gate") != std::string::npos) {
    // "Gate-39": the picture is named by what follows the fifth character.
    picture_ = "quelt/obstacle/gate/" + (name_.size() > 5 ? name_.substr(5) : std::string()) + ".png";
    type_ = "城门";
  } else if (name_ == "船") {
    picture_ = "quelt/obstacle/boat/boat1.png";
    type_ = "船";
  } else if (name_ == "起火船") {
    picture_ = "quelt/obstacle/boat/fire_boat1.png";
    type_ = "起火船";
  } else {
    engine::logError("obstacle ", name_, ": no such obstacle, shown without a picture");
  }
  if (picture_) setTexture(*picture_);
  setAnchorPoint(engine::Vec2(0, 0));
  return true;
}

// ---- the map view's handlers -----------------------------------------------------------------

namespace {

// A story fire on the field: the cell burns ("火") for the rest of the battle.
FirePtr lightStoryFire(MapView& view, int row, int col) {
  FirePtr fire = Fire::create();
  placeOnCell(*fire, row, col);
  view.bg->addChild(fire, MapViewConst::ZORDER_FIRE);
  fire->previousTile = battle::MapUtils::setTileType(row, col, "火");
  return fire;
}

ObstaclePtr placeObstacle(MapView& view, const std::string& name, int row, int col) {
  ObstaclePtr obstacle = Obstacle::create(name);
  obstacle->row = row;
  obstacle->col = col;
  placeOnCell(*obstacle, row, col);
  view.bg->addChild(obstacle, MapViewConst::ZORDER_OBSTACLE);
  obstacle->previousTile = battle::MapUtils::setTileType(row, col, obstacle->getType().value_or(""));
  return obstacle;
}

}  // namespace

void MapView::plotAddFire(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const auto col = eventInt(args, 0);
  const auto row = eventInt(args, 1);
  if (!col || !row || !bg) {
    engine::logError("plotAddFire: no cell given");
    next();
    return;
  }
  lightStoryFire(*this, *row, *col);
  moveToPos(*col, *row);
  core::Value record = core::Value::newTable();
  record.set("row", *row);
  record.set("col", *col);
  fires.push(std::move(record));
  scheduleOnce(next, 0.1f, delayKey("plotAddFire"));
}

void MapView::magicAddFire(const core::EventArgs& args) {
  const auto col = eventInt(args, 0);
  const auto row = eventInt(args, 1);
  if (!col || !row || !bg) return;
  // A trap on a wall, a gate or a river would open the cell to walking.
  if (battle::MapUtils::getTileInfo(*row, *col).isCannotMove) {
    engine::logInfo("magicAddFire: (", *row, ", ", *col, ") cannot be entered, no trap laid");
    return;
  }
  FirePtr fire = Fire::create();
  placeOnCell(*fire, *row, *col);
  bg->addChild(fire, MapViewConst::ZORDER_FIRE);
  world::FireTrap trap;
  trap.row = *row;
  trap.col = *col;
  trap.icon = fire;
  fire->previousTile = battle::MapUtils::setTileType(*row, *col, "火陷阱");
  trap.previousTile = fire->previousTile.value_or("");
  world::gameData().war.fires.push_back(std::move(trap));
}

void MapView::plotAddObstacle(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const std::string name = eventText(args, 0).value_or("");
  const bool isAdd = eventFlag(args, 1);
  const auto col = eventInt(args, 3);
  const auto row = eventInt(args, 4);
  const bool isDelay = eventFlag(args, 5);
  if (!col || !row || !bg) {
    engine::logError("plotAddObstacle ", name, ": no cell given");
    next();
    return;
  }

  if (isAdd) {
    placeObstacle(*this, name, *row, *col);
    obstacles.push(core::Value::record({{"name", name}, {"row", *row}, {"col", *col}}));
    if (!isDelay) {
      next();
      return;
    }
    moveToPos(*col, *row);
    scheduleOnce(next, 0.1f, delayKey("plotAddObstacle"));
    return;
  }

  // The first standing obstacle of that name on that cell.
  ObstaclePtr found;
  for (const engine::NodePtr& child : bg->getChildren()) {
    auto obstacle = std::dynamic_pointer_cast<Obstacle>(child);
    if (obstacle && !obstacle->cleared && obstacle->getName() == name && obstacle->row == *row &&
        obstacle->col == *col) {
      found = obstacle;
      break;
    }
  }
  if (!found) {
    next();
    return;
  }
  found->cleared = true;
  // Off the record list: keep the other entries in their order.
  core::Value kept = core::Value::newTable();
  bool dropped = false;
  for (std::size_t i = 1; i <= obstacles.length(); ++i) {
    const core::Value& entry = obstacles.get(static_cast<std::int64_t>(i));
    if (!dropped && entry.stringOr("name", "") == name && entry.intOr("row", 0) == *row &&
        entry.intOr("col", 0) == *col) {
      dropped = true;
      continue;
    }
    kept.push(entry);
  }
  obstacles = kept;
  // The cell is open again with the terrain it had before the obstacle.
  battle::MapUtils::setTileType(*row, *col, found->previousTile.value_or(""));
  moveToPos(*col, *row);
  found->runAction(engine::Sequence::create(engine::Blink::create(0.2f, 5), engine::CallFunc::create([found, next] {
                                              found->removeFromParent();
                                              next();
                                            })));
}

void MapView::initExtraData(const core::Value& extraData) {
  if (isEmptyRecord(extraData)) {
    // A new battle stays blocked until its opening ends.
    addNonTouchLayer("MapView初始化，添加遮罩");
    return;
  }
  hasLoadExtraData = true;
  const core::Value& position = extraData.get("viewPosition");
  if (position.isTable()) {
    // Kept inside the field's bounds (a save from a screen of another height
    // would otherwise show past the edge).
    setViewPosition(engine::Vec2(static_cast<float>(position.numberOr("x", 0)),
                                 static_cast<float>(position.numberOr("y", 0))));
  }
  // The view keeps copies: the save record it came from stays as it was.
  fires = core::Value::newTable();
  const core::Value& savedFires = extraData.get("fires");
  if (savedFires.isTable()) {
    for (std::size_t i = 1; i <= savedFires.length(); ++i) {
      const core::Value& f = savedFires.get(static_cast<std::int64_t>(i));
      const auto row = f.getInt("row");
      const auto col = f.getInt("col");
      if (!row || !col) continue;
      if (bg) lightStoryFire(*this, static_cast<int>(*row), static_cast<int>(*col));
      fires.push(core::Value::record({{"row", *row}, {"col", *col}}));
    }
  }
  obstacles = core::Value::newTable();
  const core::Value& savedObstacles = extraData.get("obstacles");
  if (savedObstacles.isTable()) {
    for (std::size_t i = 1; i <= savedObstacles.length(); ++i) {
      const core::Value& o = savedObstacles.get(static_cast<std::int64_t>(i));
      const auto row = o.getInt("row");
      const auto col = o.getInt("col");
      const auto name = o.getString("name");
      if (!row || !col || !name) continue;
      if (bg) placeObstacle(*this, *name, static_cast<int>(*row), static_cast<int>(*col));
      obstacles.push(core::Value::record({{"name", *name}, {"row", *row}, {"col", *col}}));
    }
  }
}

core::Value MapView::getSaveData() const {
  const engine::Vec2 p = getViewPosition();
  core::Value record = core::Value::newTable();
  record.set("viewPosition", core::Value::record({{"x", p.x}, {"y", p.y}}));
  record.set("fires", fires.deepCopy());
  record.set("obstacles", obstacles.deepCopy());
  return record;
}

}  // namespace battlemap
