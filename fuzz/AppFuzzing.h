// What the program's fuzz targets share: the program's forms, made once for a fuzz run (made
// afresh for a test and freed after it), and a file of this process holding the input for the
// readers that take a file name from an open dialog.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Dialogs.h"
#include "classlib/Exceptions.h"
#include "classlib/Forms.h"

#ifdef ZORVAN_FUZZING
// The font configuration library keeps what it loads once for the process; the menu items the
// forms build are still held by their menus when the forms are freed at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:TMenuItem::AddItem\n"; }
#endif

namespace appfuzz {

// The forms of the program as a person finds them after start-up, for one input.
class TProgram {
 public:
  TProgram() {
#ifdef ZORVAN_FUZZING
    static const bool made = [] {
      CreateAllForms();
      // Freed before the leak check at exit: a grid packs its texts' pointers at offsets the
      // check does not look at, so texts still held would be taken for leaks.
      std::atexit([] {
        while (!Application->Forms().empty()) delete Application->Forms().back();
        Application->ForgetFormReferences();
      });
      return true;
    }();
    (void)made;
#else
    if (Zorvan == nullptr) {
      CreateAllForms();
      owned_ = true;
    }
#endif
    // Nothing waits for a person: a modal form closes at once, message boxes are recorded.
    Application->Hooks.ModalForm = [](TCustomForm* Form) { Form->SetModalResult(mrCancel); };
    Application->Hooks.Messages.clear();
    Application->Hooks.Errors.clear();
  }
  ~TProgram() {
    Application->Hooks.FileDialog = nullptr;
    Application->Hooks.ModalForm = nullptr;
    if (!owned_) return;
    while (!Application->Forms().empty()) delete Application->Forms().back();
    Application->ForgetFormReferences();
  }
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

 private:
  bool owned_ = false;
};

// The input written to a file of this process; its name.
inline String InputFile(const uint8_t* Data, size_t Size) {
  static const String path = "/tmp/zorvan_fuzz_app_" + std::to_string(getpid()) + ".txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data),
                                                                 static_cast<std::streamsize>(Size));
  return path;
}

// Open dialogs answer with Path.
inline void AnswerOpenDialogs(const String& Path) {
  Application->Hooks.FileDialog = [Path](TCommonDialog* Dialog) {
    if (auto* open = dynamic_cast<TOpenDialog*>(Dialog)) open->FileName = Path;
    return true;
  };
}

// Runs a command as the program's event loop would: the program's own errors go to its error
// box; anything else escapes and fails the input.
inline void Command(const std::function<void()>& Body) {
  try {
    Body();
  } catch (const Exception& e) {
    Application->Hooks.Errors.push_back(e.Message);
  }
}

}  // namespace appfuzz
