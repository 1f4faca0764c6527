/*
 * Matches waiting consumption lines with technicians from the queue, working on loaded datasets.
 * Build lists the waiting lines with the technician who would come next for each;
 * CollectDispatchLines copies up to ten of those rows into a table with the columns TPrePick::Run
 * reads, and Run writes a technician into each line it can fill. Build and NextWorker share
 * ReadQueue and WorkerFits but order and filter the candidates by their own rules. Build takes
 * remaining times from the queue or from the cost texts of the lines, so those texts have to be
 * computed first.
 */
#include "roomboard/prior_queue.h"

#include <algorithm>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/board_fields.h"
#include "rotation/queue/worker_queue_codes.h"

using namespace BoardFields;

namespace PriorQueue {

namespace {

bool IsAskWord(const QString& w) { return w == u"男" || w == u"女" || w == u"随意"; }

// What a line asks for: the technician slot holds the word until a
// technician is dispatched.
QString AskedWord(TClientDataSet* lines) {
  // An ask word in the shown column wins. Otherwise F_WORKERID comes back as it is, perhaps a real
  // technician, so callers test the result with IsAskWord.
  const QString shown = Text(lines, QStringLiteral("F_ShowWORKERID"));
  return IsAskWord(shown) ? shown : Text(lines, QStringLiteral("F_WORKERID"));
}

// A queue row copied out of the dataset, so that candidates can be sorted and compared without
// moving its cursor. RemainSecond 0 means that no remaining time is known.
struct TCandidate {
  QString WorkerID, ShowID, Sex, HeadShipID, State;
  int Index = 0, RemainSecond = 0;
  bool OverTime = false;
};

std::vector<TCandidate> ReadQueue(TClientDataSet* queue, const QHash<QString, int>& remain) {
  std::vector<TCandidate> out;
  const bool ownRemain = IsOpen(queue) && queue->FindField(QStringLiteral("F_REMAINSECOND"));
  EachRow(queue, [&] {
    TCandidate c;
    c.WorkerID = Text(queue, QStringLiteral("F_WORKERID"));
    c.ShowID = Text(queue, QStringLiteral("F_SHOWWORKERID"));
    c.Sex = Text(queue, QStringLiteral("F_SEX"));
    c.HeadShipID = Text(queue, QStringLiteral("F_HEADSHIPID"));
    c.State = Text(queue, QStringLiteral("F_WORKERSTATE"));
    c.Index = Int(queue, QStringLiteral("F_CURRENTINDEX"));
    c.OverTime = Int(queue, QStringLiteral("F_ISOVERTIME")) == 1;
    c.RemainSecond = ownRemain ? Int(queue, QStringLiteral("F_REMAINSECOND")) : 0;
    // A zero in the queue's own column falls back to the map: own 0 with 1500 in the map gives
    // 1500, own 600 stays 600.
    if (c.RemainSecond == 0) c.RemainSecond = remain.value(c.WorkerID, 0);
    out.push_back(c);
  });
  return out;
}

// A reservation may name the technician by id or by shown number. Blank names are skipped, or they
// would match a candidate without a shown number. No date is tested here, so destine must already
// be limited to the day.
bool HasReservationToday(TClientDataSet* destine, const TCandidate& c) {
  if (!IsOpen(destine)) return false;
  bool found = false;
  EachRow(destine, [&] {
    const QString w = Text(destine, QStringLiteral("F_WORKERID"));
    if (!w.isEmpty() && (w == c.WorkerID || w == c.ShowID)) found = true;
  });
  return found;
}

// Keeps the first match and ignores later duplicates. An empty value, a closed table and an
// unknown key give an empty string, which toInt in the trait lookups turns into 0.
QString PriorLookup(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  if (!IsOpen(ds) || value.isEmpty()) return QString();
  QString out;
  bool found = false;
  EachRow(ds, [&] {
    if (!found && Text(ds, key) == value) {
      out = Text(ds, result);
      found = true;
    }
  });
  return out;
}

void SetDate(TClientDataSet* ds, const QString& name, const std::optional<TDateTime>& t) {
  if (TField* f = ds->FindField(name); f && t) f->SetAsDateTime(*t);
}

void SetNumber(TClientDataSet* ds, const QString& name, double v) {
  if (TField* f = ds->FindField(name)) f->SetAsVariant(Variant(v));
}

}  // namespace

// Traits are bit sets. Item trait 4 and level 1 give 5 with byLevel, 4 without it. An unknown item
// counts as 0.
int LineTrait(TClientDataSet* goods, const QString& goodsID, int level, bool byLevel) {
  int trait = 0;
  if (IsOpen(goods) && !goodsID.isEmpty()) trait = PriorLookup(goods, QStringLiteral("F_ID"), goodsID, QStringLiteral("F_HEADSHIPTRAIT")).toInt();
  if (byLevel) trait |= level;
  return trait;
}

// Every required bit must be present: trait 5 accepts a technician with 7 and rejects one with 4.
// A trait of 0 demands nothing, while a technician not in the list counts as 0 and fails any
// positive trait.
bool WorkerFits(TClientDataSet* workers, const QString& workerID, int trait) {
  if (trait <= 0) return true;
  const int own = PriorLookup(workers, QStringLiteral("F_ARCHIVESID"), workerID, QStringLiteral("F_HEADSHIPTRAIT")).toInt();
  return (own & trait) == trait;
}

QHash<QString, int> RemainSecondsByWorker(TClientDataSet* lines) {
  QHash<QString, int> out;
  EachRow(lines, [&] {
    const QString worker = Text(lines, QStringLiteral("F_WORKERID"));
    if (worker.isEmpty() || IsAskWord(worker) || !Date(lines, QStringLiteral("F_STARTDATETIME")) ||
        Date(lines, QStringLiteral("F_ENDDATETIME")))
      return;
    QString text = Text(lines, QStringLiteral("F_WORKERCOSTTIMES"));
    if (text.isEmpty()) text = Text(lines, QStringLiteral("F_CostTimes"));
    // The marker has to go before the number can be read: "12.5催" becomes 12.5 minutes, 750
    // seconds. A value below zero counts as 0, and of several running jobs of one technician the
    // longest decides.
    text.remove(QStringLiteral("催")).remove(QStringLiteral("完成"));
    bool ok = false;
    const double minutes = text.trimmed().toDouble(&ok);
    if (!ok) return;
    const int seconds = std::max(0, int(minutes * 60));
    out[worker] = std::max(out.value(worker, 0), seconds);
  });
  return out;
}

void CreateStructure(TClientDataSet& out) {
  out.Close();
  out.FieldDefs().Clear();
  out.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 50, true);
  for (const char* f : {"F_CONSUMEWORKERID", "F_RECEIVEID", "F_PRIORWORKERID", "F_HEADSHIPID", "f_headshipname"})
    out.FieldDefs().Add(QLatin1String(f), ftString, 50);
  for (const char* f : {"F_HANDBRANDID", "F_ROOMID", "F_ROOMSHOWID", "F_WORKERID", "HandbrandShowID"})
    out.FieldDefs().Add(QLatin1String(f), ftString, 10);
  out.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
  out.FieldDefs().Add(QStringLiteral("F_GOODSID"), ftString, 30);
  out.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
  out.FieldDefs().Add(QStringLiteral("F_PRIORCOSTTIME"), ftFloat);
  for (const char* f : {"F_WALKTHROUGHINDEX", "F_SEQUENCEINDEX", "F_ISSTOPWALKTHROUGH", "F_WAITINGMINITES", "F_HEADSHIPLEVEL"})
    out.FieldDefs().Add(QLatin1String(f), ftInteger);
  out.CreateDataSet();
}

// Leaves out open and empty when there are no open lines. Lines are served greedily in walkthrough
// order: each takes the first fitting candidate, and taken keeps that technician from later lines.
void Build(const TBuildSources& s, TClientDataSet& out) {
  CreateStructure(out);
  TClientDataSet* lines = s.Lines;
  if (!IsOpen(lines)) return;
  // The waiting lines in walkthrough order (entry order among equals).
  struct TLine {
    int Walkthrough, Order;
    TBookmark Mark;
  };
  std::vector<TLine> waiting;
  int order = 0;
  const QString filter = lines->Filter();
  const bool filtered = lines->Filtered();
  // Lifted so that waiting lines and running jobs hidden by the filter count too. It comes back
  // only after the last GotoBookmark, as it could hide bookmarked rows.
  lines->SetFiltered(false);
  EachRow(lines, [&] {
    ++order;
    if (IsAskWord(AskedWord(lines))) waiting.push_back({Int(lines, QStringLiteral("F_WALKTHROUGHINDEX")), order, lines->GetBookmark()});
  });
  std::stable_sort(waiting.begin(), waiting.end(), [](const TLine& a, const TLine& b) { return a.Walkthrough < b.Walkthrough; });

  // Candidates by the remaining time of their running job, those without
  // one first, then by position.
  std::vector<TCandidate> queue = ReadQueue(s.Queue, RemainSecondsByWorker(lines));
  std::stable_sort(queue.begin(), queue.end(), [](const TCandidate& a, const TCandidate& b) {
    return a.RemainSecond != b.RemainSecond ? a.RemainSecond < b.RemainSecond : a.Index < b.Index;
  });
  const bool overTimeRule = !s.FilterBoard && s.StopAutoByOverTime;
  QStringList taken;
  int k = 0;
  for (const TLine& l : waiting) {
    lines->GotoBookmark(l.Mark);
    ++k;
    const QString asked = AskedWord(lines);
    const QString headShip = Text(lines, QStringLiteral("F_HEADSHIPID"));
    const int level = Int(lines, QStringLiteral("F_HEADSHIPLEVEL"));
    const int trait = LineTrait(s.Goods, Text(lines, QStringLiteral("F_GOODSID")), level, s.ByLevel);
    const QString receive = Text(lines, QStringLiteral("F_RECEIVEID"));
    const TCandidate* pick = nullptr;
    for (const TCandidate& c : queue) {
      if (c.HeadShipID != headShip) continue;
      if (asked != u"随意" && c.Sex != asked) continue;
      // With the overtime rule a candidate needs state 1 or 2 and no overtime mark; without it
      // state 5 is admitted as well and overtime is ignored.
      if (overTimeRule ? (c.OverTime || (c.State != u"1" && c.State != u"2"))
                       : (c.State != u"1" && c.State != u"5" && c.State != u"2"))
        continue;
      if (taken.contains(c.WorkerID) || HasReservationToday(s.DayDestine, c) || !WorkerFits(s.Workers, c.WorkerID, trait))
        continue;
      if (s.IsExcluded && s.IsExcluded(receive, c.WorkerID)) continue;
      pick = &c;
      break;
    }
    const QString headShipName = PriorLookup(s.HeadShips, QStringLiteral("F_ID"), headShip, QStringLiteral("F_NAME"));
    // Leaves before the pick is entered in taken, so the technician stays free for the next line.
    // k has already moved on, so F_SEQUENCEINDEX then has a gap, as in 1, 3.
    if (headShipName.isEmpty()) continue;
    out.Append();
    for (const char* f : {"F_ID", "F_CONSUMEWORKERID", "F_RECEIVEID", "F_HANDBRANDID", "F_ROOMID", "F_ROOMSHOWID", "F_NAME",
                          "F_HEADSHIPID", "F_GOODSID"})
      Set(&out, QLatin1String(f), Text(lines, QLatin1String(f)));
    Set(&out, QStringLiteral("F_WORKERID"), asked);
    Set(&out, QStringLiteral("f_headshipname"), headShipName);
    Set(&out, QStringLiteral("HandbrandShowID"), Text(lines, QStringLiteral("F_HANDBRANDSHOWID")));
    const std::optional<TDateTime> entered = Date(lines, QStringLiteral("F_ENTERDATETIME"));
    SetDate(&out, QStringLiteral("F_ENTERDATETIME"), entered);
    SetInt(&out, QStringLiteral("F_WALKTHROUGHINDEX"), l.Walkthrough);
    SetInt(&out, QStringLiteral("F_SEQUENCEINDEX"), k);
    SetInt(&out, QStringLiteral("F_ISSTOPWALKTHROUGH"), Int(lines, QStringLiteral("F_ISSTOPWALKTHROUGH")));
    SetInt(&out, QStringLiteral("F_HEADSHIPLEVEL"), level);
    // A line without a fitting technician is still listed, with the technician, remaining time and
    // waiting minutes left null.
    if (pick) {
      taken << pick->WorkerID;
      // The number shown: the queue's, else the technician list's.
      QString shown = pick->ShowID;
      if (shown.isEmpty()) shown = PriorLookup(s.Workers, QStringLiteral("F_ARCHIVESID"), pick->WorkerID, QStringLiteral("F_ID"));
      Set(&out, QStringLiteral("F_PRIORWORKERID"), shown.isEmpty() ? pick->WorkerID : shown);
      // Seconds to minutes, rounded to two decimals: 100 seconds give 166.67, with the half
      // 167.17, cut to 167, so 1.67.
      SetNumber(&out, QStringLiteral("F_PRIORCOSTTIME"), int(pick->RemainSecond / 60.0 * 100 + 0.5) / 100.0);
      if (entered) SetInt(&out, QStringLiteral("F_WAITINGMINITES"), int(TDateTime::MinutesBetween(*entered, s.Now)));
    }
    out.Post();
  }
  lines->SetFilter(filter);
  lines->SetFiltered(filtered);
  out.First();
}

QString DispatchTypeCaption(int type) {
  switch (type) {
    case 0: return QStringLiteral("单个派工");
    case 1: return QStringLiteral("按顺序派工");
    case 2: return QStringLiteral("按职务派工");
    case 3: return QStringLiteral("按房间派工");
    default: return QString();
  }
}

// value is an F_ID for type 0, a headship name (not its id) for type 2 and a room id for type 3;
// type 1 ignores it. With prior closed, out is still created and stays empty.
void CollectDispatchLines(TClientDataSet& prior, int type, const QString& value, bool useWalkthrough, TClientDataSet& out) {
  out.Close();
  out.FieldDefs().Clear();
  out.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 50, true);
  for (const char* f : {"F_CONSUMEWORKERID", "F_NAME", "F_HANDBRANDID", "F_ROOMID", "F_WORKERID", "f_headshipname", "F_SEX",
                        "F_HEADSHIPID", "F_GOODSID"})
    out.FieldDefs().Add(QLatin1String(f), ftString, 100);
  for (const char* f : {"F_ISNAMED", "F_WALKTHROUGHINDEX", "F_HEADSHIPLEVEL"}) out.FieldDefs().Add(QLatin1String(f), ftInteger);
  out.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
  out.CreateDataSet();
  if (!IsOpen(&prior)) return;
  struct TRow {
    int Walkthrough;
    TDateTime Enter;
    TBookmark Mark;
  };
  std::vector<TRow> rows;
  const QString key = type == 0 ? QStringLiteral("F_ID") : type == 2 ? QStringLiteral("f_headshipname") : QStringLiteral("F_ROOMID");
  EachRow(&prior, [&] {
    // The limit of ten counts matches in prior's own order, before the sort: an eleventh match is
    // left out even if it entered earliest.
    if (rows.size() >= 10 || (type != 1 && Text(&prior, key) != value)) return;
    rows.push_back({Int(&prior, QStringLiteral("F_WALKTHROUGHINDEX")),
                    Date(&prior, QStringLiteral("F_ENTERDATETIME")).value_or(TDateTime()), prior.GetBookmark()});
  });
  std::stable_sort(rows.begin(), rows.end(), [&](const TRow& a, const TRow& b) {
    return useWalkthrough ? a.Walkthrough < b.Walkthrough : a.Enter < b.Enter;
  });
  const TBookmark here = prior.GetBookmark();
  for (const TRow& r : rows) {
    prior.GotoBookmark(r.Mark);
    out.Append();
    for (const char* f : {"F_ID", "F_CONSUMEWORKERID", "F_NAME", "F_HANDBRANDID", "F_ROOMID", "f_headshipname", "F_HEADSHIPID",
                          "F_GOODSID"})
      Set(&out, QLatin1String(f), Text(&prior, QLatin1String(f)));
    // prior keeps the asked word in F_WORKERID. Here it moves to F_SEX and F_WORKERID stays null,
    // the slot TPrePick::Run fills.
    Set(&out, QStringLiteral("F_SEX"), Text(&prior, QStringLiteral("F_WORKERID")));
    SetInt(&out, QStringLiteral("F_ISNAMED"), 0);
    SetInt(&out, QStringLiteral("F_WALKTHROUGHINDEX"), r.Walkthrough);
    SetInt(&out, QStringLiteral("F_HEADSHIPLEVEL"), Int(&prior, QStringLiteral("F_HEADSHIPLEVEL")));
    SetDate(&out, QStringLiteral("F_ENTERDATETIME"), Date(&prior, QStringLiteral("F_ENTERDATETIME")));
    out.Post();
  }
  if (here.IsValid() && prior.BookmarkValid(here)) prior.GotoBookmark(here);
  out.First();
}

// Returns the first candidate that passes every test, or the technician the room rule puts in that
// place; empty when nobody fits. FChosen carries the choice over to the next call of the run.
QString TPrePick::NextWorker(const QString& headShip, const QString& sex, int trait, const QString& room,
                             const QString& consumeWorker) {
  const TPickSources& s = FSources;
  std::vector<TCandidate> queue = ReadQueue(s.DynamicQueue ? s.Dynamic : s.Queue, {});
  if (s.DynamicQueue) {
    std::stable_sort(queue.begin(), queue.end(), [](const TCandidate& a, const TCandidate& b) { return a.Index < b.Index; });
  } else {
    // States are compared as text, so state 1 comes before 5 whatever the positions: 5 at position
    // 1 goes after 1 at position 4.
    std::stable_sort(queue.begin(), queue.end(), [](const TCandidate& a, const TCandidate& b) {
      return a.State != b.State ? a.State < b.State : a.Index < b.Index;
    });
  }
  const bool overTimeRule = !s.FilterBoard && s.StopAutoByOverTime;
  const bool single = RotationCodes::InCommaList(s.RoomSingleHeadShip, headShip);
  const QString roomKey = room + QLatin1Char('|') + headShip;
  for (const TCandidate& c : queue) {
    if (c.HeadShipID != headShip) continue;
    if (!s.DynamicQueue &&
        (overTimeRule ? (c.State != u"1" || c.OverTime) : (c.State != u"1" && c.State != u"5")))
      continue;
    // Under the room rule a technician already chosen may come up again, since one person serves
    // several lines of the same room.
    if (!(s.IsRoomSingleHeadShip && single) && FChosen.contains(c.WorkerID)) continue;
    if (!WorkerFits(s.Workers, c.WorkerID, trait)) continue;
    if (!sex.isEmpty() && sex != u"随意" && c.Sex != sex) continue;
    if (s.IsExcluded && s.IsExcluded(consumeWorker, c.WorkerID)) continue;
    // The one-technician-per-room rule: the room's technician of the
    // headship (on the server, or chosen earlier in this run) serves it.
    QString result = c.WorkerID;
    TPickSources::TRoomRule rule;
    // rule starts with this run's earlier choice for the room and headship; after a positive
    // answer the technician it holds wins. Otherwise the first line of a room sets the choice: if
    // that was A, a later line that stops at candidate B still gets A.
    rule.WorkerID = FSingle.value(roomKey);
    const bool has = s.RoomHasHeadShipWorker && s.RoomHasHeadShipWorker(room, c.WorkerID, headShip, rule);
    const bool ruleOn = s.IsRoomSingleHeadShip && single;
    if (has && !rule.WorkerID.isEmpty())
      result = rule.WorkerID;
    else if (ruleOn && FSingle.contains(roomKey))
      result = FSingle.value(roomKey);
    else if (ruleOn)
      FSingle.insert(roomKey, c.WorkerID);
    // Records who will serve, not the candidate: if the room's technician replaced c, c remains
    // available.
    FChosen << result;
    return result;
  }
  return QString();
}

void CreateSelectStructure(TClientDataSet& select) {
  select.Close();
  select.FieldDefs().Clear();
  for (const char* f : {"F_WORKERID", "F_HEADSHIPID", "F_SEX", "F_CONSUMEWORKERID"})
    select.FieldDefs().Add(QLatin1String(f), ftString, 50);
  for (const char* f : {"F_ISNAMED", "F_ISAUTO"}) select.FieldDefs().Add(QLatin1String(f), ftInteger);
  select.CreateDataSet();
}

void TPrePick::Run(TClientDataSet& lines, TClientDataSet& select) {
  CreateSelectStructure(select);
  if (!IsOpen(&lines) || lines.RecordCount() == 0) return;
  // Choices hold for one run; left over, they would bar the technicians picked last time.
  FChosen.clear();
  FSingle.clear();
  // The lines that ask for a sex first, then those that ask for nothing.
  for (const bool asking : {true, false}) {
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const QString sex = Text(&lines, QStringLiteral("F_SEX"));
      // 随意 is not empty, so it is served in the first pass too. The second pass leaves alone lines
      // that already have a technician.
      if (asking ? sex.isEmpty() : (!sex.isEmpty() || !Text(&lines, QStringLiteral("F_WORKERID")).isEmpty())) continue;
      const int trait = LineTrait(FSources.Goods, Text(&lines, QStringLiteral("F_GOODSID")),
                                  Int(&lines, QStringLiteral("F_HEADSHIPLEVEL")), FSources.ByLevel);
      const QString headShip = Text(&lines, QStringLiteral("F_HEADSHIPID"));
      const QString id = NextWorker(headShip, sex, trait, Text(&lines, QStringLiteral("F_ROOMID")),
                                    Text(&lines, QStringLiteral("F_CONSUMEWORKERID")));
      if (id.isEmpty() && asking) continue;
      lines.Edit();
      // The line gets the shown number where ShowID is supplied, while select below keeps the id
      // itself.
      Set(&lines, QStringLiteral("F_WORKERID"), id.isEmpty() ? QString() : (FSources.ShowID ? FSources.ShowID(id) : id));
      lines.Post();
      if (id.isEmpty()) continue;
      select.Append();
      Set(&select, QStringLiteral("F_WORKERID"), id);
      Set(&select, QStringLiteral("F_HEADSHIPID"), headShip);
      Set(&select, QStringLiteral("F_SEX"), sex);
      Set(&select, QStringLiteral("F_CONSUMEWORKERID"), Text(&lines, QStringLiteral("F_CONSUMEWORKERID")));
      SetInt(&select, QStringLiteral("F_ISNAMED"), 0);
      SetInt(&select, QStringLiteral("F_ISAUTO"), 1);
      select.Post();
    }
  }
  lines.First();
}

// Positions count from 1: with count 3, "3" passes and "0", "4" and "x" fail. position is
// overwritten even on failure, error only then.
bool TypedPosition(const QString& typed, int count, int& position, QString& error) {
  bool ok = false;
  position = typed.trimmed().toInt(&ok);
  if (!ok || position < 1 || position > count) {
    error = QStringLiteral("顺序索引有误！");
    return false;
  }
  return true;
}

}  // namespace PriorQueue
