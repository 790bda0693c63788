// The battle map view's part in the scripted one-on-one duel: it opens the
// duel view above itself, which then answers the duel's own events.
#include "battlemap/MapView.h"
#include "battlemap/PkView.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace battlemap {

namespace {
// Above the battle map and its special-attack effects.
constexpr int ZORDER_PK_VIEW = 130;
}  // namespace

void MapView::pkShowView(const core::EventArgs& args) {
  auto next = core::eventCallback(args, 0);
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    engine::logError("pkShowView: no running scene for the duel view");
  } else {
    // On the scene its handlers are registered, so the script may go on.
    scene->addChild(PkView::create(), ZORDER_PK_VIEW);
  }
  if (next) next();
}

}  // namespace battlemap
