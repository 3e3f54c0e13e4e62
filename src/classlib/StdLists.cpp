// Combo boxes and list boxes.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cctype>

#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "classlib/qt/DialogKeyView.h"
#include "classlib/qt/LineEditLimit.h"
#include "classlib/qt/Text.h"
#include "classlib/qt/Views.h"

namespace {
// The item that equals Text exactly (letter case counts), -1 when none.
int IndexOfExact(const TStrings& items, const String& text) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == text) return i;
  return -1;
}

template <typename F>
void Guarded(TComponent* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Application->HandleException(sender, e);
  }
}

// The application's style, but a list-only combo drops a list below itself of DropDownCount
// items as every other combo does, not a menu of all its items over itself.
class ComboListStyle : public QProxyStyle {
 public:
  ComboListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

QStyle* TheComboListStyle() {
  static QPointer<ComboListStyle> style;
  if (style.isNull()) {
    style = new ComboListStyle();
    style->setParent(qApp);
  }
  return style.data();
}
}  // namespace

// The combo box's view: its list opening and closing on screen is DroppedDown, with the
// combo box's events.
class ComboView : public DialogKeyView<QComboBox> {
 public:
  ComboView(TCustomComboBox* Combo, QWidget* Parent) : DialogKeyView<QComboBox>(Combo, Parent), combo_(Combo) {}
  void showPopup() override {
    combo_->DroppedDown = true;
    Guarded(combo_, [&] { combo_->NotifyParent(CBN_DROPDOWN); });
    const bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
    DialogKeyView<QComboBox>::showPopup();
    FitListHeight();
    FitListWidth();
    // A press may drop the list while its button is still down (a grid drops its cell's combo on
    // the press): letting that button go where the list is not must not close the list again.
    QWidget* list = view() != nullptr ? view()->parentWidget() : nullptr;
    if (pressed && list != nullptr && list->isVisible()) {
      list->installEventFilter(this);
      ignoreRelease_ = true;
    }
  }
  // The list closes before the view reports the item picked in it; the close-up is reported
  // once the events of the moment are done, so that whoever hears it reads the new item, and
  // may end the edit (take the combo box away) while no event of the view is still running.
  void hidePopup() override {
    // The view also hides a list that is not open (when it goes itself): nothing closed then.
    const bool wasOpen = combo_->DroppedDown;
    DialogKeyView<QComboBox>::hidePopup();
    combo_->DroppedDown = false;
    if (!wasOpen) return;
    QTimer::singleShot(0, this, [this] { Guarded(combo_, [&] { combo_->NotifyParent(CBN_CLOSEUP); }); });
  }

 protected:
  // A combo box that paints its own face does so in place of the style's.
  void paintEvent(QPaintEvent* Event) override {
    QPainter painter(this);
    TCanvas canvas(&painter);
    const bool painted = combo_->PaintFace(&canvas);
    canvas.EndPainting();
    painter.end();
    if (!painted) DialogKeyView<QComboBox>::paintEvent(Event);
  }

 private:
  // A set DropDownHeight overrides the height the view chose, but the list is never taller
  // than its items; a list shown above the combo keeps its bottom edge against it.
  void FitListHeight() {
    QWidget* list = view() != nullptr ? view()->parentWidget() : nullptr;
    if (combo_->DropDownHeight <= 0 || list == nullptr || !list->isVisible()) return;
    QRect r = list->geometry();
    int items = r.height() - view()->viewport()->height();
    for (int i = 0; i < count(); ++i) items += view()->sizeHintForRow(i);
    const int height = std::min(combo_->DropDownHeight, items);
    const bool above = r.top() < mapToGlobal(QPoint(0, 0)).y();
    if (above)
      r.setTop(r.bottom() + 1 - height);
    else
      r.setHeight(height);
    list->setGeometry(r);
  }
  // The list is at least the dropped width wide, from the combo's left edge (its right edge
  // right to left).
  void FitListWidth() {
    QWidget* list = view() != nullptr ? view()->parentWidget() : nullptr;
    if (list == nullptr || !list->isVisible()) return;
    const int width = static_cast<int>(combo_->Perform(CB_GETDROPPEDWIDTH));
    QRect r = list->geometry();
    if (width <= r.width()) return;
    if (layoutDirection() == Qt::RightToLeft)
      r.setLeft(r.right() + 1 - width);
    else
      r.setWidth(width);
    list->setGeometry(r);
  }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (ignoreRelease_ && view() != nullptr && Watched == view()->parentWidget()) {
      if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::Hide) ignoreRelease_ = false;
      if (Event->type() == QEvent::MouseButtonRelease) {
        ignoreRelease_ = false;
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!static_cast<QWidget*>(Watched)->rect().contains(mouse->position().toPoint())) return true;
      }
    }
    return DialogKeyView<QComboBox>::eventFilter(Watched, Event);
  }
  TCustomComboBox* combo_;
  bool ignoreRelease_ = false;
};

// Turns a person's choice or typing in a QComboBox into the combo box's user actions.
class ComboViewLink {
 public:
  static void Connect(TCustomComboBox* combo, QComboBox* view) {
    QObject::connect(view, QOverload<int>::of(&QComboBox::activated), view,
                     [combo](int index) { Guarded(combo, [&] { combo->UserSelect(index); }); });
    QObject::connect(view, &QComboBox::editTextChanged, view, [combo, view](const QString& text) {
      ReadEditSelection(combo, view);
      // The edit part may have cut what was typed to the limit after reporting it.
      const String typed = (view->lineEdit() != nullptr ? view->lineEdit()->text() : text).toStdString();
      Guarded(combo, [&] { combo->UserTyped(typed); });
      if (combo->FText == typed) return;
      // A change handler rewrote the text (completed it and selected the completion). The edit
      // part puts its caret after the typed key once this returns: show the handler's after.
      const String rewritten = combo->FText;
      const int start = combo->FSelStart, length = combo->FSelLength;
      QMetaObject::invokeMethod(
          view,
          [combo, rewritten, start, length] {
            if (combo->FText != rewritten) return;
            combo->FSelStart = start;
            combo->FSelLength = length;
            combo->UpdateView();
          },
          Qt::QueuedConnection);
    });
    if (QLineEdit* edit = view->lineEdit(); edit != nullptr) {
      // The edit part's own limit counts units of its text: the combo box's, in characters,
      // holds here, before the change reaches the combo box.
      QObject::connect(edit, &QLineEdit::textEdited, view, [combo, edit] {
        LineEditLimit::Keep(edit, QString::fromStdString(combo->FText), combo->MaxLength);
      });
      auto read = [combo, view] { ReadEditSelection(combo, view); };
      QObject::connect(edit, &QLineEdit::selectionChanged, view, read);
      QObject::connect(edit, &QLineEdit::cursorPositionChanged, view, read);
    }
  }

  // The edit part's selection (or caret) on screen, in bytes of its text.
  static void ReadEditSelection(TCustomComboBox* combo, const QComboBox* view) {
    const QLineEdit* edit = view->lineEdit();
    if (edit == nullptr) return;
    const QString text = edit->text();
    const bool selected = edit->hasSelectedText();
    const int start = selected ? edit->selectionStart() : edit->cursorPosition();
    const int length = selected ? edit->selectionLength() : 0;
    combo->FSelStart = static_cast<int>(text.left(start).toUtf8().size());
    combo->FSelLength = static_cast<int>(text.mid(start, length).toUtf8().size());
  }
};

class ListViewLink {
 public:
  static void Connect(TCustomListBox* list, QListWidget* view) {
    QObject::connect(view, &QListWidget::itemSelectionChanged, view, [list, view]() {
      Guarded(list, [&] {
        for (int i = 0; i < view->count() && i < static_cast<int>(list->FSelected.size()); ++i)
          list->FSelected[static_cast<size_t>(i)] = view->item(i)->isSelected();
        int current = view->currentRow();
        list->FItemIndex = current;
        list->UpdateView();
        list->Click();
      });
    });
    // A click on an item also ends as a release over it, as the list's own mouse handling
    // sees it (a drop-down list picks its entry there).
    QObject::connect(view, &QListWidget::itemClicked, view, [list, view](QListWidgetItem* item) {
      Guarded(list, [&] {
        const QRect r = view->visualItemRect(item);
        const QPoint p = view->viewport()->mapTo(view, r.center());
        list->Perform(WM_LBUTTONUP, 0, MakeLParam(p.x(), p.y()));
      });
    });
  }
};

// ---------------------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  TabStop = true;
  SetBounds(0, 0, 145, 21);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() { FItems->OnChange = nullptr; }

void TCustomComboBox::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  if (FStyle == csDropDownList) {
    FInternal = true;
    SetText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String());
    FInternal = false;
  }
  UpdateView();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  FInternal = true;
  SetText(Value >= 0 ? FItems->Strings(Value) : String());
  FInternal = false;
  UpdateView();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  FStyle = Value;
  if (View() != nullptr) {
    QWidget* parent = View()->parentWidget();
    DestroyView();
    CreateView(parent);
  }
}

void TCustomComboBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

void TCustomComboBox::Clear() {
  FItems->Clear();
  SetItemIndex(-1);
}

void TCustomComboBox::TextChanged() {
  // Text set from code: a drop-down list can only show one of its items.
  if (!FInternal) {
    if (FStyle == csDropDownList) {
      int index = FItems->IndexOf(FText);
      FItemIndex = index;
      FText = index >= 0 ? FItems->Strings(index) : String();
    } else {
      FItemIndex = IndexOfExact(*FItems, FText);
    }
  }
  // A text put in from code (or an item chosen) leaves the caret after it.
  FSelStart = static_cast<int>(FText.size());
  FSelLength = 0;
  TWinControl::TextChanged();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::UserSelect(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  SetItemIndex(Index);
  Click();
  Select();
  NotifyParent(CBN_SELCHANGE);
}

void TCustomComboBox::UserTyped(const String& Value) {
  if (FStyle == csDropDownList || Value == FText) return;
  FText = Value;
  FItemIndex = IndexOfExact(*FItems, FText);
  Change();
  NotifyParent(CBN_EDITCHANGE);
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const bool editable = FStyle == csDropDown || FStyle == csSimple;
  if (editable && View() == nullptr && (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_HOME || Key == VK_END)) {
    // The edit part's caret (a real view moves its own); Shift selects from the selection's
    // start.
    const int length = static_cast<int>(FText.size());
    const int caret = FSelStart + FSelLength;
    int to = Key == VK_HOME   ? 0
             : Key == VK_END  ? length
             : Key == VK_LEFT ? PreviousCharBoundary(FText, caret)
                              : NextCharBoundary(FText, caret);
    if (!Shift.Contains(ssShift) && FSelLength > 0 && (Key == VK_LEFT || Key == VK_RIGHT))
      to = Key == VK_LEFT ? FSelStart : caret;
    if (Shift.Contains(ssShift)) {
      const int anchor = FSelStart;
      FSelStart = std::min(anchor, to);
      FSelLength = std::abs(to - anchor);
    } else {
      FSelStart = to;
      FSelLength = 0;
    }
    Key = 0;
    return;
  }
  int count = FItems->Count();
  int next = FItemIndex;
  switch (Key) {
    case VK_DOWN: next = std::min(FItemIndex + 1, count - 1); break;
    case VK_UP: next = std::max(FItemIndex - 1, 0); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
  }
  if (View() != nullptr) return;  // a real view moves natively
  Key = 0;
  if (next != FItemIndex) UserSelect(next);
}

// Typed characters arrive one UTF-8 byte at a time: a character of several bytes is taken when
// its last byte is in, whole, so the text never holds a part of one. A real view types what is
// typed on it natively and hands no character on; one that comes as a message (the character
// typed on a grid that opened the combo box as its cell's editor) is typed here, and shown.
void TCustomComboBox::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  String typed;
  const bool whole = FTypedChar.Add(Key, typed);
  if (FStyle == csDropDownList) {
    // A character moves to the next item that starts with it (a letter in either case).
    const int count = FItems->Count();
    for (int step = 1; whole && step <= count; ++step) {
      const int i = (std::max(FItemIndex, -1) + step) % count;
      const String s = FItems->Strings(i);
      const bool starts = typed.size() == 1 ? !s.empty() && std::tolower(static_cast<unsigned char>(s[0])) ==
                                                                std::tolower(static_cast<unsigned char>(typed[0]))
                                            : s.compare(0, typed.size(), typed) == 0;
      if (starts) {
        if (i != FItemIndex) UserSelect(i);
        break;
      }
    }
    Key = 0;
    UpdateView();
    return;
  }
  if (Key == '\b') {
    // The selection, else the character before the caret.
    if (FSelLength == 0 && FSelStart > 0) {
      const int from = PreviousCharBoundary(FText, FSelStart);
      FSelLength = FSelStart - from;
      FSelStart = from;
    }
    if (FSelLength > 0) TypeOverSelection("");
  } else if (whole && static_cast<unsigned char>(typed[0]) >= 32) {
    // The limit counts characters.
    if (MaxLength <= 0 || Utf8CharCount(FText) - Utf8CharCount(FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength))) < MaxLength)
      TypeOverSelection(typed);
  }
  Key = 0;
  UpdateView();
}

// ---- The edit part's caret ----

void TCustomComboBox::ClampEditSelection() { ClampTextSelection(FText, FSelStart, FSelLength); }

void TCustomComboBox::SetSelStart(int Value) {
  FSelStart = Value;
  FSelLength = 0;
  ClampEditSelection();
  UpdateView();
}

void TCustomComboBox::SetSelLength(int Value) {
  FSelLength = Value;
  ClampEditSelection();
  UpdateView();
}

String TCustomComboBox::SelText() const {
  return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
}

void TCustomComboBox::TypeOverSelection(const String& Value) {
  String text = FText;
  text.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), Value);
  const int caret = FSelStart + static_cast<int>(Value.size());
  FSelStart = caret;
  FSelLength = 0;
  UserTyped(text);
  // A change handler that rewrote the text (type-ahead) placed the caret itself.
  if (FText == text) {
    FSelStart = caret;
    FSelLength = 0;
  }
  ClampEditSelection();
}

int TCustomComboBox::CharFromPos(TPoint P) const {
  if (auto* view = dynamic_cast<QComboBox*>(View()); view != nullptr && view->lineEdit() != nullptr) {
    QLineEdit* edit = view->lineEdit();
    const int at = edit->cursorPositionAt(edit->mapFrom(view, QPoint(P.X, P.Y)));
    return static_cast<int>(edit->text().left(at).toUtf8().size());
  }
  // Without a view: the edit part starts a few pixels in, its characters as wide as the
  // look's.
  constexpr int kInset = 3;
  const int length = static_cast<int>(FText.size());
  int best = 0;
  int bestX = kInset;
  for (int i = NextCharBoundary(FText, 0); best < length; i = NextCharBoundary(FText, i)) {
    const int x = kInset + ViewText::Measure(FText.substr(0, static_cast<size_t>(i))).X;
    if (x > P.X) return P.X - bestX < x - P.X ? best : i;
    best = i;
    bestX = x;
  }
  return best;
}

void TCustomComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CN_COMMAND:
      // The list's opening and closing come back from the parent as the events.
      if (HiWord(Message.WParam) == CBN_DROPDOWN && OnDropDown) OnDropDown(this);
      if (HiWord(Message.WParam) == CBN_CLOSEUP && OnCloseUp) OnCloseUp(this);
      return;
    case CB_GETEDITSEL:
      Message.Result = MakeLParam(FSelStart, FSelStart + FSelLength);
      return;
    case CB_SETDROPPEDWIDTH:
      FDroppedWidth = static_cast<int>(Message.WParam);
      Message.Result = std::max(FDroppedWidth, Width());
      return;
    case CB_GETDROPPEDWIDTH:
      Message.Result = std::max(FDroppedWidth, Width());
      return;
    case EM_SHOWBALLOONTIP: {
      // A combo one types into shows an edit's balloon tip at its edit part; a list-only combo
      // has no edit part and shows none.
      Message.Result = 0;
      const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(Message.LParam);
      auto* view = dynamic_cast<QComboBox*>(View());
      if (tip == nullptr || view == nullptr || FStyle == csDropDownList || view->lineEdit() == nullptr ||
          !view->isVisible())
        return;
      QString shown = QString::fromUtf8(tip->pszTitle != nullptr ? tip->pszTitle : "");
      const QString text = QString::fromUtf8(tip->pszText != nullptr ? tip->pszText : "");
      if (!text.isEmpty()) shown += (shown.isEmpty() ? "" : "\n") + text;
      QLineEdit* edit = view->lineEdit();
      QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())), shown, edit);
      Message.Result = 1;
      return;
    }
    case CB_SETEDITSEL: {
      // -1 as the start takes the selection away; -1 as the end selects to the end.
      const int start = SmallIntLo(Message.LParam), end = SmallIntHi(Message.LParam);
      if (start < 0) {
        SetSelStart(FSelStart + FSelLength);
      } else {
        FSelStart = start;
        FSelLength = (end < 0 ? static_cast<int>(FText.size()) : end) - start;
        ClampEditSelection();
        UpdateView();
      }
      Message.Result = 1;
      return;
    }
    default:
      TWinControl::WndProc(Message);
  }
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  DroppedDown = Value;
  auto* view = dynamic_cast<QComboBox*>(View());
  if (view == nullptr || !view->isVisible()) return;
  if (Value)
    view->showPopup();
  else
    view->hidePopup();
}

QWidget* TCustomComboBox::MakeView(QWidget* ParentView) {
  auto* view = new ComboView(this, ParentView);
  view->setStyle(TheComboListStyle());
  view->setEditable(FStyle == csDropDown || FStyle == csSimple);
  view->setInsertPolicy(QComboBox::NoInsert);
  ComboViewLink::Connect(this, view);
  return view;
}

void TCustomComboBox::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QComboBox*>(View());
  if (view == nullptr) return;
  QSignalBlocker block(view);
  // Refilling the list rewrites the edit part: that is no caret move of a person's.
  QSignalBlocker blockEdit(view->lineEdit());
  QStringList items;
  for (int i = 0; i < FItems->Count(); ++i) items << QString::fromStdString(FItems->Strings(i));
  QStringList shown;
  for (int i = 0; i < view->count(); ++i) shown << view->itemText(i);
  if (shown != items) {
    view->clear();
    view->addItems(items);
  }
  view->setCurrentIndex(FItemIndex);
  view->setMaxVisibleItems(std::max(1, DropDownCount));
  if (view->isEditable()) {
    QString text = QString::fromStdString(FText);
    if (view->currentText() != text) view->setEditText(text);
    view->lineEdit()->setMaxLength(LineEditLimit::ViewMaxLength(MaxLength));
    QLineEdit* edit = view->lineEdit();
    const int start = static_cast<int>(QString::fromUtf8(FText.substr(0, static_cast<size_t>(FSelStart))).size());
    const int length = static_cast<int>(QString::fromUtf8(SelText()).size());
    const bool selected = edit->hasSelectedText();
    const int shownStart = selected ? edit->selectionStart() : edit->cursorPosition();
    const int shownLength = selected ? edit->selectionLength() : 0;
    if (start != shownStart || length != shownLength) {
      if (length > 0)
        edit->setSelection(start, length);
      else
        edit->setCursorPosition(start);
    }
  }
}

// ---------------------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  TabStop = true;
  // OnClick means "a person changed the selection" here, not "the mouse went up inside".
  ControlStyle.Exclude(csClickEvents);
  SetBounds(0, 0, 121, 97);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() { FItems->OnChange = nullptr; }

void TCustomListBox::ItemsChanged() {
  FSelected.assign(static_cast<size_t>(FItems->Count()), false);
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  if (FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
  UpdateView();
}

void TCustomListBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
  if (Value >= 0) FSelected[static_cast<size_t>(Value)] = true;
  UpdateView();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  FMultiSelect = Value;
  if (!Value) SetItemIndex(FItemIndex);
  UpdateView();
}

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FSelected.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FSelected[static_cast<size_t>(Index)];
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  Selected(Index);  // checks the index
  if (!FMultiSelect) {
    SetItemIndex(Value ? Index : (FItemIndex == Index ? -1 : FItemIndex));
    return;
  }
  FSelected[static_cast<size_t>(Index)] = Value;
  UpdateView();
}

int TCustomListBox::SelCount() const {
  if (!FMultiSelect) return -1;
  return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  if (Pos.Y < 0 || ItemHeight <= 0) return Existing ? -1 : 0;
  int index = TopIndex + Pos.Y / ItemHeight;
  if (index < FItems->Count()) return index;
  return Existing ? -1 : FItems->Count();
}

void TCustomListBox::UserSelect(int Index, bool Toggle) {
  if (Index < 0 || Index >= FItems->Count()) return;
  if (FMultiSelect && Toggle) {
    FSelected[static_cast<size_t>(Index)] = !FSelected[static_cast<size_t>(Index)];
    FItemIndex = Index;
    UpdateView();
  } else {
    if (FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
    SetItemIndex(Index);
  }
  Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) UserSelect(ItemAtPos(Point(X, Y), true), Shift.Contains(ssCtrl));
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (View() != nullptr) return;
  int count = FItems->Count();
  int next;
  switch (Key) {
    case VK_DOWN: next = std::min(FItemIndex + 1, count - 1); break;
    case VK_UP: next = std::max(FItemIndex - 1, 0); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
  }
  Key = 0;
  if (next != FItemIndex) UserSelect(next, false);
}

void TCustomListBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TWinControl::WndProc(Message);
}

QWidget* TCustomListBox::MakeView(QWidget* ParentView) {
  auto* view = new DialogKeyView<QListWidget>(this, ParentView);
  ListViewLink::Connect(this, view);
  return view;
}

void TCustomListBox::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QListWidget*>(View());
  if (view == nullptr) return;
  QSignalBlocker block(view);
  view->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  bool same = view->count() == FItems->Count();
  for (int i = 0; same && i < view->count(); ++i)
    same = view->item(i)->text() == QString::fromStdString(FItems->Strings(i));
  if (!same) {
    view->clear();
    for (int i = 0; i < FItems->Count(); ++i) view->addItem(QString::fromStdString(FItems->Strings(i)));
  }
  view->setCurrentRow(FItemIndex, QItemSelectionModel::NoUpdate);
  for (int i = 0; i < view->count() && i < static_cast<int>(FSelected.size()); ++i)
    view->item(i)->setSelected(FSelected[static_cast<size_t>(i)]);
}
