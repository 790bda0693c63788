#pragma once
// The lookup layer over every rule table: one include for all of InfoUtil.
//
// Every lookup that returns a row returns the shared row itself (a pointer, or
// nullptr when there is none). Rows are never changed at run time; a caller
// that needs a changed row copies it.
#include "rules/ArmyInfo.h"
#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "rules/ResPathInfo.h"
#include "rules/StatusInfo.h"
