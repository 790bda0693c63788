#pragma once
// Printing values, and the debug log file of the "mac" platform.
//
//   core::print(1, true, "a");   // prints "1 true a"
//
// On "mac" the printed lines go to "debug.log" in the writable folder instead
// of the console: the file is deleted when the log is installed at start-up,
// and every line printed afterwards (informational and error lines alike) is
// appended to it with a line feed. Other platforms print to the console.
#include <cmath>
#include <concepts>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"

namespace core {

inline constexpr const char* kDebugLogFile = "debug.log";

namespace detail {
inline void appendPrinted(std::string& out, bool v) { out += v ? "true" : "false"; }
inline void appendPrinted(std::string& out, char v) { out += v; }
inline void appendPrinted(std::string& out, const char* v) { out += v ? v : "nil"; }
inline void appendPrinted(std::string& out, std::string_view v) { out += v; }
inline void appendPrinted(std::string& out, const std::string& v) { out += v; }
template <std::integral T>
  requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>)
void appendPrinted(std::string& out, T v) {
  out += std::to_string(v);
}
// Whole numbers without a fraction, others with up to 14 significant digits.
void appendPrintedNumber(std::string& out, double v);
template <std::floating_point T>
void appendPrinted(std::string& out, T v) {
  appendPrintedNumber(out, static_cast<double>(v));
}
template <typename T>
  requires(!std::integral<T> && !std::floating_point<T> && !std::is_convertible_v<const T&, std::string_view>)
void appendPrinted(std::string& out, const T& v) {
  std::ostringstream s;
  s << v;
  out += s.str();
}
}  // namespace detail

// The printed line: every value in its text form, joined by single blanks.
template <typename... Args>
std::string printedLine(const Args&... args) {
  std::string out;
  bool first = true;
  ((out += first ? "" : " ", first = false, detail::appendPrinted(out, args)), ...);
  return out;
}

// Prints the values on the informational printer.
template <typename... Args>
void print(const Args&... args) {
  engine::logInfo(printedLine(args...));
}

// On "mac": deletes debug.log in the writable folder and sends every printed
// line there from now on. True when the log was installed.
bool installDebugLog();
// Gives the console back (tests).
void uninstallDebugLog();

}  // namespace core
