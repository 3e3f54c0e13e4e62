// The watch face: its appearance and settings, geometry, painting, clicks, keys and the
// animated hand moves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Exceptions.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Graphic.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/Picture.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/dropdowns/RivTimePickerDropDown.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounded to the nearest whole number, halves to the even neighbour.
int Rnd(double X) { return static_cast<int>(std::nearbyint(X)); }

// clNone means "not drawn": every optional fill, border, shadow and mark is tested with this.
bool IsSet(TColor C) { return C != clNone; }

// Each field is narrowed to Word, so callers pass fields already inside the day's ranges.
TDateTime TimeOf(int Hour, int Minute, int Second, int MSec) {
  return EncodeTime(static_cast<Word>(Hour), static_cast<Word>(Minute), static_cast<Word>(Second),
                    static_cast<Word>(MSec));
}

}  // namespace

// ---- TWatchAppearance ----------------------------------------------------------------------------

TWatchAppearance::TWatchAppearance()
    : FPicture(std::make_unique<TPicture>()), FHourFont(std::make_unique<TFont>()), FAMPMFont(std::make_unique<TFont>()) {
  FHourFont->SetName("Tahoma");
  FHourFont->SetSize(8);
  FAMPMFont->SetName("Tahoma");
  FAMPMFont->SetSize(10);
  // Loading or replacing the image notifies through Changed, the same as any setter.
  FPicture->OnChange = [this](TObject*) { Changed(); };
}

TWatchAppearance::~TWatchAppearance() = default;

void TWatchAppearance::SetPicture(TPicture* Value) {
  // The argument's contents are copied into the appearance's own picture, so the caller keeps its
  // object.
  FPicture->Assign(Value);
  Changed();
}

void TWatchAppearance::SetHourFont(TFont* Value) {
  FHourFont->Assign(Value);
  Changed();
}

void TWatchAppearance::SetAMPMFont(TFont* Value) {
  FAMPMFont->Assign(Value);
  Changed();
}

// Any other source type goes to the base Assign. Fields are copied straight, without their
// setters, and Changed runs once at the end; the picture and font assigns can also notify through
// their own OnChange.
void TWatchAppearance::Assign(TPersistent* Source) {
  auto* o = dynamic_cast<TWatchAppearance*>(Source);
  if (o == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FSize = o->FSize;
  FShape = o->FShape;
  FBackgroundColor = o->FBackgroundColor;
  FBackgroundColorTo = o->FBackgroundColorTo;
  FBackgroundGradient = o->FBackgroundGradient;
  FBorderColor = o->FBorderColor;
  FBorderWidth = o->FBorderWidth;
  FHourColor = o->FHourColor;
  FHourMarkLength = o->FHourMarkLength;
  FHourMarkWidth = o->FHourMarkWidth;
  FHourMarkStyle = o->FHourMarkStyle;
  FMinuteColor = o->FMinuteColor;
  FMinuteMarkLength = o->FMinuteMarkLength;
  FMinuteMarkWidth = o->FMinuteMarkWidth;
  FTickMarks = o->FTickMarks;
  FHourPointer = o->FHourPointer;
  FHourPointerShadow = o->FHourPointerShadow;
  FHourPointerSize = o->FHourPointerSize;
  FMinutePointer = o->FMinutePointer;
  FMinutePointerShadow = o->FMinutePointerShadow;
  FMinutePointerSize = o->FMinutePointerSize;
  FSecondPointer = o->FSecondPointer;
  FSecondPointerSize = o->FSecondPointerSize;
  FPointerStyle = o->FPointerStyle;
  FCenterPointSize = o->FCenterPointSize;
  FCenterPointColor = o->FCenterPointColor;
  FCenterPointBorderColor = o->FCenterPointBorderColor;
  FCenterPointOuterBorderColor = o->FCenterPointOuterBorderColor;
  FAMPMColor = o->FAMPMColor;
  FAMPMBorderColor = o->FAMPMBorderColor;
  FAMPMFrame = o->FAMPMFrame;
  SecondPointerShadow = o->SecondPointerShadow;
  BorderStyle = o->BorderStyle;
  Rounding = o->Rounding;
  FPicture->Assign(o->FPicture.get());
  FHourFont->Assign(o->FHourFont.get());
  FAMPMFont->Assign(o->FAMPMFont.get());
  Changed();
}

// ---- TWatchSettings ------------------------------------------------------------------------------

void TWatchSettings::SetAuto(bool Value) {
  // Notifies only on a real change, as do the other two setters.
  if (FAuto == Value) return;
  FAuto = Value;
  if (OnChange) OnChange(this);
}

void TWatchSettings::SetTimeOffset(int Value) {
  if (FTimeOffset == Value) return;
  FTimeOffset = Value;
  if (OnChange) OnChange(this);
}

void TWatchSettings::SetSecond(bool Value) {
  if (FSecond == Value) return;
  FSecond = Value;
  if (OnChange) OnChange(this);
}

void TWatchSettings::Assign(TPersistent* Source) {
  auto* o = dynamic_cast<TWatchSettings*>(Source);
  if (o == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // These two are copied silently, and Auto goes through its setter last. OnChange, and with it
  // the watch's SettingsChanged, therefore runs only when Auto differs.
  FSecond = o->FSecond;
  FTimeOffset = o->FTimeOffset;
  SetAuto(o->FAuto);
}

// ---- TRivWatch: state ----------------------------------------------------------------------------

TRivWatch::TRivWatch(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAppearance(std::make_unique<TWatchAppearance>()),
      FSettings(std::make_unique<TWatchSettings>()),
      FCache(std::make_unique<TBitmap>()) {
  // Default size 180 by 180.
  SetBounds(Left(), Top(), 180, 180);
  // Any appearance change invalidates the cached face, not just the hands.
  FAppearance->OnChange = [this](TObject*) { InvalidateFace(); };
  // A font changed in place (its colour, its size) is on the face too.
  FAppearance->HourFont()->OnChange = [this](TObject*) { InvalidateFace(); };
  FAppearance->AMPMFont()->OnChange = [this](TObject*) { InvalidateFace(); };
  FSettings->OnChange = [this](TObject*) { SettingsChanged(); };
  // The clock timer ticks every 100 ms and repaints the hands while Auto is on; SettingsChanged
  // turns it on and off.
  FClockTimer = New<TTimer>(this);
  FClockTimer->SetEnabled(false);
  FClockTimer->SetInterval(100);
  FClockTimer->SetOnTimer([this](TObject*) { RedrawHands(); });
  // The animation timer fires AnimationStep at the shortest interval for the hand moves started by
  // SetHour and SetMinute.
  FAnimationTimer = New<TTimer>(this);
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(1);
  FAnimationTimer->SetOnTimer([this](TObject*) { AnimationStep(); });
  // The roll timer steps the AM/PM box by one frame every 10 ms.
  FRollTimer = New<TTimer>(this);
  FRollTimer->SetEnabled(false);
  FRollTimer->SetInterval(10);
  FRollTimer->SetOnTimer([this](TObject*) { RollStep(); });
}

// A plain Invalidate repaints only the hands over the cached face. This also marks the cache
// stale, so the next Paint rebuilds the face first.
void TRivWatch::InvalidateFace() {
  FFaceValid = false;
  Invalidate();
}

TRivWatch::~TRivWatch() = default;

// Copies into the watch's own object; the argument stays the caller's.
void TRivWatch::SetAppearance(TWatchAppearance* Value) { FAppearance->Assign(Value); }
void TRivWatch::SetSettings(TWatchSettings* Value) { FSettings->Assign(Value); }

void TRivWatch::SetShowAMPM(bool Value) {
  if (FShowAMPM == Value) return;
  FShowAMPM = Value;
  InvalidateFace();
}

void TRivWatch::SetShowNumbers(bool Value) {
  if (FShowNumbers == Value) return;
  FShowNumbers = Value;
  InvalidateFace();
}

TDateTime TRivWatch::ShownTime() const {
  // TimeOffset is in minutes and a day has 1440 of them. Example: an offset of 90 adds 0.0625 of a
  // day to Now.
  if (FSettings->Auto()) return Now() + FSettings->TimeOffset() / 1440.0;
  return FTime;
}

void TRivWatch::ShownFields(int& Hour, int& Minute, int& Second) const {
  Word h = 0, m = 0, s = 0, ms = 0;
  TDateTime t = ShownTime();
  // The date is dropped so only the time of day is decoded. Example: 45000.75 becomes 0.75, which
  // is 18:00:00.
  DecodeTime(t - std::floor(t), h, m, s, ms);
  Hour = h;
  Minute = m;
  Second = s;
}

void TRivWatch::SetTime(TDateTime Value) {
  if (FTime == Value) return;
  FTime = Value;
  int h = 0, m = 0, s = 0;
  // The hour comes from ShownTime, so in Auto mode the AM flag follows the clock, not Value.
  ShownFields(h, m, s);
  const bool saved = FInternalSet;
  // Setting the half as internal keeps the roll animation from starting; the saved flag is put
  // back, so an outer internal set stays internal.
  FInternalSet = true;
  SetAM(h < 12);
  FInternalSet = saved;
  RedrawHands();
}

TDateTime TRivWatch::OnSameDay(int Hour, int Minute, int Second, int MSec) const {
  // Only the time of day changes: the date part of Time stays.
  return std::floor(FTime) + TimeOf(Hour, Minute, Second, MSec);
}

// Marks the whole set as internal so the SetAM inside SetTime does not roll. Nested calls restore
// the flag they found.
void TRivWatch::SetTimeInternal(TDateTime Value) {
  const bool saved = FInternalSet;
  FInternalSet = true;
  SetTime(Value);
  FInternalSet = saved;
}

void TRivWatch::SetAM(bool Value) {
  if (FAM == Value) return;
  FAM = Value;
  // The box rolls from the old half to the new one, a pixel a frame, over the face that
  // already shows the new half.
  FRollFrame = 0;
  FRollTimer->SetEnabled(false);
  // The roll runs only when animation is on, the box is shown with a fill, the change did not come
  // from inside the watch, and the box has at least one pixel of inner height to roll through.
  if (Animation && FShowAMPM && IsSet(FAppearance->AMPMColor()) && !FInternalSet && RollHeight() > 0) {
    FRollFrame = 1;
    FRollTimer->SetEnabled(true);
  }
  // The face shows the half's text, so it must be rebuilt.
  InvalidateFace();
}

void TRivWatch::SettingsChanged() {
  // The clock timer runs exactly while Auto is on.
  FClockTimer->SetEnabled(FSettings->Auto());
  if (FSettings->Auto()) {
    // FTime is set to now without a roll; the half then comes from the shown time, which includes
    // the offset.
    SetTimeInternal(Now());
    int h = 0, m = 0, s = 0;
    ShownFields(h, m, s);
    FInternalSet = true;
    SetAM(h < 12);
    FInternalSet = false;
  }
  InvalidateFace();
}

// The face stays in the cache: the next paint draws only the hands over it.
void TRivWatch::RedrawHands() { Invalidate(); }

// The box's inner height, inside its one-pixel border on each side, is the number of roll frames.
// Example: a box 13 pixels high rolls in 11 frames.
int TRivWatch::RollHeight() const { return AMPMRect().Height() - 2; }

void TRivWatch::RollStep() {
  // After the last frame the counter goes back to 0, which stops Paint from drawing the strip, and
  // the timer stops.
  if (FRollFrame >= RollHeight()) {
    FRollFrame = 0;
    FRollTimer->SetEnabled(false);
  } else {
    ++FRollFrame;
  }
  Invalidate();
}

void TRivWatch::DoChange() {
  if (OnChange) OnChange(this);
}

bool TRivWatch::AnimateNow() const {
  // Moves are immediate while the form loads, at design time, and for calls made from inside the
  // watch (the keys' direct jumps and the steps themselves).
  return Animation && !FInternalCall && !ComponentState().Contains(csLoading) &&
         !ComponentState().Contains(csDesigning);
}

bool TRivWatch::Animating() const { return FAnimationTimer->Enabled(); }

// ---- Hour and minute -----------------------------------------------------------------------------

void TRivWatch::SetHour(uint8_t Hour) {
  // An hour the day does not have is no change.
  if (Hour > 23) return;
  int h = 0, m = 0, s = 0;
  ShownFields(h, m, s);
  // The comparison is with the shown hour, so a target that is already shown starts nothing.
  if (Hour == h) return;
  if (!AnimateNow()) {
    SetHourDirect(Hour);
    return;
  }
  // Only the target is kept; the timer makes the moves. FHourAnimating picks the hour branch of
  // AnimationStep, and a later SetMinute switches it to the minute branch, so one kind of move
  // runs at a time.
  FHourTo = Hour;
  FHourAnimating = true;
  FAnimationTimer->SetEnabled(true);
}

void TRivWatch::SetHourDirect(int Hour) {
  Word h = 0, m = 0, s = 0, ms = 0;
  // Minute, second and milliseconds come from FTime and stay as they are; only the hour changes.
  DecodeTime(FTime - std::floor(FTime), h, m, s, ms);
  SetTimeInternal(OnSameDay(Hour, m, s, ms));
  FInternalSet = true;
  SetAM(Hour < 12);
  FInternalSet = false;
  RedrawHands();
  // A direct call reports every time. Inside an animation step, only the step that reaches FHourTo
  // reports, so a sweep fires OnChange once.
  if (!FInStep || Hour == FHourTo) DoChange();
}

void TRivWatch::SetMinute(uint8_t Minute) {
  // Unlike SetHour, an out-of-range minute raises instead of being ignored.
  if (Minute >= 60) throw Exception("Invalid time");
  int h = 0, m = 0, s = 0;
  ShownFields(h, m, s);
  if (Minute == m) return;
  if (!AnimateNow()) {
    SetMinuteDirect(Minute);
    return;
  }
  FMinuteTo = Minute;
  // The start minute lets SetMinuteDirect tell a forward pass through twelve from a move back to
  // 0.
  FMinuteFrom = m;
  FHourAnimating = false;
  FAnimationTimer->SetEnabled(true);
}

void TRivWatch::SetMinuteDirect(int Minute) {
  Word h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(FTime - std::floor(FTime), h, m, s, ms);
  // -1 means no move is under way, so the current minute is the starting point.
  if (FMinuteFrom < 0) FMinuteFrom = m;
  int hour = h;
  // Moving the minute hand forward past twelve carries into the next hour.
  if (Minute == 0 && FMinuteFrom > 30) hour = hour == 23 ? 0 : hour + 1;
  // The next step compares with the minute just set, not with where the move began.
  FMinuteFrom = Minute;
  SetTimeInternal(OnSameDay(hour, Minute, s, ms));
  FInternalSet = true;
  SetAM(hour < 12);
  FInternalSet = false;
  RedrawHands();
  if (!FInStep || Minute == FMinuteTo) DoChange();
  // After a direct set outside a step, the start is forgotten so the next call begins afresh.
  if (!FInStep) FMinuteFrom = -1;
}

void TRivWatch::AnimationStep() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
  // A factor below 1 would divide by zero or step backwards: it counts as 1.
  const int factor = std::max(1, AnimationFactor);
  int h = 0, m = 0, s = 0;
  ShownFields(h, m, s);
  // FInStep holds back OnChange until the final step. FInternalCall keeps any SetHour or SetMinute
  // reached from here from starting another animation.
  FInStep = true;
  FInternalCall = true;
  if (FHourAnimating) {
    if (h == FHourTo) {
      FAnimationTimer->SetEnabled(false);
    } else {
      // Each step is the remaining distance divided by the factor, rounded and at least 1, so
      // moves slow as they near the target. Example, factor 4, hour 2 to 14: steps of 3, 2, 2 and
      // 1 take it to 5, 7, 9 and 10, then on to 14.
      const int step = std::max(1, Rnd(std::abs(FHourTo - h) / static_cast<double>(factor)));
      // The step is capped at the target, so a move never overshoots.
      const int next = FHourTo > h ? std::min(FHourTo, h + step) : std::max(FHourTo, h - step);
      SetHourDirect(next);
      if (next == FHourTo) FAnimationTimer->SetEnabled(false);
    }
  } else {
    if (m == FMinuteTo) {
      FAnimationTimer->SetEnabled(false);
    } else {
      int next = 0;
      // A move forward to 0 from past half past counts its distance to 60. Example, factor 4, from
      // 50: 10/4 = 2.5 rounds to 2, giving 52; near the end 59 + 1 reaches 60, which becomes 0 and
      // carries the hour.
      if (FMinuteTo == 0 && m > 30) {
        const int step = std::max(1, Rnd(std::abs(60 - m) / static_cast<double>(factor)));
        next = m + step >= 60 ? 0 : m + step;
      } else {
        const int step = std::max(1, Rnd(std::abs(FMinuteTo - m) / static_cast<double>(factor)));
        next = FMinuteTo > m ? std::min(FMinuteTo, m + step) : std::max(FMinuteTo, m - step);
      }
      SetMinuteDirect(next);
      if (next == FMinuteTo) {
        FAnimationTimer->SetEnabled(false);
        // The move is over, so the stored start minute is forgotten.
        FMinuteFrom = -1;
      }
    }
  }
  FInternalCall = false;
  FInStep = false;
}

// ---- Keys and clicks -----------------------------------------------------------------------------

void TRivWatch::WatchKeyDown(Word Key) {
  // In Auto mode the clock owns the time, so keys change nothing.
  if (FSettings->Auto()) return;
  int h = 0, m = 0, s = 0;
  ShownFields(h, m, s);
  // The jump is made with animation off. Animated, 23 to 0 would step down through every hour in
  // between, and Home would sweep as well.
  auto direct = [this](int Hour) {
    FInternalCall = true;
    SetHour(static_cast<uint8_t>(Hour));
    FInternalCall = false;
  };
  switch (Key) {
    // A and P move to the same hour in the morning or afternoon half; a key for the half already
    // shown does nothing.
    case 'A':
      if (h > 11) SetHour(static_cast<uint8_t>(h - 12));
      break;
    case 'P':
      if (h < 12) SetHour(static_cast<uint8_t>(h + 12));
      break;
    case VK_PRIOR:
      if (h == 23) direct(0); else SetHour(static_cast<uint8_t>(h + 1));
      break;
    case VK_NEXT:
      if (h == 0) direct(23); else SetHour(static_cast<uint8_t>(h - 1));
      break;
    case VK_HOME: direct(12); break;
    // End goes through SetMinute, so from past half past it carries: 14:45 becomes 15:00, while
    // 14:20 becomes 14:00.
    case VK_END: SetMinute(0); break;
    case VK_LEFT:
      if (m == 0) {
        Word hh = 0, mm = 0, ss = 0, ms = 0;
        DecodeTime(FTime - std::floor(FTime), hh, mm, ss, ms);
        // Back from minute 0 goes to 59 of the previous hour in one set, keeping seconds and
        // milliseconds; at hour 0 it wraps to 23.
        SetTime(OnSameDay(h == 0 ? 23 : h - 1, 59, ss, ms));
        // Reported like every other key's change: the time picker's edit follows the watch
        // through OnChange and would otherwise keep showing the time before the key.
        DoChange();
      } else {
        SetMinute(static_cast<uint8_t>(m - 1));
      }
      break;
    // Forward from 59 goes to 0 through SetMinute, whose start minute of 59 makes the hour carry.
    case VK_RIGHT: SetMinute(static_cast<uint8_t>(m == 59 ? 0 : m + 1)); break;
    default: break;
  }
}

int TRivWatch::MinuteAt(int X, int Y) const {
  const TPoint c = Center();
  // A zero distance is replaced by 1 so the division and atan stay defined.
  double dx = std::abs(X - c.X);
  double dy = std::abs(Y - c.Y);
  if (dx == 0) dx = 1;
  if (dy == 0) dy = 1;
  // atan gives the angle from the horizontal through the centre; dividing degrees by 6 turns it
  // into minutes away from the 3 or 9 o'clock line. Example: a point up and to the right at 45
  // degrees gives 7.5, rounded to 8, so minute 7.
  const int k = Rnd(std::atan(dy / dx) * 180 / kPi / 6);
  int minute = 0;
  if (X >= c.X && Y < c.Y)
    minute = 15 - k;
  else if (X >= c.X)
    minute = 15 + k;
  else if (Y >= c.Y)
    minute = 45 - k;
  else
    minute = 45 + k;
  // Straight up on the left side gives 45 + 15 = 60, which comes back as 0.
  return minute >= 0 && minute <= 59 ? minute : 0;
}

int TRivWatch::HourAt(int X, int Y) const {
  // The nearest hour mark for the clicked minute. Example: minute 17 is 3.4, so 3, giving 3 in the
  // morning half and 15 in the afternoon. Minute 58 rounds to 12, the top, which is 0 or 12.
  const int c = Rnd(MinuteAt(X, Y) / 5.0);
  if (c == 0 || c == 12) return FAM ? 0 : 12;
  return FAM ? c : c + 12;
}

void TRivWatch::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const TRect box = AMPMRect();
  // The hand cursor shows only over a visible AM/PM box.
  SetCursor(FShowAMPM && X >= box.Left && X < box.Right && Y >= box.Top && Y < box.Bottom ? crHandPoint : crDefault);
}

void TRivWatch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FSettings->Auto()) return;
  const TPoint c = Center();
  const double r = Radius();
  const double ex = (X - c.X) / r, ey = (Y - c.Y) / r;
  // The dial is the circle of the watch's radius. Example: centre (90, 90), radius 80, click (175,
  // 90): ex is 1.06, outside, so the click sets minute 15. A zero radius counts as outside.
  const bool inDial = r > 0 && ex * ex + ey * ey <= 1;
  const TRect box = AMPMRect();
  if (!inDial) {
    SetMinute(static_cast<uint8_t>(MinuteAt(X, Y)));
  } else if (FShowAMPM && X >= box.Left && X < box.Right && Y >= box.Top && Y < box.Bottom) {
    int h = 0, m = 0, s = 0;
    ShownFields(h, m, s);
    // The half flips first, not as internal, so the box can roll. The SetAM inside SetTimeInternal
    // then finds it already equal and returns.
    SetAM(!FAM);
    Word hh = 0, mm = 0, ss = 0, ms = 0;
    DecodeTime(FTime - std::floor(FTime), hh, mm, ss, ms);
    // The hour moves 12 in the other direction, keeping minute, second and milliseconds.
    SetTimeInternal(OnSameDay(h < 12 ? h + 12 : h - 12, mm, ss, ms));
    // An hour still sweeping goes on in the half just chosen, not back to the old one; a
    // target already in that half stays.
    if (FHourAnimating && Animating() && (FHourTo < 12) != FAM) FHourTo = FHourTo < 12 ? FHourTo + 12 : FHourTo - 12;
    DoChange();
  } else {
    SetHour(static_cast<uint8_t>(HourAt(X, Y)));
  }
}

void TRivWatch::WndProc(TMessage& Message) {
  // The cached face is filled in the parent's colour.
  if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_PARENTCOLORCHANGED) FFaceValid = false;
  if (Message.Msg == WM_GETDLGCODE) {
    // With TabStop, the dialog passes arrows and all other keys to the watch instead of using them
    // to move focus.
    Message.Result = TabStop ? (DLGC_WANTARROWS | DLGC_WANTALLKEYS) : 0;
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---- Geometry ------------------------------------------------------------------------------------

TRect TRivWatch::DialRect() const {
  const int w = ClientWidth(), h = ClientHeight();
  // A set Size is capped at the client's smaller side. Size 0 leaves 10 pixels on each side.
  // Example: a client of 180 by 180 gives a 160 square at (10, 10).
  int s = FAppearance->Size() > 0 ? std::min({FAppearance->Size(), w, h}) : std::min(w, h) - 20;
  s = std::max(s, 0);
  const int x = (w - s) / 2, y = (h - s) / 2;
  return Rect(x, y, x + s, y + s);
}

TPoint TRivWatch::Center() const {
  const TRect d = DialRect();
  return TPoint{d.Left + d.Width() / 2, d.Top + d.Height() / 2};
}

int TRivWatch::Radius() const { return DialRect().Width() / 2; }

// Angle is in degrees clockwise from 12 o'clock. The y term is subtracted because screen y grows
// downward. Example: 90 degrees at distance 50 is (c.X + 50, c.Y). A negative distance lands on
// the opposite side, which gives the hands their tails.
TPoint TRivWatch::PointAt(double Angle, double Distance) const {
  const TPoint c = Center();
  const double a = Angle * kPi / 180;
  return TPoint{Rnd(c.X + Distance * std::sin(a)), Rnd(c.Y - Distance * std::cos(a))};
}

TRect TRivWatch::AMPMRect() const {
  // Measured on a scratch 1 by 1 bitmap, so the size is known outside painting and the control's
  // own canvas font stays untouched.
  TBitmap measure(1, 1);
  TCanvas* m = measure.Canvas();
  m->Font()->Assign(FAppearance->AMPMFont());
  const int w = m->TextWidth("AM") + 8;
  const int th = m->TextHeight("AM");
  const TPoint c = Center();
  // The box sits a third of the way from the centre down toward the rim, less its height. Example:
  // radius 80 and text height 13 give 67/3, about 22 pixels below the centre.
  const int top = c.Y + Rnd((Radius() - th) / 3.0);
  return Rect(c.X - w / 2, top, c.X - w / 2 + w, top + th);
}

// ---- Painting ------------------------------------------------------------------------------------

void TRivWatch::Paint() {
  TCanvas* c = Canvas();
  // The face lies on the parent's colour, which can change without telling the watch.
  const TColor back = Parent() != nullptr ? Parent()->Color() : Color();
  // The face is rebuilt when it is marked stale, when the parent's colour differs from the one it
  // was filled with, or when the client size changed; FFacesPainted counts rebuilds.
  if (!FFaceValid || back != FFaceBack || FCache->Width() != ClientWidth() || FCache->Height() != ClientHeight()) {
    FFaceBack = back;
    FCache->SetSize(ClientWidth(), ClientHeight());
    TCanvas* cache = FCache->Canvas();
    cache->Brush()->SetColor(back);
    cache->FillRect(ClientRect());
    PaintFace(cache);
    FFaceValid = true;
    ++FFacesPainted;
  }
  // The cached face goes down first; the rolling box and the hands are drawn over it on each
  // paint.
  c->Draw(0, 0, FCache.get());
  // A box hidden or left without a fill while it rolls shows no strip either.
  if (FRollFrame > 0 && FShowAMPM && IsSet(FAppearance->AMPMColor())) PaintRollingBox(c);
  PaintHands(c);
}

void TRivWatch::PaintRollingBox(TCanvas* C) {
  // A strip twice the box's inner height holds "AM" above "PM"; the window onto it moves a
  // pixel a frame toward the new half.
  const TRect box = AMPMRect();
  const TRect inner = Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
  const int h = inner.Height();
  TBitmap strip(inner.Width(), 2 * h);
  TCanvas* s = strip.Canvas();
  s->Brush()->SetColor(FAppearance->AMPMColor());
  s->FillRect(Rect(0, 0, inner.Width(), 2 * h));
  s->Font()->Assign(FAppearance->AMPMFont());
  s->SetBkMode(TRANSPARENT);
  s->Brush()->SetStyle(bsClear);
  TRect am = Rect(0, 0, inner.Width(), h), pm = Rect(0, h, inner.Width(), 2 * h);
  s->DrawText("AM", am, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  s->DrawText("PM", pm, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // For a change to AM the window starts near the PM half (offset h - 1) and ends at 0; for PM it
  // goes from 1 to h. The last frame, where FRollFrame equals RollHeight, shows exactly the new
  // half.
  const int offset = FAM ? h - FRollFrame : FRollFrame;
  C->CopyRect(inner, s, Rect(0, offset, inner.Width(), offset + h));
}

void TRivWatch::PaintFace(TCanvas* C) {
  TWatchAppearance* a = FAppearance.get();
  const TRect dial = DialRect();
  const TRect client = ClientRect();
  const int R = Radius();
  // 1. Background and border.
  const TRect shape = a->Shape() == wsCircle ? dial : client;
  const int saved = C->SaveDC();
  // The clip ellipse is a pixel or two larger than the dial.
  if (a->Shape() == wsCircle) C->IntersectClipEllipse(Rect(shape.Left - 1, shape.Top - 1, shape.Right + 2, shape.Bottom + 2));
  if (a->Shape() == wsRoundRect) C->IntersectClipRoundRect(shape, 20, 20);
  // Both colours make a gradient, radial or not; only the first makes a solid fill; neither leaves
  // the cache's parent colour.
  if (IsSet(a->BackgroundColor()) && IsSet(a->BackgroundColorTo())) {
    FillGradientRect(C, a->BackgroundColor(), a->BackgroundColorTo(), 80, shape, a->BackgroundGradient() == wgRadial);
  } else if (IsSet(a->BackgroundColor())) {
    C->Brush()->SetColor(a->BackgroundColor());
    C->FillRect(shape);
  }
  // The border is drawn inside the clip: a wide pen stops at the dial's edge.
  if (IsSet(a->BorderColor()) && a->BorderWidth() > 0) {
    C->Pen()->SetColor(a->BorderColor());
    C->Pen()->SetWidth(a->BorderWidth());
    C->Brush()->SetStyle(bsClear);
    if (a->Shape() == wsCircle)
      C->Ellipse(dial);
    else if (a->Shape() == wsRect)
      C->Rectangle(client);
    else
      C->RoundRect(client.Left, client.Top, client.Right, client.Bottom, 20, 20);
    C->Brush()->SetStyle(bsSolid);
    C->Pen()->SetWidth(1);
  }
  // The clip is dropped before the picture, which is drawn unscaled at the client's corner, over
  // the background and under the marks.
  C->RestoreDC(saved);
  if (a->Picture()->Graphic() != nullptr && !a->Picture()->Graphic()->Empty()) C->Draw(0, 0, a->Picture()->Graphic());
  // 2. Marks.
  const double r0 = R - a->BorderWidth() / 2;
  if (a->TickMarks() != tmNone) {
    // A length of 0 means a tenth of the outer radius. Example: 79 gives an inner end at 71.1.
    const double rin = a->HourMarkLength() != 0 ? r0 - a->HourMarkLength() : r0 * 0.9;
    C->Pen()->SetColor(a->HourColor());
    C->Pen()->SetWidth(a->HourMarkWidth());
    for (int hour = 0; hour < 12; ++hour) {
      const bool quarter = hour % 3 == 0;
      // The quarter marks at 12, 3, 6 and 9 are drawn whenever tick marks are on; the other hours
      // need tmAll or tmHours.
      if (!quarter && a->TickMarks() != tmAll && a->TickMarks() != tmHours) continue;
      const double angle = hour * 30.0;
      if (quarter && a->HourMarkStyle() == hmsQuartDblLine) {
        for (int side : {-2, 2}) {
          const double s = angle + 90;
          const TPoint p1 = PointAt(angle, rin), p2 = PointAt(angle, r0);
          const TPoint off = TPoint{Rnd(side * std::sin(s * kPi / 180)), Rnd(-side * std::cos(s * kPi / 180))};
          C->MoveTo(p1.X + off.X, p1.Y + off.Y);
          C->LineTo(p2.X + off.X, p2.Y + off.Y);
        }
      } else {
        const TPoint p1 = PointAt(angle, rin), p2 = PointAt(angle, r0);
        C->MoveTo(p1.X, p1.Y);
        C->LineTo(p2.X, p2.Y);
      }
    }
    if (a->TickMarks() == tmAll) {
      // A length of 0 means 5% of the outer radius. Every fifth minute is skipped because the hour
      // marks are there.
      const double min = a->MinuteMarkLength() != 0 ? r0 - a->MinuteMarkLength() : r0 * 0.95;
      C->Pen()->SetColor(a->MinuteColor());
      C->Pen()->SetWidth(a->MinuteMarkWidth());
      for (int minute = 0; minute < 60; ++minute) {
        if (minute % 5 == 0) continue;
        const TPoint p1 = PointAt(minute * 6.0, min), p2 = PointAt(minute * 6.0, r0);
        C->MoveTo(p1.X, p1.Y);
        C->LineTo(p2.X, p2.Y);
      }
    }
    C->Pen()->SetWidth(1);
  }
  // 3. Numbers.
  if (FShowNumbers && (a->TickMarks() == tmAll || a->TickMarks() == tmQuartHours)) {
    const int r1 = R - a->BorderWidth() / 2;
    // A set hour-mark length is used as it is; otherwise it is a tenth of the radius plus 2.
    const int b = a->HourMarkLength() != 0 ? a->HourMarkLength() : Rnd(r1 * 0.1) + 2;
    C->Font()->Assign(a->HourFont());
    C->SetBkMode(TRANSPARENT);
    C->Brush()->SetStyle(bsClear);
    for (int n = 1; n <= 12; ++n) {
      if (a->TickMarks() == tmQuartHours && n % 3 != 0) continue;
      const String text = IntToStr(n);
      const int th = C->TextHeight(text);
      // 10 and 11 are pulled further in, by 20% and 15% of the text height.
      const int d = n == 10 ? Rnd(0.2 * th) : n == 11 ? Rnd(0.15 * th) : 0;
      // Example: r1 79 and b 10 put the number's centre at 79 - 20 - 2 + 5 = 62 from the centre.
      const TPoint p = PointAt(n * 30.0, r1 - 2 * b - 2 + b / 2 - d);
      C->TextOut(p.X - C->TextWidth(text) / 2, p.Y - th / 2, text);
    }
    C->Brush()->SetStyle(bsSolid);
  }
  // 4. AM/PM box.
  if (FShowAMPM) {
    const TRect box = AMPMRect();
    // The box is drawn only if it has a fill or a border; whichever is missing is drawn with a
    // clear style.
    if (IsSet(a->AMPMColor()) || IsSet(a->AMPMBorderColor())) {
      if (IsSet(a->AMPMColor())) C->Brush()->SetColor(a->AMPMColor()); else C->Brush()->SetStyle(bsClear);
      if (IsSet(a->AMPMBorderColor())) C->Pen()->SetColor(a->AMPMBorderColor()); else C->Pen()->SetStyle(psClear);
      if (a->AMPMFrame() == apRect)
        C->Rectangle(box);
      else
        C->RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
      C->Pen()->SetStyle(psSolid);
      C->Brush()->SetStyle(bsSolid);
    }
    C->Font()->Assign(a->AMPMFont());
    C->SetBkMode(TRANSPARENT);
    C->Brush()->SetStyle(bsClear);
    TRect t = box;
    // The face shows the current half's text; the rolling strip, when active, is painted over it.
    C->DrawText(FAM ? "AM" : "PM", t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    C->Brush()->SetStyle(bsSolid);
  }
}

// From is the tail behind the centre and To the tip, both as fractions of the radius; Dx and Dy
// shift the whole line, which draws shadows.
void TRivWatch::Hand(TCanvas* C, double Angle, double From, double To, int Dx, int Dy) {
  const int R = Radius();
  const TPoint a = PointAt(Angle, -From * R), b = PointAt(Angle, To * R);
  C->MoveTo(a.X + Dx, a.Y + Dy);
  C->LineTo(b.X + Dx, b.Y + Dy);
}

void TRivWatch::PaintHands(TCanvas* C) {
  TWatchAppearance* a = FAppearance.get();
  int h = 0, m = 0, s = 0;
  ShownFields(h, m, s);
  // In Auto mode the half follows the clock on every paint, without a roll.
  if (FSettings->Auto()) {
    FInternalSet = true;
    SetAM(h < 12);
    FInternalSet = false;
  }
  // The hour hand moves 30 degrees an hour plus half a degree a minute. Example: 3:30 gives 105
  // degrees.
  const double hourAngle = (h % 12) * 30.0 + m * 0.5;
  const double minuteAngle = m * 6.0;
  const int R = Radius();
  // A four-point shape: a tail a tenth of the radius behind, sides 5% of the radius out at right
  // angles, and the tip; dx and dy shift it for a shadow.
  auto pointer = [&](double angle, double tip, TColor color, int dx, int dy) {
    std::vector<TPoint> pts = {PointAt(angle, -0.1 * R), PointAt(angle + 90, 0.05 * R), PointAt(angle, tip * R),
                               PointAt(angle - 90, 0.05 * R)};
    for (TPoint& p : pts) p = TPoint{p.X + dx, p.Y + dy};
    C->Pen()->SetColor(color);
    C->Pen()->SetWidth(1);
    C->Brush()->SetColor(color);
    C->Polygon(pts);
  };
  // Shadows are drawn first, so they lie under the hands, shifted down, and the line shadows are
  // slightly shorter.
  if (a->PointerStyle() == psLine) {
    if (IsSet(a->HourPointerShadow())) {
      C->Pen()->SetColor(a->HourPointerShadow());
      C->Pen()->SetWidth(a->HourPointerSize());
      Hand(C, hourAngle, 0.1, 0.46, -1, 3);
    }
    if (IsSet(a->MinutePointerShadow())) {
      C->Pen()->SetColor(a->MinutePointerShadow());
      C->Pen()->SetWidth(a->MinutePointerSize());
      Hand(C, minuteAngle, 0.1, 0.65, 0, 3);
    }
    C->Pen()->SetColor(a->HourPointer());
    C->Pen()->SetWidth(a->HourPointerSize());
    Hand(C, hourAngle, 0.1, 0.5, 0, 0);
    C->Pen()->SetColor(a->MinutePointer());
    C->Pen()->SetWidth(a->MinutePointerSize());
    Hand(C, minuteAngle, 0.1, 0.7, 0, 0);
  } else if (a->PointerStyle() == psPointer) {
    if (IsSet(a->HourPointerShadow())) pointer(hourAngle, 0.5, a->HourPointerShadow(), 1, 3);
    pointer(hourAngle, 0.5, a->HourPointer(), 0, 0);
    if (IsSet(a->MinutePointerShadow())) pointer(minuteAngle, 0.7, a->MinutePointerShadow(), 1, 3);
    pointer(minuteAngle, 0.7, a->MinutePointer(), 0, 0);
  }
  // The second hand is drawn only while the watch runs on the clock with seconds on.
  if (FSettings->Auto() && FSettings->Second()) {
    C->Pen()->SetColor(a->SecondPointer());
    C->Pen()->SetWidth(a->SecondPointerSize());
    Hand(C, s * 6.0, 0.2, 0.9, 0, 0);
  }
  C->Pen()->SetWidth(1);
  // 6. Centre point.
  const int P = a->CenterPointSize();
  if (P > 0) {
    const TPoint c = Center();
    const TRect r = Rect(c.X - P / 2, c.Y - P / 2, c.X - P / 2 + P, c.Y - P / 2 + P);
    if (IsSet(a->CenterPointColor())) {
      C->Pen()->SetColor(a->CenterPointColor());
      C->Brush()->SetColor(a->CenterPointColor());
      C->Ellipse(r);
    }
    int w = 0;
    C->Brush()->SetStyle(bsClear);
    if (IsSet(a->CenterPointOuterBorderColor())) {
      // The outer ring is a fifth of the point size wide, and the inner border circle shrinks by
      // that width. Example: a size of 10 gives a ring of 2 and an inner circle of 8.
      w = Rnd(0.2 * P);
      C->Pen()->SetColor(a->CenterPointOuterBorderColor());
      C->Pen()->SetWidth(std::max(1, w));
      C->Ellipse(r);
    }
    if (IsSet(a->CenterPointBorderColor())) {
      const int q = P - w;
      C->Pen()->SetColor(a->CenterPointBorderColor());
      C->Pen()->SetWidth(std::max(1, Rnd(0.1 * P)));
      C->Ellipse(Rect(c.X - q / 2, c.Y - q / 2, c.X - q / 2 + q, c.Y - q / 2 + q));
    }
    C->Brush()->SetStyle(bsSolid);
    C->Pen()->SetWidth(1);
  }
}

// ---- Looks ---------------------------------------------------------------------------------------

void TRivWatch::SetComponentStyle(TVAVStyle AStyle) {
  // Colours set by the style change the face, so the cache is rebuilt.
  SetWatchAppearanceStyle(FAppearance.get(), AStyle);
  InvalidateFace();
}

void SetWatchAppearanceStyle(TWatchAppearance* a, TVAVStyle AStyle) {
  if (a == nullptr) return;
  // These three are reset for every style, even one the table does not list; a listed style then
  // sets the rest of its colours.
  a->SetCenterPointOuterBorderColor(0);
  a->HourFont()->SetColor(0);
  a->AMPMFont()->SetColor(0);
  struct Look {
    TVAVStyle style;
    TColor ampmBorder, ampmFill, background, backgroundTo, border, centreBorder, centre, hands, shadow, second;
  };
  static const Look looks[] = {
      {tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, clNone, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
      {tsOffice2003Silver, 0x962D00, 0xBDA4A5, 0xE6D8D8, clNone, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
      {tsOffice2003Olive, 0x962D00, 0x82C0AF, 0xB9EAE1, clNone, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
      {tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, clNone, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
      {tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, clNone, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0xFFFFFF, 0x723708},
      {tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, clNone, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xFFFFFF, 0xF2F1F0},
      {tsWindowsXP, 0, clBtnFace, clBtnFace, clNone, 0, 0, 0, 0, 0xFFFFFF, 0},
      {tsWhidbey, 0x7E9898, 0xF5F9FA, 0xF5F9FA, clNone, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF, 0x7E9898},
      {tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, clNone, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0xFFFFFF, 0x74706F},
      {tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF, 0xFEDF9A},
      {tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF, 0xFBD6B8},
      {tsTerminal, 0x808080, clBtnFace, clBtnFace, clNone, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
      {tsOffice2010Blue, 0xC7B29F, 0xF0DAC7, 0xFDF6EF, clNone, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF, 0xC7B29F},
      {tsOffice2010Silver, 0xD2CDC8, 0xEDE5E0, 0xFFFFFF, clNone, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0, 0xD2CDC8},
      {tsOffice2010Black, 0x6D6D6D, 0x919191, 0xBFBFBF, clNone, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF, 0x6D6D6D},
  };
  for (const Look& l : looks) {
    if (l.style != AStyle) continue;
    a->StoreAMPMColors(l.ampmBorder, l.ampmFill);
    a->SetBackgroundColor(l.background);
    a->SetBackgroundColorTo(l.backgroundTo);
    a->SetBorderColor(l.border);
    a->SetCenterPointBorderColor(l.centreBorder);
    a->SetCenterPointColor(l.centre);
    a->SetHourColor(l.hands);
    a->SetMinuteColor(l.hands);
    a->SetHourPointer(l.hands);
    a->SetMinutePointer(l.hands);
    a->SetHourPointerShadow(l.shadow);
    a->SetMinutePointerShadow(l.shadow);
    a->SetSecondPointer(l.second);
    // This style's fill is dark, so both fonts get their own colour.
    if (AStyle == tsOffice2007Obsidian) {
      a->AMPMFont()->SetColor(0xF2F1F0);
      a->HourFont()->SetColor(0xF2F1F0);
    }
  }
}
