/*
 * Reads a cell's leading number as a real or an integer, raising EOverflow whenever that number
 * exceeds a double's range.
 */
#include "analysis/common/CellNumber.h"

#include "classlib/Math.h"
#include "classlib/SysUtils.h"

double CellReal(std::string_view Text) {
  const String text(Text);
  if (!LeadingRealFits(text)) RaiseOverflow();
  return LeadingReal(text);
}

Integer CellInteger(std::string_view Text, bool& Fits) {
  const String text(Text);
  if (!LeadingRealFits(text)) RaiseOverflow();
  Integer value = 0;
  Fits = TryLeadingInt(text, value);
  return value;
}

// Fits is thrown away here, so an Integer overflow passes silently, returning the digits read
// before it.
Integer CellInteger(std::string_view Text) {
  bool fits = true;
  return CellInteger(Text, fits);
}
