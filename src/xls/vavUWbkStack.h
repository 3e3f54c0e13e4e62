// The stacks of the formula converters: texts of the operands met so far (with the white space
// waiting to be written before the next item) and the white space read before each token.
#pragma once

#include <list>
#include <vector>

#include "classlib/Types.h"

class TStringStack {
 public:
  virtual ~TStringStack() = default;
  virtual void Push(const WideString& S);
  // Both raise "String Stack is empty" on an empty stack.
  WideString Pop();
  const WideString& Peek() const;
  Integer Count() const { return FListCount; }
  bool AtLeast(Integer N) const { return FListCount >= N; }

 protected:
  std::vector<WideString> FList;
  Integer FListCount = 0;
};

// The text of one operand as a chain of pieces: appending, prepending and joining cost the
// same however long the texts are, so that a formula's text is built in time proportional to
// its length (a parenthesis around an operand would otherwise copy all of it).
class TFormulaText {
 public:
  TFormulaText() = default;
  TFormulaText(WideString S) { *this += std::move(S); }
  TFormulaText& operator+=(WideString S);
  // Takes over the pieces of S.
  TFormulaText& operator+=(TFormulaText&& S);
  void Prepend(WideString S);
  WideString Text() const;

 private:
  std::list<WideString> FPieces;
  size_t FSize = 0;
};

// Operand texts with the pending white space: before the next item, before a "(" and before a
// ")". Every push clears all three. Its items are operand texts rather than plain strings.
class TFormulaStack {
 public:
  void Push(TFormulaText S);
  // Both raise "String Stack is empty" on an empty stack.
  TFormulaText Pop();
  const TFormulaText& Peek() const;
  Integer Count() const { return FListCount; }
  bool AtLeast(Integer N) const { return FListCount >= N; }

  WideString FmSpaces;
  WideString FmPreSpaces;
  WideString FmPostSpaces;

 private:
  std::vector<TFormulaText> FList;
  Integer FListCount = 0;
};

// White space read before a token: how many characters and of which kind (0 before an
// operand or operator, 2 before "(", 4 before ")").
struct TWhiteSpace {
  Byte Count = 0;
  Byte Kind = 0;
};

class TWhiteSpaceStack {
 public:
  void Push(const TWhiteSpace& W);
  // Raises "String Stack is empty" on an empty stack.
  TWhiteSpace Pop();
  // Raises "WhiteSpace Stack is empty" on an empty stack.
  const TWhiteSpace& Peek() const;
  Integer Count() const { return FListCount; }
  bool AtLeast(Integer N) const { return FListCount >= N; }

 private:
  std::vector<TWhiteSpace> FList;
  Integer FListCount = 0;
};
