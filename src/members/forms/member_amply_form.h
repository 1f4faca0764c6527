// TMemberAmplyForm ("会员消费综合历程 - …"): one member's data and photo
// above the pages of its history, loaded by the background task
// "LoadDataSource"; the balance log leads to the record behind each change.
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "reports/member_journal_windows.h"
#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TJsonValue;
class TcxGridMenuPool;

// The credit window on one repayment ("ShowType" 1, searched).
struct TMemberCreditWindow {
  std::function<void(QWidget* aOwner, const QString& aFilter)> Show;
};
WEXO_SERVICE_SLOT(TMemberCreditWindow);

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
  // A click in the recharges (or the SMS fees): the recharge's timed items.
  void FilterSupplementByTime();
  QString LatestBalance() const { return FLatestBalance; }
  TClientDataSet& DataSet(int aMsg) { return *FData.at(aMsg); }
  TClientDataSet& Member() { return *cdsVClient; }
  // The consumption card's page (consumption-card mode): its lines and
  // their technicians, loaded by id and period.
  TClientDataSet& ConsumeDetail() { return *cdsConsume; }
  TClientDataSet& ConsumeWorkers() { return *cdsConsumeWorker; }
  QWidget* tabConsume = nullptr;
  QLabel* lblConsumeFooter = nullptr;

  QLineEdit* edtID;
  // Several members matching the typed text: the drop-down to choose one
  // (hidden until then); choosing loads that member.
  QComboBox* dblcehClientName;
  TClientDataSet& PickList() { return *cdsClient; }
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
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  QTableView* AddGrid(QWidget* aPage, int aMsg, const char* aName, const std::vector<std::pair<QString, QString>>& aColumns);
  bool LoadClient();
  bool LoadClientOnline();
  void ShowPickList(TClientDataSet& aMatches);
  void PickListChosen(int aRow);
  void LoadMemberOverview();
  void LoadMemberOverviewOnline();
  // A history's dataset from a packet (the cloud's rows on top, when given).
  void FillHistory(int aMsgID, const QByteArray& aPacket, const TJsonValue* aCloudRows = nullptr);
  void LoadMemberPhoto(const QString& aID, const QString& aPhotoPath);
  void LoadConsumeDetail(const QString& aID, const QString& aStart, const QString& aEnd);
  void PrintConsumeDetail();
  void ShowExpenseCardNote();
  void PageChanged();
  void ShowHeader();
  void UpdateMoneyLogFooter();
  std::unique_ptr<TClientDataSet> cdsVClient, cdsConsume, cdsConsumeWorker, cdsClient;
  std::unique_ptr<TDataSetModel> FConsumeModel, FPickModel;
  std::map<int, std::unique_ptr<TClientDataSet>> FData;
  std::map<int, std::unique_ptr<TDataSetModel>> FModels;
  std::map<int, QTableView*> FGrids;
  std::vector<TcxGridMenuPool*> Menus;
  QString FStartDateTime, FEndDateTime, FLatestBalance;
  bool FLoading = false;
  bool FFingerArmed = false;
};

// Opens the overview modally, on aClientID when given.
// A period given ("yyyy-MM-dd HH:mm:ss"; empty: the window's own) sets the
// window's dates before the member is loaded.
void ShowMemberAmply(QWidget* aOwner, const QString& aClientID, const QString& aStart = QString(),
                     const QString& aEnd = QString());
