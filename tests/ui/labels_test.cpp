// The markup, the typewriter label and the rich text label, with the real
// font metrics of the installed fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/text/TextLayout.h"
#include "support/HeadlessTest.h"
#include "ui/FadeLabel.h"
#include "ui/Markup.h"
#include "ui/RichLabel.h"

namespace {

double now() { return engine::Director::instance().getTotalTime(); }

// --- markup ------------------------------------------------------------------

struct ParseCase {
  const char* text;
  std::vector<std::string> runTexts;
  std::vector<std::string> firstAttrs;  // "name=value" of each run's first attribute ("" when none)
};

class MarkupParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MarkupParse, SplitsRuns) {
  const ParseCase& c = GetParam();
  const auto runs = ui::markup::parse(c.text);
  std::vector<std::string> texts, firsts;
  for (const auto& r : runs) {
    texts.push_back(r.text);
    firsts.push_back(r.attributes.empty() ? "" : r.attributes[0].first + "=" + r.attributes[0].second.text);
  }
  EXPECT_EQ(texts, c.runTexts);
  EXPECT_EQ(firsts, c.firstAttrs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupParse,
    ::testing::Values(
        ParseCase{"plain text", {"plain text"}, {""}},
        ParseCase{"[color=0000FF number=100]    是[/color]", {"    是"}, {"color=0000FF"}},
        ParseCase{"[fontColor=ff0000]红[/fontColor][fontColor=00ff00]绿[/fontColor]", {"红", "绿"},
                  {"fontColor=ff0000", "fontColor=00ff00"}},
        // A bracketed group without "=" is dropped.
        ParseCase{"[a=1]x[/a][note][b=2]y[/b]", {"x", "y"}, {"a=1", "b=2"}},
        // The run ends at the first closing tag of its own name.
        ParseCase{"[a=1]x[/b]y[/a]", {"x[/b]y"}, {"a=1"}},
        // Outside the form: loose text is kept, an unclosed run takes the rest.
        ParseCase{"前[a=1]中[/a]后", {"前", "中", "后"}, {"", "a=1", ""}},
        ParseCase{"[a=1]到最后", {"到最后"}, {"a=1"}},
        ParseCase{"[/a]no opening tag", {"[/a]no opening tag"}, {""}}));

TEST(Markup, NumbersKeepTheirTextAndCharactersFollowTheLeadByte) {
  const auto runs = ui::markup::parse("[color=000000 number=100 scale=0.5 name=x1]t[/color]");
  ASSERT_EQ(runs.size(), 1u);
  const auto& r = runs[0];
  EXPECT_EQ(r.find("color")->text, "000000");
  EXPECT_EQ(r.find("color")->number, 0.0);
  EXPECT_EQ(r.find("number")->number, 100.0);
  EXPECT_EQ(r.find("scale")->number, 0.5);
  EXPECT_FALSE(r.find("name")->number.has_value());

  EXPECT_EQ(ui::markup::splitChars("a中\n"), (std::vector<std::string>{"a", "中", "\n"}));
  // A stray continuation byte counts as a character of one byte.
  EXPECT_EQ(ui::markup::splitChars("\x80z"), (std::vector<std::string>{"\x80", "z"}));
  // A character cut short by the end keeps what is there.
  EXPECT_EQ(ui::markup::splitChars("\xe4\xb8"), (std::vector<std::string>{"\xe4\xb8"}));
}

// --- typewriter label ----------------------------------------------------------

class FadeLabelTest : public HeadlessTest {
 protected:
  ui::FadeLabelPtr make(const std::string& text, engine::Size dims = {}) {
    ui::FadeLabel::Params p;
    p.text = text;
    p.fontName = "隶书";
    p.fontSize = 16;
    p.dimensions = dims;
    auto l = ui::FadeLabel::create(p);
    scene().addChild(l);
    return l;
  }
  static engine::Label* glyph(const ui::FadeLabelPtr& l, std::size_t i) {
    return dynamic_cast<engine::Label*>(l->getSprites().at(i).get());
  }
};

TEST_F(FadeLabelTest, RunsColourTheirGlyphsAndOtherAttributesKeepTheLabelsColour) {
  ui::FadeLabel::Params p;
  p.text = "[fontColor=ff0000]红[/fontColor][fontColor=00ff00]绿[/fontColor][color=0000ff]白[/color]"
           "[fontColor=12zz56]混[/fontColor]";
  p.fontName = "隶书";
  p.fontSize = 16;
  p.fontColor = {10, 20, 30};
  auto l = ui::FadeLabel::create(p);
  ASSERT_EQ(l->getSprites().size(), 4u);
  EXPECT_EQ(glyph(l, 0)->getTextColor(), engine::Color4B(255, 0, 0));
  EXPECT_EQ(glyph(l, 1)->getTextColor(), engine::Color4B(0, 255, 0));
  EXPECT_EQ(glyph(l, 2)->getTextColor(), engine::Color4B(10, 20, 30));
  // A pair that is not hexadecimal keeps that component.
  EXPECT_EQ(glyph(l, 3)->getTextColor(), engine::Color4B(0x12, 20, 0x56));
  EXPECT_EQ(glyph(l, 0)->getString(), "红");

  // A plain text is one run in the label's colour.
  auto plain = make("天下");
  EXPECT_EQ(plain->getSprites().size(), 2u);
  EXPECT_EQ(glyph(plain, 1)->getTextColor(), engine::Color4B::white());
}

TEST_F(FadeLabelTest, WrapsFourSixteenPixelGlyphsPerRowOfSixtyFourAndBreaksAtLineFeeds) {
  const float w = engine::text::measureGlyph(U'天', "隶书", 16).width;
  ASSERT_EQ(w, 16) << "the test expects a CJK font as wide as its size";
  auto l = make("天地玄黄宇宙", {64, 0});
  EXPECT_EQ(l->getGlyphRows(), (std::vector<int>{1, 1, 1, 1, 2, 2}));
  const float h = l->getSprites()[0]->getContentSize().height;
  EXPECT_EQ(l->getSprites()[3]->getPosition(), engine::Vec2(56, -h / 2));
  EXPECT_EQ(l->getSprites()[4]->getPosition(), engine::Vec2(8, -1.5f * h));
  EXPECT_EQ(l->getLabelSize(), engine::Size(64, 2 * h));

  // A line feed in the middle of a row starts the next row with it; the
  // glyph after it follows on that row.
  auto lf = make("天地\n玄黄", {64, 0});
  EXPECT_EQ(lf->getGlyphRows(), (std::vector<int>{1, 1, 2, 2, 2}));
  EXPECT_EQ(lf->getSprites()[3]->getPosition().x, 8);

  // A letter, two line feeds, a letter: a row, an empty row, a row.
  auto two = make("a\n\nb");
  EXPECT_EQ(two->getGlyphRows(), (std::vector<int>{1, 2, 3, 3}));
  // Leading line feed: the text starts with an empty row.
  auto lead = make("\n天");
  EXPECT_EQ(lead->getGlyphRows(), (std::vector<int>{1, 2}));
  EXPECT_GT(lead->getSprites()[1]->getPosition().y, -2 * h);
  EXPECT_LT(lead->getSprites()[1]->getPosition().y, -h);
}

TEST_F(FadeLabelTest, TheTypewriterAndTheLabelBreakALineAlikeAndKeepANameWhole) {
  const std::string first = "虎皮挂在府门外，满城的百姓都去看了。";
  const std::string text = first + "Kestrin，你立了大功。";
  // Room for the first sentence and the name's first letters only.
  const float width = engine::text::measureText(first + "Kes", "隶书", 16).width;
  auto typed = make(text, {width, 0});
  const std::vector<int>& rows = typed->getGlyphRows();
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[17], 1) << "。";
  for (std::size_t i = 18; i < rows.size(); ++i) EXPECT_EQ(rows[i], 2) << "glyph " << i;

  auto label = engine::Label::create(text, "隶书", 16);
  label->setDimensions(width, 0);
  const auto& layout = label->getLayout();
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].glyphCount, 18u);
  EXPECT_EQ(layout.lines[1].glyphCount, 14u);
  EXPECT_EQ(layout.glyphs.size(), 32u);
}

TEST_F(FadeLabelTest, RevealStartsEachGlyphOnScheduleAndCallsBackAfterwardsWithQuickDialog) {
  for (bool quick : {true, false}) {
    engine::UserDefault::instance().setBoolForKey("QuickDialog", quick);
    auto l = make("一二三四五六七八九十");
    int calls = 0;
    double calledAt = -1;
    const double start = now();
    l->playFadeInAnim(20, [&] {
      ++calls;
      calledAt = now();
    });
    EXPECT_TRUE(l->isRunningAmim());
    // Glyph i (from 1) starts at (i - 1) x 0.5 / 9 s: count the glyphs that
    // have begun to show after each frame.
    std::vector<double> firstSeen(10, -1);
    while (now() - start < 1.2) {
      advanceFrames(1);
      for (std::size_t i = 0; i < 10; ++i)
        if (firstSeen[i] < 0 && l->getSprites()[i]->getOpacity() > 0) firstSeen[i] = now() - start;
    }
    for (std::size_t i = 0; i < 10; ++i) {
      // A glyph that starts at t shows from the next frame on.
      EXPECT_NEAR(firstSeen[i], static_cast<double>(i) * 0.5 / 9 + 1.0 / 60, 1.0 / 60 + 1e-9) << i;
    }
    EXPECT_FALSE(l->isRunningAmim());
    EXPECT_EQ(l->getStatus(), ui::FadeLabel::STATUS_END);
    if (quick) {
      EXPECT_EQ(calls, 1);
      EXPECT_NEAR(calledAt - start, 0.9, 2.0 / 60);
    } else {
      EXPECT_EQ(calls, 0);
    }
    l->removeFromParent();
  }
}

TEST_F(FadeLabelTest, PlayEndedShowsEverythingAndTheLabelDoesNotCallBack) {
  auto l = make("一二三四五六七八九十");
  int calls = 0;
  l->playFadeInAnim(20, [&] { ++calls; });
  advance(0.2);
  l->playEnded();
  for (const auto& g : l->getSprites()) EXPECT_EQ(g->getOpacity(), 255);
  EXPECT_EQ(l->getStatus(), ui::FadeLabel::STATUS_END);
  advance(2);
  EXPECT_EQ(calls, 0);
  for (const auto& g : l->getSprites()) EXPECT_EQ(g->getOpacity(), 255);

  // Nothing to reveal: the callback comes at once.
  auto empty = make("");
  empty->playFadeInAnim(20, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(FadeLabelTest, SetStringRelaysOutOnlyForANewTextAndAnEmptyRunIsAnError) {
  auto l = make("天地");
  auto first = l->getSprites()[0];
  l->setString("天地");
  EXPECT_EQ(l->getSprites()[0], first);
  l->playFadeInAnim(20, nullptr);
  l->setString("玄黄宇");
  EXPECT_EQ(l->getStatus(), ui::FadeLabel::STATUS_START);
  ASSERT_EQ(l->getSprites().size(), 3u);
  EXPECT_EQ(l->getSprites()[0]->getOpacity(), 255);

  ui::FadeLabel::Params p;
  p.text = "[fontColor=ff0000][/fontColor]";
  p.fontSize = 16;
  try {
    ui::FadeLabel::create(p);
    FAIL() << "an empty run was accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "not define");
  }
}

TEST_F(FadeLabelTest, CallbackRunsAreTouchableAndImageRunsAreOneGlyph) {
  int touched = 0;
  ui::FadeLabel::Params p;
  p.text = "[callback=1]点[/callback][image=quelt/chat/left_arrow.png scale=2][/image]";
  p.fontName = "隶书";
  p.fontSize = 16;
  p.callbacks = {[&] { ++touched; }};
  auto l = ui::FadeLabel::create(p);
  l->setPosition(100, 300);
  scene().addChild(l);
  ASSERT_EQ(l->getSprites().size(), 2u);
  EXPECT_EQ(l->getSprites()[1]->getScale(), 2);
  tap(108, 292);
  tap(108, 292);
  EXPECT_EQ(touched, 2);
  tap(300, 100);
  EXPECT_EQ(touched, 2);
}

// --- rich text label -------------------------------------------------------------

class RichLabelTest : public HeadlessTest {
 protected:
  ui::RichLabelPtr make(const std::string& str, float size = 13, float width = 280) {
    ui::RichLabel::Params p;
    p.str = str;
    p.font = "隶书";
    p.fontSize = size;
    p.rowWidth = width;
    p.rowSpace = 0;
    auto l = ui::RichLabel::create(p);
    scene().addChild(l);
    return l;
  }
  static std::vector<int> rows(const ui::RichLabelPtr& l) {
    std::vector<int> out;
    for (const auto& r : l->getRecords()) out.push_back(r.row);
    return out;
  }
  static std::vector<std::string> texts(const ui::RichLabelPtr& l) {
    std::vector<std::string> out;
    for (const auto& r : l->getRecords()) out.push_back(r.text);
    return out;
  }
  static engine::Label* textOf(const ui::RichLabelPtr& l, std::size_t i) {
    for (const auto& c : l->getButtons().at(i)->getChildren())
      if (auto* lab = dynamic_cast<engine::Label*>(c.get())) return lab;
    return nullptr;
  }
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(RichLabelTest, MeasuresCharactersInUnitsAndFillsRowsOfFiftySixAtSizeThirteen) {
  EXPECT_DOUBLE_EQ(ui::RichLabel::charMeasure("中", 13), 3);
  EXPECT_DOUBLE_EQ(ui::RichLabel::charMeasure("\n", 13), 0);
  const double a = ui::RichLabel::charMeasure("a", 13);
  EXPECT_DOUBLE_EQ(a, std::round(3.0 * engine::text::measureGlyph(U'a', "", 13).width / 13 * 1e4) / 1e4);

  auto l = make("[color=000000]" + repeat("中", 40) + "[/color]");
  EXPECT_EQ(l->rowCapacity(), 56);
  EXPECT_EQ(rows(l), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(texts(l), (std::vector<std::string>{repeat("中", 18), repeat("中", 18), repeat("中", 4)}));
  EXPECT_DOUBLE_EQ(l->getRecords()[0].breadth, 54);
  // The piece is floor((13 + 2) / 3) = 5 px per unit wide and 13 px tall,
  // top-left corners stacked by the drawn text's height.
  const auto& b0 = l->getButtons()[0];
  EXPECT_EQ(b0->getContentSize(), engine::Size(270, 13));
  EXPECT_EQ(b0->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(l->getButtons()[1]->getPosition(), engine::Vec2(0, -textOf(l, 0)->getContentSize().height));
  EXPECT_EQ(textOf(l, 0)->getTextColor(), engine::Color4B(0, 0, 0));
  EXPECT_EQ(l->getContentSize(), engine::Size(1, 1));
}

TEST_F(RichLabelTest, RunsShareARowWhenTheyFitAndBreakWhereTheyDoNot) {
  // The second run fits after the first: one row, the second piece at the
  // first one's drawn width.
  auto fits = make("[color=ff0000]天下[/color][color=00ff00]大势[/color]");
  EXPECT_EQ(rows(fits), (std::vector<int>{1, 1}));
  EXPECT_EQ(fits->getButtons()[1]->getPosition().x, textOf(fits, 0)->getContentSize().width);
  EXPECT_EQ(textOf(fits, 1)->getTextColor(), engine::Color4B(0, 255, 0));

  // The second run does not fit: what fits ends the row, the rest goes on.
  auto split = make("[a=1]" + repeat("中", 16) + "[/a][b=2]" + repeat("国", 5) + "[/b]");
  EXPECT_EQ(texts(split), (std::vector<std::string>{repeat("中", 16), repeat("国", 2), repeat("国", 3)}));
  EXPECT_EQ(rows(split), (std::vector<int>{1, 1, 2}));

  // A line feed in a run that begins a row ends the row and is no character.
  auto lf = make("[a=1]天下\n大势[/a]");
  EXPECT_EQ(texts(lf), (std::vector<std::string>{"天下", "大势"}));
  EXPECT_EQ(rows(lf), (std::vector<int>{1, 2}));
}

TEST_F(RichLabelTest, ColoursNumbersAndTheDefaultText) {
  auto l = make("[color=00f0 x=y]四字色[/color][color=0000FF number=100]    选[/color]");
  ASSERT_EQ(l->getRecords().size(), 2u);
  EXPECT_EQ(textOf(l, 0)->getTextColor(), engine::Color4B::white());
  EXPECT_EQ(l->getRecords()[0].number, 1);
  EXPECT_EQ(l->getRecords()[0].find("x")->text, "y");
  EXPECT_EQ(l->getRecords()[1].number, 100);
  EXPECT_EQ(l->getRecords()[1].text, "    选");
  EXPECT_EQ(textOf(l, 1)->getTextColor(), engine::Color4B(0, 0, 255));

  auto plain = make("没有标记");
  ASSERT_EQ(plain->getRecords().size(), 1u);
  EXPECT_EQ(plain->getRecords()[0].number, 1);

  auto byDefault = ui::RichLabel::create({});
  EXPECT_EQ(byDefault->getRecords().at(0).text, "传入的字符为nil");
  EXPECT_EQ(byDefault->rowCapacity(), 46);
}

TEST_F(RichLabelTest, ClicksReachTheListenerWithTheButtonAndTheRecord) {
  auto l = make("[color=0000FF number=100]    选这个[/color]");
  l->setPosition(100, 300);
  std::vector<std::string> clicked;
  engine::NodePtr clickedButton;
  // Without a listener the pieces leave touches to what lies beneath.
  tap(105, 295);
  l->setClilckEventListener([&](const engine::NodePtr& btn, const ui::RichLabel::PieceRecord& rec) {
    clicked.push_back(rec.text);
    clickedButton = btn;
  });
  // The blank lead is part of the piece.
  tap(102, 295);
  EXPECT_EQ(clicked, std::vector<std::string>{"    选这个"});
  EXPECT_EQ(clickedButton, l->getButtons()[0]);
  // A press that leaves the piece is no click.
  touchDown(102, 295);
  touchUp(400, 100);
  tap(400, 100);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(RichLabelTest, ImageRunShowsItsPictureInPlaceOfTheTextAndBobs) {
  auto l = make("[image=quelt/chat/left_arrow.png]图标[/image]");
  ASSERT_EQ(l->getButtons().size(), 1u);
  EXPECT_EQ(textOf(l, 0), nullptr);
  const engine::Sprite* picture = nullptr;
  for (const auto& c : l->getButtons()[0]->getChildren())
    if (auto* sp = dynamic_cast<engine::Sprite*>(c.get())) picture = sp;
  ASSERT_NE(picture, nullptr);
  const float textWidth = engine::text::measureText("图标", "隶书", 13).width;
  EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), textWidth, 1e-3);
  EXPECT_NEAR(picture->getContentSize().height * picture->getScaleY(), 13, 1e-3);
  const float y0 = picture->getPositionY();
  advance(0.5);
  EXPECT_NEAR(picture->getPositionY(), y0 + 2, 0.1);
  advance(0.5);
  EXPECT_NEAR(picture->getPositionY(), y0, 0.1);
}

TEST_F(RichLabelTest, FadesInOnRequestAndLeavingStopsTheFade) {
  auto l = make("[a=1]天下[/a][b=2]大势[/b]");
  l->startFadeOut(0.4f);
  for (const auto& b : l->getButtons()) EXPECT_EQ(b->getOpacity(), 0);
  advance(0.2);
  EXPECT_GT(l->getButtons()[0]->getOpacity(), 0);
  EXPECT_LT(l->getButtons()[0]->getOpacity(), 255);
  advance(0.3);
  for (const auto& b : l->getButtons()) EXPECT_EQ(b->getOpacity(), 255);

  l->startFadeOut();
  advance(0.1);
  l->removeFromParent();
  for (const auto& b : l->getButtons()) {
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(RichLabelTest, ImagePieceHangsFromFourPixelsUnderItsButton) {
  auto label = make("[image=quelt/chat/left_arrow.png]图标[/image]");
  ASSERT_EQ(label->getButtons().size(), 1u);
  engine::Sprite* picture = nullptr;
  for (const auto& c : label->getButtons()[0]->getChildren())
    if (auto* sp = dynamic_cast<engine::Sprite*>(c.get()); sp && sp->getLocalZOrder() > 0) picture = sp;
  ASSERT_NE(picture, nullptr);
  // Its top-left corner at (0, -4) of the button (bottom-left origin), above
  // the background in drawing order.
  EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::anchorTopLeft());
  EXPECT_EQ(picture->getPosition(), engine::Vec2(0, -4));
}

}  // namespace
