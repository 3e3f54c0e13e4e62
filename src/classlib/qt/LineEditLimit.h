// The length limit of an edit counts characters; the window system's own line edit counts its
// maximum length in units of its text, of which a character outside the basic plane (an emoji)
// takes two. Its view gets room for the limit's characters whatever their width, and what the
// view puts in by itself (typing, an input method's commit, a paste, a drop) is cut after the
// last character that fits whole: one that does not fit is refused whole, never split.
#pragma once

#include <QString>

class QLineEdit;

namespace LineEditLimit {

// The view's own maximum length for a limit of Limit characters (0 or less: no limit).
int ViewMaxLength(int Limit);

// After, the text an edit of the view made out of Before, with the characters it put in
// before Caret (a UTF-16 position of After) kept as far as Limit characters allow, whole.
// Caret moves to the end of the kept part. Limit 0 or less keeps every whole character.
QString Kept(const QString& Before, const QString& After, int Limit, int& Caret);

// Applies Kept to what View's own edit just made out of Before: true when it cut, with the
// view's text and caret set (without signals) to the kept text.
bool Keep(QLineEdit* View, const QString& Before, int Limit);

}  // namespace LineEditLimit
