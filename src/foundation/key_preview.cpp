#include "foundation/key_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace {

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
