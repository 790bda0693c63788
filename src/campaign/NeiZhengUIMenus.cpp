// The bar's menus that are built, adapted to the bar's menu form. Menus not
// listed here stay stand-ins (NeiZhengUI.h).
#include "campaign/NeiZhengUI.h"

namespace campaign {

void installNeiZhengMenus() {}

}  // namespace campaign
