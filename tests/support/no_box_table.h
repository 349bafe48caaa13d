// Every statement word of a host's table, run from a serial line on a host without a
// MIDI output, speaker, joystick or spreadsheet, must leave the host's screen without a
// box: nobody at the host answers for a caller.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "host.h"
#include "media_devices.h"
#include "run_events.h"

namespace vor::test {

// The window timers that act for a statement after it returned (the MIDI window's 25 ms
// tick, the callers' music) have run within this.
constexpr int kDeferredWorkMs = 60;

// dialogs is the layer under the host's guard: any box it records fails the test, named
// with the statement that raised it. Each word runs bare and with numbers at and beyond
// what its arguments take (a MIDI note, a font size, a port), then the windows' timers run.
inline void ExpectNoBoxFromAnyStatement(Host& host, ScriptedDialogs& dialogs,
                                        const std::string& channel) {
  ASSERT_TRUE(host.media);
  host.media->UseMidiPort(std::make_unique<RecordingMidiOutput>());  // no device
  host.media->UseJoysticks(std::make_unique<FixedJoysticks>());      // none plugged
  host.media->UseTone(std::make_unique<RecordingTone>());
  host.media->UseSpreadsheet(std::make_unique<NoDdeServer>());
  std::vector<std::string> words;
  for (const auto& entry : *host.profile.statements) words.push_back(entry.first);
  std::sort(words.begin(), words.end());
  ASSERT_GT(words.size(), 50u);
  for (const std::string& word : words) {
    for (const char* args : {"", " 200 60 32767 -32768 1 2 3 4"}) {
      std::string text = word + args + "\r", reply;
      ExecuteCommandText(host, channel, text, reply);
      RunEventsFor(kDeferredWorkMs);
      for (const auto& box : dialogs.shown)
        ADD_FAILURE() << channel << " \"" << word << args << "\" raised the box \"" << box.text
                      << "\" titled \"" << box.title << "\"";
      dialogs.shown.clear();
      if (host.ending) {
        ADD_FAILURE() << channel << " \"" << word << args << "\" ended the host";
        return;
      }
    }
  }
}

}  // namespace vor::test
