// The joystick poll into the monitor's captions, and the Linux joystick reader over a
// file of recorded driver events.
#include <gtest/gtest.h>
#include <linux/joystick.h>

#include <filesystem>
#include <fstream>

#include "host_state.h"
#include "joystick.h"
#include "joystick_poll.h"
#include "joystick_window.h"
#include "test_host.h"

namespace vor {
namespace {

// Covers the path from driver events to captions in two halves. The poll is fed fixed readings of
// two axes and a button mask and must turn them into three captions per joystick. The Linux reader
// is fed files of raw events and must turn them into such readings, keeping its state from one
// Poll to the next and noticing devices that appear after it was built.
TEST(JoystickPoll, WritesEachJoysticksThreeCaptions) {
  HostState st;
  FixedJoysticks joy;
  joy.plugged[0] = {32767, 100, 0};
  joy.plugged[3] = {65535, 0, 1};
  joy.plugged[10] = {1, 2, 3};
  getjoyvalues(st, joy);
  const auto& j = st.win.joystickLabels;
  EXPECT_EQ(j[0][0], "32767");
  EXPECT_EQ(j[0][1], "100");
  EXPECT_EQ(j[0][2], "");  // no button held: empty
  EXPECT_EQ(j[3][2], "1");
  EXPECT_EQ(j[10][2], "3");
  EXPECT_EQ(j[10][0], "1");
}

TEST(JoystickPoll, AMissingJoystickReadsZeroInsteadOfItsNeighboursValues) {
  HostState st;
  FixedJoysticks joy;
  joy.plugged[1] = {60000, 50000, 2};
  getjoyvalues(st, joy);
  // 0 and 2 are the ids on either side of the plugged one, so a reading carried over from joystick
  // 1 would show here as 60000.
  for (int id : {0, 2, 10}) {
    EXPECT_EQ(st.win.joystickLabels[id][0], "0") << id;
    EXPECT_EQ(st.win.joystickLabels[id][1], "0") << id;
    EXPECT_EQ(st.win.joystickLabels[id][2], "") << id;
  }
  EXPECT_EQ(st.win.joystickLabels[1][2], "2");
}

TEST(JoystickPoll, TraceLineIsNeverWrittenByThePoll) {
  HostState st;
  // A preset text, so that a write of any other value, even an empty one, would be seen.
  st.win.joystickTrace = "---0-prog";
  FixedJoysticks joy;
  getjoyvalues(st, joy);
  EXPECT_EQ(st.win.joystickTrace, "---0-prog");
}

TEST(JoystickLabels, NumbersFollowTheMonitorsLayout) {
  // Joystick 0 starts at 1 and number 4 is skipped. From joystick 1 on, the first number is 3 * id
  // + 2: 5 for id 1, 32 for id 10.
  EXPECT_EQ(JoystickLabelNumbers(0), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(JoystickLabelNumbers(1), (std::array<int, 3>{5, 6, 7}));
  EXPECT_EQ(JoystickLabelNumbers(2), (std::array<int, 3>{8, 9, 10}));
  EXPECT_EQ(JoystickLabelNumbers(3), (std::array<int, 3>{11, 12, 13}));
  EXPECT_EQ(JoystickLabelNumbers(10), (std::array<int, 3>{32, 33, 34}));
}

// Writes the structs as raw bytes, as the driver delivers them, in the order time, value, type,
// number. The stream closes on return, so the events are in the file before a reader opens it.
void WriteEvents(const std::filesystem::path& p, const std::vector<js_event>& events) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const js_event& e : events) out.write(reinterpret_cast<const char*>(&e), sizeof e);
}

TEST(LinuxJoysticks, ReadsAxesAndButtonsFromDriverEvents) {
  test::TempDataFolder temp;
  const std::string prefix = (temp.path() / "js").string();
  WriteEvents(prefix + "0", {
                                {0, 0, JS_EVENT_AXIS | JS_EVENT_INIT, 0},
                                {0, 0, JS_EVENT_AXIS | JS_EVENT_INIT, 1},
                                {0, 0, JS_EVENT_BUTTON | JS_EVENT_INIT, 0},
                                {10, -32767, JS_EVENT_AXIS, 0},
                                {11, 32767, JS_EVENT_AXIS, 1},
                                {12, 1, JS_EVENT_BUTTON, 0},
                                {13, 1, JS_EVENT_BUTTON, 1},
                                {14, 0, JS_EVENT_BUTTON, 0},
                                {15, 500, JS_EVENT_AXIS, 2},  // a third axis is not read
                            });
  LinuxJoysticks joy(prefix);
  JoystickReading r;
  ASSERT_TRUE(joy.Poll(0, r));
  // Axes are shifted by 32767: -32767 gives 0 and 32767 gives 65534. Buttons are bits: pressing 0
  // and 1 gives 3, and releasing 0 leaves 2.
  EXPECT_EQ(r, (JoystickReading{0, 65534, 2}));
  // Nothing new: the same state again.
  ASSERT_TRUE(joy.Poll(0, r));
  EXPECT_EQ(r, (JoystickReading{0, 65534, 2}));
  EXPECT_FALSE(joy.Poll(1, r));  // no such device
}

TEST(LinuxJoysticks, AJoystickPluggedInLaterIsFound) {
  // The device folder is there from the start, or appears with the first joystick.
  for (const bool folderLater : {false, true}) {
    SCOPED_TRACE(folderLater);
    test::TempDataFolder temp;
    const std::filesystem::path folder = temp.path() / "input";
    if (!folderLater) std::filesystem::create_directory(folder);
    const std::string prefix = (folder / "js").string();
    // Built before the device exists, and in the second pass before its folder does, so the later
    // Poll has to notice the change by itself.
    LinuxJoysticks joy(prefix);
    JoystickReading r;
    EXPECT_FALSE(joy.Poll(2, r));
    EXPECT_FALSE(joy.Poll(2, r));  // nothing changed: not looked for again
    // Must come before WriteEvents, because opening a file for writing does not create its folder.
    if (folderLater) std::filesystem::create_directory(folder);
    WriteEvents(prefix + "2", {{0, 0, JS_EVENT_AXIS | JS_EVENT_INIT, 0}});
    ASSERT_TRUE(joy.Poll(2, r));
    // An axis value of 0 reads as the middle, 32767. The second axis sent no event and reads the
    // middle too.
    EXPECT_EQ(r, (JoystickReading{32767, 32767, 0}));
    EXPECT_FALSE(joy.Poll(3, r));
  }
}

}  // namespace
}  // namespace vor
