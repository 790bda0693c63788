#include "core/EventMgr.h"

#include <algorithm>
#include <map>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"

namespace core {

std::optional<double> eventNumber(const EventArgs& args, std::size_t i) {
  if (i >= args.size() || !args[i].has_value()) return std::nullopt;
  const std::any& a = args[i];
  if (auto p = std::any_cast<double>(&a)) return *p;
  if (auto p = std::any_cast<int>(&a)) return *p;
  if (auto p = std::any_cast<long>(&a)) return static_cast<double>(*p);
  if (auto p = std::any_cast<long long>(&a)) return static_cast<double>(*p);
  if (auto p = std::any_cast<unsigned>(&a)) return *p;
  if (auto p = std::any_cast<unsigned long>(&a)) return static_cast<double>(*p);
  if (auto p = std::any_cast<unsigned long long>(&a)) return static_cast<double>(*p);
  if (auto p = std::any_cast<float>(&a)) return *p;
  if (auto p = std::any_cast<short>(&a)) return *p;
  return std::nullopt;
}

std::function<void()> eventCallback(const EventArgs& args, std::size_t i) {
  if (auto p = eventArg<std::function<void()>>(args, i)) return *p;
  return {};
}

namespace {

struct Record {
  EventHandler callback;
  int priority;
  EventArgs params;
  std::uint64_t id;
};

struct Bus {
  bool created = false;
  std::map<std::string, std::vector<Record>, std::less<>> events;
  std::uint64_t nextId = 1;
};

// Never destroyed, so that handler tables of objects that die at process
// exit can still unregister.
Bus& bus() {
  static Bus* b = new Bus;
  return *b;
}

// Every operation except the listing brings the bus table into being.
Bus& liveBus() {
  Bus& b = bus();
  b.created = true;
  return b;
}

std::vector<Record>* findList(Bus& b, std::string_view eventType) {
  auto it = b.events.find(eventType);
  return it == b.events.end() ? nullptr : &it->second;
}

bool isRegistered(const std::vector<Record>* list, const EventHandler& callback) {
  if (!list || !callback) return false;
  return std::any_of(list->begin(), list->end(), [&](const Record& r) { return r.callback == callback; });
}

void logNoHandlers(std::string_view eventType) { engine::logInfo("事件", eventType, "：没有对应的回调函数"); }

}  // namespace

namespace EventMgr {

EventHandler makeHandler(EventCallback fn) {
  if (!fn) return nullptr;
  return std::make_shared<const EventCallback>(std::move(fn));
}

EventHandle registerEvent(std::string_view eventType, const EventHandler& callback, int priority, EventArgs params) {
  Bus& b = liveBus();
  if (eventType.empty()) {
    engine::logError("事件类型为空！！！");
    return {};
  }
  if (!callback || !*callback) {
    engine::logError("没有对应的事件触发回调处理！！！");
    return {};
  }
  auto it = b.events.find(eventType);
  if (it == b.events.end()) it = b.events.emplace(std::string(eventType), std::vector<Record>{}).first;
  std::vector<Record>& list = it->second;
  // Higher priorities first; a new record goes behind every record of its own
  // priority, so equal priorities run in the order of registration.
  auto pos = std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.priority < priority; });
  const std::uint64_t id = b.nextId++;
  list.insert(pos, Record{callback, priority, std::move(params), id});
  return EventHandle{std::string(eventType), id};
}

EventHandle registerEvent(std::string_view eventType, EventCallback callback, int priority, EventArgs params) {
  return registerEvent(eventType, makeHandler(std::move(callback)), priority, std::move(params));
}

void unregisterEvent(std::string_view eventType, const EventHandler& callback) {
  std::vector<Record>* list = findList(liveBus(), eventType);
  if (!list || list->empty()) {
    logNoHandlers(eventType);
    return;
  }
  auto it = std::find_if(list->begin(), list->end(), [&](const Record& r) { return r.callback == callback; });
  if (it != list->end()) list->erase(it);
}

void unregisterEvent(const EventHandle& handle) {
  std::vector<Record>* list = findList(liveBus(), handle.eventType);
  if (!list || list->empty()) {
    logNoHandlers(handle.eventType);
    return;
  }
  auto it = std::find_if(list->begin(), list->end(), [&](const Record& r) { return r.id == handle.id; });
  if (it != list->end()) list->erase(it);
}

namespace {
TraceHook& traceHook() {
  static TraceHook hook;
  return hook;
}
}  // namespace

void setTraceHook(TraceHook hook) { traceHook() = std::move(hook); }

void triggerEvent(std::string_view eventTypeView, EventArgs args) {
  if (traceHook()) traceHook()(eventTypeView);
  Bus& b = liveBus();
  // Our own copy: the caller's text may belong to an object a handler destroys.
  const std::string eventType(eventTypeView);
  const std::vector<Record>* list = findList(b, eventType);
  if (!list || list->empty()) return;
  // The snapshot: handlers added or removed while this dispatch runs change
  // the live list only. The handler functions are shared, so a handler whose
  // owner goes away meanwhile stays callable (it is skipped, not destroyed).
  const std::vector<Record> snapshot = *list;
  const std::string where = "event " + eventType;
  for (const Record& record : snapshot) {
    // Removed by an earlier handler of this dispatch (or any nested one)?
    // The lookup is repeated because the map may have changed.
    if (!isRegistered(findList(b, eventType), record.callback)) continue;
    bool finished = false;
    engine::guarded(where.c_str(), [&] {
      if (record.params.empty()) {
        (*record.callback)(args);
      } else {
        EventArgs all = record.params;
        all.insert(all.end(), args.begin(), args.end());
        (*record.callback)(all);
      }
      finished = true;
    });
    // A handler's error has been reported; it ends this dispatch.
    if (!finished) return;
  }
}

bool hasRegisterEvent(std::string_view eventType, const EventHandler& callback) {
  return isRegistered(findList(liveBus(), eventType), callback);
}

std::size_t handlerCount(std::string_view eventType) {
  const std::vector<Record>* list = findList(bus(), eventType);
  return list ? list->size() : 0;
}

void dumpAllEvents() {
  Bus& b = bus();
  if (!b.created) return;
  engine::logInfo("打印事件开始：");
  for (const auto& [name, list] : b.events) {
    if (!list.empty()) engine::logInfo("    ", name, "事件共有", list.size(), "个");
  }
  engine::logInfo("打印事件结束：");
}

void clearEvent(std::string_view eventType) {
  Bus& b = liveBus();
  engine::logInfo("\n\n clearEvent: ", eventType);
  if (std::vector<Record>* list = findList(b, eventType)) list->clear();
}

void clearEvents() { liveBus().events.clear(); }

void reset() {
  bus() = Bus{};
  traceHook() = nullptr;
}

}  // namespace EventMgr

EventTable::~EventTable() { unregisterAll(); }

EventTable::EventTable(EventTable&& other) noexcept
    : entries_(std::move(other.entries_)), registered_(other.registered_) {
  other.entries_.clear();
  other.registered_ = false;
}

EventTable& EventTable::operator=(EventTable&& other) noexcept {
  if (this != &other) {
    unregisterAll();
    entries_ = std::move(other.entries_);
    registered_ = other.registered_;
    other.entries_.clear();
    other.registered_ = false;
  }
  return *this;
}

EventTable& EventTable::add(std::string_view eventType, EventCallback fn, int priority) {
  Entry e{std::string(eventType), EventMgr::makeHandler(std::move(fn)), priority, {}};
  if (registered_) e.handle = EventMgr::registerEvent(e.eventType, e.handler, e.priority);
  entries_.push_back(std::move(e));
  return *this;
}

void EventTable::registerAll() {
  for (Entry& e : entries_) {
    if (!e.handle) e.handle = EventMgr::registerEvent(e.eventType, e.handler, e.priority);
  }
  registered_ = true;
}

void EventTable::unregisterAll() {
  for (Entry& e : entries_) {
    if (e.handle) {
      // Only when it is still there: a cleared bus needs no unregistering
      // (and should not log that it had nothing).
      if (EventMgr::hasRegisterEvent(e.eventType, e.handler)) EventMgr::unregisterEvent(e.handle);
      e.handle = {};
    }
  }
  registered_ = false;
}

void EventTable::clear() {
  unregisterAll();
  entries_.clear();
}

}  // namespace core
