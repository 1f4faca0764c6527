// TCommemorateForm ("重要提醒管理"): one member's important dates with add,
// delete and save (TClientCommemorate holds the rules).
#pragma once
#include "foundation/shared/commemorate_window.h"
#include "members/client_commemorate.h"

class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;

class TCommemorateForm : public TCommemorateWindow {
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
  QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnSave = nullptr, *btnReturn = nullptr;

 private:
  void Shown();
  void WriteRow();
  TClientCommemorate FDates;
  TDataSetModel* FModel = nullptr;
};
