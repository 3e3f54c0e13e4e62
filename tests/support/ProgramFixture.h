// A fixture that starts the program headless as it starts for a person: every form created,
// the main window first, with the random source at a known seed. The forms made during the
// test are freed after it so that the next one starts fresh; forms that stood before it
// belong to someone else (a test's shared form kept for the whole run) and stay.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/AboutZorvan.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Forms.h"
#include "classlib/Random.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startDir_ = std::filesystem::current_path();
    formsBefore_ = Application->Forms();
    RandSeed = 1;
    Application->Title = "Zorvan";
    CreateAllForms();
    // Anything modal that a test did not expect fails the test instead of waiting.
    Application->Hooks.ModalForm = [](TCustomForm* form) {
      ADD_FAILURE() << "unexpected modal form " << form->Name();
    };
  }
  void TearDown() override {
    std::filesystem::current_path(startDir_);
    // Last made first, as the program frees them; freeing one may free others it owns.
    for (;;) {
      const std::vector<TCustomForm*>& forms = Application->Forms();
      const auto made = std::find_if(forms.rbegin(), forms.rend(), [this](TCustomForm* form) {
        return std::find(formsBefore_.begin(), formsBefore_.end(), form) == formsBefore_.end();
      });
      if (made == forms.rend()) break;
      delete *made;
    }
    Application->ForgetFormReferences();
  }
  std::filesystem::path startDir_;
  std::vector<TCustomForm*> formsBefore_;
};
