// "消息提醒": the open room calls of the shop in a small topmost window at
// the lower right of the primary screen, refreshed in the background; each
// call is closed, a reminder also delayed, from its menu.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QAction;
class QMenu;
class QTableView;
class QTimer;
class TBackgroundTask;
class TClientDataSet;
class TDataSetModel;

class TPopRoomCallForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPopRoomCallForm(QWidget* aOwner = nullptr);
  ~TPopRoomCallForm() override;
  // Refreshes every aCallHintSec seconds, and now.
  void CheckRoomcall(int aCallHintSec);
  // Starts a refresh unless one is running.
  void RefreshCalls();
  bool Refreshing() const { return !FCanRefresh; }
  // The current row's call closed, or delayed by minutes asked for.
  void FinishCurrent();
  void DelayCurrent();
  // The menu as it shows for the current row.
  void PrepareMenu();

  TClientDataSet* cdsRoomCall;
  TDataSetModel* CallModel;
  QTableView* gridCall;
  QTimer* tmrRefresh;
  QMenu* pmCall;
  QAction *actFinish, *actDelay;

 private:
  void TaskMessage(int aMsgID, const QVariant& aData);
  void RemoveCurrent();
  void PlaceAtCorner();

  TBackgroundTask* FTask = nullptr;
  // The rows the running task decodes.
  std::shared_ptr<TClientDataSet> FDecoded;
  bool FCanRefresh = true;
};

// The pop-up of the main window (made by its first use).
TPopRoomCallForm* PopRoomCallForm(QWidget* aOwner = nullptr);
void FreePopRoomCallForm();
