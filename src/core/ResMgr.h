#pragma once
// Counts who holds each sprite sheet and each named animation, so that a
// sheet is loaded into the engine's sprite-frame cache once and leaves it when
// its last holder lets go.
//
//   ResMgr::addSpriteFrames("quelt/char/351");               // a battle effect
//   ResMgr::addSpriteFrames("quelt/ui/NeiZheng", ".png", self); // a screen node
//   ...
//   ResMgr::removeSpriteFramesWithFile("quelt/char/351");
//
// A sheet is its data file "<res>.plist" and its image "<res><postfix>"
// (".png" by default). Battle start, plot start and plot end call clearAll(),
// which releases what the battles and plots took. A holder that lives across
// battles (a screen of the home base) names itself when it adds: its holds
// are kept by clearAll for as long as it is alive, and it releases them by
// naming itself again. Holds taken without a holder are released by the next
// clearAll; after that, releasing them again changes nothing.
#include <memory>
#include <string>

#include "engine/sheets/AnimationCache.h"

namespace core::ResMgr {

// Whoever keeps a hold; only its lifetime is looked at.
using Holder = std::weak_ptr<const void>;

// Registers clearAll() as the plot-end handler for the rest of the process
// (once).
void install();
// Unregisters it and forgets every count, leaving the engine's caches as
// they are (tests).
void reset();

// Adds a hold; the first one loads the sheet into the frame cache.
void addSpriteFrames(const std::string& res, const std::string& postfix = ".png", const Holder& holder = {});
// Releases one hold of `holder` (of no holder when none is given); the last
// one removes the sheet's frames from the cache (sprites that show one keep
// showing it). A sheet or hold that is not counted is ignored.
void removeSpriteFramesWithFile(const std::string& res, const std::string& postfix = ".png",
                                const Holder& holder = {});

// The first add stores the animation in the engine's animation cache under
// the name; later adds only count (the first animation stays).
void addAnimationCache(const std::string& animationName, const engine::AnimationPtr& animation,
                       const Holder& holder = {});
void removeAnimationCache(const std::string& animationName, const Holder& holder = {});

// Releases every hold whose holder is gone or was never named; records left
// without holds leave the engine's caches. Then asks the frame cache to drop
// every frame that no sprite uses.
void clearAll();
// The same as clearAll() (plot runners call it when they start).
void init();

// Logs every counted sheet (data file, image file, count) and animation
// (name, count).
void dumpAll();

// Number of holds (0 when not counted).
int spriteFramesCount(const std::string& res, const std::string& postfix = ".png");
int animationCount(const std::string& animationName);

}  // namespace core::ResMgr
