#include "classlib/StdCtrls.h"
#include "classlib/TextCarets.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/GraphicsQt.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "classlib/qt/KeyMap.h"
#include "classlib/qt/LineEditLimit.h"
#include "classlib/qt/Views.h"

namespace {
// The edit whose view is passing on a key right now: that key is edited natively by the view
// unless a handler consumes it, while keys that reach an edit any other way (a grid handing
// its first typed character to its inplace editor, tests) are edited by the edit itself.
TCustomEdit* ViewKeyTarget = nullptr;

struct ViewKeyScope {
  explicit ViewKeyScope(TCustomEdit* edit) : saved(ViewKeyTarget) { ViewKeyTarget = edit; }
  ~ViewKeyScope() { ViewKeyTarget = saved; }
  TCustomEdit* saved;
};
}  // namespace

// Keeps a QLineEdit and its edit in step without echo.
class EditViewLink {
 public:
  static void Connect(TCustomEdit* edit, QLineEdit* view) {
    QObject::connect(view, &QLineEdit::textEdited, view, [edit, view](const QString& edited) {
      // The view's own limit counts units of its text: the edit's, in characters, holds here.
      const QString text =
          LineEditLimit::Keep(view, QString::fromStdString(edit->FText), edit->FMaxLength) ? view->text() : edited;
      ReadSelection(edit, view);
      try {
        edit->ViewTextEdited(text.toStdString());
      } catch (const std::exception& e) {
        Application->HandleException(edit, e);
      }
      edit->ClampSelection();
    });
    // Every caret move and selection of the view is the edit's selection at once, so that
    // code and the edit's own key handling work on what the person sees.
    auto read = [edit, view] { ReadSelection(edit, view); };
    QObject::connect(view, &QLineEdit::selectionChanged, view, read);
    QObject::connect(view, &QLineEdit::cursorPositionChanged, view, read);
  }

  // The view's selection (or its caret), in bytes of the view's text.
  static void ReadSelection(TCustomEdit* edit, const QLineEdit* view) {
    const QString text = view->text();
    const bool selected = view->hasSelectedText();
    const int start = selected ? view->selectionStart() : view->cursorPosition();
    const int length = selected ? view->selectionLength() : 0;
    edit->FSelStart = static_cast<int>(text.left(start).toUtf8().size());
    edit->FSelLength = static_cast<int>(text.mid(start, length).toUtf8().size());
  }
};

namespace {
// A line edit whose keys reach the edit's key handlers first, as key messages, and are
// edited natively only when no handler consumed them (an inplace editor takes Enter and
// Escape, a form's menu its shortcuts, a masked edit its typing).
class KeyForwardingLineEdit : public QLineEdit {
 public:
  KeyForwardingLineEdit(TCustomEdit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride && Views::DialogCharOverride(edit_, static_cast<QKeyEvent*>(e))) {
      e->accept();
      return true;
    }
    return QLineEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (Views::SwallowedKeyPress(e)) return;
    QPointer<QLineEdit> alive(this);
    ViewKeyScope scope(edit_);
    EditViewLink::ReadSelection(edit_, this);
    Views::SyncModifierKeys(e->modifiers().toInt());
    Word vk = KeyMap::ToVirtualKey(e->key());
    if (vk != 0) {
      SetKeyDown(vk, true);
      if (KeyInput(edit_, WM_KEYDOWN, vk, Views::KeyDataOf(e->modifiers().toInt())) == 0 || !alive) return;
    }
    if (Views::DialogCharInput(edit_, e->modifiers().toInt(), vk) || !alive) return;
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !TypeThroughHandlers(e->text().toUtf8(), Views::KeyDataOf(e->modifiers().toInt())))
      return;
    // Alt with a character key is a menu or caption chord, never typing (no accelerator took
    // it here). AltGr comes as its own key level, or as Ctrl+Alt, and types as usual.
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier) && !e->text().isEmpty() && e->text().at(0).isPrint())
      return;
    QLineEdit::keyPressEvent(e);
  }
  // A character the input method composed (a dead key and a letter, a compose sequence) comes
  // without a key: it meets the edit's character handlers as a typed one does, its bytes one
  // message each, and goes in natively only when none of them consumed or changed it.
  void inputMethodEvent(QInputMethodEvent* e) override {
    const QByteArray typed = e->commitString().toUtf8();
    if (typed.isEmpty() || !e->preeditString().isEmpty() || e->replacementLength() != 0) {
      QLineEdit::inputMethodEvent(e);
      return;
    }
    ViewKeyScope scope(edit_);
    EditViewLink::ReadSelection(edit_, this);
    if (TypeThroughHandlers(typed, 0)) QLineEdit::inputMethodEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QPointer<QLineEdit> alive(this);
    ViewKeyScope scope(edit_);
    Word vk = KeyMap::ToVirtualKey(e->key());
    if (vk != 0) {
      SetKeyDown(vk, false);
      KeyInput(edit_, WM_KEYUP, vk);
      if (!alive) return;
    }
    QLineEdit::keyReleaseEvent(e);
  }
  // Hands Typed to the edit's character handlers, its bytes one message each. True when the
  // view is to type it natively: it is one character and no handler consumed or changed it.
  // Otherwise each character is typed in its turn, before the next meets the handlers: one a
  // handler consumed (refused, or typed itself) is not typed here, one let through is, as the
  // handler left it. An input method commits a word at once, and a handler that types a
  // character itself must find the ones typed before it in place, and the ones it let through
  // must not be lost because it refused another.
  bool TypeThroughHandlers(const QByteArray& Typed, LPARAM KeyData) {
    if (Typed.isEmpty()) return true;
    QPointer<QLineEdit> alive(this);
    const String text(Typed.constData(), static_cast<size_t>(Typed.size()));
    const int size = static_cast<int>(text.size());
    const bool one = NextCharBoundary(text, 0) >= size;
    for (int at = 0; at < size;) {
      const int next = NextCharBoundary(text, at);
      bool consumed = false;
      QByteArray kept;
      for (int i = at; i < next; ++i) {
        const WPARAM key = KeyInput(edit_, WM_CHAR, static_cast<unsigned char>(text[static_cast<size_t>(i)]), KeyData);
        if (!alive) return false;
        if (key == 0) consumed = true;
        else kept.append(static_cast<char>(key));
      }
      if (!consumed) {
        if (one && kept == Typed) return true;
        if (!isReadOnly()) insert(QString::fromUtf8(kept));
        EditViewLink::ReadSelection(edit_, this);
      }
      at = next;
    }
    return false;
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (!edit_->Focused()) edit_->SetFocus();
  }
  // After the native drawing the edit gets WM_PAINT with a canvas over the view, so that an
  // edit can draw over its text (a focus mark, a picture of its value).
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    QPainter painter(this);
    TCanvas canvas(&painter);
    try {
      edit_->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&canvas), 0);
    } catch (const std::exception& ex) {
      Application->HandleException(edit_, ex);
    }
  }
  // The wheel reaches the edit as WM_MOUSEWHEEL (delta above the key states, the screen point
  // in LParam); what the edit leaves unhandled goes on as before.
  void wheelEvent(QWheelEvent* e) override {
    const int delta = e->angleDelta().y();
    if (delta == 0 || !edit_->Enabled()) {
      QLineEdit::wheelEvent(e);
      return;
    }
    Views::SyncModifierKeys(e->modifiers().toInt());
    const QPoint g = e->globalPosition().toPoint();
    TMessage m{WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, MakeLParam(g.x(), g.y()), 0};
    QPointer<QLineEdit> alive(this);
    edit_->MainWndProc(m);
    if (!alive) return;
    if (m.Result != 0)
      e->accept();
    else
      QLineEdit::wheelEvent(e);
  }

 private:
  TCustomEdit* edit_;
};
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetBounds(0, 0, 121, 21);
  FColor = static_cast<TColor>(0xFF000005);  // window colour
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  UpdateView();
}

void TCustomEdit::SetMaxLength(int Value) {
  FMaxLength = std::max(0, Value);
  UpdateView();
}

void TCustomEdit::ClampSelection() { ClampTextSelection(FText, FSelStart, FSelLength); }

void TCustomEdit::SetSelStart(int Value) {
  FSelStart = Value;
  FSelLength = 0;
  ClampSelection();
  UpdateView();
}

void TCustomEdit::SetSelLength(int Value) {
  FSelLength = Value;
  ClampSelection();
  UpdateView();
}

String TCustomEdit::SelText() const {
  return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
}

void TCustomEdit::SetSelText(const String& Value) {
  String t = FText;
  t.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), Value);
  int caret = FSelStart + static_cast<int>(Value.size());
  SetText(t);
  FSelStart = caret;
  FSelLength = 0;
  ClampSelection();
  UpdateView();
}

void TCustomEdit::SetFormattingRect(const TRect& Value) {
  FFormattingRect = Value;
  UpdateView();
}

int TCustomEdit::CharFromPos(TPoint P) const {
  if (auto* view = dynamic_cast<QLineEdit*>(View())) {
    const int at = view->cursorPositionAt(QPoint(P.X, P.Y));
    return static_cast<int>(view->text().left(at).toUtf8().size());
  }
  // Without a view: the text as shown, in the edit's font, from the formatting rectangle's
  // left (right-aligned text from its right).
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(Font());
  auto shown = [this](int Bytes) {
    const String part = FText.substr(0, static_cast<size_t>(Bytes));
    if (PasswordChar == '\0') return part;
    int chars = 0;
    for (char c : part) chars += IsUtf8Continuation(c) ? 0 : 1;
    return String(static_cast<size_t>(chars), PasswordChar);
  };
  const int length = static_cast<int>(FText.size());
  const bool margins = FFormattingRect.Width() > 0;
  int x0 = margins ? FFormattingRect.Left : 1;
  if (Alignment == taRightJustify) x0 = (margins ? FFormattingRect.Right : Width() - 1) - canvas->TextWidth(shown(length));
  int best = 0;
  int bestX = x0;
  for (int i = NextCharBoundary(FText, 0); best < length; i = NextCharBoundary(FText, i)) {
    const int x = x0 + canvas->TextWidth(shown(i));
    if (x > P.X) return P.X - bestX < x - P.X ? best : i;
    best = i;
    bestX = x;
  }
  return best;
}

void TCustomEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<int>(FText.size());
  UpdateView();
}

void TCustomEdit::TextChanged() {
  ClampSelection();
  TWinControl::TextChanged();
  Modified = true;
  Change();
  NotifyParent(EN_CHANGE);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::ViewTextEdited(const String& Value) {
  FFromView = true;
  try {
    SetText(Value);
  } catch (...) {
    FFromView = false;
    if (FText != Value) UpdateView();
    throw;
  }
  FFromView = false;
  // A change handler may have set another text; the view shows what the program reads.
  if (FText != Value) UpdateView();
}

bool TCustomEdit::KeyFromView() const { return ViewKeyTarget == this; }

namespace {
// An edit given a colour of its own shows it behind its text; the window colour is the
// style's own.
void ShowEditColor(QLineEdit* View, TColor Color) {
  if (Color == static_cast<TColor>(0xFF000005)) {
    if (View->testAttribute(Qt::WA_SetPalette)) View->setPalette(QPalette());
    return;
  }
  QPalette palette = View->palette();
  palette.setColor(QPalette::Base, ToQColor(ColorToRGB(Color)));
  View->setPalette(palette);
}
}  // namespace

void TCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_COLORCHANGED:
      TWinControl::WndProc(Message);
      if (auto* view = dynamic_cast<QLineEdit*>(View())) ShowEditColor(view, Color());
      return;
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      return;
    case WM_SETFOCUS:
      TWinControl::WndProc(Message);
      if (AutoSelect) SelectAll();
      return;
    case EM_SHOWBALLOONTIP:
      ShowBalloonTip(reinterpret_cast<const EDITBALLOONTIP*>(Message.LParam));
      Message.Result = 1;
      return;
    case EM_HIDEBALLOONTIP:
      HideBalloonTip();
      Message.Result = 1;
      return;
    default:
      TWinControl::WndProc(Message);
  }
}

void TCustomEdit::ShowBalloonTip(const EDITBALLOONTIP* Tip) {
  if (Tip == nullptr) return;
  FBalloonTitle = Tip->pszTitle != nullptr ? Tip->pszTitle : "";
  FBalloonText = Tip->pszText != nullptr ? Tip->pszText : "";
  FBalloonIcon = Tip->ttiIcon;
  QWidget* view = View();
  if (view == nullptr || !view->isVisible()) return;
  QString shown = QString::fromStdString(FBalloonTitle);
  if (!FBalloonText.empty()) {
    if (!shown.isEmpty()) shown += "\n";
    shown += QString::fromStdString(FBalloonText);
  }
  QToolTip::showText(view->mapToGlobal(QPoint(view->width() / 2, view->height())), shown, view);
}

void TCustomEdit::HideBalloonTip() {
  FBalloonTitle.clear();
  FBalloonText.clear();
  FBalloonIcon = 0;
  if (View() != nullptr) QToolTip::hideText();
}

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (KeyFromView()) return;  // the view edits natively
  switch (Key) {
    // The caret steps over whole characters.
    case VK_LEFT:
      SetSelStart(FSelLength > 0 ? FSelStart : PreviousCharBoundary(FText, FSelStart));
      break;
    case VK_RIGHT:
      SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : NextCharBoundary(FText, FSelStart));
      break;
    case VK_HOME:
      SetSelStart(0);
      break;
    case VK_END:
      SetSelStart(static_cast<int>(FText.size()));
      break;
    case VK_DELETE:
      if (FReadOnly) break;
      if (FSelLength == 0) FSelLength = NextCharBoundary(FText, FSelStart) - FSelStart;
      SetSelText("");
      break;
    default:
      break;
  }
}

void TCustomEdit::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0 || KeyFromView() || FReadOnly) return;
  if (Key == '\b') {
    // Backspace takes the whole character before the caret, not its last byte.
    if (FSelLength == 0 && FSelStart > 0) {
      const int from = PreviousCharBoundary(FText, FSelStart);
      FSelLength = FSelStart - from;
      FSelStart = from;
    }
    SetSelText("");
    return;
  }
  if (static_cast<unsigned char>(Key) < 32) {
    FTypedChar.Clear();
    return;
  }
  // The bytes of a character arrive one message each: the text, and what OnChange reports of
  // it, never holds a part of one, and the limit (in characters) refuses a character whole.
  String whole;
  if (!FTypedChar.Add(Key, whole)) return;
  if (FMaxLength > 0 && Utf8CharCount(FText) - Utf8CharCount(SelText()) >= FMaxLength) return;
  // A character whose other case is several ("ß") keeps its own: one typed stays one.
  if (CharCase == ecUpperCase) whole = UpperCaseEachChar(whole);
  if (CharCase == ecLowerCase) whole = LowerCaseEachChar(whole);
  SetSelText(whole);
}

QWidget* TCustomEdit::MakeView(QWidget* ParentView) {
  auto* view = new KeyForwardingLineEdit(this, ParentView);
  EditViewLink::Connect(this, view);
  return view;
}

void TCustomEdit::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QLineEdit*>(View());
  if (view != nullptr) ShowEditColor(view, Color());
  if (view == nullptr || FFromView) return;
  QSignalBlocker block(view);
  QString text = QString::fromStdString(FText);
  if (view->text() != text) view->setText(text);
  view->setReadOnly(FReadOnly);
  view->setMaxLength(LineEditLimit::ViewMaxLength(FMaxLength));
  view->setEchoMode(PasswordChar != '\0' ? QLineEdit::Password : QLineEdit::Normal);
  view->setAlignment(Alignment == taRightJustify ? Qt::AlignRight : Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
  if (FFormattingRect.Width() > 0)
    view->setTextMargins(FFormattingRect.Left, 0, std::max(0, Width() - FFormattingRect.Right), 0);
  else
    view->setTextMargins(0, 0, 0, 0);
  int start = static_cast<int>(QString::fromUtf8(FText.substr(0, static_cast<size_t>(FSelStart))).size());
  int length = static_cast<int>(QString::fromUtf8(SelText()).size());
  // A selection the view already shows is left alone: it keeps the end the person moves
  // (Shift+Left after Shift+Home goes on from the start).
  const bool selected = view->hasSelectedText();
  const int shownStart = selected ? view->selectionStart() : view->cursorPosition();
  const int shownLength = selected ? view->selectionLength() : 0;
  if (start == shownStart && length == shownLength) return;
  if (length > 0) view->setSelection(start, length); else view->setCursorPosition(start);
}
