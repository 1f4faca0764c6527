// TCommemorateForm ("重要提醒管理"): one member's important dates with add,
// delete and save (TClientCommemorate holds the rules).
#pragma once
#include "foundation/base_form.h"
#include "members/client_commemorate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSetModel;

class TCommemorateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCommemorateForm(QWidget* aOwner = nullptr);
  ~TCommemorateForm() override;

  void SetClientId(const QString& aClientId);
  void Add();     // 新增(&A)
  void Save();    // 保存(&S)
  void Delete();  // 删除(&D)
  void RowClicked();
  TClientCommemorate& Dates() { return FDates; }

  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;
  QLineEdit *edtName = nullptr, *edtDate = nullptr, *edtMessage = nullptr, *edtRemark = nullptr;
  QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnSave = nullptr, *btnReturn = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void Shown();
  void WriteRow();
  void SetEditing(bool aOn);
  TClientCommemorate FDates;
  TDataSetModel* FModel = nullptr;
};
