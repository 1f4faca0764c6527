// TKeyPreviewFilter: a window sees its keys before the control that has the
// focus (a form's key preview). Text fields and grids keep releases and
// some presses to themselves; through this filter the window's handler gets
// every key press and release of its controls first, and a key it answers
// true for goes no further. Each key reaches the handler once, however far
// the control passes it on.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

class TKeyPreviewFilter : public QObject {
 public:
  // aHandler gets the window's key presses and releases with the control
  // they were given to; true consumes the key. The filter lives as long as
  // the window (its parent).
  using THandler = std::function<bool(QKeyEvent* aEvent, QWidget* aReceiver)>;
  TKeyPreviewFilter(QWidget* aWindow, THandler aHandler);
  ~TKeyPreviewFilter() override;

  // Clicks the window's enabled, visible button whose mnemonic is the key
  // (Alt+letter), as a form does with its accelerators; false when none.
  static bool ClickMnemonic(QWidget* aWindow, const QKeyEvent* aEvent);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QWidget* FWindow;
  THandler FHandler;
  // The event last handed on and its first receiver: the same event passed
  // on to a parent of that receiver is not handed on again.
  const QEvent* FLast = nullptr;
  int FLastType = 0, FLastKey = 0;
  quint64 FLastTime = 0;
  QPointer<QWidget> FLastReceiver;
};
