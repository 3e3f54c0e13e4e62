// Office theme detection from registry values and platform answers set by the test, the
// visual-style colour scheme, and the theme notifier: its monitor, window registration, the
// change message and the process-wide reference after its owner is freed.
#include <gtest/gtest.h>

#include <filesystem>

#include "classlib/PlatformInfo.h"
#include "classlib/WinApi.h"
#include "grid/base/RivStyleIF.h"
#include "grid/base/RivXPVS.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Registry key for the 2010 theme value; CurrentOfficeTheme consults it before k2007, as the first
// case of RegistryValuesDecideInOrder shows.
const String k2010 = "Software\\Microsoft\\Office\\14.0\\Common";
const String k2007 = "Software\\Microsoft\\Office\\12.0\\Common";

// Each test gets its own registry store file and a freshly reset platform description, so neither
// values nor fake platform answers carry from one test into another.
class OfficeTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is named after the running test, so tests never share a file.
    store_ = std::filesystem::temp_directory_path() /
             ("zorvan_theme_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
    // Any file left by an earlier run is removed, so every test starts with no keys at all.
    std::filesystem::remove(store_);
    TRegistry::SetStoreFileName(store_.string());
    ResetPlatformInfo();
  }
  void TearDown() override {
    TRegistry::SetStoreFileName("");
    ResetPlatformInfo();
    // The file is removed only after TRegistry has been given another store name.
    std::filesystem::remove(store_);
  }
  // Opening with the create flag leaves the key present but without a Theme value; tests use this
  // both for key existence and for a key that has no value.
  static void CreateKey(const String& key) {
    TRegistry reg;
    reg.OpenKey(key, true);
  }
  static void WriteTheme(const String& key, int value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteInteger("Theme", value);
  }
  // Writes Theme as a string rather than an integer, to show that a value of the wrong type is
  // treated as missing.
  static void WriteThemeText(const String& key, const String& value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("Theme", value);
  }
  // Windows 5.1 with common controls 6 and the theme library present is the platform on which
  // DetectXPColorScheme reports a scheme; only the active flag and the colour name vary.
  static void SetStyle(bool active, const String& colorName) {
    TPlatformInfo info;
    info.WindowsMajor = 5;
    info.WindowsMinor = 1;
    info.ComCtlMajorVersion = 6;
    info.ThemeLibraryPresent = true;
    info.ThemeActive = active;
    info.ThemeColorName = colorName;
    SetPlatformInfo(info);
  }
  std::filesystem::path store_;
};

// A present but out-of-range 2010 value (5) gives ot2003Blue and does not fall back to the 2007
// value 3, which on its own would give ot2007Black.
TEST_F(OfficeTheme, RegistryValuesDecideInOrder) {
  struct TCase {
    const char* what;
    int theme2010;  // 0: no value
    int theme2007;
    TOfficeTheme expected;
  } cases[] = {
      {"2010 silver wins over 2007", 2, 1, ot2010Silver},
      {"2010 black", 3, 0, ot2010Black},
      {"2010 value out of range stops the search", 5, 3, ot2003Blue},
      {"no 2010 value: 2007 blue", 0, 1, ot2007Blue},
      {"2007 black", 0, 3, ot2007Black},
      {"2007 value out of range", 0, 9, ot2003Blue},
      {"no values, classic look", 0, 0, ot2003Classic},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the store between cases keeps one case's values out of the next; a zero in the
    // table means WriteTheme is never called for that key.
    std::filesystem::remove(store_);
    if (c.theme2010) WriteTheme(k2010, c.theme2010);
    if (c.theme2007) WriteTheme(k2007, c.theme2007);
    EXPECT_EQ(CurrentOfficeTheme(), c.expected);
  }
}

// The text "dark" reads as -1, so the lookup falls through to the 2007 value 2 and gives
// ot2007Silver; a key created without any value also reads -1.
TEST_F(OfficeTheme, AValueOfAnotherTypeCountsAsMissing) {
  WriteThemeText(k2010, "dark");
  WriteTheme(k2007, 2);
  EXPECT_EQ(ReadOfficeThemeValue(k2010), -1);
  EXPECT_EQ(CurrentOfficeTheme(), ot2007Silver);
  CreateKey("Software\\Microsoft\\Office\\11.0\\Common");
  EXPECT_EQ(ReadOfficeThemeValue("Software\\Microsoft\\Office\\11.0\\Common"), -1);
}

TEST_F(OfficeTheme, ColourSchemeOfTheVisualStyle) {
  struct TCase {
    bool active;
    const char* color;
    int scheme;
    TOfficeTheme theme;
  } cases[] = {
      {true, "NormalColor", 1, ot2003Blue},
      {true, "HomeStead", 2, ot2003Olive},
      {true, "Metallic", 3, ot2003Silver},
      {true, "Other", 0, ot2003Classic},
      {false, "Metallic", 0, ot2003Classic},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.color);
    SetStyle(c.active, c.color);
    EXPECT_EQ(DetectXPColorScheme(), c.scheme);
    EXPECT_EQ(CurrentOfficeTheme(), c.theme);
  }
  // Before 5.1, or without themed common controls, there is no scheme.
  TPlatformInfo old = PlatformInfo();
  // Windows 5.0 with everything else unchanged gives scheme 0.
  old.WindowsMinor = 0;
  SetPlatformInfo(old);
  EXPECT_EQ(DetectXPColorScheme(), 0);
  // SetStyle first restores 5.1, so the next check varies only the common controls version.
  SetStyle(true, "Metallic");
  TPlatformInfo noComCtl6 = PlatformInfo();
  noComCtl6.ComCtlMajorVersion = 0xFFFFFFFFu;
  SetPlatformInfo(noComCtl6);
  EXPECT_EQ(DetectXPColorScheme(), 0);
}

// With the platform reset in SetUp, all three queries are false and the binding stays unloaded,
// its IsThemeActive empty; after binding it can be called.
TEST_F(OfficeTheme, SystemQueriesAndBindingFollowThePlatform) {
  EXPECT_FALSE(IsWinXPOrLater());
  EXPECT_FALSE(IsComCtl6());
  EXPECT_FALSE(IsVistaOrLater());
  TXPVSBinding binding;
  BindThemeLibrary(binding);
  EXPECT_FALSE(binding.Loaded);
  EXPECT_FALSE(binding.IsThemeActive);

  SetStyle(true, "NormalColor");
  TPlatformInfo vista = PlatformInfo();
  vista.WindowsMajor = 6;
  vista.WindowsMinor = 0;
  vista.HasGetLocaleInfoEx = true;
  SetPlatformInfo(vista);
  EXPECT_TRUE(IsWinXPOrLater());
  EXPECT_TRUE(IsComCtl6());
  EXPECT_TRUE(IsVistaOrLater());
  BindThemeLibrary(binding);
  ASSERT_TRUE(binding.Loaded);
  EXPECT_TRUE(binding.IsThemeActive());
  UnbindThemeLibrary(binding);
  EXPECT_FALSE(binding.Loaded);
}

// 0 when only the 11.0 General key exists, 1 when the 12.0 key is added, and 2 once the 14.0 key
// is added as well.
TEST_F(OfficeTheme, InstalledVersionFromTheGeneralKeys) {
  EXPECT_EQ(InstalledOfficeVersion(), 0);
  CreateKey("Software\\Microsoft\\Office\\11.0\\Common\\General");
  EXPECT_EQ(InstalledOfficeVersion(), 0);
  CreateKey(k2007 + "\\General");
  EXPECT_EQ(InstalledOfficeVersion(), 1);
  CreateKey(k2010 + "\\General");
  EXPECT_EQ(InstalledOfficeVersion(), 2);
}

// A window that records the theme messages it gets.
struct TRecordingWindow : TWinControl {
  using TWinControl::TWinControl;
  std::vector<String> keys;
  void WndProc(TMessage& Message) override {
    // LParam carries a pointer to the String naming the changed key; the window keeps a copy and
    // then passes the message on.
    if (Message.Msg == WM_OFFICETHEMECHANGE) keys.push_back(*reinterpret_cast<const String*>(Message.LParam));
    TWinControl::WndProc(Message);
  }
};

// When only an 11.0 General key exists, the notifier has neither a monitor nor a window, yet
// RegisterWindow still does not throw.
TEST_F(OfficeTheme, NoOfficeMeansNoMonitor) {
  CreateKey("Software\\Microsoft\\Office\\11.0\\Common\\General");
  TWinControl* grid = New<TWinControl>(nullptr);
  TThemeNotifier* notifier = GetThemeNotifier(grid);
  EXPECT_EQ(notifier->RegMonitorThread(), nullptr);
  EXPECT_EQ(notifier->NotifierWindow(), nullptr);
  TRecordingWindow window(nullptr);
  EXPECT_NO_THROW(notifier->RegisterWindow(window.Handle()));
  delete grid;
}

TEST_F(OfficeTheme, NotifierTellsWindowsAndIsRenewedAfterItsOwnerGoes) {
  CreateKey(k2007 + "\\General");
  TWinControl* grid = New<TWinControl>(nullptr);
  TThemeNotifier* notifier = GetThemeNotifier(grid);
  // A null owner returns the notifier that already exists, so it is shared across the process.
  EXPECT_EQ(GetThemeNotifier(nullptr), notifier);
  TRegMonitorThread* monitor = notifier->RegMonitorThread();
  ASSERT_NE(monitor, nullptr);
  // The notifier's monitor uses a different filter from the default a newly built monitor has.
  EXPECT_EQ(monitor->Filter(), 4);
  EXPECT_EQ(monitor->Key(), k2007);
  EXPECT_TRUE(monitor->WatchSub());
  EXPECT_TRUE(monitor->Running());
  TRegMonitorThread fresh;
  EXPECT_EQ(fresh.Filter(), 15);

  int changes = 0;
  notifier->OnOfficeThemeChange = [&](TObject* sender) {
    EXPECT_EQ(sender, notifier);
    ++changes;
  };
  TRecordingWindow first(nullptr), second(nullptr);
  notifier->RegisterWindow(first.Handle());
  // Registering the same handle twice counts only once, so the list holds two windows.
  notifier->RegisterWindow(first.Handle());
  notifier->RegisterWindow(second.Handle());
  EXPECT_EQ(monitor->WinList()->Count(), 2);

  // A single write to the watched key calls the handler once, with the notifier as sender, and
  // sends k2007 to every registered window.
  WriteTheme(k2007, 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(first.keys, std::vector<String>{k2007});
  EXPECT_EQ(second.keys, std::vector<String>{k2007});
  // A write to an unwatched key changes nothing.
  WriteTheme("Software\\Microsoft\\Office\\11.0\\Common", 3);  // another key
  EXPECT_EQ(changes, 1);

  notifier->UnRegisterWindow(first.Handle());
  // After first is unregistered, a write below the key reaches only second and calls the handler a
  // second time.
  WriteTheme(k2007 + "\\Sub", 1);  // sub-keys are watched too
  EXPECT_EQ(first.keys.size(), 1u);
  EXPECT_EQ(second.keys.size(), 2u);
  EXPECT_EQ(changes, 2);

  // Freed with its owner, the notifier passes to a window still listening, which goes on
  // hearing of changes; the event handler set on the freed one is not carried over.
  delete grid;
  // Once its owner is deleted, the notifier passes to second, the only window still registered.
  TThemeNotifier* renewed = ExistingThemeNotifier();
  ASSERT_NE(renewed, nullptr);
  EXPECT_EQ(renewed->Owner(), &second);
  TWinControl* later = New<TWinControl>(nullptr);
  EXPECT_EQ(GetThemeNotifier(later), renewed);
  WriteTheme(k2007, 1);
  // The handler is not carried over, so changes stays at 2, yet second still gets the message and
  // its count reaches 3.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(first.keys.size(), 1u);
  EXPECT_EQ(second.keys.size(), 3u);
  // With nobody listening any more, a later grid gets a new notifier of its own.
  renewed->UnRegisterWindow(second.Handle());
  // With no window left registered, deleting the notifier makes the next request create a new one
  // owned by later; second gets nothing more.
  delete renewed;
  TThemeNotifier* fresh2 = GetThemeNotifier(later);
  ASSERT_NE(fresh2, nullptr);
  EXPECT_EQ(fresh2->Owner(), later);
  WriteTheme(k2007, 2);
  EXPECT_EQ(second.keys.size(), 3u);
  delete later;
}

// Start on a key that cannot be opened leaves the monitor not running.
TEST_F(OfficeTheme, AKeyThatCannotBeOpenedEndsTheMonitor) {
  TRegMonitorThread monitor;
  monitor.SetKey("Software\\Nowhere");
  monitor.Start();
  EXPECT_FALSE(monitor.Running());
}

}  // namespace

namespace {

// The change message and the desktop's theme message reach a grid that follows the office
// theme; one that does not keeps its look.
TEST_F(OfficeTheme, AGridFollowingTheThemeTakesItOnEitherChangeMessage) {
  for (UINT message : {WM_OFFICETHEMECHANGE, WM_THEMECHANGED})
    for (bool follow : {false, true}) {
      SCOPED_TRACE(std::to_string(message) + (follow ? " following" : " not following"));
      // Each round starts with no 2010 value, then writes 3, so the footer colour changes only if
      // the grid re-reads the theme.
      std::filesystem::remove(store_);
      std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
      grid->SetAutoThemeAdapt(follow);
      const TColor before = grid->SearchFooter()->Color();
      WriteTheme(k2010, 3);
      // The message is delivered straight to the grid, with no notifier involved.
      grid->Perform(message, 0, 0);
      EXPECT_EQ(grid->SearchFooter()->Color() != before, follow);
    }
}

// Switched on with a window, or loaded on, a grid hears of a theme change from the notifier
// without anyone sending it the message; switched off or freed, it hears no more.
TEST_F(OfficeTheme, TheNotifierTellsAGridFollowingTheTheme) {
  // With a 14.0 General key present, the notifier reacts to writes under k2010.
  CreateKey(k2010 + "\\General");
  WriteTheme(k2010, 1);
  std::unique_ptr<TWinControl> owner(New<TWinControl>(nullptr));
  // The owner asks first, so the grids join its notifier instead of owning one.
  GetThemeNotifier(owner.get());
  std::unique_ptr<TRivErodovOzar> switched(New<TRivErodovOzar>(nullptr));
  // A window is created before switching on, so the grid can register at once; loaded has no
  // window until Loaded.
  switched->HandleNeeded();
  switched->SetAutoThemeAdapt(true);
  std::unique_ptr<TRivErodovOzar> loaded(New<TRivErodovOzar>(nullptr));
  loaded->SetAutoThemeAdapt(true);  // no window yet: registered when loaded
  loaded->Loaded();
  EXPECT_TRUE(loaded->SearchFooter()->AutoThemeAdapt());

  const TColor blue = switched->SearchFooter()->Color();
  EXPECT_EQ(loaded->SearchFooter()->Color(), blue);
  // Writing 3 recolours both grids without the test sending any message.
  WriteTheme(k2010, 3);
  const TColor black = switched->SearchFooter()->Color();
  EXPECT_NE(black, blue);
  EXPECT_EQ(loaded->SearchFooter()->Color(), black);

  // Once switched off, the grid keeps black while loaded returns to blue.
  switched->SetAutoThemeAdapt(false);
  WriteTheme(k2010, 1);
  EXPECT_EQ(switched->SearchFooter()->Color(), black);
  EXPECT_EQ(loaded->SearchFooter()->Color(), blue);

  TThemeNotifier* notifier = ExistingThemeNotifier();
  ASSERT_NE(notifier, nullptr);
  // The handle is taken before freeing, so the test can check that the notifier's list dropped it.
  const HWND gone = loaded->Handle();
  loaded.reset();
  EXPECT_FALSE(notifier->RegMonitorThread()->WinList()->HasValue(gone));
  switched.reset();
}

// The grid that first asked for the notifier owns it; freeing that grid leaves the other grids
// that follow the theme still following it.
TEST_F(OfficeTheme, GridsFollowTheThemeAfterTheNotifiersOwnerIsFreed) {
  CreateKey(k2010 + "\\General");
  WriteTheme(k2010, 1);
  std::unique_ptr<TRivErodovOzar> first(New<TRivErodovOzar>(nullptr));
  std::unique_ptr<TRivErodovOzar> second(New<TRivErodovOzar>(nullptr));
  for (TRivErodovOzar* grid : {first.get(), second.get()}) {
    grid->HandleNeeded();
    grid->SetAutoThemeAdapt(true);
  }
  // With no notifier yet in existence, the first grid to switch on becomes its owner.
  ASSERT_EQ(ExistingThemeNotifier()->Owner(), first.get());
  const TColor blue = second->SearchFooter()->Color();
  // Freeing the owner does not stop second from following the theme.
  first.reset();
  WriteTheme(k2010, 3);
  const TColor black = second->SearchFooter()->Color();
  EXPECT_NE(black, blue);
  // A grid switched on later joins the same notifier.
  std::unique_ptr<TRivErodovOzar> third(New<TRivErodovOzar>(nullptr));
  third->HandleNeeded();
  // On switching on, the late grid takes the current black at once.
  third->SetAutoThemeAdapt(true);
  EXPECT_EQ(third->SearchFooter()->Color(), black);
  second.reset();
  // Once second is freed, third alone still hears the change back to blue.
  WriteTheme(k2010, 1);
  EXPECT_EQ(third->SearchFooter()->Color(), blue);
}

}  // namespace
