// "员工重要提醒": TWorkerCOMMEMORATEForm, one worker's important dates with
// add, delete and save (TWorkerCommemorate holds the rules);
// TWorkerCommemorateAlerTForm, every worker's dates in a range for the
// checked shops.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "foundation/shared/commemorate_window.h"
#include "staff/worker_commemorate.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class TGridLayoutFile;

// The edit boxes, Boxes() and SetEditing() are inherited rather than declared here; this class
// adds the grid, the buttons and the rows behind them.
class TWorkerCOMMEMORATEForm : public TCommemorateWindow {
  Q_OBJECT

 public:
  explicit TWorkerCOMMEMORATEForm(QWidget* aOwner = nullptr);
  ~TWorkerCOMMEMORATEForm() override;

  // Reloads at once using the shop already held; SetShopID does the same with the worker already
  // held.
  void SetWorkerId(const QString& aArchivesID);
  void SetShopID(const QString& aShopID);
  void Add();     // 新增(&A)
  void Save();    // 保存(&S)
  void Delete();  // 删除(&D)
  void RowClicked();
  TWorkerCommemorate& Dates() { return FDates; }

  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnSave = nullptr, *btnReturn = nullptr;

 private:
  void Reload();
  void ShowRow();
  void WriteRow();
  QString FWorkerId, FShopID;
  // Held by value, so its rows end with the form; FModel reads them and is detached in the
  // destructor.
  TWorkerCommemorate FDates;
  TDataSetModel* FModel = nullptr;
};

class TWorkerCommemorateAlerTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerCommemorateAlerTForm(QWidget* aOwner = nullptr);
  ~TWorkerCommemorateAlerTForm() override;

  void Query();  // 查询(&S)
  // Query refills this same object, so the reference stays good until the form is destroyed.
  TClientDataSet& Rows() { return *FRows; }

  TCheckComboBox* cbbShop = nullptr;
  QDateEdit *dtStart = nullptr, *dtEnd = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton *btnQuery = nullptr, *btnReturn = nullptr;

 protected:
  // Adds the saving of the grid layout, done only when the base class has agreed to the close.
  void FormCloseQuery(bool& CanClose) override;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
  // Created in the constructor before the first Query, which applies it.
  TGridLayoutFile* FLayout = nullptr;
};
