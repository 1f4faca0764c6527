#include "devices/keyboard_wedge_reader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

std::function<qint64()>& Clock() {
  static std::function<qint64()> clock;
  return clock;
}

qint64 SteadyTicks() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.elapsed() + 1;  // never 0: 0 means "no key yet"
}

}  // namespace

void TKeyboardWedgeWatch::SetTickClock(std::function<qint64()> aClock) { Clock() = std::move(aClock); }

qint64 TKeyboardWedgeWatch::Ticks() { return Clock() ? Clock()() : SteadyTicks(); }

TKeyboardWedgeWatch::TKeyboardWedgeWatch(QLineEdit* aEdit, int aWaitMilliseconds)
    : QObject(aEdit), FEdit(aEdit), FWait(aWaitMilliseconds) {
  aEdit->installEventFilter(this);
}

bool TKeyboardWedgeWatch::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == FEdit && aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    const bool fresh = FEdit->text().isEmpty() || FEdit->selectedText() == FEdit->text();
    if (key->matches(QKeySequence::Paste)) {
      // Pasted text always counts as typed by hand.
      FKeydown = Ticks() - FWait - 10;
    } else if (fresh && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && !key->text().isEmpty()) {
      FKeydown = Ticks();
    }
  }
  return QObject::eventFilter(aWatched, aEvent);
}

bool TKeyboardWedgeWatch::Judge() {
  const bool read = FKeydown != 0 && Ticks() - FKeydown <= FWait;
  FKeydown = 0;
  return read;
}

void TSimulatedWedgeReader::Swipe(QLineEdit* aTarget, const QString& aText, bool aEnter,
                                  const std::function<void(int)>& aAdvance, int aKeyMilliseconds) {
  for (const QChar c : aText) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(aTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(aTarget, &release);
    if (aAdvance) aAdvance(aKeyMilliseconds);
  }
  if (aEnter) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(aTarget, &press);
  }
}
