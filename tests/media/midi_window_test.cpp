// The MIDI window: its tick and log, the device and instrument lists, the note strip,
// scroll bar and bend strip, on a whole host with a recording MIDI device.
#include "midi_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "dispatcher.h"
#include "host_app.h"
#include "media_devices.h"
#include "menus.h"
#include "midi_console.h"
#include "run_events.h"
#include "test_host.h"

namespace vor {
namespace {

uint32_t Word(int status, int d1, int d2) { return static_cast<uint32_t>(status + d1 * 256 + d2 * 65536); }

// Drives the tick without a window: box stands in for the log box's text, and st carries the
// waiting note.
TEST(MidiWindowTick, PlaysThePendingNoteOnceAndKeepsTheLogShort) {
  HostState st;
  RecordingMidiOutput port;
  port.devices = {"Synth"};
  ScriptedDialogs dialogs;
  MidiOut midi(port, dialogs);
  midi.MidiOutOpenDevice(0);
  port.sent.clear();
  std::string box;

  EXPECT_TRUE(MidiWindowTickIdle(st, midi, box));  // its timer may rest
  // The label is the mailbox between the MIDI statement and the tick. It holds the note as printed
  // text, with a blank before the number.
  st.win.midiNoteLabel = " 60";
  EXPECT_FALSE(MidiWindowTickIdle(st, midi, box));
  MidiWindowTick(st, midi, box);
  EXPECT_EQ(port.Messages(), std::vector<uint32_t>{Word(144, 60, 127)});
  // Setting the label back to "0" is what keeps the next tick from playing the same note again.
  EXPECT_EQ(st.win.midiNoteLabel, "0");
  EXPECT_EQ(box, " 144, 60, 127\r\n");
  EXPECT_TRUE(midi.MidiEventLog.empty());
  EXPECT_TRUE(MidiWindowTickIdle(st, midi, box));
  MidiWindowTick(st, midi, box);  // "0" plays nothing
  EXPECT_EQ(port.Messages().size(), 1u);
  // Log text that has not been moved to the box is work by itself, even with no note waiting.
  midi.MidiEventLog = "x\r\n";
  EXPECT_FALSE(MidiWindowTickIdle(st, midi, box));
  midi.MidiEventLog.clear();

  std::string nine;
  for (int i = 1; i <= 9; ++i) nine += "line" + std::to_string(i) + "\r\n";
  box = nine;
  EXPECT_FALSE(MidiWindowTickIdle(st, midi, box));
  MidiWindowTick(st, midi, box);
  EXPECT_TRUE(MidiWindowTickIdle(st, midi, box));
  // Nine lines are cut to the last seven, with one line break left in front. That makes eight
  // breaks, which must count as short enough, or the tick would never be idle.
  std::string kept = "\r\n";
  for (int i = 3; i <= 9; ++i) kept += "line" + std::to_string(i) + "\r\n";
  EXPECT_EQ(box, kept);
  box = "a\r\nb\r\n";
  MidiWindowTick(st, midi, box);
  EXPECT_EQ(box, "a\r\nb\r\n");
  // Notes faster than a line a tick: the box is short again after one tick.
  box = nine;
  for (int i = 10; i <= 40; ++i) midi.MidiEventLog += "line" + std::to_string(i) + "\r\n";
  MidiWindowTick(st, midi, box);
  kept = "\r\n";
  for (int i = 34; i <= 40; ++i) kept += "line" + std::to_string(i) + "\r\n";
  EXPECT_EQ(box, kept);
}

TEST(InstrumentFile, OneNameALineAndNothingWhenMissing) {
  test::TempDataFolder temp;
  DataFolder data(temp.path());
  // A missing file gives no value, while an empty file gives an empty list, so callers can tell
  // the two apart.
  EXPECT_FALSE(LoadInstrumentNames(data).has_value());
  temp.Write("GENMIDI.TXT", "");
  EXPECT_TRUE(LoadInstrumentNames(data)->empty());
  // The last name counts although no line break ends it.
  temp.Write("GENMIDI.TXT", "Piano\r\nBright Piano\r\nOrgan");
  EXPECT_EQ(*LoadInstrumentNames(data), (std::vector<std::string>{"Piano", "Bright Piano", "Organ"}));
}

// A whole host on a temporary data folder. app is declared last and so is destroyed first, while
// the folder, dialogs and launcher it was given still exist.
struct MidiHost {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;
  RecordingMidiOutput* port = nullptr;
  explicit MidiHost(bool withInstruments = true) {
    if (withInstruments) {
      std::string names;
      for (int i = 0; i < 12; ++i) names += "Instrument " + std::to_string(i) + "\r\n";
      temp.Write("genmidi.txt", names);
    }
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->windows().onEndProgram = [] {};
    auto p = std::make_unique<RecordingMidiOutput>();
    p->devices = {"Synth A", "Synth B"};
    // Ownership moves to the media layer on the next line. port stays usable only as long as the
    // host keeps this device.
    port = p.get();
    app->host().media->UseMidiPort(std::move(p));
    // Start comes after the device swap and the instrument file, because loading the MIDI window
    // reads both lists.
    app->Start();
  }
  // Gives null when the window is not loaded; it does not create one.
  MidiWindow* Window() { return dynamic_cast<MidiWindow*>(app->windows().Existing(WindowId::Midi)); }
  // Runs a statement as if typed at the prompt, on a copy of the text, and drops the reply.
  void Run(const std::string& text) {
    std::string t = text, reply;
    ExecuteCommandText(app->host(), "PROMPT", t, reply);
  }
};

TEST(MidiWindow, LoadListsDevicesAndInstrumentsAndStartsItsTick) {
  MidiHost h;
  MidiWindow* w = h.Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Vorlash MiDi");
  // The mapper and the two synths. The mapper takes row 0, so a device's row is its number plus
  // one; the number itself is kept as the item's user data.
  ASSERT_EQ(w->DeviceList()->count(), 3);
  EXPECT_EQ(w->DeviceList()->item(0)->text(), "MIDI Mapper");
  EXPECT_EQ(w->DeviceList()->item(0)->data(Qt::UserRole).toInt(), -1);
  EXPECT_EQ(w->SoundList()->count(), 12);
  EXPECT_TRUE(w->Timer().isActive());
  EXPECT_EQ(w->Timer().interval(), 25);
  EXPECT_NE(h.app->windows().Existing(WindowId::Joystick), nullptr);
  EXPECT_EQ(h.app->host().media->midi.MidiOutHandle, 0u);  // no device until one is chosen
}

TEST(MidiWindow, MissingInstrumentFileIsToldAndTheLoadGoesOn) {
  MidiHost h(false);
  MidiWindow* w = h.Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SoundList()->count(), 0);
  EXPECT_NE(test::ConsoleSaid(h.app->state()).find("instrument list \\genmidi.txt not found"),
            std::string::npos);
  // The rest of the load still runs: the tick plays a MIDI statement's note.
  EXPECT_TRUE(w->Timer().isActive());
  EXPECT_NE(h.app->windows().Existing(WindowId::Keyboard), nullptr);
  EXPECT_TRUE(h.dialogs.shown.empty());
  w->DeviceList()->setCurrentRow(1);
  h.port->sent.clear();
  h.Run("MIDI 60");
  // Nothing calls the tick by hand here: the window's own timer has to fire while events run,
  // which shows that it was started.
  ASSERT_TRUE(test::RunEventsUntil([&] { return !h.port->Messages().empty(); }, 10000));
  EXPECT_EQ(h.port->Messages(), std::vector<uint32_t>{Word(144, 60, 127)});
}

TEST(DemoFolder, InstrumentFileNamesThe128Programs) {
  DataFolder demo(VOR_DEMO_DIR);
  auto names = LoadInstrumentNames(demo);
  ASSERT_TRUE(names.has_value());
  // A program number is seven bits, 0 to 127, and a name's place in the list is the number sent,
  // so one name more or less would shift or lose instruments.
  ASSERT_EQ(names->size(), 128u);
  EXPECT_EQ(names->front(), "Acoustic Grand Piano");
  EXPECT_EQ((*names)[40], "Violin");
  EXPECT_EQ(names->back(), "Gunshot");
  for (const std::string& n : *names) EXPECT_FALSE(n.empty());
}

TEST(MidiWindow, ClickingTheSameDeviceAfterExitOpensItAgain) {
  MidiHost h;
  MidiWindow* w = h.Window();
  QListWidget* list = w->DeviceList();
  // Clicks with the mouse instead of setting the row, since a click on the row already chosen
  // changes no selection and must still open the device. The item's rectangle is in viewport
  // coordinates, so the viewport gets the click.
  auto click = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  };
  using S = RecordingMidiOutput::Sent;
  click(2);  // device 1: one open, not two
  EXPECT_EQ(h.port->sent, (std::vector<S>{{S::Open, 1, 0}}));
  QAction* exitEntry = test::MenuEntry(w->findChild<QMenuBar*>(), "file", "Exit");
  ASSERT_NE(exitEntry, nullptr);
  exitEntry->trigger();
  EXPECT_EQ(h.app->host().media->midi.MidiOutHandle, 0u);
  h.port->sent.clear();
  click(2);  // the row does not change, the click still opens it
  EXPECT_EQ(h.port->sent, (std::vector<S>{{S::Open, 1, 0}}));
  EXPECT_NE(h.app->host().media->midi.MidiOutHandle, 0u);
}

// Closed from a close button a window manager gives it all the same: the output closes
// as at unload, the window goes and stays loaded, its tick still plays MIDI's notes, and
// MIDISHOW brings it back.
TEST(MidiWindow, ClosingItClosesTheOutputAndHidesIt) {
  MidiHost h;
  MidiWindow* w = h.Window();
  ASSERT_NE(w, nullptr);
  w->DeviceList()->setCurrentRow(1);
  ASSERT_NE(h.app->host().media->midi.MidiOutHandle, 0u);
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(h.app->host().media->midi.MidiOutHandle, 0u);
  EXPECT_TRUE(w->Timer().isActive());
  h.Run("MIDISHOW");
  // The same pointer shows that the window was only hidden and not built anew.
  EXPECT_EQ(h.Window(), w);
  EXPECT_TRUE(w->isVisible());
}

TEST(MidiWindow, ChoosingADeviceAndAnInstrumentSendsTheirMessages) {
  MidiHost h;
  MidiWindow* w = h.Window();
  w->DeviceList()->setCurrentRow(2);  // device 1
  using S = RecordingMidiOutput::Sent;
  EXPECT_EQ(h.port->sent, (std::vector<S>{{S::Open, 1, 0}}));
  h.port->sent.clear();
  QListWidget* sounds = w->SoundList();
  // A row scrolled out of sight has its rectangle outside the viewport, and the click would miss
  // it.
  sounds->scrollToItem(sounds->item(9));
  const QRect r = sounds->visualItemRect(sounds->item(9));
  QTest::mouseClick(sounds->viewport(), Qt::LeftButton, {}, r.center());
  // Row 9 is sent as program 9, after bank 0 is selected on the same channel.
  EXPECT_EQ(h.port->Messages(), (std::vector<uint32_t>{Word(176, 0, 0), Word(192, 9, 0)}));
}

TEST(MidiWindow, ScrollBarMovesTheSoundingNote) {
  MidiHost h;
  MidiWindow* w = h.Window();
  w->DeviceList()->setCurrentRow(1);
  h.port->sent.clear();
  w->NoteScrollBar()->setValue(60);
  w->NoteScrollBar()->setValue(61);
  // Each move first ends the note at the old value, then starts the new one. The first move starts
  // from 0, so it sends an end for note 0 as well.
  EXPECT_EQ(h.port->Messages(), (std::vector<uint32_t>{Word(144, 0, 0), Word(144, 60, 127),
                                                       Word(144, 60, 0), Word(144, 61, 127)}));
}

TEST(MidiWindow, NoteStripStopsTheNoteAtTheReleaseHeight) {
  MidiHost h;
  MidiWindow* w = h.Window();
  w->DeviceList()->setCurrentRow(1);
  h.port->sent.clear();
  w->NoteStripPress(64.4);
  w->NoteStripRelease(70.6);
  w->BendTo(8192);
  // Heights are rounded to the nearest note: 64.4 gives 64 and 70.6 gives 71. The bend 8192 is the
  // middle of the range, sent as 0, 64.
  EXPECT_EQ(h.port->Messages(), (std::vector<uint32_t>{Word(144, 64, 127), Word(144, 71, 0), Word(224, 0, 64)}));
  EXPECT_EQ(w->BendMarker(), 8192);
}

TEST(MidiWindow, MidiStatementNotePlaysOnTheNextTick) {
  MidiHost h;
  MidiWindow* w = h.Window();
  w->DeviceList()->setCurrentRow(1);
  h.port->sent.clear();
  h.Run("MIDI 60");
  // The statement only leaves the note in the label; no message is sent until the tick reads it.
  EXPECT_EQ(w->PendingNoteLabel()->text(), " 60");
  w->MidiWindowTick();
  EXPECT_EQ(h.port->Messages(), std::vector<uint32_t>{Word(144, 60, 127)});
  EXPECT_EQ(w->PendingNoteLabel()->text(), "0");
  // The log line ends in a carriage return and line feed, but the text box gives it back as a
  // single line feed.
  EXPECT_EQ(w->LogBox()->toPlainText(), " 144, 60, 127\n");

  // "All Sound Off" with no device open: one box per message.
  h.app->host().media->midi.MidiOutCloseDevice();
  QTest::mouseClick(w->Button("All Sound Off"), Qt::LeftButton);
  // Messages 120 and 123 on each of the 16 channels, every one failing on its own.
  EXPECT_EQ(h.dialogs.shown.size(), 32u);
  w->grab().save(QString::fromStdString(test::ArtifactPath("midi_window.png").string()));
}

}  // namespace
}  // namespace vor
