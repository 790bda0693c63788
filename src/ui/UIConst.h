#pragma once
// The look of the game in one place: the font, font sizes, named colours,
// animation times and the z-order of overlays. Every screen reads these.
//
// Text colours are three bytes; fill colours (drawn rectangles and lines) are
// four fractions; the layer colour is four bytes.
#include "engine/Types.h"

namespace ui {

// --- fonts ---------------------------------------------------------------------
inline constexpr const char* FontName = "隶书";
inline constexpr float FontSuperSize = 72;
inline constexpr float FontLargerSize = 48;
inline constexpr float FontBigSize = 18;
inline constexpr float FontSize = 16;
inline constexpr float FontSmallSize = 14;

// --- text colours ----------------------------------------------------------------
inline constexpr engine::Color3B FontColor{0, 0, 0};
inline constexpr engine::Color3B FontRedColor{255, 0, 0};
inline constexpr engine::Color3B FontBlueColor{0, 0, 255};
inline constexpr engine::Color3B FontGreenColor{0, 255, 0};
inline constexpr engine::Color3B FontWhiteColor{255, 255, 255};
inline constexpr engine::Color3B FontGrayColor{112, 113, 119};
inline constexpr engine::Color3B FontOrangeColor{238, 105, 17};
inline constexpr engine::Color3B FontCyanColor{0, 255, 255};
inline constexpr engine::Color3B FontYellowColor{255, 255, 0};
inline constexpr engine::Color3B FontWaterBlueColor{108, 166, 205};
inline constexpr engine::Color3B FontLightBlueColor{58, 95, 205};

// --- fill colours ------------------------------------------------------------------
inline constexpr engine::Color4F WhiteColor{1, 1, 1, 1};
inline constexpr engine::Color4F RedColor{1, 0, 0, 1};
inline constexpr engine::Color4F GreenColor{0, 1, 0, 1};
inline constexpr engine::Color4F BlueColor{0, 0, 1, 1};
inline constexpr engine::Color4F BlackColor{0, 0, 0, 1};
inline constexpr engine::Color4F GrayColor{0.44f, 0.45f, 0.49f, 1};
inline constexpr engine::Color4F BrownColor{1, 0.87f, 0.77f, 1};
inline constexpr engine::Color4F LightBlackColor{0, 0, 0, 0.4f};
inline constexpr engine::Color4F LightRedColor{1, 0, 0, 0.3f};
inline constexpr engine::Color4F LightGreenColor{0, 1, 0, 0.3f};
inline constexpr engine::Color4F LightBlueColor{0, 0, 1, 0.3f};

// --- layer colour ------------------------------------------------------------------
inline constexpr engine::Color4B LayerLightBlackColor{0, 0, 0, 127};

// --- times (seconds) -----------------------------------------------------------------
inline constexpr float LONG_CLICK_TIME = 0.5f;
inline constexpr float DOUBLE_CLICK_TIME = 0.25f;
inline constexpr float SHORT_ANIMATION_TIME = 0.1f;
inline constexpr float MIDDLE_ANIMATION_TIME = 0.2f;
inline constexpr float LONG_ANIMATION_TIME = 0.4f;
inline constexpr float LONE_ALIVE_TIME = 0.8f;

// --- z-order -------------------------------------------------------------------------
// Overlays that must lie above everything else on the scene (tips, dialogs).
inline constexpr int TOP_ZORDER = 1000;

// One map cell in pixels; boxes of the tips and dialogs are measured in cells.
inline constexpr float CELL_SIZE = 48;

// Whether lines close by themselves: the setting "QuickDialog" in force
// (core/Config.h; true when the store has none).
bool isQuickDialog();

}  // namespace ui
