// The procedure the grid puts in front of an inplace editor link's control: in a grid that
// moves between cells with Tab, the control asks the dialog manager for arrows, Tab and
// characters, so that they reach the link's key handling instead of moving the focus.
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::EditLinkControlWndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE && Options().Contains(goTabs)) {
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return;
  }
  // A copy: ending the edit inside puts the control's procedure back and drops this one.
  if (auto proc = FGridControlWndProc) proc(Message);
}
