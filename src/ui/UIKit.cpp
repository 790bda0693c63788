/*
 * Installing and resetting fan out to the same four tip and dialog services, and the start-up step
 * adds the error panel.
 */
#include "ui/UIKit.h"

#include "core/Startup.h"
#include "ui/ChatDialog.h"
#include "ui/ErrorPanel.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/TipUtils2.h"

namespace ui {

void installUIKitHandlers() {
  TipUtils::install();
  TipUtils2::install();
  ChatDialogUtils::install();
  SceneDialogUtils::install();
}

void installUIKit() {
  installUIKitHandlers();
  installErrorPanel();
}

void registerUIKitStartupStep() {
  core::registerStartupStep(core::StartupOrder::UIKit, "UI kit", &installUIKit);
}

// Leaves the error panel alone, although installUIKit puts it in place.
void resetUIKit() {
  TipUtils::reset();
  TipUtils2::reset();
  ChatDialogUtils::reset();
  SceneDialogUtils::reset();
}

}  // namespace ui
