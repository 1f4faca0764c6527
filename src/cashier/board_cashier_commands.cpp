// The room boards' commands that run in the cashier window: the receive
// edit of a bill and a technician dropped on a room or hand tag.
#include "cashier/cash_bill_commands.h"
#include "cashier/cash_form.h"
#include "cashier/cashier_module.h"
#include "roomboard/room_board_cashier.h"

namespace {

// The technician's line on the tile's bill, or on a new one; the window
// closes afterwards either way.
bool DispatchBoardWorker(const TBoardWorkerDispatch& d) {
  TCashForm& form = EnsureCashForm();
  if (!d.RoomID.isEmpty()) form.SetRoomId(d.RoomID);
  if (!d.HandBrandID.isEmpty()) form.SetHandBrandId(d.HandBrandID);
  if (!d.ReceiveID.isEmpty()) {
    form.SetReceiveID(d.ReceiveID);
  } else {
    QString receive;
    if (!form.Bill().AppendAndSaveReceive(d.RoomID, d.HandBrandID, QString(), receive, QString())) {
      form.close();
      return false;
    }
  }
  form.Bill().AppendConsume(d.GoodsID, true, d.WorkerID, d.HeadShipID, d.IsNamed, false, false, QString());
  bool added = false;
  const bool saved = form.Bill().SaveReceiveAndConsume(false, added, false, QString());
  form.close();
  return saved;
}

}  // namespace

void InstallBoardCashierCommands(TRoomBoardCashier& aBoard) {
  aBoard.ModifyReceive = [](const QString& aReceiveID) {
    TCashForm& form = EnsureCashForm();
    form.SetReceiveID(aReceiveID);
    form.ModifyReceiveInfo();
  };
  aBoard.DispatchWorker = DispatchBoardWorker;
}
