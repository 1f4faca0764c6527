// The room boards' windows of the reception: quick opening, free items,
// transfer and split from the room menu, the unpaid bills, the hand-tag
// time-out and bill-lock lists, and the transfer, grouping and split of a
// room dragged onto another. The board fills its room menu's Args first.
#include "reception/board_room_commands.h"

#include <QLineEdit>
#include <QRadioButton>

#include "checkout/disconnect_receive.h"
#include "checkout/open_bill.h"
#include "foundation/board_fields.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "reception/combination_receive_form.h"
#include "reception/disconnect_receive_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/gratist_consume_edit_form.h"
#include "reception/receive_browse_form.h"
#include "reception/receive_change_form.h"
#include "reception/receive_over_time_form.h"
#include "reception/receive_timing_locking_form.h"
#include "reception/receive_transfer.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_menu.h"

namespace {

// Null when the owner is not a room board; each caller must test for that.
TRoomBoardForm* CommandBoard(QWidget* owner) { return qobject_cast<TRoomBoardForm*>(owner); }

void BoardFastInvoice(QWidget* owner) {
  TRoomBoardForm* board = CommandBoard(owner);
  // Outside a board there is no tile to take a number from, so the general window opens instead.
  if (!board) return OpenFastInvoiceForm(owner);
  const TRoomMenuArgs& a = board->RoomMenu->Args;
  TFastInvoiceForm form(board);
  (a.HandBrandView ? form.edtHandBrand : form.edtRoomID)->setText(a.TileCaption);
  form.exec();
}

void BoardGratis(QWidget* owner) {
  // Needs a board, an open bill session and a tile with a bill; if one is missing, nothing opens.
  TRoomBoardForm* board = CommandBoard(owner);
  TBillSession* bill = FindOpenBill();
  if (!board || !bill || board->RoomMenu->Args.ReceiveID.isEmpty()) return;
  OpenGratistConsumeForm(*bill, board, board->RoomMenu->Args.ReceiveID);
}

// source and target are shown numbers, of hand tags in the tag view and of rooms otherwise. An
// empty target leaves the choice to the operator.
void ShowTransfer(TRoomBoardForm* board, const QString& source, const QString& target) {
  TBillSession* bill = FindOpenBill();
  if (!bill) return;
  const TRoomMenuArgs& a = board->RoomMenu->Args;
  TReceiveChangeForm form(*bill, board);
  form.SetReceiveChangeModal(a.HandBrandView ? TReceiveChangeModal::cRMHandbrand : TReceiveChangeModal::cRMRoom);
  form.SetHandBrandAndRoomId(source);
  if (!target.isEmpty()) {
    form.edtInId->setText(target);
    // Setting the text from code does not make the box lose focus, so its exit handler is called
    // by hand, as if the operator had typed the number and moved on.
    form.edtInIdExit();
  }
  form.exec();
}

// source is a shown number but targetID is an id. The id goes into the new bill's row, while the
// box shows Args.ToShowID, so a caller that passes a targetID must have ToShowID filled for the
// same target.
void ShowSplit(TRoomBoardForm* board, const QString& source, const QString& targetID) {
  const TRoomMenuArgs& a = board->RoomMenu->Args;
  TDisconnectReceiveForm form(board);
  form.rbHandBrand->setChecked(a.HandBrandView);
  form.rbRoom->setChecked(!a.HandBrandView);
  form.SetHandBrandAndRoomId(source);
  TClientDataSet* bill = form.Rules().NewReceive();
  // The target is preset only when the form already holds a row for the new bill; otherwise the
  // window opens with just the source.
  if (!targetID.isEmpty() && bill && bill->Active() && bill->RecordCount() > 0) {
    bill->Edit();
    BoardFields::Set(bill, a.HandBrandView ? QStringLiteral("F_HANDBRANDID") : QStringLiteral("F_ROOMID"), targetID);
    bill->Post();
    (a.HandBrandView ? form.edtHandBrand : form.edtRoom)->setText(board->RoomMenu->Args.ToShowID);
  }
  form.exec();
}

void BoardReceiveBrowse(QWidget* owner) {
  // The window opens first, because the search below works on the global ReceiveBrowseForm.
  // Without a board or a tile caption it stays open with no search started.
  OpenReceiveBrowseForm(owner);
  TRoomBoardForm* board = CommandBoard(owner);
  if (!board || !ReceiveBrowseForm || board->RoomMenu->Args.TileCaption.isEmpty()) return;
  const TRoomMenuArgs& a = board->RoomMenu->Args;
  (a.HandBrandView ? ReceiveBrowseForm->edtHandBrand : ReceiveBrowseForm->edtRoom)->setText(a.TileCaption);
  // Starts the search at once, so the operator sees the bills of the clicked tile without pressing
  // the button.
  ReceiveBrowseForm->bbtnSearchClick();
}

void BoardJoin(QWidget* owner) {
  TRoomBoardForm* board = CommandBoard(owner);
  if (!board) return;
  const TRoomMenuArgs& a = board->RoomMenu->Args;
  // 2 stands for hand tags and 1 for rooms; both bills and the new group get the same kind.
  const int kind = a.HandBrandView ? 2 : 1;
  TCombinationReceiveForm form(board);
  form.setWindowTitle(a.JoinCaption);
  // The dragged tile's bill is added first, then that of the tile it was dropped on, whose shown
  // number goes into CreateNewJoinID.
  form.AddReceive(a.FromID, kind);
  form.AddReceive(a.ToID, kind);
  form.CreateNewJoinID(a.ToShowID, kind);
  form.exec();
}

}  // namespace

// Ties each menu command name to its handler. A handler gets only the owner widget and reads the
// rest from the board's Args when the command runs, so the lambdas below serve to supply source
// and target.
void RegisterBoardRoomCommands(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("pmiFastInvoice")}, {0, QString(), BoardFastInvoice});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiGratistConsumeEdit")}, {0, QString(), BoardGratis});
  // From the menu only the source is known, hence the empty target; the drag commands further down
  // supply both ends.
  aRegistry.AddMenuCommand({QStringLiteral("pmmiTurnReceive")}, {0, QString(), [](QWidget* o) {
                              if (TRoomBoardForm* b = CommandBoard(o)) ShowTransfer(b, b->RoomMenu->Args.TileCaption, {});
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiDisconnectReceive")}, {0, QString(), [](QWidget* o) {
                              if (TRoomBoardForm* b = CommandBoard(o)) ShowSplit(b, b->RoomMenu->Args.TileCaption, {});
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmiReceiveBrowse")}, {3, QString(), BoardReceiveBrowse});
  // This list and the next do not depend on a board, so they open for any owner.
  aRegistry.AddMenuCommand({QStringLiteral("pmmiHandbrandOverTime")}, {0, QString(), [](QWidget* o) {
                              TReceiveOverTimeForm form(o);
                              form.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiReceiveLocking")}, {0, QString(), [](QWidget* o) {
                              TReceiveTimingLockingForm form(o);
                              form.exec();
                            }});
  // Passes two shown numbers, because ShowTransfer puts the target into an input box.
  aRegistry.AddMenuCommand({RoomMenuCommand::DragTransfer}, {0, QString(), [](QWidget* o) {
                              if (TRoomBoardForm* b = CommandBoard(o))
                                ShowTransfer(b, b->RoomMenu->Args.FromShowID, b->RoomMenu->Args.ToShowID);
                            }});
  // Passes ToID, not ToShowID, because ShowSplit writes the target into the bill row's id column.
  aRegistry.AddMenuCommand({RoomMenuCommand::DragSplit}, {0, QString(), [](QWidget* o) {
                              if (TRoomBoardForm* b = CommandBoard(o))
                                ShowSplit(b, b->RoomMenu->Args.FromShowID, b->RoomMenu->Args.ToID);
                            }});
  aRegistry.AddMenuCommand({RoomMenuCommand::DragJoin}, {0, QString(), BoardJoin});
}
