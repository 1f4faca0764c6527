/*
 * Watches the application's events and hands a key press or release to the window's handler when
 * its receiver belongs to that window. The handler's answer becomes the filter's: true stops the
 * event before the control sees it. The event last handed on is remembered, so its way up through
 * the parents passes without asking the handler again.
 */
#include "foundation/key_preview_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

TKeyPreviewFilter::TKeyPreviewFilter(QWidget* aWindow, THandler aHandler)
    : QObject(aWindow), FWindow(aWindow), FHandler(std::move(aHandler)) {
  qApp->installEventFilter(this);
}

TKeyPreviewFilter::~TKeyPreviewFilter() { qApp->removeEventFilter(this); }

bool TKeyPreviewFilter::eventFilter(QObject* aWatched, QEvent* aEvent) {
  const QEvent::Type type = aEvent->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !aWatched->isWidgetType()) return false;
  auto* receiver = static_cast<QWidget*>(aWatched);
  if (receiver->window() != FWindow) return false;
  auto* key = static_cast<QKeyEvent*>(aEvent);
  // Passed on to a parent of the control it was first given to.
  if (aEvent == FLast && type == FLastType && key->key() == FLastKey && key->timestamp() == FLastTime && FLastReceiver &&
      receiver != FLastReceiver && receiver->isAncestorOf(FLastReceiver))
    return false;
  FLast = aEvent;
  FLastType = type;
  FLastKey = key->key();
  // The address alone does not tell events apart, as a later one may reuse the memory, so type,
  // key and time are kept with it.
  FLastTime = key->timestamp();
  FLastReceiver = receiver;
  return FHandler && FHandler(key, receiver);
}

bool TKeyPreviewFilter::ClickMnemonic(QWidget* aWindow, const QKeyEvent* aEvent) {
  if (aEvent->modifiers() != Qt::AltModifier || aEvent->key() < Qt::Key_A || aEvent->key() > Qt::Key_Z) return false;
  const QKeySequence key(int(Qt::ALT) | aEvent->key());
  for (QAbstractButton* b : aWindow->findChildren<QAbstractButton*>()) {
    if (b->window() != aWindow || !b->isVisible() || !b->isEnabled()) continue;
    if (QKeySequence::mnemonic(b->text()) != key) continue;
    b->click();
    return true;
  }
  return false;
}
