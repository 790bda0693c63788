#include "ui/UIConst.h"

#include "engine/UserDefault.h"

namespace ui {

bool isQuickDialog() { return engine::UserDefault::instance().getBoolForKey(QUICK_DIALOG_KEY, true); }

}  // namespace ui
