// The rule of every dialog that checks its typed values again when it closes, however it closes
// (its close box too):
//   - the dialog's check runs as its use button runs it, showing the first failing check's message;
//   - a value that cannot be read at all (a number beyond a double's range raises EOverflow,
//     "Floating point overflow.") fails the check, its error shown once in the error box, as
//     the use button shows it;
//   - a failing check shows "Resetting defaults!" and brings back the defaults;
//   - nothing raises out of the close: an error while the defaults are computed again is shown
//     once, and the dialog closes all the same, so the form below it is usable again.
#pragma once

#include <functional>

class TCustomForm;

void CheckValuesOnClose(TCustomForm* Dialog, const std::function<bool()>& Check,
                        const std::function<void()>& ResetDefaults);
