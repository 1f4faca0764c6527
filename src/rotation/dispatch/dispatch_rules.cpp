/*
 * Fills the selection with technicians for one job title and holds the helpers for typed numbers,
 * trait bits and texts. Propose drives it: it clears the title's rows, adds typed technicians,
 * picks the counts from the queue, removes duplicates and totals the rows. The methods share the
 * datasets of FS and move their filters and cursors, so a change to one method can alter which
 * rows the next one sees.
 */
#include "rotation/dispatch/dispatch_rules.h"

#include <QSet>
#include <vector>

#include "platform/field.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/queue/worker_queue_codes.h"
#include "serverlink/dssm_fields.h"

using namespace DispatchData;

namespace {

const QString DispatchFWorker = QStringLiteral("F_WORKERID");
const QString DispatchFHeadShip = QStringLiteral("F_HEADSHIPID");
const QString FSex = QStringLiteral("F_SEX");
const QString FAuto = QStringLiteral("F_ISAUTO");
const QString FNamed = QStringLiteral("F_ISNAMED");

QString HeadShipFilter(const QString& id) { return QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(id); }

// Takes the filter off for the scope and puts the old one back.
class TFilterScope {
 public:
  // The row position is not kept, so a caller must expect the cursor to have moved.
  explicit TFilterScope(TClientDataSet* d) : FD(d), FFilter(d->Filter()), FFiltered(d->Filtered()), FIndex(d->IndexFieldNames()) {}
  ~TFilterScope() {
    FD->SetIndexFieldNames(FIndex);
    FD->SetFilter(FFilter);
    FD->SetFiltered(FFiltered);
  }
  TFilterScope(const TFilterScope&) = delete;
  TFilterScope& operator=(const TFilterScope&) = delete;

 private:
  TClientDataSet* FD;
  QString FFilter;
  bool FFiltered;
  QString FIndex;
};

// Leaves the filter off as a side effect, so that the count takes in the whole dataset.
bool HasRows(TClientDataSet* d) {
  if (!IsOpen(d)) return false;
  d->SetFiltered(false);
  return d->RecordCount() > 0;
}

}  // namespace

bool Dispatch::IsSexWord(const QString& t) { return t == Female || t == Male || t == AnySex; }

// "101+/ 102 //+" gives 101 named and 102 not named; the empty entry and the lone "+" are dropped.
// One plus is cut per entry, so "101++" becomes job number "101+".
std::vector<Dispatch::TTypedWorker> Dispatch::ParseTypedWorkers(const QString& text) {
  std::vector<TTypedWorker> out;
  for (QString entry : text.split(u'/')) {
    entry = entry.trimmed();
    if (entry.isEmpty()) continue;
    TTypedWorker w;
    if (entry.endsWith(u'+')) {
      w.Named = true;
      entry.chop(1);
      entry = entry.trimmed();
    }
    if (entry.isEmpty()) continue;
    w.JobNumber = entry;
    out.push_back(w);
  }
  return out;
}

// Level 3 gives 4. Level 31 gives 1 shl 30, the highest bit below the sign bit of a 32-bit int;
// levels outside 1 to 31 give 0 instead of an invalid shift.
int Dispatch::LevelBit(int level) { return level >= 1 && level <= 31 ? 1 << (level - 1) : 0; }

int Dispatch::RequiredTraits(int goodsTrait, bool byLevel, int level) {
  return goodsTrait | (byLevel ? LevelBit(level) : 0);
}

// With 6 required, a technician holding 7 passes, while one holding 5 fails because 5 & 6 is 4.
bool Dispatch::HasTraits(int workerTrait, int required) { return (workerTrait & required) == required; }

QString Dispatch::MoneyFactorText(double f) { return QString::number(f, 'g', 15); }

QString Dispatch::WorkerPart(const QString& job, bool named, const QString& headShipName, double factor) {
  return job + (named ? QStringLiteral("+") : QString()) + headShipName + MoneyFactorText(factor) + u'%';
}

void Dispatch::EnsureSelectionStructure(TClientDataSet& ds) {
  const char* const fields[] = {"F_WORKERID", "F_HEADSHIPID", "F_SEX", "F_CONSUMEWORKERID", "F_ISNAMED", "F_ISAUTO"};
  // A closed dataset counts as incomplete even if its fields are known.
  bool complete = ds.Active();
  for (const char* f : fields) complete = complete && ds.FindField(QLatin1String(f));
  if (complete) return;
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_WORKERID", "F_HEADSHIPID", "F_SEX", "F_CONSUMEWORKERID"})
    ds.FieldDefs().Add(QLatin1String(f), ftString, 50);
  ds.FieldDefs().Add(FNamed, ftInteger);
  ds.FieldDefs().Add(FAuto, ftInteger);
  ds.CreateDataSet();
}

// A null Selection is accepted here, but the methods that read or change the selection need one.
TDispatchSelection::TDispatchSelection(TDispatchSources s) : FS(std::move(s)) {
  if (FS.Selection) Dispatch::EnsureSelectionStructure(*FS.Selection);
}

void TDispatchSelection::AppendRow(const QString& worker, const QString& headShip, const QString& sex, bool named,
                                   bool isAuto) {
  // The values go in by position, so their order must match the columns laid down in
  // EnsureSelectionStructure.
  FS.Selection->AppendRecord({Variant(worker), Variant(headShip), Variant(sex), Variant(QStringLiteral("-1")),
                              Variant(named ? 1 : 0), Variant(isAuto ? 1 : 0)});
}

// CheckInputWorkers edits the current row right after a hit, so it relies on Find leaving the
// cursor on the match.
bool TDispatchSelection::Selected(const QString& archive) const { return Find(FS.Selection, DispatchFWorker, archive); }

void TDispatchSelection::Clear(const QString& headShip) {
  TClientDataSet* s = FS.Selection;
  s->SetFiltered(false);
  s->First();
  while (!s->Eof()) {
    // A delete brings the following row under the cursor, so the walk steps on just when the row
    // stays.
    if (Text(s, DispatchFHeadShip) == headShip)
      s->Delete();
    else
      s->Next();
  }
}

// Stops at the first refused number; the entries accepted before it remain in the selection. The
// selection keeps the job title filter on return, which is why later whole walks switch it off.
TDispatchCheck TDispatchSelection::CheckInputWorkers(const QString& headShip, const QString& text) {
  TDispatchCheck r;
  if (!HasRows(FS.Queue) || !HasRows(FS.Workers)) {
    r.Ok = false;
    r.Message = QStringLiteral(u"没有员工信息");
    return r;
  }
  TClientDataSet* q = FS.Queue;
  TClientDataSet* s = FS.Selection;
  TFilterScope queueScope(q);
  FilterOn(q, HeadShipFilter(headShip));
  FilterOn(s, HeadShipFilter(headShip));
  for (const Dispatch::TTypedWorker& w : Dispatch::ParseTypedWorkers(text)) {
    const QString archive = LookupText(FS.Workers, QStringLiteral("F_ID"), w.JobNumber, QStringLiteral("F_ARCHIVESID"));
    QString sex;
    // Someone in this title's queue is judged by the queue state; anyone else known falls to the
    // staff list below and needs the state 正常 there.
    if (!archive.isEmpty() && Find(q, DispatchFWorker, archive)) {
      const int state = Int(q, QStringLiteral("F_WORKERSTATE"));
      if (state == wsSuspend || state == wsStop) {
        r = {false, w.JobNumber,
             QStringLiteral(u"您输入【") + w.JobNumber + QStringLiteral(u"】的状态为：") + RotationCodes::WorkerStateText(state) +
                 QStringLiteral(u"，请检查!")};
        return r;
      }
      sex = Text(q, FSex);
    } else {
      if (archive.isEmpty() || !FindAll(FS.Workers, QStringLiteral("F_ID"), w.JobNumber)) {
        r = {false, w.JobNumber, QStringLiteral(u"您输入【") + w.JobNumber + QStringLiteral(u"】为无效工号，请检查!")};
        return r;
      }
      const QString state = Text(FS.Workers, QStringLiteral("F_STATE"));
      if (state != QStringLiteral(u"正常")) {
        r = {false, w.JobNumber,
             QStringLiteral(u"您输入【") + w.JobNumber + QStringLiteral(u"】的状态为：") + state + QStringLiteral(u"，请检查!")};
        return r;
      }
      sex = Text(FS.Workers, FSex);
    }
    // A number typed twice keeps one row and the last entry decides: "101/101+" ends as one named
    // row.
    if (Selected(archive)) {
      s->Edit();
      SetInt(s, FNamed, w.Named ? 1 : 0);
      SetInt(s, FAuto, 0);
      s->Post();
    } else {
      AppendRow(archive, headShip, sex, w.Named, false);
    }
  }
  return r;
}

// Adds exactly aCount rows when the count is positive. With 3 wanted and 2 suitable technicians,
// it adds those 2 and one unfilled slot, and answers 2, which tells Propose of the shortfall.
int TDispatchSelection::AutoSelectWorkers(const QString& headShip, const QString& sex, int count, int required) {
  if (count <= 0) return 0;
  TClientDataSet* q = FS.Dynamic ? FS.DynamicQueue : FS.FixedQueue;
  TClientDataSet* s = FS.Selection;
  int taken = 0;
  if (HasRows(q)) {
    TFilterScope scope(q);
    if (FS.Dynamic) {
      q->SetIndexFieldNames(QStringLiteral("F_CURRENTINDEX"));
      FilterOn(q, HeadShipFilter(headShip));
    } else {
      // Free technicians first, then those on overtime, each in queue order.
      q->SetIndexFieldNames(QStringLiteral("F_WORKERSTATE;F_CURRENTINDEX"));
      FilterOn(q, HeadShipFilter(headShip) + QStringLiteral(" and F_WORKERSTATE in (1,5)"));
    }
    FilterOn(s, HeadShipFilter(headShip));
    std::vector<std::pair<QString, QString>> candidates;  // archive id, sex
    // The queue is read out before picking, so the tests below cannot disturb the walk by moving
    // its cursor.
    for (q->First(); !q->Eof(); q->Next()) candidates.push_back({Text(q, DispatchFWorker), Text(q, FSex)});
    for (const auto& [archive, workerSex] : candidates) {
      if (taken >= count) break;
      if (sex != Dispatch::AnySex && sex != workerSex) continue;
      // Typed technicians do not use up the count: with the first in the queue typed and 1 wanted,
      // the next suitable one is taken.
      if (Selected(archive)) continue;
      if (FS.IsDontWorker && FS.IsDontWorker(archive)) continue;
      if (required != 0) {
        // A trait text that is empty or no number reads as 0 and fails here, since at least one
        // bit is required.
        const QString trait =
            LookupText(FS.Workers, QStringLiteral("F_ARCHIVESID"), archive, QStringLiteral("F_HEADSHIPTRAIT"));
        if (!Dispatch::HasTraits(trait.toInt(), required)) continue;
      }
      AppendRow(archive, headShip, workerSex, false, true);
      ++taken;
    }
  } else {
    FilterOn(s, HeadShipFilter(headShip));
  }
  // A slot carries the sex word as its worker id, which is how IsSexWord tells it from a
  // technician later. It is marked automatic, so RemoveAutoRows takes it away too.
  for (int i = taken; i < count; ++i) AppendRow(sex, headShip, sex, false, true);
  return taken;
}

void TDispatchSelection::RemoveAutoRows(const QString& headShip, const QString& sex) {
  TClientDataSet* s = FS.Selection;
  s->SetFiltered(false);
  s->First();
  while (!s->Eof()) {
    if (Text(s, DispatchFHeadShip) == headShip && Int(s, FAuto) == 1 && (sex == Dispatch::AnySex || Text(s, FSex) == sex))
      s->Delete();
    else
      s->Next();
  }
}

// Compares across job titles: a technician chosen under two titles keeps the earlier row, whether
// typed or automatic.
void TDispatchSelection::RemoveDuplicateWorkers() {
  TClientDataSet* s = FS.Selection;
  s->SetFiltered(false);
  QSet<QString> seen;
  // Found first, deleted after: deleting the last row steps back onto a
  // row already seen, which would count as its own duplicate.
  std::vector<TBookmark> again;
  for (s->First(); !s->Eof(); s->Next()) {
    const QString w = Text(s, DispatchFWorker);
    // Unfilled slots carry a sex word, never a technician: each one stays.
    if (!Dispatch::IsSexWord(w) && seen.contains(w)) again.push_back(s->GetBookmark());
    seen.insert(w);
  }
  for (const TBookmark& b : again) {
    s->GotoBookmark(b);
    s->Delete();
  }
}

// Leaves the filter as it finds it. Propose calls it after RemoveDuplicateWorkers has switched the
// filter off, so the numbers cover all job titles. A technician without a job number appears by
// archive id.
QString TDispatchSelection::AutoNumbers() const {
  QStringList out;
  TClientDataSet* s = FS.Selection;
  for (s->First(); !s->Eof(); s->Next()) {
    if (Int(s, FAuto) != 1) continue;
    const QString w = Text(s, DispatchFWorker);
    if (Dispatch::IsSexWord(w)) continue;
    const QString job = LookupText(FS.Workers, QStringLiteral("F_ARCHIVESID"), w, QStringLiteral("F_ID"));
    out << (job.isEmpty() ? w : job);
  }
  return out.join(u'/');
}

int TDispatchSelection::Count() const {
  // Unfiltered, so the total covers all job titles and includes unfilled slots.
  FS.Selection->SetFiltered(false);
  return FS.Selection->RecordCount();
}

TDispatchProposalResult TDispatchSelection::Propose(const TDispatchProposal& p) {
  TDispatchProposalResult r;
  if (p.HeadShipID.isEmpty()) {
    r.Total = Count();
    return r;
  }
  // Clearing first makes a repeated proposal replace the title's rows instead of adding to them;
  // rows of other titles stay.
  Clear(p.HeadShipID);
  if (!p.TypedWorkers.trimmed().isEmpty()) {
    const TDispatchCheck c = CheckInputWorkers(p.HeadShipID, p.TypedWorkers);
    if (!c.Ok) {
      ReceptionInfo(c.Message);
      r.Ok = false;
      r.Focus = TDispatchProposalResult::WorkerIds;
      r.Offending = c.Offending;
      r.Total = Count();
      return r;
    }
  }
  // When no count field was left, the automatic rows just cleared are not picked again.
  if (p.WithSex) {
    int required = 0;
    if (!p.GoodsID.isEmpty())
      required = LookupText(FS.Goods, QStringLiteral("F_ID"), p.GoodsID, QStringLiteral("F_HEADSHIPTRAIT")).toInt();
    required = Dispatch::RequiredTraits(required, p.ByLevel, p.Level);
    struct TCount {
      int Wanted;
      // A reference is enough, because the sex words are namespace constants that outlive the
      // loop.
      const QString& Sex;
      TDispatchProposalResult::TFocus Focus;
    };
    // The open count 随意 comes last, so it draws on those left over by the women's and men's
    // counts.
    for (const TCount& c : {TCount{p.Female, Dispatch::Female, TDispatchProposalResult::FemaleCount},
                            TCount{p.Male, Dispatch::Male, TDispatchProposalResult::MaleCount},
                            TCount{p.Any, Dispatch::AnySex, TDispatchProposalResult::AnyCount}}) {
      if (c.Wanted <= 0) continue;
      if (AutoSelectWorkers(p.HeadShipID, c.Sex, c.Wanted, required) >= c.Wanted) continue;
      // A yes keeps the technicians found together with the unfilled slots.
      if (ReceptionAsk(QStringLiteral(u"您输入") + c.Sex + p.HeadShipName + QStringLiteral(u"上钟人数大于待钟人数") + u'\r' +
                       QStringLiteral(u"是否继续？")))
        continue;
      // Declining 随意 also drops the women and men picked just before, because that word matches
      // each automatic row of the title. The counts still to come are skipped, but duplicates and
      // totals are still handled below.
      RemoveAutoRows(p.HeadShipID, c.Sex);
      r.Ok = false;
      r.Focus = c.Focus;
      break;
    }
  }
  RemoveDuplicateWorkers();
  if (p.WithSex) r.AutoNumbers = AutoNumbers();
  r.Total = Count();
  return r;
}
