/*
 * Walks sector chains through the regular and mini allocation tables, raising the invalid-file
 * error on any sector that is out of range or met twice.
 */
#include "xls/vavUOle2FAT.h"

#include <algorithm>

#include "xls/vavUOle2Directory.h"

using namespace Ole2;

namespace {

[[noreturn]] void Invalid() { RaiseXls(XlsMsg::ExcelInvalid); }

}  // namespace

std::vector<Integer> TOle2FAT::FollowChain(Integer Start, Int64 Needed, bool UntilEnd, Int64 SectorCount) const {
  std::vector<Integer> chain;
  // A fixed count above the number of sectors cannot be met without a repeat, so it fails before
  // the walk.
  if (!UntilEnd && (Needed < 0 || Needed > SectorCount)) Invalid();
  std::vector<bool> seen(static_cast<size_t>(std::max<Int64>(SectorCount, 0)), false);
  Integer s = Start;
  while (UntilEnd ? s != ENDOFCHAIN : static_cast<Int64>(chain.size()) < Needed) {
    if (s < 0 || s >= SectorCount || static_cast<size_t>(s) >= Entries.size() || seen[static_cast<size_t>(s)]) Invalid();
    seen[static_cast<size_t>(s)] = true;
    chain.push_back(s);
    s = Entries[static_cast<size_t>(s)];
  }
  return chain;
}

std::vector<Integer> TOle2MiniFAT::FollowChain(Integer Start, Int64 Needed, Int64 Limit) const {
  // Clipped to the table's size, so every index that passes the range check lies inside Entries.
  Limit = std::min<Int64>(static_cast<Int64>(Entries.size()), Limit);
  if (Needed < 0 || Needed > Limit) Invalid();
  std::vector<Integer> chain;
  std::vector<bool> seen(static_cast<size_t>(std::max<Int64>(Limit, 0)), false);
  Integer m = Start;
  while (static_cast<Int64>(chain.size()) < Needed) {
    if (m < 0 || m >= Limit || seen[static_cast<size_t>(m)]) Invalid();
    seen[static_cast<size_t>(m)] = true;
    chain.push_back(m);
    m = Entries[static_cast<size_t>(m)];
  }
  return chain;
}
