// The desktop's file-type icons and the locale's reading direction, as Qt gives them.
#pragma once

#include <memory>

#include "classlib/Graphic.h"

// The icon the desktop shows for Source, small (16 pixels) or large (32 pixels), with its
// transparency. A whole number picks one of the desktop's kinds of icon (computer, desktop,
// trash, network, drive, folder, file; other numbers the file's); any other name gives the icon
// of the file or folder of that name or, when there is none, of a file of its type.
std::unique_ptr<TGraphic> SystemIcon(const String& Source, bool Large);

// The user's locale reads right to left (Arabic, Hebrew, Persian, ...).
bool LocaleIsRightToLeft();
