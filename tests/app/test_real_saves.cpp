// The main window's saves under the real window system: a save that cannot be written says so
// and leaves the matrix's file name and the caption as they were; a save that works, or a kept
// workbook, is told apart; the "Excel open on save" check mark shows what workbook saves do.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/ExcelExport.h"
#include "classlib/SysUtils.h"
#include "support/RealWindowFixture.h"

namespace {

using namespace RealWindows;
namespace fs = std::filesystem;

class SaveWindows : public RealWindowTest {
 protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    Dir = fs::temp_directory_path() / ("zorvan_real_saves_" + std::to_string(getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "ro");
    fs::permissions(Dir / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The superuser writes into a read-only folder all the same: there a plain file takes the
    // folder's place, and nothing can be written under it either.
    if (access((Dir / "ro").c_str(), W_OK) == 0) {
      fs::remove(Dir / "ro");
      std::ofstream(Dir / "ro") << "";
    }
    Application->Hooks.Shell = [](const TShellRequest&) { return 42; };
  }
  void TearDown() override {
    std::error_code ec;
    if (fs::is_directory(Dir / "ro")) fs::permissions(Dir / "ro", fs::perms::owner_all, ec);
    fs::remove_all(Dir, ec);
    RealWindowTest::TearDown();
  }
  // Everything under the folder, by relative path.
  std::set<std::string> Entries() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Dir)) out.insert(fs::relative(e.path(), Dir).string());
    return out;
  }
  String Path(const String& Name) const { return (Dir / Name).string(); }
  fs::path Dir;
};

TEST_F(SaveWindows, AFailedSaveKeepsTheNameAndTheCaptionAndASaveThatWorksRenames) {
  const String caption = Zorvan->Caption(), name = Zorvan->FileName;
  struct Case {
    TMenuItem* Item;
    String File;
    String Message;
  };
  // The untitled matrix asks for a name with every save command.
  const Case failing[] = {
      {Zorvan->Spacedelimitedtxt1, "ro/new.txt", "Error writing file."},
      {Zorvan->Commadelimitedtxt2, "ro/new.txt", "Error writing file."},
      {Zorvan->Excelxls2, "ro/new.xls", "Error saving file."},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.Item->Caption());
    String shown;
    AnswerFileDialog(Path(c.File));
    AnswerMessageBox("OK", [&](const String& text) { shown = text; });
    ChooseMenu(c.Item);
    EXPECT_EQ(shown, c.Message);
    EXPECT_FALSE(AnyModalWindow());
    EXPECT_EQ(ActiveForm(), Zorvan);
    EXPECT_EQ(Zorvan->Caption(), caption);
    EXPECT_EQ(Zorvan->FileName, name);
    EXPECT_EQ(Entries(), std::set<std::string>{"ro"});
  }

  const Case working[] = {
      {Zorvan->Spacedelimitedtxt1, "space.txt", ""},
      {Zorvan->Commadelimitedtxt2, "comma.txt", ""},
      {Zorvan->Excelxls2, "matrix.xls", ""},
  };
  for (const Case& c : working) {
    SCOPED_TRACE(c.Item->Caption());
    AnswerFileDialog(Path(c.File));
    ChooseMenu(c.Item);
    EXPECT_FALSE(AnyModalWindow());
    EXPECT_TRUE(fs::exists(Dir / c.File));
    EXPECT_EQ(Zorvan->FileName, Path(c.File));
    EXPECT_EQ(Zorvan->Caption(), "Zorvan Professional " + Path(c.File));
  }
  EXPECT_EQ(ReadFileBytes(Path("comma.txt")).substr(0, 14), "species,site1,");

  // A workbook kept at the overwrite question does not become the matrix's file either.
  AnswerFileDialog(Path("comma.txt"));
  ChooseMenu(Zorvan->Commadelimitedtxt2);
  const String workbook = ReadFileBytes(Path("matrix.xls"));
  Zorvan->MainGrid->SetCells(1, 1, "changed");
  String asked;
  AnswerFileDialog(Path("matrix.xls"));
  AnswerMessageBox("No", [&](const String& text) { asked = text; });
  ChooseMenu(Zorvan->Excelxls2);
  EXPECT_EQ(asked, "File " + Path("matrix.xls") + " already exists\rOk to overwrite ?");
  EXPECT_EQ(ReadFileBytes(Path("matrix.xls")), workbook);
  EXPECT_EQ(Zorvan->FileName, Path("comma.txt"));
  EXPECT_EQ(Zorvan->Caption(), "Zorvan Professional " + Path("comma.txt"));
  AnswerFileDialog(Path("matrix.xls"));
  AnswerMessageBox("Yes");
  ChooseMenu(Zorvan->Excelxls2);
  EXPECT_NE(ReadFileBytes(Path("matrix.xls")), workbook);
  EXPECT_EQ(Zorvan->FileName, Path("matrix.xls"));
  EXPECT_EQ(Zorvan->Caption(), "Zorvan Professional " + Path("matrix.xls"));
  ExpectMainWindowUsable();
}

// The switch starts without its mark while workbook saves open the spreadsheet program; once it
// is used, the mark on screen, the item and the bridge agree, and saves open the program exactly
// while the mark is shown.
TEST_F(SaveWindows, TheOpenOnSaveCheckMarkShowsWhatWorkbookSavesDo) {
  const bool marks[] = {false, true, false}, opens[] = {true, true, false};
  for (size_t k = 0; k < std::size(marks); ++k) {
    SCOPED_TRACE(k);
    if (k > 0) ChooseMenu(Zorvan->E1);
    EXPECT_EQ(MenuItemShownChecked(Zorvan->E1), marks[k]);
    EXPECT_EQ(Zorvan->E1->Checked(), marks[k]);
    EXPECT_EQ(Zorvan->RivGridExcelIO1->Options()->ExportShowInExcel, opens[k]);
    Application->Hooks.ShellRequests.clear();
    AnswerFileDialog(Path("book" + std::to_string(k) + ".xls"));
    ChooseMenu(Zorvan->Excelxls2);
    EXPECT_EQ(Application->Hooks.ShellRequests.size(), opens[k] ? 1u : 0u);
    EXPECT_EQ(ActiveForm(), Zorvan);
  }
  ExpectMainWindowUsable();
}

}  // namespace
