/*
 * Times input inactivity with one event filter on the application object: a key, mouse, wheel or
 * touch-begin event restarts an elapsed timer, and the query reads that timer.
 */
#include "mainwindow/input_idle_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

class TInputIdleFilter : public QObject {
 public:
  TInputIdleFilter() { FLastInput.start(); }
  qint64 Idle() const { return FLastInput.elapsed(); }

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    switch (aEvent->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
        FLastInput.restart();
        break;
      default:
        break;
    }
    // The base returns false, so the event still reaches its target; this filter only watches.
    return QObject::eventFilter(aObject, aEvent);
  }

 private:
  QElapsedTimer FLastInput;
};

}  // namespace

qint64 InputIdleMilliseconds() {
  static TInputIdleFilter* filter = [] {
    auto* f = new TInputIdleFilter;
    if (QCoreApplication* app = QCoreApplication::instance()) {
      f->setParent(app);
      app->installEventFilter(f);
    }
    return f;
  }();
  return filter->Idle();
}
