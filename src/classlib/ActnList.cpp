/*
 * Keeps each action and its links pointing at each other, and carries an action's property changes
 * to the controls that show it. A link's SetAction moves it from the old action's client list to
 * the new one, and whichever side is destroyed first clears the other's reference. Each
 * TCustomAction setter ignores an unchanged value and passes the new one to the links before
 * storing it.
 */
#include "classlib/ActnList.h"

#include <algorithm>

#include "classlib/Controls.h"

TBasicAction::~TBasicAction() {
  // Links outliving the action stop calling it, and their own destructors then find nothing to
  // unregister from.
  for (TBasicActionLink* link : FClients) link->FAction = nullptr;
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link) {
  // A link is listed at most once, so a repeated registration adds nothing.
  if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

// Each setter tells the links first: a link compares its client with the value still held.
namespace {
template <typename Apply>
void TellLinks(const std::vector<TBasicActionLink*>& Clients, Apply apply) {
  const std::vector<TBasicActionLink*> links = Clients;  // a client may drop its link meanwhile
  // Links that are not TActionLinks have no property setters and are skipped.
  for (TBasicActionLink* l : links)
    if (auto* link = dynamic_cast<TActionLink*>(l)) apply(link);
}
}  // namespace

void TCustomAction::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  TellLinks(FClients, [&](TActionLink* l) { l->SetCaption(Value); });
  FCaption = Value;
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  TellLinks(FClients, [&](TActionLink* l) { l->SetChecked(Value); });
  FChecked = Value;
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  TellLinks(FClients, [&](TActionLink* l) { l->SetEnabled(Value); });
  FEnabled = Value;
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  TellLinks(FClients, [&](TActionLink* l) { l->SetVisible(Value); });
  FVisible = Value;
}

void TCustomAction::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  TellLinks(FClients, [&](TActionLink* l) { l->SetGroupIndex(Value); });
  FGroupIndex = Value;
}

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// The old action drops this link before the new one lists it; an unchanged action returns at once.
void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction != nullptr) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (FAction != nullptr) FAction->RegisterChanges(this);
}

// CustomAction's dynamic_cast makes a link to a plain TBasicAction follow none of these
// properties.
bool TActionLink::IsCaptionLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return CustomAction() != nullptr; }

// Example: action and control both show "Open"; the action's SetCaption("Save") arrives before
// FCaption changes, the captions match and the control becomes "Save". A control showing "Quit"
// keeps it.
bool TControlActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}

void TControlActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}
