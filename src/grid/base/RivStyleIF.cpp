/*
 * Works out which theme the desktop and the registry theme settings call for, and tells grid
 * windows when that setting changes. Probe functions read platform facts and registry values;
 * CurrentOfficeTheme combines them into one theme, falling back from the newer key to the older
 * one and then to the visual-style colour scheme. A single TThemeNotifier per process, reached
 * through GetThemeNotifier, owns a hidden window and a TRegMonitorThread that watches the chosen
 * key and sends WM_OFFICETHEMECHANGE to that window and to every registered window. When that
 * notifier is destroyed it hands the registered windows on to a new notifier owned by one of them.
 */
#include "grid/base/RivStyleIF.h"

#include <vector>

#include "classlib/PlatformInfo.h"
#include "classlib/WinApi.h"
#include "grid/base/RivXPVS.h"

namespace {

const String kOffice2010Key = "Software\\Microsoft\\Office\\14.0\\Common";
const String kOffice2007Key = "Software\\Microsoft\\Office\\12.0\\Common";
constexpr int kFilterValueChanges = 4;
constexpr int kFilterEverything = 15;

// A function-local static shared by the whole process; GetThemeNotifier fills it and the
// notifier's destructor clears it.
TThemeNotifier*& ProcessNotifier() {
  static TThemeNotifier* notifier = nullptr;
  return notifier;
}

bool HasKey(const String& Key) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  return reg.KeyExists(Key);
}

}  // namespace

// A version that cannot be read does not count as the themed common controls here: the looks
// that depend on this answer then keep their classic form.
bool IsComCtl6() {
  const Cardinal major = PlatformInfo().ComCtlMajorVersion;
  return major != 0xFFFFFFFFu && major > 5;
}

// Decided by whether GetLocaleInfoEx is available, not by version numbers.
bool IsVistaOrLater() { return PlatformInfo().HasGetLocaleInfoEx; }

bool IsWinXPOrLater() {
  const TPlatformInfo& info = PlatformInfo();
  // Version 5.0 gives false; 5.1 and 6.0 give true.
  return info.WindowsMajor > 5 || (info.WindowsMajor == 5 && info.WindowsMinor >= 1);
}

int InstalledOfficeVersion() {
  // The newer key wins when both exist: 2 for it, 1 for the older one, 0 for neither. The notifier
  // chooses the key to watch from this number.
  if (HasKey("Software\\Microsoft\\Office\\14.0\\Common\\General")) return 2;
  if (HasKey("Software\\Microsoft\\Office\\12.0\\Common\\General")) return 1;
  return 0;
}

int ReadOfficeThemeValue(const String& Key) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  // -1 means no usable value: the key cannot be opened or holds no "Theme" value.
  if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists("Theme")) return -1;
  try {
    return reg.ReadInteger("Theme");
  } catch (const ERegistryException&) {
    // A value of another type says nothing about the theme.
    return -1;
  }
}

int DetectXPColorScheme() {
  if (!IsWinXPOrLater()) return 0;
  TXPVSBinding uxtheme;
  BindThemeLibrary(uxtheme);
  int scheme = 0;
  // Each entry point is checked before it is called. The scheme stays 0 unless visual styles are
  // active with the newer common controls, and an unrecognised colour name also leaves it at 0.
  if (uxtheme.IsThemeActive && uxtheme.IsThemeActive() && IsComCtl6() && uxtheme.GetCurrentThemeName) {
    String fileName, colorName, sizeName;
    uxtheme.GetCurrentThemeName(fileName, colorName, sizeName);
    if (colorName.find("NormalColor") != String::npos) scheme = 1;
    else if (colorName.find("HomeStead") != String::npos) scheme = 2;
    else if (colorName.find("Metallic") != String::npos) scheme = 3;
  }
  // Released only after the theme name has been read.
  UnbindThemeLibrary(uxtheme);
  return scheme;
}

TOfficeTheme CurrentOfficeTheme() {
  // Trace: the newer key holding 2 gives ot2010Silver. A value other than -1 that is outside 1 to
  // 3, say 0, skips every later check and ends at ot2003Blue.
  int theme = ReadOfficeThemeValue(kOffice2010Key);
  switch (theme) {
    case 1: return ot2010Blue;
    case 2: return ot2010Silver;
    case 3: return ot2010Black;
  }
  if (theme == -1) {
    theme = ReadOfficeThemeValue(kOffice2007Key);
    switch (theme) {
      case 1: return ot2007Blue;
      case 2: return ot2007Silver;
      case 3: return ot2007Black;
    }
    if (theme == -1) {
      // Scheme 1 and any unlisted value fall through to ot2003Blue.
      switch (DetectXPColorScheme()) {
        case 0: return ot2003Classic;
        case 2: return ot2003Olive;
        case 3: return ot2003Silver;
      }
    }
  }
  return ot2003Blue;
}

// ---- THandleList --------------------------------------------------------------------------

void THandleList::DeleteValue(HWND Value) {
  const int index = IndexOf(Value);
  if (index >= 0) Delete(index);
}

// ---- TRegMonitorThread --------------------------------------------------------------------

TRegMonitorThread::TRegMonitorThread()
    : FReg(std::make_unique<TRegistry>()), FWinList(std::make_unique<THandleList>()) {}

TRegMonitorThread::~TRegMonitorThread() { Stop(); }

int TRegMonitorThread::Filter() {
  // An unset filter becomes kFilterEverything and stays that way.
  if (FFilter == 0) FFilter = kFilterEverything;
  return FFilter;
}

void TRegMonitorThread::Start() {
  // Once Stop has run, Start does nothing again; a second Start while already watching adds no
  // second watch.
  if (FWatch != 0 || FTerminated) return;
  FReg->RootKey = FRootKey;
  // A key that cannot be opened ends the monitoring; nobody is told.
  if (!FReg->OpenKeyReadOnly(FKey)) return;
  if ((Filter() & kFilterValueChanges) == 0) return;  // the stand-in reports value changes only
  // The callback captures this, so the watch must go before the object does; Stop removes it and
  // the destructor calls Stop.
  FWatch = TRegistry::AddChangeWatch(FRootKey, FKey, FWatchSub, [this] { KeyChanged(); });
}

void TRegMonitorThread::Stop() {
  // Set even when no watch exists, so later Start calls and any KeyChanged call do nothing.
  FTerminated = true;
  if (FWatch != 0) TRegistry::RemoveChangeWatch(FWatch);
  FWatch = 0;
}

void TRegMonitorThread::KeyChanged() {
  if (FTerminated) return;
  const auto wParam = static_cast<WPARAM>(FRootKey);
  // lParam points at this object's key string; SendMessage returns only after the window has
  // handled the message, so the pointer is valid while it is read.
  const auto lParam = reinterpret_cast<LPARAM>(&FKey);
  if (FWnd) SendMessage(FWnd, WM_OFFICETHEMECHANGE, wParam, lParam);
  // A window may unregister while it handles the message: walk a copy.
  std::vector<HWND> windows;
  for (int i = 0; i < FWinList->Count(); ++i) windows.push_back(FWinList->Items(i));
  for (HWND wnd : windows) SendMessage(wnd, WM_OFFICETHEMECHANGE, wParam, lParam);
}

// ---- Notifier -----------------------------------------------------------------------------

void TThemeNotifierWindow::WndProc(TMessage& Message) {
  // The event fires first, and the message still reaches the base WndProc afterwards.
  if (Message.Msg == WM_OFFICETHEMECHANGE && OnOfficeThemeChange) OnOfficeThemeChange(this);
  TWinControl::WndProc(Message);
}

TThemeNotifier::TThemeNotifier(TComponent* AOwner) : TComponent(AOwner) {
  // At design time, with no installed key, or with a non-windowed owner, the notifier stays empty:
  // no window and no monitor, so RegisterWindow records nothing.
  if (AOwner && AOwner->ComponentState().Contains(csDesigning)) return;
  const int version = InstalledOfficeVersion();
  if (version != 1 && version != 2) return;
  auto* parent = dynamic_cast<TWinControl*>(AOwner);
  if (!parent) return;  // the window needs a windowed parent
  FNotifier = new TThemeNotifierWindow(this);
  FNotifier->SetVisible(false);
  FNotifier->SetParent(parent);
  FNotifier->OnOfficeThemeChange = [this](TObject*) {
    if (OnOfficeThemeChange) OnOfficeThemeChange(this);
  };
  FRegMonitorThread = std::make_unique<TRegMonitorThread>();
  // The window is parented above before its handle is taken here as the monitor's target.
  FRegMonitorThread->SetWnd(FNotifier->Handle());
  FRegMonitorThread->SetFilter(kFilterValueChanges);
  // Watches the key matching InstalledOfficeVersion's answer, including subkeys, for value changes
  // only.
  FRegMonitorThread->SetKey(version == 2 ? kOffice2010Key : kOffice2007Key);
  FRegMonitorThread->SetRootKey(HKEY_CURRENT_USER);
  FRegMonitorThread->SetWatchSub(true);
  FRegMonitorThread->Start();
}

TThemeNotifier::~TThemeNotifier() {
  std::vector<HWND> listening;
  if (FRegMonitorThread) {
    // Stopped first so no further change is sent; the window list is copied because the monitor is
    // freed next.
    FRegMonitorThread->Stop();
    for (int i = 0; i < FRegMonitorThread->WinList()->Count(); ++i)
      listening.push_back(FRegMonitorThread->WinList()->Items(i));
  }
  FRegMonitorThread.reset();
  // Later grids must get a new notifier, not this freed one.
  if (ProcessNotifier() != this) return;
  ProcessNotifier() = nullptr;
  // The notifier goes with the grid that first asked for it, while other windows may still
  // follow the theme: the first of them that still exists takes over a new notifier, and
  // all of them are told of changes as before.
  TWinControl* heir = nullptr;
  for (HWND wnd : listening) {
    TWinControl* control = FindControl(wnd);
    // Skips windows that no longer map to a control, the owner itself, and controls already being
    // destroyed.
    if (control == nullptr || control == Owner() || control->ComponentState().Contains(csDestroying)) continue;
    heir = control;
    break;
  }
  if (heir == nullptr) return;
  // ProcessNotifier was cleared above, so this creates a fresh notifier owned by the heir.
  TThemeNotifier* renewed = GetThemeNotifier(heir);
  for (HWND wnd : listening)
    if (FindControl(wnd) != nullptr) renewed->RegisterWindow(wnd);
}

void TThemeNotifier::RegisterWindow(HWND Hwnd) {
  // Registering a window twice has no effect; with no monitor nothing is recorded.
  if (FRegMonitorThread && !FRegMonitorThread->WinList()->HasValue(Hwnd)) FRegMonitorThread->WinList()->Add(Hwnd);
}

void TThemeNotifier::UnRegisterWindow(HWND Hwnd) {
  if (FRegMonitorThread) FRegMonitorThread->WinList()->DeleteValue(Hwnd);
}

TThemeNotifier* GetThemeNotifier(TComponent* AOwner) {
  // Created once; later calls return the same notifier and ignore AOwner.
  if (!ProcessNotifier()) ProcessNotifier() = New<TThemeNotifier>(AOwner);
  return ProcessNotifier();
}

// Never creates a notifier; returns null when none exists.
TThemeNotifier* ExistingThemeNotifier() { return ProcessNotifier(); }
