#include "rotation/dispatch/board_prior_queue_commands.h"

#include <QLabel>

#include "checkout/cash_assist_behavior.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "roomboard/board_fields.h"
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

// The technician who ended his clock goes to the line the walkthrough gives
// him, saved as a dispatch of that one line.
bool AssignNextWaitingLine(TRoomBoardForm& board, const QString& worker, QString& message) {
  using namespace BoardFields;
  TClientDataSet* workers = CdsDSSM ? CdsDSSM->cdsWorkerNameList : nullptr;
  QString sex;
  if (IsOpen(workers) && workers->Locate(QStringLiteral("F_ARCHIVESID"), Variant(worker)))
    sex = Text(workers, QStringLiteral("F_SEX"));
  QString shown = GetWorkerIDByArchivesID(worker);
  if (shown.isEmpty()) shown = worker;
  const QString line =
      TConsumeRuleClient(nullptr).GetConsumeWorkerIdByWalkthrough(board.ThisShopID, worker, sex, QStringLiteral("随意"));
  TClientDataSet* prior = board.PriorQueuePage ? board.PriorQueuePage->cdsPriorQueueWorker() : nullptr;
  if (line.isEmpty() || !IsOpen(prior) || !prior->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(line))) {
    message = QStringLiteral("没有适合技师【") + shown + QStringLiteral("】的等待客人!");
    return false;
  }
  const QString room = Text(prior, QStringLiteral("F_ROOMID"));
  TClientDataSet lines, selection;
  PriorQueue::CollectDispatchLines(*prior, 0, Text(prior, QStringLiteral("F_ID")), board.Data().Shop.IsUseWalkthrough, lines);
  PriorQueue::CreateSelectStructure(selection);
  TSmartDispatch smart(workers, &selection);
  smart.LoadData(lines.Data(), board.Data().Shop.IsUseWalkthrough);
  TClientDataSet* queue = board.Data().cdsVWorkerQueue.get();
  smart.LoadWorkerQueue(IsOpen(queue) ? queue->Data() : Variant::Null(), board.Data().Shop.IsStopAutoDispathByOverTime);
  smart.List().First();
  if (!smart.Enter(shown)) {
    message = QStringLiteral("技师【") + shown + QStringLiteral("】不能安排到该客人!");
    return false;
  }
  const TSmartDispatchSaveResult saved = smart.Save(SmartDispatchMode::Single, room);
  if (saved.Kind != TSmartDispatchSaveResult::Saved) {
    message = saved.Message;
    return false;
  }
  TWexoBackgroundWorker::Schedule(1005);
  return true;
}

}  // namespace

void RegisterBoardPriorQueueCommands(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({PriorQueueDispatchCommand}, {0, QString(), ShowPriorQueueDispatch});
  CheckNextWorkByWalkthrough() = AssignNextWaitingLine;
  TRoomBoardLockers& lockers = RoomBoardLockers();
  lockers.IssuingCards = [](const QString& id) { TCashAssistBehavior::IssuingCards(id); };
  lockers.CollectCards = [](const QString& id) { TCashAssistBehavior::CollectCards(id); };
  lockers.CollectCardsWithBoxId = [](const QString& id, const QString& box, QString& qr) {
    TCashAssistBehavior::CollectCardsWithBoxId(id, box, qr);
  };
  lockers.PrintQrCodeTicket = [](const QString& qr, const QString& id) { PrintQrCodeTicket(qr, id); };
}
