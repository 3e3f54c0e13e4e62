// Settings texts the program did not write: numbers past the grid's rows and columns, negative,
// 2^31 and past, of ten digits and more, empty fields, missing separators, duplicated keys and
// texts of a megabyte. One table for every routine that reads a settings text or file back,
// driven from tests/grid/exchange/test_hostile_settings.cpp:
//   TSortSettings::LoadFromString (one column, and "i;" with the sort-index list), which runs
//       TSortIndexList::LoadFromString, QSort and QSortIndexed; also on a grid whose merged
//       block over several rows refuses every sort (the text is then refused whole)
//   TIntList::SetStrValue (the list text a cell's integer list is kept as)
//   StringToColumnStates (the column arrangement as one string), also of 255 to 514 columns
//       (past the 512 that can be hidden) and on a grid with a merged block over two columns
//       and a hidden column
//   LoadColSizes and LoadColPositions, from an INI file and from the registry store, also on
//       the grid with the merged block and the hidden column
//   LoadVisualProps (the looks' key=value file)
//   LoadPrintSettings (a section of an INI file)
//   TMemIniFile and TRegistry themselves, which the INI readers above read through
// The grid has no filter settings text and reads no property stream: its drop-downs and the
// grid are built in code, so no form stream reader exists to be driven.
// What each must do with every entry: apply what is valid, or refuse with the grid exactly as
// it was, the column order it keeps being the one it shows; raise nothing but its stated refusal (EConvertError for a malformed or impossible
// number, the sort settings' own "Invalid sort settings specifier", the registry's
// ERegistryException for a value of another type); allocate nothing in proportion to a number
// it reads; and take one megabyte of text in time proportional to it.
#pragma once

#include <string>
#include <vector>

#include "classlib/SysUtils.h"

struct THostileSettingNumber {
  const char* Name;
  const char* Text;
};

inline const std::vector<THostileSettingNumber>& HostileSettingNumbers() {
  static const std::vector<THostileSettingNumber> table = {
      {"past the grid's columns and rows", "99"},
      {"minus one", "-1"},
      {"negative", "-7"},
      {"2^31 - 1", "2147483647"},
      {"2^31", "2147483648"},
      {"-2^31", "-2147483648"},
      {"ten digits", "9999999999"},
      {"twenty digits", "99999999999999999999"},
      {"hex of 2^31", "$80000000"},
      {"empty", ""},
      {"a blank", " "},
      {"a sign alone", "-"},
      {"a letter", "x"},
      {"zero", "0"},
      {"65536", "65536"},
      {"2^53 + 1", "9007199254740993"},
      {"minus zero", "-0"},
      {"a plus sign", "+5"},
      {"an exponent", "1e3"},
      {"C hex", "0x10"},
      {"a trailing blank", "5 "},
      {"full-width digits", "\xEF\xBC\x91\xEF\xBC\x92"},
      {"NaN", "NaN"},
      {"infinity", "inf"},
  };
  return table;
}

// Unit repeated to one megabyte or just past it.
inline String HostileMegabyte(const String& Unit) {
  String out;
  out.reserve((1u << 20) + Unit.size());
  while (out.size() < (1u << 20)) out += Unit;
  return out;
}
