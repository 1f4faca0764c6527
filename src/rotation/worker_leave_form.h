// TWorkerLeaveForm "员工请假管理": the leave requests of a period with new,
// edit, delete, end of leave, refresh and print (TWorkerLeaveList holds the
// rules).
#pragma once
#include <functional>

#include "foundation/base_form.h"
#include "rotation/worker_leave.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QTableView;
class TDataSetModel;
class TWorkerLeaveEdiTForm;

class TWorkerLeaveForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerLeaveForm(QWidget* aOwner = nullptr);
  ~TWorkerLeaveForm() override;

  void LoadDataSource();
  void NewLeave();   // "新增(&A)", right 99
  void EditLeave();  // "编辑(&E)", right 100
  void DeleteLeave();  // "删除(&D)", right 100
  void EndLeave();   // "销假(&L)", right 250
  void Print();      // "打印(&P)"
  TClientDataSet& Rows() { return FList.Rows(); }

  // Shows the edit window; tests replace it (the window set up, not shown).
  std::function<void(TWorkerLeaveEdiTForm&)> ShowEdit;

  QComboBox* cbbShop = nullptr;
  QCheckBox *chkStart = nullptr, *chkEnd = nullptr, *chkDue = nullptr, *chkCounted = nullptr;
  QDateTimeEdit *dtStart = nullptr, *dtEnd = nullptr;
  QPushButton *btnNew = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnEndLeave = nullptr,
              *btnRefresh = nullptr, *btnPrint = nullptr, *btnReturn = nullptr;
  QTableView* grid = nullptr;

 private:
  bool Allowed(int right);
  void OpenEdit(const std::function<void(TWorkerLeaveEdiTForm&)>& setUp);
  void GoTo(int autoID);
  TWorkerLeaveList FList;
  TDataSetModel* FModel = nullptr;
};
