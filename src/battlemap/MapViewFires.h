#pragma once
// The pictures that change a battlefield's terrain: the burning fire (a story
// fire or a strategy's fire trap) and the obstacles a battle script puts on
// the map (city gates, boats, burning boats).
#include <memory>
#include <optional>
#include <string>

#include "engine/Sprite.h"

namespace battlemap {

// A fire looping the four frames "fire_<n>.png" of the sheet
// "quelt/map/other/fire", 0.125 s a frame. It holds the sheet from its
// creation until it leaves the scene.
class Fire : public engine::Sprite {
 public:
  static constexpr const char* SHEET = "quelt/map/other/fire";
  static constexpr float FRAME_TIME = 0.125f;
  static constexpr int FRAME_COUNT = 4;

  static std::shared_ptr<Fire> create();
  ~Fire() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool holdsSheet() const { return held_; }

  // The terrain its cell had before it was lit (none: the cell had no name).
  std::optional<std::string> previousTile;

 private:
  void hold();
  void release();
  bool held_ = false;
  std::weak_ptr<const void> holder_;
};
using FirePtr = std::shared_ptr<Fire>;

// An obstacle made from its name: a name containing "Gate" shows the gate
// picture named by the name from its sixth character on ("Gate-39" ->
// "quelt/obstacle/gate/39.png") and makes the cell "城门"; "船" and "起火船"
// show their boats and make the cell "船" / "起火船"; any other name shows
// nothing and gives no terrain.
class Obstacle : public engine::Sprite {
 public:
  static std::shared_ptr<Obstacle> create(const std::string& name);
  explicit Obstacle(std::string name) : name_(std::move(name)) {}
  bool init() override;

  const std::string& getName() const { return name_; }
  // The terrain it gives its cell, none for an unknown name.
  const std::optional<std::string>& getType() const { return type_; }
  // Its picture, none for an unknown name.
  const std::optional<std::string>& getPicture() const { return picture_; }

  // Where it stands, and the terrain the cell had before it.
  int row = 0;
  int col = 0;
  std::optional<std::string> previousTile;
  // Taken off the list: it is blinking out.
  bool cleared = false;

 private:
  std::string name_;
  std::optional<std::string> type_;
  std::optional<std::string> picture_;
};
using ObstaclePtr = std::shared_ptr<Obstacle>;

}  // namespace battlemap
