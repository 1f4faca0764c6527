// The board's page "预排": the prior queue's grid with its menu, the
// walkthrough moves (优先, 调整, drag and drop), the dispatch of one line,
// all lines, a headship or a room through the dispatch dialog (which the
// dispatch module registers as PriorQueueDispatchCommand), and the offer
// to send a technician who ended his clock on to the next waiting line.
#pragma once
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "foundation/service_slot.h"
#include "roomboard/prior_queue.h"

class QLabel;
class QMenu;
class QTabWidget;
class TClientDataSet;
class TRoomBoardForm;

// The registry command that shows the dispatch dialog for the board's
// prepared lines (TPriorQueuePage::cdsDispatchWorker).
inline const QString PriorQueueDispatchCommand = QStringLiteral("PriorQueueDispatch");

// The grid: rows dragged onto another row ask to move the walkthrough.
class TPriorQueueGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit TPriorQueueGrid(QWidget* aParent);
  std::function<void(int aTargetRow)> OnDrop;

 protected:
  void dragEnterEvent(QDragEnterEvent* aEvent) override;
  void dragMoveEvent(QDragMoveEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;
};

class TPriorQueuePage : public QWidget {
  Q_OBJECT

 public:
  TPriorQueuePage(TRoomBoardForm& aBoard, QWidget* aParent);
  ~TPriorQueuePage() override;

  // CreatePriorQueue: rebuilds the queue from the board's data and shows it.
  void CreatePriorQueue();
  TClientDataSet* cdsPriorQueueWorker() const;
  TClientDataSet* cdsDispatchWorker() const { return FDispatch.get(); }

  // The commands of the page's menu on the focused row.
  void SetTop();
  void AdjustIndex();
  // The drop of the focused row onto aTargetRow.
  void DropOn(int aTargetRow);
  void DispatchFromPriorQueue(int aType, const QString& aValue, const QString& aRoomSysID);
  // 智能派工 of the room menu: the selected room's lines.
  void DispatchSelectedRoom();
  // After a technician's 下钟 (internal id): offers him the next waiting
  // line; true when nothing was to be done or a line was assigned.
  bool OfferAutoPriorArrange(const QString& aWorkerID);

  // What the dispatch dialog is shown with.
  QString aPriorType, PIRoomID, FRoomSysID;
  bool IsStopAutoDispatch = false;

  // The bill's do-not-assign list (server); tests replace it.
  std::function<bool(const QString& aReceiveID, const QString& aWorkerID)> IsExcluded;

  TPriorQueueGrid* cxgrdbtblvwPriorQueueWorker;
  QLabel* lblPriorCount;
  QMenu* pmPriorWorkerQueue;

 private:
  void ShowRows();
  int FocusedRow() const;
  bool MoveWalkthrough(int aTargetRow, bool aAsk);
  PriorQueue::TPickSources PickSources() const;
  TRoomBoardForm& FBoard;
  std::unique_ptr<TClientDataSet> FDispatch;
};

// The automatic pre-dispatch of a technician who became free, a slot the
// dispatch module fills.
struct TPriorAutoArrange {
  // Assigns the technician to the next waiting line that fits him: true
  // when a line was assigned, else false with the text to show.
  std::function<bool(TRoomBoardForm& aBoard, const QString& aWorkerID, QString& aMessage)> AssignNextWaitingLine;
};
WEXO_SERVICE_SLOT(TPriorAutoArrange);

// Adds the page "预排" to the board's page control.
TPriorQueuePage* AddPriorQueuePage(TRoomBoardForm& aBoard, QTabWidget* aPages);
