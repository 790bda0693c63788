#pragma once
// The attack and strategy previews: a small panel beside a target that shows
// what an attack or a strategy of the acting unit would do to it — the
// target's name, profession and level, its HP and MP with the expected loss
// or gain marked on the bars, the expected amount and the hit chance.
//
// Both are the basic unit panel (GeneralViewBasic) with a bottom row of four
// texts: the amount caption and value, the hit caption and value.
//
// The hurt bar, reaching further than the value bar, shows what the action
// would take; the heal bar shows how far it would fill the bar.
#include <memory>
#include <optional>
#include <string>

#include "battle/General.h"
#include "battlemap/GeneralView.h"
#include "engine/Label.h"
#include "rules/MagicInfo.h"

namespace battlemap {

// The bottom row both previews add to the basic unit panel.
class PreviewView : public GeneralViewBasic {
 public:
  engine::LabelPtr hurtLabel, hurtValueLabel, hitrateLabel, hitrateValueLabel;

 protected:
  // The amount caption at captionX (anchored by captionAnchorX), the amount
  // value, the hit caption and the hit value centred at valueCells, 2.2 and
  // 3 cells from the left.
  void initBottomRow(float captionX, float captionAnchorX, float valueCells, const std::string& hitValue);
};

class AttackPreviewView : public PreviewView {
 public:
  static std::shared_ptr<AttackPreviewView> create();
  bool init() override;
  // An attack of `general` on `target`: one physical damage record (it draws
  // its own random numbers) and the physical hit percent.
  void initFromGeneral(const battle::General& general, const battle::General& target);
};

class MagicPreviewView : public PreviewView {
 public:
  // What updateView sets; each field optional.
  struct Params {
    std::optional<float> hpPercent, hpHealPercent, hpHurtPercent;
    std::optional<float> mpPercent, mpHealPercent, mpHurtPercent;
    std::optional<std::string> hurtText;            // "损伤" when absent
    std::optional<engine::Color3B> hurtColor;       // the hurt colour when absent
    std::optional<std::string> hurtValueText;       // the value is hidden when absent
    std::optional<std::string> hitrateText;         // "命中" when absent
    std::optional<std::string> hitrateValueText;    // "100%" when absent
  };

  static std::shared_ptr<MagicPreviewView> create();
  bool init() override;
  // The strategy `magicConfig` of `general` on `target`, by its hurt type.
  void initFromGeneral(const battle::General& general, const battle::General& target,
                       const rules::MagicInfoRow& magicConfig);
  void updateView(const Params& params);
};

}  // namespace battlemap
