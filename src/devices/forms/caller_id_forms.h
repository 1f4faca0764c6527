// The caller-ID windows: TLDTMainForm (the box's settings and its calls,
// one process-wide instance), TCardListForm "请选择一张卡" (the members of a
// calling number, for the card-payment window) and TPhoneLogBrowseForm
// "来电日志   ESC:隐藏本窗口" (the caller's member, photo and habits, and the
// call log; one process-wide instance).
#pragma once
#include <QStringList>
#include <memory>

#include "foundation/base_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class TCallerIDBase;
class TcxGridMenuPool;
class TClientDataSet;
class TDataSetModel;

inline const QString LDTMainCaption = QStringLiteral(u"提醒:系统目前只能支持新的无驱动设备");

class TLDTMainForm : public TBaseForm {
  Q_OBJECT

 public:
  // The instance, made when missing; Free closes and frees it.
  static TLDTMainForm* Instance(bool aCreate = true);
  static void Free();

  // Starts the box; false after the message that no box was found.
  bool BeginTel();
  // The queue's step: one number, when any.
  void ProcessQueue();
  TCallerIDBase* Driver() const { return FCallerIDBase.get(); }
  const QStringList& ReceivePhoneList() const { return FReceivePhoneList; }

  QComboBox* rgDevice;
  QComboBox* cbRoute;
  QCheckBox* cbAutoStart;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QPushButton* btnHide;
  QListWidget* lstCalls;
  QLabel* lblPhone;
  QPlainTextEdit* memInfo;
  QTimer* tmrQueue;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit TLDTMainForm(QWidget* aOwner = nullptr);
  ~TLDTMainForm() override;
  void MakeDriver();
  void Received(const QString& aPhone);
  void SaveChoices();

  std::unique_ptr<TCallerIDBase> FCallerIDBase;
  QStringList FReceivePhoneList;
};

class TCardListForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardListForm(QWidget* aOwner = nullptr);
  ~TCardListForm() override;
  void SetKeyID(const QString& aNumber);
  QString ChosenClientID() const;
  // The search has ended (the window may close).
  bool Loaded() const { return FLoaded; }

  QLabel* lblPhone;
  QTableView* gridClient;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  std::unique_ptr<TClientDataSet> cdsClient;
  TDataSetModel* ClientModel;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void OmniEventMonitorTaskTerminated(TBackgroundTask* aTask) override;

 private:
  void NotFound();
  QString FNumber;
  bool FLoaded = false;
  // Nobody matched: the dialog is cancelled once the search has ended (a
  // busy window does not close).
  bool FCancelWhenDone = false;
};

class TPhoneLogBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  static TPhoneLogBrowseForm* Instance(bool aCreate = true);
  static void Free();

  // Shows the caller's member and logs the call.
  void InsertLog(const QString& aPhone);
  void LoadLog();
  void DeleteBetween();
  void OpenMemberInfo();
  void ShowMemberHistory();
  void NewReservation();
  void StoredValueCheckout();
  // 导出Excel: the list as shown to a workbook; false when empty or cancelled.
  bool ExportExcel();

  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  QPushButton* btnQuery;
  QPushButton* btnDelete;
  QPushButton* btnReturn;
  QPushButton* btnCard;
  QPushButton* btnMember;
  QPushButton* btnHistory;
  QPushButton* btnReserve;
  QLabel* lblPhone;
  QLabel* lblName;
  QLabel* lblMember;
  QLabel* imgPhoto;
  QListWidget* lstRoom;
  QListWidget* lstGoods;
  QListWidget* lstWorker;
  QListWidget* lstTea;
  QTableView* gridLog;
  std::unique_ptr<TClientDataSet> cdsPhoneLog;
  std::unique_ptr<TClientDataSet> cdsClient;
  TDataSetModel* LogModel;
  TcxGridMenuPool* GridPool;
  QAction* actExport;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  explicit TPhoneLogBrowseForm(QWidget* aOwner = nullptr);
  ~TPhoneLogBrowseForm() override;
  void ShowClient();
  void LoadHabits(const QString& aClientID);
  QString RowText(const char* aField) const;
};
