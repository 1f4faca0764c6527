// TMemberAmplyForm ("会员消费综合历程 - …"): one member's data and photo
// above the pages of its history, loaded by the background task
// "LoadDataSource"; the balance log leads to the record behind each change.
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

// The journals a balance row leads to: recharges and takings of a period
// filtered to the record (Takings false: nothing found), and the change log.
struct TMemberJournalWindows {
  std::function<void(QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter)> Supplements;
  std::function<bool(QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter)> Takings;
  std::function<void(QWidget* aOwner, const QString& aFilter)> UploadLog;
};
WEXO_LATER_SERVICE_SLOT(TMemberJournalWindows, "reports");

// The credit window on one repayment ("ShowType" 1, searched).
struct TMemberCreditWindow {
  std::function<void(QWidget* aOwner, const QString& aFilter)> Show;
};
WEXO_SERVICE_SLOT(TMemberCreditWindow);

// The camera capture centre over rows of a list: the key field and the
// action type of the records.
struct TMemberCaptureCentre {
  std::function<void(QWidget* aOwner, TClientDataSet& aRows, const QString& aKeyField, int aActionType)> Show;
};
WEXO_LATER_SERVICE_SLOT(TMemberCaptureCentre, "devices");

class TMemberAmplyForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMemberAmplyForm(QWidget* aOwner = nullptr);
  ~TMemberAmplyForm() override;

  // edtID's text, then "刷新(&F)".
  void SetClientID(const QString& aID);
  void bbtnRefreshClick();
  void edtIDExit();
  bool Loading() const;
  // "查看明细" and the camera item on the balance log's current row.
  void ShowDetail();
  void ShowCamera();
  void Print();
  void ExportMoneyLog();
  QString LatestBalance() const { return FLatestBalance; }
  TClientDataSet& DataSet(int aMsg) { return *FData.at(aMsg); }
  TClientDataSet& Member() { return *cdsVClient; }

  QLineEdit* edtID;
  QCheckBox *cbStart, *cbEnd;
  QDateEdit *dtpStart, *dtpEnd;
  QPushButton *bbtnRefresh, *bbntPrint, *btnExport, *bbtnReturn;
  QTabWidget* pgcMain;
  QLabel *imgMember, *lblInfo, *lblMoneyLogFooter;
  std::map<QString, QLabel*> Header;  // by field name
  QTableView* grdMoneyLog;
  QMenu* pmJump;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  QTableView* AddGrid(QWidget* aPage, int aMsg, const char* aName, const std::vector<std::pair<QString, QString>>& aColumns);
  bool LoadClient();
  void LoadMemberOverview();
  void LoadMemberPhoto(const QString& aID, const QString& aPhotoPath);
  void ShowHeader();
  void UpdateMoneyLogFooter();
  std::unique_ptr<TClientDataSet> cdsVClient;
  std::map<int, std::unique_ptr<TClientDataSet>> FData;
  std::map<int, std::unique_ptr<TDataSetModel>> FModels;
  std::map<int, QTableView*> FGrids;
  std::vector<TcxGridMenuPool*> Menus;
  QString FStartDateTime, FEndDateTime, FLatestBalance;
  bool FLoading = false;
};

// Opens the overview modally, on aClientID when given.
void ShowMemberAmply(QWidget* aOwner, const QString& aClientID);
