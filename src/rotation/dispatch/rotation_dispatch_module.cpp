/*
 * Connects menu commands to the dispatch dialogs of a room board. Each command first finds its
 * board through BoardOf, then collects what the dialog needs from the board's selection and data
 * sets, and runs the dialog modally with the board's timer stopped. Afterwards the board is
 * refreshed in the way that suits the command, and the timer runs again only if it ran before.
 * Smart dispatch first builds a list of waiting lines and opens no dialog when that list is empty.
 */
#include "rotation/dispatch/rotation_dispatch_module.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/reception_messages.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "rotation/dispatch/board_prior_queue_commands.h"
#include "rotation/dispatch/change_worker_form.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_form.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/dispatch_worker_form.h"
#include "rotation/dispatch/qr_code_ticket.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "serverlink/dssm_fields.h"

using namespace DispatchData;

namespace {

// The dialog is created as a child of its board, so Qt deletes it with the board; the QPointer
// then turns null instead of dangling.
QPointer<TDispatchForm> DispatchForm;
TChangeWorkerForm* ChangeWorkerForm = nullptr;
TDispatchWorkerForm* DispatchWorkerForm = nullptr;

// The board a command works on: the one that ran it, else the one in use.
TRoomBoardForm* BoardOf(QWidget* owner) {
  // A null owner, or one that is not a board, fails the cast and falls through to the shop's
  // settings. The result can still be null when that board is not open, so callers test it.
  if (auto* b = qobject_cast<TRoomBoardForm*>(owner)) return b;
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  if (p.IsUseRURMode || p.IsUseRoomStateWithFilter) return RoomStateWithFilterForm;
  return RoomStateForm;
}

// With onSelectedBill the bill of the selected room or tag is looked up and handed to the dialog;
// without it the bill id stays empty and only the room or tag is filled in.
void OpenDispatch(QWidget* owner, bool onSelectedBill) {
  TRoomBoardForm* board = BoardOf(owner);
  if (!board) {
    ReceptionInfo(QStringLiteral(u"请打开房态界面进行操作！"));
    return;
  }
  if (!board->CheckShop()) return;
  QString receive, room, tag;
  const int i = board->lvRoom->SelectedIndex();
  const bool rooms = board->rbRoom->isChecked();
  // The conditional picks the variable to assign: the shown id goes to room in the room view and
  // to tag otherwise, and the other one stays empty.
  if (i >= 0) (rooms ? room : tag) = board->lvRoom->Row(i).ShowID;
  if (onSelectedBill && i >= 0) {
    TClientDataSet* bills = board->Data().cdsVReceive.get();
    const QString id = board->lvRoom->Row(i).ID;
    int n = 0;
    if (IsOpen(bills)) {
      // The filter comes off so that the count covers all bills in the data set, not just those a
      // filter leaves visible.
      bills->SetFiltered(false);
      for (bills->First(); !bills->Eof(); bills->Next())
        if (Text(bills, rooms ? QStringLiteral("F_ROOMID") : QStringLiteral("F_HANDBRANDID")) == id) {
          ++n;
          receive = Text(bills, QStringLiteral("F_ID"));
        }
    }
    // The dialog opens only when the bill is unambiguous. One match passes its id and no match
    // passes an empty id, but two bills on one room give n = 2 and end the command here, before
    // the timer is stopped.
    if (n > 1) return;
  }
  // The dialog is reused while the board stays the same. For another board it is rebuilt, because
  // its parent decides its lifetime; deleting a null pointer is harmless.
  if (!DispatchForm || DispatchForm->parent() != board) {
    delete DispatchForm.data();
    DispatchForm = new TDispatchForm(board);
  }
  DispatchForm->SetBoard(board);
  DispatchForm->PrepareOpen(receive, room, tag);
  // exec runs its own event loop, in which the board's timer would go on firing behind the dialog.
  // The earlier state is kept so that a timer already stopped is not started below.
  const bool timer = board->Timer1->isActive();
  board->Timer1->stop();
  const int result = DispatchForm->exec();
  TClientDataSet* selection = board->Data().cdsSelectWorker.get();
  // An accepted dispatch uses up the technicians selected on the board. After a cancel this code
  // leaves the selection alone and just redraws the room list.
  if (result == QDialog::Accepted) {
    selection->SetFiltered(false);
    selection->EmptyDataSet();
    TWexoBackgroundWorker::Schedule(1005);
  } else {
    board->RedrawRoomList();
  }
  if (timer) board->Timer1->start();
}

void OpenChangeWorker(QWidget* owner) {
  TRoomBoardForm* board = BoardOf(owner);
  if (!board) {
    ReceptionInfo(QStringLiteral(u"请打开房态界面进行操作！"));
    return;
  }
  const bool timer = board->Timer1->isActive();
  board->Timer1->stop();
  // A property that was never set reads as an empty string, so Prepare then gets empty ids.
  const int result = ShowModalForm(ChangeWorkerForm, board, [&](TChangeWorkerForm& f) {
    // The board's ShowChangeWorker leaves the technician and job title on the board.
    f.Prepare(board, board->property("ChangeWorkerReturnID").toString(), board->property("ChangeWorkerHeadShipID").toString());
  });
  if (result == QDialog::Accepted) TWexoBackgroundWorker::Schedule(1005);
  if (timer) board->Timer1->start();
}

void OpenSmartDispatch(QWidget* owner, const QString& mode) {
  TRoomBoardForm* board = BoardOf(owner);
  if (!board) {
    ReceptionInfo(QStringLiteral(u"请打开房态界面进行操作！"));
    return;
  }
  if (!board->CheckShop()) return;
  TClientDataSet lines;
  CollectWaitingLines(*board, mode, lines);
  // Active is tested first because CollectWaitingLines leaves the data set untouched when the
  // board has no source.
  if (!lines.Active() || lines.RecordCount() == 0) {
    ReceptionInfo(QStringLiteral(u"没有待派工信息!"));
    return;
  }
  QString roomSysID;
  const int i = board->lvRoom->SelectedIndex();
  // The same conditions as in CollectWaitingLines, so the room given to the dialog is the one its
  // lines were narrowed to.
  if (i >= 0 && board->rbRoom->isChecked() && (mode == SmartDispatchMode::ByRoom || mode == SmartDispatchMode::Single))
    roomSysID = board->lvRoom->Row(i).ID;
  const bool timer = board->Timer1->isActive();
  board->Timer1->stop();
  ShowModalForm(DispatchWorkerForm, board, [&](TDispatchWorkerForm& f) {
    f.lblRoom->setText(mode);
    f.FRoomSysID = roomSysID;
    f.LoadSelectWorker(board->Data().cdsSelectWorker.get());
    f.LoadData(lines.Data(), ShopParameter.IsUseWalkthrough);
    f.LoadWorkerQueue(IsOpen(board->Data().cdsVWorkerQueue.get()) ? board->Data().cdsVWorkerQueue->Data() : Variant::Null());
  });
  // Reloads the board whatever the dialog returned, and before the timer can fire again.
  board->LoadDataSource();
  if (timer) board->Timer1->start();
}

}  // namespace

void CollectWaitingLines(TRoomBoardForm& board, const QString& mode, TClientDataSet& out) {
  TClientDataSet* source = board.Data().cdsVConsumeStateTmp.get();
  QString room;
  const int i = board.lvRoom->SelectedIndex();
  if ((mode == SmartDispatchMode::ByRoom || mode == SmartDispatchMode::Single) && i >= 0 && board.rbRoom->isChecked())
    room = board.lvRoom->Row(i).ID;
  QString headShip;
  // Carries state from row to row: in ByHeadShip mode the first job title met is remembered in
  // headShip and later rows must match it. Rows with titles 7, 9, 7, asked in that order, keep the
  // first and third. An empty room means no narrowing by room.
  const auto keep = [&](TClientDataSet& row) {
    if (!room.isEmpty() && Text(&row, QStringLiteral("F_ROOMID")) != room) return false;
    if (mode != SmartDispatchMode::ByHeadShip) return true;
    if (headShip.isEmpty()) headShip = Text(&row, QStringLiteral("F_HEADSHIPID"));
    return Text(&row, QStringLiteral("F_HEADSHIPID")) == headShip;
  };
  if (!source) return;
  TSmartDispatch::BuildWaitingList(*source, keep, mode == SmartDispatchMode::Single ? 1 : 10, out);
}

void RegisterRotationDispatchModule(TModuleRegistry& aRegistry) {
  // The board's commands: right 4 for dispatch; the change of technician
  // tests no right.
  aRegistry.AddMenuCommand({DispatchCommand::Dispatch}, {4, QString(), [](QWidget* o) { OpenDispatch(o, true); }});
  aRegistry.AddMenuCommand({DispatchCommand::NewDispatch, DispatchCommand::DispatchButton},
                           {4, QString(), [](QWidget* o) { OpenDispatch(o, false); }});
  aRegistry.AddMenuCommand({DispatchCommand::ChangeWorker}, {0, QString(), OpenChangeWorker});
  const std::pair<QString, QString> modes[] = {{DispatchCommand::SmartSingle, SmartDispatchMode::Single},
                                               {DispatchCommand::SmartInOrder, SmartDispatchMode::InOrder},
                                               {DispatchCommand::SmartByHeadShip, SmartDispatchMode::ByHeadShip},
                                               {DispatchCommand::SmartByRoom, SmartDispatchMode::ByRoom}};
  // The init-capture copies the mode into the command, which is run after this function has
  // returned and its local array is gone.
  for (const auto& [name, mode] : modes)
    aRegistry.AddMenuCommand({name}, {0, QString(), [mode = mode](QWidget* o) { OpenSmartDispatch(o, mode); }});
  RegisterBoardPriorQueueCommands(aRegistry);
  RegisterQrCodeTicketCommands(aRegistry);
}
