/*
 * Rebuilds the order in which a shop's technicians take their turns and saves it. Run drives the
 * work on the datasets of one TAutoWorkerQueueTimeModule: it loads queue and roster, picks an
 * arrangement by the mode text, books turn zeroing and saves. Flags on the module carry decisions
 * between the steps, so each has to be set before the step that reads it. In dynamic mode
 * positions pass through the list cdsWorkerIndex, built by ReindexDynamicQueue and written back by
 * ApplyWorkerIndexList; in fixed mode that list stays empty.
 */
#include "rotation/worker_queue_arrange.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_queue_save.h"
#include "rotation/plain_view.h"
#include "rotation/queue/queue_row.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

namespace {

// Empty text is stored as null and a field the dataset lacks is skipped, so one helper serves
// queue, roster, statistics and log rows.
void SetS(TClientDataSet& d, const char* f, const QString& v) {
  if (TField* x = d.FindField(QLatin1String(f))) {
    if (v.isEmpty())
      x->Clear();
    else
      x->SetAsString(v);
  }
}
void SetV(TClientDataSet& d, const char* f, const Variant& v) {
  if (TField* x = d.FindField(QLatin1String(f))) x->SetAsVariant(v);
}
void SetNull(TClientDataSet& d, const char* f) {
  if (TField* x = d.FindField(QLatin1String(f))) x->Clear();
}

// The bookmarks are gathered before editing begins: posting a changed index field can move a row
// in a sorted dataset, and a running Next loop would then skip or repeat rows.
std::vector<TBookmark> Marks(TClientDataSet& d) {
  std::vector<TBookmark> out;
  if (!d.Active()) return out;
  for (d.First(); !d.Eof(); d.Next()) out.push_back(d.GetBookmark());
  return out;
}

// One queue row as the arrangement reads it.
struct TRow {
  // The values are a copy made when ReadRows ran. Later edits do not reach them, and Mark is the
  // way back to the live row.
  TBookmark Mark;
  QString Worker, HeadShip, Schedule;
  int Current = 0, Original = 0, Next = 0, Last = 0, BeforeSpell = 0, State = 0, Turns = 0, OverTime = 0;
};

std::vector<TRow> ReadRows(TClientDataSet& q) {
  std::vector<TRow> rows;
  if (!q.Active()) return rows;
  for (q.First(); !q.Eof(); q.Next()) {
    TRow r;
    r.Mark = q.GetBookmark();
    r.Worker = S(q, "F_WORKERID");
    r.HeadShip = S(q, "F_HEADSHIPID");
    r.Schedule = S(q, "F_SCHEDULEID");
    r.Current = I(q, "F_CURRENTINDEX");
    r.Original = I(q, "F_ORIGINALINDEX");
    r.Next = I(q, "F_NEXTINDEX");
    r.Last = I(q, "F_LASTINDEX");
    r.BeforeSpell = I(q, "F_BEFORESPELLINDEX");
    r.State = I(q, "F_WORKERSTATE");
    r.Turns = I(q, "F_TRUNTIMES");
    r.OverTime = I(q, "F_ISOVERTIME");
    rows.push_back(r);
  }
  return rows;
}

// f runs on the current row between Edit and Post, so it must not move q's cursor.
template <typename F>
void EditRow(TClientDataSet& q, const TBookmark& mark, F&& f) {
  q.GotoBookmark(mark);
  q.Edit();
  f(q);
  q.Post();
}

// The zero character keeps pairs apart that would otherwise join to the same text, such as "1"
// with "23" and "12" with "3".
QString Key(const QString& a, const QString& b) { return a + QChar(0) + b; }

// Works on the current row, which the caller must already have in edit state; StartWorkerQuque
// calls it inside EditRow.
void ResetDay(TClientDataSet& q) {
  for (const char* f : {"F_TRUNTIMES", "F_ISOVERTIME", "F_LASTTURNTIME", "F_ISWORK", "F_ISOUT", "F_ASSISTANT",
                        "F_ISAPPLYOVERTIME"})
    SetI(q, f, 0);
}

// Rosters are requested and stored under the first day of their month, so the 17th becomes the
// 1st.
TDateTime FirstOfMonth(TDateTime day) { return TDateTime::EncodeDate(day.Year(), day.Month(), 1); }

// No leading zero: day 7 gives F_7.
QString DayColumn(int day) { return QStringLiteral("F_") + QString::number(day); }

}  // namespace

// ---- The module -------------------------------------------------------

TAutoWorkerQueueTimeModule::TAutoWorkerQueueTimeModule() {
  // The datasets exist from here on, so the code below tests Active() and not the pointers.
  // TurnCounts, NewStringID and Roster stay unset until UseProcessValues or the caller fills them,
  // and the steps that use them check for that.
  for (auto* p : {&cdsWorkerQueue, &cdsWorkerQueueOriginal, &cdsVWorkerQueue, &cdsHeadShip, &cdsHeadShipTmp,
                  &cdsSchedule, &cdsDispose, &cdsDisposeNew, &cdsYesterData, &cdsYesterDayNamed, &cdsYesterdayAdd,
                  &cdsWorkerIndex, &cdsWorkerQueueStatistics, &cdsWorkerQueueLog})
    *p = std::make_unique<TClientDataSet>();
  cdsWorkerQueue->Name = QStringLiteral("cdsWorkerQueue");
  Sources.Now = [] { return RoutineNow(); };
}

TAutoWorkerQueueTimeModule::~TAutoWorkerQueueTimeModule() = default;

TDateTime TAutoWorkerQueueTimeModule::Now() const { return Sources.Now ? Sources.Now() : RoutineNow(); }

// Parameters has to be copied before Window is built from it. The shop is captured by value, so
// the sources keep asking for the shop of this moment even if ShopID changes later.
void TAutoWorkerQueueTimeModule::UseProcessValues() {
  ShopID = CurrentShopID;
  UserName = LoginUserName;
  ProgramFolder = WexoAppPath();
  Parameters = ShopParameterCopy();
  Window = TQueueWindow::FromParameters(SystemParameterCopy(), Parameters);
  const QString shop = ShopID;
  Sources.TurnCounts = [shop](TTurnCountKind kind, const QString& start, const QString& end, bool notAdd) {
    TWorkerQueueRuleClient q;
    switch (kind) {
      case TTurnCountKind::Named: return q.GetVStatisticsNamedDataByDate(start, end, shop, notAdd);
      case TTurnCountKind::Added: return q.GetVStatisticsAddDataByDate(start, end, shop, notAdd);
      default: return q.GetVStatisticsDataByDate(start, end, shop, notAdd);
    }
  };
  Sources.NewStringID = [shop](int kind) { return TAutoIDRuleClient().GetNewStringIDByShop(kind, shop); };
  Sources.Roster = [shop](TDateTime month) { return TDisposeRuleClient().GetByMonth(month, shop); };
}

// Leaves both datasets open and empty, which AppendZeroTurn needs for its appends.
void TAutoWorkerQueueTimeModule::ResetStatisticsAndLog() {
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(*cdsWorkerQueueStatistics);
  struct F {
    const char* name;
    TFieldType type;
    int size;
  };
  TClientDataSet& l = *cdsWorkerQueueLog;
  // Close and Clear come first; otherwise a second run would add the same field definitions again.
  l.Close();
  l.FieldDefs().Clear();
  for (const F& f : {F{"F_DATETIME", ftDateTime, 0}, F{"F_OPERATION", ftWideString, 50}, F{"F_USERNAME", ftWideString, 50},
                     F{"F_SHOPID", ftWideString, 10}, F{"F_REMARK", ftWideString, 2000}, F{"F_WORKERID", ftWideString, 10},
                     F{"F_CAUSATION", ftWideString, 200}})
    l.FieldDefs().Add(QLatin1String(f.name), f.type, f.size);
  l.CreateDataSet();
}

// ---- Modes --------------------------------------------------------------

const QStringList& TWorkerQueueArrange::ModeTexts() {
  // Run compares the option's text with these entries and picks its branch by their position, so
  // moving or rewording one changes which arrangement runs.
  static const QStringList modes = {
      QStringLiteral("按前一天最后顺序为原始顺序(固定排)"), QStringLiteral("按原始队列排序(固定排)"),
      QStringLiteral("按当前顺序(固定排流水排都适用)"),     QStringLiteral("按前一天排钟数(流水排)"),
      QStringLiteral("按前一天排点加钟数(流水排)"),         QStringLiteral("合班(早班)"),
      QStringLiteral("合班(晚班)")};
  return modes;
}

// ---- Loading ------------------------------------------------------------

void TWorkerQueueArrange::LoadHeadShipsAndSchedules(TAutoWorkerQueueTimeModule& m) {
  {
    THeadShipRuleClient hs;
    const Variant data = hs.GetByQueue(true, false);
    // The same rows go into two datasets: cdsHeadShip is sorted by F_ORDERINDEX, while
    // ReindexDynamicQueue walks cdsHeadShipTmp.
    m.cdsHeadShip->SetData(data);
    m.cdsHeadShipTmp->SetData(data);
  }
  m.cdsHeadShip->SetIndexFieldNames(QStringLiteral("F_ORDERINDEX"));
  if (CdsDSSM && CdsDSSM->cdsSchedule() && CdsDSSM->cdsSchedule()->Active())
    m.cdsSchedule->SetData(CdsDSSM->cdsSchedule()->Data());
  // The combine and SortQueueBySchedule take the shifts in this order, so sorting by F_TIME is
  // what puts earlier shifts first in the queue.
  if (m.cdsSchedule->Active()) m.cdsSchedule->SetIndexFieldNames(QStringLiteral("F_TIME"));
}

QString TWorkerQueueArrange::SnapshotPath(const TAutoWorkerQueueTimeModule& m, bool after) {
  return WorkerQueueSnapshotPath(m.ProgramFolder, after, m.Now());
}

void TWorkerQueueArrange::WriteSnapshot(TAutoWorkerQueueTimeModule& m, bool after) {
  const QString path = SnapshotPath(m, after);
  QDir().mkpath(QFileInfo(path).absolutePath());
  m.cdsWorkerQueue->SaveToFile(path);
}

void TWorkerQueueArrange::LoadArrangeQueue(TAutoWorkerQueueTimeModule& m) {
  {
    TWorkerQueueRuleClient q;
    m.cdsWorkerQueue->SetData(q.GetByShopID(m.ShopID));
    m.cdsVWorkerQueue->SetData(m.Parameters.IsUseWorkerQueue ? q.GetVByShopID(m.ShopID, true)
                                                             : q.GetWorkerStateData(m.ShopID));
  }
  // Copied before the arrangement touches the queue, because SaveData hands this copy over as the
  // loaded state in dynamic mode. The snapshot file likewise holds the queue as it was before.
  m.cdsWorkerQueueOriginal->SetData(m.cdsWorkerQueue->Data());
  WriteSnapshot(m, false);
  ReindexDynamicQueue(m);
}

// Has the server update the technicians' states for the window of the given date, then loads the
// rows again to see the result.
void TWorkerQueueArrange::RefreshWorkerQueueByTime(TAutoWorkerQueueTimeModule& m, TDateTime date) {
  TWorkerQueueRuleClient q;
  q.UpdateStateByTime(m.ShopID, m.Window.StartOf(date), m.Window.StartTime, m.Window.EndOf(date), m.Window.EndTime);
  // The filter and its switch are read before SetData and set again after it, so the reload leaves
  // the caller's view of the queue unchanged.
  const QString filter = m.cdsWorkerQueue->Filter();
  const bool filtered = m.cdsWorkerQueue->Filtered();
  m.cdsWorkerQueue->SetData(q.GetByShopID(m.ShopID));
  m.cdsWorkerQueue->SetFilter(filter);
  m.cdsWorkerQueue->SetFiltered(filtered);
}

// Loads the whole month that holds day, so on the last of a month a day moved 24 hours ahead
// brings the next month's roster. Without a roster source the target stays as it is.
void TWorkerQueueArrange::LoadDispose(TAutoWorkerQueueTimeModule& m, TClientDataSet& target, TDateTime day) {
  if (m.Sources.Roster) target.SetData(m.Sources.Roster(FirstOfMonth(day)));
}

// ---- Shifts from the roster -------------------------------------------

void TWorkerQueueArrange::DisposeWorkerQueue(TAutoWorkerQueueTimeModule& m, int dayOfMonth) {
  // Gives each queue row the shift its technician has in the roster on that day. A missing roster
  // row, a missing day column, blanks and a closed roster all read as no shift, which clears the
  // shift with its times and sets wsSuspend.
  TClientDataSet& q = *m.cdsWorkerQueue;
  TClientDataSet& d = *m.cdsDispose;
  TPlainView view(q);
  const QString column = DayColumn(dayOfMonth);
  for (const TBookmark& mark : Marks(q)) {
    q.GotoBookmark(mark);
    QString shift;
    if (d.Active() && d.Locate(QStringLiteral("F_WORKID"), Variant(S(q, "F_WORKERID"))))
      shift = d.FindField(column) ? d.FindField(column)->AsString().trimmed() : QString();
    q.Edit();
    if (!shift.isEmpty()) {
      SetS(q, "F_SCHEDULEID", shift);
      TClientDataSet& s = *m.cdsSchedule;
      if (s.Active() && s.Locate(QStringLiteral("F_ID"), Variant(shift))) {
        // A shift may name another one for use in the queue. F_SCHEDULEID then takes that id,
        // while the times below still come from the roster's own shift.
        const QString queueShift = S(s, "F_WORKERQUEUESHEDULEID").trimmed();
        if (!queueShift.isEmpty()) SetS(q, "F_SCHEDULEID", queueShift);
        SetV(q, "F_STARTTIME", s.FieldByName(QStringLiteral("F_TIME"))->AsVariant());
        SetV(q, "F_ENDTIME", s.FieldByName(QStringLiteral("F_TIMEOFF"))->AsVariant());
        SetV(q, "F_OUTTIME", s.FieldByName(QStringLiteral("F_OUTTIME"))->AsVariant());
        SetV(q, "F_OUTOFFTIME", s.FieldByName(QStringLiteral("F_OUTTIMEOFF"))->AsVariant());
      } else {
        // A shift the schedule list does not hold keeps its id, but the times are cleared so that
        // those of an earlier shift do not remain.
        for (const char* f : {"F_STARTTIME", "F_ENDTIME", "F_OUTTIME", "F_OUTOFFTIME"}) SetNull(q, f);
      }
    } else {
      SetNull(q, "F_SCHEDULEID");
      SetI(q, "F_WORKERSTATE", wsSuspend);
      for (const char* f : {"F_STARTTIME", "F_ENDTIME", "F_OUTTIME", "F_OUTOFFTIME"}) SetNull(q, f);
    }
    q.Post();
  }
}

QString TWorkerQueueArrange::MissingScheduleList(TAutoWorkerQueueTimeModule& m, TDateTime day) {
  // Applies the same test as DisposeWorkerQueue and returns one line per technician without a
  // shift, or an empty text when nobody lacks one.
  TClientDataSet& q = *m.cdsWorkerQueue;
  TClientDataSet& d = *m.cdsDispose;
  TPlainView view(q);
  const QString column = DayColumn(day.Day());
  QStringList lines;
  QSet<QString> seen;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString worker = S(q, "F_WORKERID");
    bool has = false;
    if (d.Active() && d.Locate(QStringLiteral("F_WORKID"), Variant(worker)))
      has = d.FindField(column) && !d.FindField(column)->AsString().trimmed().isEmpty();
    // A technician may stand in the queue more than once, for instance under two head ships; seen
    // keeps him to a single line.
    if (has || seen.contains(worker)) continue;
    seen.insert(worker);
    lines << QStringLiteral("工号：") + GetWorkerIDByArchivesID(worker) + QLatin1Char('[') + day.toDateString() +
                 QStringLiteral("日]没有考勤排钟。");
  }
  return lines.join(QLatin1Char('\r'));
}

// ---- Combine ------------------------------------------------------------

namespace {

struct TCount {
  QString Worker;
  int Count = 0;
};

// The rising order is a precondition of the grouping in ArrangeHeadShips, which reads equal counts
// as one run. The stable sort keeps the dataset's order among equals.
std::vector<TCount> CountsOf(TClientDataSet& counts, const QString& headShip) {
  std::vector<TCount> out;
  if (!counts.Active()) return out;
  TPlainView view(counts);
  for (counts.First(); !counts.Eof(); counts.Next())
    if (S(counts, "F_HEADSHIPID") == headShip) out.push_back({S(counts, "F_WORKERID"), I(counts, "F_TURNTIMECOUNT")});
  std::stable_sort(out.begin(), out.end(), [](const TCount& a, const TCount& b) { return a.Count < b.Count; });
  return out;
}

// The counts arrive in rising order and insert overwrites, so a technician listed twice keeps the
// larger count: 2 and 5 leave 5. One who is not in the map reads as 0.
QHash<QString, int> CountMap(TClientDataSet& counts, const QString& headShip) {
  QHash<QString, int> out;
  for (const TCount& c : CountsOf(counts, headShip)) out.insert(c.Worker, c.Count);
  return out;
}

}  // namespace

void TWorkerQueueArrange::CombineWorkerQuque(TAutoWorkerQueueTimeModule& m, bool isMoring, bool isReviseSchedule,
                                             bool isNotAddColock, bool isDynamic) {
  const TDateTime now = m.Now();
  // The roster's shifts go into the queue before the arrangement, because the morning combine then
  // groups the rows by F_SCHEDULEID.
  if (isReviseSchedule) {
    LoadDispose(m, *m.cdsDispose, now);
    DisposeWorkerQueue(m, now.Day());
  }
  ArrangeHeadShips(m, isMoring, isReviseSchedule, isNotAddColock, isDynamic);
  // Set before the reindex below, which numbers negative positions differently after a restart;
  // SaveData reads the flag as well.
  if (isMoring && isDynamic) m.QueueRestarted = true;
  // The index list follows the combined order, so that the save writes back
  // the positions the combine made.
  if (m.Dynamic()) {
    ReindexDynamicQueue(m);
    ApplyWorkerIndexList(m, *m.cdsWorkerQueue);
  }
}

void TWorkerQueueArrange::ArrangeHeadShips(TAutoWorkerQueueTimeModule& m, bool isMoring, bool isReviseSchedule,
                                           bool isNotAddColock, bool isDynamic) {
  const TDateTime today = m.Now().DatePart();
  // The morning combine orders by yesterday's turn counts, the other one by today's. The span
  // counted is the one m.Window gives for that day.
  const TDateTime day = isMoring ? today.IncDay(-1) : today;
  if (m.Sources.TurnCounts)
    m.cdsYesterData->SetData(
        m.Sources.TurnCounts(TTurnCountKind::All, m.Window.StartOf(day), m.Window.EndOf(day), isNotAddColock));
  // The named and added counts are yesterday's whatever isMoring says. They are loaded only while
  // closed, which is why Run closes both datasets beforehand; otherwise counts from an earlier run
  // would be used again.
  if (m.NamedAddedOrder && m.Sources.TurnCounts) {
    const TDateTime y = today.IncDay(-1);
    if (!m.cdsYesterDayNamed->Active())
      m.cdsYesterDayNamed->SetData(
          m.Sources.TurnCounts(TTurnCountKind::Named, m.Window.StartOf(y), m.Window.EndOf(y), isNotAddColock));
    if (!m.cdsYesterdayAdd->Active())
      m.cdsYesterdayAdd->SetData(
          m.Sources.TurnCounts(TTurnCountKind::Added, m.Window.StartOf(y), m.Window.EndOf(y), isNotAddColock));
  }

  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  // This sort decides the order in which ReadRows returns the rows, and with it the order in which
  // ties are gathered further down.
  q.SetIndexFieldNames(isDynamic ? QStringLiteral("F_NEXTINDEX") : QStringLiteral("F_ORIGINALINDEX"));
  // Keeps the old original position in F_ASSISTANT before the fixed evening combine overwrites it.
  if (!isMoring && !isDynamic)
    for (const TBookmark& mark : Marks(q))
      EditRow(q, mark, [](TClientDataSet& d) { SetI(d, "F_ASSISTANT", I(d, "F_ORIGINALINDEX")); });

  // Old positions are compared from this copy, because the renumbering changes the dataset head
  // ship by head ship.
  const std::vector<TRow> rows = ReadRows(q);
  QStringList headShips;
  for (const TRow& r : rows)
    if (!r.HeadShip.isEmpty() && !headShips.contains(r.HeadShip)) headShips << r.HeadShip;

  std::vector<QString> shifts;  // in start-time order
  if (m.cdsSchedule->Active()) {
    TPlainView sv(*m.cdsSchedule, true);
    for (m.cdsSchedule->First(); !m.cdsSchedule->Eof(); m.cdsSchedule->Next())
      shifts.push_back(S(*m.cdsSchedule, "F_ID"));
  }

  QHash<QString, int> named, added;
  // Numbers the members from position on. Group 0 holds those without a count or with 0 or less;
  // then comes one group per count in rising order. Without NamedAddedOrder the old position
  // decides inside a group. Take A uncounted at 3, B with 2 turns at 1, C with 0 at 2 and D with 2
  // at 4: the groups are A, C and B, D, and the result is C 1, A 2, B 3, D 4. position is passed
  // by reference, so a further call continues the numbering.
  auto renumber = [&](const std::vector<const TRow*>& members, const QString& headShip, bool restrictToMembers,
                      int& position) {
    std::vector<TCount> counts = CountsOf(*m.cdsYesterData, headShip);
    QHash<QString, const TRow*> byWorker;
    for (const TRow* r : members) byWorker.insert(r->Worker, r);
    // The counts cover the whole head ship, so in a call for one shift the technicians of the
    // other shifts are dropped here.
    if (restrictToMembers)
      counts.erase(std::remove_if(counts.begin(), counts.end(),
                                  [&](const TCount& c) { return !byWorker.contains(c.Worker); }),
                   counts.end());
    // grouped keeps a technician listed twice in the counts from entering two groups; his smaller
    // count, met first, stands.
    QSet<QString> counted, grouped;
    for (const TCount& c : counts) counted.insert(c.Worker);
    std::vector<std::vector<QString>> groups(1);
    for (const TRow* r : members)
      if (!counted.contains(r->Worker) && !grouped.contains(r->Worker)) {
        groups[0].push_back(r->Worker);
        grouped.insert(r->Worker);
      }
    size_t i = 0;
    for (; i < counts.size() && counts[i].Count <= 0; ++i)
      if (!grouped.contains(counts[i].Worker)) {
        groups[0].push_back(counts[i].Worker);
        grouped.insert(counts[i].Worker);
      }
    while (i < counts.size()) {
      const int value = counts[i].Count;
      std::vector<QString> g;
      for (; i < counts.size() && counts[i].Count == value; ++i)
        if (!grouped.contains(counts[i].Worker)) {
          g.push_back(counts[i].Worker);
          grouped.insert(counts[i].Worker);
        }
      groups.push_back(g);
    }
    if (m.NamedAddedOrder) {
      named = CountMap(*m.cdsYesterDayNamed, headShip);
      added = CountMap(*m.cdsYesterdayAdd, headShip);
    }
    for (std::vector<QString>& g : groups) {
      if (m.NamedAddedOrder) {
        // Reversing before a stable sort makes technicians with equal counts come out in the
        // opposite order to the one they were gathered in.
        std::reverse(g.begin(), g.end());
        std::stable_sort(g.begin(), g.end(), [&](const QString& a, const QString& b) {
          // Named turns outweigh added ones, larger first: 2 named and 5 added give 20005 and
          // stand before 1 named and 30 added with 10030. This holds while added counts stay below
          // 10000.
          return named.value(a) * 10000 + added.value(a) > named.value(b) * 10000 + added.value(b);
        });
      } else {
        // Compares the same field the queue was sorted by above: F_NEXTINDEX in dynamic mode,
        // F_ORIGINALINDEX in fixed mode.
        auto value = [&](const QString& w) {
          const TRow* r = byWorker.value(w);
          return r ? (isDynamic ? r->Next : r->Original) : 0;
        };
        std::stable_sort(g.begin(), g.end(), [&](const QString& a, const QString& b) { return value(a) < value(b); });
      }
      for (const QString& w : g) {
        const TRow* r = byWorker.value(w);
        // A counted technician who is not among the members is passed over before position is
        // raised, so the numbering has no gaps.
        if (!r) continue;
        const int pos = position++;
        EditRow(q, r->Mark, [&](TClientDataSet& d) {
          if (isDynamic) {
            SetI(d, "F_NEXTINDEX", pos);
            SetI(d, "F_CURRENTINDEX", pos);
            // ReindexDynamicQueue lists these two fields only when they are not 0, so zeroing them
            // takes the old positions out of the index list.
            SetI(d, "F_ORIGINALINDEX", 0);
            SetI(d, "F_LASTINDEX", 0);
            // Without this flag the queue state and the day's counters survive the combine, and so
            // does F_BEFORESPELLINDEX, which can still get an entry in the index list.
            if (m.ClearAllRecords) {
              SetI(d, "F_QUEUESTATE", qsTurn);
              SetI(d, "F_BEFORESPELLINDEX", 0);
              for (const char* f : {"F_LASTDATETIME", "F_ENDDATETIME", "F_LASTSTARTTIMEBYGOODS"}) SetNull(d, f);
              for (const char* f : {"F_TRUNTIMES", "F_ISOVERTIME", "F_LASTTURNTIME", "F_ISWORK", "F_ISOUT", "F_ASSISTANT"})
                SetI(d, f, 0);
            }
          } else {
            SetI(d, "F_ORIGINALINDEX", pos);
          }
        });
      }
    }
  };

  for (const QString& h : headShips) {
    int position = 1;
    auto membersWhere = [&](auto pred) {
      std::vector<const TRow*> out;
      for (const TRow& r : rows)
        if (r.HeadShip == h && pred(r)) out.push_back(&r);
      return out;
    };
    if (!isMoring) {
      // Head ships in this comma list keep their order in the evening combine; the morning
      // branches do not consult it.
      if (RotationCodes::InCommaList(m.Parameters.CombineScheduleDebarHeadShipIDs, h)) continue;
      renumber(membersWhere([](const TRow&) { return true; }), h, false, position);
    } else if (isDynamic && !isReviseSchedule) {
      renumber(membersWhere([](const TRow&) { return true; }), h, true, position);
    } else {
      // The shifts come in start-time order and share one running position: after three
      // technicians on the first shift the second starts at 4. Rows without a shift are numbered
      // last.
      for (const QString& shift : shifts)
        renumber(membersWhere([&](const TRow& r) { return r.Schedule == shift; }), h, true, position);
      renumber(membersWhere([](const TRow& r) { return r.Schedule.isEmpty(); }), h, true, position);
    }
  }
}

// ---- Restart ------------------------------------------------------------

void TWorkerQueueArrange::OverTimeOrder(TAutoWorkerQueueTimeModule& m) {
  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  std::vector<TRow> rows = ReadRows(q);
  // Turns weigh 1000 and the original position breaks ties: 0 turns at position 30 give 1030 and
  // go before 1 turn at position 2 with 2002. This holds while positions stay below 1000.
  std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
    return (a.Turns + 1) * 1000 + a.Original < (b.Turns + 1) * 1000 + b.Original;
  });
  QHash<QString, int> next;
  for (const TRow& r : rows) {
    // A head ship not met before starts at 0 in the hash, so its first technician gets 1.
    const int pos = ++next[r.HeadShip];
    EditRow(q, r.Mark, [&](TClientDataSet& d) { SetI(d, "F_CURRENTINDEX", pos); });
  }
}

void TWorkerQueueArrange::SortQueueBySchedule(TAutoWorkerQueueTimeModule& m) {
  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  // Shifts count from 1 by start time. value() returns 0 for a row without a shift or with one the
  // list does not hold, and the last pass below relies on that 0.
  QHash<QString, int> shiftOrder;
  if (m.cdsSchedule->Active()) {
    TPlainView sv(*m.cdsSchedule, true);
    int k = 0;
    for (m.cdsSchedule->First(); !m.cdsSchedule->Eof(); m.cdsSchedule->Next())
      shiftOrder.insert(S(*m.cdsSchedule, "F_ID"), ++k);
  }
  std::vector<TRow> rows = ReadRows(q);
  std::stable_sort(rows.begin(), rows.end(), [&](const TRow& a, const TRow& b) {
    if (a.HeadShip != b.HeadShip) return a.HeadShip < b.HeadShip;
    const int sa = shiftOrder.value(a.Schedule), sb = shiftOrder.value(b.Schedule);
    if (sa != sb) return sa < sb;
    return a.Current < b.Current;
  });
  QHash<QString, int> number;
  // The passes share the counters in number, so each continues where the one before stopped.
  // Within a head ship, let A be on shift 2, B on shift 1 but wsStop, C without a shift and D on
  // shift 1: the first pass gives D 1 and A 2, the second B 3, the third C 4.
  auto pass = [&](auto pred) {
    for (const TRow& r : rows) {
      // These head ships take part in the sort but are not renumbered, so their rows keep both
      // indexes.
      if (RotationCodes::InCommaList(m.Parameters.DontSortByScheduleHeasShipIds, r.HeadShip)) continue;
      if (!pred(r, shiftOrder.value(r.Schedule))) continue;
      const int n = ++number[r.HeadShip];
      EditRow(q, r.Mark, [&](TClientDataSet& d) {
        SetI(d, "F_ORIGINALINDEX", n);
        SetI(d, "F_CURRENTINDEX", n);
      });
    }
  };
  pass([](const TRow& r, int s) { return r.State != wsStop && s > 0; });
  pass([](const TRow& r, int s) { return r.State == wsStop && s > 0; });
  pass([](const TRow&, int s) { return s == 0; });
}

void TWorkerQueueArrange::StartWorkerQuque(TAutoWorkerQueueTimeModule& m, int startWorkerQueueType,
                                           bool isSortSchedule) {
  // In fixed mode startWorkerQueueType picks the source of the order: 0 makes the current order
  // the new original one, 1 puts the original order back as current. Dynamic mode ignores it and
  // drops the original and last positions.
  TClientDataSet& q = *m.cdsWorkerQueue;
  {
    TPlainView view(q);
    // Must come before the sort by shift, which reads the F_CURRENTINDEX written here to order
    // technicians within one shift.
    if (m.Parameters.IsOverTimeByAptoticQueue) OverTimeOrder(m);
    if (isSortSchedule) SortQueueBySchedule(m);
    for (const TBookmark& mark : Marks(q)) {
      EditRow(q, mark, [&](TClientDataSet& d) {
        if (!m.Dynamic()) {
          if (startWorkerQueueType == 0) SetI(d, "F_ORIGINALINDEX", I(d, "F_CURRENTINDEX"));
          if (startWorkerQueueType == 1) SetI(d, "F_CURRENTINDEX", I(d, "F_ORIGINALINDEX"));
          SetI(d, "F_QUEUESTATE", qsTurn);
        } else {
          SetI(d, "F_ORIGINALINDEX", 0);
          SetI(d, "F_LASTINDEX", 0);
          if (m.ClearAllRecords) {
            SetI(d, "F_QUEUESTATE", qsTurn);
            SetI(d, "F_BEFORESPELLINDEX", 0);
          }
        }
        ResetDay(d);
        // Comes after the copying above, because with type 1 the current index has only just been
        // set.
        SetI(d, "F_NEXTINDEX", I(d, "F_CURRENTINDEX"));
        SetNull(d, "F_ENDDATETIME");
      });
    }
  }
  // Set before the reindex, which then counts former negative positions from 1 like the others;
  // SaveData later passes the flag on as MovesToHistory.
  m.QueueRestarted = true;
  ReindexDynamicQueue(m);
}

// ---- Roster ---------------------------------------------------------------

Variant TWorkerQueueArrange::SchedukeWorkerQueueToDispose(TAutoWorkerQueueTimeModule& m, bool isTomorrow) {
  // Writes the queue's shifts into the roster column of one day. cdsDisposeNew must already hold
  // the month of that same day; Run ensures this by adding the same 24 hours before it loads.
  const TDateTime day = isTomorrow ? m.Now().IncHour(24) : m.Now();
  TClientDataSet& q = *m.cdsWorkerQueue;
  TClientDataSet& d = *m.cdsDisposeNew;
  if (!d.Active()) return Variant::Null();
  TPlainView view(q);
  const QString column = DayColumn(day.Day());
  // New roster rows get the temporary ids -10000, -9999 and so on, which keeps them distinct
  // within this dataset.
  int tempID = -10000;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString worker = S(q, "F_WORKERID");
    const QString shift = S(q, "F_SCHEDULEID");
    if (d.Locate(QStringLiteral("F_WORKID"), Variant(worker))) {
      d.Edit();
    } else {
      d.Append();
      SetS(d, "F_ID", QString::number(tempID++));
      SetS(d, "F_SHOPID", m.ShopID);
      SetS(d, "F_WORKID", worker);
      SetV(d, "F_MONTH", Variant(FirstOfMonth(day)));
    }
    // An empty shift clears the day, so the roster follows the queue and does not keep an older
    // entry.
    if (TField* f = d.FindField(column)) {
      if (shift.isEmpty())
        f->Clear();
      else
        f->SetAsString(shift);
    }
    d.Post();
  }
  // Null means that there is nothing to save or that the roster is closed. Run does not use this
  // value; it hands the dataset itself to SaveData.
  return d.ChangeCount() > 0 ? d.Delta() : Variant::Null();
}

// ---- Turn zeroing ---------------------------------------------------------

void TWorkerQueueArrange::AppendZeroTurn(TAutoWorkerQueueTimeModule& m, const QString& workerID,
                                         const QString& headShipID, int turns, const QString& remark,
                                         const QString& causation) {
  // Books the zeroing as a counter-entry and leaves the queue's own counter alone: 5 turns are
  // entered as -5, in the statistics and in the log text. Both rows carry the same time, and
  // ResetStatisticsAndLog must have opened both datasets before.
  const TDateTime now = m.Now();
  TClientDataSet& s = *m.cdsWorkerQueueStatistics;
  s.Append();
  SetS(s, "F_ID", m.Sources.NewStringID ? m.Sources.NewStringID(60) : QString());
  SetS(s, "F_SHOPID", m.ShopID);
  SetS(s, "F_USERID", m.UserName);
  SetS(s, "F_WORKERID", workerID);
  SetS(s, "F_HEADSHIPID", headShipID);
  SetV(s, "F_DATETIME", Variant(now));
  SetI(s, "F_QUEUESTATE", 0);
  SetI(s, "F_GOODSFULLTIME", 0);
  SetS(s, "F_TYPE", QStringLiteral("清零"));
  SetS(s, "F_TYPE_REPORT", QStringLiteral("清零"));
  SetI(s, "F_TURNTIME", -turns);
  SetS(s, "F_REMARK", remark);
  s.Post();
  TClientDataSet& l = *m.cdsWorkerQueueLog;
  l.Append();
  SetV(l, "F_DATETIME", Variant(now));
  SetS(l, "F_OPERATION", QStringLiteral("清零"));
  SetS(l, "F_USERNAME", m.UserName);
  SetS(l, "F_SHOPID", m.ShopID);
  SetS(l, "F_REMARK", QStringLiteral("员工:[") + workerID + QStringLiteral("] 进行清零操作 轮数:") +
                          QString::number(-turns));
  SetS(l, "F_WORKERID", workerID);
  SetS(l, "F_CAUSATION", causation);
  l.Post();
}

void TWorkerQueueArrange::WorkerQueueStatisticsTZero(TAutoWorkerQueueTimeModule& m, const QString& aHeadShipNames) {
  if (aHeadShipNames.isEmpty()) return;
  QString names = aHeadShipNames;
  // Colons, semicolons and digits become commas, which strips ids from the text: "3:AB;4:CD" turns
  // into ",,AB,,,CD" and yields AB and CD. The match below is against F_HEADSHIPNAME.
  names.replace(QRegularExpression(QStringLiteral("[:;0-9]")), QStringLiteral(","));
  const QStringList list = names.split(u',');
  // This dataset was loaded at the start and is not renumbered, so it still holds the turn counts
  // after StartWorkerQuque has zeroed F_TRUNTIMES in cdsWorkerQueue.
  TClientDataSet& v = *m.cdsVWorkerQueue;
  if (!v.Active()) return;
  TPlainView view(v);
  for (v.First(); !v.Eof(); v.Next()) {
    const int n = I(v, "F_TRUNTIMES");
    if (n == 0 || !list.contains(S(v, "F_HEADSHIPNAME"))) continue;
    const TBookmark mark = v.GetBookmark();
    AppendZeroTurn(m, S(v, "F_WORKERID"), S(v, "F_HEADSHIPID"), n, QStringLiteral("自动整理"),
                   QStringLiteral("自动整理班次时轮数清零操作"));
    v.GotoBookmark(mark);
  }
}

// ---- Index list -----------------------------------------------------------

void TWorkerQueueArrange::ReindexDynamicQueue(TAutoWorkerQueueTimeModule& m) {
  // The structure is rebuilt even if nothing gets listed, so the dataset is open and free of
  // entries from an earlier call. In fixed mode it is left that way.
  TClientDataSet& x = *m.cdsWorkerIndex;
  x.Close();
  x.FieldDefs().Clear();
  x.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftWideString, 10);
  x.FieldDefs().Add(QStringLiteral("F_HEADSHIPID"), ftWideString, 10);
  x.FieldDefs().Add(QStringLiteral("F_FIELDNAME"), ftWideString, 30);
  x.FieldDefs().Add(QStringLiteral("F_INDEX"), ftInteger);
  x.FieldDefs().Add(QStringLiteral("F_ISVISIBLEINDEX"), ftInteger);
  x.FieldDefs().Add(QStringLiteral("F_STATE"), ftWideString, 20);
  x.FieldDefs().Add(QStringLiteral("F_CURINDEX"), ftInteger);
  x.CreateDataSet();
  if (!m.Dynamic() || !m.cdsWorkerQueue->Active()) return;

  QHash<QString, bool> changeModel;
  if (m.cdsHeadShipTmp->Active()) {
    TPlainView hv(*m.cdsHeadShipTmp);
    for (m.cdsHeadShipTmp->First(); !m.cdsHeadShipTmp->Eof(); m.cdsHeadShipTmp->Next())
      changeModel.insert(S(*m.cdsHeadShipTmp, "F_ID"), I(*m.cdsHeadShipTmp, "F_ISCHANGEMODEL") == 1);
  }
  struct TEntry {
    QString Worker, HeadShip, Field, State;
    int Index = 0, Visible = 0, Cur = 0;
  };
  std::vector<TEntry> entries;
  {
    TPlainView view(*m.cdsWorkerQueue);
    for (const TRow& r : ReadRows(*m.cdsWorkerQueue)) {
      const QString group = RotationCodes::StateGroup(r.State, r.OverTime, r.Schedule, changeModel.value(r.HeadShip),
                                                      m.Parameters.IsAttendanceJoinWorkerQueue,
                                                      m.Parameters.SchduleChangeModel);
      auto add = [&](const char* field, int value, int visible) {
        entries.push_back({r.Worker, r.HeadShip, QLatin1String(field), group, value, visible, 0});
      };
      // One technician can hold several places in line. The next position is listed in each state,
      // the last one unless he is wsStop, and the original and before-spell ones only if he is
      // neither wsStop nor wsWork. A 0 in those three means no place.
      add("F_NEXTINDEX", r.Next, 1);
      if (r.State == wsStop) continue;
      if (r.Last != 0) add("F_LASTINDEX", r.Last, 0);
      if (r.State == wsWork) continue;
      if (r.Original != 0) add("F_ORIGINALINDEX", r.Original, 0);
      if (r.BeforeSpell != 0) add("F_BEFORESPELLINDEX", r.BeforeSpell, 0);
    }
  }
  QStringList headShips;
  if (m.cdsHeadShipTmp->Active()) {
    TPlainView hv(*m.cdsHeadShipTmp);
    for (m.cdsHeadShipTmp->First(); !m.cdsHeadShipTmp->Eof(); m.cdsHeadShipTmp->Next())
      headShips << S(*m.cdsHeadShipTmp, "F_ID");
  }
  // Head ships that occur in the queue but not in the head-ship list are added, so that their
  // entries get a rank too.
  for (const TEntry& e : entries)
    if (!headShips.contains(e.HeadShip)) headShips << e.HeadShip;
  for (const QString& h : headShips) {
    // Holds pointers into entries, so that vector must not grow while they are in use.
    std::vector<TEntry*> of;
    for (TEntry& e : entries)
      if (e.HeadShip == h) of.push_back(&e);
    std::stable_sort(of.begin(), of.end(), [](const TEntry* a, const TEntry* b) { return a->Index < b->Index; });
    int t = 0, negative = -100;
    for (TEntry* e : of) {
      ++t;
      // Ranks run from 1 without gaps. Before a restart, with DynamicQueueType 0, negative
      // positions get numbers from -100 upward while t still counts them: -5, -2, 3 and 7 become
      // -100, -99, 3 and 4. After a restart the same four become 1 to 4.
      e->Cur = (!m.QueueRestarted && m.Parameters.DynamicQueueType == 0 && e->Index < 0) ? negative++ : t;
    }
  }
  for (const TEntry& e : entries)
    x.AppendRecord({Variant(e.Worker), Variant(e.HeadShip), Variant(e.Field), Variant(e.Index), Variant(e.Visible),
                    Variant(e.State), Variant(e.Cur)});
  // Makes the rows just appended count as loaded data and not as pending inserts.
  x.MergeChangeLog();
}

void TWorkerQueueArrange::ApplyWorkerIndexList(TAutoWorkerQueueTimeModule& m, TClientDataSet& queue) {
  // Does nothing in fixed mode, so SaveData can attach it without asking for the queue type.
  if (!m.Dynamic() || !queue.Active() || !m.cdsWorkerIndex->Active()) return;
  QHash<QString, std::vector<std::pair<QString, int>>> byRow;
  TClientDataSet& x = *m.cdsWorkerIndex;
  {
    TPlainView xv(x);
    for (x.First(); !x.Eof(); x.Next())
      byRow[Key(S(x, "F_WORKERID"), S(x, "F_HEADSHIPID"))].push_back({S(x, "F_FIELDNAME"), I(x, "F_CURINDEX")});
  }
  TPlainView view(queue);
  for (const TBookmark& mark : Marks(queue)) {
    EditRow(queue, mark, [&](TClientDataSet& d) {
      // Zeroed first, so a position without an entry in the list ends as 0. The values come from
      // the list and not from the row, so applying the same list again at the save, after a
      // combine has done so, gives the same result.
      for (const char* f : {"F_ORIGINALINDEX", "F_LASTINDEX", "F_NEXTINDEX", "F_BEFORESPELLINDEX", "F_ASSISTANT"})
        SetI(d, f, 0);
      for (const auto& [field, value] : byRow.value(Key(S(d, "F_WORKERID"), S(d, "F_HEADSHIPID")))) {
        if (TField* f = d.FindField(field)) f->SetAsInteger(value);
      }
    });
  }
}

// ---- Save -----------------------------------------------------------------

TWorkerQueueArrange::TSaveOutcome TWorkerQueueArrange::SaveData(TAutoWorkerQueueTimeModule& m,
                                                                TClientDataSet* disposeNew, bool byLastDayCount) {
  TWorkerQueueSaveRequest r;
  r.ShopID = m.ShopID;
  r.WorkerQueueType = m.Parameters.WorkerQueueType;
  // The previous-day order and a save by last day's counts send the positions as they stand in the
  // queue, without passing through the index list.
  const bool writeIndexes = !m.PreviousDayOrder && !byLastDayCount;
  // False, and so a merge, takes three things together: indexes are written, the queue is dynamic
  // and it was not restarted. A fixed or restarted queue gives true.
  r.ByLastDayCount = !(writeIndexes && m.Dynamic() && !m.QueueRestarted);  // no merge
  if (writeIndexes) r.PrepareRows = [&m](TClientDataSet& rows) { ApplyWorkerIndexList(m, rows); };
  r.MovesToHistory = m.QueueRestarted;
  r.ClearAllRecord = m.ClearAllRecords;
  r.QueueStartTime = m.Window.StartTime;
  r.QueueEndTime = m.Window.EndTime;
  // These are plain pointers and m keeps the ownership. Closed statistics or log datasets go as
  // null, and so does disposeNew when the roster is not to be saved.
  r.Queue = m.cdsWorkerQueue.get();
  r.Loaded = m.Dynamic() ? m.cdsWorkerQueueOriginal.get() : nullptr;
  r.Statistics = m.cdsWorkerQueueStatistics->Active() ? m.cdsWorkerQueueStatistics.get() : nullptr;
  r.Log = m.cdsWorkerQueueLog->Active() ? m.cdsWorkerQueueLog.get() : nullptr;
  r.Dispose = disposeNew;
  r.ProgramFolder = m.ProgramFolder;
  r.Now = m.Now();
  const TWorkerQueueSaveResult res = SaveWorkerQueue(r);
  TSaveOutcome out;
  out.Saved = res.Saved();
  out.ChangedElsewhere = res.Outcome == TWorkerQueueSaveOutcome::ChangedElsewhere;
  out.NothingToSave = res.Outcome == TWorkerQueueSaveOutcome::NoChanges;
  out.Message = res.Message;
  return out;
}

// ---- Run ------------------------------------------------------------------

TArrangeResult TWorkerQueueArrange::Run(TClientDataSet& cdsOption, TAutoWorkerQueueTimeModule& m) {
  // A module can be used for more than one run, and flags left from an earlier one would steer the
  // combine and the save.
  m.ClearAllRecords = m.NamedAddedOrder = m.QueueRestarted = m.PreviousDayOrder = false;
  const TDateTime now = m.Now();
  const TDateTime businessDate = m.Window.BusinessDate(now);
  m.ResetStatisticsAndLog();
  m.cdsYesterDayNamed->Close();
  m.cdsYesterdayAdd->Close();
  // Comes before the queue, because LoadArrangeQueue also reindexes and reads cdsHeadShipTmp for
  // that.
  LoadHeadShipsAndSchedules(m);
  LoadArrangeQueue(m);

  auto flag = [&](const char* f) { return I(cdsOption, f) == 1; };
  const QString mode = S(cdsOption, "F_WORKERQUEUETYPE");
  // Has to be known before the arrangement, which decides by it whether queue states are reset.
  m.ClearAllRecords = flag("F_IsClearAllRecord");
  const bool tomorrow = flag("F_IsTomorrow");
  const TDateTime day = tomorrow ? now.IncHour(24) : now;
  LoadDispose(m, *m.cdsDispose, day);
  LoadDispose(m, *m.cdsDisposeNew, day);
  if (flag("F_IsCheckSchedule")) DisposeWorkerQueue(m, day.Day());

  const bool bySchedule = flag("F_IsBySchedule");
  const QStringList& modes = ModeTexts();
  // A mode text that matches no entry leaves the order alone, yet the roster, zeroing and save
  // steps below still run.
  if (mode == modes[5] || mode == modes[6]) {
    RefreshWorkerQueueByTime(m, businessDate);
    CombineWorkerQuque(m, mode == modes[5], bySchedule, flag("F_FILTEROVERTIME"), false);
  } else if (mode == modes[4]) {
    RefreshWorkerQueueByTime(m, businessDate);
    m.cdsYesterDayNamed->Close();
    m.cdsYesterdayAdd->Close();
    // Set before the combine, which loads the named and added counts and sorts by them only under
    // this flag.
    m.NamedAddedOrder = true;
    CombineWorkerQuque(m, true, bySchedule, false, true);
  } else if (mode == modes[3]) {
    CombineWorkerQuque(m, true, bySchedule, false, true);
  } else if (mode == modes[0]) {
    // Makes SaveData leave out the index list. The states are brought up to date for the day
    // before, unlike in the other two restart modes.
    m.PreviousDayOrder = true;
    RefreshWorkerQueueByTime(m, businessDate.IncDay(-1));
    StartWorkerQuque(m, 0, false);
  } else if (mode == modes[1]) {
    RefreshWorkerQueueByTime(m, businessDate);
    StartWorkerQuque(m, 1, false);
  } else if (mode == modes[2]) {
    RefreshWorkerQueueByTime(m, businessDate);
    StartWorkerQuque(m, 0, false);
  }

  // Runs after the arrangement, so the roster gets the shifts as the queue now holds them.
  if (flag("F_ISScheduleToDispose")) SchedukeWorkerQueueToDispose(m, tomorrow);
  // Must come before the save, which takes the statistics and log rows added here along with the
  // queue.
  WorkerQueueStatisticsTZero(m, S(cdsOption, "F_ZEROCLEARINGHEADSHIPIDS"));
  const TSaveOutcome saved =
      SaveData(m, flag("F_ISScheduleToDispose") ? m.cdsDisposeNew.get() : nullptr, false);

  TArrangeResult result;
  // Having nothing to save counts as done, with an empty message.
  if (saved.Saved || saved.NothingToSave) {
    result.Done = true;
    // A saved queue is done even when its change file failed; the message
    // still goes to the log.
    if (saved.Saved && saved.Message != QStringLiteral("恭喜保存排钟信息成功！"))
      result.Message = QStringLiteral("自动整理保存失败:") + saved.Message;
  } else {
    result.Message = QStringLiteral("自动整理保存失败:") + saved.Message;
  }
  return result;
}
