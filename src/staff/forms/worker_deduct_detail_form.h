// The commission detail report "员工业绩分类统计" (background query, local
// filter, templates of "Report/业绩分类"), the wage check "员工工资核对登记"
// and the day-end field selection "日结可过滤字段选择".
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TModuleRegistry;
class TReport;
class TReportPreview;

class TWorkerDeductDetailForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerDeductDetailForm(QWidget* aOwner = nullptr);
  // Defined out of line because the unique_ptr members point to types only declared here; deleting
  // them needs the complete classes.
  ~TWorkerDeductDetailForm() override;
  void StartReportQuery();
  void ApplyReportFilter();
  void ShenHe();  // "审核(&S)"
  bool Loading() const;
  // Hands out the form's own data set, so the reference lives no longer than the form and FMain
  // must be set before the call.
  TClientDataSet& Rows() { return *FMain; }
  // Shows the filled report (in the window's preview unless replaced).
  std::function<void(TReport&)> ShowPrint;

  TCheckComboBox* cxccbShop;
  QRadioButton* rpShop0;
  QRadioButton* rpShop1;
  QLineEdit* edtWorkerID;
  QDateTimeEdit* dbdtehStart;
  QDateTimeEdit* dbdtehEnd;
  QComboBox* cbYestDateTime;
  TCheckComboBox* cbbHeadShip;
  QComboBox* dblcTeam;
  QCheckBox* chkNoYeji;
  QCheckBox* chkIsNotShowDimission;
  QCheckBox* chkIsUseTakingReport;
  QComboBox* cbReportFile;
  QCheckBox* chkSetYeji;
  QLineEdit* edtSetYeJi;
  QPushButton *bbtnSearch, *bbtnReturn, *bbtnDesign, *bbtnPrint, *bbtnReportTemp, *bbtnReportAssistant, *btnShenHe,
      *btnFieldEdit;
  QTableView* grid;
  TReportPreview* frxPreview;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  bool LoadTemplate();
  void ShowReport();
  void UpdateShenHe();
  // Members are destroyed in reverse order, so FReport below is released before these data sets.
  std::unique_ptr<TClientDataSet> FMain, FTaking, FHortativeType, FHeadship, FTeam;
  std::unique_ptr<TReport> FReport;
  // A raw pointer, unlike the data sets: the unique_ptr members are released before the QObject
  // base deletes its children, so a model parented to the form outlives FMain.
  TDataSetModel* FModel;
};

class TCheckDeductForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCheckDeductForm(QWidget* aOwner = nullptr);
  ~TCheckDeductForm() override;
  void SetUp(const QString& aWorkerID, const QString& aDeduct, const QString& aShopId, const QString& aDateTime);
  bool ShenHe();
  QLineEdit* edtWorker;
  QLineEdit* edtDeduct;
  QPushButton* btnShenHe;

 private:
  // The values are kept as text between SetUp and ShenHe, which takes no arguments; SetUp
  // therefore has to come first.
  QString FWorkerID, FDeduct, FShopId, FDateTime;
  std::unique_ptr<TClientDataSet> FCheck;
};

class TDayReportStructureForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDayReportStructureForm(QWidget* aOwner = nullptr);
  ~TDayReportStructureForm() override;
  QString TableName;
  // Supplied from outside and held as a plain pointer, null until the caller sets it. FData is the
  // only data set this form owns through a smart pointer.
  TClientDataSet* cdsSource = nullptr;
  void LoadData();
  bool Save();
  void Filter(const QString& aText);
  void Add();
  void AddAll();
  void Remove();
  void RemoveAll();
  QListWidget* lstSource;
  QListWidget* lstDest;
  QLineEdit* edtText;
  QPushButton *btnAdd, *btnAddAll, *btnDelete, *btnDeleteAll, *btnRe, *btnsave, *btnClose;

 private:
  std::unique_ptr<TClientDataSet> FData;
};

void RegisterWorkerDeductDetail(TModuleRegistry& aRegistry);
