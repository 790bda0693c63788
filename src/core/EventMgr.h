#pragma once
// The process-wide, synchronous event bus through which the components talk:
// handlers are kept per event name, ordered by priority (equal priorities in
// the order of registration), and a trigger calls them at once, depth first.
//
// Arguments are positional std::any slots. A handler gets the arguments it
// was registered with, then the trigger's; an empty slot stays in its place,
// so an argument passed after a missing one (a completion callback passed
// last) always arrives in its own position.
//
//   auto h = core::EventMgr::makeHandler([](const core::EventArgs& a) { ... });
//   core::EventMgr::registerEvent(core::EventConst::GENERAL_MOVE, h);
//   core::EventMgr::triggerEvent(core::EventConst::GENERAL_MOVE, unit, std::any{}, done);
//
// Text travels as std::string: the variadic triggerEvent converts string
// literals, an argument list built by hand must hold std::string itself.
//
// Components keep their handlers in an EventTable (below), which registers
// them together and unregisters exactly those when the component leaves.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/EventConst.h"

namespace core {

using EventArgs = std::vector<std::any>;
using EventCallback = std::function<void(const EventArgs&)>;
// A handler's identity: unregistering by handler and the membership test
// during dispatch compare these pointers.
using EventHandler = std::shared_ptr<const EventCallback>;

// One registration. Empty (false) when the registration was refused.
struct EventHandle {
  std::string eventType;
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The slot `i` of an argument list as a T; null when the slot is missing,
// empty or holds another type.
template <typename T>
const T* eventArg(const EventArgs& args, std::size_t i) {
  if (i >= args.size()) return nullptr;
  return std::any_cast<T>(&args[i]);
}
template <typename T>
T eventArgOr(const EventArgs& args, std::size_t i, T fallback) {
  const T* p = eventArg<T>(args, i);
  return p ? *p : std::move(fallback);
}
inline bool hasEventArg(const EventArgs& args, std::size_t i) { return i < args.size() && args[i].has_value(); }
// A numeric slot of any arithmetic type (int, long, double ...), as a double.
std::optional<double> eventNumber(const EventArgs& args, std::size_t i);
// A callable slot: std::function<void()> (the usual completion callback).
std::function<void()> eventCallback(const EventArgs& args, std::size_t i);

namespace detail {
// How one trigger argument is stored: text as std::string, std::nullopt as an
// empty slot, an std::any as it is, anything else as its own type.
template <typename A>
std::any toEventArg(A&& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::any>) {
    return std::forward<A>(a);
  } else if constexpr (std::is_same_v<D, std::nullopt_t>) {
    return std::any{};
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return std::any(std::string(a));
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    return std::any(std::string(a));
  } else {
    return std::any(std::forward<A>(a));
  }
}
}  // namespace detail

namespace EventMgr {

EventHandler makeHandler(EventCallback fn);

// Adds a registration at the end of the event's handlers of its priority.
// An empty event name logs "事件类型为空！！！" and a missing function logs
// "没有对应的事件触发回调处理！！！"; either registers nothing and gives an
// empty handle. The same handler may be registered several times.
EventHandle registerEvent(std::string_view eventType, const EventHandler& callback,
                          int priority = EventConst::PRIO_MIDDLE, EventArgs params = {});
// The same for a plain function, wrapped in a handler of its own (it can be
// unregistered by its handle only).
EventHandle registerEvent(std::string_view eventType, EventCallback callback, int priority = EventConst::PRIO_MIDDLE,
                          EventArgs params = {});

// Removes the first registration of `callback` for the event. An event with
// no handlers logs "事件%s：没有对应的回调函数"; a handler that is not
// registered changes nothing.
void unregisterEvent(std::string_view eventType, const EventHandler& callback);
// Removes exactly the registration the handle stands for.
void unregisterEvent(const EventHandle& handle);

// Calls, at once and in order, every handler of a snapshot of the event's
// list that is still registered when its turn comes. An exception escaping a
// handler goes to the error hook and ends this dispatch.
void triggerEvent(std::string_view eventType, EventArgs args = {});
template <typename A0, typename... Rest>
  requires(!std::is_same_v<std::decay_t<A0>, EventArgs>)
void triggerEvent(std::string_view eventType, A0&& a0, Rest&&... rest) {
  EventArgs args;
  args.reserve(1 + sizeof...(Rest));
  args.push_back(detail::toEventArg(std::forward<A0>(a0)));
  (args.push_back(detail::toEventArg(std::forward<Rest>(rest))), ...);
  triggerEvent(eventType, std::move(args));
}

// Called with every event's name as it is triggered, before its handlers
// (diagnostics: the arena's event trace). None by default; reset() removes it.
using TraceHook = std::function<void(std::string_view eventType)>;
void setTraceHook(TraceHook hook);

bool hasRegisterEvent(std::string_view eventType, const EventHandler& callback);
// Number of registrations of the event (0 for an unknown event).
std::size_t handlerCount(std::string_view eventType);

// Logs "打印事件开始：", one line "    <event>事件共有<n>个" per event that has
// handlers (in name order), then "打印事件结束："; nothing when the bus was
// never used.
void dumpAllEvents();
// Logs "\n\n clearEvent: <event>" and empties that event's list.
void clearEvent(std::string_view eventType);
// Forgets every list.
void clearEvents();

// Back to the start state of the process (tests).
void reset();

}  // namespace EventMgr

// The handlers of one component, registered together and unregistered
// together. Fill it in the constructor, call registerAll() in the constructor
// or on entering the scene and unregisterAll() on leaving it; destruction
// unregisters whatever is still registered, so no handler outlives its owner.
class EventTable {
 public:
  EventTable() = default;
  ~EventTable();
  EventTable(const EventTable&) = delete;
  EventTable& operator=(const EventTable&) = delete;
  EventTable(EventTable&& other) noexcept;
  EventTable& operator=(EventTable&& other) noexcept;

  // Adds an entry; while the table is registered the entry registers at once.
  EventTable& add(std::string_view eventType, EventCallback fn, int priority = EventConst::PRIO_MIDDLE);
  // Registers every entry that is not registered yet (calling it twice
  // registers nothing twice).
  void registerAll();
  // Unregisters exactly the registrations this table made.
  void unregisterAll();
  bool isRegistered() const { return registered_; }
  std::size_t size() const { return entries_.size(); }
  // Unregisters and forgets every entry.
  void clear();

 private:
  struct Entry {
    std::string eventType;
    EventHandler handler;
    int priority;
    EventHandle handle;
  };
  std::vector<Entry> entries_;
  bool registered_ = false;
};

}  // namespace core
