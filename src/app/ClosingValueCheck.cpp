#include "app/ClosingValueCheck.h"

#include <exception>

#include "classlib/Dialogs.h"
#include "classlib/Forms.h"

namespace {

// Runs Step; an error it raises is shown once (as a command's error is) and gives false.
bool Shown(TCustomForm* Dialog, const std::function<bool()>& Step) {
  try {
    return Step();
  } catch (const std::exception& e) {
    Application->HandleException(Dialog, e);
    return false;
  }
}

}  // namespace

void CheckValuesOnClose(TCustomForm* Dialog, const std::function<bool()>& Check,
                        const std::function<void()>& ResetDefaults) {
  if (Shown(Dialog, Check)) return;
  ShowMessage("Resetting defaults!");
  Shown(Dialog, [&ResetDefaults] {
    ResetDefaults();
    return true;
  });
}
