// TWorkerQueueDetailForm "员工上下钟查询": every job of a period with its
// planned, actual and missing minutes, for shops without the rotation queue.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "rotation/clock_period_bar.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TGridLayoutFile;
class TDataSetModel;

class TWorkerQueueDetailForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerQueueDetailForm(QWidget* aOwner = nullptr);
  ~TWorkerQueueDetailForm() override;
  void Refresh();  // "刷新(&F)"
  void Print();    // "打印(&P)"
  TClientDataSet& Rows() { return *FRows; }

  TClockPeriodBar* Period = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QPushButton *bbtnRefsh = nullptr, *btnPrint = nullptr, *btnReturn = nullptr;
  QTableView* grid = nullptr;
  TGridLayoutFile* Layout = nullptr;  // GridIni/WorkerQueueDetailForm.ini
  QMenu* pmGrid = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
};
