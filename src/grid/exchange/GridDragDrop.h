// The grid in system-wide drag and drop: its settings, the drop target that decides what a
// drop does in the grid, and the drop source of drags out of it. The drags themselves start
// from the grid's mouse handling (exchange/GridDragDrop.cpp holds both sides).
#pragma once

#include <functional>

#include "classlib/Grids.h"
#include "classlib/Persistent.h"
#include "grid/base/rozdd.h"

class TRivErodovOzar;

using TOleDragOverEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TOleDropEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& data, bool& Allow)>;
using TOleDropURLEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& URL, bool& Allow)>;
using TOleDropFileEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const String& FileName, bool& Allow)>;
using TOleDropColEvent = std::function<void(TObject* Sender, int ARow, int ACol, int DropCol)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, TGridRect& ARect)>;
using TOleDragEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& data, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, int OLEEffect)>;

class TDragDropSettings : public TPersistent {
 public:
  explicit TDragDropSettings(TRivErodovOzar* AOwner) : FOwner(AOwner) {}
  ~TDragDropSettings() override;

  bool ShowCells = true;
  bool OleAcceptFiles = true;
  bool OleAcceptText = true;
  bool OleAcceptURLs = true;
  bool OleCopyAlways = false;
  bool OleDropTarget() const { return FOleDropTarget; }
  // On: the grid's window is registered as a drop target; off: the registration is revoked.
  void SetOleDropTarget(bool Value);
  bool OleDropSource = false;
  bool OleEntireRows = false;
  bool OleInsertRows = false;
  bool OleRemoveRows = false;
  bool OleDropRTF() const { return FOleDropRTF; }
  // Also switches the offering and acceptance of rich text in every drag.
  void SetOleDropRTF(bool Value);
  bool OleColumnDragDrop = false;

  // Copies all twelve from another TDragDropSettings; ignores any other source.
  void Assign(TPersistent* Source) override;

 private:
  TRivErodovOzar* FOwner;
  bool FOleDropTarget = false;
  bool FOleDropRTF = false;
  bool FRegistered = false;
  HWND FRegisteredWnd = nullptr;
};

class TGridDropTarget : public TROZDropTarget {
 public:
  explicit TGridDropTarget(TRivErodovOzar* AGrid) : FGrid(AGrid) {}

  // The accept flags follow the grid's settings at every drag.
  HRESULT DragEnter(IDataObject* dataObj, DWORD grfKeyState, TPoint pt, DWORD& dwEffect) override;
  HRESULT Drop(IDataObject* dataObj, DWORD grfKeyState, TPoint pt, DWORD& dwEffect) override;

  // Points are screen points.
  void DropText(TPoint pt, const String& s) override;
  void DropStream(TPoint pt, TMemoryStream* Stream) override;
  void DropCol(TPoint pt, int Col) override;
  void DropRTF(TPoint pt, const String& s) override;
  void DropFiles(TPoint pt, TStringList* Files) override;
  void DropURL(TPoint pt, const String& s) override;
  void DragMouseMove(TPoint pt, bool& Allow, TDropFormats DropFormats) override;
  void DragMouseLeave() override;

 private:
  TRivErodovOzar* FGrid;
};

class TGridDropSource : public TROZDropSource {
 public:
  explicit TGridDropSource(TRivErodovOzar* AGrid) : FGrid(AGrid) {}
  // The effect the target last answered: copy (1) or move (2).
  DWORD LastEffect() const { return FLastEffect; }

 protected:
  void CurrentEffect(DWORD dwEffect) override;
  void QueryDrag() override;
  void DragDropStopped() override;

 private:
  TRivErodovOzar* FGrid;
  DWORD FLastEffect = DROPEFFECT_NONE;
};
