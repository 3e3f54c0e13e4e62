// TBalloonSettings: whether the grid shows the texts of the cells under the mouse in balloon
// tooltips, and their colours, delays and transparency.
#pragma once

#include "classlib/Colors.h"
#include "classlib/Persistent.h"

class TBalloonSettings : public TPersistent {
 public:
  // Copies the colours, the delays and Enable (without the change event) from other balloon
  // settings only.
  void Assign(TPersistent* Source) override;
  bool Enable() const { return FEnable; }
  // Stores the flag and fires OnEnableChange.
  void SetEnable(bool Value);
  // clNone: the tooltip's own colours.
  TColor TextColor = clNone;
  TColor BackgroundColor = clNone;
  // Milliseconds; -1: the tooltip's own delay.
  int InitialDelay = -1;
  int AutoHideDelay = -1;
  int ReshowDelay = -1;
  // 0 opaque .. 255 invisible.
  uint8_t Transparency = 0;
  TNotifyEvent OnEnableChange;

 private:
  bool FEnable = false;
};
