// Actions: a command with its caption, checked, enabled and visible state that several controls
// share through action links. A change of the action reaches each linked control while the
// control still shows the action's old value (a control the user has given a caption of its own
// keeps it); executing a linked control runs the action's OnExecute.
#pragma once

#include <vector>

#include "classlib/Component.h"

class TBasicActionLink;
class TControl;

class TBasicAction : public TComponent {
 public:
  using TComponent::TComponent;
  ~TBasicAction() override;
  // Runs OnExecute; false without one.
  virtual bool Execute();
  TNotifyEvent OnExecute;

  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);

 protected:
  std::vector<TBasicActionLink*> FClients;
};

class TCustomAction : public TBasicAction {
 public:
  using TBasicAction::TBasicAction;
  String Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);

 private:
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  int FGroupIndex = 0;
};

class TAction : public TCustomAction {
 public:
  using TCustomAction::TCustomAction;
};

// The client's side of the link; the action tells it of each change before storing it.
class TBasicActionLink : public TObject {
 public:
  TBasicActionLink() = default;
  ~TBasicActionLink() override;
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);
  virtual bool Execute() { return FAction != nullptr && FAction->Execute(); }

 protected:
  TBasicAction* FAction = nullptr;
  friend class TBasicAction;
};

class TActionLink : public TBasicActionLink {
 public:
  // Whether a change of that property reaches the client: only with a TCustomAction here.
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual bool IsGroupIndexLinked() const;
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetVisible(bool) {}
  virtual void SetGroupIndex(int) {}

 protected:
  TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }
};

// A link whose client is a control: caption, enabled and visible state follow the action while
// the control shows the action's values.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* AClient) : FClient(AClient) {}
  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetVisible(bool Value) override;

 protected:
  TControl* FClient;
};
