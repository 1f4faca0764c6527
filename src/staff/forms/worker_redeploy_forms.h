// Transfers: TWorkerRedeployForm "员工工作调动管理" (the staff event list of
// transfers) and TWorkerRedeployEdiTForm "员工工作调动" (one transfer, then
// the worker renumbered and moved).
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "staff/forms/staff_event_forms.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TWorkerRedeploy;

class TWorkerRedeployEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerRedeployEdiTForm(QWidget* aOwner = nullptr);
  // Defined out of line because TWorkerRedeploy is only forward-declared here, and the unique_ptr
  // member needs the complete type to delete it.
  ~TWorkerRedeployEdiTForm() override;

  void SetAutoID(int aAutoID);
  void WorkerLeft();
  void Save();
  // Dereferences FTransfer without a check, so it must already be set. The reference stays owned
  // by the form and must not be kept after the form is gone.
  TWorkerRedeploy& Transfer() { return *FTransfer; }

  QLineEdit *edtWorker, *edtDept, *edtNewDept, *edtNewWorker, *edtRemark;
  QLabel* lblWorkerName;
  QDateEdit* dtDate;
  QComboBox *cbbShop, *cbbNewShop, *cbbDuty;
  QPushButton *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  void ShowRecord();
  void Write(const char* aField, const QString& aText);
  QWidget* InputOf(const QString& aField) const;
  std::unique_ptr<TWorkerRedeploy> FTransfer;
  bool FShowing = false;
};

// Declares nothing but a constructor; the list behaviour is inherited from TStaffEventBrowseForm.
class TWorkerRedeployForm : public TStaffEventBrowseForm {
  Q_OBJECT

 public:
  explicit TWorkerRedeployForm(QWidget* aOwner = nullptr);
};
