// The clock-in window "考勤": the card field (the keyboard-wedge watch tells
// a card from a number typed by hand, right 68), the shift box (hidden in
// roster mode), the worker's name and photo, the day's rows of the shop.
// One top-level, non-modal instance per process; the engine is TClockIn.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TClientDataSet;
class TClockIn;
class TDataSetModel;
class TKeyboardWedgeWatch;

class TAttendanceForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceForm(QWidget* aOwner = nullptr);
  ~TAttendanceForm() override;

  // The one instance: made on first use, shown and raised.
  static TAttendanceForm* ShowSingle();
  static TAttendanceForm* Single();

  // Puts the text into the card field and clocks it.
  void SetIDAndSave(const QString& aWokerID);
  bool UpdateExByWorkerId(const QString& aWorkerId, QString& oMessage, int aAttType, const QDateTime& aDateTime,
                          const QDate& aDate);
  TClockIn& Engine() { return *FClock; }
  void LoadDayList();
  TClientDataSet& DayRows() { return *FDay; }

  QLineEdit* edtCardID;
  QComboBox* dblcbehSchedule;
  QLabel* lblSchedule;
  QLabel* lbNowTime;
  QLabel* lbTime;
  QLabel* lblName;
  QLabel* imgMember;
  QFrame* pnlAWoke;
  QLabel* lblAWoke;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QTableView* grid;
  QTimer* TimerNow;
  int HintMilliseconds = 1000;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The card field's Enter (aFromCard) or the save button.
  void DoAttendance(bool aFromCard);
  void ShowWorker();
  void Refused(const QString& aMessage);
  void ShowAutoCloseBox(const QString& aText);
  void ShowSavedPanel(const QString& aText);
  std::unique_ptr<TClockIn> FClock;
  std::unique_ptr<TClientDataSet> FDay;
  TDataSetModel* FModel;
  TKeyboardWedgeWatch* FWatch;
};
