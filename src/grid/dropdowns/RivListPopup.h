// What the two list drop-downs share: the multi-column drop-down (a string grid in its pop-up)
// and the grid drop-down (a data grid). Their controls and their grids descend from different
// classes, so the shared steps are templates over the drop-down and its grid; both name this
// helper their friend. A fix here reaches both.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "classlib/Canvas.h"
#include "classlib/ImgList.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/StringList.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownColumns.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivListLooks.h"
#include "grid/dropdowns/RivLookupText.h"

// The text and image a grid row measures with in a column.
using TMeasuredCell = std::function<void(int Row, String& Text, int& ImageIndex)>;

// The widest cell of a column over the rows [First, Last) in the column's font: image and text
// with their gaps.
int WidestListCell(TCanvas* Canvas, RivDropDownColumns::TDropDownColumn* Column, TCustomImageList* Images,
                   int First, int Last, const TMeasuredCell& Measure);

// The height a row needs so that every word-wrapped column shows whole (24 at the least).
int WrappedListRowHeight(TCanvas* Canvas, RivDropDownColumns::TDropDownColumns* Columns, int ColumnCount,
                         TCustomImageList* Images, const std::function<int(int Col)>& ColWidth,
                         const std::function<void(int Col, String& Text, int& ImageIndex)>& Measure,
                         uint32_t WrapFlags);

template <class TDropDown, class TGrid>
struct TListPopup {
  // ---- The grid ----

  // The grid is made once and given its drop-down, size, colour and the focus of the pop-up.
  static TGrid* CreateGrid(TDropDown* D, TGrid*& Grid) {
    if (Grid == nullptr) {
      Grid = New<TGrid>(D);
      Grid->SetParent(D->DropDownForm());
    }
    Grid->FRivDropDown = D;
    Grid->SetBounds(0, 0, Grid->Width(), 180);
    Grid->SetColor(D->DropDownColor());
    // The grid takes the keys while the pop-up is up.
    D->SetFocusControl(Grid);
    return Grid;
  }

  // True when the grid was made the content (its setter places it); false leaves it to the base.
  static bool PlaceGrid(TDropDown* D, TGrid* Grid) {
    if (Grid == nullptr || D->DropDownControl() == Grid) return false;
    D->SetDropDownControl(Grid);
    return true;
  }

  // With an automatic width the pop-up takes the width that shows every column.
  static void SizePopupToGrid(TDropDown* D, TGrid* Grid) {
    TDropDownForm* popup = D->DropDownForm();
    if (!D->DropDownAutoWidth || popup == nullptr || Grid == nullptr) return;
    const int width = Grid->GetPreferredWidth();
    Grid->SetAlign(alNone);
    Grid->SetWidth(width);
    popup->SetWidth(Grid->Width() + 2 * D->DropDownBorderWidth());
    Grid->SetAlign(alClient);
  }

  // Scales the widths of Columns to fill the pop-up (less a scroll bar when rows are hidden),
  // carrying the rounding from column to column.
  static void SizeColumnsToPopup(TDropDown* D, TGrid* Grid, RivDropDownColumns::TDropDownColumns* Columns) {
    if (!D->ColumnSizeWithDropDown || Grid == nullptr || D->DropDownForm() == nullptr) return;
    Grid->SetScrollBars(ssVertical);
    if (Columns->Count() == 0) return;
    double total = 1;
    for (int i = 0; i < Columns->Count(); ++i) total += Columns->Items(i)->Width;
    double avail = D->DropDownForm()->Width();
    if (Grid->VisibleRowCount() < Grid->RowCount() - Grid->FixedRows()) avail -= GetSystemMetrics(SM_CXVSCROLL);
    const double ratio = avail / total;
    double carry = 0;
    const int count = std::min(Grid->ColCount(), Columns->Count());
    for (int i = 0; i < count; ++i) {
      const double exact = Columns->Items(i)->Width * ratio;
      const int w = static_cast<int>(std::nearbyint(exact));
      carry += exact - w;
      if (carry > 1.0) {
        Grid->SetColWidths(i, w + 1);
        carry -= 1.0;
      } else {
        Grid->SetColWidths(i, w);
      }
    }
  }

  // The colours, header and row sizes the grid takes from its drop-down at every opening.
  static void TakeLook(TGrid* Grid, TDropDown* D) {
    Grid->LineColor = LineColorOf(D);
    Grid->FixedLineColor = D->FixedLineColor;
    Grid->HeaderColor = D->HeaderColor;
    Grid->HeaderColorTo = D->HeaderColorTo;
    Grid->HeaderHeight = HeaderHeightOf(D);
    Grid->FHeaderFont->Assign(D->HeaderFont());
    Grid->SetImages(D->Images());
    Grid->SetDefaultRowHeight(D->DropDownRowHeight);
  }

  // The width that shows every column (and the scroll bar when rows are hidden).
  static int PreferredWidth(TGrid* Grid) {
    int64_t width = 0;
    for (int i = 0; i < Grid->ColCount(); ++i) width += Grid->ColWidths(i);
    if (Grid->VisibleRowCount() + Grid->FixedRows() != Grid->RowCount()) width += GetSystemMetrics(SM_CXVSCROLL);
    return ExtentSum(width);
  }

  // One header row, no fixed column, whole rows chosen, no ranges.
  static void InitGrid(TGrid* Grid) {
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    TGridOptions options = Grid->Options();
    options.Include(goHorzLine);
    options.Include(goRowSelect);
    options.Exclude(goRangeSelect);
    Grid->SetOptions(options);
  }

  // The image list going away is forgotten (not while the grid itself goes).
  static void ImagesRemoved(TGrid* Grid, TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == Grid->FImages && !Grid->ComponentState().Contains(csDestroying))
      Grid->FImages = nullptr;
  }

  static void SetImages(TGrid* Grid, TCustomImageList* Value) {
    if (Grid->FImages == Value) return;
    if (Grid->FImages != nullptr) Grid->FImages->RemoveFreeNotification(Grid);
    Grid->FImages = Value;
    if (Grid->FImages != nullptr) Grid->FImages->FreeNotification(Grid);
  }

  static void AutoSizeColumns(TGrid* Grid) {
    for (int i = 0; i < Grid->FColumns->Count(); ++i)
      if (Grid->FColumns->Items(i)->AutoSize) Grid->AutoSizeColumn(i);
  }

  // Sizing measures only a grid that sits in its drop-down's pop-up.
  static bool InPopup(TGrid* Grid) {
    return Grid->FRivDropDown != nullptr && Grid->Parent() == Grid->FRivDropDown->DropDownForm();
  }

  // ---- Looks ----

  // The line colours a selection style brings, before the base takes the style.
  static void TakeSelectionLines(TDropDown* D, TSelectionColorStyle Value) {
    switch (Value) {
      case scOffice2007:
        SetLineColorOf(D, 0xF1EDEB);
        D->FixedLineColor = 0xD1BBA4;
        break;
      case scWindowsVista:
      case scWindows7:
        SetLineColorOf(D, 0xECECF0);
        D->FixedLineColor = 0xD4D2D1;
        break;
      case scCustom:
        break;
    }
  }

  // What a look sets beyond the base's colours: the header, selection and lines of the list.
  static void TakeListLook(TDropDown* D, TVAVStyle AStyle) {
    const TListLook* look = FindListLook(AStyle);
    if (look == nullptr) return;
    D->HeaderColor = look->Header;
    D->HeaderColorTo = look->HeaderTo;
    if (look->Font != clNone) D->HeaderFont()->SetColor(look->Font);
    D->SetSelectionColorStyle(look->Selection);
    if (look->Selection == scCustom) {
      D->SetSelectionColor(clHighlight);
      D->SetSelectionColorTo(clHighlight);
    }
    SetLineColorOf(D, look->Line);
    D->FixedLineColor = look->FixedLine;
    D->SelectionTextColor = look->SelectionText;
  }

  // ---- Lookup and completion ----

  // The lookup list again from the items' lookup strings.
  static void UpdateLookupItems(TDropDown* D, int LookupColumn) {
    if (LookupColumn < 0 || D->FItems->Count() == 0) return;
    TStringList* list = D->FLookupItems.get();
    list->BeginUpdate();
    list->Clear();
    for (int i = 0; i < D->FItems->Count(); ++i) list->Add(D->FItems->Items(i)->ColumnText(LookupColumn));
    list->EndUpdate();
  }

  // Backspace in the lookup: a selection goes exactly, else the lookup text loses its last
  // character and the edit shows the rest. True when the lookup text was shortened.
  static bool LookupBackspace(TDropDown* D) {
    if (D->SelLength() == 0) {
      // A whole character goes, all its bytes.
      D->FLookupEntry.resize(static_cast<size_t>(
          PreviousCharBoundary(D->FLookupEntry, static_cast<int>(D->FLookupEntry.size()))));
      D->AssignText(D->FLookupEntry);
      D->SetSelStart(static_cast<int>(D->EditText().size()));
      return true;
    }
    String text = D->EditText();
    const auto start = static_cast<size_t>(std::clamp(D->SelStart(), 0, static_cast<int>(text.size())));
    text.erase(start, static_cast<size_t>(D->SelLength()));
    D->AssignText(text);
    D->SetSelStart(static_cast<int>(D->EditText().size()));
    return false;
  }

  // The text typed before the caret completed from the first lookup string it starts; true when
  // one did (the completed part selected, the choice remembered for the key's release).
  // The lookup list is rebuilt only by EndUpdate: an entry whose item has gone or says
  // otherwise now completes nothing.
  static bool CompleteTyped(TDropDown* D, const String& Typed, int LookupColumn) {
    for (int i = 0; i < D->FLookupItems->Count(); ++i) {
      const String entry = D->FLookupItems->Strings(i);
      // The typed part may take another number of bytes in the entry than typed ("I" for "ı").
      const int covered = LookupMatchLength(entry, Typed, D->MatchCase);
      if (covered < 0) continue;
      if (i >= D->FItems->Count() || D->FItems->Items(i)->ColumnText(LookupColumn) != entry) continue;
      // At most 255 characters of the rest, cut between characters.
      size_t end = static_cast<size_t>(covered);
      for (int n = 0; n < 255 && end < entry.size(); ++n)
        end = static_cast<size_t>(NextCharBoundary(entry, static_cast<int>(end)));
      D->AssignText(Typed + entry.substr(static_cast<size_t>(covered), end - static_cast<size_t>(covered)));
      D->FItemIndex = i;
      D->FItemIdx = i;
      // The choice shows the entry as the list holds it: there the typed part ends at covered.
      D->FItemSel = covered;
      D->FItemChange = true;
      D->SetSelStart(static_cast<int>(Typed.size()));
      D->SetSelLength(static_cast<int>(D->EditText().size() - Typed.size()));
      return true;
    }
    return false;
  }

  // The edit's change notification: the text before the caret completed from the lookup list;
  // when nothing completes it the text stays as typed, the part after the caret kept.
  static void CompleteOrKeep(TDropDown* D, int LookupColumn) {
    const String typed = TypedPart(D);
    if (!typed.empty()) CompleteTyped(D, typed, LookupColumn);
  }

  // The text before the caret.
  static String TypedPart(TDropDown* D) {
    const String text = D->EditText();
    return text.substr(0, static_cast<size_t>(std::clamp(D->SelStart(), 0, static_cast<int>(text.size()))));
  }

  // After the key that completed the text: the completed item becomes the choice, the completed
  // part stays selected.
  static void ChooseCompleted(TDropDown* D) {
    if (!D->FItemChange) return;
    D->SetItemIndex(D->FItemIdx);
    const int length = static_cast<int>(D->EditText().size());
    D->SetSelStart(std::min(D->FItemSel, length));
    D->SetSelLength(length - std::min(D->FItemSel, length));
    D->FItemChange = false;
  }

  // Before the base's key handling: Backspace, Escape and Delete stop the completion and the
  // other keys but Enter restart it; Enter chooses the item whose lookup string the text is
  // (WriteFirst: that string written first) and, with ReturnIsTab, moves on as Tab does.
  static void LookupKeyDown(TDropDown* D, Word& Key, bool WriteFirst) {
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
      D->workmode = false;
    } else if (Key == VK_RETURN) {
      const int i = D->FLookupItems->IndexOf(D->Text());
      if (i >= 0) {
        if (WriteFirst) D->AssignText(D->FLookupItems->Strings(i));
        D->SetItemIndex(i);
        D->Change();
      }
      if (ReturnIsTabOf(D)) {
        PostMessage(D->Handle(), WM_KEYDOWN, VK_TAB, 0);
        Key = 0;
      }
    } else {
      D->workmode = true;
    }
  }

  // After the base's key handling: Escape chooses the item the text is again (none when none).
  static void LookupKeyDownDone(TDropDown* D, Word Key) {
    if (Key == VK_ESCAPE) D->SetItemIndex(D->FLookupItems->IndexOf(D->Text()));
  }

  // Enter with ReturnIsTab moves on instead of ending in the edit.
  static bool ReturnMovesOn(TDropDown* D, char& Key) {
    if (Key != '\r' || !ReturnIsTabOf(D)) return false;
    Key = 0;
    return true;
  }

 private:
  // The two drop-downs hold a few values under different forms (a field or a getter).
  static TColor LineColorOf(TDropDown* D) {
    if constexpr (requires { D->LineColor(); })
      return D->LineColor();
    else
      return D->LineColor;
  }
  static void SetLineColorOf(TDropDown* D, TColor Value) {
    if constexpr (requires { D->SetLineColor(Value); })
      D->SetLineColor(Value);
    else
      D->LineColor = Value;
  }
  static int HeaderHeightOf(TDropDown* D) {
    if constexpr (requires { D->HeaderHeight(); })
      return D->HeaderHeight();
    else
      return D->HeaderHeight;
  }
  static bool ReturnIsTabOf(TDropDown* D) {
    if constexpr (requires { D->ReturnIsTab(); })
      return D->ReturnIsTab();
    else
      return D->ReturnIsTab;
  }
};
