/*
 * Exercises the event bus: dispatch order, argument passing, changes to the handler list during a
 * dispatch, error handling, logging and the table that owns registrations. Handlers built by
 * recorder append their name and rendered arguments to calls, so a whole dispatch can be compared
 * with one list of strings. The bus is process-wide, which is why the fixture resets it before and
 * after a test, and tests that loop over cases reset it again per case. Errors arrive in errors
 * through a hook that replaces the previous one for the length of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "engine/ErrorBoundary.h"
#include "log_capture.h"

namespace {

using core::EventArgs;
using core::EventHandler;
using core::EventTable;
namespace EventMgr = core::EventMgr;
namespace EventConst = core::EventConst;

// Renders an argument list as "a,_,c" (an empty slot as "_").
std::string show(const EventArgs& args) {
  // Slots are tried as string, then as number, which is cut to an int; an empty slot is tested
  // first, so a hole stays visible: a, empty, 7 gives a,_,7.
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ',';
    if (!args[i].has_value()) {
      out += '_';
    } else if (auto s = std::any_cast<std::string>(&args[i])) {
      out += *s;
    } else if (auto n = core::eventNumber(args, i)) {
      out += std::to_string(static_cast<int>(*n));
    } else {
      out += '?';
    }
  }
  return out;
}

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventMgr::reset();
    // setErrorHook hands back the hook it replaces, kept here so TearDown can put it back.
    previousHook_ = engine::setErrorHook([this](const std::string& message, const std::string&) {
      errors.push_back(message);
    });
  }
  void TearDown() override {
    // The test's hook captures this, so it must be gone before the fixture is destroyed.
    engine::setErrorHook(std::move(previousHook_));
    EventMgr::reset();
  }

  // A handler that appends its name and arguments to `calls`.
  EventHandler recorder(const std::string& name) {
    // Each call builds a handler of its own, so two recorders with the same name count as
    // different functions. A test that needs the same function twice keeps the handler in a
    // variable.
    return EventMgr::makeHandler([this, name](const EventArgs& a) { calls.push_back(name + "(" + show(a) + ")"); });
  }

  std::vector<std::string> calls;
  std::vector<std::string> errors;

 private:
  engine::ErrorHook previousHook_;
};

TEST_F(EventBusTest, HandlersRunByPriorityThenRegistrationOrder) {
  struct Case {
    std::vector<std::pair<std::string, int>> registrations;
    std::vector<std::string> expected;
  };
  // Higher numbers run first. In the last row a, b and c share priority 5 and keep the order they
  // were registered in, with h at 10 ahead of them.
  const std::vector<Case> cases = {
      {{{"low", 1}, {"mid", 5}, {"high", 10}}, {"high()", "mid()", "low()"}},
      {{{"mid", 5}, {"low", 1}, {"high", 10}}, {"high()", "mid()", "low()"}},
      {{{"a", 5}, {"b", 5}, {"h", 10}, {"c", 5}}, {"h()", "a()", "b()", "c()"}},
  };
  for (const Case& c : cases) {
    EventMgr::reset();
    calls.clear();
    for (const auto& [name, prio] : c.registrations) EventMgr::registerEvent("e", recorder(name), prio);
    EventMgr::triggerEvent("e");
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(EventBusTest, ArgumentsKeepTheirPlaces) {
  struct Case {
    const char* what;
    EventArgs params;
    EventArgs trigger;
    std::string expected;
  };
  // Registered arguments come before the trigger's own: x,y with a,b gives x,y,a,b. An empty slot
  // keeps its position, so what follows it doesn't move up.
  const std::vector<Case> cases = {
      {"hole in the middle", {}, {std::string("a"), std::any{}, std::string("c")}, "h(a,_,c)"},
      {"registered first", {std::string("x"), std::string("y")}, {std::string("a"), std::string("b")}, "h(x,y,a,b)"},
      {"registered only", {std::string("x")}, {}, "h(x)"},
      {"hole first", {}, {std::any{}, 7}, "h(_,7)"},
  };
  for (const Case& c : cases) {
    EventMgr::reset();
    calls.clear();
    EventMgr::registerEvent("e", recorder("h"), EventConst::PRIO_MIDDLE, c.params);
    EventMgr::triggerEvent("e", c.trigger);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.what;
  }
}

TEST_F(EventBusTest, TriggerArgumentsDoNotStayBehind) {
  EventMgr::registerEvent("e", recorder("h"), EventConst::PRIO_MIDDLE, {std::string("x"), std::string("y")});
  EventMgr::triggerEvent("e", "a", "b");
  // The second trigger passes one argument. If a and b had been appended to the stored list, its
  // call would show x,y,a,b,c.
  EventMgr::triggerEvent("e", "c");
  EXPECT_EQ(calls, (std::vector<std::string>{"h(x,y,a,b)", "h(x,y,c)"}));
}

TEST_F(EventBusTest, CallbackPassedAfterAMissingArgumentArrives) {
  bool done = false;
  EventMgr::registerEvent("e", [](const EventArgs& a) {
    // The missing middle argument still takes up a slot, which keeps the callback at index 2. A
    // failed ASSERT leaves just this lambda, and done then stays false.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_FALSE(core::hasEventArg(a, 1));
    if (auto cb = core::eventCallback(a, 2)) cb();
  });
  EventMgr::triggerEvent("e", 1, std::nullopt, std::function<void()>([&] { done = true; }));
  EXPECT_TRUE(done);
}

TEST_F(EventBusTest, RemovalDuringDispatchSkipsTheRemovedHandler) {
  EventHandler second = recorder("second");
  EventMgr::registerEvent("e", [&](const EventArgs&) {
    calls.push_back("first");
    // The list has two handlers when the dispatch starts; the second is checked again before it is
    // run and is gone by then.
    EventMgr::unregisterEvent("e", second);
  });
  EventMgr::registerEvent("e", second);
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(EventBusTest, HandlerAddedDuringDispatchRunsFromTheNextDispatch) {
  EventHandler added = recorder("added");
  bool once = false;
  EventMgr::registerEvent("e", [&](const EventArgs&) {
    calls.push_back("adder");
    // The guard keeps the second dispatch from registering another copy.
    if (!once) EventMgr::registerEvent("e", added);
    once = true;
  });
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"adder"});
  calls.clear();
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added()"}));
}

TEST_F(EventBusTest, MembershipIsTestedByFunction) {
  // One function registered twice: unregistering once leaves one record.
  EventHandler twice = recorder("twice");
  EventMgr::registerEvent("e", twice);
  EventMgr::registerEvent("e", twice);
  EventMgr::unregisterEvent("e", twice);
  EXPECT_EQ(EventMgr::handlerCount("e"), 1u);
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"twice()"});

  // Removing one of two registrations during the dispatch: both snapshot
  // records still run, because the function is still registered.
  EventMgr::reset();
  calls.clear();
  EventMgr::registerEvent("e", [&](const EventArgs&) { EventMgr::unregisterEvent("e", twice); });
  EventMgr::registerEvent("e", twice, EventConst::PRIO_MIDDLE, {std::string("1")});
  EventMgr::registerEvent("e", twice, EventConst::PRIO_MIDDLE, {std::string("2")});
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"twice(1)", "twice(2)"}));

  // Removed and registered again during the dispatch: it runs, with the
  // arguments of its snapshot record.
  EventMgr::reset();
  calls.clear();
  EventHandler again = recorder("again");
  EventMgr::registerEvent("e", [&](const EventArgs&) {
    EventMgr::unregisterEvent("e", again);
    EventMgr::registerEvent("e", again, EventConst::PRIO_MIDDLE, {std::string("new")});
  });
  EventMgr::registerEvent("e", again, EventConst::PRIO_MIDDLE, {std::string("old")});
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"again(old)"});
}

TEST_F(EventBusTest, NestedTriggerRunsDepthFirst) {
  EventMgr::registerEvent("E", [&](const EventArgs&) {
    calls.push_back("E1");
    // The nested dispatch finishes before triggerEvent returns, so both F handlers run between E1
    // and E2.
    EventMgr::triggerEvent("F");
  });
  EventMgr::registerEvent("E", recorder("E2"));
  EventMgr::registerEvent("F", recorder("F1"));
  EventMgr::registerEvent("F", recorder("F2"));
  EventMgr::triggerEvent("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"E1", "F1()", "F2()", "E2()"}));
}

TEST_F(EventBusTest, ReentrantTriggerOfTheSameEvent) {
  int depth = 0;
  EventMgr::registerEvent("e", [&](const EventArgs&) {
    std::string entry = "a";
    entry += std::to_string(depth);
    calls.push_back(entry);
    // Only the first entry sees depth 0 and triggers again, which ends the recursion. The inner
    // dispatch records a1 and b, then the outer one goes on to its own b.
    if (depth++ == 0) EventMgr::triggerEvent("e");
  });
  EventMgr::registerEvent("e", recorder("b"));
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b()", "b()"}));
}

TEST_F(EventBusTest, RefusedRegistrationsAndUnregisterLogs) {
  coretest::LogCapture log;
  // A refused registration gives a false result and one error line; the empty handler and the
  // empty callback share the same text.
  EXPECT_FALSE(EventMgr::registerEvent("", recorder("x")));
  EXPECT_FALSE(EventMgr::registerEvent("e", EventHandler{}));
  EXPECT_FALSE(EventMgr::registerEvent("e", core::EventCallback{}));
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"事件类型为空！！！", "没有对应的事件触发回调处理！！！",
                                                    "没有对应的事件触发回调处理！！！"}));
  EXPECT_EQ(EventMgr::handlerCount("e"), 0u);

  log.lines.clear();
  // With no handlers for the event, unregistering is logged; the case below with a non-empty list
  // is silent.
  EventMgr::unregisterEvent("nobody", recorder("x"));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"事件nobody：没有对应的回调函数"});

  // A handler that is not in a non-empty list: nothing changes, nothing is logged.
  log.lines.clear();
  EventMgr::registerEvent("e", recorder("kept"));
  // A fresh recorder is a function the list doesn't hold, so kept remains.
  EventMgr::unregisterEvent("e", recorder("stranger"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(EventMgr::handlerCount("e"), 1u);

  // Raising an event that nobody handles does nothing.
  EventMgr::triggerEvent("silence", 1, 2);
  EventMgr::triggerEvent("", 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, UnregisterByHandleRemovesExactlyThatRegistration) {
  EventHandler h = recorder("h");
  EventMgr::registerEvent("e", h, EventConst::PRIO_MIDDLE, {std::string("1")});
  core::EventHandle second = EventMgr::registerEvent("e", h, EventConst::PRIO_MIDDLE, {std::string("2")});
  // The handle points at one registration. Unregistering by function could not tell the two
  // records of h apart; here the one with 2 goes and the one with 1 stays.
  EventMgr::unregisterEvent(second);
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"h(1)"});
}

TEST_F(EventBusTest, HandlerErrorReachesTheHookAndEndsTheDispatch) {
  EventMgr::registerEvent("e", recorder("before"));
  EventMgr::registerEvent("e", [](const EventArgs&) { throw std::runtime_error("boom"); });
  EventMgr::registerEvent("e", recorder("after"));
  // The exception doesn't leave triggerEvent: it goes to the hook, and the handlers after the
  // failing one are skipped.
  EventMgr::triggerEvent("e");
  EXPECT_EQ(calls, std::vector<std::string>{"before()"});
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});

  // An error in a nested dispatch ends that one only.
  EventMgr::reset();
  calls.clear();
  errors.clear();
  EventMgr::registerEvent("outer", [&](const EventArgs&) {
    // Returns normally although a handler of inner throws, so the outer handler continues and
    // outer2 still runs.
    EventMgr::triggerEvent("inner");
    calls.push_back("outer goes on");
  });
  EventMgr::registerEvent("outer", recorder("outer2"));
  EventMgr::registerEvent("inner", [](const EventArgs&) { throw std::runtime_error("inner boom"); });
  EventMgr::registerEvent("inner", recorder("inner2"));
  EventMgr::triggerEvent("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer goes on", "outer2()"}));
  EXPECT_EQ(errors, std::vector<std::string>{"inner boom"});
}

TEST_F(EventBusTest, DumpListsNonEmptyEvents) {
  {
    coretest::LogCapture log;
    EventMgr::dumpAllEvents();
    EXPECT_TRUE(log.lines.empty()) << "a bus never used lists nothing";
  }
  EventHandler h = recorder("h");
  EventMgr::registerEvent("zeta", h);
  EventMgr::registerEvent("alpha", h);
  EventMgr::registerEvent("alpha", recorder("h2"));
  EventMgr::registerEvent("gone", h);
  // Leaves gone with no handlers, and the dump must then pass over it.
  EventMgr::unregisterEvent("gone", h);
  coretest::LogCapture log;
  EventMgr::dumpAllEvents();
  // alpha is listed before zeta although it was registered later.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"打印事件开始：", "    alpha事件共有2个", "    zeta事件共有1个",
                                                   "打印事件结束："}));

  log.lines.clear();
  EventMgr::clearEvent("alpha");
  EXPECT_EQ(log.texts(), std::vector<std::string>{"\n\n clearEvent: alpha"});
  EXPECT_EQ(EventMgr::handlerCount("alpha"), 0u);
  EventMgr::clearEvents();
  EXPECT_EQ(EventMgr::handlerCount("zeta"), 0u);
}

TEST_F(EventBusTest, EventTableRegistersAndUnregistersItsEntries) {
  // Held by pointer so the test can destroy the table and watch its handlers go.
  auto table = std::make_unique<EventTable>();
  table->add("a", [&](const EventArgs&) { calls.push_back("a"); })
      .add("b", [&](const EventArgs&) { calls.push_back("b"); }, EventConst::PRIO_HIGH);
  EXPECT_EQ(EventMgr::handlerCount("a"), 0u) << "nothing registers before registerAll";
  table->registerAll();
  table->registerAll();
  EXPECT_EQ(EventMgr::handlerCount("a"), 1u) << "registerAll twice registers once";
  table->add("c", [&](const EventArgs&) { calls.push_back("c"); });
  EXPECT_EQ(EventMgr::handlerCount("c"), 1u) << "an entry added while registered registers at once";

  // Someone else's handler of the same event stays.
  EventMgr::registerEvent("a", recorder("other"));
  // Removes the table's own handler for a, so the count falls from 2 to 1.
  table->unregisterAll();
  EXPECT_EQ(EventMgr::handlerCount("a"), 1u);
  EXPECT_EQ(EventMgr::handlerCount("b"), 0u);
  table->registerAll();
  EXPECT_EQ(EventMgr::handlerCount("b"), 1u);
  table.reset();
  EXPECT_EQ(EventMgr::handlerCount("b"), 0u) << "destruction unregisters";
  EXPECT_EQ(EventMgr::handlerCount("c"), 0u);
}

TEST_F(EventBusTest, OwnerDestroyedDuringDispatchIsSkipped) {
  struct Owner {
    explicit Owner(std::vector<std::string>& log) : calls(log) {
      // The handler captures this, so it must not outlive the object. events is declared last and
      // is therefore destroyed first, which unregisters the handler while calls and name still
      // exist.
      events.add("e", [this](const EventArgs&) { calls.push_back("owner " + name); });
      events.registerAll();
    }
    std::vector<std::string>& calls;
    std::string name = "alive";
    EventTable events;
  };
  auto owner = std::make_unique<Owner>(calls);
  // The first handler destroys the owner of the second, which must not run.
  EventMgr::registerEvent("e", [&](const EventArgs&) { owner.reset(); }, EventConst::PRIO_HIGH);
  EventMgr::triggerEvent("e");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(owner, nullptr);
}

TEST(EventConstTest, NamesAreTheLowerCaseConstantNames) {
  namespace EC = core::EventConst;
  EXPECT_EQ(EC::ALL_EVENTS.size(), 140u);
  // A set drops repeats, so equal sizes mean that no two events share a name.
  std::set<std::string_view> unique(EC::ALL_EVENTS.begin(), EC::ALL_EVENTS.end());
  EXPECT_EQ(unique.size(), EC::ALL_EVENTS.size());
  for (std::string_view name : EC::ALL_EVENTS) {
    // The cast is needed because isupper is undefined for negative char values.
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
        << name;
  }
  EXPECT_EQ(EC::ALL_EVENTS.front(), "scene_exit");
  EXPECT_EQ(EC::ALL_EVENTS.back(), "ui_camp_general_selected");
  EXPECT_EQ(EC::PLOT_CHECK_CONDTION, "plot_check_condtion");
  EXPECT_EQ(EC::GENERAL_MOVE, "general_move");
  EXPECT_EQ(EC::PRIO_HIGH, 10);
  EXPECT_EQ(EC::PRIO_MIDDLE, 5);
  EXPECT_EQ(EC::PRIO_LOW, 1);
}

}  // namespace
