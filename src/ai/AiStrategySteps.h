#pragma once
// Steps several strategies share (used inside the AI folder only).
#include <functional>
#include <optional>

#include "ai/ActionCmd.h"
#include "ai/AiUtils.h"
#include "battle/General.h"

namespace ai::AiSteps {

// An injured unit heads for the best recovery cell of its free cells:
// [move there]; nothing when it is not injured or has no such cell.
std::optional<ActionCmds> retreatToHeal(const battle::GeneralPtr& general);

// [move to the attack's cell, attack], or [attack] when that cell is the
// unit's own.
ActionCmds attackThisTurn(const battle::GeneralPtr& general, const AttackCost& best);

// The first fixed cell, in list order, towards which a move cell is found;
// onArrival runs when that cell is the fixed cell itself.
std::optional<MoveCost> towardsFixTiles(const battle::GeneralPtr& general, const std::function<void()>& onArrival);

// The unit's fixed general while it is alive and on the field.
battle::GeneralPtr usableFixGeneral(const battle::General& general);

// [move] towards the free cell nearest `fix`; [none] when there is no fixed
// general, no such cell or no way there.
ActionCmds approach(const battle::GeneralPtr& general, const battle::GeneralPtr& fix);

}  // namespace ai::AiSteps
