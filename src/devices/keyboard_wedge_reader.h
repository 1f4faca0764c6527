// The keyboard-wedge reader: an electronic hand-tag reader that types the
// tag's number into the focused box as fast keystrokes. TKeyboardWedgeWatch
// tells read text from text typed or pasted by hand by the time between the
// first key and leaving the box; TSimulatedWedgeReader types like a reader
// for tests and demos.
#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

class TKeyboardWedgeWatch : public QObject {
  Q_OBJECT

 public:
  // aWaitMilliseconds: the longest a reading may take (the system
  // parameter ReadCardWaitMillisecond).
  TKeyboardWedgeWatch(QLineEdit* aEdit, int aWaitMilliseconds);

  // Called when the box is left with text: true when the text came from a
  // reader. The first-key mark is cleared either way.
  bool Judge();
  // The tick count of the first key (0: none), ms.
  qint64 KeydownDatetime() const { return FKeydown; }

  // The millisecond clock (a monotonic tick count); tests replace it.
  static void SetTickClock(std::function<qint64()> aClock);
  static qint64 Ticks();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QLineEdit* FEdit;
  int FWait;
  qint64 FKeydown = 0;
};

class TSimulatedWedgeReader {
 public:
  // Types aText into aTarget as key presses, each aKeyMilliseconds after
  // the one before on the tick clock (advanced by aAdvance when given),
  // then Enter when aEnter.
  static void Swipe(QLineEdit* aTarget, const QString& aText, bool aEnter = false,
                    const std::function<void(int)>& aAdvance = {}, int aKeyMilliseconds = 5);
};
