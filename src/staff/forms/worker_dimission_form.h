// TWorkerDimissionEdiTForm "员工离职": one leave record with the worker's
// renumbering (TWorkerDimissionEdit holds the rules); TWorkerDimissionForm
// "员工离职管理": the leave records of a period with add, edit, delete and
// print.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/worker_dimission.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataSetModel;
class TReport;

class TWorkerDimissionEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerDimissionEdiTForm(QWidget* aOwner = nullptr);
  ~TWorkerDimissionEdiTForm() override;

  void SetAutoID(int aAutoID);
  void SetWorkerID(const QString& aArchivesID);  // archives id
  bool Save();  // 保存(&S)
  TWorkerDimissionEdit& Edit() { return FEdit; }

  QComboBox *cbbWorker = nullptr, *cbbType = nullptr;
  QLabel* lblName = nullptr;
  QDateEdit* dtDate = nullptr;
  QPlainTextEdit* memReason = nullptr;
  QLineEdit *edtRemark = nullptr, *edtPrefix = nullptr;
  QPushButton *btnSave = nullptr, *btnReturn = nullptr;
  QFrame* pnlAWoke = nullptr;  // "恭喜,保存成功"

 private:
  void ShowRecord();
  TWorkerDimissionEdit FEdit;
  std::unique_ptr<TClientDataSet> FWorkers;
};

class TWorkerDimissionForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerDimissionForm(QWidget* aOwner = nullptr);
  ~TWorkerDimissionForm() override;

  void LoadDataSource();
  void NewRecord();   // 新增(&A), right 105
  void EditRecord();  // 编辑(&E), right 106
  void DeleteRecord();  // 删除(&D), right 106
  void Print();       // 打印(&P)
  TClientDataSet& Rows() { return *FRows; }
  // Shows the editor; tests replace it (the editor set up, not shown).
  std::function<void(TWorkerDimissionEdiTForm&)> ShowEdit;
  // Shows the print; tests replace it (the report bound).
  std::function<void(TReport&)> ShowPrint;

  QCheckBox *chkStart = nullptr, *chkEnd = nullptr;
  QDateTimeEdit *dtStart = nullptr, *dtEnd = nullptr;
  QPushButton *btnNew = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnRefresh = nullptr, *btnPrint = nullptr,
              *btnReturn = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;

 private:
  void Open(int aAutoID);
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
};
