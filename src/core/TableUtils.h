#pragma once
// Step runners and small list helpers.
//
// Everything animated or scripted completes through a callback instead of
// blocking, and the step runners chain such steps:
//
//   core::table::oneByOne(commands, [](const Command& c, core::table::Next next, int index) {
//     run(c, next);            // calls next() when the command has finished
//   }, [] { allDone(); });
//
// Positions are counted from 1, as in the game's lists: a step's index, the
// index findIf gives. The step runners re-read the list's length before every
// step, so a step may append items (they run too) or remove items that have
// not run yet (their steps are skipped): pass a List (a shared vector) or a
// Value table for that; a plain vector is copied and so stays as it was.
//
// Every continuation works once: a second call of the same next() or done()
// is ignored and logged, so a step that completes twice (a tap and a timer)
// never runs the rest of a chain twice.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Value.h"

namespace core::table {

template <typename T>
using List = std::shared_ptr<std::vector<T>>;

template <typename T>
List<T> makeList(std::vector<T> items = {}) {
  return std::make_shared<std::vector<T>>(std::move(items));
}

using Next = std::function<void()>;
using Done = std::function<void()>;

// A list read live: its current length and its item at a position from 1.
template <typename T>
struct ListView {
  std::function<std::size_t()> length;
  std::function<T(std::size_t)> at;
};

template <typename T>
ListView<T> viewOf(const List<T>& list) {
  return {[list] { return list ? list->size() : 0; }, [list](std::size_t i) { return (*list)[i - 1]; }};
}
// A Value table as a list: the items under 1, 2, 3 ... up to the first gap.
inline ListView<Value> viewOf(const Value& list) {
  return {[list] { return list.length(); }, [list](std::size_t i) { return list.get(static_cast<std::int64_t>(i)); }};
}

namespace detail {

void logRepeatedContinuation(const char* runner, std::size_t index);

template <typename T, typename F>
std::function<void(const T&, Next, int)> chainStep(F&& f) {
  if constexpr (std::is_invocable_v<F&, const T&, Next, int>) {
    return std::function<void(const T&, Next, int)>(std::forward<F>(f));
  } else {
    static_assert(std::is_invocable_v<F&, const T&, Next>, "a step takes (item, next[, index])");
    return [g = std::forward<F>(f)](const T& item, Next next, int) mutable { g(item, std::move(next)); };
  }
}

template <typename T>
struct ChainRun {
  ListView<T> view;
  std::function<void(const T&, Next, int)> callback;
  std::function<void()> finalCallback;

  static void step(const std::shared_ptr<ChainRun>& self, std::size_t i) {
    if (i > self->view.length()) {
      if (self->finalCallback) self->finalCallback();
      return;
    }
    T item = self->view.at(i);
    auto used = std::make_shared<bool>(false);
    Next next = [self, used, i] {
      if (*used) {
        logRepeatedContinuation("table.oneByOne", i);
        return;
      }
      *used = true;
      // Synchronous completion runs the following step right here, nested.
      step(self, i + 1);
    };
    self->callback(item, std::move(next), static_cast<int>(i));
  }
};

template <typename T>
struct WalkRun {
  ListView<T> view;
  std::function<void()> finalCallback;
  std::size_t count = 0;
  bool finished = false;

  void finish() {
    finished = true;
    if (finalCallback) finalCallback();
  }
};

template <typename T>
struct IsPair : std::false_type {};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// Calls fn with every value of a range: the items of a list, the mapped
// values of a map, the entries of a Value table.
template <typename R, typename Fn>
void forEachValue(const R& r, Fn&& fn) {
  if constexpr (std::is_same_v<R, Value>) {
    if (r.isTable()) r.table().forEach([&](const TableKey&, const Value& v) { fn(v); });
  } else {
    for (const auto& e : r) {
      if constexpr (IsPair<std::remove_cv_t<std::remove_reference_t<decltype(e)>>>::value) {
        fn(e.second);
      } else {
        fn(e);
      }
    }
  }
}

template <typename R>
auto valuesOf(const R& r) {
  if constexpr (std::is_same_v<R, Value>) {
    std::vector<Value> out;
    forEachValue(r, [&](const Value& v) { out.push_back(v); });
    return out;
  } else {
    using E = std::remove_cv_t<std::remove_reference_t<decltype(*std::begin(r))>>;
    if constexpr (IsPair<E>::value) {
      std::vector<std::remove_cv_t<typename E::second_type>> out;
      for (const auto& e : r) out.push_back(e.second);
      return out;
    } else {
      return std::vector<E>(std::begin(r), std::end(r));
    }
  }
}

template <typename T, typename F>
bool testItem(F& pred, const T& item, int index) {
  if constexpr (std::is_invocable_v<F&, const T&, int>) {
    return static_cast<bool>(pred(item, index));
  } else {
    return static_cast<bool>(pred(item));
  }
}

}  // namespace detail

// --- step runners ---------------------------------------------------------

// Runs callback(item, next, index) for the items one after another: each step
// starts when the previous one calls next(); finalCallback (optional) runs
// after the last step, and at once for an empty list. A step that never calls
// next() ends the chain there. Steps that complete at once run nested, so the
// whole chain can finish before oneByOne returns.
template <typename T, typename F>
void oneByOne(ListView<T> view, F&& callback, std::function<void()> finalCallback = {}) {
  auto run = std::make_shared<detail::ChainRun<T>>(detail::ChainRun<T>{
      std::move(view), detail::chainStep<T>(std::forward<F>(callback)), std::move(finalCallback)});
  detail::ChainRun<T>::step(run, 1);
}
template <typename T, typename F>
void oneByOne(const List<T>& t, F&& callback, std::function<void()> finalCallback = {}) {
  oneByOne(viewOf(t), std::forward<F>(callback), std::move(finalCallback));
}
template <typename T, typename F>
void oneByOne(std::vector<T> t, F&& callback, std::function<void()> finalCallback = {}) {
  oneByOne(makeList(std::move(t)), std::forward<F>(callback), std::move(finalCallback));
}
template <typename F>
void oneByOne(const Value& t, F&& callback, std::function<void()> finalCallback = {}) {
  oneByOne(viewOf(t), std::forward<F>(callback), std::move(finalCallback));
}

// oneByOne over a copy of the values of a map, taken once, in the map's own
// order (key order for std::map, writer order for a Value table).
template <typename M, typename F>
void oneByOneForMap(const M& t, F&& callback, std::function<void()> finalCallback = {}) {
  oneByOne(makeList(detail::valuesOf(t)), std::forward<F>(callback), std::move(finalCallback));
}

// Starts callback(item, done) for every item at once, in list order.
// finalCallback (optional) runs once, when done() has been called as often as
// the list is long; for an empty list it runs at once.
template <typename T, typename F>
void walkAll(ListView<T> view, F&& callback, std::function<void()> finalCallback = {}) {
  auto run = std::make_shared<detail::WalkRun<T>>(detail::WalkRun<T>{std::move(view), std::move(finalCallback)});
  if (run->view.length() == 0) {
    run->finish();
    return;
  }
  for (std::size_t i = 1; i <= run->view.length(); ++i) {
    T item = run->view.at(i);
    auto used = std::make_shared<bool>(false);
    Done done = [run, used, i] {
      if (*used) {
        detail::logRepeatedContinuation("table.walkAll", i);
        return;
      }
      *used = true;
      ++run->count;
      if (!run->finished && run->count >= run->view.length()) run->finish();
    };
    callback(item, std::move(done));
  }
}
template <typename T, typename F>
void walkAll(const List<T>& t, F&& callback, std::function<void()> finalCallback = {}) {
  walkAll(viewOf(t), std::forward<F>(callback), std::move(finalCallback));
}
template <typename T, typename F>
void walkAll(std::vector<T> t, F&& callback, std::function<void()> finalCallback = {}) {
  walkAll(makeList(std::move(t)), std::forward<F>(callback), std::move(finalCallback));
}
template <typename F>
void walkAll(const Value& t, F&& callback, std::function<void()> finalCallback = {}) {
  walkAll(viewOf(t), std::forward<F>(callback), std::move(finalCallback));
}

// --- searches and folds ---------------------------------------------------

template <typename T>
struct Found {
  int index;  // from 1
  T item;
};

// The first item, in list order, for which pred(item, index) (or pred(item))
// holds, with its index; nullopt when none does. A Value list ends at its
// first gap.
template <typename T, typename F>
std::optional<Found<T>> findIf(const std::vector<T>& t, F&& pred) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (detail::testItem<T>(pred, t[i], static_cast<int>(i + 1))) return Found<T>{static_cast<int>(i + 1), t[i]};
  }
  return std::nullopt;
}
template <typename T, typename F>
std::optional<Found<T>> findIf(const List<T>& t, F&& pred) {
  if (!t) return std::nullopt;
  return findIf(*t, std::forward<F>(pred));
}
template <typename F>
std::optional<Found<Value>> findIf(const Value& t, F&& pred) {
  const std::size_t n = t.length();
  for (std::size_t i = 1; i <= n; ++i) {
    const Value& item = t.get(static_cast<std::int64_t>(i));
    if (detail::testItem<Value>(pred, item, static_cast<int>(i))) return Found<Value>{static_cast<int>(i), item};
  }
  return std::nullopt;
}

// findIf over a copy of the values of a map (in the map's order); the index
// refers to the copy.
template <typename M, typename F>
auto findIfForMap(const M& t, F&& pred) {
  return findIf(detail::valuesOf(t), std::forward<F>(pred));
}

// The sum, from 0, over every value (list items, map values, Value entries)
// of f(value), or of the value itself when no f is given.
template <typename R>
auto addAllValues(const R& t) {
  using V = std::remove_cv_t<typename decltype(detail::valuesOf(t))::value_type>;
  if constexpr (std::is_same_v<V, Value>) {
    double sum = 0;
    detail::forEachValue(t, [&](const Value& v) { sum += v.asNumber(); });
    return sum;
  } else {
    V sum{0};
    detail::forEachValue(t, [&](const V& v) { sum += v; });
    return sum;
  }
}
template <typename R, typename F>
auto addAllValues(const R& t, F&& f) {
  using V = std::remove_cv_t<typename decltype(detail::valuesOf(t))::value_type>;
  std::remove_cvref_t<std::invoke_result_t<F&, const V&>> sum{0};
  detail::forEachValue(t, [&](const V& v) { sum += f(v); });
  return sum;
}

// The same as a product from 1.
template <typename R>
auto multAllValues(const R& t) {
  using V = std::remove_cv_t<typename decltype(detail::valuesOf(t))::value_type>;
  if constexpr (std::is_same_v<V, Value>) {
    double product = 1;
    detail::forEachValue(t, [&](const Value& v) { product *= v.asNumber(); });
    return product;
  } else {
    V product{1};
    detail::forEachValue(t, [&](const V& v) { product *= v; });
    return product;
  }
}
template <typename R, typename F>
auto multAllValues(const R& t, F&& f) {
  using V = std::remove_cv_t<typename decltype(detail::valuesOf(t))::value_type>;
  std::remove_cvref_t<std::invoke_result_t<F&, const V&>> product{1};
  detail::forEachValue(t, [&](const V& v) { product *= f(v); });
  return product;
}

}  // namespace core::table
