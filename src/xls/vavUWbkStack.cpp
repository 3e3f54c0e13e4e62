/*
 * Pushes, pops and peeks over vectors with a separate count, so popped slots stay allocated and
 * are reused by later pushes. Pop and Peek check the count before indexing and raise on an empty
 * stack. Operand text is kept as a list of pieces, joined once by Text.
 */
#include "xls/vavUWbkStack.h"

#include "xls/vavXlsMessages.h"

namespace {
// Grows by ten entries when full.
template <class T>
void PushInto(std::vector<T>& List, Integer& Count, T Item) {
  // Count, not the vector size, marks the top: with 10 slots and Count 10, the vector grows to 20
  // and the item goes into slot 10.
  if (Count >= static_cast<Integer>(List.size())) List.resize(List.size() + 10);
  List[static_cast<size_t>(Count++)] = std::move(Item);
}
}  // namespace

void TStringStack::Push(const WideString& S) { PushInto(FList, FListCount, S); }

WideString TStringStack::Pop() {
  if (FListCount <= 0) RaiseXls(XlsMsg::StringStackEmpty);
  // The slot keeps a moved-from string until a later push overwrites it.
  return std::move(FList[static_cast<size_t>(--FListCount)]);
}

const WideString& TStringStack::Peek() const {
  if (FListCount <= 0) RaiseXls(XlsMsg::StringStackEmpty);
  return FList[static_cast<size_t>(FListCount - 1)];
}

TFormulaText& TFormulaText::operator+=(WideString S) {
  if (S.empty()) return *this;
  FSize += S.size();
  FPieces.push_back(std::move(S));
  return *this;
}

TFormulaText& TFormulaText::operator+=(TFormulaText&& S) {
  FSize += S.FSize;
  // splice relinks S's pieces without copying and leaves S empty, so its size is zeroed to match.
  FPieces.splice(FPieces.end(), S.FPieces);
  S.FSize = 0;
  return *this;
}

void TFormulaText::Prepend(WideString S) {
  if (S.empty()) return;
  FSize += S.size();
  FPieces.push_front(std::move(S));
}

WideString TFormulaText::Text() const {
  WideString text;
  // Reserving the summed size lets the join allocate once.
  text.reserve(FSize);
  for (const WideString& piece : FPieces) text += piece;
  return text;
}

void TFormulaStack::Push(TFormulaText S) {
  PushInto(FList, FListCount, std::move(S));
  // Pending white space was read before the item just pushed, so it is dropped here.
  FmSpaces.clear();
  FmPreSpaces.clear();
  FmPostSpaces.clear();
}

TFormulaText TFormulaStack::Pop() {
  if (FListCount <= 0) RaiseXls(XlsMsg::StringStackEmpty);
  return std::move(FList[static_cast<size_t>(--FListCount)]);
}

const TFormulaText& TFormulaStack::Peek() const {
  if (FListCount <= 0) RaiseXls(XlsMsg::StringStackEmpty);
  return FList[static_cast<size_t>(FListCount - 1)];
}

void TWhiteSpaceStack::Push(const TWhiteSpace& W) { PushInto(FList, FListCount, W); }

TWhiteSpace TWhiteSpaceStack::Pop() {
  if (FListCount <= 0) RaiseXls(XlsMsg::StringStackEmpty);
  return FList[static_cast<size_t>(--FListCount)];
}

const TWhiteSpace& TWhiteSpaceStack::Peek() const {
  // Unlike Pop, an empty stack here raises the white-space message.
  if (FListCount <= 0) RaiseXls(XlsMsg::WhiteSpaceStackEmpty);
  return FList[static_cast<size_t>(FListCount - 1)];
}
