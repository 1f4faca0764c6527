// TWorkerLeaveEdiTForm "请假" / "销假": enters, edits or ends one leave
// request (TWorkerLeaveEdit holds the rules).
#pragma once
#include "foundation/base_form.h"
#include "rotation/worker_leave.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TWorkerLeaveEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerLeaveEdiTForm(QWidget* aOwner = nullptr);
  ~TWorkerLeaveEdiTForm() override;

  // Set by the opener in this order.
  void SetIsCal(bool on) { FEdit.IsCal = on; }
  void SetIsEndLeave(bool on);
  void SetAutoID(int autoID);
  void SetWorkerID(const QString& archivesID);

  void Save();                 // "保存(&S)"
  void WorkerExit();           // leaving the job-number box
  void DateExit(QDateTimeEdit* box);  // leaving a date box
  void DayCountExit();         // leaving the day-count box
  TWorkerLeaveEdit& Edit() { return FEdit; }

  QLineEdit *edtWorkerID = nullptr, *edtDayCount = nullptr, *edtRemark = nullptr;
  QLabel *lblName = nullptr, *lblEndTime = nullptr, *lblEndLeaveTime = nullptr;
  QComboBox *cbbState = nullptr, *cbbShop = nullptr;
  QCheckBox *chkIsLeave = nullptr, *chkCloseAfterSave = nullptr;
  QPlainTextEdit* memReason = nullptr;
  QDateTimeEdit *dtBegin = nullptr, *dtEnd = nullptr, *dtEndLeave = nullptr;
  QPushButton *btnSave = nullptr, *btnReturn = nullptr;
  QFrame* pnlHint = nullptr;

 private:
  void ShowRow();   // the row into the controls
  void TakeRow();   // the controls into the row
  bool FShowing = false;
  TWorkerLeaveEdit FEdit;
};
