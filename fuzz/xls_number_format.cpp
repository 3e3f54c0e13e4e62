// Number formats as a workbook stores them, rendered. The first byte picks the kind of value
// (a number, a date, an integer, a currency, a text) and the 1904 date system; the next eight
// bytes are the value; the rest is the format text. Rendering never raises, and its text grows
// no faster than the format: each character of a format shows at most a number's digits or a
// date's long form.
#include <cstring>

#include "FuzzTarget.h"
#include "classlib/SysUtils.h"
#include "xls/vavUWbkNumberFormat.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  if (Size < 9) return;
  double x = 0;
  std::memcpy(&x, Data + 1, sizeof x);
  const String format(reinterpret_cast<const char*>(Data) + 9, Size - 9);
  Variant value;
  switch (Data[0] % 5) {
    case 0: value = Variant(x); break;
    case 1: value = Variant::FromDate(x); break;
    case 2: value = Variant(static_cast<Integer>(Data[1] | Data[2] << 8) - 30000); break;
    case 3: value = Variant::FromCurrency(x); break;
    default: value = Variant(u"text \u00E9"); break;
  }
  Integer color = -1;
  bool hasDate = false, hasTime = false;
  const String text = FormatCellValueEx(value, format, (Data[0] & 0x80) != 0, color, hasDate, hasTime);
  if (text.size() > 512 * (format.size() + 1)) __builtin_trap();
  FormatHasDateTime(format, hasDate, hasTime);
}
