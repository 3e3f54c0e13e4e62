/*
 * Fires OnEnableChange on every SetEnable, even for an unchanged value; Assign copies the fields
 * directly, so no event fires and Transparency is not copied.
 */
#include "grid/paint/BalloonSettings.h"

void TBalloonSettings::SetEnable(bool Value) {
  FEnable = Value;
  if (OnEnableChange) OnEnableChange(this);
}

void TBalloonSettings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBalloonSettings*>(Source);
  if (source == nullptr) return;
  TextColor = source->TextColor;
  BackgroundColor = source->BackgroundColor;
  InitialDelay = source->InitialDelay;
  AutoHideDelay = source->AutoHideDelay;
  ReshowDelay = source->ReshowDelay;
  FEnable = source->FEnable;
}
