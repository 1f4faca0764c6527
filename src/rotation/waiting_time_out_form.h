// The waiting-time warning: a process-wide history of the prior queue's
// waiting slots, merged at every board refresh, and the window
// TWaitingTimeOutForm "大幅度增加等待时间的客人" listing the slots whose
// predicted wait grew by at least RemindPriorQueueWorkerMinute minutes.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "platform/date_time.h"

class QPushButton;
class QTableView;
class TGridLayoutFile;
class TDataSetModel;

// Creates the history's columns on an empty dataset.
void CreateWaitingTimesStructure(TClientDataSet& history);
// Merges the prior queue (F_CONSUMEWORKERID, F_PRIORCOSTTIME, F_GOODSID,
// F_ROOMSHOWID, F_WORKERID, F_ENTERDATETIME) into the history at now;
// a prior queue that is not open empties it. The history is left filtered
// on F_ADDTIME >= remindMinutes.
void MergeWaitingTimes(TClientDataSet& history, TClientDataSet* prior, TDateTime now, int remindMinutes);
// The process-wide history (created on first use).
TClientDataSet& WaitingTimesHistory();
// Merges at RoutineNow() and shows the warning modally when a slot grew by
// RemindPriorQueueWorkerMinute or more. Tests replace the show.
void ShowWaitingTimeOut(TClientDataSet* prior);
class TWaitingTimeOutForm;
extern std::function<void(TWaitingTimeOutForm&)> ShowWaitingTimeOutHook;

class TWaitingTimeOutForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWaitingTimeOutForm(QWidget* aOwner = nullptr);
  ~TWaitingTimeOutForm() override;
  TClientDataSet& Rows() { return *FRows; }
  void Refresh();

  QTableView* grid = nullptr;
  TGridLayoutFile* Layout = nullptr;  // GridIni/WaitingTimeOut.Ini
  QPushButton *btnOK = nullptr, *btnClose = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
};
