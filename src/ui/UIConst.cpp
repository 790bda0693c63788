/*
 * Passes the quick-dialog question on to core, keeping no copy here.
 */
#include "ui/UIConst.h"

#include "core/Config.h"

namespace ui {

bool isQuickDialog() { return core::isQuickDialog(); }

}  // namespace ui
