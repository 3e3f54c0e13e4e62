// A message from the window system handed to a control: through the window procedure of a
// windowed control (which shows an error itself), else through the control's own procedure
// with an escaping error shown in the application's error box. False when it failed so.
#pragma once

#include <exception>

#include "classlib/Controls.h"
#include "classlib/Forms.h"

inline bool DeliverControlMessage(TControl* Control, TMessage& Message) {
  if (auto* win = dynamic_cast<TWinControl*>(Control)) {
    win->MainWndProc(Message);
    return true;
  }
  try {
    Control->WndProc(Message);
  } catch (const std::exception& e) {
    Application->HandleException(Control, e);
    return false;
  }
  return true;
}
