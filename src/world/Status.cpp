/*
 * Runs the statuses on one unit: addStatus builds a Status, lets takeEffect work out its property
 * changes against the statuses already held, and then appends it. The changes are stored in the
 * Status, and StatusMgr::getProp sums them over the list. Descriptions and save data follow the
 * order of adding.
 */
#include "world/Status.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/Log.h"
#include "rules/InfoUtil.h"

namespace world {

namespace {
std::string numberText(double v) {
  // Whole values print without a fraction (35.0 gives "35"); the 1e15 bound keeps the cast inside
  // long long.
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
}  // namespace

std::optional<StatusSaveData> StatusSaveData::fromValue(const core::Value& v) {
  auto id = v.getString("id");
  auto rounds = v.getInt("aliveRounds");
  // The upper bound also makes the cast to int fit: 1000000 is accepted, 1000001 refused.
  if (!id || !rounds || *rounds < 0 || *rounds > 1000000) return std::nullopt;
  return StatusSaveData{*id, static_cast<int>(*rounds)};
}

// config_ is looked up from statusId_ because the parameter has been moved from, so the class must
// declare statusId_ before config_. An unknown id throws.
Status::Status(const StatusOwner& general, std::string statusId, int aliveRounds)
    : general_(general), uid_(general.getId()), statusId_(std::move(statusId)),
      config_(rules::InfoUtil::getStatusConfig(statusId_)), aliveRounds_(aliveRounds), lastRounds_(0) {
  if (!config_) throw std::logic_error("没有此状态：" + statusId_);
  lastRounds_ = config_->getLastRounds();
}

std::optional<std::string> Status::getIcon() const { return rules::InfoUtil::getStatusIcon(statusId_); }

std::optional<int> Status::hasSubStatus(const std::string& id) const {
  if (!config_->subStatuses) return std::nullopt;
  const auto& subs = *config_->subStatuses;
  // Positions count from 1, so the first sub-status gives 1.
  for (std::size_t i = 0; i < subs.size(); ++i)
    if (subs[i] == id) return static_cast<int>(i + 1);
  return std::nullopt;
}

void Status::takeEffect(const StatusMgr& container) {
  props_ = {};
  std::vector<const rules::StatusRow*> contributing;
  if (config_->subStatuses) {
    for (const auto& sub : *config_->subStatuses) {
      // A part the unit already has is skipped, so its influence is not counted twice.
      if (container.hasStatus(sub)) continue;
      if (const rules::StatusRow* row = rules::InfoUtil::getStatusConfig(sub)) contributing.push_back(row);
    }
  } else {
    contributing.push_back(config_);
  }
  for (const rules::StatusRow* row : contributing) {
    if (!row->influenceProps) continue;
    const rules::StatusInfluence& inf = row->influenceProps->forCategory(general_.getArmyCategory());
    double value;
    if (inf.valueType == "fix") value = inf.value;
    else if (inf.valueType == "percent") value = general_.getBaseProp(inf.name) * inf.value;
    else throw std::logic_error("什么鬼，类型暂未处理:" + inf.valueType);
    // Example: a base value of 200 with "percent" 0.1 gives 20, stored as -20 for a reducing row.
    if (row->isSubProp()) value = -value;
    props_.set(inf.name, value);
  }
}

// A held composite also answers for its parts and so blocks adding them, while getStatus and
// removeStatus match a status's own id only.
bool StatusMgr::hasStatus(const std::string& id) const {
  for (const auto& s : statuses_)
    if (s->getId() == id || s->hasSubStatus(id)) return true;
  return false;
}

bool StatusMgr::addStatus(const std::string& id, int aliveRounds) {
  if (hasStatus(id)) return false;
  // Checked before construction, since the Status constructor throws on an unknown id.
  if (!rules::InfoUtil::getStatusConfig(id)) {
    engine::logError("没有此状态：", id);
    return false;
  }
  auto status = std::make_shared<Status>(general_, id, aliveRounds);
  // Must run before the push: once in the list, a composite would make hasStatus true for its own
  // parts, and takeEffect would skip them all.
  status->takeEffect(*this);
  statuses_.push_back(std::move(status));
  return true;
}

bool StatusMgr::removeStatus(const std::string& id) {
  for (auto it = statuses_.begin(); it != statuses_.end(); ++it)
    if ((*it)->getId() == id) {
      (*it)->remove();
      statuses_.erase(it);
      return true;
    }
  return false;
}

Status* StatusMgr::getStatus(const std::string& id) const {
  for (const auto& s : statuses_)
    if (s->getId() == id) return s.get();
  return nullptr;
}

const rules::StatusAnimationConfig* StatusMgr::getAnimationConfig(const std::string& id) const {
  if (Status* s = getStatus(id)) return s->getAnimation();
  const rules::StatusRow* row = rules::InfoUtil::getStatusConfig(id);
  return row && row->animationConfig ? &*row->animationConfig : nullptr;
}

std::string StatusMgr::getStatusDesc() const {
  const bool player = general_.isPlayer();
  if (statuses_.empty()) return player ? "正常 疲劳度" + numberText(general_.getFatigue()) : "正常";
  std::string text = player ? "疲劳度" + numberText(general_.getFatigue()) : "";
  for (const auto& s : statuses_) text += "\n" + s->getName();
  // Each name brings a leading newline; with no fatigue text, "\nA\nB" is cut to "A\nB".
  std::size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : text.substr(start);
}

double StatusMgr::getProp(const std::string& name) const {
  double sum = 0;
  for (const auto& s : statuses_) sum += s->getProp(name);
  return sum;
}

std::vector<StatusSaveData> StatusMgr::getSaveData() const {
  std::vector<StatusSaveData> out;
  for (const auto& s : statuses_) out.push_back(s->getSaveData());
  return out;
}

core::Value StatusMgr::getSaveValue() const {
  core::Value list = core::Value::newTable();
  for (const auto& s : statuses_) list.push(s->getSaveData().toValue());
  return list;
}

}  // namespace world
