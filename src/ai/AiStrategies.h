#pragma once
// The seven AI strategies, one per AI type. A strategy reads its unit and the
// battlefield and returns the unit's command records; it changes nothing in
// the battle, except that "到指定点" and "逃至指定点" switch a unit that has
// reached its cell to "被动出击" while planning, and that "主动出击" publishes
// the unit's range and path in the world state's hand-off slots and allows
// the runner a special attack (GameData.war.bigA2).
//
// One instance per AI type serves every unit of that type (AiMgr keeps
// them); setGeneral binds the unit to plan for, and the instance keeps no
// other state. The unit is held weakly, so a cached strategy never keeps a
// torn-down battle alive.
#include <memory>

#include "ai/ActionCmd.h"
#include "battle/General.h"

namespace ai {

class AiStrategy {
 public:
  virtual ~AiStrategy() = default;
  void setGeneral(const battle::GeneralPtr& general) { general_ = general; }
  battle::GeneralPtr getGeneral() const { return general_.lock(); }
  // The bound unit's plan; [none] when no unit is bound.
  virtual ActionCmds run() = 0;

 private:
  battle::GeneralWeak general_;
};

// "被动出击": heal on a recovery cell when injured, else attack what can be
// reached this turn, else wait.
class AiBeiDongChuji : public AiStrategy {
 public:
  ActionCmds run() override;
};

// "主动出击", the default: retreat to heal, healers heal the weakest ally,
// catapults fire at the nearest opponent, others attack what is in reach or
// march towards the nearest opponent.
class AiZhuDongChuji : public AiStrategy {
 public:
  ActionCmds run() override;

 private:
  ActionCmds longApproach(const battle::GeneralPtr& general, const battle::General& target);
};

// "坚守原地": never moves; the better of its best attack and its best
// strategy from where it stands.
class AiJianShouYuanDi : public AiStrategy {
 public:
  ActionCmds run() override;
};

// "攻击武将": goes after its fixed general.
class AiGongJiWuJiang : public AiStrategy {
 public:
  ActionCmds run() override;
};

// "到指定点": heads for its fixed cells, fighting on the way.
class AiDaoDaZhiDingDiDian : public AiStrategy {
 public:
  ActionCmds run() override;
  // On arrival the unit becomes "被动出击" and forgets its fixed cells.
  void moveToDestination();
};

// "跟随武将": stays close to its fixed general.
class AiGenSuiWuJiang : public AiStrategy {
 public:
  ActionCmds run() override;
};

// "逃至指定点": heads for its fixed cells without fighting.
class AiTaoZhiZhiDingDiDian : public AiStrategy {
 public:
  ActionCmds run() override;
  void moveToDestination();
};

}  // namespace ai
