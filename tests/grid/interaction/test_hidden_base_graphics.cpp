// A merged block whose base row is hidden (by hand, by a filter, under a contracted node) shows
// its base's check box, radio group, radio button or button in the first cell shown below it;
// one whose base column is hidden, in the first column shown. Keys and the mouse work that
// graphic there exactly as on a base in view: the same change of state, undo step, modified-row
// mark and events, which name the base (its real column, and the real row of a hidden base row).
#include "InteractionFixture.h"

#include <algorithm>
#include <functional>

#include "classlib/Clipbrd.h"
#include "classlib/StringList.h"
#include "grid/base/BaseGridUndoRedo.h"

namespace {

class HiddenBaseGraphics : public InteractionGridTest {
 protected:
  // A fresh grid for each case: the block covers columns 2-3 of rows 4-6, its base is (2, 4).
  void Renew() {
    grid->SetUndoRedo(nullptr);
    delete grid;
    grid = New<TInteractionGrid>(form_.get());
    grid->SetBounds(0, 0, 600, 360);
    grid->SetColCount(6);
    grid->SetRowCount(12);
    grid->SetParent(form_.get());
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    grid->SetOptions(grid->Options() + goEditing);
    grid->ShowModified()->Enabled = true;
    undo.reset(New<TRivGridUndoRedo>(nullptr));
    grid->SetUndoRedo(undo.get());
    grid->SetCells(2, 4, "block");
    grid->MergeCells(2, 4, 2, 3);
    grid->SetFocus();
  }
  void TearDown() override {
    grid->SetUndoRedo(nullptr);
    InteractionGridTest::TearDown();
  }
  std::unique_ptr<TRivGridUndoRedo> undo;
};

TEST_F(HiddenBaseGraphics, KeysAndClicksWorkTheBasesGraphicAsInView) {
  std::vector<String> events;
  const auto at = [](int ACol, int ARow) { return IntToStr(ACol) + "," + IntToStr(ARow); };
  const auto listen = [&] {
    grid->OnCheckBoxChange = [&](TObject*, int c, int r, bool s) { events.push_back("change " + at(c, r) + (s ? " on" : " off")); };
    grid->OnCheckBoxClick = [&](TObject*, int c, int r, bool s) { events.push_back("check " + at(c, r) + (s ? " on" : " off")); };
    grid->OnCheckBoxMouseUp = [&](TObject*, int c, int r, bool s) { events.push_back("check up " + at(c, r) + (s ? " on" : " off")); };
    grid->OnRadioClick = [&](TObject*, int c, int r, int i) { events.push_back("radio " + at(c, r) + " " + IntToStr(i)); };
    grid->OnRadioMouseUp = [&](TObject*, int c, int r, int i) { events.push_back("radio up " + at(c, r) + " " + IntToStr(i)); };
    grid->OnRadioButtonClick = [&](TObject*, int c, int r) { events.push_back("radio button " + at(c, r)); };
    grid->OnButtonClick = [&](TObject*, int c, int r) { events.push_back("button " + at(c, r)); };
  };
  // Where the block shows its graphic: display column 2 always (real column 3 when the base
  // column is hidden), display row 4, or 3 with rows 2 and 4 hidden.
  struct Hiding {
    const char* name;
    std::function<void(TRivErodovOzar&)> hide;
    int row;
  };
  const Hiding hidings[] = {
      {"base in view", [](TRivErodovOzar&) {}, 4},
      {"rows hidden by hand",
       [](TRivErodovOzar& g) {
         g.HideRow(2);
         g.HideRow(4);
       },
       3},
      {"rows hidden by a filter",
       [](TRivErodovOzar& g) {
         for (int r = 1; r < g.RowCount(); ++r) g.SetCells(1, r, r == 2 || r == 4 ? "y" : "x");
         TFilterData* f = g.Filter()->Add();
         f->Column = 1;
         f->Condition = "x";
         g.ApplyFilter();
       },
       3},
      {"rows under contracted nodes",
       [](TRivErodovOzar& g) {
         g.AddNode(1, 2);
         g.AddNode(3, 2);
         g.ContractNode(1);
         g.ContractNode(3);
       },
       3},
      {"base column hidden", [](TRivErodovOzar& g) { g.HideColumn(2); }, 4},
  };
  struct Graphic {
    const char* name;
    std::function<void(TRivErodovOzar&)> add;
    TCellType type;
    Word key;
    std::vector<String> keyEvents, clickEvents;
    bool keyMarks, clickMarks;  // the row marked modified
  };
  const Graphic graphics[] = {
      {"check box", [](TRivErodovOzar& g) { g.AddCheckBox(2, 4, false, false); }, ctCheckBox, VK_SPACE,
       {"change 2,4 on", "check 2,4 on"}, {"change 2,4 on", "check 2,4 on", "check up 2,4 on"}, true, true},
      {"radio group",
       [](TRivErodovOzar& g) {
         TStrings* items = g.CreateRadio(2, 4, 0, 0);
         items->Add("one");
         items->Add("two");
       },
       ctRadio, VK_SPACE, {"radio 2,4 1"}, {"radio up 2,4 1"}, false, false},
      {"radio button", [](TRivErodovOzar& g) { g.AddRadioButton(2, 4, false); }, ctRadioButton, VK_SPACE,
       {"radio button 2,4"}, {"radio button 2,4"}, false, true},
      {"button", [](TRivErodovOzar& g) { g.AddButton(2, 4, 20, 16, "b", haLeft, vaTop); }, ctButton, VK_RETURN,
       {"button 2,4"}, {"button 2,4"}, false, false},
  };
  for (const Graphic& graphic : graphics)
    for (const Hiding& hiding : hidings)
      for (const bool click : {false, true}) {
        SCOPED_TRACE(String(graphic.name) + ", " + hiding.name + (click ? ", click" : ", key"));
        Renew();
        graphic.add(*grid);
        hiding.hide(*grid);
        const int row = hiding.row, realCol = grid->RealColIndex(2);
        ASSERT_TRUE(grid->IsMergedCell(realCol, row));
        const TCellGraphic* shown = grid->ShownCellGraphic(realCol, row);
        ASSERT_NE(shown, nullptr) << "the block shows its base's graphic";
        EXPECT_EQ(shown->CellType, graphic.type);
        if (graphic.type != ctRadio) {
          EXPECT_EQ(grid->Cells(realCol, row), "block");
        }
        listen();
        events.clear();
        if (click) {
          // A radio group's second item, a button's face, anywhere else the cell's first row.
          const TRect cell = grid->CellRect(2, row), button = grid->GetCellButtonRect(2, row);
          TPoint p{cell.Left + 4, cell.Top + 4};
          if (graphic.type == ctRadio) p = TPoint{cell.Left + 20, cell.Top + 26};
          if (graphic.type == ctButton) p = TPoint{button.Left + 3, button.Top + 3};
          ClickAt(p.X, p.Y);
        } else {
          grid->FocusCell(2, row);
          ASSERT_EQ(grid->Col(), 2);
          ASSERT_EQ(grid->Row(), row);
          Press(graphic.key);
        }
        EXPECT_EQ(events, click ? graphic.clickEvents : graphic.keyEvents);
        EXPECT_EQ(grid->IsRowModified(row), click ? graphic.clickMarks : graphic.keyMarks);
        bool state = false;
        switch (graphic.type) {
          case ctCheckBox: {
            EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state) << "kept at the base's real row";
            EXPECT_EQ(undo->Level(), 1);
            // Undone from elsewhere: the block shows the box as it was again.
            grid->FocusCell(4, 8);
            grid->Repainted.clear();
            undo->Undo();
            EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && !state) << "undone";
            const TRect block = grid->CellRect(2, row);
            EXPECT_TRUE(std::any_of(grid->Repainted.begin(), grid->Repainted.end(), [&](const TRect& R) {
              return R.Left < block.Right && block.Left < R.Right && R.Top < block.Bottom && block.Top < R.Bottom;
            })) << "the block repainted";
            break;
          }
          case ctRadio: EXPECT_EQ(grid->Cells(realCol, row), "two"); break;
          case ctRadioButton: EXPECT_TRUE(grid->IsRadioButtonChecked(realCol, row)); break;
          default: break;
        }
        if (graphic.type != ctCheckBox) {
          EXPECT_EQ(undo->Level(), 0) << "no step, as on a base in view";
        }
        for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
      }
}

// The block's base row 4 hidden three ways; the block shows its graphic in display row 4.
using BaseRowHiding = std::pair<const char*, std::function<void(TRivErodovOzar&)>>;
std::vector<BaseRowHiding> BaseRowHidings() {
  return {
      {"by hand", [](TRivErodovOzar& g) { g.HideRow(4); }},
      {"by a filter",
       [](TRivErodovOzar& g) {
         for (int r = 1; r < g.RowCount(); ++r) g.SetCells(1, r, r == 4 ? "y" : "x");
         TFilterData* f = g.Filter()->Add();
         f->Column = 1;
         f->Condition = "x";
         g.ApplyFilter();
       }},
      {"under a contracted node",
       [](TRivErodovOzar& g) {
         g.AddNode(3, 2);
         g.ContractNode(3);
       }},
  };
}

// Checking a whole column, by CheckAll or by the header's check box, checks the box the block
// shows in its hidden base's stead too, and reports it at the base's real row.
TEST_F(HiddenBaseGraphics, CheckingTheColumnChecksTheBoxTheBlockShows) {
  for (const auto& [name, hide] : BaseRowHidings())
    for (const bool header : {false, true}) {
      SCOPED_TRACE(String(name) + (header ? ", header box" : ", CheckAll"));
      Renew();
      grid->MouseActions()->CheckAllCheck = header;
      grid->AddCheckBox(2, 0, false, false);
      grid->AddCheckBox(2, 4, false, false);
      grid->AddCheckBox(2, 9, false, false);
      hide(*grid);
      std::vector<int> changed;
      grid->OnCheckBoxChange = [&](TObject*, int, int r, bool s) {
        if (s) changed.push_back(r);
      };
      if (header) {
        const TRect cell = grid->CellRect(2, 0);
        ClickAt(cell.Left + 4, cell.Top + 4);
      } else {
        grid->CheckAll(2);
        EXPECT_NE(std::find(changed.begin(), changed.end(), 4), changed.end()) << "reported at the base's row";
      }
      bool state = false;
      EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state) << "the block's box";
      EXPECT_TRUE(grid->GetCheckBoxState(2, 9, state) && state) << "a plain row's box";
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    }
}

// A column's check boxes or radio buttons, or one check box on the cell standing in for the
// base, added while the block's base row is hidden: the block gets its graphic at its base, where
// the base's row is kept, as it would in view, and a data box its check text there; the cell
// that stands in for the base shows it.
TEST_F(HiddenBaseGraphics, AddingTheColumnsGraphicsGivesTheBlockItsBase) {
  for (const auto& [name, hide] : BaseRowHidings())
    for (const TCellType type : {ctCheckBox, ctDataCheckBox, ctRadioButton}) {
      for (const bool column : {true, false}) {
        if (type == ctRadioButton && !column) continue;
        SCOPED_TRACE(String(name) + " " + IntToStr(static_cast<int>(type)) + (column ? " column" : " cell"));
        Renew();
        hide(*grid);
        if (type == ctRadioButton) grid->AddRadioButtonColumn(2);
        else if (column) grid->AddCheckBoxColumn(2, true, type == ctDataCheckBox);
        else grid->AddCheckBox(2, 4, true, type == ctDataCheckBox);
        const TCellGraphic* shown = grid->ShownCellGraphic(2, 4);
        ASSERT_NE(shown, nullptr) << "the block shows a graphic";
        EXPECT_EQ(shown->CellType, type);
        bool state = false;
        if (type != ctRadioButton) {
          EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state) << "at the base's real row";
        }
        if (type == ctDataCheckBox) {
          EXPECT_EQ(grid->GetAllCell(2, 4), "Y");
        }
        for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
      }
    }
}

// A text pasted onto the block sets the box it shows, its hidden base's, as on a base in view;
// the block's text stays.
TEST_F(HiddenBaseGraphics, APastedTextSetsTheBoxTheBlockShows) {
  for (const auto& [name, hide] : BaseRowHidings()) {
    SCOPED_TRACE(name);
    Renew();
    grid->AddCheckBox(2, 4, false, false);
    hide(*grid);
    Clipboard()->SetAsText("Y");
    grid->SetSelection(TGridRect{2, 4, 2, 4});
    grid->PasteSelectionFromClipboard();
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state);
    EXPECT_EQ(grid->GetAllCell(2, 4), "block");
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

// Taking a column's check boxes or radio buttons away takes the one the block shows too.
TEST_F(HiddenBaseGraphics, RemovingTheColumnsGraphicsTakesTheOneTheBlockShows) {
  for (const auto& [name, hide] : BaseRowHidings())
    for (const bool radio : {false, true}) {
      SCOPED_TRACE(String(name) + (radio ? ", radio buttons" : ", check boxes"));
      Renew();
      if (radio) grid->AddRadioButtonColumn(2);
      else grid->AddCheckBoxColumn(2, true, true);
      hide(*grid);
      ASSERT_NE(grid->ShownCellGraphic(2, 4), nullptr);
      if (radio) grid->RemoveRadioButtonColumn(2);
      else grid->RemoveCheckBoxColumn(2);
      EXPECT_EQ(grid->ShownCellGraphic(2, 4), nullptr) << "the block shows none";
      EXPECT_FALSE(grid->HasCheckBox(2, 4) || grid->HasRadioButton(2, 4));
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    }
}

// The cell standing in for the hidden base keeps a check box of its own out of sight under the
// block. Removing the boxes of a covered column, or the box of one covered cell, takes the
// block's box (the hidden base's) and leaves that one: split again, the cell shows it.
TEST_F(HiddenBaseGraphics, RemovingACoveredCellsBoxLeavesTheStandInItsOwn) {
  for (const auto& [name, hide] : BaseRowHidings())
    for (const bool column : {true, false}) {
      SCOPED_TRACE(String(name) + (column ? ", column" : ", cell"));
      Renew();
      grid->SplitCells(2, 4);
      grid->AddCheckBox(2, 5, true, false);
      grid->MergeCells(2, 4, 2, 3);
      grid->AddCheckBox(2, 4, false, false);
      hide(*grid);
      const int standIn = grid->DisplRowIndex(5);
      ASSERT_TRUE(grid->HasCheckBox(3, standIn));
      if (column) grid->RemoveCheckBoxColumn(3);
      else grid->RemoveCheckBox(3, standIn);
      EXPECT_EQ(grid->ShownCellGraphic(2, standIn), nullptr) << "the block shows none";
      EXPECT_FALSE(grid->HasCheckBox(3, standIn));
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
      grid->SplitCells(2, standIn);
      bool state = false;
      EXPECT_TRUE(grid->GetCheckBoxState(2, 5, state) && state) << "the stand-in's own box";
    }
}

// Cells pasted in the grid's own format onto a block whose base row is hidden: the box a
// pasted cell carries goes to the base, which the block shows, with its text.
TEST_F(HiddenBaseGraphics, APastedCellGivesItsBoxToTheBlock) {
  for (const auto& [name, hide] : BaseRowHidings()) {
    SCOPED_TRACE(name);
    Renew();
    grid->AddCheckBox(4, 9, true, false);
    hide(*grid);  // real row 9 shows as display row 8
    grid->Navigation()->AllowFmtClipboard = true;
    grid->SetSelection(TGridRect{4, 8, 4, 8});
    grid->CopySelectionToClipboard();
    grid->SetSelection(TGridRect{2, 4, 2, 4});
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(grid->Cells(2, 4), "4:9");
    ASSERT_TRUE(grid->HasCheckBox(2, 4));
    EXPECT_NE(grid->ShownCellGraphic(2, 4), nullptr);
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state);
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

}  // namespace

namespace {

// One graphic put on the cell standing in for the block's hidden base (display row 4, real row
// 5): the block shows it and the cell's readers answer for it, as on a base in view; taken off
// the same cell again, it is gone from the block.
TEST_F(HiddenBaseGraphics, AGraphicPutOnTheStandInIsTheBlocks) {
  struct Kind {
    const char* name;
    std::function<void(TRivErodovOzar&)> add, remove;
    std::function<bool(TRivErodovOzar&)> has;
    TCellType type;
  };
  const Kind kinds[] = {
      {"comment", [](TRivErodovOzar& g) { g.AddComment(2, 4, "note"); }, [](TRivErodovOzar& g) { g.RemoveComment(2, 4); },
       [](TRivErodovOzar& g) {
         String note;
         return g.IsComment(2, 4, note) && note == "note";
       },
       ctComment},
      {"button", [](TRivErodovOzar& g) { g.AddButton(2, 4, 20, 16, "b", haLeft, vaTop); },
       [](TRivErodovOzar& g) { g.RemoveButton(2, 4); }, [](TRivErodovOzar& g) { return g.HasButton(2, 4); }, ctButton},
      {"check box", [](TRivErodovOzar& g) { g.AddCheckBox(2, 4, true, false); }, [](TRivErodovOzar& g) { g.RemoveCheckBox(2, 4); },
       [](TRivErodovOzar& g) {
         bool state = false;
         return g.HasCheckBox(2, 4) && g.GetCheckBoxState(2, 4, state) && state;
       },
       ctCheckBox},
      {"radio button", [](TRivErodovOzar& g) { g.AddRadioButton(2, 4, true); },
       [](TRivErodovOzar& g) { g.RemoveRadioButton(2, 4); },
       [](TRivErodovOzar& g) { return g.HasRadioButton(2, 4) && g.IsRadioButtonChecked(2, 4); }, ctRadioButton},
      {"rating", [](TRivErodovOzar& g) { g.AddRating(2, 4, 5, clRed, clWhite); }, [](TRivErodovOzar& g) { g.RemoveRating(2, 4); },
       [](TRivErodovOzar& g) { return g.HasRating(2, 4); }, ctRating},
      {"formatted progress", [](TRivErodovOzar& g) { g.AddProgressFormatted(2, 4, clRed, clBlack, clWhite, clBlack, "%d", 0, 50); },
       [](TRivErodovOzar& g) { g.RemoveProgress(2, 4); },
       [](TRivErodovOzar& g) {
         const TCellGraphic* shown = g.ShownCellGraphic(2, 4);
         return shown != nullptr && shown->CellText == "%d" && shown->CellErrLen == 50;
       },
       ctProgress},
      {"marker on a check box",
       [](TRivErodovOzar& g) {
         g.AddCheckBox(2, 4, false, false);
         g.AddMarker(2, 4, 1, 2);
       },
       [](TRivErodovOzar& g) { g.RemoveCheckBox(2, 4); },
       [](TRivErodovOzar& g) {
         int from = 0, len = 0;
         g.GetMarker(2, 4, from, len);
         return g.HasCheckBox(2, 4) && from == 1 && len == 2;
       },
       ctCheckBox},
  };
  for (const auto& [how, hide] : BaseRowHidings())
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(String(kind.name) + ", base row hidden " + how);
      Renew();
      hide(*grid);
      ASSERT_EQ(grid->ShownCellGraphic(2, 4), nullptr);
      kind.add(*grid);
      const TCellGraphic* shown = grid->ShownCellGraphic(2, 4);
      ASSERT_NE(shown, nullptr) << "the block shows the graphic";
      EXPECT_EQ(shown->CellType, kind.type);
      EXPECT_TRUE(kind.has(*grid)) << "read back where it was put";
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
      kind.remove(*grid);
      EXPECT_EQ(grid->ShownCellGraphic(2, 4), nullptr) << "taken off the block";
      EXPECT_FALSE(kind.has(*grid));
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    }
}

// A node stays on its own row: made on a row that stands in for a block's hidden base in
// column 0, it is that row's node, not the hidden base's.
TEST_F(HiddenBaseGraphics, ANodeOnTheStandInStaysOnItsRow) {
  Renew();
  grid->SetFixedCols(0);
  grid->MergeCells(0, 7, 1, 3);
  grid->HideRow(7);
  ASSERT_TRUE(grid->IsMergedCell(0, 7));
  grid->AddNode(8, 2);
  EXPECT_TRUE(grid->IsNode(7));
  EXPECT_EQ(grid->GetCellType(0, 7), ctNode);
  for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
}

}  // namespace
