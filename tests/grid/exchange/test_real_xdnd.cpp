// Drag and drop between the grid and another program on a real X server of the test's own:
// the pointer (moved by xdotool, as a person's mouse) drags a file from the other program's
// window onto the grid, which loads it; then it drags cells out of the grid onto the other
// window, which reads them back. Both drags go through the desktop's drag protocol between two
// processes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ExchangeFixture.h"
#include "classlib/Forms.h"
#include "grid/model/RivErodovOzar.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"
#include "support/XdndPeer.h"

namespace realxdnd {

using namespace exchange;

// The other program's window on the screen.
constexpr int kPeerX = 520, kPeerY = 40, kPeerW = 200, kPeerH = 160;

void Say(const String& Line) {
  std::printf("%s\n", Line.c_str());
  std::fflush(stdout);
}

// Runs xdotool on a thread while this process keeps answering the X server (it takes part
// in the drag it is driven through).
void Pointer(const String& Args) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    std::system(("xdotool " + Args + " >/dev/null 2>&1").c_str());
    done = true;
  });
  while (!done) Application->ProcessMessages();
  worker.join();
}

// Lets the event loop run for a while.
void Pump(int Millis) {
  for (int i = 0; i < Millis / 10; ++i) {
    Application->ProcessMessages();
    usleep(10000);
  }
}

int PeerSession(int argc, char** argv) {
  const char* file = std::getenv("XDND_FILE");
  return XdndPeer::Run(argc, argv, file != nullptr ? file : "", kPeerX, kPeerY, kPeerW, kPeerH, 40000);
}

int GridSession(int argc, char** argv) {
  Application->Initialize(argc, argv);
  Application->SetViewsEnabled(true);
  {
    std::unique_ptr<TForm> form(New<TForm>(nullptr));
    form->SetBounds(0, 0, 480, 320);
    auto* grid = New<TRivErodovOzar>(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 470, 280);
    grid->SetColCount(5);
    grid->SetRowCount(6);
    grid->SetCells(4, 5, "stale");
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->DragDropSettings()->SetOleDropTarget(true);
    grid->DragDropSettings()->OleDropSource = true;
    form->Show();
    Pump(1500);  // both windows come up

    // A file from the other window onto cell (2, 2).
    const TRect target = grid->CellRect(2, 2);
    const TPoint drop = grid->ClientToScreen(TPoint{(target.Left + target.Right) / 2, (target.Top + target.Bottom) / 2});
    const int px = kPeerX + kPeerW / 2;
    const int py = kPeerY + kPeerH / 2;
    Pointer("mousemove " + IntToStr(px) + " " + IntToStr(py) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
            IntToStr(px - 20) + " " + IntToStr(py + 10) + " sleep 0.3 mousemove " + IntToStr(drop.X + 40) + " " +
            IntToStr(drop.Y) + " sleep 0.3 mousemove " + IntToStr(drop.X) + " " + IntToStr(drop.Y) +
            " sleep 0.5 mouseup 1");
    for (int i = 0; i < 300 && grid->Cells(0, 0).empty(); ++i) Pump(10);
    Say("loaded: " + grid->Cells(0, 0) + "|" + grid->Cells(1, 0) + "|" + grid->Cells(0, 1) + "|" + grid->Cells(1, 1) +
        "|" + grid->Cells(4, 5));

    // Cells out of the grid onto the other window: a press on the selection and a drag.
    grid->SetCells(1, 1, "cut");
    grid->SetCells(2, 1, "here");
    grid->SetSelection(TGridRect{1, 1, 2, 1});
    Pump(200);
    grid->OnOleDragStart = [&](TObject*, int ARow, int ACol) { Say("drag from " + IntToStr(ACol) + "," + IntToStr(ARow) + ": " + grid->SelectedText()); };
    grid->OnOleDragStop = [&](TObject*, int Effect) { Say("effect " + IntToStr(Effect)); };
    const TRect from = grid->CellRect(1, 1);
    const TPoint start = grid->ClientToScreen(TPoint{from.Left + 6, from.Top + 5});
    Pointer("mousemove " + IntToStr(start.X) + " " + IntToStr(start.Y) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
            IntToStr(start.X + 12) + " " + IntToStr(start.Y + 6) + " sleep 0.3 mousemove " + IntToStr(px - 30) + " " +
            IntToStr(py) + " sleep 0.3 mousemove " + IntToStr(px) + " " + IntToStr(py) + " sleep 0.5 mouseup 1");
    Pump(800);
    Say("after drag: " + grid->Cells(1, 1) + "|" + grid->Cells(2, 1));
  }
  Application->Finalize();
  return 0;
}

const bool registered =
    ChildProcess::Register("xdnd-peer", PeerSession) && ChildProcess::Register("xdnd-grid", GridSession);

TEST(RealXdnd, AFileDraggedFromAnotherWindowLoadsAndCellsDraggedOutAreReadBack) {
  ASSERT_TRUE(registered);
  if (!VirtualDisplay::Installed() || !HaveTool("/usr/bin/xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  VirtualDisplay display;
  if (!display.Running()) GTEST_SKIP() << "the X server did not start";
  const String csv = TempPath(".csv");
  WriteBytes(csv, "taxon,site\r\nalpha,1\r\n");
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name(), "XDND_FILE=" + csv};
  ChildProcess::Outcome peer;
  std::thread peerRun([&] { peer = ChildProcess::Run("xdnd-peer", env, 60000); });
  const ChildProcess::Outcome grid = ChildProcess::Run("xdnd-grid", env, 60000);
  peerRun.join();
  std::remove(csv.c_str());
  ASSERT_TRUE(grid.Exited && grid.ExitStatus == 0) << ChildProcess::Describe(grid);
  EXPECT_NE(grid.Output.find("loaded: taxon|site|alpha|1|\n"), std::string::npos) << grid.Output << peer.Output;
  EXPECT_NE(peer.Output.find("file drag: dropped"), std::string::npos) << peer.Output;
  EXPECT_NE(peer.Output.find("received: cut\there"), std::string::npos) << peer.Output << grid.Output;
  // The other program took a copy: the cells stay.
  EXPECT_NE(grid.Output.find("after drag: cut|here"), std::string::npos) << grid.Output;
}

}  // namespace realxdnd
