// The battle map view's part in the scripted one-on-one duel.
#include "battlemap/MapView.h"
#include "engine/Log.h"

namespace battlemap {

void MapView::pkShowView(const core::EventArgs& args) {
  engine::logInfo("duel view: not shown yet");
  if (auto next = core::eventCallback(args, 0)) next();
}

}  // namespace battlemap
