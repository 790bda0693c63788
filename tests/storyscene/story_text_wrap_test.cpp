// Every line the shipped story shows, laid out in the box it is shown in:
// the scene dialogs and the battles' speech boxes (the chat dialog, with the
// speaker's own portrait), the narration bands (consecutive narration items
// share one band), the tips and the choice boxes. No glyph may be lost: each
// character of the line is laid out, and each lies inside its box, where
// nothing covers it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "rplot_fixture.h"
#include "rules/GeneralInfo.h"
#include "rules/ResPathInfo.h"
#include "storybattle/BattleScript.h"
#include "ui/ChatDialog.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"

namespace {

// Half a pixel of give: anti-aliased edges are not faults.
constexpr float kGive = 0.5f;

// One entry per thing a script puts on the screen, filled by walk() and read by the check
// functions. The value of kind also indexes counted[4] in the test, so a fifth kind needs a larger
// array there and its own case in the switch.
struct Line {
  enum Kind { Chat, Narration, Tip, Choices } kind;
  std::string where;
  std::string text;                  // the line; for choices the entries joined by " / "
  std::string head;                  // the speaker's portrait (chat, choices)
  std::vector<std::string> entries;  // choices
};

// Line feeds only part the rows, and checkPieces() joins the rows' texts without a separator, so
// they are dropped from the expected text: "ab\ncd" is compared as "abcd".
std::string withoutLineFeeds(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\n') out += c;
  return out;
}

// Boxes are compared in world space because the nodes have different parents, and their own
// coordinates do not share an origin.
engine::Rect worldBox(const engine::Node& n) {
  return n.nodeToWorldTransform().applyRect(engine::Rect(engine::Vec2(0, 0), n.getContentSize()));
}

// Each side is judged by itself and the limit counts as inside: against an outer right edge at
// 100, an inner edge at 100.5 passes and one at 101 does not.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.getMinX() >= outer.getMinX() - kGive && inner.getMaxX() <= outer.getMaxX() + kGive &&
         inner.getMinY() >= outer.getMinY() - kGive && inner.getMaxY() <= outer.getMaxY() + kGive;
}

std::string rectText(const engine::Rect& r) {
  std::ostringstream o;
  o << "(" << r.getMinX() << "," << r.getMinY() << ")-(" << r.getMaxX() << "," << r.getMaxY() << ")";
  return o.str();
}

class StoryTextWrapTest : public RPlotTest {
 protected:
  void SetUp() override {
    RPlotTest::SetUp();
    storyscene::setRPlotScriptDir("");
    world::gameData().newStory();
    // Every line waits for its tap, so each stays on the screen to be looked at.
    engine::UserDefault::instance().setBoolForKey("QuickDialog", false);
  }

  // ---- the lines of the scripts ----

  static std::string generalHead(const std::string& uid) {
    // The lead is looked up under the row name "Kestrin" whichever of his names the script uses;
    // other speakers are looked up by the name as written. No row, or no path for its head, gives
    // an empty string.
    const rules::GeneralRow* row = rules::GeneralInfo().find(world::canonicalUid(uid) == "主角" ? "Kestrin" : uid);
    return row ? rules::InfoUtil::getPath(row->head, "head").value_or("") : std::string();
  }

  // The items of a list in order, its nested lists walked where they stand.
  void walk(const core::Value& list, const std::string& where, bool scene, std::vector<Line>& out) {
    // Holds the texts of consecutive narration items until something else ends the run. Items "A"
    // and "B" followed by a Dialog give one Narration "A\nB", then the Chat.
    std::vector<std::string> band;
    auto flush = [&] {
      // Flushing happens at each possible end of a run, so an empty band must add nothing.
      if (band.empty()) return;
      std::string text;
      for (std::size_t i = 0; i < band.size(); ++i) text += (i ? "\n" : "") + band[i];
      out.push_back({Line::Narration, where, text, "", {}});
      band.clear();
    };
    // Script lists count from 1, so the last index is the length itself.
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const core::Value& item = list.get(static_cast<std::int64_t>(i));
      // A plain value is passed over before any flush, so it does not split a run of narration.
      if (!item.isTable()) continue;
      if (!item.has("cmd")) {
        // Flushed before going down, so the narration stands ahead of the nested lines in the
        // output. The nested call has a band of its own, and no band reaches across the border of
        // a list.
        flush();
        walk(item, where, scene, out);
        continue;
      }
      const std::string cmd = item.stringOr("cmd", "");
      const core::Value& args = item.get("args");
      if (cmd == "SceneDialog") {
        band.push_back(args.stringOr(1, ""));
        continue;
      }
      // Any other command ends the run, even one that records no line, such as a command between
      // two narrations: those become two bands.
      flush();
      // Only Dialog and ChoiceDialog use this as the speaker; a Tip has its text in the first
      // argument.
      const std::string who = args.get(1).isString() ? args.get(1).asString() : "";
      if (cmd == "Dialog") {
        // Scenes and battles keep portraits in different tables, so the flag passed down from
        // shippedLines() chooses the lookup.
        out.push_back({Line::Chat,
                       where + " " + who,
                       args.stringOr(2, ""),
                       scene ? storyscene::RPlotRoleInfo::portrait(who) : generalHead(who),
                       {}});
      } else if (cmd == "Tip") {
        out.push_back({Line::Tip, where, args.stringOr(1, ""), "", {}});
      } else if (cmd == "ChoiceDialog") {
        Line l{Line::Choices,
               where + " " + who,
               "",
               scene ? storyscene::RPlotRoleInfo::portrait(who) : generalHead(who),
               {}};
        const core::Value& entries = args.get(2);
        for (std::size_t k = 1; k <= entries.length(); ++k) {
          // The number is part of the entry as shown and takes up room in its row: the second of
          // two entries "A" and "B" is laid out as "2、B", and the joined text reads "1、A / 2、B".
          l.entries.push_back(std::to_string(k) + "、" + entries.stringOr(static_cast<std::int64_t>(k), ""));
          l.text += (k > 1 ? " / " : "") + l.entries.back();
        }
        out.push_back(l);
      }
    }
    // Narration at the end of a list has no later item to flush it.
    flush();
  }

  std::vector<Line> shippedLines() {
    std::vector<Line> out;
    for (const std::string& index : storyscene::presentRPlotIndexes())
      walk(storyscene::loadRPlotScript(index), "r_plot" + index, true, out);
    for (const std::string& index : storybattle::presentScriptIndexes()) {
      const storybattle::BattleScript s = storybattle::loadBattleScript(index);
      // The pointers refer to the plots inside s, which lives until the end of this round of the
      // outer loop.
      for (const core::Value* list : {&s.battleStartPlot, &s.battleMiddlePlot, &s.battleEndPlot})
        walk(*list, "s_plot" + index, false, out);
    }
    return out;
  }

  // ---- the boxes ----

  // The faults of a rich label's pieces inside the box `box`: its text must
  // be the line's, every piece inside the box.
  static void checkPieces(const ui::RichLabel& label, const std::string& text, const engine::Rect& box,
                          std::vector<std::string>& faults, const std::string& what) {
    // Gathers the text of the records, which run parallel to the buttons: record i describes
    // button i, so there must be at least as many records as buttons.
    std::string shown;
    for (std::size_t i = 0; i < label.getButtons().size(); ++i) {
      shown += label.getRecords()[i].text;
      for (const auto& child : label.getButtons()[i]->getChildren()) {
        auto* glyphs = dynamic_cast<engine::Label*>(child.get());
        if (!glyphs || glyphs->getString().empty()) continue;
        const engine::Rect r = worldBox(*glyphs);
        if (!inside(r, box))
          faults.push_back(what + ": \"" + glyphs->getString() + "\" at " + rectText(r) + " leaves its box " +
                           rectText(box));
      }
    }
    // Comparing the whole joined text finds a character that is lost, doubled or out of order,
    // even when every piece lies inside the box.
    if (shown != withoutLineFeeds(text)) faults.push_back(what + ": shows \"" + shown + "\"");
  }

  void checkChat(const Line& l, std::vector<std::string>& faults) {
    // The portrait is the speaker's own, but the name is a fixed one, as only the spoken text is
    // judged.
    auto d = ui::ChatDialogUtils::showDialog(l.head, "某人", l.text, false, true);
    // The text's box: the bubble's middle, whose end pieces cover whatever
    // passes its sides, inside the dialog's box.
    const engine::Rect middle = worldBox(*d->getBubbleMiddle());
    const engine::Rect dialog = worldBox(*d->getBgNode());
    // Left and right come from the bubble's middle, bottom and top from the dialog: a middle 300
    // wide from x 100 in a dialog 120 high from y 0 gives (100,0)-(400,120).
    const engine::Rect box(middle.getMinX(), dialog.getMinY(), middle.size.width, dialog.size.height);
    checkPieces(*d->getContentLabel(), l.text, box, faults, l.where + " \"" + l.text + "\"");
    d->removeFromParent();
  }

  void checkChoices(const Line& l, std::vector<std::string>& faults) {
    std::vector<ui::ChatChoice> choices;
    for (const auto& e : l.entries) choices.push_back({e, nullptr});
    auto d = ui::ChatDialogUtils::showChoiceDialog(l.head, "某人", std::nullopt, choices);
    const engine::Rect middle = worldBox(*d->getBubbleMiddle());
    const engine::Rect dialog = worldBox(*d->getBgNode());
    const engine::Rect box(middle.getMinX(), dialog.getMinY(), middle.size.width, dialog.size.height);
    // The dialog's labels show each entry behind four spaces, so the expected text carries them
    // too. Label i belongs to entry i.
    for (std::size_t i = 0; i < d->getChoiceLabels().size(); ++i)
      checkPieces(*d->getChoiceLabels()[i], "    " + l.entries[i], box, faults, l.where + " \"" + l.entries[i] + "\"");
    d->removeFromParent();
  }

  void checkNarration(const Line& l, std::vector<std::string>& faults) {
    auto d = ui::SceneDialogUtils::ShowDialog(l.text);
    // When the band node has no width of its own, the box is built from getBandSize() with its
    // corner at the origin.
    const engine::Rect band = worldBox(*d->getBand()).size.width > 0
                                  ? worldBox(*d->getBand())
                                  : engine::Rect(engine::Vec2(0, 0), d->getBandSize());
    const auto& glyphs = d->getLabel()->getSprites();
    std::size_t characters = 0;
    // Counts the non-empty pieces of the split text, since each of those must have one sprite in
    // the label.
    for (const auto& ch : ui::markup::splitChars(l.text)) characters += ch.empty() ? 0 : 1;
    if (glyphs.size() != characters)
      faults.push_back(l.where + " \"" + l.text + "\": " + std::to_string(glyphs.size()) + " glyphs laid out");
    for (const auto& g : glyphs) {
      auto* label = dynamic_cast<engine::Label*>(g.get());
      if (!label) continue;
      const engine::Rect r = worldBox(*label);
      if (!inside(r, band)) {
        faults.push_back(l.where + " \"" + l.text + "\": \"" + label->getString() + "\" at " + rectText(r) +
                         " leaves the band " + rectText(band));
        // One glyph outside is enough to report the line; the rest would repeat the same fault.
        break;
      }
    }
    d->removeFromParent();
  }

  void checkTip(const Line& l, std::vector<std::string>& faults) {
    ui::TipUtils::showTip(l.text);
    // Fetched right after showTip(), while the last box is still the one for this line.
    auto box = ui::TipUtils::lastTipBox();
    const engine::Rect screen(engine::Vec2(0, 0), engine::Director::instance().getWinSize());
    const engine::Rect r = worldBox(*box->getLabel());
    if (!inside(r, screen)) faults.push_back(l.where + " tip \"" + l.text + "\" at " + rectText(r));
    box->removeFromParent();
  }
};

TEST_F(StoryTextWrapTest, EveryShippedLineKeepsEveryGlyphInsideItsBox) {
  const std::vector<Line> lines = shippedLines();
  // With no lines at all the fault list would be empty and the test would pass, so a minimum is
  // asserted first.
  ASSERT_GT(lines.size(), 5000u);
  std::vector<std::string> faults;
  int counted[4] = {};
  for (const Line& l : lines) {
    ++counted[l.kind];
    switch (l.kind) {
      case Line::Chat:
        checkChat(l, faults);
        break;
      case Line::Narration:
        checkNarration(l, faults);
        break;
      case Line::Tip:
        checkTip(l, faults);
        break;
      case Line::Choices:
        checkChoices(l, faults);
        break;
    }
  }
  // These minimums catch a walk() that no longer recognises one of the commands, which would
  // otherwise just leave those lines unchecked.
  EXPECT_GT(counted[Line::Narration], 50);
  EXPECT_GT(counted[Line::Tip], 50);
  EXPECT_GT(counted[Line::Choices], 10);
  std::ostringstream all;
  // Only the first 40 faults are written out, while the message still gives the full number: 55
  // faults print "55" and 40 entries.
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all << "\n  " << faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " lines lose glyphs:" << all.str();
}

// The line that showed "estrin，你立了大功。": the name starts the second row whole.
TEST_F(StoryTextWrapTest, TheNameOfTheLeadIsNeverCutAtTheEndOfARow) {
  auto d = ui::ChatDialogUtils::showDialog(storyscene::RPlotRoleInfo::portrait("Osgarn"), "Osgarn",
                                           std::string("虎皮挂在府门外，满城的百姓都去看了。Kestrin，你立了大功。"),
                                           false, true);
  const auto& records = d->getContentLabel()->getRecords();
  // Asserted, not expected, because the next lines read records[1].
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text + records[1].text, "虎皮挂在府门外，满城的百姓都去看了。Kestrin，你立了大功。");
  // The name is searched together with its comma, so a break anywhere inside it, or right after
  // it, fails.
  EXPECT_NE(records[1].text.find("Kestrin，"), std::string::npos) << records[1].text;
}

}  // namespace
