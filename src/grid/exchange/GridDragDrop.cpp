// Drag and drop of the grid: what a drop of text, rich text, web addresses, files, columns
// and cells does where it lands, the scrolling and the position arrows while a drag passes
// over the grid, and drags of cells and columns out of it.
#include "grid/exchange/GridDragDrop.h"

#include <algorithm>
#include <set>
#include <vector>

#include "classlib/FloatingWindows.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/exchange/GridPastedText.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// The parts of A outside B, as up to four rectangles (A itself when they do not meet).
std::vector<TGridRect> RectMinus(const TGridRect& A, const TGridRect& B) {
  const bool meet = B.Left <= B.Right && B.Top <= B.Bottom && B.Left <= A.Right && A.Left <= B.Right &&
                    B.Top <= A.Bottom && A.Top <= B.Bottom;
  if (!meet) return {A};
  std::vector<TGridRect> parts;
  const int top = std::max(A.Top, B.Top), bottom = std::min(A.Bottom, B.Bottom);
  if (A.Top < B.Top) parts.push_back(TGridRect{A.Left, A.Top, A.Right, B.Top - 1});
  if (A.Bottom > B.Bottom) parts.push_back(TGridRect{A.Left, B.Bottom + 1, A.Right, A.Bottom});
  if (A.Left < B.Left) parts.push_back(TGridRect{A.Left, top, B.Left - 1, bottom});
  if (A.Right > B.Right) parts.push_back(TGridRect{B.Right + 1, top, A.Right, bottom});
  return parts;
}

}  // namespace

// ---- TDragDropSettings ------------------------------------------------------------------

TDragDropSettings::~TDragDropSettings() {
  if (FRegistered) RevokeDragDrop(FRegisteredWnd);
}

void TDragDropSettings::SetOleDropTarget(bool Value) {
  FOleDropTarget = Value;
  if (FOwner->IsDesigning()) return;
  if (Value) {
    if (FRegistered) RevokeDragDrop(FRegisteredWnd);
    FOwner->FGridDropTarget = std::make_shared<TGridDropTarget>(FOwner);
    FRegisteredWnd = FOwner->Handle();
    FRegistered = RegisterDragDrop(FRegisteredWnd, FOwner->FGridDropTarget) == S_OK;
  } else if (FRegistered) {
    RevokeDragDrop(FRegisteredWnd);
    FRegistered = false;
    FOwner->FGridDropTarget.reset();
  }
}

void TDragDropSettings::SetOleDropRTF(bool Value) {
  FOleDropRTF = Value;
  EnableRTFDragDrop(Value);
}

void TDragDropSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDragDropSettings*>(Source);
  if (src == nullptr) return;
  ShowCells = src->ShowCells;
  OleAcceptFiles = src->OleAcceptFiles;
  OleAcceptText = src->OleAcceptText;
  OleAcceptURLs = src->OleAcceptURLs;
  OleCopyAlways = src->OleCopyAlways;
  SetOleDropTarget(src->OleDropTarget());
  OleDropSource = src->OleDropSource;
  OleEntireRows = src->OleEntireRows;
  OleInsertRows = src->OleInsertRows;
  OleRemoveRows = src->OleRemoveRows;
  SetOleDropRTF(src->OleDropRTF());
  OleColumnDragDrop = src->OleColumnDragDrop;
}

// ---- TGridDropTarget --------------------------------------------------------------------

HRESULT TGridDropTarget::DragEnter(IDataObject* dataObj, DWORD grfKeyState, TPoint pt, DWORD& dwEffect) {
  TDragDropSettings* settings = FGrid->DragDropSettings();
  AcceptText = settings->OleAcceptText;
  AcceptFiles = settings->OleAcceptFiles;
  AcceptURLs = settings->OleAcceptURLs;
  return TROZDropTarget::DragEnter(dataObj, grfKeyState, pt, dwEffect);
}

void TGridDropTarget::DragMouseMove(TPoint pt, bool& Allow, TDropFormats DropFormats) {
  TRivErodovOzar* g = FGrid;
  // A drag held in a margin scrolls the grid on the drag-scroll timer (DragScrollOptions); the
  // margins lie along the grid's outer edges, mirrored on a right-to-left grid.
  const TPoint at = g->ScreenToClient(pt);
  g->DragScrollOver(dsDragMove, g->UseRightToLeftAlignment() ? g->Width() - 1 - at.X : at.X, at.Y);
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  const bool valid = col >= 0 && row >= 0;
  Allow = valid;
  const bool colDrag = DropFormats.Contains(dfCol);
  if (Allow && !colDrag) {
    const TPoint cp = g->ScreenToClient(pt);
    if ((row == 0 && g->TopRow() > g->FixedRows()) || (cp.Y < 8 && g->FixedRows() == 0 && g->TopRow() > 0))
      g->SetTopRow(g->TopRow() - 1);
    else if (row == g->TopRow() + g->VisibleRowCount() && row < g->RowCount())
      g->SetTopRow(g->TopRow() + 1);
    // Columns are wide: they scroll at most once per tick of the grid's timer.
    if (g->FTimerTicks % 2 == 0) {
      if (col == 0 && g->LeftCol() > g->FixedCols())
        g->SetLeftCol(g->LeftCol() - 1);
      else if (col == g->LeftCol() + g->VisibleColCount() && col < g->ColCount())
        g->SetLeftCol(g->LeftCol() + 1);
      ++g->FTimerTicks;
    }
  }
  const bool singleFixedRow = g->RowCount() == 1 && g->FixedRowAlways();
  if (colDrag)
    Allow = Allow && row < g->FixedRows() && col >= g->FixedCols();
  else if (row < g->FixedRows() && !singleFixedRow)
    Allow = false;
  if (DropFormats.Contains(dfFile) || DropFormats.Contains(dfGridCells)) Allow = true;
  if (g->OnOleDragOver) g->OnOleDragOver(g, row, col, Allow);
  Allow = Allow && (valid || DropFormats.Contains(dfFile));

  if (!Allow || !valid) {
    g->HideMoveArrows();
    return;
  }
  if (colDrag) {
    const TRect r = g->CellRect(col, row);  // ShowArrow mirrors it on a right-to-left grid
    ShowFloating(g->ArwL, false);
    ShowFloating(g->ArwR, false);
    g->ShowArrow(g->ArwD, r.Left, r.Top - 8);
    g->ShowArrow(g->ArwU, r.Left, r.Bottom);
    return;
  }
  const int arrowRow = row == 0 && g->FixedRowAlways() ? 1 : row;
  const int arrowCol =
      g->DragDropSettings()->OleEntireRows ? std::max(g->FixedCols(), g->LeftCol()) : col;
  const TRect r = g->CellRect(arrowCol, arrowRow);
  ShowFloating(g->ArwD, false);
  ShowFloating(g->ArwU, false);
  g->ShowArrow(g->ArwL, r.Left - 10, r.Top);
}

// The arrows go; a column's move button goes on following the drag.
void TGridDropTarget::DragMouseLeave() {
  FGrid->DragScrollOver(dsDragLeave, 0, 0);
  FGrid->HideMoveArrows();
}

// A drop ends the drag: the drag-scroll timer stops before the cells arrive.
HRESULT TGridDropTarget::Drop(IDataObject* dataObj, DWORD grfKeyState, TPoint pt, DWORD& dwEffect) {
  FGrid->DragScrollOver(dsDragLeave, 0, 0);
  return TROZDropTarget::Drop(dataObj, grfKeyState, pt, dwEffect);
}

void TGridDropTarget::DropText(TPoint pt, const String& s) {
  TRivErodovOzar* g = FGrid;
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  int lines = 0;
  int fields = 0;
  // Counted as the paste cuts the text, so that a cell holding a line break is one row.
  GridPastedText::Count(s, lines, fields);
  const bool rowSelect = g->Options().Contains(goRowSelect);
  TDragDropSettings* settings = g->DragDropSettings();
  if (rowSelect) col = settings->OleEntireRows ? 0 : g->FixedCols();
  bool allow = true;
  if (g->OnOleDrop) g->OnOleDrop(g, row, col, s, allow);
  if (allow && row >= 0) {
    g->EndEditBeforeRowsMove(0);
    // Lines beyond the inserted rows land on rows that stand: a text that would lose values
    // there under a merged block is refused before any row goes in.
    const int writeRow = row == 0 && g->RowCount() == 1 && g->FixedRowAlways() ? 1 : row;
    if (settings->OleInsertRows && lines > 0 && !g->TextPasteKeepsValues(s, col, writeRow, lines, true)) {
      g->HideDropArrows();
      RefuseDrop();
      return;
    }
    // A move removes or clears its source cells after the drop: they must still be found once
    // rows went in above them. Only inserted rows move them (the row selection list moves
    // with the inserted rows by itself).
    if (g->FDropSelection.Top >= row && settings->OleInsertRows && lines > 0) {
      g->FDropSelection.Top += lines;
      g->FDropSelection.Bottom += lines;
    }
    if (row == 0 && g->RowCount() == 1 && g->FixedRowAlways()) row = 1;
    if (settings->OleInsertRows && lines > 0) {
      const int top = g->TopRow();
      g->InsertRows(row, lines);
      g->SetTopRow(top > g->FixedRows() ? top + 1 : top);
    }
    // A drop is written whatever the editing option says: the source of a move clears its
    // cells once the drop is reported, and a grid can only start a drag while not editable.
    // Title and read-only cells are left as a paste leaves them.
    // A text that would lose values under a merged block is not written (rows a drop inserts
    // are new and plain, so only a drop onto existing rows can be refused): the drop reports no
    // effect, and a move keeps its source cells.
    const TRivErodovOzar::TPasteResult pasted = g->PasteTextAt(s, col, row, isImportNewRow, true);
    if (pasted.Refused) {
      g->HideDropArrows();
      RefuseDrop();
      return;
    }
    // Fields that found no cell here stay where a move took them from.
    if (pasted.Dropped) KeepDropSource();
    TGridRect block;
    block.Left = std::max(col, g->FixedCols());
    block.Top = row;
    block.Bottom = row + lines - 1;
    block.Right = rowSelect ? block.Left + fields - g->FixedCols() : block.Left + fields - 1;
    block.Right = std::min(std::max(block.Right, block.Left), g->ColCount() - 1);
    block.Bottom = std::min(std::max(block.Bottom, block.Top), g->RowCount() - 1);
    g->SetSelection(block);
    // The drop wrote this grid's dragged selection, empty rows too, from the drop cell on (what a
    // move of the same grid must not clear afterwards).
    const TGridRect& from = g->FDropSelection;
    g->FDropBlock = TGridRect{col, row, std::min(col + from.Right - from.Left, g->ColCount() - 1),
                              std::min(row + from.Bottom - from.Top, g->RowCount() - 1)};
    g->HideDropArrows();
    if (g->OnOleDropped) g->OnOleDropped(g, block);
    return;
  }
  g->HideDropArrows();
}

void TGridDropTarget::DropStream(TPoint pt, TMemoryStream* Stream) {
  TRivErodovOzar* g = FGrid;
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  g->HideDropArrows();
  if (Stream == nullptr || col < 0 || row < 0) return;
  g->EndEditBeforeRowsMove(0);
  Stream->SetPosition(0);
  const String bytes(Stream->Bytes().begin(), Stream->Bytes().end());
  if (!g->CellStreamKeepsValues(bytes, TPoint{col, row})) {
    RefuseDrop();
    return;
  }
  // Cells that fall past this grid's edge are not read: a move leaves its source as it is.
  if (!g->CellStreamFits(bytes, TPoint{col, row})) KeepDropSource();
  g->LoadBlockAtPointFromBinStream(TPoint{col, row}, Stream);
  // The drop wrote this grid's dragged selection, empty rows too, from the drop cell on (what a
  // move of the same grid must not clear afterwards).
  const TGridRect& from = g->FDropSelection;
  g->FDropBlock = TGridRect{col, row, std::min(col + from.Right - from.Left, g->ColCount() - 1),
                            std::min(row + from.Bottom - from.Top, g->RowCount() - 1)};
  TGridRect sel = g->Selection();
  if (g->OnOleDropped) g->OnOleDropped(g, sel);
}

void TGridDropTarget::DropCol(TPoint pt, int Col) {
  TRivErodovOzar* g = FGrid;
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  if (!DropFormats().Contains(dfCol)) return;
  g->HideDropArrows();
  if (g->OnOleDropCol) g->OnOleDropCol(g, row, col, Col);
}

void TGridDropTarget::DropRTF(TPoint pt, const String& s) {
  TRivErodovOzar* g = FGrid;
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  bool allow = true;
  if (g->OnOleDrop) g->OnOleDrop(g, row, col, s, allow);
  if (allow && col >= 0 && row >= 0) {
    g->EndEditBeforeRowsMove(0);
    g->TBaseGrid::SetCells(g->ToReal(GridIndex::DisplayCol(col)).Value, row, s);
  }
  g->HideDropArrows(false);
}

void TGridDropTarget::DropURL(TPoint pt, const String& s) {
  TRivErodovOzar* g = FGrid;
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  bool allow = true;
  if (g->OnOleDropURL) g->OnOleDropURL(g, row, col, s, allow);
  if (allow && col >= 0 && row >= 0) {
    g->EndEditBeforeRowsMove(0);
    g->TBaseGrid::SetCells(g->ToReal(GridIndex::DisplayCol(col)).Value, row, s);
  }
  g->HideDropArrows(false);
}

void TGridDropTarget::DropFiles(TPoint pt, TStringList* Files) {
  TRivErodovOzar* g = FGrid;
  g->HideDropArrows(false);
  if (Files == nullptr || Files->Count() != 1) return;
  const String name = Files->Strings(0);
  int col = -1;
  int row = -1;
  g->ScreenToCell(pt, col, row);
  bool allow = true;
  if (g->OnOleDropFile) g->OnOleDropFile(g, row, col, name, allow);
  if (!allow) return;
  const String upper = UpperCase(name);
  const bool csv = upper.find(".CSV") != String::npos;
  const bool xls = !csv && upper.find(".XLS") != String::npos;
  if (!csv && !xls) return;
  if (g->OnOleDrop) g->OnOleDrop(g, -1, -1, name, allow);
  if (!allow) return;
  // As the program's Open: the cells of the matrix before do not stay behind, but only once
  // the file has been read; a file that fails to load leaves the grid as it was.
  g->EndEditBeforeRowsMove(0);
  if (csv)
    g->LoadDelimited(name, 0, false, true);
  else
    g->LoadXLS(name, String(), true);
}

// ---- TGridDropSource --------------------------------------------------------------------

void TGridDropSource::CurrentEffect(DWORD dwEffect) {
  if (dwEffect == DROPEFFECT_COPY || dwEffect == DROPEFFECT_MOVE) FLastEffect = dwEffect;
}

namespace {
// Inside the window system's drag loop a window that moves is not drawn again; shown anew at
// its new place, it is.
void MoveShown(TControl* Window, int X, int Y) {
  if (Window->Left() == X && Window->Top() == Y) return;
  ShowFloating(Window, false);
  Window->SetBounds(X, Y, Window->Width(), Window->Height());
  ShowFloating(Window, true);
}
}  // namespace

// The window of the dragged cells, or the move button of a dragged column, keeps at the mouse.
void TGridDropSource::QueryDrag() {
  TPoint p;
  if (!GetCursorPos(p)) return;
  if (TForm* cells = FGrid->MoveForm)
    MoveShown(cells, p.X + 4, p.Y + 4);
  else if (TPopupButton* button = FGrid->MoveButton; button->Visible())
    MoveShown(button, p.X, p.Y - button->Height());
}

void TGridDropSource::DragDropStopped() {
  TROZDropSource::DragDropStopped();
  delete FGrid->MoveForm;
  FGrid->MoveForm = nullptr;
}

// ---- The grid's side --------------------------------------------------------------------

void TRivErodovOzar::HideDropArrows(bool All) {
  // The side arrow of a right-to-left grid is the right one.
  ShowFloating(ArwL, false);
  ShowFloating(ArwR, false);
  ShowFloating(ArwD, false);
  if (!All) return;
  ShowFloating(ArwU, false);
  ShowFloating(MoveButton, false);
}

bool TRivErodovOzar::OleDragPress(int ACol, int ARow, int X, int Y) {
  if (!FDragDropSettings->OleDropSource || Options().Contains(goEditing) || ACol < FixedCols()) return false;
  // A header drags its column only when the grid's own moving is off.
  const bool header = ARow < FixedRows() && FDragDropSettings->OleColumnDragDrop && !EnhRowColMove;
  // Rows (columns) picked one by one are dragged from any of them, not only from the one the
  // selection rectangle last moved to.
  const TMouseActions& ma = *MouseActions();
  const bool picked = (ma.DisjunctRowSelect() || ma.DisjunctColSelect()) && !ma.DisjunctCellSelect() && IsSelected(ACol, ARow);
  const bool selected = ARow >= FixedRows() && (Selection().Contains(ACol, ARow) || picked);
  if (!header && !selected) return false;
  const int realCol = RealColIndex(ACol);
  // A press on a button, check box or radio button is the control's.
  if (HasButton(realCol, ARow) || HasCheckBox(realCol, ARow) || HasRadioButton(realCol, ARow)) return false;
  FSelectionClick = true;
  Clickposx = X;
  Clickposy = Y;
  SetCapture(Handle());
  return true;
}

bool TRivErodovOzar::OleDragMove(int X, int Y) {
  if (!FSelectionClick) return false;
  if (std::abs(X - Clickposx) <= 3 && std::abs(Y - Clickposy) <= 3) return true;
  FSelectionClick = false;
  int ACol = -1;
  int ARow = -1;
  MouseToCell(Clickposx, Clickposy, ACol, ARow);
  ReleaseCapture();
  // The button was let go inside the drag: the press is over, unless the drag was refused
  // and the press selects a range instead.
  if (ACol >= 0 && ARow >= 0 && StartOleDrag(ACol, ARow)) {
    FMouseDownMove = false;
    FMouseDown = false;
  }
  return true;
}

bool TRivErodovOzar::OleDragRelease(int ACol, int ARow, int X, int Y, bool Ctrl) {
  if (!FSelectionClick) return false;
  // A press on the selection without a drag is a click: a picked row flips with Ctrl, else the
  // selection shrinks to the pressed cell (its row in row-select mode) and the release goes on.
  FSelectionClick = false;
  ReleaseCapture();
  if (ACol < FixedCols() || ARow < FixedRows()) return true;
  const TMouseActions& ma = *MouseActions();
  if (ma.DisjunctRowSelect()) {
    if (!Ctrl) ClearRowSelect();
    if (Ctrl || ma.DisjunctRowSelectNoCtrl) {
      const int r = ma.RowSelectPersistent ? RealRowIndex(ARow) : ARow;
      SetRowSelected(r, !IsRowSelected(r));
      FDeselectState = false;  // the flip is done; the next release must not take a row out
      if (OnMouseUp) OnMouseUp(this, mbLeft, TShiftState{ssCtrl}, X, Y);
      return true;
    }
  }
  const int oldRow = Row();
  RepaintRowIndicator(oldRow, ARow);
  FocusCell(ACol, ARow);
  GotoCell(ACol, ARow);
  if (Options().Contains(goRowSelect)) SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
  RepaintRowIndicator(oldRow, Row());
  return false;
}

bool TRivErodovOzar::StartOleDrag(int ACol, int ARow) {
  const int realCol = RealColIndex(ACol);
  bool allow = true;
  if (OnOleDrag) OnOleDrag(this, ARow, realCol, Cells(realCol, ARow), allow);
  if (!allow) {
    // Refused: the press selects a range from the pressed cell instead.
    if (FGridState == gsNormal && ARow >= FixedRows()) {
      FocusCell(ACol, ARow);
      FGridState = gsSelecting;
    }
    return false;
  }
  TGridDropSource source(this);
  if (OnOleDragStart) OnOleDragStart(this, ARow, ACol);
  DoStartBlockFocus();
  struct VisualsOff {
    TRivErodovOzar* Grid;
    // Nothing shown for the drag stays on screen, however it ended.
    ~VisualsOff() {
      delete Grid->MoveForm;
      Grid->MoveForm = nullptr;
      Grid->HideDropArrows();
      Grid->DoEndBlockFocus();
    }
  } visualsOff{this};
  TPoint mouse;
  GetCursorPos(mouse);
  DWORD effect = DROPEFFECT_NONE;
  const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  if (ARow < FixedRows() && FDragDropSettings->OleColumnDragDrop) {
    MoveButton->SetCaption(Cells(realCol, 0));
    SetMoveButtonLook();
    MoveButton->SetBounds(mouse.X, mouse.Y - RowHeights(0), ColWidths(ACol), RowHeights(0));
    ShowFloating(MoveButton, true);
    const HRESULT result = BeginColumnDrag(&source, ACol, allowed, effect);
    if (result != DRAGDROP_S_CANCEL && OnOleDragStop) OnOleDragStop(this, static_cast<int>(effect));
    return true;
  }
  FDropSelection = Selection();
  if (FDragDropSettings->ShowCells) {
    // The part of the selection in view.
    TGridRect shown = FDropSelection;
    shown.Top = std::max(shown.Top, TopRow());
    shown.Left = std::max(shown.Left, LeftCol());
    shown.Bottom = std::min(shown.Bottom, TopRow() + VisibleRowCount());
    shown.Right = std::min(shown.Right, LeftCol() + VisibleColCount());
    if (shown.Top <= shown.Bottom && shown.Left <= shown.Right) {
      MakeMoveForm(shown);
      MoveForm->SetBounds(mouse.X + 4, mouse.Y + 4, MoveForm->Width(), MoveForm->Height());
      ShowFloating(MoveForm, true);
    }
  }
  std::unique_ptr<TMemoryStream> cells;
  if (Navigation()->AllowFmtClipboard) {
    cells = std::make_unique<TMemoryStream>();
    SaveRectToBinStream(TRect{FDropSelection.Left, FDropSelection.Top, FDropSelection.Right, FDropSelection.Bottom},
                        cells.get());
  }
  // Rows end with a line end, as on the clipboard: else a last row of one empty cell would
  // turn the line end before it into the text's end, and that row and the one above would
  // not be written where the text lands.
  String text = SelectedText();
  if (FDropSelection.Bottom > FDropSelection.Top || MouseActions()->DisjunctRowSelect()) text += "\r\n";
  FDropBlock = TGridRect{-1, -1, -1, -1};
  const HRESULT result = BeginTextDrag(&source, text, Cells(realCol, ARow), cells.get(), allowed, effect);
  if (result == DRAGDROP_S_CANCEL) return true;
  if (effect == DROPEFFECT_MOVE) {
    const TGridRect moved = FDropSelection;
    // Dropped into this grid again, over the dragged cells: what the drop wrote stays.
    const TGridRect dropped = FDropBlock;
    const bool here = dropped.Left >= 0;
    if (FDragDropSettings->OleRemoveRows && Options().Contains(goRowSelect)) {
      if (MouseActions()->DisjunctRowSelect())
        RemoveSelectedRows();
      else if (!here)
        RemoveRows(moved.Top, moved.Bottom - moved.Top + 1);
      else
        for (int r = moved.Bottom; r >= moved.Top; --r)
          if (r < dropped.Top || r > dropped.Bottom) RemoveRows(r, 1);
    } else if (!FDragDropSettings->OleCopyAlways) {
      // The dragged rectangle is in shown columns: a hidden column inside it keeps its cells.
      // Dropped onto an overlapping place of this grid, the cells the drop wrote stay.
      // A merged block the drop wrote keeps the value it took, also where its base lies among
      // the dragged cells outside the place of the drop.
      std::set<std::pair<int, int>> took;
      if (here)
        for (int r = dropped.Top; r <= dropped.Bottom; ++r)
          for (int c = dropped.Left; c <= dropped.Right; ++c)
            if (const int real = RealColIndex(c); IsMergedCell(real, r)) {
              const TPoint base = BaseCell(real, r);
              took.insert({base.X, base.Y});
            }
      for (const TGridRect& part : RectMinus(moved, dropped)) {
        if (took.empty()) {
          ClearShownColumns(part.Left, part.Top, part.Right, part.Bottom);
          continue;
        }
        for (int r = part.Top; r <= part.Bottom; ++r)
          for (int c = part.Left; c <= part.Right; ++c) {
            const TPoint base = BaseCell(RealColIndex(c), r);
            if (!took.contains({base.X, base.Y})) ClearShownColumns(c, r, c, r);
          }
      }
    }
  }
  if (OnOleDragStop) OnOleDragStop(this, static_cast<int>(effect));
  return true;
}
