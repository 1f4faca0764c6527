// TWorkerQueueStatisticsDetailForm "员工上下钟查询": the rotation statistics
// rows of a period with their bills, items, times and turns, the clock
// counts, the mixed job-title rows, the manual end and the type change.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "rotation/worker_queue_statistics_detail.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class TGridLayoutFile;
class TCheckComboBox;
class TDataSetModel;

class TWorkerQueueStatisticsDetailForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerQueueStatisticsDetailForm(QWidget* aOwner = nullptr);
  ~TWorkerQueueStatisticsDetailForm() override;

  void Refresh();                          // "刷新(&F)"
  void ChoosePeriod(const QString& choice);  // "当日", "昨日", "本月"
  void Print();                            // "打印(&P)"
  void RestoreGrid();                      // "还原表格(&R)"
  // The grid sorted by a column (header click).
  void SortByColumn(int aColumn, bool aDescending);
  // Where the mixed panel's height is kept.
  static QString SettingsFile();
  TClientDataSet& Rows() { return *FRows; }
  TClientDataSet& Mixed() { return *FMixed; }
  TClientDataSet& Totals() { return *FTotals; }
  TStatisticsDetailCommands& Commands() { return FCommands; }

  QLineEdit* edtWorkerID = nullptr;
  TCheckComboBox* cbbShop = nullptr;
  QDateTimeEdit *dbDateEhStart = nullptr, *dbDateEhEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QCheckBox *cbOnlyLastOne = nullptr, *cbIsGetRemoteData = nullptr;
  QPushButton *bbtnRefsh = nullptr, *btnPrint = nullptr, *btnReturn = nullptr;
  QTableView *grid = nullptr, *gridMixed = nullptr;
  QSplitter* splMixed = nullptr;  // the main list above, the mixed rows below
  TGridLayoutFile* Layout = nullptr;  // GridIni/WorkerQueueStatisticsDetailForm1.ini
  QMenu* pmGrid = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  QString StartText() const;
  QString EndText() const;
  void RestoreMixedHeight();
  void StoreMixedHeight();
  int FMixedHeight = 0;  // the stored height of the mixed panel, 0 none
  std::unique_ptr<TClientDataSet> FRows, FMixed, FTotals;
  TDataSetModel *FModel = nullptr, *FMixedModel = nullptr;
  TStatisticsDetailCommands FCommands;
};
