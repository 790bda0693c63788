// The battle map view's story fires, fire traps and obstacles, and the
// battlefield record a battle save keeps of the map.
#include "battlemap/MapView.h"
#include "engine/Log.h"

namespace battlemap {

namespace {

void passOn(const core::EventArgs& args, const char* command) {
  engine::logInfo("battlefield command ", command, ": not shown on the map yet");
  for (std::size_t i = args.size(); i-- > 0;) {
    if (auto next = core::eventCallback(args, i)) {
      next();
      return;
    }
  }
}

bool isEmptyRecord(const core::Value& v) { return !v.isTable() || v.table().empty(); }

}  // namespace

void MapView::plotAddFire(const core::EventArgs& args) { passOn(args, "plotAddFire"); }
void MapView::magicAddFire(const core::EventArgs& args) { passOn(args, "magicAddFire"); }
void MapView::plotAddObstacle(const core::EventArgs& args) { passOn(args, "plotAddObstacle"); }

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
  if (extraData.get("fires").isTable()) fires = extraData.get("fires").deepCopy();
  if (extraData.get("obstacles").isTable()) obstacles = extraData.get("obstacles").deepCopy();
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
