#include "ui/UIKit.h"

#include "ui/TipUtils.h"
#include "ui/TipUtils2.h"

namespace ui {

void installUIKitHandlers() {
  TipUtils::install();
  TipUtils2::install();
}

void installUIKit() { installUIKitHandlers(); }

void registerUIKitStartupStep() {}

void resetUIKit() {
  TipUtils::reset();
  TipUtils2::reset();
}

}  // namespace ui
