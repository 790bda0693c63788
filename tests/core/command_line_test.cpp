// The executable's command line: the options it takes, and every wrong or
// extra argument named, so the usage printed after it says what to fix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommandLine.h"

namespace {

using core::CommandLine;
using Action = CommandLine::Action;

// The table goes through parseCommandLine row by row. A usage error names the argument at fault
// and, for a bad number, the accepted range.
TEST(CommandLineTest, OptionsAndTheArgumentsThatAreWrong) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string error;  // for Usage
    // The defaults let rows that aren't runs leave out the last three fields; action and error are
    // given by every row.
    int frames = 0;
    bool headless = false;
    std::string screenshot = {};
  };
  // The range ends are covered by 0, which is refused, and 1000000, which is accepted. 12x shows
  // that trailing characters make a number invalid, and 99999999999 that a value too large for 32
  // bits is reported as out of range instead of wrapping.
  const Case cases[] = {
      {{}, Action::Run, ""},
      {{"--frames", "30", "--screenshot", "a.png"}, Action::Run, "", 30, false, "a.png"},
      {{"--headless-frames", "1000000"}, Action::Run, "", 1000000, true},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--version", "extra"}, Action::Usage, "'--version' takes no other arguments, but 'extra' was given"},
      {{"--frames", "5", "--help"}, Action::Usage, "'--help' takes no other arguments, but '--frames' was given"},
      {{"--fast"}, Action::Usage, "unknown option '--fast'"},
      {{"--frames", "5", "-x"}, Action::Usage, "unknown option '-x'"},
      {{"save1.txt"}, Action::Usage, "unexpected argument 'save1.txt'"},
      {{"--frames"}, Action::Usage, "'--frames' needs a number of frames"},
      {{"--headless-frames", "0"},
       Action::Usage,
       "'--headless-frames' needs a number of frames from 1 to 1000000, not '0'"},
      {{"--frames", "12x"}, Action::Usage, "'--frames' needs a number of frames from 1 to 1000000, not '12x'"},
      {{"--frames", "99999999999"},
       Action::Usage,
       "'--frames' needs a number of frames from 1 to 1000000, not '99999999999'"},
      {{"--screenshot"}, Action::Usage, "'--screenshot' needs the path of a PNG file"},
  };
  for (const Case& c : cases) {
    // Joined arguments label a failed check, since the rows have no names.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const CommandLine got = core::parseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action) << shown;
    EXPECT_EQ(got.error, c.error) << shown;
    // The run options are compared just for rows that run; for the others the test leaves their
    // values open.
    if (c.action == Action::Run) {
      EXPECT_EQ(got.frames, c.frames) << shown;
      EXPECT_EQ(got.headless, c.headless) << shown;
      EXPECT_EQ(got.screenshot, c.screenshot) << shown;
    }
  }
}

}  // namespace
