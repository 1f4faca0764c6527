// TCashBehavior::SaveConsume: the consumption of the open bill (lines,
// technicians, rotation statistics, tickets, consumption cards, bath and
// overnight counts, master-database rows) in one save-all packet and one
// server call, then the prints, notices and device messages of a saved
// bill.
#include <exception>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/get_save_all_rule.h"
#include "foundation/shared/shared_routines.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/frontdesk/smart_message_rule_client.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/lost_answer.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

QString SaveName(const char* name) { return QString::fromLatin1(name); }

// Null stands for nothing to send: a missing, closed or unchanged dataset gives it, and
// SaveConsume tests the ticket delta for it in step 6.
Variant DeltaOf(TClientDataSet* ds) {
  return ds && ds->Active() && ds->ChangeCount() > 0 ? ds->Delta() : Variant::Null();
}

// Folds the change log into the rows, so that the next DeltaOf gives Null. Call it only for rows
// the server has taken, since a merged change is never sent again.
void MergeIfOpen(TClientDataSet* ds) {
  if (ds && ds->Active() && ds->ChangeCount() > 0) ds->MergeChangeLog();
}

// A hit leaves the clone on the line's row, and ReconcileWorkerLists reads the goods and the
// amount from there.
bool SaveCloneHasLine(TCashBehavior& self, const QString& id) {
  return !id.isEmpty() && self.Bill().cdsConsumeClone->Locate(SaveName("F_ID"), Variant(id));
}

QString CurrentReceiveValue(TCashBehavior& self, const char* field) {
  TClientDataSet* r = self.Bill().cdsReceive;
  return HasRow(r) ? Str(r, SaveName(field)) : QString();
}

QString CurrentLineValue(TCashBehavior& self, const char* field) {
  TClientDataSet* c = self.Bill().cdsConsume;
  return HasRow(c) ? Str(c, SaveName(field)) : QString();
}

// Goods "A" with amount "2" reads "A*2" in the notice.
TWorkerClockMessage ClockNotice(const QString& worker, const QString& room, const QString& goods,
                                const QString& amount, const QString& clockInfo) {
  TWorkerClockMessage m;
  m.WorkerID = worker;
  m.RoomID = room;
  m.GoodsText = goods + u'*' + amount;
  m.ClockLabel = clockInfo;
  m.DateTime = checkout::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
  return m;
}

QString GoodsName(const QString& goodsID) {
  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  if (!goods || !goods->Active() || goodsID.isEmpty()) return QString();
  const Variant v = goods->Lookup(SaveName("F_ID"), Variant(goodsID), SaveName("F_Name"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// The reconciling path: the window's worker list takes the shared list's
// rows of lines that still exist; its own rows without a twin go, with a
// "退钟" notice outside a checkout.
void ReconcileWorkerLists(TCashBehavior& self, TClientDataSet* shared, TClientDataSet* window, bool aIsCheckout,
                          std::vector<TWorkerClockMessage>& notices) {
  // Both lists are compared in full; a row hidden by a filter would look like one without a twin
  // and be deleted or appended twice.
  ClearFilter(shared);
  ClearFilter(window);
  // SaveCloneHasLine searches the clone, so it must show the current lines before the first call.
  self.FillClone();
  for (shared->First(); !shared->Eof(); shared->Next()) {
    const QString id = Str(shared, SaveName("F_ID"));
    if (!SaveCloneHasLine(self, Str(shared, SaveName("F_CONSUMEID")))) continue;
    if (window->Locate(SaveName("F_ID"), Variant(id)))
      window->Edit();
    else
      window->Append();
    CopyDataFields(shared, window);
    window->Post();
  }
  window->First();
  // Delete already puts the cursor on the following row, so only a kept row is followed by Next.
  while (!window->Eof()) {
    const QString line = Str(window, SaveName("F_CONSUMEID"));
    // The order of the two tests matters: the line is looked up only for a row without a twin, and
    // that lookup is what puts the clone on the line read for the notice below. Rows whose line is
    // gone stay in the list.
    if (shared->Locate(SaveName("F_ID"), Variant(Str(window, SaveName("F_ID")))) || !SaveCloneHasLine(self, line)) {
      window->Next();
      continue;
    }
    if (!aIsCheckout) {
      TClientDataSet* clone = self.Bill().cdsConsumeClone;
      notices.push_back(ClockNotice(Str(window, SaveName("F_WorkerID")), CurrentReceiveValue(self, "F_ROOMID"),
                                    GoodsName(Str(clone, SaveName("F_GOODSID"))), Str(clone, SaveName("F_AMOUNT")),
                                    QStringLiteral(u"退钟")));
    }
    window->Delete();
  }
}

// Room-device messages for the new requested technicians of the save.
void SendSmartMessages(TCashBehavior& self, TConsumeRuleClient& proxy, TClientDataSet* window) {
  TClientDataSet* messages = self.Bill().cdsSmartMessage;
  QStringList headships;
  if (BaseDSSM && BaseDSSM->cdsT_HEADSHIP->Active()) {
    TClientDataSet* h = BaseDSSM->cdsT_HEADSHIP;
    // The headship list is shared with other code, so its current row is put back after the loop.
    TRecNoKeeper keep(h);
    for (h->First(); !h->Eof(); h->Next())
      if (Int(h, SaveName("F_TYPE")) == 1) headships << Quoted(Str(h, SaveName("F_ID")));
  }
  TClientDataSet jobs;
  jobs.SetData(proxy.GetStartUnfinishedList(CurrentShopID, headships.join(u',')));
  messages->Close();
  // The fields are defined on the first use only; a later save finds them and just creates the
  // dataset anew.
  if (messages->FieldCount() == 0 && messages->FieldDefs().Count() == 0) {
    for (const char* name : {"F_ID", "F_SHOPID", "F_WORKERID", "F_CORRELATIONID"})
      messages->FieldDefs().Add(SaveName(name), ftWideString, 50);
    messages->FieldDefs().Add(SaveName("F_MESSAGE"), ftWideString, 500);
    messages->FieldDefs().Add(SaveName("F_DATETIME"), ftDateTime);
    messages->FieldDefs().Add(SaveName("F_TYPE"), ftInteger);
    messages->FieldDefs().Add(SaveName("F_ISREADED"), ftInteger);
    messages->FieldDefs().Add(SaveName("F_READTIME"), ftDateTime);
  }
  messages->CreateDataSet();
  messages->Open();
  const QString roomID = CurrentReceiveValue(self, "F_ROOMID");
  TClientDataSet* rooms = CdsDSSM->cdsRoom();
  const Variant show = rooms && rooms->Active() ? rooms->Lookup(SaveName("F_ID"), Variant(roomID), SaveName("F_SHOWID")) : Variant();
  const QString roomShow = show.isEmptyOrNull() ? QString() : show.toString();
  TClientDataSet* shared = self.Bill().cdsConsumeWorker;
  const QString correlation = HasRow(shared) ? Str(shared, SaveName("F_ID")) : QString();
  // Temporary ids count up from -10000 (-10000, -9999 and so on) and keep the rows apart until
  // SaveConsume runs AssignAutoIDsByShop on them.
  int tempID = -10000;
  for (window->First(); !window->Eof(); window->Next()) {
    // Only technicians added since the last merge and asked for by name get a message. The status
    // comes from the change log, so this has to run before SaveConsume merges the worker lists.
    if (window->UpdateStatus() != usInserted || Int(window, SaveName("F_ISNAMED")) != 1) continue;
    const QString worker = Str(window, SaveName("F_WORKERID"));
    messages->Append();
    Set(messages, SaveName("F_ID"), QString::number(tempID++));
    if (!CurrentShopID.isEmpty()) Set(messages, SaveName("F_SHOPID"), CurrentShopID);
    Set(messages, SaveName("F_DATETIME"), Variant(checkout::Now()));
    Set(messages, SaveName("F_WORKERID"), worker);
    Set(messages, SaveName("F_TYPE"), 2);
    Set(messages, SaveName("F_MESSAGE"), QStringLiteral(u"您在[%1]房间有点钟.").arg(roomShow));
    Set(messages, SaveName("F_ISREADED"), ShopParameter.SmartMessageRemindType == 0 ? 0 : 1);
    Set(messages, SaveName("F_CORRELATIONID"), correlation);
    messages->Post();
    // The message row is written for each requested technician, but the device reminder goes out
    // only when the technician is in the server's list of unfinished jobs; it names that job's
    // room as the one to forward to.
    if (jobs.Active() && jobs.Locate(SaveName("F_WORKERID"), Variant(worker))) {
      TSmartRemindData data;
      data.ForwardRoomID = Str(&jobs, SaveName("F_ROOMID"));
      data.WorkerID = worker;
      data.RoomID = roomShow;
      data.RemindType = TSmartRemindType::SRTNamed;
      TWexoService::SendSmartRemindData(data);
    }
  }
}

// The steps that leave this class are held as functions, so a caller can replace one through
// SaveSteps or empty it to leave it out.
TCashBehavior::TSaveSteps DefaultSteps() {
  TCashBehavior::TSaveSteps s;
  s.UpdateConsumePrior = [](TBillSession& bill) { bill.Assist().UpdateConsumePrior(); };
  s.CreateToMasterDBAssistantInfo = [](TBillSession& bill, bool isCheckOut) {
    return bill.Assist().CreateToMasterDBAssistantInfo(isCheckOut);
  };
  s.PrintChargeTea = [](TBillSession& bill) { bill.Print().PrintChargeTea(); };
  s.PrintChargeConsumeSpice = [](TBillSession& bill) { bill.Print().PrintChargeConsumeSpice(); };
  s.PrintSatisfyCard = [](TBillSession& bill) { bill.Print().PrintSatisfyCard(); };
  // The notices go the way of the rotation's clock messages.
  s.PushWorkerClockMsg = [](const TWorkerClockMessage& m) { TWorkerQueueStatisticsRule::SendClockMessage(m); };
  s.UpdateWorkerQueueStatistics = [](TBillSession& bill, TClientDataSet* workers, bool isCheckOut) {
    bill.Assist().UpdateWorkerQueueStatistics(workers, isCheckOut);
  };
  return s;
}

// Built on first use and shared by all bills: a replaced step holds for every later save until
// ResetSaveSteps.
TCashBehavior::TSaveSteps& Steps() {
  static TCashBehavior::TSaveSteps steps = DefaultSteps();
  return steps;
}

template <typename Fn>
void RunStep(const Fn& fn, TBillSession& bill) {
  if (fn) fn(bill);
}

}  // namespace

TCashBehavior::TSaveSteps& TCashBehavior::SaveSteps() { return Steps(); }
void TCashBehavior::ResetSaveSteps() { Steps() = DefaultSteps(); }

// Returns false on an early stop, when no list has been merged and the bill can be saved again,
// and also when only the tea bill failed, when the consumption is already stored. The order is
// fixed: ids and statistics first, then the deltas, the packet, the server call, the messages and
// last the merges.
bool TCashBehavior::SaveConsume(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave) {
  TClientDataSet* lines = Bill().cdsConsume;
  TClientDataSet* shared = Bill().cdsConsumeWorker;
  // The window's own worker list; the same dataset as the shared one
  // counts as none.
  TClientDataSet* window = Context().ConsumeWorker() == shared ? nullptr : Context().ConsumeWorker();
  TClientDataSet* ticketClone = Context().TicketClone() ? Context().TicketClone() : Bill().cdsTicketClone;

  // 1. Prior flags, the pending edit, the commissions.
  RunStep(Steps().UpdateConsumePrior, Bill());
  // A row still in edit is not in the change log and would be missing from the delta; it is posted
  // before the commissions are calculated from the lines.
  PostIfEditing(lines);
  Bill().Calc().CalcWorkerDeduct();

  // 2. Preparation.
  RemoveOrphanConsumeWorkers();
  // The edited tickets get their ids before they are synchronised to the clone, because the packet
  // takes its ticket rows from the clone and not from the edit list.
  if (TClientDataSet* edit = Context().TicketEdit(); edit && edit->Active()) AssignAutoIDsByShop(edit, 44, 2, CurrentShopID);
  AssignConsumeIDs();
  SyncTicketEditToClone();
  Variant packageTickets;
  CalcPackageTicketByCash(packageTickets);

  // 3. Consumption cards.
  Variant expenseCardDelta;
  QString cardMessage;
  if (!CheckExpenseCardConsumption(expenseCardDelta, cardMessage)) {
    AppInfo(cardMessage);
    return false;
  }

  // 4. Technicians and statistics.
  std::vector<TWorkerClockMessage> backNotices;
  // With one reception and no change to the receptions the shared worker list is saved. With two
  // receptions, or with aIsModifyReceive, the window's list is saved if there is one, after it has
  // been reconciled with the shared list.
  const bool single = !aIsModifyReceive && Bill().cdsReceive->RecordCount() <= 1;
  TClientDataSet* workers = single || !window ? shared : window;
  if (!single && window) ReconcileWorkerLists(*this, shared, window, aIsCheckout, backNotices);
  // Runs before the deltas are taken, as the statistics are part of the packet. Each early return
  // after this point drops the pending clock messages, so that none goes out for a bill that was
  // not saved.
  if (Steps().UpdateWorkerQueueStatistics && workers->Active())
    Steps().UpdateWorkerQueueStatistics(Bill(), workers, aIsCheckout);
  if (!TCashAssistBehavior::CheckConsumeWorkerCount(lines, workers)) {
    TWorkerQueueStatisticsRule::DropPendingClockMessages();
    AppInfo(QStringLiteral(u"提成明细数据不正确,请退出本界面,重新打开处理!"));
    return false;
  }
  const Variant consumeDelta = DeltaOf(lines);
  Variant ticketDelta = DeltaOf(ticketClone);
  const Variant workerDelta = DeltaOf(workers);
  const Variant statisticsDelta = DeltaOf(Bill().cdsWorkerQueueStatistics);
  const Variant historyDelta = DeltaOf(Bill().cdsWorkerQueueStatisticsHistory);
  const Variant virtualDelta =
      single || CurrentReceiveValue(*this, "F_CHECKOUTID").isEmpty() ? DeltaOf(Bill().cdsVirtualStatistics) : Variant::Null();
  // The shared list went into the packet, so the window's list is replaced by its rows and both
  // show the same technicians.
  if (single && window) {
    window->Close();
    window->SetData(shared->Data());
    window->Open();
  }

  // 5. Bath and overnight counts, master-database rows.
  const Variant bathDelta = DeltaOf(Bill().cdsBathAmount);
  const Variant overNightDelta = DeltaOf(Bill().cdsOverNightAmount);
  const Variant synDelta =
      Steps().CreateToMasterDBAssistantInfo ? Steps().CreateToMasterDBAssistantInfo(Bill(), aIsCheckout) : Variant::Null();

  // 6. Hand-entered tickets or package tickets, never both.
  if (ticketDelta.isEmptyOrNull()) {
    ticketDelta = packageTickets;
  } else if (!packageTickets.isEmptyOrNull()) {
    TWorkerQueueStatisticsRule::DropPendingClockMessages();
    AppInfo(QStringLiteral(u"套票与手工消费券不能同时抵用!"));
    return false;
  }

  // 7. The packet.
  const Variant packet =
      TGetSaveAllRule::GetConsume(consumeDelta, workerDelta, statisticsDelta, historyDelta, Variant::Null(),
                                  virtualDelta, synDelta, Variant::Null(), ticketDelta, bathDelta, overNightDelta,
                                  expenseCardDelta);

  // 8. The save. A lost link counts as a failed save, unless the server
  // holds what it sent: nothing is merged, so the bill can be saved again.
  TConsumeRuleClient proxy;
  BackupDeletedBusinessData();
  // An empty packet skips only the server call. The steps after the save still run, so a bill
  // where nothing but the tea bill changed is handled too.
  if (!packet.isEmptyOrNull()) {
    int errors = 0;
    QString message;
    try {
      LostAnswer::Save(
          [&] {
            if (aIsCheckout)
              proxy.SaveByCheckout(packet, errors, message, false);
            else
              proxy.Save(packet, errors, message, false);
          },
          [&] { return ConsumeDeltasHeld(consumeDelta, workerDelta); });
    } catch (const std::exception& e) {
      // An exception can arrive while the error count is still 0; it is raised to 1 so that the
      // test below takes it as a failure. A count the server has set is kept.
      errors = errors == 0 ? 1 : errors;
      message = QString::fromUtf8(e.what());
    }
    if (errors != 0) {
      TWorkerQueueStatisticsRule::DropPendingClockMessages();
      AppError(QStringLiteral(u"保存消费信息时有错误产生，请检查！") + message);
      return false;
    }
  }

  // 9. After the save.
  MergeIfOpen(Bill().cdsOverNightAmount);
  MergeIfOpen(Bill().cdsBathAmount);
  bool teaBillSaved = true;
  QString teaBillMessage;
  if (ShopParameter.IsUseTeaBill && Bill().cdsTeaBill->Active() && Bill().cdsTeaBill->ChangeCount() > 0) {
    TClientDataSet* tea = Bill().cdsTeaBill;
    // The tea bill was entered before its reception had an id and carries a placeholder. Every row
    // gets the reception id of the current line, and this must happen before the delta is taken.
    if (HasRow(tea) && Str(tea, SaveName("F_RECEIVEID")) == QStringLiteral(u"新增")) {
      const QString bill = CurrentLineValue(*this, "F_RECEIVEID");
      TRecNoKeeper keep(tea);
      for (tea->First(); !tea->Eof(); tea->Next()) {
        tea->Edit();
        Set(tea, SaveName("F_RECEIVEID"), bill);
        tea->Post();
      }
    }
    int errors = 0;
    const Variant teaDelta = tea->Delta();
    try {
      LostAnswer::Save(
          [&] { proxy.SaveConsumeAndTeaBillData(Variant::Null(), teaDelta, Variant::Null(), 1, errors, teaBillMessage); },
          [&] {
            // The server is asked for the tea bill of one reception, so a lost answer can be
            // confirmed only when the delta names exactly one; otherwise the save counts as
            // failed.
            const QStringList bills = LostAnswer::Texts(teaDelta, "F_RECEIVEID");
            return bills.size() == 1 &&
                   LostAnswer::Holds([&] { return TConsumeRuleClient().GetTeaBillByReceiveID(bills[0]); }, teaDelta);
          });
    } catch (const std::exception& e) {
      errors = errors == 0 ? 1 : errors;
      teaBillMessage = QString::fromUtf8(e.what());
    }
    if (errors == 0)
      tea->Close();
    else
      teaBillSaved = false;
  }
  if (SystemParameter.IsDataUpLoad && !packet.isEmptyOrNull()) {
    try {
      TWexoLogAnalysis log;
      log.SetcdsReceive(Bill().cdsReceive->Data(), QString());
      log.SetcdsConsume(lines->Data(), QString());
      if (shared->Active()) log.SetcdsConsumeWorker(shared->Data(), QString());
      log.AnalyseLog(packet, {QStringLiteral("T_CONSUME"), QStringLiteral("T_CONSUMEWORKER")});
    } catch (const std::exception&) {
      // The bill is saved; the change log's rows are not part of it.
    }
  }
  RunStep(Steps().PrintChargeTea, Bill());
  RunStep(Steps().PrintChargeConsumeSpice, Bill());
  if (shared->Active()) TWorkerQueueStatisticsRule::CheckIsHaveDontWorkerByConsumeWorker(shared);
  RunStep(Steps().PrintSatisfyCard, Bill());

  bool result = true;
  // The temporary id counters start over for the next lines and technicians, now that the rows of
  // this save have been sent.
  if (int* counter = Context().ConsumeAutoIDCounter()) *counter = -10000;
  Bill().ConsumeWorkerAutoID = -10000;
  // The clock messages collected during the save go out only here, once the server has accepted
  // the bill.
  TWorkerQueueStatisticsRule::SendPendingClockMessages();
  if (Steps().PushWorkerClockMsg) {
    for (const TWorkerClockMessage& n : backNotices) Steps().PushWorkerClockMsg(n);
  }

  TClientDataSet* statistics = Bill().cdsWorkerQueueStatistics;
  // Must come before the statistics rows of removed lines are deleted below.
  if (statistics->Active()) TWexoService::PlayVoiceByCds(statistics, CurrentLineValue(*this, "F_RoomID"), false);
  if (Steps().PushWorkerClockMsg && Bill().cdsDeleteConsume->Active()) {
    TClientDataSet* deleted = Bill().cdsDeleteConsume;
    for (deleted->First(); !deleted->Eof(); deleted->Next())
      Steps().PushWorkerClockMsg(ClockNotice(Str(deleted, SaveName("F_WorkerID")), Str(deleted, SaveName("F_ROOMID")),
                                             Str(deleted, SaveName("F_GoodsName")), Str(deleted, SaveName("F_AMOUNT")),
                                             QStringLiteral(u"删除项目")));
  }
  TClientDataSet* windowList = window ? window : shared;
  if ((aIsBroadcastBySave || SpeakOption.rbXunLing || SpeakOption.IsSendToSmart) && statistics->Active()) {
    FillClone();
    for (windowList->First(); !windowList->Eof(); windowList->Next()) {
      if (SaveCloneHasLine(*this, Str(windowList, SaveName("F_CONSUMEID")))) continue;
      // Statistics of technicians whose line is gone are taken out, so that the room messages
      // below do not name them. Their delta was taken earlier and the merge at the end folds these
      // deletions in, so the server does not get them from here.
      SetFilterOn(statistics, SaveName("F_CONSUMEWORKERID = ") + Quoted(Str(windowList, SaveName("F_ID"))));
      while (!statistics->IsEmpty()) {
        statistics->First();
        statistics->Delete();
      }
      ClearFilter(statistics);
    }
    if (SpeakOption.rbXunLing)
      TWexoService::SendWorkerQueueMsg(statistics, BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr,
                                       CurrentLineValue(*this, "F_RoomID"), ShopParameter.XunLingWorkerQueueHeadShipIDs);
    if (SpeakOption.IsSendToSmart) SendSmartMessages(*this, proxy, windowList);
  }
  if (statistics->Active()) TWexoService::SendCleanWater(statistics, CurrentReceiveValue(*this, "F_ROOMID"), LoginUserName);
  TClientDataSet* messages = Bill().cdsSmartMessage;
  if (messages->Active() && messages->ChangeCount() > 0) {
    AssignAutoIDsByShop(messages, 109, 2, CurrentShopID);
    TSmartMessageRuleClient smart;
    // Starts at -1, so a call that never sets the count is reported as failed. The failure is only
    // shown: the bill is stored and the result stays true.
    int errors = -1;
    QString message;
    smart.Save(messages->Delta(), errors, message);
    if (errors != 0)
      AppInfo(QStringLiteral(u"沐铃匣消息保存失败:") + message);
    else
      messages->MergeChangeLog();
  }
  // The merges come last because SendSmartMessages needs to see which technicians were newly
  // inserted.
  MergeIfOpen(window);
  MergeIfOpen(lines);
  MergeIfOpen(shared);
  for (TClientDataSet* ds : {Bill().cdsWorkerQueueStatistics, Bill().cdsWorkerQueueStatisticsHistory, Bill().cdsVirtualStatistics,
                             ticketClone})
    MergeIfOpen(ds);
  // After a split, the lines of the split-off reception are hidden from the list; they are
  // filtered, not deleted.
  if (const QString split = Context().SplitReceiveID(); !split.isEmpty()) {
    lines->SetFiltered(false);
    lines->SetFilter(SaveName("F_ReceiveID <> ") + Quoted(split));
    lines->SetFiltered(true);
  }
  if (!teaBillSaved) {
    // The consumption stands; the tea bill keeps its changes for the next
    // save.
    AppError(QStringLiteral(u"保存茶水单时有错误产生，请检查！") + teaBillMessage);
    result = false;
  }
  return result;
}
