// The colour picker drop-down and the colour selector panels of its pop-up.
//
// The edit paints a box in the selected colour and a text for it. The pop-up offers one of four
// ways to choose: a list of named colours (the item selector), a grid of colour boxes with a
// built-in palette (TCustomColorSelector), a honeycomb of hexagonal colour cells
// (TRivColorCubePanel) or a spectrum picture any pixel of which can be picked
// (TRivColorSpectrumPanel).
#pragma once

#include <memory>

#include "classlib/Controls.h"
#include "classlib/Persistent.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivPickerItems.h"

// Only pointers to these types appear below, so forward declarations are enough.
class TBitmap;
class TImage;
class TTimer;

// ---- The panels ----------------------------------------------------------------------------------

class TRivCustomColorSelectorPanel : public TCustomControl {
 public:
  // Adds only the FOnShouldHide hook below; the box grid, the cube and the spectrum panel all
  // derive from it.
  explicit TRivCustomColorSelectorPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
  // The should-hide notification: the cube and spectrum fire it when a button is released.
  TNotifyEvent FOnShouldHide;
};

// How DrawItem frames a colour box: ipStandAlone gets all four edges, ipTop leaves out the bottom,
// ipMiddle keeps only the two sides and ipBottom leaves out the top. A column stacked as top,
// middles, bottom therefore reads as one framed strip.
enum TItemPos { ipStandAlone, ipTop, ipMiddle, ipBottom };

class TColorBoxItem : public TCollectionItem {
 public:
  explicit TColorBoxItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Besides the frame shape, a stand-alone box makes SetItemsPosition leave ColumnGap pixels below
  // its row.
  TItemPos ColorBoxPos = ipStandAlone;
  // A disabled box can be neither selected nor made hot, whether by mouse, keys or
  // SetSelectedColor.
  bool Enabled = true;
  // Set by the layout; empty until then.
  TRect ItemRect;
  // SetItemsPosition sets this for each box it lays out; DrawItem and ItemAtPos ignore a box until
  // then, so an unplaced box is neither drawn nor hit.
  bool Placed = false;

 private:
  // clNone means the box gets no fill, only its frame.
  TColor FColor = clNone;
};

class TColorBoxItems : public TPickerItems<TColorBoxItem> {
 public:
  using TPickerItems::TPickerItems;
};

// Frame colours of the box grid. BorderColor is the plain frame, the hot pair marks the box under
// the pointer and the selected pair marks the chosen box, the outer one pixel outside the inner.
// The member initialisers are the defaults SetItemColorStyle restores for every style but
// scCustom. Assign copies all five colours, then fires OnChange.
class TColorBoxAppearance : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  TColor BorderColor = 0xC5C5C5;
  TColor OuterBorderColorHot = 0x3694F2;
  TColor InnerBorderColorHot = 0x94E2FF;
  TColor OuterBorderColorSelected = 0x0000FF;
  TColor InnerBorderColorSelected = 0x94E2FF;
  TNotifyEvent OnChange;
};

// The box grid. SetItemsPosition places the boxes row by row and resizes the panel to fit them.
// Painting, hit tests and invalidation all use the ItemRect it stores, so any change to box size,
// gap or columns relayouts at once. Mouse input and HandleKey go through SetItemIndex and
// SetItemHot, and OnItemSelect fires when a box gets selected.
class TCustomColorSelector : public TRivCustomColorSelectorPanel {
 public:
  explicit TCustomColorSelector(TComponent* AOwner);
  ~TCustomColorSelector() override;
  void WndProc(TMessage& Message) override;

  TColorBoxItems* Items() const { return FItems.get(); }
  // The panel keeps its own collection; the given one is only copied from.
  void SetItems(TColorBoxItems* Value) { FItems->Assign(Value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int ItemHot() const { return FItemHot; }
  void SetItemHot(int Value);
  TColor SelectedColor() const { return FSelectedColor; }
  // Selects the first enabled box with this colour, or clears the selection when none has it.
  // OnItemSelect fires only when a box is found.
  void SetSelectedColor(TColor Value);
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  int ColumnGap() const { return FColumnGap; }
  void SetColumnGap(int Value);
  int ColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(int Value);
  int ColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(int Value);
  TColorBoxAppearance* ColorBoxAppearance() const { return FColorBoxAppearance.get(); }
  void SetColorBoxAppearance(TColorBoxAppearance* Value) { FColorBoxAppearance->Assign(Value); }
  TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
  void SetItemColorStyle(TSelectionColorStyle Value);
  TNotifyEvent OnItemSelect;

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  // Acts only on the page, home, end and arrow keys, and only while the panel is enabled; the two
  // flags decide whether the arrows move one box or a whole row.
  void HandleKey(Word Key, bool EditorEnabled, bool DroppedDown);
  void FillDefaultPalette();
  // Returns the first placed box whose rectangle holds the point, right and bottom edges excluded,
  // or -1.
  int ItemAtPos(int X, int Y) const;

  // ---- Virtual operations, in slot order ----
  virtual void DrawItem(int Index, TCanvas* ACanvas);
  // Overriding these changes the layout: GetItemsArea gives the inset rectangle where boxes start,
  // and GetColorBoxSize gives the size of each box.
  virtual void GetItemsArea(TRect& R);
  virtual TSize GetColorBoxSize();
  virtual void SetItemsPosition();
  // Repaints only that box's rectangle; out-of-range indices are ignored, so -1 may be passed.
  virtual void InvalidateItem(int Index);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  // True for any index outside the boxes, so -1 and too-large indices pass; false only for a
  // disabled box.
  bool Selectable(int Index) const;
  std::unique_ptr<TColorBoxItems> FItems;
  // -1 when nothing is selected; FSelectedColor may then still hold a colour that no box has.
  int FItemIndex = -1;
  TColor FSelectedColor = clNone;
  int FColumns = 10;
  // Also the vertical gap left below a row that holds a stand-alone box.
  int FColumnGap = 4;
  int FColorBoxWidth = 12;
  int FColorBoxHeight = 12;
  std::unique_ptr<TColorBoxAppearance> FColorBoxAppearance;
  TSelectionColorStyle FItemColorStyle = scOffice2007;
  int FItemHot = -1;
  // Inset of the box area from each side of the client rectangle.
  int FOffSetX = 4;
  int FOffSetY = 4;
};

// The centre of one hexagonal cell of the cube, and its colour.
struct TCubeCell {
  int X = 0, Y = 0;
  TColor Color = clNone;
};

// The colour cube: 127 hexagons in 13 rows, set up by InitCubeCells. Hovering marks a hot cell
// and, with ShowRGBHint, puts its channels in the hint. A press selects the cell and fires
// OnSelect, and a release fires FOnShouldHide.
class TRivColorCubePanel : public TRivCustomColorSelectorPanel {
 public:
  explicit TRivColorCubePanel(TComponent* AOwner);
  void WndProc(TMessage& Message) override;

  TColor SelectedColor() const { return FSelectedColor; }
  // Marks the first cell of that colour as selected, or no cell when none has it; the colour is
  // stored either way.
  void SetSelectedColor(TColor Value);
  bool ShowRGBHint() const { return FShowRGBHint; }
  void SetShowRGBHint(bool Value);
  TNotifyEvent OnSelect;

  void InitCubeCells();
  // A new opening: no hot cell, the panel's own size.
  void Reset();
  // The cell (1 to 127) whose centre lies within reach of the point; 0 when none.
  int CellAt(int X, int Y) const;
  // No bounds check: valid indices are 0 to 127, and InitCubeCells never fills slot 0.
  const TCubeCell& Cell(int Index) const { return FCubeCells[Index]; }
  int SelectedIndex() const { return FSelectedIndex; }
  int HotIndex() const { return FHotIndex; }
  // Fills cell Index as a hexagon in its colour, then adds the hot and selected frames; an Index
  // outside 1 to 127 draws nothing.
  void DrawHexagon(TCanvas* ACanvas, int Index);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  // Outlines a hexagon around C. B is the half width and A the height of each vertical side above
  // and below the centre, so the tips sit 2 * A away from it.
  void Frame(TCanvas* ACanvas, const TCubeCell& C, int B, int A, TColor Color);
  // Used from index 1 to 127, so that 0 can mean "no cell" in CellAt.
  TCubeCell FCubeCells[128];
  // X is the half width of a hexagon and also the hit radius of CellAt; Y is the half height of
  // its vertical sides.
  TPoint FCubeSize{6, 3};
  TColor FSelectedColor = clNone;
  int FSelectedIndex = -1;
  // -1 until the pointer first reaches a cell, and again after it leaves the panel or after Reset.
  int FHotIndex = -1;
  bool FShowRGBHint = true;
};

// The cursor number of the eyedropper "VAV_POINTER", the pointer over the spectrum picture.
constexpr int kEyedropperCursor = 54;

// The spectrum panel: a 128 x 128 picture with the eyedropper cursor, above two swatches. The
// selected colour sits at left and the colour under the pointer at right. Moving over the picture
// reads the pixel into HotColor, a press copies it to SelectedColor and fires OnSelect, and a
// release fires FOnShouldHide.
class TRivColorSpectrumPanel : public TRivCustomColorSelectorPanel {
 public:
  explicit TRivColorSpectrumPanel(TComponent* AOwner);
  // A plain field: writing it does not repaint the panel.
  TColor SelectedColor = clWhite;
  TColor HotColor() const { return FHotColor; }
  TNotifyEvent OnSelect;
  // Sets the panel to 150 x 174, centres the picture, places the two swatches below it and clears
  // HotColor.
  void LayoutSpectrum();
  TImage* SpectrumImage() const { return FSpectrumImage; }
  TRect SelectedRect() const { return FSelectedRect; }
  TRect HotRect() const { return FHotRect; }

 protected:
  void Paint() override;

 private:
  void ImageMouseMove(int X, int Y);
  void ImageMouseDown();
  TImage* FSpectrumImage = nullptr;
  TColor FHotColor = clNone;
  TRect FHotRect;
  TRect FSelectedRect;
};

// ---- The drop-down -------------------------------------------------------------------------------

enum TColorSelectionStyle { csList, csDiscrete, csColorCube, csSpectrum };
enum TColorValueText { cvtNone, cvtHex, cvtWebName, cvtRGB, cvtHTML };

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TColorItem : public TCollectionItem {
 public:
  explicit TColorItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Enabled = true;
  TRect ItemRect;
  String Hint;

 private:
  String FCaption;
  TColor FColor = clNone;
};

class TColorItems : public TPickerItems<TColorItem> {
 public:
  using TPickerItems::TPickerItems;
};

// Owns its colour list and item appearance through unique_ptr; the four pop-up controls and the
// key timer are held by raw pointers that start as null.
class TRivColorPickerDropDown : public TRivCustomDropDown {
 public:
  explicit TRivColorPickerDropDown(TComponent* AOwner);
  ~TRivColorPickerDropDown() override;
  void AfterConstruction() override;

  TColorSelectionStyle ColorSelectionStyle() const { return FColorSelectionStyle; }
  void SetColorSelectionStyle(TColorSelectionStyle Value);
  TColorItems* Colors() const { return FColors.get(); }
  // Copies Value into the owned list through Assign; the caller keeps Value.
  void SetColors(TColorItems* Value) { FColors->Assign(Value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int Columns = 1;
  TItemLayout Layout = ilCaptionRight;
  int ColorBoxWidth = 14;
  int ColorBoxHeight = 14;
  TItemAppearance* ItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  TColorValueText ColorValueText = cvtNone;
  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedColor;
  TDrawItemEvent OnDrawColor;

  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  // Goes through the virtual SelectedColorDisplayText, so an override changes this text too.
  String SelectedColorText() { return SelectedColorDisplayText(); }
  void AddDefaultColors();
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();

  TRivCustomItemSelector* ListSelector() const { return FItemSelector; }
  TCustomColorSelector* ColorSelector() const { return FColorSelector; }
  TRivColorCubePanel* ColorCubePanel() const { return FColorCubePanel; }
  TRivColorSpectrumPanel* SpectrumPanel() const { return FSpectrumPanel; }
  TTimer* KeyTimer() const { return FKeyTimer; }

  void CreateDropDownForm() override;
  void DoBeforeDropDown() override;
  void PlaceDropDownControl() override;
  void SizeDropDownForm() override;
  void CloseDropDown(bool Cancel) override;
  void PopupDestroyed() override;
  void PopupWheelDown() override;
  void PopupWheelUp() override;
  void PaintFocusRect(TCanvas* ACanvas) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TVAVStyle AStyle) override;
  void WndProc(TMessage& Message) override;

 protected:
  virtual String SelectedColorDisplayText();

 private:
  // The content control of the current style, created when missing and placed.
  TControl* PrepareContent();
  void LoadContent();
  void ConfigureItemSelector();
  void HideOthers(TControl* Keep);
  void ListSelect();
  void DiscreteSelect();
  void PanelSelect(TColor Color);
  void CubeSelect(TObject* Sender);
  void SpectrumSelect(TObject* Sender);
  void DrawColorItem(TObject* Sender, TCanvas* Canvas, TRect R, int Index);
  void FillItemSelector(int Index, TSelectorItem* Item);
  void DrawSelectedColor(TCanvas* ACanvas);
  void HandleKeyDown(TMessage& Message);
  // A typed character without a key code of its own goes into the type-ahead search.
  void HandleChar(TMessage& Message);
  TListKeyTarget ListKeyTarget();
  void PanelSizes();

  TColorSelectionStyle FColorSelectionStyle = csList;
  std::unique_ptr<TColorItems> FColors;
  int FItemIndex = -1;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  bool FShowText = true;
  TColor FSelectedColor = clNone;
  TRivCustomItemSelector* FItemSelector = nullptr;
  TCustomColorSelector* FColorSelector = nullptr;
  TRivColorCubePanel* FColorCubePanel = nullptr;
  TRivColorSpectrumPanel* FSpectrumPanel = nullptr;
  bool FInternalCall = false;
  TTimer* FKeyTimer = nullptr;
  String FCurSearch;
  TListTypedChars FTypedSearchChars;
  int FOldItemIndex = -1;
  TColor FOldSelectedColor = clNone;
};
