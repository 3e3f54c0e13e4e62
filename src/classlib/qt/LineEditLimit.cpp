#include "classlib/qt/LineEditLimit.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

namespace LineEditLimit {

namespace {
// Characters of Text[From, To), a pair of surrogates counting once.
int CharCount(const QString& Text, qsizetype From, qsizetype To) {
  int count = 0;
  for (qsizetype i = From; i < To; ++i)
    if (!(Text[i].isLowSurrogate() && i > From && Text[i - 1].isHighSurrogate())) ++count;
  return count;
}
}  // namespace

int ViewMaxLength(int Limit) {
  // The view's own default when there is no limit.
  if (Limit <= 0) return 32767;
  return static_cast<int>(std::min<long long>(2LL * Limit, std::numeric_limits<int>::max()));
}

QString Kept(const QString& Before, const QString& After, int Limit, int& Caret) {
  qsizetype end = std::clamp<qsizetype>(Caret, 0, After.size());
  // What follows the caret is the rest of the text before the edit; when it is not (the view
  // placed its caret elsewhere), the edit ends where the two texts start to agree from the end.
  if (!Before.endsWith(QStringView(After).mid(end))) {
    qsizetype same = 0;
    while (same < Before.size() && same < After.size() && Before[Before.size() - 1 - same] == After[After.size() - 1 - same])
      ++same;
    end = After.size() - same;
  }
  const qsizetype suffix = After.size() - end;
  qsizetype from = 0;
  while (from < end && from < Before.size() - suffix && Before[from] == After[from]) ++from;
  if (from > 0 && After[from - 1].isHighSurrogate()) --from;  // a character put in is whole
  const int outside = CharCount(After, 0, from) + CharCount(After, end, After.size());
  const long long room = Limit > 0 ? static_cast<long long>(Limit) - outside : std::numeric_limits<long long>::max();
  qsizetype taken = from;
  for (long long chars = 0; taken < end && chars < room; ++chars) {
    const qsizetype width = After[taken].isHighSurrogate() && taken + 1 < end && After[taken + 1].isLowSurrogate() ? 2 : 1;
    if (After[taken].isSurrogate() && width == 1) break;  // half a character is none
    taken += width;
  }
  Caret = static_cast<int>(taken);
  if (taken == end) return After;
  return After.left(taken) + After.mid(end);
}

bool Keep(QLineEdit* View, const QString& Before, int Limit) {
  const QString after = View->text();
  int caret = View->cursorPosition();
  const QString kept = Kept(Before, after, Limit, caret);
  if (kept == after) return false;
  QSignalBlocker block(View);
  View->setText(kept);
  View->setCursorPosition(caret);
  return true;
}

}  // namespace LineEditLimit
