#pragma once
// A stack of named timers for measuring how long an operation takes, by hand
// while developing:
//
//   Profiler::checkStart("loadMap");   // logs "loadMap接口性能检查开始"
//   ...
//   Profiler::checkEnd();              // logs "loadMap接口耗时：12 ms"
#include <functional>
#include <string>

namespace core::Profiler {

// Pushes the name and the current time and logs the start.
void checkStart(const std::string& name);
// Logs the time since the innermost open timer started, in whole
// milliseconds, and closes it; nothing when no timer is open.
void checkEnd();
// Number of open timers.
std::size_t openCount();

// The wall clock in seconds with a fraction; tests install their own.
using Clock = std::function<double()>;
void setClock(Clock clock);
// Closes every timer and restores the wall clock.
void reset();

}  // namespace core::Profiler
