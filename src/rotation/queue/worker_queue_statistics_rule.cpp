/*
 * Keeps the turn statistics of a bill in step with its technician lines.
 * UpdateWorkerQueueStatistics loads the stored rows, updates or appends one for each line it
 * handles, derives extra rows for mixed job titles and replaces temporary ids last. Results stay
 * in the datasets passed in, while clock messages wait in Pending until they are sent or dropped.
 * The option rules read Cache, so UpdateWorkerQueueParameter has to run before them. The remaining
 * methods number unfilled slots, record technicians who were replaced, look up a job title in a
 * room and log the start and end of goods lines.
 */
#include "rotation/queue/worker_queue_statistics_rule.h"

#include <QMutex>
#include <algorithm>

#include <cmath>

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/queue/queue_row.h"
#include "rotation/queue/worker_queue_codes.h"
#include "serverlink/base_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

namespace {

// The cached queue parameters.
struct TCache {
  // Every flag starts as off, so the rules act as if their options were disabled until the first
  // UpdateWorkerQueueParameter.
  bool IsWorkerNamedAddTrunTime = false, IsWorkerPriorAddTrunTime = false, IsOverTimeAddTrunTime = false,
       IsWorkerAppendAddTrunTime = false, IsSettingTurnTimeCombineHeadShip = false,
       IsNamedAddClockEnqueAddClock = false, IsUseHeadShipMixed = false, IsUseSpecialdMixRule = false,
       IsDontAddMixTurnHeadShipByOverTime = false, IsDontAddMixTurnHeadShipByPlanAddClock = false,
       IsChangeWorkerRetiming = false, IsUseWalkthrough = false, IsChangeDontWorker = false,
       IsRoomSingleHeadShip = false;
  int WaitingSeconds = 0;
  // The first two are plain comma lists that InCommaList searches. RecommendHeadShips holds ids
  // already quoted for use inside a dataset filter's "in (...)", so it does not suit InCommaList.
  QString AddTurnHeadShipByPlanAddClock, RoomSingleHeadShip, RecommendHeadShips;
};
TCache Cache;

// Guards Pending, which Queue fills and TakePendingClockMessages empties.
QMutex PendingLock;
std::vector<TWorkerClockMessage> Pending;
std::function<void(const TWorkerClockMessage&)> Sender;

// The value a field had before the pending edits; a missing dataset or field gives empty text.
QString OldS(const TClientDataSet* d, const char* f) {
  TField* x = d ? d->FindField(QLatin1String(f)) : nullptr;
  return x ? x->OldValue().toString() : QString();
}
// A field the dataset lacks is skipped silently. That lets the same code write to datasets with
// different columns, but a misspelled field name also goes unnoticed.
void Set(TClientDataSet* d, const char* f, const Variant& v) {
  if (TField* x = d->FindField(QLatin1String(f))) x->SetAsVariant(v);
}
Variant TextOrNull(const QString& s) { return s.isEmpty() ? Variant::Null() : Variant(s); }

void Queue(const TWorkerClockMessage& m) {
  QMutexLocker lock(&PendingLock);
  Pending.push_back(m);
}

// New text ids of one kind for the inserted rows of a dataset.
void NumberInserted(TClientDataSet* ds, int kind, const QString& shop) {
  if (!ds || !ds->Active()) return;
  // The inserted rows are found through the status filter, and their bookmarks are collected
  // before anything is edited. The edits then run under the old status filter, so posting a row
  // cannot disturb the scan. The old filter is put back before the early return as well.
  ds->SetFiltered(false);
  const TUpdateStatusSet old = ds->StatusFilter();
  ds->SetStatusFilter(usfInserted);
  std::vector<TBookmark> marks;
  for (ds->First(); !ds->Eof(); ds->Next()) marks.push_back(ds->GetBookmark());
  ds->SetStatusFilter(old);
  if (marks.empty()) return;
  TAutoIDRuleClient ids;
  for (const TBookmark& b : marks) {
    ds->GotoBookmark(b);
    ds->Edit();
    ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(ids.GetNewStringIDByShop(kind, shop));
    ds->Post();
  }
}

}  // namespace

// The shop id is not used: the values come from ShopParameterCopy, so callers that pass an empty
// text get the same settings as those that pass an id. The new values are built in a local copy
// and replace Cache at the end.
void TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(const QString&) {
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  TCache c;
  c.IsWorkerNamedAddTrunTime = p.IsWorkerNamedAddTrunTime;
  c.IsWorkerPriorAddTrunTime = p.IsWorkerPriorAddTrunTime;
  c.IsOverTimeAddTrunTime = p.IsOverTimeAddTrunTime;
  c.IsWorkerAppendAddTrunTime = p.IsWorkerAppendAddTrunTime;
  c.IsSettingTurnTimeCombineHeadShip = p.IsSettingTurnTimeCombineHeadShip;
  c.AddTurnHeadShipByPlanAddClock = p.AddTurnHeadShipByPlanAddClock;
  c.IsNamedAddClockEnqueAddClock = p.IsNamedAddClockEnqueAddClock;
  c.IsUseHeadShipMixed = p.IsUseHeadShipMixed;
  c.IsUseSpecialdMixRule = p.IsUseSpecialdMixRule;
  c.IsDontAddMixTurnHeadShipByOverTime = p.IsDontAddMixTurnHeadShipByOverTime;
  c.IsDontAddMixTurnHeadShipByPlanAddClock = p.IsDontAddMixTurnHeadShipByPlanAddClock;
  c.IsChangeWorkerRetiming = p.IsChangeWorkerRetiming;
  // The parameter is in minutes and is compared with SecondsBetween later, so 5 becomes 300.
  c.WaitingSeconds = p.WaitingTimeForChangeWorkerRetiming * 60;
  c.IsUseWalkthrough = p.IsUseWalkthrough;
  c.IsChangeDontWorker = p.IsChangeDontWorker;
  c.IsRoomSingleHeadShip = p.IsRoomSingleHeadShip;
  c.RoomSingleHeadShip = p.RoomSingleHeadShip;
  // The recommending job titles make no statistics.
  QStringList ids;
  if (BaseDSSM && BaseDSSM->cdsT_HEADSHIP && BaseDSSM->cdsT_HEADSHIP->Active()) {
    // BaseDSSM's dataset is shared with other code. The scan has to see every job title, so
    // filtering is switched off, and position, filter and filtered state are put back afterwards.
    // The bookmark is checked first because an empty dataset has no valid one.
    TClientDataSet* h = BaseDSSM->cdsT_HEADSHIP;
    const QString filter = h->Filter();
    const bool filtered = h->Filtered();
    h->SetFiltered(false);
    const TBookmark mark = h->GetBookmark();
    for (h->First(); !h->Eof(); h->Next())
      if (I(h, "F_TYPE") == 1) ids << QuotedFilterText(S(h, "F_ID"));
    if (mark.IsValid() && h->BookmarkValid(mark)) h->GotoBookmark(mark);
    h->SetFilter(filter);
    h->SetFiltered(filtered);
  }
  // Stays empty when no job title has type 1 or the dataset is closed; callers test for that,
  // since "in ()" would not be a usable filter.
  c.RecommendHeadShips = ids.join(u',');
  Cache = c;
}

QString TWorkerQueueStatisticsRule::RecommendHeadShipIDs() { return Cache.RecommendHeadShips; }

// oTurnTime comes in holding the turns of one unit of the goods and is either left alone or set to
// 0. The type in pvWorkerState is tested first, then the clock kind in pvQueueState. For example,
// an overtime row of kind "6" with 2 turns keeps them if both overtime and added clocks count, and
// drops to 0 if either does not. A type other than the three tested leaves the value unchanged.
void TWorkerQueueStatisticsRule::GetTurnTimeByWQStatistics(const QString&, const QString& pvWorkerState,
                                                           const QString& pvQueueState, const QString& pvHeadShipId,
                                                           bool pvPlanAddClock, TClientDataSet* pvHeadShip,
                                                           int& oTurnTime) {
  bool countOvertime = Cache.IsOverTimeAddTrunTime;
  bool countNamed = Cache.IsWorkerNamedAddTrunTime;
  bool countAdded = Cache.IsWorkerAppendAddTrunTime;
  // The job title can switch counting on but not off: a flag the shop has already set stays set.
  // F_ISNAMEDSTOP governs named and added clocks together. A title that is not found leaves the
  // shop's flags as they are.
  if (Cache.IsSettingTurnTimeCombineHeadShip && pvHeadShip && pvHeadShip->Active()) {
    pvHeadShip->SetFiltered(false);
    if (pvHeadShip->Locate(QStringLiteral("F_ID"), Variant(pvHeadShipId))) {
      if (I(pvHeadShip, "F_ISOVERTIMESTOP") != 1) countOvertime = true;
      if (I(pvHeadShip, "F_ISNAMEDSTOP") != 1) countNamed = countAdded = true;
    }
  }
  if (pvPlanAddClock && RotationCodes::InCommaList(Cache.AddTurnHeadShipByPlanAddClock, pvHeadShipId))
    countAdded = true;
  // Restricts kinds "3" and "6"; other kinds, such as "2" and "7", keep their turns.
  auto kindRule = [&] {
    if (pvQueueState == QLatin1String("3") && !countNamed) oTurnTime = 0;
    if (pvQueueState == QLatin1String("6") && !countAdded) oTurnTime = 0;
  };
  if (pvWorkerState == QStringLiteral("加班")) {
    if (countOvertime)
      kindRule();
    else
      oTurnTime = 0;
  } else if (pvWorkerState == QStringLiteral("优钟")) {
    if (Cache.IsWorkerPriorAddTrunTime)
      kindRule();
    else
      oTurnTime = 0;
  } else if (pvWorkerState == QStringLiteral("正常")) {
    kindRule();
  }
}

// Priority is tested before overtime, so state "5" with queue state "1" gives 优钟 even when
// overTime is true. Any other worker state, including an empty one, depends on overTime alone.
QString TWorkerQueueStatisticsRule::StatisticsType(const QString& workerState, const QString& queueState,
                                                   bool overTime) {
  if ((workerState == QLatin1String("1") || workerState == QLatin1String("5")) && queueState == QLatin1String("1"))
    return QStringLiteral("优钟");
  return overTime ? QStringLiteral("加班") : QStringLiteral("正常");
}

// Selected outranks named, and named outranks added; a line with none of them is "2". The last
// test overrides that choice: with namedAddIsAdded on, a line both named and added becomes "6"
// instead of "3".
QString TWorkerQueueStatisticsRule::ClockKind(bool named, bool added, bool selected, bool namedAddIsAdded) {
  QString k = selected ? QStringLiteral("7") : named ? QStringLiteral("3") : added ? QStringLiteral("6") : QStringLiteral("2");
  if (namedAddIsAdded && named && added) k = QStringLiteral("6");
  return k;
}

// Follows the same ranking as ClockKind but takes no account of namedAddIsAdded, so a line both
// named and added is announced as 点钟 even where its row stores kind 6.
QString TWorkerQueueStatisticsRule::ClockLabel(bool named, bool added, bool selected) {
  return selected ? QStringLiteral("选钟") : named ? QStringLiteral("点钟") : added ? QStringLiteral("加钟") : QStringLiteral("排钟");
}

// Reports show overtime as normal for goods that do not count as overtime. F_TYPE itself keeps 加班,
// and the turn rules work from that value.
QString TWorkerQueueStatisticsRule::ReportType(const QString& type, bool goodsIsOverTime) {
  return type == QStringLiteral("加班") && !goodsIsOverTime ? QStringLiteral("正常") : type;
}

void TWorkerQueueStatisticsRule::CreateStatisticsStructure(TClientDataSet& ds) {
  // The old filter and index are cleared first because they may name fields that the new structure
  // does not have.
  ds.Close();
  ds.SetFiltered(false);
  ds.SetFilter(QString());
  ds.SetIndexFieldNames(QString());
  ds.FieldDefs().Clear();
  struct F {
    const char* name;
    TFieldType type;
    int size;
  };
  for (const F& f : {F{"F_ID", ftWideString, 20}, F{"F_WORKERID", ftWideString, 10}, F{"F_HEADSHIPID", ftWideString, 10},
                     F{"F_DATETIME", ftDateTime, 0}, F{"F_TYPE", ftWideString, 20}, F{"F_QUEUESTATE", ftInteger, 0},
                     F{"F_TURNTIME", ftInteger, 0}, F{"F_GOODSFULLTIME", ftInteger, 0},
                     F{"F_CONSUMEWORKERID", ftWideString, 20}, F{"F_SHOPID", ftWideString, 10},
                     F{"F_USERID", ftWideString, 10}, F{"F_REMARK", ftWideString, 200}, F{"F_GOODSID", ftWideString, 30},
                     F{"F_STARTTIMEBYPLAN", ftDateTime, 0}, F{"F_STARTTIMEBYGOODS", ftDateTime, 0},
                     F{"F_ENDDATETIME", ftDateTime, 0}, F{"F_TYPE_REPORT", ftWideString, 20}})
    ds.FieldDefs().Add(QLatin1String(f.name), f.type, f.size);
  ds.CreateDataSet();
}

std::vector<TWorkerClockMessage> TWorkerQueueStatisticsRule::TakePendingClockMessages() {
  QMutexLocker lock(&PendingLock);
  std::vector<TWorkerClockMessage> out;
  // Swapping empties the list while the lock is held, so the messages can be sent afterwards
  // without blocking Queue.
  out.swap(Pending);
  return out;
}

void TWorkerQueueStatisticsRule::SendPendingClockMessages() {
  // The messages are taken before the sender is tested, so without a sender they are discarded,
  // not kept for a later call.
  const auto messages = TakePendingClockMessages();
  if (!Sender) return;
  for (const TWorkerClockMessage& m : messages) Sender(m);
}

void TWorkerQueueStatisticsRule::DropPendingClockMessages() { TakePendingClockMessages(); }

// Goes straight to the sender without passing through Pending, so DropPendingClockMessages has no
// effect on it.
void TWorkerQueueStatisticsRule::SendClockMessage(const TWorkerClockMessage& message) {
  if (Sender) Sender(message);
}

void TWorkerQueueStatisticsRule::SetClockMessageSender(std::function<void(const TWorkerClockMessage&)> sender) {
  Sender = std::move(sender);
}

// pvWorkerQueueStatitics and pvWorkerQueueStatiticsHistory must not be null, because they are
// rebuilt before any check; an early return therefore leaves them open and empty. The virtual,
// mixed, job title and goods datasets may be null, and the steps that need them are then skipped.
// pvIsCheckOut picks the checkout variants of the server queries and suppresses the clock
// messages.
void TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(
    const QString& pvShopId, const QString& pvUserId, TClientDataSet* pvConsume, TClientDataSet* pvConsumeWorker,
    TClientDataSet* pvWorkerQueueStatitics, TClientDataSet* pvWorkerQueueStatiticsHistory, TClientDataSet* pvVGoods,
    TClientDataSet* pvVirtualStatistics, TClientDataSet* pvHeadShipMixed, TClientDataSet* pvHeadShip,
    bool pvIsCheckOut) {
  CreateStatisticsStructure(*pvWorkerQueueStatitics);
  CreateStatisticsStructure(*pvWorkerQueueStatiticsHistory);
  if (!pvConsume || !pvConsumeWorker || !pvConsume->Active() || !pvConsumeWorker->Active()) return;
  for (TClientDataSet* d : {pvConsume, pvConsumeWorker}) {
    d->SetFilter(QString());
    d->SetFiltered(false);
  }
  if (pvConsume->IsEmpty() || pvConsumeWorker->IsEmpty()) return;

  QStringList ids;
  // Inserted lines are left out because the server cannot have statistics for them yet.
  for (pvConsumeWorker->First(); !pvConsumeWorker->Eof(); pvConsumeWorker->Next())
    if (pvConsumeWorker->UpdateStatus() != usInserted) ids << QStringLiteral("'") + S(pvConsumeWorker, "F_ID") + u'\'';
  const QString idList = ids.join(u',');
  // New rows get temporary negative ids (-10000, -9999 and so on) that NumberInserted replaces at
  // the end. msOffset spaces the times of new rows one millisecond apart, so rows that share a
  // bill time remain distinct and in line order.
  int tempID = -10000, msOffset = 0, tempMixed = -10000;
  UpdateWorkerQueueParameter(pvShopId);
  const TShopWorkerQueueParameter params = ShopParameterCopy();
  const TDateTime now = RoutineNow();

  TWorkerQueueRuleClient q;
  pvConsume->DisableControls();
  const int recNo = pvConsume->RecNo();
  // Runs on every way out from here on. Locate moves pvConsume during the loop, so its record
  // number is restored, limited to the current count: position 5 with 3 records left becomes 3.
  struct TRestore {
    TClientDataSet* c;
    TClientDataSet* w;
    int rec;
    ~TRestore() {
      w->SetFiltered(false);
      if (c->RecordCount() > 0 && rec > 0) c->SetRecNo(std::min(rec, c->RecordCount()));
      c->EnableControls();
    }
  } restore{pvConsume, pvConsumeWorker, recNo};

  q.UpdateWorkerByDate(now.FormatDateTime(QStringLiteral("hh:nn:ss")), pvShopId);
  pvWorkerQueueStatitics->SetData(pvIsCheckOut ? q.GetWQStatisticsInConsumeWorkerAutoIDByCheckout(idList)
                                               : q.GetWQStatisticsInConsumeWorkerAutoID(idList));
  pvWorkerQueueStatiticsHistory->SetData(pvIsCheckOut ? q.GetWQStatisticsHistoryInConsumeWorkerAutoIDByCheckout(idList)
                                                      : q.GetWQStatisticsHistoryInConsumeWorkerAutoID(idList));
  if (Cache.IsUseHeadShipMixed && pvVirtualStatistics) {
    pvVirtualStatistics->SetFiltered(false);
    pvVirtualStatistics->SetData(pvIsCheckOut ? q.GetVirtualStatisticsInConsumeWorkerAutoIDByCheckout(idList)
                                              : q.GetVirtualStatisticsInConsumeWorkerAutoID(idList));
  }
  if (!Cache.RecommendHeadShips.isEmpty()) {
    // Lines of recommending job titles are hidden here, before the bookmarks are collected, so the
    // main loop does not reach them.
    pvConsumeWorker->SetFilter(QStringLiteral("not F_HEADSHIPID  in (") + Cache.RecommendHeadShips + u')');
    pvConsumeWorker->SetFiltered(true);
  }

  // The loop edits and repositions the dataset, so it walks a fixed list of bookmarks instead of
  // the live cursor.
  std::vector<TBookmark> lines;
  for (pvConsumeWorker->First(); !pvConsumeWorker->Eof(); pvConsumeWorker->Next())
    lines.push_back(pvConsumeWorker->GetBookmark());
  for (const TBookmark& lineMark : lines) {
    TClientDataSet* cw = pvConsumeWorker;
    cw->GotoBookmark(lineMark);
    const QString worker = S(cw, "F_WORKERID"), headShip = S(cw, "F_HEADSHIPID"), consumeID = S(cw, "F_ConsumeId"),
                  cwID = S(cw, "F_ID");
    const bool named = I(cw, "F_ISNAMED") == 1, added = I(cw, "F_ISADDCLOCK") == 1, selected = I(cw, "F_SelClock") == 1;
    // Read before anything is posted: stampEnter edits the line, after which an untouched line
    // would report itself as modified and the branches below would go wrong.
    const TUpdateStatus status = cw->UpdateStatus();
    const QString savedWorker = OldS(cw, "F_WORKERID");
    QString roomID;
    const TDateTime billTime = q.GetReceiveDateTimeById(S(cw, "F_RECEIVEID"), pvIsCheckOut, roomID);
    // This also places pvConsume on the goods line. The start, end, amount and old values read
    // below all depend on that position, so nothing in the loop body may move it.
    if (!pvConsume->Locate(QStringLiteral("F_ID"), Variant(consumeID))) continue;
    const QString goodsID = S(pvConsume, "F_GOODSID");
    const int perUnit = q.GetTurnTimeByGoodsId(goodsID);
    // Only whole units earn turns: an amount of 2.5 counts as 2, and 0.5 gives none.
    const int units = int(std::floor(pvConsume->FieldByName(QStringLiteral("F_AMOUNT"))->AsFloat()));
    bool timed = false;
    q.GetIsSmallGoods(goodsID, timed);
    TField* start = pvConsume->FindField(QStringLiteral("F_STARTDATETIME"));
    TField* end = pvConsume->FindField(QStringLiteral("F_ENDDATETIME"));
    // True while the goods line started no longer ago than the waiting time. With 300 seconds, a
    // technician changed after 200 seconds restarts the timing, and one changed after 301 does
    // not.
    const bool retiming = Cache.IsChangeWorkerRetiming && start && !start->IsNull() &&
                          TDateTime::SecondsBetween(start->AsDateTime(), now) <= Cache.WaitingSeconds;
    QString goodsText;
    // Stays true when the goods are not found, so ReportType then leaves the type unchanged.
    bool goodsOverTime = true;
    if (pvVGoods && pvVGoods->Active()) {
      pvVGoods->SetFiltered(false);
      if (pvVGoods->Locate(QStringLiteral("F_ID"), Variant(goodsID))) {
        // Skips the whole line, mixed job titles included; statistics rows it already has are left
        // as loaded.
        if (params.WorkerQueueType != 0 && I(pvVGoods, "F_STARTTIMES") == 0) continue;
        goodsText = S(pvVGoods, "F_NAME") + u'*' + QString::number(units);
        goodsOverTime = I(pvVGoods, "F_ISOVERTIME") != 0;
      }
    }
    const QString kind = ClockKind(named, added, selected, Cache.IsNamedAddClockEnqueAddClock);
    const QString label = ClockLabel(named, added, selected);
    // The rules are applied to one unit and the result is then multiplied: 2 turns for each of 3
    // units give 6, or 0 when the rules strike them out. An added clock counts as planned here
    // when it is not also named.
    auto turnsOf = [&](const QString& type) {
      int t = perUnit;
      GetTurnTimeByWQStatistics(pvShopId, type, kind, headShip, added && !named, pvHeadShip, t);
      return t * units;
    };
    // UpdateWorkThough orders the lines by this time, so a new or changed technician moves the
    // line behind those stamped earlier.
    auto stampEnter = [&] {
      cw->GotoBookmark(lineMark);
      cw->Edit();
      Set(cw, "F_ENTERDATETIME", Variant(now));
      cw->Post();
    };
    // Copies the goods line's times even when the technician line is unmodified, because they can
    // change on the goods line alone.
    auto refreshTimes = [&](TClientDataSet* s) {
      s->Edit();
      if (timed) {
        Set(s, "F_STARTTIMEBYGOODS", start ? start->AsVariant() : Variant::Null());
        Set(s, "F_ENDDATETIME", end ? end->AsVariant() : Variant::Null());
      }
      s->Post();
    };
    // Updates a found statistics row (current or history) for the line.
    auto updateRow = [&](TClientDataSet* s, const QString& ws, const QString& qs, bool ot) {
      s->Edit();
      Set(s, "F_HEADSHIPID", Variant(headShip));
      Set(s, "F_GOODSFULLTIME", Variant(perUnit));
      const QString rowWorker = S(s, "F_WORKERID");
      // The technician is compared with both the saved line and the statistics row, because the
      // two can differ from each other.
      const bool changed = worker != savedWorker || worker != rowWorker;
      QString previous;
      if (changed) {
        // The row's technician is the one replaced if it differs from the new one; otherwise the
        // saved one is. With A saved, C in the row and B now on the line, C is sent the 退钟
        // message.
        previous = rowWorker != worker ? rowWorker : savedWorker;
        const QString type = StatisticsType(ws, qs, ot);
        Set(s, "F_TYPE", Variant(type));
        Set(s, "F_WORKERID", Variant(worker));
        Set(s, "F_TYPE_REPORT", Variant(ReportType(type, goodsOverTime)));
        // Builds a chain of technician numbers: a change from 12 to 15 gives "12->15", and a
        // further change to 18 gives "12->15->18".
        const QString remark = S(s, "F_REMARK");
        const QString newNumber = GetWorkerIDByArchivesID(worker);
        Set(s, "F_REMARK", Variant(remark.isEmpty() ? GetWorkerIDByArchivesID(savedWorker) + QStringLiteral("->") + newNumber
                                                    : remark + QStringLiteral("->") + newNumber));
        // The start has to be cleared before the times are copied below, so that the statistics
        // row takes over the empty start. Later lines of the same goods then find no start and do
        // not retime again.
        if (retiming && start) {
          pvConsume->Edit();
          start->Clear();
          pvConsume->Post();
        }
        Set(s, "F_STARTTIMEBYPLAN", Variant(now));
      }
      // Read back from the row, because with an unchanged technician the stored type stays in
      // force and ws, qs and ot are not used.
      const QString type = S(s, "F_TYPE");
      Set(s, "F_QUEUESTATE", Variant(kind.toInt()));
      Set(s, "F_TYPE_REPORT", Variant(ReportType(type, goodsOverTime)));
      Set(s, "F_CONSUMEWORKERID", Variant(cwID));
      Set(s, "F_TURNTIME", Variant(turnsOf(type)));
      if (timed) {
        Set(s, "F_STARTTIMEBYGOODS", start ? start->AsVariant() : Variant::Null());
        Set(s, "F_ENDDATETIME", end ? end->AsVariant() : Variant::Null());
      } else {
        // Goods that are not timed carry no times, so this also removes the planned start set
        // above for a changed technician.
        for (const char* f : {"F_STARTTIMEBYGOODS", "F_ENDDATETIME", "F_STARTTIMEBYPLAN"}) Set(s, f, Variant::Null());
      }
      s->Post();
      // The new technician is told of the clock and the former one that it was withdrawn. Both
      // messages only join Pending here.
      if (changed && !pvIsCheckOut) {
        Queue({worker, roomID, goodsText, label, now.toDateTimeString()});
        Queue({previous, roomID, goodsText, QStringLiteral("退钟"), now.toDateTimeString()});
      }
    };

    // Both lookups also place their dataset on the row that updateRow and refreshTimes then edit.
    // A history row takes precedence when both exist.
    const bool inHistory = pvWorkerQueueStatiticsHistory->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(cwID));
    const bool inCurrent = pvWorkerQueueStatitics->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(cwID));
    if (inHistory) {
      if (status == usModified) {
        if (worker != savedWorker || worker != S(pvWorkerQueueStatiticsHistory, "F_WORKERID")) stampEnter();
        // These fixed values make StatisticsType return 正常, so a changed technician on a history
        // row gets the normal type without a query of the current state.
        updateRow(pvWorkerQueueStatiticsHistory, QStringLiteral("1"), QStringLiteral("2"), false);
      }
      refreshTimes(pvWorkerQueueStatiticsHistory);
    } else if (status == usInserted || !inCurrent) {
      // Reached by inserted lines and also by saved lines that have no row in either dataset.
      QString ws, qs;
      bool ot = false;
      q.GetWorkerState(pvShopId, headShip, worker, ws, qs, ot);
      const QString type = StatisticsType(ws, qs, ot);
      TClientDataSet* s = pvWorkerQueueStatitics;
      s->Append();
      Set(s, "F_ID", Variant(QString::number(tempID++)));
      Set(s, "F_WORKERID", Variant(worker));
      Set(s, "F_HEADSHIPID", Variant(headShip));
      Set(s, "F_DATETIME", Variant(billTime.IncMilliSecond(msOffset++)));
      Set(s, "F_GOODSFULLTIME", Variant(perUnit));
      Set(s, "F_TYPE", Variant(type));
      Set(s, "F_QUEUESTATE", Variant(kind.toInt()));
      Set(s, "F_GOODSID", Variant(goodsID));
      Set(s, "F_TYPE_REPORT", Variant(ReportType(type, goodsOverTime)));
      Set(s, "F_TURNTIME", Variant(turnsOf(type)));
      Set(s, "F_CONSUMEWORKERID", Variant(cwID));
      Set(s, "F_SHOPID", TextOrNull(pvShopId));
      Set(s, "F_USERID", Variant(pvUserId));
      if (timed) {
        Set(s, "F_STARTTIMEBYPLAN", Variant(now));
        Set(s, "F_STARTTIMEBYGOODS", start ? start->AsVariant() : Variant::Null());
        Set(s, "F_ENDDATETIME", end ? end->AsVariant() : Variant::Null());
      }
      s->Post();
      stampEnter();
      if (!pvIsCheckOut) Queue({worker, roomID, goodsText, label, now.toDateTimeString()});
      refreshTimes(s);
    } else {
      QString ws, qs;
      bool ot = false;
      // This is the same test as in updateRow, so the state is queried just when the type will be
      // worked out again; otherwise the empty values are passed on unused.
      if (status == usModified && (worker != savedWorker || worker != S(pvWorkerQueueStatitics, "F_WORKERID"))) {
        q.GetWorkerState(pvShopId, headShip, worker, ws, qs, ot);
        stampEnter();
      }
      if (status == usModified) updateRow(pvWorkerQueueStatitics, ws, qs, ot);
      refreshTimes(pvWorkerQueueStatitics);
    }

    // Mixed job titles.
    if (!Cache.IsUseHeadShipMixed || !pvVirtualStatistics || !pvVirtualStatistics->Active()) continue;
    cw->GotoBookmark(lineMark);
    // A line that was not edited itself matters here only if its goods line was modified with
    // different goods or a different amount. A change to the times alone leaves the mixed rows as
    // they are. status is the value from before stampEnter.
    if (status != usModified && status != usInserted) {
      const bool goodsChanged = pvConsume->FieldByName(QStringLiteral("F_GOODSID"))->OldValue().toString() != goodsID;
      const bool amountChanged = pvConsume->FieldByName(QStringLiteral("F_AMOUNT"))->OldValue().toString() !=
                                 pvConsume->FieldByName(QStringLiteral("F_AMOUNT"))->AsVariant().toString();
      if (pvConsume->UpdateStatus() != usModified || (!goodsChanged && !amountChanged)) continue;
    }
    const QStringList titles = q.GetHeadShipListsByWorkerId(pvShopId, worker).split(u',', Qt::SkipEmptyParts);
    // Uses the statistics row settled above, so its turns already reflect the clock rules. If no
    // row is found, mixedTurns stays 0 and no job title qualifies.
    TClientDataSet* src = pvWorkerQueueStatiticsHistory->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(cwID))
                              ? pvWorkerQueueStatiticsHistory
                              : pvWorkerQueueStatitics;
    int mixedTurns = 0;
    TDateTime clockTime = billTime;
    if (src->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(cwID))) {
      mixedTurns = I(src, "F_TURNTIME");
      clockTime = src->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime();
    }
    QString remark;
    // Setting the turns to 0 leaves targets empty further down, so mixed rows this line already
    // had are deleted, not kept with zero turns.
    if (Cache.IsUseSpecialdMixRule) {
      if (Cache.IsDontAddMixTurnHeadShipByOverTime && q.CheckIsOverTimeByWokerId(pvShopId, worker, headShip, clockTime)) {
        mixedTurns = 0;
        remark = QStringLiteral("加班时不增加混排轮数");
      } else if (Cache.IsDontAddMixTurnHeadShipByPlanAddClock && added && !named && mixedTurns > 0) {
        mixedTurns = 0;
        remark = QStringLiteral("排钟加钟不增加混排轮数");
      }
    }
    TClientDataSet* v = pvVirtualStatistics;
    const QString filter = QStringLiteral("F_CONSUMEWORKERID = ") + QuoteCommaList(cwID);
    // Deletes this line's mixed rows whose job title is not in keep; an empty list removes all of
    // them. Delete moves the cursor to the following row by itself, so Next is called only for
    // rows that stay.
    auto deleteOthers = [&](const QStringList& keep) {
      v->SetFilter(filter);
      v->SetFiltered(true);
      v->First();
      while (!v->Eof()) {
        if (keep.contains(S(v, "F_HEADSHIPID")))
          v->Next();
        else
          v->Delete();
      }
      v->SetFiltered(false);
    };
    if (!pvHeadShipMixed || !pvHeadShipMixed->Active() ||
        !pvHeadShipMixed->Locate(QStringLiteral("F_GOODSID"), Variant(goodsID))) {
      // Goods without a mixing entry must leave no rows behind, for instance after the goods of
      // the line were changed.
      deleteOthers({});
      continue;
    }
    // A title qualifies if the goods cascade to it, the technician holds it and it is not the
    // line's own. With a cascade of A,B,C, a line title A and a technician holding A and C, only C
    // remains.
    QStringList targets;
    if (mixedTurns != 0)
      for (const QString& t : S(pvHeadShipMixed, "F_CascadeHeadShip").split(u',', Qt::SkipEmptyParts))
        if (t != headShip && titles.contains(t)) targets << t;
    v->SetFilter(filter);
    v->SetFiltered(true);
    const bool had = !v->IsEmpty();
    v->SetFiltered(false);
    auto appendMixed = [&](const QString& title, TDateTime at) {
      v->Append();
      Set(v, "F_ID", Variant(QString::number(tempMixed++)));
      Set(v, "F_WORKERID", Variant(worker));
      Set(v, "F_HEADSHIPID", Variant(title));
      Set(v, "F_CONSUMEWORKERID", Variant(cwID));
      Set(v, "F_DATETIME", Variant(at));
      Set(v, "F_GOODSID", Variant(goodsID));
      Set(v, "F_TURNTIME", Variant(mixedTurns));
      Set(v, "F_SHOPID", TextOrNull(pvShopId));
      Set(v, "F_USERID", Variant(pvUserId));
      Set(v, "F_TYPE", Variant(QStringLiteral("混排自动加一轮")));
      Set(v, "F_REMARK", Variant(remark));
      v->Post();
    };
    // The first set of rows takes the bill time, while a title added to an existing set takes the
    // current time. Rows that already exist keep their id and time and get new values for
    // technician, goods, turns and remark.
    if (!had) {
      for (const QString& t : targets) appendMixed(t, billTime);
    } else {
      for (const QString& t : targets) {
        if (v->Locate(QStringLiteral("F_CONSUMEWORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(cwID), Variant(t)})) {
          v->Edit();
          Set(v, "F_WORKERID", Variant(worker));
          Set(v, "F_GOODSID", Variant(goodsID));
          Set(v, "F_TURNTIME", Variant(mixedTurns));
          Set(v, "F_REMARK", Variant(remark));
          v->Post();
        } else {
          appendMixed(t, now);
        }
      }
      // Runs after the updates to remove titles that no longer qualify.
      deleteOthers(targets);
    }
  }
  pvConsumeWorker->SetFiltered(false);
  // Replaces the temporary ids once no more rows will be added; rows loaded from the server are
  // not inserted ones and keep their ids.
  NumberInserted(pvWorkerQueueStatitics, 60, pvShopId);
  if (pvVirtualStatistics && pvVirtualStatistics->Active()) NumberInserted(pvVirtualStatistics, 81, pvShopId);
  // Comes last because it sorts by the enter times stamped in the loop.
  if (Cache.IsUseWalkthrough) UpdateWorkThough(pvShopId, pvConsume, pvConsumeWorker);
}

// Gives each slot still waiting for a technician a place in the walkthrough order and resets the
// place to 0 once a technician is assigned. Lines without a matching goods line are skipped.
void TWorkerQueueStatisticsRule::UpdateWorkThough(const QString& aShopId, TClientDataSet* aConsume,
                                                  TClientDataSet* aConsumeWorker) {
  for (TClientDataSet* d : {aConsume, aConsumeWorker}) {
    d->SetFilter(QString());
    d->SetFiltered(false);
  }
  if (aConsumeWorker->IsEmpty()) return;
  UpdateWorkerQueueParameter(aShopId);
  aConsumeWorker->DisableControls();
  struct TEnable {
    TClientDataSet* d;
    ~TEnable() { d->EnableControls(); }
  } enable{aConsumeWorker};
  struct TEntry {
    TBookmark mark;
    TDateTime entered;
  };
  std::vector<TEntry> rows;
  for (aConsumeWorker->First(); !aConsumeWorker->Eof(); aConsumeWorker->Next())
    rows.push_back({aConsumeWorker->GetBookmark(), aConsumeWorker->FieldByName(QStringLiteral("F_ENTERDATETIME"))->AsDateTime()});
  // Lines stamped in one call share the same time, so the sort has to be stable to keep them in
  // dataset order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TEntry& a, const TEntry& b) { return a.entered.value() < b.entered.value(); });
  int position = 0;
  bool first = true;
  for (const TEntry& e : rows) {
    aConsumeWorker->GotoBookmark(e.mark);
    if (!aConsume->Locate(QStringLiteral("F_ID"), Variant(S(aConsumeWorker, "F_ConsumeId")))) continue;
    if (RotationCodes::IsUnfilledSlot(S(aConsumeWorker, "F_WORKERID"))) {
      // A slot that already has a place keeps it.
      if (I(aConsumeWorker, "F_WALKTHROUGHINDEX") != 0) continue;
      // The last index is fetched once, and only if some slot needs a new place. If it is 500, the
      // new slots get 600, 700 and so on.
      if (first) {
        TConsumeRuleClient c;
        position = c.GetLastWalkthroughIndex(aShopId);
        first = false;
      }
      position += 100;
      aConsumeWorker->Edit();
      Set(aConsumeWorker, "F_WALKTHROUGHINDEX", Variant(position));
      aConsumeWorker->Post();
    } else if (I(aConsumeWorker, "F_WALKTHROUGHINDEX") != 0) {
      aConsumeWorker->Edit();
      Set(aConsumeWorker, "F_WALKTHROUGHINDEX", Variant(0));
      aConsumeWorker->Post();
    }
  }
}

// Puts a space after each run of an odd number of the listed characters when another character
// follows, so such runs take up an even number of places. "3号" becomes "3 号", "12号" is unchanged,
// and an odd run at the very end gets no space.
QString TWorkerQueueStatisticsRule::SpeechForm(const QString& text) {
  static const QString set =
      QStringLiteral(",0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ>-?:_.=+!");
  QString t = text;
  // Ordinary and ideographic spaces are removed first, because they would break up the runs being
  // counted.
  t.remove(u' ');
  t.remove(QChar(0x3000));
  QString out;
  int run = 0;
  for (const QChar ch : t) {
    if (set.contains(ch)) {
      ++run;
    } else {
      if (run % 2 == 1) out += u' ';
      run = 0;
    }
    out += ch;
  }
  return out.trimmed();
}

bool TWorkerQueueStatisticsRule::AddDontWorkerByConsumeWorkerID(const QString& aConsumeWorkerID,
                                                                const QString& aWorkerID) {
  UpdateWorkerQueueParameter(QString());
  // With the option off, an empty id or an unfilled slot, the answer is false and the server is
  // not asked.
  if (!Cache.IsChangeDontWorker || aConsumeWorkerID.isEmpty() || aWorkerID.isEmpty() ||
      RotationCodes::IsUnfilledSlot(aWorkerID))
    return false;
  return TReceiveRuleClient().AddDontWorkerByConsumeWorkerID(aConsumeWorkerID, aWorkerID);
}

bool TWorkerQueueStatisticsRule::CheckDontWorkerByReceiveID(const QString& aReceiveID, const QString& aWorkerID,
                                                            const QString& aIdType) {
  UpdateWorkerQueueParameter(QString());
  if (!Cache.IsChangeDontWorker || aReceiveID.isEmpty() || aWorkerID.isEmpty()) return false;
  return TReceiveRuleClient().CheckDontWorkerByReceiveID(aReceiveID, aWorkerID, aIdType);
}

// Records the former technician of every modified line whose technician changed. The result is
// true in all cases, whatever the single calls return, so it does not tell whether anything was
// recorded.
bool TWorkerQueueStatisticsRule::CheckIsHaveDontWorkerByConsumeWorker(TClientDataSet* aCdsConsumeWorker) {
  UpdateWorkerQueueParameter(QString());
  if (!Cache.IsChangeDontWorker || !aCdsConsumeWorker || !aCdsConsumeWorker->Active()) return true;
  aCdsConsumeWorker->DisableControls();
  struct TEnable {
    TClientDataSet* d;
    ~TEnable() { d->EnableControls(); }
  } enable{aCdsConsumeWorker};
  for (aCdsConsumeWorker->First(); !aCdsConsumeWorker->Eof(); aCdsConsumeWorker->Next()) {
    TField* w = aCdsConsumeWorker->FieldByName(QStringLiteral("F_WORKERID"));
    const Variant old = w->OldValue();
    if (aCdsConsumeWorker->UpdateStatus() != usModified || old.toString() == w->AsString()) continue;
    // A former value that is empty or an unfilled slot is turned away inside the called method.
    AddDontWorkerByConsumeWorkerID(S(aCdsConsumeWorker, "F_ID"), old.isNull() ? QString() : old.toString());
  }
  return true;
}

// Returns true when the room already has a technician of a job title that the shop limits to one
// per room. The first early return leaves aIsSingleHeadShip as the caller passed it; after that it
// tells whether the title is on the limited list.
bool TWorkerQueueStatisticsRule::CheckIsRoomHaveHeadShipWorker(
    const QString& aRoomID, const QString& aWorkerID, const QString& aHeadShipId,
    TClientDataSet*& acdsRoomHaveHeadShipWorker, bool& aIsRoomSingleHeadShip, bool& aIsRoomSingleHeadShipServerHave,
    bool& aIsSingleHeadShip, QString& aSingleHeadShipWorkerID) {
  UpdateWorkerQueueParameter(QString());
  aIsRoomSingleHeadShipServerHave = false;
  aIsRoomSingleHeadShip = Cache.IsRoomSingleHeadShip;
  if (!Cache.IsRoomSingleHeadShip || Cache.RoomSingleHeadShip.isEmpty() || aWorkerID.isEmpty() ||
      RotationCodes::IsUnfilledSlot(aWorkerID) || aHeadShipId.isEmpty())
    return false;
  if (!RotationCodes::InCommaList(Cache.RoomSingleHeadShip, aHeadShipId)) {
    aIsSingleHeadShip = false;
    return false;
  }
  aIsSingleHeadShip = true;
  // The dataset is created on the first call and handed back through the reference, so the caller
  // owns it. Later calls reuse it without another query, which means it must belong to the same
  // room.
  if (!acdsRoomHaveHeadShipWorker) {
    acdsRoomHaveHeadShipWorker = new TClientDataSet();
    acdsRoomHaveHeadShipWorker->SetData(TConsumeRuleClient().GetRoomHaveHeadShipWorker(aRoomID));
  }
  TClientDataSet* d = acdsRoomHaveHeadShipWorker;
  if (!d->Active() || !d->Locate(QStringLiteral("F_HEADSHIPID"), Variant(aHeadShipId))) return false;
  aIsRoomSingleHeadShipServerHave = true;
  // An id the caller already holds is kept.
  if (aSingleHeadShipWorkerID.isEmpty()) aSingleHeadShipWorkerID = S(d, "F_WORKERID");
  return true;
}

// Queries the room afresh on each call and does not look at the single job title option; empty
// text means nobody was found.
QString TWorkerQueueStatisticsRule::CheckRoomHaveHeadShipWorker(const QString& aRoomID, const QString& aHeadShipId) {
  TClientDataSet d;
  d.SetData(TConsumeRuleClient().GetRoomHaveHeadShipWorker(aRoomID));
  if (d.Active() && !d.IsEmpty() && d.Locate(QStringLiteral("F_HEADSHIPID"), Variant(aHeadShipId)))
    return S(&d, "F_WORKERID");
  return QString();
}

void TWorkerQueueStatisticsRule::ProcessWorkerQueueLogByCash(const QString& aShopId, TClientDataSet* aConsume,
                                                             TClientDataSet* aConsumeWorker,
                                                             TClientDataSet* aWorkerQueueLog) {
  for (TClientDataSet* d : {aConsume, aConsumeWorker}) {
    d->SetFilter(QString());
    d->SetFiltered(false);
  }
  if (aConsume->IsEmpty() || aConsumeWorker->IsEmpty()) return;
  TClientDataSet& log = *aWorkerQueueLog;
  // A log with field definitions is created anew. Otherwise its rows are emptied and the change
  // log is merged, so that the deletions do not appear in the Delta saved below.
  if (log.FieldDefs().Count() > 0) {
    log.Close();
    log.CreateDataSet();
  } else if (log.Active()) {
    log.EmptyDataSet();
    log.MergeChangeLog();
  }
  UpdateWorkerQueueParameter(aShopId);
  aConsume->DisableControls();
  aConsumeWorker->DisableControls();
  struct TRestore {
    TClientDataSet* a;
    TClientDataSet* b;
    ~TRestore() {
      for (TClientDataSet* d : {a, b}) {
        d->SetFilter(QString());
        d->SetFiltered(false);
        d->EnableControls();
      }
    }
  } restore{aConsume, aConsumeWorker};
  const TDateTime now = RoutineNow();
  // Writes one log row for each technician line of the goods line, leaving out recommending job
  // titles. The row holds the technician's number, not the archives id stored on the line.
  auto logLine = [&](const QString& lineID, const QString& operation) {
    QString filter = QStringLiteral("F_CONSUMEID = ") + QuoteCommaList(lineID);
    if (!Cache.RecommendHeadShips.isEmpty())
      filter += QStringLiteral(" and not F_HEADSHIPID  in (") + Cache.RecommendHeadShips + u')';
    aConsumeWorker->SetFilter(filter);
    aConsumeWorker->SetFiltered(true);
    for (aConsumeWorker->First(); !aConsumeWorker->Eof(); aConsumeWorker->Next()) {
      const QString number = GetWorkerIDByArchivesID(S(aConsumeWorker, "F_WORKERID"));
      log.Append();
      Set(&log, "F_DATETIME", Variant(now));
      Set(&log, "F_USERNAME", Variant(LoginUserName));
      Set(&log, "F_SHOPID", TextOrNull(aShopId));
      Set(&log, "F_OPERATION", Variant(operation));
      Set(&log, "F_REMARK", Variant(QStringLiteral("员工:[") + number + QStringLiteral("] 【 接待单号: ") +
                                    S(aConsumeWorker, "F_RECEIVEID") + QStringLiteral("】") + operation));
      Set(&log, "F_WORKERID", TextOrNull(number));
      Set(&log, "F_CAUSATION", Variant(QStringLiteral("前台开单")));
      log.Post();
    }
    aConsumeWorker->SetFiltered(false);
  };
  std::vector<std::pair<QString, QStringList>> work;
  for (aConsume->First(); !aConsume->Eof(); aConsume->Next()) {
    TField* s = aConsume->FieldByName(QStringLiteral("F_STARTDATETIME"));
    TField* e = aConsume->FieldByName(QStringLiteral("F_ENDDATETIME"));
    QStringList ops;
    if (aConsume->UpdateStatus() == usInserted) {
      if (!s->IsNull()) ops << QStringLiteral("项目开始");
      if (!e->IsNull()) ops << QStringLiteral("项目完成");
    } else if (aConsume->UpdateStatus() == usModified) {
      const bool oldEnd = !e->OldValue().isNull(), oldStart = !s->OldValue().isNull();
      if (!oldEnd && !e->IsNull()) ops << QStringLiteral("项目完成");
      if (oldEnd && e->IsNull()) ops << QStringLiteral("项目取消完成");
      if (!oldStart && !s->IsNull()) ops << QStringLiteral("项目开始");
      if (oldStart && s->IsNull()) ops << QStringLiteral("项目取消开始");
    }
    if (!ops.isEmpty()) work.push_back({S(aConsume, "F_ID"), ops});
  }
  for (const auto& [id, ops] : work)
    for (const QString& op : ops) logLine(id, op);
  if (log.ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TWorkerQueueRuleClient().SaveLogData(log.Delta(), errors, message);
  }
}
