// The dispatch's start-time panel: clicking or entering the time field
// opens an hour box and a minute box preset from the field; two digits in
// the hour box move on to the minutes, two in the minutes move on to
// "确定", which writes "HH:NN" into the field and hands the focus on.
#pragma once
#include <QFrame>
#include <QPointer>

class QLineEdit;
class QPushButton;

class TStartTimePicker : public QFrame {
  Q_OBJECT

 public:
  // Watches aField (its parent window owns the panel); aNext gets the
  // focus after "确定".
  TStartTimePicker(QLineEdit* aField, QWidget* aNext);

  void Open();
  // "确定": false (the panel stays) when the hour or minute is no time.
  bool Confirm();
  void Cancel();

  QLineEdit *edtHour, *edtMinute;
  QPushButton *btnOk, *btnCancel;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QLineEdit* FField;
  QPointer<QWidget> FNext;
  bool FSuppress = false;  // the focus coming back from the panel opens nothing
};
