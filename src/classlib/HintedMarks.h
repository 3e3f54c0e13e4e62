// Marks over and under letters that the hinted, unsmoothed rendering of a small font drops.
//
// Canvas text is drawn hinted and without antialiasing. At some sizes the hinting of a font
// squeezes a small mark to nothing: the bold 11 px sans-serif title font draws the capital
// I with a dot above exactly as the bare I, and at 6-9 px the small i with an acute, grave or
// circumflex as the bare dotted i. Such a mark is drawn again from the letter's outline, one
// pixel clear of the hinted letter (of the stem of a small i or j, whose mark takes the dot's
// place), so the letter stays the one the text holds.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

// Draws, with the painter's pen colour, the marks the font's rendering drops from the letters
// of Text (a letter with its marks in one character, or followed by combining marks) drawn with
// its baseline starting at Origin (x, baseline y). Nothing is drawn for a text whose letters
// all keep their marks, nor on a device that receives outlines (a printer, a PDF file).
void DrawDroppedMarks(QPainter* Painter, const QFont& Font, QPoint Origin, const QString& Text);
