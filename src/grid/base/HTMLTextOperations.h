// String operations on cell texts written in the grid's HTML subset that do not draw: entity
// coding, plain and visible text, highlighting search matches and removing the highlights,
// and reading and rewriting the embedded <CONTROL ...> tags that the grid edits in place.
//
// Positions are 1-based byte positions. Entity characters are UTF-8 (the program's code page).
#pragma once

#include <functional>

#include "classlib/SysUtils.h"

String HTMLEncodeText(const String& S);
String HTMLEncodeSpaces(const String& S);
// Entities decoded in one pass: "&amp;quot;" gives "&quot;", so decoding undoes encoding.
String HTMLDecodeEntities(const String& S);

// One named entity and the character (UTF-8) it stands for.
struct THTMLEntity {
  const char* Entity;
  const char* Char;
};
// One left-to-right pass over S: at each "&" the first entity of the table that starts there
// becomes its character and the scan goes on after it, so a character put in never starts
// another entity. IgnoreCase compares ASCII letters without regard to case.
String DecodeEntityTable(const String& S, const THTMLEntity* Table, size_t Count, bool IgnoreCase);
// <BR> and <HR> (any case) become CR LF; every other tag is dropped; entities stay.
String HTMLToPlainText(const String& S);
// The visible text: every tag removed.
String StripHTMLTags(const String& S);
// Position in Html of its N-th visible character (length + 1 just past the end); 0 beyond.
int VisibleToHTMLPos(const String& Html, int N);
// Position of the first match of Search after the first Start characters of Text; 0 when none.
int FindTextFrom(const String& Search, const String& Text, int Start, bool CaseSensitive, int& Pos);
// Every match of Search in the visible text wrapped in <Tag> ... </Tag>.
String HilightInHTML(const String& Html, const String& Search, const String& Tag, bool CaseSensitive);
// The same with the caller saying whether Html already holds tags of an earlier highlight or
// mark (a cell knows it; the text alone cannot tell them from a user's own "<e>"): when not, the
// text's angles are escaped, a highlight or mark tag of its own with them.
String HilightInHTML(const String& Html, const String& Search, const String& Tag, bool CaseSensitive, bool Tagged);
String UnHilightInHTML(const String& Html, const String& Tag);
// The text as it was before the grid highlighted or marked it (S itself when it holds neither):
// what a search compares, so that the angles a highlight wrote as references are still found.
String WithoutHighlights(const String& S);
// Whether S holds a highlight or mark tag ("<hi>", "</hi>", "<e>", "</e>", any case).
bool HoldsHighlightOrMark(const String& S);
// Map applied to the text of Html. A text that holds a highlight or mark is mapped run by run
// between its tags and its escaped angles, which stay as they are, so that the highlights and
// marks can still be taken out after the text changed; any other text is mapped whole.
String MapHighlightedTextRuns(const String& Html, const std::function<String(const String&)>& Map);
// The character reference of an angle that starts at At (0-based): "&#", any number of zeros and
// "60;" ('<') or "62;" ('>'); 0 when none starts there. Length is its length, Zeros the number of
// its leading zeros.
char AngleReferenceAt(const String& S, size_t At, size_t& Length, size_t& Zeros);

// The attributes of one <CONTROL ...> tag.
struct THTMLControl {
  String Type, ID, Value, Width, Height, Prop, MaxLen;
};
THTMLControl ParseHTMLControlTag(const String& Tag);
String MaskPassword(const String& S);
bool HasHTMLControls(const String& S);
// The ID of the first edit-type control after the control named ID (from the start when ID is
// empty); "" when none.
String NextHTMLEditControlID(const String& S, const String& ID);
String ClearHTMLRadioControls(const String& S);
String GetHTMLControlProp(const String& S, const String& ID);
int GetHTMLControlMaxLen(const String& S, const String& ID);
// Rewrites the VALUE of the control with this ID; false, S unchanged, when there is none.
bool SetHTMLControlValue(String& S, const String& ID, const String& NewValue);

// Replaces the first occurrence of Old (letter case ignored) by New.
bool ReplaceFirstNoCase(const String& Old, const String& New, String& S);
// The byte value of two hexadecimal digits ("1F" -> 31); 0 when the pair is not hexadecimal.
int HexByteValue(const String& Pair);
