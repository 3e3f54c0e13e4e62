// A setting of the grid whose writing repaints the grid when the value changes; read and written
// like the plain field it replaces.
#pragma once

#include <functional>
#include <utility>

template <class T>
class TRepaintingSetting {
 public:
  TRepaintingSetting(T Value, std::function<void()> Changed) : FValue(std::move(Value)), FChanged(std::move(Changed)) {}
  TRepaintingSetting(const TRepaintingSetting&) = delete;
  TRepaintingSetting& operator=(const TRepaintingSetting& Other) { return *this = Other.FValue; }

  operator T() const { return FValue; }
  T Value() const { return FValue; }
  TRepaintingSetting& operator=(T Value) {
    if (Value == FValue) return *this;
    FValue = std::move(Value);
    if (FChanged) FChanged();
    return *this;
  }
  // For a paint that borrows another value for a moment: nothing is repainted.
  void SetQuietly(T Value) { FValue = std::move(Value); }

 private:
  T FValue;
  std::function<void()> FChanged;
};
