#include "xls/vavUSheetNameList.h"

#include "classlib/SysUtils.h"
#include "xls/vavUBiffStrings.h"
#include "xls/vavUWbkMessages.h"
#include "xls/vavXlsMessages.h"

namespace {
WideString NumberText(Integer n) {
  WideString text;
  for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

// Name order: shorter names first, equal lengths by upper-cased code units.
int CompareNames(const WideString& a, const WideString& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  WideString ua = UpperCaseText(a), ub = UpperCaseText(b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

[[noreturn]] void Duplicated(const WideString& name) { RaiseXls(XlsMsg::DuplicatedSheetName, {WideToUtf8(name)}); }
}  // namespace

WideString TWideContainer::FullName() const { return n == 0 ? S : S + NumberText(n); }

bool TSheetNameList::FindFullString(const WideString& S, Integer& Index) const {
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    Integer mid = (lo + hi) / 2;
    int c = CompareNames(FList[mid]->FullName(), S);
    if (c == 0) {
      Index = mid;
      return true;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  Index = lo;
  return false;
}

void TSheetNameList::Add(const WideString& aName, bool CaseVariants) {
  Integer index;
  if (FindFullString(aName, index)) {
    if (!CaseVariants) Duplicated(aName);
    for (const auto& item : FList)
      if (item->FullName() == aName) Duplicated(aName);
  }
  FList.insert(FList.begin() + index, std::make_unique<TWideContainer>(TWideContainer{aName, 0}));
}

WideString TSheetNameList::AddUniqueName(const WideString& aName) {
  // The lowest free number: the bare name when no sheet uses it, else aName1, aName2, ... A
  // number freed by a deleted sheet is handed out again, and names that another root already
  // spells ("Sheet" numbered 1 and a bare "Sheet1") are stepped over.
  TWideContainer item{aName, 0};
  Integer index = 0;
  while (FindFullString(item.FullName(), index)) ++item.n;
  FList.insert(FList.begin() + index, std::make_unique<TWideContainer>(item));
  return item.FullName();
}

void TSheetNameList::DeleteSheet(const WideString& SheetName) {
  Integer index;
  if (!FindFullString(SheetName, index)) Duplicated(SheetName);
  FList.erase(FList.begin() + index);
}

void TSheetNameList::Rename(const WideString& OldName, const WideString& NewName) {
  if (OldName == NewName) return;
  Integer oldIndex, newIndex;
  if (!FindFullString(OldName, oldIndex)) Duplicated(OldName);
  if (CompareNames(OldName, NewName) == 0) {
    // Only the letter case changes: the item keeps its place. A file of another writer may
    // hold another spelling of the same name beside it, which the new one would repeat.
    Integer alike = 0;
    for (Integer i = 0; i < Count(); ++i)
      if (CompareNames(FList[i]->FullName(), NewName) == 0) {
        ++alike;
        if (FList[i]->FullName() == OldName) oldIndex = i;
      }
    if (alike > 1) Duplicated(NewName);
    *FList[oldIndex] = TWideContainer{NewName, 0};
    return;
  }
  if (FindFullString(NewName, newIndex)) Duplicated(NewName);
  for (Integer i = 0; i < Count(); ++i)
    if (FList[i]->FullName() == OldName) oldIndex = i;
  FList.erase(FList.begin() + oldIndex);
  Add(NewName);
}

WideString TSheetNameList::MakeValidSheetName(const WideString& aName) {
  // 31 characters: a surrogate pair counts as one and is never cut in half.
  size_t end = 0;
  for (int chars = 0; chars < 31 && end < aName.size(); ++chars)
    end += IsHighSurrogate(aName[end]) && end + 1 < aName.size() && IsLowSurrogate(aName[end + 1]) ? 2 : 1;
  WideString name = aName.substr(0, end);
  // A lone half of a pair is no character: no reader takes it in a sheet name.
  MendLoneSurrogates(name);
  for (char16_t& c : name) {
    if (c == u'/' || c == u'\\' || c == u'?' || c == u'[' || c == u']' || c == u'*') c = u'_';
    else if (c == u':') c = u'.';
  }
  return name;
}
