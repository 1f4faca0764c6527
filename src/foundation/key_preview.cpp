#include "foundation/key_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// A Return handed on to the box it was pressed in after the focus moved on
// (no preview sees it), and whether it went past the box to its window.
const QEvent* GoingOn = nullptr;
const QObject* GoingOnBox = nullptr;
bool GoingOnPassed = false;

class TKeyPreview : public QObject {
 public:
  using TPreview = std::function<bool(QKeyEvent*, QWidget*)>;
  TKeyPreview(QWidget* aForm, TPreview aPreview)
      : QObject(aForm), FForm(aForm), FPreview(std::move(aPreview)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    const QEvent::Type type = aEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (!aObject->isWidgetType()) return false;
    if (aEvent == GoingOn) {
      if (aObject != GoingOnBox) GoingOnPassed = true;
      return false;
    }
    auto* target = static_cast<QWidget*>(aObject);
    // isAncestorOf stays inside one window: dialogs and popups are left out.
    if (!FForm->isAncestorOf(target)) return false;
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // A key its control leaves travels up to the window: it is seen once.
    if (key == FLastKey && type == FLastType && key->key() == FLastCode && FLastTarget && target != FLastTarget &&
        target->isAncestorOf(FLastTarget))
      return false;
    FLastKey = key;
    FLastType = type;
    FLastCode = key->key();
    FLastTarget = target;
    // The preview may close and free the window (and this filter with it).
    const TPreview preview = FPreview;
    if (!preview(key, target)) return false;
    key->accept();
    return true;
  }

 private:
  QWidget* FForm;
  TPreview FPreview;
  const QKeyEvent* FLastKey = nullptr;
  QEvent::Type FLastType = QEvent::None;
  int FLastCode = 0;
  QPointer<QWidget> FLastTarget;
};

// The box a Return finishes the editing of, as leaving it does: a line
// edit, an editable combo's, a spin box; null for other controls.
QWidget* FinishingBox(QWidget* aControl) {
  if (auto* combo = qobject_cast<QComboBox*>(aControl)) return combo->lineEdit();
  if (qobject_cast<QLineEdit*>(aControl) || qobject_cast<QAbstractSpinBox*>(aControl)) return aControl;
  return nullptr;
}

// Whether aBox finished its editing while aRun ran.
bool FinishedIn(QWidget* aBox, const std::function<void()>& aRun) {
  bool finished = false;
  QMetaObject::Connection c;
  if (auto* line = qobject_cast<QLineEdit*>(aBox))
    c = QObject::connect(line, &QLineEdit::editingFinished, [&finished] { finished = true; });
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(aBox))
    c = QObject::connect(spin, &QAbstractSpinBox::editingFinished, [&finished] { finished = true; });
  aRun();
  QObject::disconnect(c);
  return finished;
}

// Qt's boxes finish their editing both as they are left and on Return, so
// a box left by the move that hears its Return after it would finish twice.
// It hears it with its signals quiet (its filters still see it), and a line
// edit that left the key to its window then says Return was pressed.
void HandOn(const QKeyEvent* aKey, QWidget* aControl, QWidget* aBox) {
  QPointer<QLineEdit> said(qobject_cast<QLineEdit*>(aBox));
  QKeyEvent copy(aKey->type(), aKey->key(), aKey->modifiers(), aKey->text(), aKey->isAutoRepeat(), aKey->count());
  GoingOn = &copy;
  GoingOnBox = aControl;
  GoingOnPassed = false;
  {
    const QSignalBlocker quiet(aBox);
    QCoreApplication::sendEvent(aControl, &copy);
  }
  const bool passed = GoingOnPassed;
  GoingOn = nullptr;
  GoingOnBox = nullptr;
  if (passed && said && said->hasAcceptableInput()) emit said->returnPressed();
}

}  // namespace

void InstallKeyPreview(QWidget* aForm, std::function<bool(QKeyEvent*, QWidget*)> aPreview) {
  if (aForm && aPreview) new TKeyPreview(aForm, std::move(aPreview));
}

void InstallKeyPreview(QWidget* aForm, std::function<bool(QKeyEvent*)> aPreview) {
  if (!aPreview) return;
  InstallKeyPreview(aForm, std::function<bool(QKeyEvent*, QWidget*)>(
                               [preview = std::move(aPreview)](QKeyEvent* e, QWidget*) { return preview(e); }));
}

bool ClickMnemonic(QWidget* aForm, const QKeyEvent* aEvent) {
  if (aEvent->modifiers() != Qt::AltModifier || aEvent->key() < Qt::Key_A || aEvent->key() > Qt::Key_Z) return false;
  const QKeySequence key(int(Qt::ALT) | aEvent->key());
  for (QAbstractButton* b : aForm->findChildren<QAbstractButton*>()) {
    if (b->window() != aForm || !b->isVisible() || !b->isEnabled()) continue;
    if (QKeySequence::mnemonic(b->text()) != key) continue;
    b->click();
    return true;
  }
  return false;
}

bool IsEnterPress(const QEvent* aEvent) {
  if (aEvent->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(aEvent)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void InstallEnterMovesOn(QWidget* aForm, std::function<void()> aMoveOn, const QList<QWidget*>& aStays, bool aKeyGoesOn) {
  QList<QPointer<QWidget>> stays(aStays.cbegin(), aStays.cend());
  InstallKeyPreview(aForm, [moveOn = std::move(aMoveOn), stays, aKeyGoesOn](QKeyEvent* aKey, QWidget* aControl) {
    // A focused push or tool button takes Enter.
    const bool button = qobject_cast<QAbstractButton*>(aControl) && !qobject_cast<QCheckBox*>(aControl) &&
                        !qobject_cast<QRadioButton*>(aControl);
    if (!IsEnterPress(aKey) || (aKey->modifiers() & ~Qt::KeypadModifier) || button) return false;
    for (const QPointer<QWidget>& w : stays)
      if (w && (w == aControl || w->isAncestorOf(aControl))) return false;
    QPointer<QWidget> control(aControl);
    QPointer<QWidget> box(aKeyGoesOn ? FinishingBox(aControl) : nullptr);
    const bool finished = FinishedIn(box, moveOn);
    if (!aKeyGoesOn) return true;
    // A box that did not finish as it was left finishes on its Return.
    if (!control || !box || !finished) return false;
    HandOn(aKey, control, box);
    return true;
  });
}

void ShowKeyboardFocus(QObject* aReceiver, const QEvent* aEvent) {
  if (aEvent->type() != QEvent::FocusIn || !aReceiver->isWidgetType()) return;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(aEvent)->reason();
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
  QWidget* window = static_cast<QWidget*>(aReceiver)->window();
  if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) window->setAttribute(Qt::WA_KeyboardFocusChange);
}

void TypeOverDateSection(QObject* aReceiver, const QEvent* aEvent) {
  if (aEvent->type() != QEvent::KeyPress) return;
  auto* box = qobject_cast<QDateTimeEdit*>(aReceiver);
  if (!box || box->isReadOnly()) return;
  const auto* key = static_cast<const QKeyEvent*>(aEvent);
  if (key->text().size() != 1 || !key->text().at(0).isPrint() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return;
  auto* line = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  if (!line) return;
  const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  QString typed = line->text();
  typed.replace(start, line->selectedText().size(), key->text());
  int at = start + 1;
  if (static_cast<const QAbstractSpinBox*>(box)->validate(typed, at) != QValidator::Invalid) return;
  // Selected, the section takes the key as after Tab.
  line->setCursorPosition(start);
  box->setSelectedSection(box->currentSection());
}
