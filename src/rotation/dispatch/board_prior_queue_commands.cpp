#include "rotation/dispatch/board_prior_queue_commands.h"

#include <QLabel>

#include "checkout/cash_assist_behavior.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/prior_queue.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "serverlink/cds_dssm.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_devices.h"
#include "rotation/dispatch/dispatch_worker_form.h"
#include "rotation/dispatch/qr_code_ticket.h"
#include "rotation/dispatch/walkthrough_dispatch.h"

namespace {

TDispatchWorkerForm* PriorDispatchWorkerForm = nullptr;

// The dialog "智能派工" over the lines the board's prior queue prepared.
void ShowPriorQueueDispatch(QWidget* owner) {
  auto* board = qobject_cast<TRoomBoardForm*>(owner);
  if (!board || !board->PriorQueuePage) return;
  TPriorQueuePage& page = *board->PriorQueuePage;
  TClientDataSet* lines = page.cdsDispatchWorker();
  if (!lines->Active() || lines->RecordCount() == 0) return;
  TClientDataSet* queue = board->Data().cdsVWorkerQueue.get();
  ShowModalForm(PriorDispatchWorkerForm, board, [&](TDispatchWorkerForm& f) {
    f.lblRoom->setText(page.aPriorType);
    f.FRoomSysID = page.FRoomSysID;
    f.LoadSelectWorker(board->Data().cdsSelectWorker.get());
    f.LoadData(lines->Data(), board->Data().Shop.IsUseWalkthrough);
    f.LoadWorkerQueue(queue->Active() ? queue->Data() : Variant::Null());
  });
}

// The technician who ended his clock goes on to the next waiting slot that
// fits him (automatic pre-dispatch over the shared lists).
bool AssignNextWaitingLine(TRoomBoardForm&, const QString& worker, QString& message) {
  QString log;
  TCdsDSSM* m = CdsDSSM;
  const bool ok = TWalkthroughDispatch::CheckNextWorkByWalkthrough(
      worker, message, log, m ? m->cdsVGoods() : nullptr, m ? m->cdsWorkerNameList() : nullptr,
      m ? m->cdsHeadShipMixed() : nullptr, m ? m->cdsRoom() : nullptr, m ? m->cdsHeadShip() : nullptr);
  TWexoBackgroundWorker::Schedule(1005);
  return ok;
}

}  // namespace

void RegisterBoardPriorQueueCommands(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({PriorQueueDispatchCommand}, {0, QString(), ShowPriorQueueDispatch});
  aRegistry.Fill<TPriorAutoArrange>().AssignNextWaitingLine = AssignNextWaitingLine;
  TRoomBoardLockers& lockers = aRegistry.Fill<TRoomBoardLockers>();
  lockers.IssuingCards = [](const QString& id) { TCashAssistBehavior::IssuingCards(id); };
  lockers.CollectCards = [](const QString& id) { TCashAssistBehavior::CollectCards(id); };
  lockers.CollectCardsWithBoxId = [](const QString& id, const QString& box, QString& qr) {
    TCashAssistBehavior::CollectCardsWithBoxId(id, box, qr);
  };
  lockers.PrintQrCodeTicket = [](const QString& qr, const QString& id) { PrintQrCodeTicket(qr, id); };
}
