// TWorkerBrowseForm "职员管理": the workers of the checked shops, loaded in
// the background, filtered by state, service anniversary and birthday
// range, with new, edit, delete, leaving, recommending, the history, the
// import, the important dates, prints, export, copies and SMS.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/worker_browse.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TGridLayoutFile;
class TReport;
class TSearchFrame;
class TcxGridMenuPool;

class TWorkerBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerBrowseForm(QWidget* aOwner = nullptr);
  ~TWorkerBrowseForm() override;

  // 刷新(&F): the background load "LoadDataSource"; nothing while one runs.
  void Refresh();
  bool Loading() const;
  void ApplyFilter();
  void NewRecord();     // 新增(&A), right 297
  void EditRecord();    // 修改(&E), right 298 or 299
  void DeleteRecord();  // 删除(&D)
  void Dimission();     // 离职
  void Recommend(bool aOn);  // 推荐 / 取消推荐
  void History();       // 综合历程
  void Commemorate();   // 重要提醒
  void ImportWorkers(); // Excel导入职员
  void Print();         // 打印(&P)
  void CopyPhones();    // 复制手机
  void SendSms();       // 短信(&S)
  void ResetGrid();     // 还原表格
  // The lunar bounds of the two pickers, then the list loaded at once and
  // filtered (the birthday SMS reads the rows that pass).
  void InitBirthdayDate();
  TClientDataSet& Rows() { return *FRows; }
  // The phone numbers shown, in grid order, empty ones left out.
  QStringList Phones() const;

  // Windows opened from here (modal); tests replace them.
  std::function<void(const QString& aArchivesID, bool aCanChangeID)> ShowEdit;
  std::function<void(const QString& aArchivesID)> ShowDimission;
  std::function<void(const QString& aArchivesID)> ShowHistory;
  std::function<void()> ShowCommemorate, ShowImport;
  std::function<void(TReport&)> ShowPrint;
  std::function<QString()> AskExportFile;

  TCheckComboBox* cbbShop = nullptr;
  QCheckBox *chkHideLeavers = nullptr, *chkYear = nullptr, *chkBirthday = nullptr;
  QDateEdit *dtStart = nullptr, *dtEnd = nullptr;
  QPushButton *btnNew = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnRefresh = nullptr, *btnPrint = nullptr,
              *btnSms = nullptr, *btnCommemorate = nullptr, *btnImport = nullptr, *btnReturn = nullptr;
  // Bound to the stored conditions of T_WORKER; filters the list.
  TSearchFrame* SearchFrame1 = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;
  QMenu* popup = nullptr;
  QAction *actDimission = nullptr, *actRecommend = nullptr, *actCancelRecommend = nullptr, *actHistory = nullptr,
          *actPrintGrid = nullptr, *actExport = nullptr, *actSelectAll = nullptr, *actCopy = nullptr,
          *actCopyPhones = nullptr, *actColumns = nullptr, *actResetGrid = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void FormCloseQuery(bool& CanClose) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  TWorkerBrowseFilter Filter() const;
  void LoadPacket(const QByteArray& aPacket);
  void Loaded();
  void GoTo(const QString& aArchivesID);
  void ChooseColumns();
  QString Current(const char* aField) const;
  std::unique_ptr<TClientDataSet> FRows, FTemplates;
  TClientDataSet* FSearchView = nullptr;  // the search frame's dataset: the list
  TDataSetModel* FModel = nullptr;
  TcxGridMenuPool* FPool = nullptr;
  TGridLayoutFile* FLayout = nullptr;
  std::function<void()> FAfterLoad;
  bool FShown = false;
  bool FSaveLayout = true;
};
