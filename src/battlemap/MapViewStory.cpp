// The battle map view's story commands: dialogs, highlights, unit
// presentation and the commands that change units, sent by battle scripts
// (and CHAT_DIALOG, which units raise themselves).
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/TurnLayer.h"
#include "engine/Log.h"

namespace battlemap {

namespace {

// A command that is not carried out on the map yet: it is logged and its
// continuation (the last callable argument) runs at once, so the script goes on.
void passOn(const core::EventArgs& args, const char* command) {
  engine::logInfo("story command ", command, ": not shown on the map yet");
  for (std::size_t i = args.size(); i-- > 0;) {
    if (auto next = core::eventCallback(args, i)) {
      next();
      return;
    }
  }
}

}  // namespace

void MapView::highlightRange(const core::EventArgs& args) { passOn(args, "highlightRange"); }
void MapView::highlightGeneral(const core::EventArgs& args) { passOn(args, "highlightGeneral"); }
void MapView::chatDialog(const core::EventArgs& args) { passOn(args, "chatDialog"); }
void MapView::plotShowDialog(const core::EventArgs& args) { passOn(args, "plotShowDialog"); }
void MapView::plotGeneralAction(const core::EventArgs& args) { passOn(args, "plotGeneralAction"); }
void MapView::plotShowGeneralAttack(const core::EventArgs& args) { passOn(args, "plotShowGeneralAttack"); }
void MapView::plotShowGeneral(const core::EventArgs& args) { passOn(args, "plotShowGeneral"); }
void MapView::plotShowGeneralMove(const core::EventArgs& args) { passOn(args, "plotShowGeneralMove"); }
void MapView::plotShowGeneralActionDone(const core::EventArgs& args) { passOn(args, "plotShowGeneralActionDone"); }
void MapView::plotShowSpecialAnimation(const core::EventArgs& args) { passOn(args, "plotShowSpecialAnimation"); }
void MapView::plotAddStatus(const core::EventArgs& args) { passOn(args, "plotAddStatus"); }
void MapView::plotAddItem(const core::EventArgs& args) { passOn(args, "plotAddItem"); }
void MapView::plotFaceToFace(const core::EventArgs& args) { passOn(args, "plotFaceToFace"); }
void MapView::plotChangeAI(const core::EventArgs& args) { passOn(args, "plotChangeAI"); }
void MapView::plotRangeChangeAI(const core::EventArgs& args) { passOn(args, "plotRangeChangeAI"); }
void MapView::plotGeneralStatusChange(const core::EventArgs& args) { passOn(args, "plotGeneralStatusChange"); }
void MapView::plotGeneralRetreat(const core::EventArgs& args) { passOn(args, "plotGeneralRetreat"); }
void MapView::plotRangeRetreat(const core::EventArgs& args) { passOn(args, "plotRangeRetreat"); }
void MapView::plotRangeChangeStatus(const core::EventArgs& args) { passOn(args, "plotRangeChangeStatus"); }
void MapView::plotAllGeneralsRecover(const core::EventArgs& args) { passOn(args, "plotAllGeneralsRecover"); }
void MapView::plotGeneralDisappear(const core::EventArgs& args) { passOn(args, "plotGeneralDisappear"); }
void MapView::plotGeneralsDisappear(const core::EventArgs& args) { passOn(args, "plotGeneralsDisappear"); }
void MapView::plotGeneralInitEquip(const core::EventArgs& args) { passOn(args, "plotGeneralInitEquip"); }
void MapView::plotGeneralAddLevel(const core::EventArgs& args) { passOn(args, "plotGeneralAddLevel"); }
void MapView::plotGeneralReborn(const core::EventArgs& args) { passOn(args, "plotGeneralReborn"); }
void MapView::plotShowChoices(const core::EventArgs& args) { passOn(args, "plotShowChoices"); }
void MapView::plotPlayerInit(const core::EventArgs& args) { passOn(args, "plotPlayerInit"); }
void MapView::plotShowPlayerRetreatWords(const core::EventArgs& args) { passOn(args, "plotShowPlayerRetreatWords"); }

void MapView::battleStartPlotDone() {
  // A restored battle keeps the camera where its save put it.
  if (hasLoadExtraData) return;
  if (auto first = battle::asGeneral(battle::MapUtils::getFirstVisiblePlayer())) moveToNode(first);
}

void MapView::plotOver() {
  hideAllView();
  if (touchNode) touchNode->setTouchEnabled(false);
}

void MapView::plotSkipPlayerTurn(std::optional<int> curRound) {
  // At most one phase cycle runs at a time.
  if (phaseCycleRunning_) {
    engine::logInfo("skip player turn: a phase cycle is already running");
    return;
  }
  TurnLayer::start(curRound.value_or(world::gameData().getCurRound()));
}

}  // namespace battlemap
