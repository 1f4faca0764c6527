// A test's look at the modal windows it opens: ModalTitle for the one that
// a step shows at once, TModalWatch for one that shows later.
#pragma once
#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Every 10 ms: the check on the first visible top-level window of type T,
// which is closed after it.
template <class T>
class TModalWatch {
 public:
  explicit TModalWatch(std::function<void(T*)> aCheck) {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this, aCheck] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t != nullptr && t->isVisible()) {
          FTimer.stop();
          aCheck(t);
          t->reject();
          return;
        }
    });
    FTimer.start();
  }

 private:
  QTimer FTimer;
};

// The title of the modal window that open() shows (given to aLook first),
// closed at once; empty when none showed.
inline QString ModalTitle(const std::function<void()>& open, const std::function<void(QWidget*)>& aLook = {}) {
  QString shown;
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      shown = w->windowTitle();
      if (aLook) aLook(w);
      w->close();
    }
  });
  open();
  return shown;
}
