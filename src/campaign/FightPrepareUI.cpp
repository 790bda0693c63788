/*
 * Runs the sortie selection screen, from the opening list to the event that carries the chosen
 * generals away. The constructor turns the list into must-go uids, left-out uids and limits; init
 * then builds the controls, the candidate icons and the slots in that order, since each step uses
 * what the one before made. Icons report taps over the event bus, and generalButtonPressed answers
 * by changing playerList, laying the slots out again and refreshing the limits. Must-go generals
 * stay in a list of their own and come before playerList in the count and the slots. Fight and
 * Cancel both remove the screen, and onExit then runs the closing callback once.
 */
#include "campaign/FightPrepareUI.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "battle/GeneralUtils.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/widgets/LayoutLoader.h"
#include "rules/Protagonist.h"
#include "rules/ResPathInfo.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace campaign {

namespace {

using engine::Vec2;
namespace GDM = world::GeneralDataMgr;

constexpr float PANEL_WIDTH = 520;
constexpr float PANEL_HEIGHT = 384;
constexpr float TITLE_HEIGHT = 24;
constexpr const char* MAIN_BG = "quelt/general/info_view/main_bg.png";
constexpr const char* TITLE_BG = "quelt/general/info_view/tile_bg.png";
constexpr const char* DEFAULT_EQUIP = "默认装备";
constexpr const char* HERO_UID = "主角";
// Head picture id that replaces the protagonist's own while his bingzhong is 女兵 or 女神.
constexpr int FEMALE_HERO_HEAD = 316;
// Left free above the first row of candidates and between rows; columns touch each other.
constexpr float GRID_GAP = 5;
// Where the icon's bottom-left corner sits inside its slot frame.
const Vec2 SLOT_ICON_POS(0, 15);

// A number as plain decimal text: whole numbers without a fraction.
std::string numText(double v) {
  // The bound of 1e15 keeps the cast within long long, and the finite test keeps NaN and infinity
  // out of it. 12.0 gives "12"; 12.5 goes through the stream and gives "12.5".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string countText(int count, int limit) {
  return "出阵武将 " + std::to_string(count) + "/" + std::to_string(limit);
}

// Finds a control by name and type. A missing name and a control of another type both end in a log
// line and null, so callers test the result before use.
template <typename T>
std::shared_ptr<T> control(const engine::NodePtr& root, const std::string& name) {
  auto node = std::dynamic_pointer_cast<T>(ui::UIHelper::seekNodeByName(root, name));
  if (!node) engine::logError("出阵界面缺少控件：", name);
  return node;
}

// Reads the content size at the moment of the call, so the node must have its final size first.
// The frame is inset by 1 on each side.
void addBlackRect(engine::Node& node) {
  const engine::Size s = node.getContentSize();
  auto draw = engine::DrawNode::create();
  draw->drawRect(Vec2(1, 1), Vec2(s.width - 1, s.height - 1), ui::BlackColor, 0.5f);
  node.addChild(draw);
}

// A text or whole-number property as text; none for anything else.
std::optional<std::string> textOf(const core::Value& v) {
  if (auto t = v.string()) return t;
  if (auto n = v.integer()) return std::to_string(*n);
  return std::nullopt;
}

// The protagonist goes by the fixed record name or by the name in the game data. The empty test
// keeps an empty uid from matching while that name is still empty.
bool isHero(const std::string& uid) {
  return uid == HERO_UID || (!uid.empty() && uid == world::gameData().zhujiao.name);
}

}  // namespace

// Makes an opening list with limits and no generals. Generals are added as positional text
// entries, which the constructor reads from index 1; one starting with '!' names a general to
// leave out.
core::Value FightPrepareUI::openingList(int maxLimit, int minLimit) {
  core::Value list = core::Value::newTable();
  list.set("maxLimit", maxLimit);
  list.set("minLimit", minLimit);
  return list;
}

FightPrepareUIPtr FightPrepareUI::create(const core::Value& playerList, std::function<void()> callback,
                                         const std::string& chubingChengchi, const std::string& fangyuCity) {
  return engine::make<FightPrepareUI>(playerList, std::move(callback), chubingChengchi, fangyuCity);
}

// The story form has no cities: its candidates come from the general registry, and its result goes
// out as FIGHT_PREPARE_DONE instead of START_WAR.
FightPrepareUIPtr FightPrepareUI::createForStory(const core::Value& playerList, std::function<void()> callback) {
  return engine::make<FightPrepareUI>(playerList, std::move(callback));
}

FightPrepareUI::FightPrepareUI(const core::Value& list, std::function<void()> callback)
    : FightPrepareUI(list, std::move(callback), std::string(), std::string()) {
  story_ = true;
}

FightPrepareUI::FightPrepareUI(const core::Value& list, std::function<void()> callback, std::string chubingChengchi,
                               std::string fangyu)
    : chubingCity(std::move(chubingChengchi)), fangyuCity(std::move(fangyu)), callback_(std::move(callback)) {
  // Calling an empty std::function throws, so a missing callback becomes one that does nothing and
  // onExit can call it untested.
  if (!callback_) callback_ = [] {};
  if (list.isTable()) {
    // The lead by his own name and the protagonist record are one general,
    // so a uid is compared in its canonical form.
    auto listed = [](const std::vector<std::string>& uids, const std::string& uid) {
      return std::any_of(uids.begin(), uids.end(),
                         [&](const std::string& u) { return world::canonicalUid(u) == world::canonicalUid(uid); });
    };
    // Entries that are not text, or are empty, are skipped without ending the walk. "A", "!B", "A"
    // gives one must-go general A and one left-out general B; a lone "!" names nobody and is
    // dropped.
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const auto text = list.get(static_cast<std::int64_t>(i)).string();
      if (!text || text->empty()) continue;
      if (text->front() == '!') {
        if (text->size() > 1) ignoreGenerals.push_back(text->substr(1));
      } else if (!listed(mustSelectedGenerals, *text)) {
        mustSelectedGenerals.push_back(*text);
      }
    }
    // A general both named and left out stays behind.
    std::erase_if(mustSelectedGenerals, [&](const std::string& uid) { return listed(ignoreGenerals, uid); });
    maxLimit = static_cast<int>(list.intOr("maxLimit", FIGHT_PREPARE_SLOTS));
    minLimit = static_cast<int>(list.intOr("minLimit", 1));
  }
  // The screen has fifteen slots, and a sortie without a general is no sortie.
  maxLimit = std::clamp(maxLimit, 1, FIGHT_PREPARE_SLOTS);
  // Must follow the clamp of maxLimit, which is the upper bound here and has to be at least 1 for
  // std::clamp to be valid. Limits of max 3 and min 5 become 3 and 3; max 20 and min 0 become 15
  // and 1.
  minLimit = std::clamp(minLimit, 1, maxLimit);
}

// Fails when a control the screen cannot work without is absent; the information labels and bars
// may be null, and refreshGeneralInfoPanel tests each of them.
bool FightPrepareUI::init() {
  if (!TouchLayer::init()) return false;
  initUI();
  if (!root || !allGeneralsBg || !fightButton || !cancelButton || !fightGeneralsInfoLabel) return false;
  initTouchEvent();
  initChoiceGenerals();
  initSelectedGenerals();
  // Needs the candidate icons in place, because it sets the no-effect flag on each. It also makes
  // Fight usable at once when the must-go generals already meet the minimum.
  refreshLimits();
  if (!mustSelectedGenerals.empty()) refreshGeneralInfoPanel(mustSelectedGenerals.front());

  // A press without its second argument is passed on as nullopt, which shows the general and
  // leaves the choice unchanged, rather than being taken for false.
  events_.add(core::EventConst::GENERAL_BUTTON_PRESSED, [this](const core::EventArgs& a) {
    const auto* pressed = core::eventArg<bool>(a, 1);
    generalButtonPressed(core::eventArgOr<std::string>(a, 0, ""),
                         pressed ? std::optional<bool>(*pressed) : std::nullopt);
  });
  events_.add(core::EventConst::GENERAL_INFO_REFRESHED, [this](const core::EventArgs& a) {
    refreshGeneralInfoPanel(core::eventArgOr<std::string>(a, 0, ""));
  });
  return true;
}

void FightPrepareUI::onEnter() {
  TouchLayer::onEnter();
  // Listening lasts only while the screen is on the scene. Once closed, it does not listen again
  // even if it is added a second time.
  if (!closed_) events_.registerAll();
}

void FightPrepareUI::onExit() {
  TouchLayer::onExit();
  events_.unregisterAll();
  if (closed_) return;
  // Set before the callback runs, so a second exit, even one the callback itself brings about,
  // cannot run the callback again.
  closed_ = true;
  callback_();
}

void FightPrepareUI::onTouch(const ui::TouchEvent&) {}

// ---- building ------------------------------------------------------------------------------

void FightPrepareUI::initUI() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Bottom-left corner that centres the panel: a visible size of 800 x 600 gives (140, 108).
  const Vec2 origin((screen.width - PANEL_WIDTH) / 2, (screen.height - PANEL_HEIGHT) / 2);

  bgNode = engine::Node::create();
  bgNode->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
  bgNode->setPosition(origin);
  addChild(bgNode);
  bgNode->addChild(engine::TiledSprite::create(MAIN_BG, engine::Size(PANEL_WIDTH, PANEL_HEIGHT)));
  addBlackRect(*bgNode);

  auto title = engine::Scale9Sprite::create(TITLE_BG);
  title->setContentSize(engine::Size(PANEL_WIDTH, TITLE_HEIGHT));
  title->setAnchorPoint(Vec2(0, 0));
  title->setPosition(0, PANEL_HEIGHT - TITLE_HEIGHT);
  bgNode->addChild(title);
  auto titleLabel = engine::Label::create("武将出阵", ui::FontName, ui::FontSmallSize);
  titleLabel->setTextColor(engine::Color4B(ui::FontColor.r, ui::FontColor.g, ui::FontColor.b, 255));
  titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  titleLabel->setPosition(PANEL_WIDTH / 2, TITLE_HEIGHT / 2);
  title->addChild(titleLabel);
  addBlackRect(*title);

  layout = engine::widgets::loadLayout(FIGHT_PREPARE_LAYOUT);
  addChild(layout);
  root = control<engine::widgets::Widget>(layout, "Root");
  if (root) {
    root->setAnchorPoint(Vec2(0, 0));
    // The layout is a child of the screen and not of bgNode, so Root gets the same origin by
    // itself to lie exactly over the background.
    root->setPosition(origin);
  }
  // Used only as a container with a size, so it is looked up as a plain node of whatever type.
  allGeneralsBg = ui::UIHelper::seekNodeByName(layout, "AllGeneralsBg");
  fightGeneralsInfoLabel = control<engine::widgets::Text>(layout, "FightGeneralsInfoLabel");
  fightButton = control<engine::widgets::Button>(layout, "FightButton");
  cancelButton = control<engine::widgets::Button>(layout, "CancelButton");
  headIcon = control<engine::widgets::ImageView>(layout, "HeadIcon");
  nameLabel = control<engine::widgets::Text>(layout, "NameLabel");
  armyLabel = control<engine::widgets::Text>(layout, "ArmyLabel");
  movementLabel = control<engine::widgets::Text>(layout, "MovementLabel");
  hpLabel = control<engine::widgets::Text>(layout, "HPLabel");
  mpLabel = control<engine::widgets::Text>(layout, "MPLabel");
  expLabel = control<engine::widgets::Text>(layout, "ExpLabel");
  attackLabel = control<engine::widgets::Text>(layout, "AttackLabel");
  mentalityLabel = control<engine::widgets::Text>(layout, "MentalityLabel");
  defenseLabel = control<engine::widgets::Text>(layout, "DefenseLabel");
  explodeLabel = control<engine::widgets::Text>(layout, "ExplodeLabel");
  moralLabel = control<engine::widgets::Text>(layout, "MoralLabel");
  hpBar = control<engine::widgets::LoadingBar>(layout, "HPLoadingBar");
  mpBar = control<engine::widgets::LoadingBar>(layout, "MPLoadingBar");
  expBar = control<engine::widgets::LoadingBar>(layout, "ExpLoadingBar");
  attackBar = control<engine::widgets::LoadingBar>(layout, "AttackLoadingBar");
  mentalityBar = control<engine::widgets::LoadingBar>(layout, "MentalityLoadingBar");
  defenseBar = control<engine::widgets::LoadingBar>(layout, "DefenseLoadingBar");
  explodeBar = control<engine::widgets::LoadingBar>(layout, "ExplodeLoadingBar");
  moralBar = control<engine::widgets::LoadingBar>(layout, "MoralLoadingBar");
  // Control names count from 1 and the vectors from 0. A missing image still takes its place as
  // null, so slot i stays at index i - 1.
  for (int i = 1; i <= FIGHT_PREPARE_SLOTS; ++i) {
    mustSelectImages.push_back(control<engine::widgets::ImageView>(layout, "MustSelectImage" + std::to_string(i)));
    optionalSelectImages.push_back(
        control<engine::widgets::ImageView>(layout, "OptionalSelectImage" + std::to_string(i)));
  }
  // Fight stays unusable until refreshLimits has counted the generals.
  if (fightButton) setFightUsable(false);
}

void FightPrepareUI::initTouchEvent() {
  // The handlers hold the screen weakly: a shared pointer would close a cycle from screen to
  // button to handler and keep the screen alive. shared_from_this needs an owner, so this runs
  // from init and not from the constructor.
  std::weak_ptr<FightPrepareUI> self = std::static_pointer_cast<FightPrepareUI>(shared_from_this());
  ui::UIHelper::buttonRegister(fightButton, [self] {
    if (auto s = self.lock()) s->onFight();
  });
  ui::UIHelper::buttonRegister(cancelButton, [self] {
    if (auto s = self.lock()) s->onCancel();
  });
}

// Merges must-go generals and roster into one order without duplicates, then makes an icon for
// each. Must-go generals come first and are offered even when the roster lacks them.
void FightPrepareUI::initChoiceGenerals() {
  world::GameData& gd = world::gameData();
  world::UidList roster;
  if (story_) {
    // The story's cast is already in the registry: every general of the
    // player's side, in the order of his rosters.
    roster = world::generalWorld().getAllPlayerWJ();
  } else {
    const auto rosterIt = gd.chengchi_wujiang.find(chubingCity);
    if (rosterIt != gd.chengchi_wujiang.end()) roster = rosterIt->second;
    // Every general of the sortie city goes into the registry at the
    // protagonist's level, so the icons show the level he will fight at.
    for (const std::string& uid : roster) {
      // Registers each general for the player's side with the default item in all three equipment
      // slots.
      GDM::regGeneralData(uid, "player",
                          core::Value::record({{"wuqiId", DEFAULT_EQUIP},
                                               {"fangjuId", DEFAULT_EQUIP},
                                               {"shipinId", DEFAULT_EQUIP}}));
    }
  }

  std::vector<std::string> order;
  auto among = [](const std::vector<std::string>& uids, const std::string& uid) {
    // Compares canonical uids, so the lead under his own name and the protagonist record do not
    // get two icons.
    const std::string id = world::canonicalUid(uid);
    return std::any_of(uids.begin(), uids.end(), [&](const std::string& u) { return world::canonicalUid(u) == id; });
  };
  for (const std::string& uid : mustSelectedGenerals)
    if (!among(order, uid)) order.push_back(uid);
  for (const std::string& uid : roster)
    if (!among(order, uid)) order.push_back(uid);
  // Done last, so a left-out general is dropped even though the roster brought him in.
  std::erase_if(order, [&](const std::string& uid) { return among(ignoreGenerals, uid); });

  const engine::Size box = allGeneralsBg->getContentSize();
  int columns = 1;
  float left = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    auto icon = OpitionalGeneralButton::create(order[k]);
    if (!icon) continue;
    const float w = icon->getWidth(), h = icon->getHeight();
    // The first icon actually made sets the grid for all the others, and the width left over is
    // split between both sides. A box 250 wide with icons 48 wide holds 5 columns and starts at 5.
    if (choiceGeneralButtons.empty()) {
      columns = std::max(1, static_cast<int>(std::floor(box.width / w)));
      left = (box.width - columns * w) / 2;
    }
    // Counts the icons made so far and not k, so a general whose icon could not be created leaves
    // no hole. With 5 columns, the eighth icon has n = 7 and goes to row 1, column 2.
    const int n = static_cast<int>(choiceGeneralButtons.size());
    const int row = n / columns, col = n % columns;
    // Anchored by the top-left corner: y starts just under the top of the box and falls by one
    // icon height and one gap per row.
    icon->align(Vec2(0, 1), left + col * w, box.height - GRID_GAP - row * (h + GRID_GAP));
    allGeneralsBg->addChild(icon);
    // A must-go general cannot be un-chosen here; a tap on him only shows his information.
    if (among(mustSelectedGenerals, order[k])) icon->disabled();
    choiceGeneralButtons.push_back(icon);
  }
}

void FightPrepareUI::initSelectedGenerals() {
  for (int i = 1; i <= FIGHT_PREPARE_SLOTS; ++i) {
    const auto& must = mustSelectImages[i - 1];
    const auto& optional = optionalSelectImages[i - 1];
    // With minLimit 2 and maxLimit 5, slots 1 and 2 show the must frame, 3 to 5 the optional one,
    // and the rest neither. placeSlotIcon reads this visibility, so it is set before an icon is
    // placed.
    if (must) must->setVisible(i <= minLimit);
    if (optional) optional->setVisible(i > minLimit && i <= maxLimit);
    if (i <= maxLimit && i <= static_cast<int>(mustSelectedGenerals.size())) {
      auto icon = SelectedGeneralButton::create(mustSelectedGenerals[i - 1]);
      icon->mustSelected();
      placeSlotIcon(icon, i);
      selectedGenerals.push_back(icon);
    }
  }
  // playerList is still empty at this point, so the must-go generals are the whole count.
  fightGeneralsInfoLabel->setString(countText(static_cast<int>(mustSelectedGenerals.size()), maxLimit));
}

void FightPrepareUI::placeSlotIcon(const SelectedGeneralButtonPtr& icon, int slot) {
  if (slot < 1 || slot > FIGHT_PREPARE_SLOTS) return;
  const auto& optional = optionalSelectImages[slot - 1];
  const auto& must = mustSelectImages[slot - 1];
  // Takes the optional frame when initSelectedGenerals made it visible, otherwise the must frame.
  // A slot whose frame is null gets no icon.
  const engine::widgets::ImageViewPtr& frame = optional && optional->isVisible() ? optional : must;
  if (!frame) return;
  icon->setPosition(SLOT_ICON_POS);
  frame->addChild(icon);
}

void FightPrepareUI::setFightUsable(bool usable) { ui::UIHelper::buttonEnabled(fightButton, usable); }

int FightPrepareUI::getCount() const {
  return static_cast<int>(mustSelectedGenerals.size() + playerList.size());
}

// Lowers the minimum to the number of generals on offer, so a small city can still send an army: a
// minLimit of 3 with 2 candidates needs 2. The result never falls below 1, even with nobody to
// offer.
int FightPrepareUI::neededCount() const {
  const int offered = static_cast<int>(choiceGeneralButtons.size());
  return std::max(1, std::min(minLimit, offered));
}

void FightPrepareUI::updateCountLabel() { fightGeneralsInfoLabel->setString(countText(getCount(), maxLimit)); }

void FightPrepareUI::refreshLimits() {
  setFightUsable(getCount() >= neededCount());
  const bool full = getCount() >= maxLimit;
  // Runs after each change in both directions: reaching maxLimit stops further choices, and
  // un-choosing one general frees the other icons again.
  for (const auto& button : choiceGeneralButtons) button->setNoTouchEffect(full);
}

// ---- choosing ------------------------------------------------------------------------------

void FightPrepareUI::generalButtonPressed(const std::string& uid, std::optional<bool> isPressed) {
  core::AudioMgr::playSound("Se15.wav");
  refreshGeneralInfoPanel(uid);
  // The sound and the panel refresh belong to information taps too; only a real change goes
  // further.
  if (!isPressed) return;

  if (*isPressed) {
    playerList.push_back(uid);
  } else if (auto it = std::find(playerList.begin(), playerList.end(), uid); it != playerList.end()) {
    playerList.erase(it);
  }

  // The must-go icons stay; the chosen ones are laid out again in order.
  const std::size_t mustIcons = std::min(mustSelectedGenerals.size(), static_cast<std::size_t>(maxLimit));
  // The slot frames own these icons as children, so each is detached before resize drops its
  // pointer; otherwise the old icon would stay visible in its slot.
  for (std::size_t k = mustIcons; k < selectedGenerals.size(); ++k) selectedGenerals[k]->removeFromParent();
  selectedGenerals.resize(std::min(mustIcons, selectedGenerals.size()));
  for (std::size_t k = 0; k < playerList.size(); ++k) {
    auto icon = SelectedGeneralButton::create(playerList[k]);
    // Chosen generals follow the must-go ones. With 2 must-go generals and A, B, C chosen,
    // un-choosing A moves B to slot 3 and C to slot 4.
    placeSlotIcon(icon, static_cast<int>(mustSelectedGenerals.size() + k + 1));
    selectedGenerals.push_back(icon);
  }

  updateCountLabel();
  refreshLimits();
}

// Fills the panel from the general's registered properties. An empty uid leaves the general shown
// before in place.
void FightPrepareUI::refreshGeneralInfoPanel(const std::string& uid) {
  if (uid.empty()) return;
  shownGeneral = uid;
  world::GameData& gd = world::gameData();

  // The head property may be text or a whole number, and textOf accepts both. Without one, the
  // icon is given an empty path.
  std::optional<std::string> head = textOf(GDM::getProp(uid, world::GeneralDataConst::PROP_HEAD));
  if (isHero(uid) && (gd.zhujiao.bingzhong == "女兵" || gd.zhujiao.bingzhong == "女神"))
    head = std::to_string(FEMALE_HERO_HEAD);
  if (headIcon) headIcon->loadTexture(head ? rules::InfoUtil::getHeadPath(*head) : std::string());
  if (nameLabel) nameLabel->setString(world::shownName(uid));
  if (armyLabel) armyLabel->setString(GDM::getProp(uid, world::GeneralDataConst::PROP_ARMYNAME).string().value_or(""));

  if (hpLabel) hpLabel->setString(numText(GDM::getPropNumber(uid, world::GeneralDataConst::PROP_HPMAX)));
  if (mpLabel) mpLabel->setString(numText(GDM::getPropNumber(uid, world::GeneralDataConst::PROP_MPMAX)));
  // The labels show the maximum values, so both bars are simply full.
  if (hpBar) hpBar->setPercent(100);
  if (mpBar) mpBar->setPercent(100);

  const std::pair<std::string_view, std::pair<engine::widgets::TextPtr, engine::widgets::LoadingBarPtr>> abilities[] = {
      {world::GeneralDataConst::PROP_ATTACK, {attackLabel, attackBar}},       {world::GeneralDataConst::PROP_MENTALITY, {mentalityLabel, mentalityBar}},
      {world::GeneralDataConst::PROP_DEFENSE, {defenseLabel, defenseBar}},    {world::GeneralDataConst::PROP_EXPLODE, {explodeLabel, explodeBar}},
      {world::GeneralDataConst::PROP_MORALE, {moralLabel, moralBar}},
  };
  for (const auto& [prop, controls] : abilities) {
    const double value = GDM::getPropNumber(uid, prop);
    // Each bar is scaled to the property's own limit, or to 999 where it has none. At 999, a value
    // of 333 fills about a third.
    const double cap = battle::GeneralUtils::getPropMaxLimit(prop).value_or(999);
    if (controls.first) controls.first->setString(numText(value));
    if (controls.second) controls.second->setPercent(static_cast<float>(value / cap * 100));
  }

  // The experience bar shows fatigue on this screen.
  auto [it, added] = gd.PLD.try_emplace(uid, 0);
  (void)added;
  // Showing a general who has no PLD entry creates one at 0; an existing value is kept. The same
  // number serves as text and as percentage, so 35 fills the bar to 35 percent.
  if (expLabel) expLabel->setString(std::to_string(it->second));
  if (expBar) expBar->setPercent(static_cast<float>(it->second));

  if (movementLabel) movementLabel->setString(numText(GDM::getPropNumber(uid, world::GeneralDataConst::PROP_MOVEMENT)));
}

// ---- buttons -------------------------------------------------------------------------------

core::Value FightPrepareUI::buildSortieList() const {
  core::Value list = core::Value::newTable();
  for (const std::string& uid : mustSelectedGenerals) list.push(core::Value::record({{"uid", uid}}));
  for (const std::string& uid : playerList) list.push(core::Value::record({{"uid", uid}}));
  return list;
}

// Plain uids plus both limits, the same shape the constructor reads; the left-out generals are not
// carried over.
core::Value FightPrepareUI::buildStoryList() const {
  std::vector<std::string> uids = mustSelectedGenerals;
  uids.insert(uids.end(), playerList.begin(), playerList.end());
  // The lead heads the list: his fall loses the battle.
  std::stable_partition(uids.begin(), uids.end(),
                        [](const std::string& uid) { return world::canonicalUid(uid) == rules::PROTAGONIST_UID; });
  core::Value list = core::Value::newTable();
  // The partition is stable, so everyone but the lead keeps his place: A, lead, B becomes lead, A,
  // B.
  for (const std::string& uid : uids) list.push(uid);
  list.set("maxLimit", maxLimit);
  list.set("minLimit", minLimit);
  return list;
}

void FightPrepareUI::onFight() {
  if (getCount() < neededCount()) return;  // Fight is not usable yet
  // Removing the screen may drop the last outside reference to it, and this one keeps the object
  // alive until the handler ends.
  auto keep = shared_from_this();
  if (story_) {
    const core::Value list = buildStoryList();
    // The list is built first, then the screen goes. Its closing callback therefore runs before
    // the event that hands the list on.
    removeFromParent();
    core::AudioMgr::playSound("Se5.wav");
    core::EventMgr::triggerEvent(core::EventConst::FIGHT_PREPARE_DONE, list);
    return;
  }
  const core::Value list = buildSortieList();
  const std::string from = chubingCity, to = fangyuCity;
  removeFromParent();
  core::EventMgr::triggerEvent(core::EventConst::START_WAR, list, from, to);
  core::AudioMgr::playSound("Se5.wav");
  world::GameData& gd = world::gameData();
  // The flag is read only after START_WAR has been triggered, and then cleared, so it holds for
  // one sortie at most.
  if (!gd.attackKongCheng) core::EventMgr::triggerEvent(core::EventConst::DISABLE_BUTTON_NEIZHENG, false);
  gd.attackKongCheng = false;
}

// Sends no event; the opener learns of the cancel only through the closing callback that onExit
// runs.
void FightPrepareUI::onCancel() {
  auto keep = shared_from_this();
  removeFromParent();
}

// Opens the city form with the default limits and no must-go generals, as a child of parent at
// z-order 1. When the screen could not be created, nothing is added and the caller gets null.
FightPrepareUIPtr openXuanRenUI(engine::Node& parent, const std::string& chubingCity, const std::string& fangyuCity,
                                std::function<void()> onClose) {
  auto screen = FightPrepareUI::create(FightPrepareUI::openingList(), std::move(onClose), chubingCity, fangyuCity);
  if (screen) parent.addChild(screen, 1);
  return screen;
}

}  // namespace campaign
