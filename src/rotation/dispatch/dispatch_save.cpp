/*
 * Turns the selection into a bill, one line and technician entry per selected row, and the queue
 * statistics, all built in local datasets and handed to SaveConsume in one packet. The entries and
 * statistics work on the lines already built, so that order must hold. Clock messages and the
 * queue state update wait until the save has succeeded; an earlier return leaves both undone.
 */
#include "rotation/dispatch/dispatch_save.h"

#include <vector>

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/input_worker_rules.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"

using namespace DispatchData;

namespace {

constexpr int ReceiveIDKind = 27, ConsumeIDKind = 0, ConsumeWorkerIDKind = 41;

void SetDate(TClientDataSet* d, const char* f, TDateTime v) {
  // A column the dataset does not have is passed over silently.
  if (TField* x = d->FindField(QLatin1String(f))) x->SetAsDateTime(v);
}
void SetNumber(TClientDataSet* d, const char* f, double v) {
  if (TField* x = d->FindField(QLatin1String(f))) x->SetAsFloat(v);
}

// The start of the lines: today at the typed "HH:mm"; none when not valid.
bool StartOf(const QString& text, TDateTime now, TDateTime& out) {
  const QStringList hm = text.trimmed().split(u':');
  bool okH = false, okM = false;
  const int h = hm.value(0).toInt(&okH), m = hm.value(1).toInt(&okM);
  // A missing part reads as an empty text and fails the number test, so "8" is refused like
  // "24:00" and "8:05:00", while "8:5" gives 08:05.
  if (hm.size() != 2 || !okH || !okM || h < 0 || h > 23 || m < 0 || m > 59) return false;
  int y = 0, mo = 0, d = 0;
  now.DecodeDate(&y, &mo, &d);
  out = TDateTime::EncodeDateTime(y, mo, d, h, m, 0);
  return true;
}

}  // namespace

void LoadQueueHeadShips(TClientDataSet& headShips) {
  THeadShipRuleClient h;
  headShips.SetData(h.GetByQueue(true, false));
}

TDispatchSaveResult TDispatchSave::Save(const TDispatchBill& bill, TClientDataSet& selection) {
  TDispatchSaveResult r;
  // Taken once, so that the bill, its lines and the technician entries carry the same moment.
  const TDateTime now = RoutineNow();
  const QString shop = CurrentShopID;
  if (!CdsDSSM) {
    r.Message = QStringLiteral(u"没有员工信息");
    return r;
  }
  TDateTime start;
  // An empty start time is allowed and leaves the lines without a start. A typed one that cannot
  // be read is refused before any new id is drawn.
  const bool started = !bill.StartTime.isEmpty() && StartOf(bill.StartTime, now, start);
  if (!bill.StartTime.isEmpty() && !started) {
    r.Message = QStringLiteral(u"开始时间格式错误:") + bill.StartTime;
    return r;
  }

  TReceiveRuleClient receives;
  TConsumeRuleClient consumes;
  TClientDataSet receive(QStringLiteral("cdsDispatchReceive")), lines(QStringLiteral("cdsDispatchConsume")),
      workers(QStringLiteral("cdsDispatchConsumeWorker")), headShips, stats, history, virtuals, mixed;
  // The columns come from the server, so the rows appended below fit the tables named in the
  // packet.
  lines.SetData(consumes.GetConsumeByAutoIDS(QString()));
  workers.SetData(consumes.GetConsumeWorkerByAutoIDS(QString()));
  LoadQueueHeadShips(headShips);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(stats);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(history);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(virtuals);
  if (IsOpen(CdsDSSM->cdsHeadShipMixed())) mixed.SetData(CdsDSSM->cdsHeadShipMixed()->Data());

  r.ReceiveID = bill.ReceiveID;
  // With an open bill no bill row is made here; the new lines just carry its id.
  if (r.ReceiveID.isEmpty()) {
    receive.SetData(receives.GetByID(QStringLiteral("-1")));
    // Drawn before the lines are built, because each of them refers to the bill by this id.
    r.ReceiveID = GetNewStringIDByShop(ReceiveIDKind);
    receive.Append();
    Set(&receive, QStringLiteral("F_ID"), r.ReceiveID);
    Set(&receive, QStringLiteral("F_SHOPID"), shop);
    Set(&receive, QStringLiteral("F_ROOMID"), bill.RoomID);
    Set(&receive, QStringLiteral("F_HANDBRANDID"), bill.HandBrandID);
    Set(&receive, QStringLiteral("F_JOINID"), bill.JoinID);
    Set(&receive, QStringLiteral("F_USERID"), LoginUserName);
    Set(&receive, QStringLiteral("F_STATE"), QStringLiteral(u"正常"));
    SetDate(&receive, "F_DATETIME", now);
    receive.Post();
  }

  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  // A price text that is empty or no number gives 0.
  const double price = LookupText(goods, QStringLiteral("F_ID"), bill.GoodsID, QStringLiteral("F_PRICE")).toDouble();
  TInputWorkerSources sources;
  // Handed over by address: entry works on these same datasets, so both must outlive it.
  sources.Lines = &lines;
  sources.Workers = &workers;
  sources.DeductDetails = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  sources.Goods = goods;
  sources.Technicians = CdsDSSM->cdsWorkerNameList();
  sources.HeadShips = &headShips;
  sources.NewID = [] { return GetNewStringIDByShop(ConsumeWorkerIDKind); };
  sources.Now = [now] { return now; };
  TInputWorkerEntry entry(sources);

  struct TRow {
    QString Worker, HeadShip;
    bool Named;
  };
  std::vector<TRow> rows;
  // Walks what the selection's current filter lets through, so the caller must pass it unfiltered
  // for all job titles to be saved.
  for (selection.First(); !selection.Eof(); selection.Next())
    rows.push_back({Text(&selection, QStringLiteral("F_WORKERID")), Text(&selection, QStringLiteral("F_HEADSHIPID")),
                    Int(&selection, QStringLiteral("F_ISNAMED")) == 1});
  // Three selected rows at a price of 100 become three lines of amount 1 and sum 100, not one line
  // of amount 3.
  for (const TRow& row : rows) {
    lines.Append();
    Set(&lines, QStringLiteral("F_ID"), GetNewStringIDByShop(ConsumeIDKind));
    Set(&lines, QStringLiteral("F_RECEIVEID"), r.ReceiveID);
    Set(&lines, QStringLiteral("F_GOODSID"), bill.GoodsID);
    Set(&lines, QStringLiteral("F_STATE"), QStringLiteral(u"正常"));
    Set(&lines, QStringLiteral("F_USERID"), LoginUserName);
    SetDate(&lines, "F_ENTERDATETIME", now);
    if (started) SetDate(&lines, "F_STARTDATETIME", start);
    // 0 means no level was chosen, and the column is then left untouched.
    if (bill.LevelBit != 0) SetInt(&lines, QStringLiteral("F_HEADSHIPLEVEL"), bill.LevelBit);
    // With an amount of 1 and no reduction applied here, unit prices and sums are the same number.
    for (const char* f : {"F_OLDPRICE", "F_PRICE", "F_OLDSUM", "F_RECEIVABLESUM", "F_GATHERINGSUM"}) SetNumber(&lines, f, price);
    SetNumber(&lines, "F_AMOUNT", 1);
    // Posted before the technician entry is prepared, since entry reads from this dataset and
    // needs the finished row.
    lines.Post();
    entry.PrepareConsumeWorker();
    const TInputWorkerResult filled = entry.FillFirstWorker(row.Worker, row.HeadShip, row.Named);
    // One refused technician ends the whole dispatch: the rows built so far exist just in the
    // local datasets and are dropped with them.
    if (!filled.Ok) {
      r.Message = filled.Message;
      return r;
    }
  }
  // Filling the entries may have left a filter on; the statistics must see the technicians of all
  // new lines.
  workers.SetFiltered(false);
  TWorkerQueueStatisticsRule::UpdateWorkThough(shop, &lines, &workers);
  TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(shop, LoginUserName, &lines, &workers, &stats, &history, goods,
                                                          &virtuals, &mixed, &headShips, false);
  // An unfilled slot is no technician: it counts no turns and is told nothing.
  stats.SetFiltered(false);
  stats.First();
  while (!stats.Eof()) {
    // Such a row arises because a slot's sex word was passed to FillFirstWorker as the worker id.
    if (Dispatch::IsSexWord(Text(&stats, QStringLiteral("F_WORKERID"))))
      stats.Delete();
    else
      stats.Next();
  }
  // Taken out before the save but sent after it, so that no technician is told of a dispatch that
  // was not stored.
  std::vector<TWorkerClockMessage> messages = TWorkerQueueStatisticsRule::TakePendingClockMessages();
  std::erase_if(messages, [](const TWorkerClockMessage& m) { return Dispatch::IsSexWord(m.WorkerID); });
  const Variant packet = BuildSaveAllPacket({{QStringLiteral("T_RECEIVE"), &receive},
                                             {QStringLiteral("T_CONSUME"), &lines},
                                             {QStringLiteral("T_CONSUMEWORKER"), &workers},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS"), &stats},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS_H"), &history},
                                             {QStringLiteral("T_VIRTUALSTATISTICS"), &virtuals}});
  TConsumeNotices notices;
  notices.ShopID = shop;
  // Names the bill for both cases, the one just made and the open one added to.
  notices.SurchargeReceiveIDs = {r.ReceiveID};
  const TConsumeSaveResult saved = SaveConsume(consumes, packet, true, notices);
  if (!saved.Ok()) {
    r.Message = saved.Message;
    return r;
  }
  for (const TWorkerClockMessage& m : messages) TWorkerQueueStatisticsRule::SendClockMessage(m);
  TWorkerQueueRuleClient queue;
  // Runs after the save, so that the queue state is worked out with the new lines already stored.
  queue.UpdateState(shop);
  r.Ok = true;
  return r;
}
