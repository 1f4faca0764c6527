/*
 * Runs the duty commands of the worker menu against the board's rotation queue and the duty
 * windows. Putting technicians on or off duty goes through one batch window, created on first use
 * and kept; its view of the board is refilled before it is used again. Swapping and moving forward
 * bypass that window and then schedule the background worker. The announcement reads the duty rows
 * from the queue itself. The menu builder at the end ties the commands to the technician pressed
 * at the moment of the click.
 */
#include "roomboard/board_duty_commands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "roomboard/board_note_panel.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "rotation/batch_watch_form.h"
#include "rotation/change_the_watch_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/wexo_service.h"

using BoardFields::IsOpen;
using BoardFields::Text;

namespace {

// The job titles the board offers (F_ID, F_NAME).
TClientDataSet* DutyHeadShips() { return CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr; }

// The batch window's view of the board that uses it.
TWatchBoard& DutyWatchBoard(TRoomBoardForm& aBoard) {
  // The window is given a pointer to this object, so it must outlive the call. One instance serves
  // all boards: the latest caller's queue, shop and reload replace the earlier ones.
  static TWatchBoard board;
  // The reload callback can outlive the board form. The QPointer turns null when the form is
  // destroyed, and the callback then does nothing.
  QPointer<TRoomBoardForm> owner(&aBoard);
  board.HeadShips = DutyHeadShips();
  board.Queue = aBoard.Data().cdsVWorkerQueueTmp.get();
  board.ShopID = aBoard.ThisShopID;
  board.Reload = [owner] {
    if (owner) owner->LoadDataSource();
  };
  return board;
}

TBatchWatchForm& BatchWindow(TRoomBoardForm& aBoard) {
  TWatchBoard& watch = DutyWatchBoard(aBoard);
  // Later calls create nothing. They still refill the view above, whose address the window
  // received when it was made.
  if (!BatchWatchForm) BatchWatchForm = new TBatchWatchForm(&watch, &aBoard);
  return *BatchWatchForm;
}

}  // namespace

// The integer division drops the remainder: 4 titles give 36, 5 to 7 give 52 and 8 give 68.
int WatchHeadShipGroupHeight(int aHeadShipCount) { return 36 + (aHeadShipCount > 4 ? 16 * (aHeadShipCount / 4) : 0); }

// Calls the window's update without showing it. Empty id lists with a job title stand for the
// whole title, and an empty title as well stands for everybody, which is how the two wider cancel
// commands use it.
bool UpdateBoardTheWatch(TRoomBoardForm& aBoard, const QString& aWorkerIdLists, const QString& aShowWorkerIdLists,
                         const QString& aHeadShipId, bool aIsOnDuty) {
  return BatchWindow(aBoard).UpdateTheWatch(aWorkerIdLists, aShowWorkerIdLists, aHeadShipId, aIsOnDuty);
}

void ShowBatchWatch(TRoomBoardForm& aBoard) {
  TClientDataSet* heads = DutyHeadShips();
  // Checked before BatchWindow, so a closed or empty job-title list does not create the window.
  if (!IsOpen(heads) || heads->IsEmpty()) {
    BoardTechnician::Info(QStringLiteral("您没有设置基础信息[职务]，请检查！"));
    return;
  }
  TBatchWatchForm& form = BatchWindow(aBoard);
  QStringList names;
  BoardFields::EachRow(heads, [&] { names << Text(heads, QStringLiteral("F_NAME")); });
  form.FillHeadShips(names, WatchHeadShipGroupHeight(int(names.size())));
  // Lives until the function returns, so it spans the whole modal loop of exec.
  TBoardTimerPause pause(aBoard);
  form.exec();
}

void ShowChangeTheWatch(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget) {
  if (!aBoard.CheckShop()) return;
  QString onDuty;
  TClientDataSet* queue = aBoard.Data().cdsVWorkerQueueTmp.get();
  // The order of the conditions matters: Int reads the queue's current row, which is the
  // technician's only once Locate has succeeded. Without a pressed technician on duty the field
  // stays empty and the window still opens.
  if (aTarget.IsValid() && IsOpen(queue) && queue->Locate(QStringLiteral("F_WORKERID"), Variant(aTarget.WorkerID)) &&
      BoardFields::Int(queue, QStringLiteral("F_ISTHEWATCH")) == 1)
    onDuty = aTarget.ShowWorkerID;
  {
    TChangeTheWatchForm form(&aBoard);
    form.edtTheWatch->setText(onDuty);
    form.exec();
  }
  // Comes after the window has been destroyed and does not look at its result, so a cancelled swap
  // schedules it too.
  TWexoBackgroundWorker::Schedule(1005);
}

void ForwardTheWatch(TRoomBoardForm& aBoard) {
  if (!aBoard.CheckShop()) return;
  TWorkerQueueRuleClient().ForwardTheWatch(aBoard.ThisShopID);
  TWexoBackgroundWorker::Schedule(1005);
}

QString SpeakTheWatchWorkers(TRoomBoardForm& aBoard) {
  if (!aBoard.CheckShop()) return QString();
  TClientDataSet* queue = aBoard.Data().cdsVWorkerQueueTmp.get();
  if (!IsOpen(queue)) return QString();
  queue->SetFilter(QStringLiteral("F_ISTHEWATCH = 1"));
  queue->SetFiltered(true);
  QString text;
  BoardFields::EachRow(queue, [&] {
    // The queue row holds the internal id, while the play word is looked up by the displayed one,
    // hence the conversion in between.
    const QString word = TWexoService::GetWorkerPlayWordByShowWorkerID(GetWorkerIDByArchivesID(Text(queue, QStringLiteral("F_WORKERID"))));
    // A technician can stand in the queue under several job titles, and his word must be spoken
    // once. Rows giving 8, 12 and 8 become "8,12"; a technician without a word is left out.
    if (word.isEmpty() || IsInCommaList(text, word)) return;
    text += (text.isEmpty() ? QString() : QStringLiteral(",")) + word;
  });
  // Leaves before the prefix is added, so with nobody to announce the note panel and the voice
  // stay untouched.
  if (text.isEmpty()) return text;
  text = QStringLiteral("值班技师:") + text;
  aBoard.pnlTag->mmTag->appendPlainText(text);
  BoardTechnician::SpeakText(text, 1);
  return text;
}

void AddDutyWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed) {
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  QMenu* duty = aMenu->addMenu(QStringLiteral("值班"));
  duty->setObjectName(QStringLiteral("pmmiOnDuty"));
  duty->menuAction()->setObjectName(QStringLiteral("pmmiOnDuty"));
  // A submenu is hidden through its menu action. Its items are created all the same.
  duty->menuAction()->setVisible(shop.IsUseTheWatch);
  const bool forward = shop.IsForwardTheWatchWorker && shop.WorkerQueueType == 1;
  // Calling an empty std::function would throw, so a missing callback yields a default target
  // instead.
  auto pressed = [aPressed] { return aPressed ? aPressed() : TBoardWorkerTarget(); };
  auto add = [&](const char* name, const QString& caption, int right, std::function<void()> run) {
    QAction* a = duty->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // A right of 0 means that the item has no permission check and stays enabled.
    if (right) a->setEnabled(HasPopedomIn(UserPopedom, right));
    // With the board as context object, the connection ends when the board is destroyed.
    QObject::connect(a, &QAction::triggered, &aBoard, run);
    return a;
  };
  TRoomBoardForm* board = &aBoard;
  // One technician or his job title: the cell and its job title must be set.
  auto byCell = [board, pressed](bool aOne, bool aOnDuty) {
    // The handler runs long after this function has returned, so it captures by value, and it
    // calls pressed() at the click rather than while the menu is built.
    return [board, pressed, aOne, aOnDuty] {
      if (!board->CheckShop()) return;
      const TBoardWorkerTarget t = pressed();
      if (!t.IsValid() || t.HeadShipID.isEmpty()) return;
      // aOnDuty counts for a single technician only; the job-title branch takes the title off duty
      // whatever it says.
      if (aOne)
        UpdateBoardTheWatch(*board, QuotedFilterText(t.WorkerID), QuotedFilterText(t.ShowWorkerID), t.HeadShipID, aOnDuty);
      else
        UpdateBoardTheWatch(*board, QString(), QString(), t.HeadShipID, false);
    };
  };
  add("pmmiUpdateByOne", QStringLiteral("值班"), 219, byCell(true, true));
  add("pmmiTheWatchByHeadShip", QStringLiteral("批量值班"), 219, [board] { ShowBatchWatch(*board); });
  add("pmmiCancelTheWatchByOne", QStringLiteral("取消值班"), 219, byCell(true, false));
  add("pmmiCancelTheWatchByHeadShip", QStringLiteral("按职务取消值班"), 219, byCell(false, false));
  add("pmmiCancelAllTheWatch", QStringLiteral("取消全部值班"), 0, [board] {
    if (board->CheckShop()) UpdateBoardTheWatch(*board, QString(), QString(), QString(), false);
  });
  add("pmmiChangeTheWatch", QStringLiteral("交换值班"), 0, [board, pressed] { ShowChangeTheWatch(*board, pressed()); })->setVisible(forward);
  add("pmmiForwardTheWatch", QStringLiteral("前置值班"), 0, [board] { ForwardTheWatch(*board); })->setVisible(forward);
  add("pmmTheWatchSpeak", QStringLiteral("值班播报"), 0, [board] { SpeakTheWatchWorkers(*board); });
}
