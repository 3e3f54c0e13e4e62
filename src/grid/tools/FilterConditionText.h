// The filter condition that matches a text as text, for conditions made from typed or listed
// texts.
#pragma once

#include "classlib/Types.h"

// "!", "<", ">" and the double quote, which quotes cannot hold, stand for any one character
// ("?"), and the whole is quoted when it holds a space or an operator.
String FilterConditionOfText(const String& Text);
