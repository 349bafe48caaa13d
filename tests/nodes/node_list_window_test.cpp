/*
 * Exercises the node list window inside a full set of host windows. A view is chosen through a
 * menu entry found by caption or by typing in the view box, the number buttons move the dumped
 * line, and NodeListTick rebuilds the status text. Tests that need fresh text call the tick by
 * hand, while the share test lets the real timer fire. Results are read from the window's text and
 * boxes and from the shared HostState.
 */
#include "node_list_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "host_windows.h"
#include "port_settings_dialog.h"
#include "serial.h"
#include "test_host.h"

namespace vor {
namespace {

// A host with its settings dialogs (a control per terminal) and the node list.
struct ListHost {
  test::TestHost t;
  std::array<std::unique_ptr<SerialControl>, kTerminals> controls;
  std::unique_ptr<HostWindows> windows;

  ListHost() {
    for (auto& c : controls) c = std::make_unique<SerialControl>(t.host.data.Root());
    windows = std::make_unique<HostWindows>(t.host);
    t.host.hub = windows.get();
    RegisterPortSettingsDialogs(
        t.host, *windows, {[this](int n) { return controls[static_cast<size_t>(n)].get(); }, {}});
    RegisterNodeListWindow(t.host, *windows);
  }
  // The dialogs' port lookup captures this and reads controls, so the windows go while the
  // controls and the host still exist.
  ~ListHost() { windows.reset(); }
  HostState& st() { return t.host.state; }
  NodeListWindow& list() {
    return *qobject_cast<NodeListWindow*>(windows->Window(WindowId::NodeList));
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
  // entry untriggered.
  void Trigger(const char* caption) {
    QAction* a = list().Entry(QString::fromLatin1(caption));
    ASSERT_TRUE(a) << caption;
    a->trigger();
  }
};

TEST(NodeListWindow, LoadsWithItsTimerAndTheAllView) {
  ListHost h;
  NodeListWindow& w = h.list();
  EXPECT_EQ(w.windowTitle(), "Node_List_VorlashBBS");
  EXPECT_TRUE(w.Timer1().isActive());
  EXPECT_EQ(w.Timer1().interval(), 740);
  EXPECT_EQ(w.ViewWordBox()->text(), "ALL");
  EXPECT_EQ(w.LineNumberBox()->text(), "0");
  EXPECT_FALSE(w.isVisible());
}

TEST(NodeListWindow, AllViewReadsTheDialogsBoxes) {
  ListHost h;
  NodeSettingsDialog(*h.windows, 0)->SetAtCommandsText("ATZ");
  std::string error;
  // Set before the tick, because dialog 3 takes its port number from the control when it loads.
  h.controls[3]->SetCommPort(4, error);
  h.st().NodeUserTable[3][5] = "ann";
  h.st().NodeInput[3] = "BBS@USERNAME ann pw1\r";
  h.list().NodeListTick();
  const std::string& text = h.list().StatusText();
  // Row 1 is filled from dialog 0, which is also why dialog 1 stays unloaded below.
  EXPECT_NE(text.find(" [1]  ]  [ ATZ] PORT1 ] \r\n"), std::string::npos) << text;
  // The word after the user name is left out of the row but the input's CR stays, so that CR and
  // the row's own CR LF give \r\r\n.
  EXPECT_NE(text.find("ann [3]  ]  [ ] PORT4 ] BBS@USERNAME ann\r\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("pw1"), std::string::npos);
  // Reading the boxes loaded the dialogs 0 and 2..7, none shown, and not dialog 1.
  for (int n : {0, 2, 3, 4, 5, 6, 7}) {
    ASSERT_TRUE(h.windows->Existing(WindowId::PortSettings, n)) << n;
    EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, n)->isVisible()) << n;
  }
  EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, 1));
}

TEST(NodeListWindow, ViewsFollowTheMenuAndExactWords) {
  ListHost h;
  NodeListWindow& w = h.list();
  h.Trigger("MUSIC SHARRING");
  EXPECT_EQ(w.ViewWordBox()->text(), "MUSIC");
  w.NodeListTick();
  EXPECT_EQ(w.StatusText().substr(0, 27), " Current music transfers \r\n");
  w.ViewWordBox()->setText("node");  // typed in lower case: nothing new
  h.st().NodeTrafficDump = "dump";
  // A view word that matches nothing leaves the previous text standing instead of clearing it.
  w.NodeListTick();
  EXPECT_EQ(w.StatusText().substr(0, 27), " Current music transfers \r\n");
  h.Trigger("NODE (x)");
  w.DownButton()->click();
  w.DownButton()->click();
  w.NodeListTick();
  // The buttons write the number with a leading blank, so "node " followed by " 2" gives two
  // blanks.
  EXPECT_EQ(w.StatusText(), "node  2\r\n\r\ndump");
  EXPECT_EQ(h.st().win.nodeListNumber, 2);  // the heartbeat dumps line 2 now
  h.Trigger("ALL");
  w.NodeListTick();
  EXPECT_EQ(w.StatusText().substr(0, 9), "winsock [");
}

TEST(NodeListWindow, LineNumberButtonsClamp) {
  ListHost h;
  NodeListWindow& w = h.list();
  // Up at 0 stays at 0 but still rewrites the box, now with the leading blank.
  w.UpButton()->click();
  EXPECT_EQ(w.LineNumberBox()->text(), " 0");
  w.LineNumberBox()->setText("119");
  w.DownButton()->click();
  w.DownButton()->click();
  EXPECT_EQ(w.LineNumberBox()->text(), " 120");
  EXPECT_EQ(h.st().win.nodeListNumber, 120);
}

TEST(NodeListWindow, TimerStreamsAShare) {
  ListHost h;
  h.t.temp.Write("MUSIC/a.mid", "one\r\ntwo\r\n");
  MusicShare& s = h.st().MusicShareTable[0];
  s.channel = "NODE2";
  s.fileName = "a.mid";
  s.slot = " 0";
  s.state = "OPEN";
  s.file = std::make_unique<std::ifstream>(h.t.temp.path() / "MUSIC" / "a.mid", std::ios::binary);
  h.list();
  QElapsedTimer elapsed;
  elapsed.start();
  // The time limit makes a stalled share fail on the expectations below instead of hanging.
  while (s.state == "OPEN" && elapsed.elapsed() < 4000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(h.st().NodeOutput[2], "BBS@MUSICDATA one\r\n\rBBS@MUSICDATA two\r\nBBS@MUSICEND\r\n\r");
  EXPECT_GE(elapsed.elapsed(), 1400);  // two ticks of 740 ms
}

TEST(NodeListWindow, RamdiskEntries) {
  ListHost h;
  h.Trigger("Ramdisk on");
  EXPECT_TRUE(h.st().RamdiskActive);
  h.Trigger("Ramdisk off");
  EXPECT_FALSE(h.st().RamdiskActive);
  h.t.temp.Write("ramdrives/disklist.txt", "C\r\n");
  // The answer is queued first because the entry asks for the letter while it is being triggered.
  h.t.dialogs.texts.push_back(std::string("R"));
  h.Trigger("Setramdisk1");
  EXPECT_EQ(h.t.dialogs.shown.back().text, "what is the new Ramdisk letter [ ");
  EXPECT_EQ(h.t.temp.Read("ramdrives/disklist.txt"), "R\r\n");
  // Each answer overwrites the file, while RamdiskList grows: after "R\r\n" the empty answer adds
  // one more "\r\n".
  EXPECT_EQ(h.st().RamdiskList, "R\r\n");
  h.t.dialogs.texts.push_back(std::nullopt);  // a cancelled box is an empty answer
  h.Trigger("Setramdisk1");
  EXPECT_EQ(h.t.temp.Read("ramdrives/disklist.txt"), "\r\n");
  EXPECT_EQ(h.st().RamdiskList, "R\r\n\r\n");
}

TEST(NodeListWindow, SetNodesToAnswerFillsTheAtBoxesOnly) {
  ListHost h;
  h.Trigger("Set nodes2 xx to answer");
  for (int n : {0, 2, 3, 4, 5}) {
    PortSettingsDialog* d = NodeSettingsDialog(*h.windows, n);
    // Fetching a dialog loads it hidden, so being visible proves that the menu entry showed it.
    EXPECT_TRUE(d->isVisible()) << n;
    EXPECT_EQ(d->AtCommandsText(), "ATH") << n;
  }
  // Existing looks without loading; NodeSettingsDialog would create the very dialog being ruled
  // out.
  EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, 1));
  EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, 6));
  EXPECT_FALSE(h.controls[0]->PortOpen());
}

TEST(NodeListWindow, ShowsItsStatusText) {
  ListHost h;
  h.st().RamdiskList = "C\r\n";
  NodeListWindow& w = h.list();
  w.show();
  w.NodeListTick();
  w.grab().toImage().save(QString::fromStdString(test::ArtifactPath("node_list.png").string()));
  h.Trigger("Show");  // the listener, a placeholder until it is built
  EXPECT_TRUE(h.windows->Existing(WindowId::Listener));
}

}  // namespace
}  // namespace vor
