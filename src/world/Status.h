#pragma once
// Statuses on a unit in battle: one held status (Status) and the unit's
// container of them (StatusMgr).
//
// The container belongs to the unit's per-battle record, which it knows
// through the StatusOwner interface: the uid, the side, the army category and
// the unit's properties without status modifiers (as the general registry
// answers them), and the unit's fatigue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "rules/StatusInfo.h"
#include "rules/Table.h"

namespace world {

class StatusMgr;

class StatusOwner {
 public:
  virtual ~StatusOwner() = default;
  virtual std::string getId() const = 0;
  virtual bool isPlayer() const = 0;
  // The unit's army category, "wu" or "wen".
  virtual std::string getArmyCategory() const = 0;
  // The unit's property `name` without status modifiers; 0 for a name no row defines.
  virtual double getBaseProp(const std::string& name) const = 0;
  // The unit's fatigue (the world state's value for its uid, 0 when it has none).
  virtual double getFatigue() const = 0;
};

// What a battle save stores of a held status.
struct StatusSaveData {
  std::string id;
  int aliveRounds = 0;
  bool operator==(const StatusSaveData&) const = default;
  // {id, aliveRounds} as a save record.
  core::Value toValue() const { return core::Value::record({{"id", id}, {"aliveRounds", aliveRounds}}); }
  // Reads a save record back; nullopt when id is not a text or aliveRounds
  // not a whole number from 0.
  static std::optional<StatusSaveData> fromValue(const core::Value& v);
};

class Status {
 public:
  // The status id must have a row (StatusMgr::addStatus makes sure of it).
  Status(const StatusOwner& general, std::string statusId, int aliveRounds = 0);

  std::optional<std::string> getIcon() const;
  const std::string& getName() const { return config_->name; }
  const std::string& getId() const { return statusId_; }
  const std::string& getUid() const { return uid_; }
  const rules::StatusRow& getConfig() const { return *config_; }
  const rules::StatusAnimationConfig* getAnimation() const {
    return config_->animationConfig ? &*config_->animationConfig : nullptr;
  }
  int getAliveRounds() const { return aliveRounds_; }
  int getLastRounds() const { return lastRounds_; }
  // The 1-based position of id among the row's sub-statuses; nullopt when absent.
  std::optional<int> hasSubStatus(const std::string& id) const;

  // One more turn begin lived through.
  void turnBegin() { ++aliveRounds_; }
  // True once the status has lived through more turn begins than its lastRounds.
  bool canRemove() const { return aliveRounds_ > lastRounds_; }
  // Computes the stat modifiers, once, when the status is added to `container`
  // (sub-statuses the unit already holds there contribute nothing).
  void takeEffect(const StatusMgr& container);
  void remove() { props_ = {}; }
  // The modifier of a property, 0 when the status has none.
  double getProp(const std::string& name) const { return props_.get(name, 0.0); }
  const rules::NamedMap<double>& getProps() const { return props_; }
  StatusSaveData getSaveData() const { return {statusId_, aliveRounds_}; }

 private:
  const StatusOwner& general_;
  std::string uid_;
  std::string statusId_;
  const rules::StatusRow* config_;
  int aliveRounds_;
  int lastRounds_;
  rules::NamedMap<double> props_;
};

// The owner must stay where it is while the container lives (the per-battle
// records are kept by pointer in the registry).
class StatusMgr {
 public:
  explicit StatusMgr(const StatusOwner& general) : general_(general) {}
  StatusMgr(const StatusMgr&) = delete;
  StatusMgr& operator=(const StatusMgr&) = delete;

  // True when the status is held under its own id, or a held status lists it
  // among its sub-statuses.
  bool hasStatus(const std::string& id) const;
  // Adds the status and lets it take effect. Nothing changes (false) when the
  // unit already has it, directly or inside a held compound status (the
  // running status keeps its age), or when the id has no row.
  bool addStatus(const std::string& id, int aliveRounds = 0);
  // Removes a status held under its own id (false otherwise: a status held
  // only inside a compound status stays, with the compound).
  bool removeStatus(const std::string& id);
  // The animation of the held status, or of the row when not held.
  const rules::StatusAnimationConfig* getAnimationConfig(const std::string& id) const;
  // The text of the unit information view.
  std::string getStatusDesc() const;
  // The held statuses in the order they were added (shared, not copied: copy
  // the list before removing entries while walking it).
  const std::vector<std::shared_ptr<Status>>& getAllStatuses() const { return statuses_; }
  // The held status of that id, nullptr when not held under its own id.
  Status* getStatus(const std::string& id) const;
  // The sum of the modifiers of every held status.
  double getProp(const std::string& name) const;
  std::vector<StatusSaveData> getSaveData() const;
  // The same as a save list of records.
  core::Value getSaveValue() const;
  const StatusOwner& getGeneral() const { return general_; }

 private:
  const StatusOwner& general_;
  std::vector<std::shared_ptr<Status>> statuses_;
};

}  // namespace world
