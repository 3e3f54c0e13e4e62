// The parameter dialogs of the user-defined distributions: end points of the uniform laws
// (UD1 on sizes, UD5 on the transformation's scale) and mean and standard deviation of the
// normal laws (UD2 on sizes, UD6 on the transformation's scale). Each starts from values
// computed on the analysed column and checks what the user types.
#pragma once

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

class TSizeOverlapParameterDialog : public TForm {
 public:
  bool FirstTime = true;
  String CurrentFile;     // the data file the defaults were computed on
  Integer Current_c = 0;  // the column they were computed on
  TButton* UseButton;     // the dialog's OkButton or OKButton: closes once the values pass
  TButton* ResetButton;

  // Computes the defaults from the analysed column into the edits; false (after "Non-Zero
  // Rows Must be > 0") when the column holds no size.
  bool Init();
  // The two values as typed ('.' decimals; no number reads 0).
  void Values(double& First, double& Second) const;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ResetButtonClick(TObject* Sender);

 protected:
  struct TLayout {
    const char* Name;
    const char* Caption;
    bool EndPoints;      // minimum and maximum, else mean and standard deviation
    bool Transformed;    // on the transformation's scale
    bool NewFileResets;  // a new data file brings back the defaults
    const char* FirstEdit;
    const char* SecondEdit;
    const char* UseButton;
    const char* UseCaption;
  };
  TSizeOverlapParameterDialog(TComponent* AOwner, const TLayout& Layout);
  // The dialog's own check of the typed values (TestUserInput or TestInput).
  virtual bool Check() = 0;
  bool Transformed() const { return FLayout.Transformed; }

  TEdit* FFirst;
  TEdit* FSecond;

 private:
  TLayout FLayout;
  bool FInitFailed = false;
};

// UD1 and UD5: the end points of a uniform law.
class TSizeOverlapEndPointsDialog : public TSizeOverlapParameterDialog {
 public:
  // The typed end points in order; the first failing check shows its message and gives false.
  bool TestUserInput();
  // The use button's handler: closes when TestUserInput passes.
  void OkButtonClick(TObject* Sender);

 protected:
  TSizeOverlapEndPointsDialog(TComponent* AOwner, const TLayout& Layout);
  bool Check() override { return TestUserInput(); }
};

// UD2 and UD6: the mean and standard deviation of a normal law.
class TSizeOverlapNormalDialog : public TSizeOverlapParameterDialog {
 public:
  // The typed mean and standard deviation in order; the first failing check shows its message
  // and gives false.
  bool TestInput();
  // The use button's handler: closes when TestInput passes.
  void OKButtonClick(TObject* Sender);

 protected:
  TSizeOverlapNormalDialog(TComponent* AOwner, const TLayout& Layout);
  bool Check() override { return TestInput(); }
};

class TSizeOverLapUD1 : public TSizeOverlapEndPointsDialog {
 public:
  explicit TSizeOverLapUD1(TComponent* AOwner);
  TEdit* MinimumEdit;
  TEdit* MaximumEdit;
  TButton* OkButton;
};

class TSizeOverLapUD5 : public TSizeOverlapEndPointsDialog {
 public:
  explicit TSizeOverLapUD5(TComponent* AOwner);
  TEdit* MinimumEdit;
  TEdit* MaximumEdit;
  TButton* OkButton;
};

class TSizeOverLapUD2 : public TSizeOverlapNormalDialog {
 public:
  explicit TSizeOverLapUD2(TComponent* AOwner);
  TEdit* MeanEdit;
  TEdit* SDEdit;
  TButton* OKButton;
};

class TSizeOverLapUD6 : public TSizeOverlapNormalDialog {
 public:
  explicit TSizeOverLapUD6(TComponent* AOwner);
  TEdit* MeanEdit;
  TEdit* SDEdit;
  TButton* OKButton;
};

extern TSizeOverLapUD1* SizeOverLapUD1;
extern TSizeOverLapUD2* SizeOverLapUD2;
extern TSizeOverLapUD5* SizeOverLapUD5;
extern TSizeOverLapUD6* SizeOverLapUD6;
