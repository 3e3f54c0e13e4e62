// The image picker drop-down: choosing by index, image index and keys (closed and open), items
// read from a folder, and the chosen picture painted in the edit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivImagePickerDropDown.h"

namespace {

struct ImagePickerFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivImagePickerDropDown* picker = nullptr;
  int changes = 0, selects = 0;
  void SetUp() override {
    form->SetBounds(100, 100, 400, 300);
    picker = New<TRivImagePickerDropDown>(form.get());
    picker->SetParent(form.get());
    picker->SetBounds(10, 10, 120, 30);
    for (int i = 0; i < 6; ++i) {
      TImageItem* item = picker->Items()->Add();
      item->SetCaption(String(1, static_cast<char>('A' + i)) + "item");
      item->SetImageIndex(10 + i);
    }
    picker->OnChange = [this](TObject*) { ++changes; };
    picker->OnSelect = [this](TObject*) { ++selects; };
    form->Show();
    picker->SetFocus();
  }
};

TEST_F(ImagePickerFixture, TheChoiceByIndexAndByImageIndex) {
  picker->SetItemIndex(2);
  EXPECT_EQ(picker->ImageIndex(), 12);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(selects, 1);
  picker->SetItemIndex(2);
  EXPECT_EQ(selects, 1) << "the same choice again fires nothing";
  picker->SetItemIndex(6);
  EXPECT_EQ(picker->ItemIndex(), 2) << "beyond the items: ignored";
  picker->SetImageIndex(14);
  EXPECT_EQ(picker->ItemIndex(), 4);
  picker->SetImageIndex(5);
  EXPECT_EQ(picker->ItemIndex(), -1);
}

TEST_F(ImagePickerFixture, KeysMoveTheChoiceClosedAndOpen) {
  picker->Columns = 2;
  KeyInput(picker, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(picker->ItemIndex(), 0);
  KeyInput(picker, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(picker->ItemIndex(), 1);
  EXPECT_EQ(selects, 2);
  picker->ShowDropDown();
  ASSERT_TRUE(picker->DropDownForm()->Visible());
  KeyInput(picker, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(picker->ItemIndex(), 3) << "a row of Columns items down";
  EXPECT_TRUE(picker->DropDownForm()->Visible());
  KeyInput(picker, WM_KEYDOWN, 'E');
  EXPECT_EQ(picker->ItemIndex(), 4) << "typed letters look the caption up";
  picker->HideDropDown(true);
  EXPECT_EQ(picker->ItemIndex(), 1) << "cancel puts the choice from the opening back";
}

// Every entry the mask matches gives an item, a sub-folder too: it has no picture, and no
// caption even when captions are asked for, as a file that does not load.
TEST_F(ImagePickerFixture, AFolderGivesOneItemPerMatchingEntry) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("imagepicker_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub.bmp");
  fs::create_directories(dir / "other");
  TBitmap good(4, 3);
  good.SaveToFile((dir / "a.bmp").string());
  std::ofstream((dir / "b.bmp").string()) << "not a picture";
  std::ofstream((dir / "c.txt").string()) << "no match";
  for (const bool captions : {true, false}) {
    SCOPED_TRACE(captions ? "captions" : "no captions");
    picker->Items()->Clear();
    picker->AddImagesFromFolder((dir / "*.bmp").string(), captions);
    ASSERT_EQ(picker->Items()->Count(), 3);
    EXPECT_EQ(picker->Items()->Items(0)->Caption(), captions ? "a.bmp" : "");
    EXPECT_EQ(picker->Items()->Items(0)->Image()->Width(), 4);
    for (int i : {1, 2}) {
      EXPECT_EQ(picker->Items()->Items(i)->Caption(), "") << "item " << i << " loads nothing";
      EXPECT_EQ(picker->Items()->Items(i)->Image()->Graphic(), nullptr) << "item " << i;
    }
  }
  picker->Items()->Clear();
  picker->AddImagesFromFolder((dir / "none*").string(), true);
  EXPECT_EQ(picker->Items()->Count(), 0);
  fs::remove_all(dir);
}

TEST_F(ImagePickerFixture, TheEditShowsTheChosenPictureCentred) {
  TBitmap red(6, 6);
  red.Canvas()->Brush()->SetColor(0x0000FF);
  red.Canvas()->FillRect(Rect(0, 0, 6, 6));
  picker->Items()->Items(1)->Image()->Assign(&red);
  picker->SetItemIndex(1);
  TBitmap shown(120, 30);
  picker->Perform(WM_PAINT, reinterpret_cast<WPARAM>(shown.Canvas()), 0);
  const TRect area = picker->EditRect();
  const int cx = area.Left + area.Width() / 2, cy = area.Top + area.Height() / 2;
  EXPECT_EQ(shown.Canvas()->Pixel(cx, cy), 0x0000FF);
}

// Filling the pop-up's selector from a long list lays the items out once, not once per item
// (each layout measures every caption).
TEST_F(ImagePickerFixture, OpeningALongListLaysItOutOnce) {
  for (int i = 0; i < 300; ++i) picker->Items()->Add()->SetCaption("more" + IntToStr(i));
  int layouts = 0;
  picker->ItemSelector()->OnItemSize = [&layouts](TObject*, TSize& Size) {
    ++layouts;
    Size = TSize{40, 20};
  };
  picker->ShowDropDown();
  ASSERT_TRUE(picker->DropDownForm()->Visible());
  EXPECT_LE(layouts, 4);
  EXPECT_EQ(picker->ItemSelector()->Items()->Count(), 306);
}

// A read-only picker keeps its choice: neither the keys nor the wheel move it.
TEST_F(ImagePickerFixture, AReadOnlyPickerKeepsItsChoice) {
  picker->SetItemIndex(2);
  picker->SetReadOnly(true);
  changes = selects = 0;
  for (Word key : {Word(VK_DOWN), Word(VK_UP), Word(VK_HOME), Word(VK_END), Word(VK_NEXT), Word('E')})
    KeyInput(picker, WM_KEYDOWN, key);
  picker->PopupWheelDown();
  EXPECT_EQ(picker->ItemIndex(), 2);
  EXPECT_EQ(changes + selects, 0);
  EXPECT_FALSE(picker->DropDownForm()->Visible());
}

// Clearing the items drops the choice with them: a new list starts without one, and Down
// chooses its first item.
TEST_F(ImagePickerFixture, ClearingTheItemsDropsTheChoice) {
  picker->SetItemIndex(3);
  picker->Items()->Clear();
  EXPECT_EQ(picker->ItemIndex(), -1);
  picker->Items()->Add()->SetImageIndex(7);
  picker->Items()->Add()->SetImageIndex(8);
  EXPECT_EQ(picker->ItemIndex(), -1);
  KeyInput(picker, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(picker->ItemIndex(), 0);
  EXPECT_EQ(picker->ImageIndex(), 7);
}

}  // namespace
