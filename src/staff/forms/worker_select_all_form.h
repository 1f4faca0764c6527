// TWorkerSelectAllForm "职员综合信息查询": one worker's record read-only
// beside seven histories in a date range (TWorkerHistory holds the reads).
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "foundation/base_form.h"
#include "staff/worker_history.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSetModel;
class TGridLayoutFile;

class TWorkerSelectAllForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerSelectAllForm(QWidget* aOwner = nullptr);
  ~TWorkerSelectAllForm() override;

  void NumberLeft();    // leaving the number box
  void ArchivesLeft();  // leaving the archives box (the staff browser)
  void Refresh();       // 刷新(&F)
  QString Shown(const QString& aField) const;  // a box of the worker
  TWorkerHistory& Histories() { return FHistory; }
  // The "更多" windows; tests replace them.
  std::function<void(TWorkerHistory::THistory)> ShowMore;

  QLineEdit *dbeArchivesId = nullptr, *dbeID = nullptr, *edtStart = nullptr, *edtEnd = nullptr;
  QLabel* lblSeniority = nullptr;
  QCheckBox* chkCountedLeave = nullptr;
  QTabWidget* tabs = nullptr;
  QTableView* grids[TWorkerHistory::HistoryCount] = {};
  QPushButton *btnRefresh = nullptr, *btnReturn = nullptr;

 protected:
  void FormCloseQuery(bool& CanClose) override;

 private:
  void ShowWorker();
  void ShowHistories();
  TWorkerHistory FHistory;
  std::unique_ptr<TClientDataSet> FTitles;
  std::map<QString, QLineEdit*> FBoxes;
  TDataSetModel* FModels[TWorkerHistory::HistoryCount] = {};
  TGridLayoutFile* FLayouts[TWorkerHistory::HistoryCount] = {};
};
