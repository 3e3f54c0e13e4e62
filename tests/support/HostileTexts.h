// Texts that break routines which change letter case, complete, compare, cut, search, highlight
// or escape text on the assumption that one character is one byte, or that a character keeps its
// length in UTF-8 when its case changes. One table for every such routine; each test program
// drives the routines of its own unit family over it:
//   grid/base   (tests/grid/test_html_text_operations.cpp): HilightInHTML, UnHilightInHTML,
//               FindTextFrom, HTMLEncodeText/HTMLDecodeEntities, StripHTMLTags, MaskPassword
//   grid/dropdowns (tests/grid/dropdowns/test_memo_track_bar_drop_downs.cpp,
//               test_detail_drop_down.cpp): LookupStartsWith and LookupMatchLength (the
//               drop-downs' completion and type-ahead), the detail drop-down's completion of a
//               typed upper case, the memo drop-down's summary cut
//   grid/editing (tests/grid/editing/test_cell_advance.cpp, a small table of its own): the
//               grid's key-press type-ahead in the sort column; (test_inplace_edit.cpp)
//               LookupCompletion, the inplace editor's type-ahead from the lookup items
//   memo        (tests/memo/test_dodu_highlighting.cpp): FoldedText, the keyword pass and the
//               start-stop key search over folded text
//   grid/tools  (tests/grid/tools/test_hostile_search.cpp): Search (type-ahead in the sort
//               column), Find with and without fnMatchCase, Replace, HilightInGrid and
//               UnHilightInGrid, the filter conditions and NarrowDown
//   xls        (tests/xls/test_grid_bridge_sheet_objects.cpp): the workbook export's cell texts
//               and its sheet names (the 31-character cut), read back by another reader;
//               (test_sheet_name_list.cpp, test_xls_file_sheets.cpp) the sheet-name list's
//               31-character cut, the compare that refuses another spelling of a name in add
//               and rename, and sheet names saved and read back by xlrd
//   app        (tests/app/test_round_trips.cpp): the row and column titles of the program's
//               Excel save
// Typed and pasted text, handled as it arrives one byte at a time (tests/support/WholeCharTyping.h
// types it through the real key path: key down, one WM_CHAR per byte, key up):
//   grid/editing (tests/grid/editing/test_hostile_typing.cpp): the inplace editor's character
//               filter (WM_CHAR) of every plain editor type - edNormal, edPassword, edNumeric,
//               edPositiveNumeric, edFloat, edPositiveFloat, edCapital, edUpperCase, edLowerCase,
//               edMixedCase, edValidChars - with and without LengthLimit, its paste (WM_PASTE),
//               Backspace, the edit masks (TCustomMaskEdit KeyPress and Paste), and the text it
//               reports while typing (Change: OnEditChange)
//   grid/dropdowns (tests/grid/dropdowns/test_hostile_drop_down_typing.cpp): the drop-down
//               edit's typed-text rules (HandleChar, EditTypeChar, EditDeleteKey) and its paste
//               (HandlePaste) for every TDropDownEditType, with and without MaxLength; the memo
//               drop-down's summary (typing into the memo's first line) and its pop-up memo
//               (TCustomMemo KeyPress), both also pasted (the summary's WM_PASTE, the pop-up
//               memo's view) and given a word the input method commits at once into their views
//   grid/editing (test_hostile_typing.cpp) the grid's special editors: the spin edits
//               (edSpinEdit, edFloatSpinEdit: TZirSpinEdit's WM_CHAR), the combo edit and list
//               (edComboEdit with and without a limit, edComboList's type-ahead:
//               TCustomComboBox KeyPress), the edits with a button (edEditBtn, edUnitEditBtn,
//               and the number ones edNumericEditBtn, edFloatEditBtn: TGridEditBtn HandleChar),
//               with the text each reports while typing (OnEditChange); and the character
//               that opens a special editor when typed on the grid (ShowSpecialEditor and the
//               edit link's show: the start character handed to the editor that opened)
//   grid/editing (test_hostile_typing.cpp) characters the input method composes into the
//               inplace editor's line edit (its input-method commit, through the character
//               filter of edNormal, edUpperCase, edLowerCase, edNumeric, edFloat, edValidChars)
//               and, with no editor open, onto the grid's own view, as is a key that types a
//               character of several bytes itself: the editor of every type that opens on a
//               typed character opens with the whole character, or the whole word committed,
//               as its first text (the view's character delivery: DeliverTypedText, then
//               ShowSpecialEditor, and TCustomComboBox KeyPress with a view)
//   grid/editing (test_hostile_typing.cpp) the fixed-cell edit (TGridTransEdit: the class
//               library's edit typing, TCustomEdit KeyPress, and its paste through the line edit
//               it shows), with the text it reports (OnChange) and writes (OnCellValidate, Cells)
//   grid/tools  (tests/grid/tools/test_hostile_search.cpp): the search footer's find box
//               (TRetEdit typing, the search it starts: SearchEditChange, OnSearchEditChange)
//               and the filter drop list (TDropList KeyPress: typed characters, then Enter)
//   grid/dropdowns (test_hostile_drop_down_typing.cpp) the calculator drop-down's keys with the
//               keypad closed and open (its WM_CHAR: HandleKeyPress, PopupKeyPress); the
//               multi-column drop-down's lookup of text typed into its pop-up list
//               (ControlKeyPress, DoLookup) and its completion of text typed into the edit; the
//               colour picker's typed search, focused and open (HandleListKey, HandleListChar:
//               a colour's name as it shows, characters without a key code of their own too);
//               the image picker's typed search, focused and open, typed and committed by the
//               input method (HandleListKey, HandleListChar); the detail drop-down's search in
//               its open list (HandleListChar: nothing reaches the edit) and its completion of
//               text typed or committed by the input method into the edit
//   grid        (tests/grid/test_spin_edit.cpp): the spin edit of every TZirSpinType, a refused
//               character refused whole with one beep (its WM_CHAR), on a shown form also typed
//               through the key path, composed by the input method into its view (one character
//               or a word at once) and pasted through its view (none with the editor disabled)
//   memo        (tests/memo/test_vava_dodu.cpp): TVavaDoduControl's typed characters (KeyPress)
//               and Backspace, and the characters the input method composes into its view, one
//               at a time and a word at once (the memo control has no paste)
//   grid/dropdown (tests/grid/dropdown/test_grid_drop_down.cpp): the grid drop-down's lookup of
//               text typed into its pop-up (ControlKeyPress, DoLookup), narrowing down and
//               looking up
// Every result must be valid UTF-8 with every character whole, and nothing the routine should
// keep may be lost.
#pragma once

#include <string>
#include <vector>

#include "classlib/SysUtils.h"

struct THostileText {
  const char* Name;  // what the entry tests, for failure messages
  String Text;       // UTF-8
  String Needle;     // a part of Text to look for (in the case Text has it)
};

// Text of exactly N bytes: ASCII filler, then Tail, so a cut at N - 1 (or at N) lands inside
// Tail's first multibyte character.
inline String HostileFilled(size_t N, const String& Tail) { return String(N - Tail.size(), 'a') + Tail; }

inline const std::vector<THostileText>& HostileTexts() {
  static const std::vector<THostileText> table = {
      {"dotless i (upper case is 1 byte shorter)", "kıyı ılık", "ılık"},
      {"dotted capital I (lower case grows)", "İstanbul İzmir", "İzmir"},
      {"sharp s (upper case is SS)", "Straße groß", "groß"},
      {"title-case digraph", "ǅemal ǆ ǄX", "ǆ"},
      {"ff ligature (upper case is FF)", "eﬀort oﬀ", "oﬀ"},
      {"supplementary plane emoji", "smile 😀 here", "😀"},
      {"supplementary plane letter with case (Deseret)", "𐐀𐐨 𐐨𐐀", "𐐨𐐀"},
      {"combining marks", "cafe\xCC\x81 ne\xCC\x83o", "e\xCC\x81"},
      {"right-to-left text", "שלום עולם مرحبا", "עולם"},
      {"entities", "&lt;b&gt; &amp; &quot;q&quot; &#39;s&#39; a&nbsp;b", "&amp;"},
      {"ampersand, quotes and a closing angle", "a & b \"q\" c>d", "b \"q\" c>"},
      {"255 bytes, a 2-byte character on the cut", HostileFilled(256, "é"), "é"},
      {"256 bytes, a 3-byte character straddling 255/256", HostileFilled(257, "€"), "€"},
      {"256 bytes, a 4-byte character straddling 255/256", HostileFilled(258, "😀"), "😀"},
  };
  return table;
}
