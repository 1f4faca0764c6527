// THttpDestineNoticeForm "线上预约提醒": the reservations members made
// online, read in a background task every given number of seconds; shown in
// the lower right corner while any waits, hidden when none does. A poll
// never starts while the previous one runs, and a failing read leaves the
// window as it was.
#pragma once
#include <QPoint>
#include <QPointer>
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QTableView;
class QTimer;
class TBackgroundTask;
class TClientDataSet;
class TDataSetModel;

class THttpDestineNoticeForm : public TBaseForm {
 public:
  explicit THttpDestineNoticeForm(QWidget* aOwner = nullptr);
  ~THttpDestineNoticeForm() override;

  // Polls every aSeconds (0: this one poll only) and at once.
  void CheckHttpDestine(int aSeconds);
  // One poll, unless one runs (FIsReLoadData false).
  void PollDestines();
  bool IsReLoadData() const { return FIsReLoadData; }

  std::unique_ptr<TClientDataSet> cdsHttpDestineInfo;
  QTableView* grdHttpDestine = nullptr;
  QLabel* lblCount = nullptr;  // the footer "合计:n"
  QTimer* tmrHttpDestine = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void TaskMessage(int aId, const QVariant& aValue);
  bool FIsReLoadData = true;
  QPoint FFormPlace;  // FFormLeft, FFormTop
  TBackgroundTask* FTask = nullptr;
  TDataSetModel* FModel = nullptr;
};
