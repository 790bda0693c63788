#pragma once
// The rich text label: its text (in the markup of ui/Markup.h) broken into
// rows of pieces, each piece the part of one run that lies on one row, shown
// as a clickable button with its own colour.
//
// Attributes: color (exactly six hexadecimal characters RRGGBB; any other
// value gives white), number (the run's number for the click listener; a run
// without one is numbered by its position, from 1), image (a picture drawn in
// place of the run's text). Every run takes the label's font and size; other
// attributes stay in the piece's record.
//
// Rows are measured in units: a character measures 3 x (its width drawn alone
// at size s in the platform's default font) / s, rounded to 4 decimals (a
// character as wide as the size measures 3, a line feed 0), and a row holds
// floor(rowWidth / ceil((s + 2) / 3)) units. Rows break where the rules of
// engine/text/LineBreak.h allow (a Latin name stays whole where it fits).
//
// The label's origin is the top-left corner of its first row; rows go down.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Touch.h"
#include "ui/Markup.h"

namespace ui {

class RichLabel : public engine::Node {
 public:
  struct Params {
    std::string str = "传入的字符为nil";
    std::string font = "Microsoft Yahei";
    float fontSize = 14;
    float rowWidth = 280;
    float rowSpace = -4;
  };

  // What the click listener gets for a piece.
  struct PieceRecord {
    std::vector<std::pair<std::string, markup::AttrValue>> attributes;  // the run's
    std::string font;
    float size = 0;
    std::string text;
    int row = 1;         // from 1
    double breadth = 0;  // measure units
    double number = 0;   // the run's number
    int run = 1;         // position of the run, from 1

    const markup::AttrValue* find(std::string_view name) const;
  };

  using ClickListener = std::function<void(const engine::NodePtr& button, const PieceRecord& record)>;

  static std::shared_ptr<RichLabel> create(Params params);

  explicit RichLabel(Params params);
  bool init() override;

  // Called for a click (press and release on it) on any piece.
  void setClilckEventListener(ClickListener callback);

  // Every piece becomes transparent and fades in over `time`.
  void startFadeOut(float time = 0.4f);
  // Every piece fully visible, its actions stopped (also when the label leaves).
  void stopFadeOut();

  const std::vector<engine::NodePtr>& getButtons() const { return btns_; }
  const std::vector<PieceRecord>& getRecords() const { return records_; }
  // Units a row holds at the label's size.
  int rowCapacity() const;

  // A character's measure at size s.
  static double charMeasure(const std::string& ch, float size);
  // The row width whose rows, drawn at `fontSize`, are at most `pixels` wide
  // (a unit draws a third of the size, narrower than the unit a row counts).
  static float rowWidthFitting(float pixels, float fontSize);

  void onExit() override;

 private:
  void build();
  void addPiece(const markup::Run& run, int runIndex, std::string text, int row, double breadth);
  void place();

  Params params_;
  std::vector<engine::NodePtr> btns_;
  std::vector<PieceRecord> records_;
  std::vector<bool> hasImage_;
  ClickListener callback_;
};

using RichLabelPtr = std::shared_ptr<RichLabel>;

}  // namespace ui
