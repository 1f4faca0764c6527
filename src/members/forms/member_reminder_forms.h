// The anniversary reminder TCommemorateAlerTForm ("重要提醒") with its send
// group "祝福选项", and the expiry reminder TClientMatureForm ("会员到期提醒").
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "members/member_reminders.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TCommemorateAlerTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCommemorateAlerTForm(QWidget* aOwner = nullptr);
  ~TCommemorateAlerTForm() override;

  // Waits until the SMS program took the last hand-off ("sms.txt" gone);
  // replaceable by tests.
  static std::function<bool()>& HandOffTaken();

  void Search();
  void AddToQueue();
  void RemoveSelected();
  void SendQueue();
  void CancelQueue();
  TClientDataSet& Anniversaries() { return *cdsVCommemorate; }
  const MemberReminders::TGreetingQueue& Queue() const { return FQueue; }

  QDateEdit *dtpStartDate, *dtpEndDate;
  QPushButton *btnSearch, *btnGreet, *btnReturn, *btnDelete, *btnSend, *btnCancel;
  QGroupBox* grpSend;
  QListWidget* lstNames;
  QTableView* grdCommemorate;
  QLabel* lblCount;

 private:
  void ShowQueue();
  std::unique_ptr<TClientDataSet> cdsVCommemorate;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
  MemberReminders::TGreetingQueue FQueue;
};

class TClientMatureForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientMatureForm(QWidget* aOwner = nullptr);
  ~TClientMatureForm() override;

  void Search();
  void SendSms();
  TClientDataSet& Members() { return *cdsVClient; }

  QDateEdit *dtpStartDate, *dtpEndDate;
  QPushButton *btnSearch, *btnSms, *btnReturn;
  QTableView* grdClient;
  QLabel* lblCount;

 private:
  std::unique_ptr<TClientDataSet> cdsVClient;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
