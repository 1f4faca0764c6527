/*
 * Keeps the technician rows of one bill line in step with the commission details of its item.
 * PrepareConsumeWorker filters FS.Workers to the line and appends the rows still wanted; the
 * assigning methods turn input into a technician and pass it to Put, which checks and writes it;
 * FinishInput removes rows without a technician and rewrites the line's F_WORKERDEDUCT. The
 * datasets belong to the caller, and their filters and current records are shared state: the
 * current record of FS.Workers is the row that gets written.
 */
#include "rotation/dispatch/input_worker_rules.h"

#include <QStringList>

#include "foundation/base_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/field.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "serverlink/dssm_fields.h"

using namespace DispatchData;

namespace {

const QString InputFWorker = QStringLiteral("F_WORKERID");
const QString InputFNamed = QStringLiteral("F_ISNAMED");
const QString FAdded = QStringLiteral("F_ISADDCLOCK");
const QString InputFHeadShip = QStringLiteral("F_HEADSHIPID");

QString UnknownWorker(const QString& job) {
  return QStringLiteral(u"您输入的[") + job + QStringLiteral(u"]员工编号不存在，请检查！");
}

}  // namespace

TInputWorkerEntry::TInputWorkerEntry(TInputWorkerSources s) : FS(std::move(s)) {
  if (!FS.Now) FS.Now = [] { return RoutineNow(); };
  if (!FS.IsInLeave)
    FS.IsInLeave = [](const QString& archive) {
      // Without this shop parameter nobody counts as on leave and the server is not asked.
      if (!ShopParameter.IsWorkerLeaveNotToWork) return false;
      TWorkerLeaveRuleClient leave;
      return leave.GetIsWorkerInLeave(archive);
    };
  // Collects the ids of the job titles with F_TYPE 1. They are stored already quoted, so a later
  // comparison has to quote its id in the same way.
  QStringList ids;
  if (IsOpen(FS.HeadShips)) {
    FS.HeadShips->SetFiltered(false);
    for (FS.HeadShips->First(); !FS.HeadShips->Eof(); FS.HeadShips->Next())
      if (Int(FS.HeadShips, QStringLiteral("F_TYPE")) == 1) ids << QuotedFilterText(Text(FS.HeadShips, QStringLiteral("F_ID")));
  }
  FMinisterIds = ids.join(u',');
  FIsCheckOut = IsOpen(FS.Receive) && !FS.Receive->IsEmpty() && !Text(FS.Receive, QStringLiteral("F_CHECKOUTID")).isEmpty();
  // Must be settled before InstallFlagHandlers, which chooses the handler by it. A bill with an
  // F_CHECKOUTID needs right 170.
  FModifyWQS = !FIsCheckOut || HasPopedom(170);
  InstallFlagHandlers();
}

// The dataset outlives this object, and the refusing handler holds a pointer to it. Putting the
// earlier handlers back prevents a later edit from calling into a destroyed entry.
TInputWorkerEntry::~TInputWorkerEntry() {
  if (!FS.Workers) return;
  for (TSavedHandler& saved : FSavedHandlers)
    if (TField* f = FS.Workers->FindField(saved.Field)) f->OnChange = std::move(saved.Handler);
}

// The new handler replaces the field's own one rather than adding to it. Where changes are allowed
// but no RecalcDeduct is given, the field keeps the handler it had.
void TInputWorkerEntry::InstallFlagHandlers() {
  if (!FS.Workers) return;
  for (const QString& name : {InputFNamed, FAdded}) {
    TField* f = FS.Workers->FindField(name);
    if (!f) continue;
    FSavedHandlers.push_back({name, f->OnChange});
    if (FModifyWQS) {
      if (FS.RecalcDeduct) f->OnChange = FS.RecalcDeduct;
    } else
      f->OnChange = [this](TField* flag) { RefuseClockChange(flag); };
  }
}

// Rows new to the bill may be set freely; the rest get their stored value back. Setting it back
// can raise OnChange again, and that second call ends at the comparison, because old and new are
// then equal.
void TInputWorkerEntry::RefuseClockChange(TField* flag) {
  TClientDataSet* w = flag->DataSet();
  if (w->State() == dsInsert || w->UpdateStatus() == usInserted) return;
  const Variant old = flag->OldValue();
  if (old.toInt(true) == flag->AsInteger()) return;
  flag->SetValue(old);
  ReceptionInfo(QStringLiteral(u"您无权限修改结账单技师为钟态！"));
}

QString TInputWorkerEntry::LineID() const { return Text(FS.Lines, QStringLiteral("F_ID")); }

// With this filter RecordCount, RecNo, First and Next speak of the current line's technicians
// alone, which the counting and moving elsewhere depend on.
void TInputWorkerEntry::FilterToLine() {
  FilterOn(FS.Workers, QStringLiteral("F_CONSUMEID = ") + QuotedFilterText(LineID()));
}

// Returns true when the item has commission details to work from. For an item without any, the
// rows are still filtered to the line, so that those of another line do not show.
bool TInputWorkerEntry::PrepareConsumeWorker() {
  if (!IsOpen(FS.Lines) || FS.Lines->IsEmpty()) return false;
  const QString goods = Text(FS.Lines, QStringLiteral("F_GOODSID"));
  FShowDeduct = LookupText(FS.Goods, QStringLiteral("F_ID"), goods, QStringLiteral("F_ISINPUTDEDUCT")) == u"1";
  TClientDataSet* d = FS.DeductDetails;
  if (!IsOpen(d)) return false;
  FilterOn(d, QStringLiteral("F_GOODSID = ") + QuotedFilterText(goods));
  if (d->IsEmpty()) {
    FilterToLine();
    return false;
  }
  FilterToLine();
  TClientDataSet* w = FS.Workers;
  struct TDetail {
    QString AutoID, HeadShip, DeductType;
    double MoneyFactor, Deduct;
  };
  std::vector<TDetail> details;
  for (d->First(); !d->Eof(); d->Next())
    details.push_back({Text(d, QStringLiteral("F_AUTOID")), Text(d, InputFHeadShip), Text(d, QStringLiteral("F_DEDUCTTYPE")),
                       Number(d, QStringLiteral("F_MONEYFACTOR")), Number(d, QStringLiteral("F_DEDUCT"))});
  // Taken once before rows are appended. On an empty line each detail therefore gets its row
  // without the comparisons below, even where two share a job title.
  const bool hadRows = !w->IsEmpty();
  for (const TDetail& detail : details) {
    if (hadRows) {
      bool ruleHasRow = false, headShipHasRow = false;
      for (w->First(); !w->Eof(); w->Next()) {
        ruleHasRow = ruleHasRow || Text(w, QStringLiteral("F_GOODSDEDUCTAUTOID")) == detail.AutoID;
        headShipHasRow = headShipHasRow || Text(w, InputFHeadShip) == detail.HeadShip;
      }
      // Makes the call repeatable: with three details and a row present for the first, rows are
      // added for the second and third.
      if (ruleHasRow) continue;
      // For a title of type 1 one row is enough. If details A1 and A2 both name such a title and
      // A1 has a row, A2 gets none; for another title A2 would get its own.
      if (headShipHasRow && FMinisterIds.split(u',').contains(QuotedFilterText(detail.HeadShip))) continue;
    }
    AppendRow();
    Set(w, QStringLiteral("F_GOODSDEDUCTAUTOID"), detail.AutoID);
    Set(w, InputFHeadShip, detail.HeadShip);
    if (TField* x = w->FindField(QStringLiteral("F_MONEYFACTOR"))) x->SetAsFloat(detail.MoneyFactor);
    if (TField* x = w->FindField(QStringLiteral("F_DEDUCTFACTOR"))) x->SetAsFloat(detail.Deduct);
    Set(w, QStringLiteral("F_DEDUCTTYPE"), detail.DeductType);
    w->Post();
  }
  d->SetFiltered(false);
  w->First();
  return true;
}

// Leaves the record in insert state, so the caller can fill in more before it posts. That state
// also lets the zeros pass RefuseClockChange.
void TInputWorkerEntry::AppendRow() {
  TClientDataSet* w = FS.Workers;
  w->Append();
  Set(w, QStringLiteral("F_ID"), FS.NewID ? FS.NewID() : QString());
  Set(w, QStringLiteral("F_CONSUMEID"), LineID());
  Set(w, QStringLiteral("F_RECEIVEID"), Text(FS.Lines, QStringLiteral("F_RECEIVEID")));
  for (const char* f : {"F_DEDUCT", "F_MONEY", "F_ISADDCLOCK", "F_ISNAMED", "F_WALKTHROUGHINDEX", "F_SelClock"})
    if (TField* x = w->FindField(QLatin1String(f))) x->SetAsInteger(0);
  if (TField* x = w->FindField(QStringLiteral("F_ENTERDATETIME"))) x->SetAsDateTime(FS.Now());
}

// The change runs through the field's OnChange, which on a checked-out bill may restore the old
// value before Post. Callers have to read the row again to see what holds.
void TInputWorkerEntry::SetFlag(const QString& field, bool on) {
  TClientDataSet* w = FS.Workers;
  if (!IsOpen(w) || w->IsEmpty() || !w->FindField(field)) return;
  w->Edit();
  SetInt(w, field, on ? 1 : 0);
  w->Post();
}

// Nothing is written until the text has passed its test, so a refusal leaves the row as it was,
// unlike Refuse, which empties it.
TInputWorkerResult TInputWorkerEntry::EditCommission(const QString& field, const QString& text) {
  TClientDataSet* w = FS.Workers;
  if (!IsOpen(w) || w->IsEmpty() || !w->FindField(field)) return {false, QString()};
  const QString t = text.trimmed();
  Variant value;
  QString refusal;
  if (field == InputFHeadShip) {
    // A title is tried as a name first and then as an id; what gets stored is the id in both
    // cases.
    QString id = LookupText(FS.HeadShips, QStringLiteral("F_NAME"), t, QStringLiteral("F_ID"));
    if (id.isEmpty() && !LookupText(FS.HeadShips, QStringLiteral("F_ID"), t, QStringLiteral("F_ID")).isEmpty()) id = t;
    if (id.isEmpty()) refusal = QStringLiteral(u"职务[") + t + QStringLiteral(u"]不存在，请检查！");
    value = Variant(id);
  } else if (field == QStringLiteral("F_DEDUCTTYPE")) {
    if (t != u"%" && t != u"元") refusal = QStringLiteral(u"提成方式只能是%或元！");
    value = Variant(t);
  } else {
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok) refusal = QStringLiteral(u"请输入正确的数字!");
    value = Variant(n);
  }
  if (!refusal.isEmpty()) {
    ReceptionInfo(refusal);
    return {false, refusal};
  }
  w->Edit();
  w->FieldByName(field)->SetValue(value);
  w->Post();
  return {};
}

void TInputWorkerEntry::AppendWorkerRow() {
  if (!IsOpen(FS.Lines) || FS.Lines->IsEmpty() || !IsOpen(FS.Workers)) return;
  FS.Workers->CheckBrowseMode();
  AppendRow();
  // Remembers the row as added by hand, so that FinishInput can ask for its commission fields.
  FHandRows << Text(FS.Workers, QStringLiteral("F_ID"));
  FS.Workers->Post();
}

// Any state other than 正常 refuses, including the empty one that results when the archive id is not
// found.
QString TInputWorkerEntry::Refusal(const QString& job, const QString& archive) {
  if (FS.IsInLeave(archive))
    return QStringLiteral(u"[工号：") + job + QStringLiteral(u"]的状态是请假中或未销假, 不能派工！");
  const QString state = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), archive, QStringLiteral("F_STATE"));
  if (state != QStringLiteral(u"正常")) return QStringLiteral(u"[工号：") + job + QStringLiteral(u"]的状态是") + state + QStringLiteral(u"，请检查！");
  return QString();
}

// Empties the current row, so a technician entered there earlier goes as well. F_ISNAMED becomes
// null rather than 0, which AssignPicked reads as not yet decided.
TInputWorkerResult TInputWorkerEntry::Refuse(const QString& message) {
  ReceptionInfo(message);
  TClientDataSet* w = FS.Workers;
  if (!w->IsEmpty()) {
    w->Edit();
    if (TField* f = w->FindField(InputFWorker)) f->Clear();
    if (TField* f = w->FindField(InputFNamed)) f->Clear();
    SetInt(w, FAdded, 0);
    w->Post();
  }
  return {false, message};
}

// A flag of -1 leaves the field as it is; 0 and 1 are written. Leave and state are asked before
// the row is touched. Without a row the result is a failure with no message.
TInputWorkerResult TInputWorkerEntry::Put(const QString& job, int named, int added) {
  const QString archive = LookupText(FS.Technicians, QStringLiteral("F_ID"), job, QStringLiteral("F_ARCHIVESID"));
  if (archive.isEmpty()) return Refuse(UnknownWorker(job));
  const QString refusal = Refusal(job, archive);
  if (!refusal.isEmpty()) return Refuse(refusal);
  TClientDataSet* w = FS.Workers;
  if (w->IsEmpty()) return {false, QString()};
  w->Edit();
  Set(w, InputFWorker, archive);
  if (named >= 0) SetInt(w, InputFNamed, named);
  if (added >= 0) SetInt(w, FAdded, added);
  w->Post();
  return {};
}

// "12+" gives job 12 with named 1 and added 0, "12*" the reverse, and a plain "12" sets both to 0.
// Typing in the cell thus resets the flags, whereas AssignFromField keeps them.
TInputWorkerResult TInputWorkerEntry::AssignWorker(const QString& cell) {
  QString job = cell.trimmed();
  int named = 0, added = 0;
  if (job.endsWith(u'+')) {
    named = 1;
    job.chop(1);
  } else if (job.endsWith(u'*')) {
    added = 1;
    job.chop(1);
  }
  if (job.isEmpty()) return {};
  return Put(job, named, added);
}

// The trailing flag is just cut off, as the form applied it while it was typed. A single match in
// the pick list is taken, so part of a number or name is enough; with none the text must be an
// exact job number, and with several nothing is assigned.
TInputWorkerResult TInputWorkerEntry::AssignFromField(const QString& text) {
  QString job = text.trimmed();
  if (!job.isEmpty() && QStringLiteral("+-*/").contains(job.back())) job.chop(1);
  if (job.isEmpty()) return {};
  TClientDataSet* pick = FS.PickList;
  FilterPickList(job);
  const int listed = IsOpen(pick) ? pick->RecordCount() : 0;
  if (listed > 1) return {false, QString()};
  TInputWorkerResult r;
  if (listed == 1) {
    pick->First();
    r = AssignPicked(Text(pick, QStringLiteral("F_ID")), true);
  } else {
    const QString archive = LookupText(FS.Technicians, QStringLiteral("F_ID"), job, QStringLiteral("F_ARCHIVESID"));
    // Reported without Refuse, so the current row keeps its technician.
    if (archive.isEmpty()) {
      ReceptionInfo(UnknownWorker(job));
      return {false, UnknownWorker(job)};
    }
    r = Put(job, -1, -1);
  }
  // Moves to the next row, so numbers entered one after another fill the line from top to bottom.
  if (r.Ok) FS.Workers->Next();
  return r;
}

void TInputWorkerEntry::FilterPickList(const QString& text) {
  TClientDataSet* pick = FS.PickList;
  if (!IsOpen(pick)) return;
  QString t = text.trimmed();
  if (!t.isEmpty() && QStringLiteral("+-*/").contains(t.back())) t.chop(1);
  if (t.isEmpty()) {
    FilterOn(pick, QString());
    return;
  }
  // The job number rather than the archive id: a typed number must not
  // pick the technician whose archive id merely contains it.
  const QString p = QuotedFilterText(u'%' + t + u'%');
  // The text may stand anywhere in the field: "12" lists the job numbers 12, 112 and 120.
  pick->SetFilterOptions(foCaseInsensitive);
  FilterOn(pick, QStringLiteral("F_SHOWWORKERID like ") + p + QStringLiteral(" or F_NAME like ") + p +
                     QStringLiteral(" or F_HEADSHIPID like ") + p);
}

bool TInputWorkerEntry::MoveWorker(int step) {
  TClientDataSet* w = FS.Workers;
  if (!IsOpen(w) || w->IsEmpty()) return false;
  // Posts an edit still open before the record changes.
  w->CheckBrowseMode();
  const int target = w->RecNo() + step;
  if (target < 1 || target > w->RecordCount()) return false;
  w->SetRecNo(target);
  return true;
}

bool TInputWorkerEntry::MoveLine(int step) {
  TClientDataSet* l = FS.Lines;
  if (!IsOpen(l) || l->IsEmpty()) return false;
  const int target = l->RecNo() + step;
  if (target < 1 || target > l->RecordCount()) return false;
  // Comes before SetRecNo because it filters by the current line's id and writes that line's text.
  // The range is tested earlier, so a step past either end finishes nothing.
  FinishInput();
  l->SetRecNo(target);
  PrepareConsumeWorker();
  return true;
}

// Rebuilds the dataset with a fixed set of text columns whichever view the packet came from. A
// null packet leaves it open and empty rather than closed.
void TInputWorkerEntry::LoadPickList(TClientDataSet& out, const Variant& packet) {
  static const char* const columns[] = {"F_ID", "F_SHOWWORKERID", "F_NAME", "F_HEADSHIPID", "F_HEADSHIPNAME", "F_SEX"};
  out.Close();
  out.SetFiltered(false);
  out.SetFilter(QString());
  out.FieldDefs().Clear();
  for (const char* c : columns) out.FieldDefs().Add(QLatin1String(c), ftString, 50);
  out.CreateDataSet();
  if (packet.isNull()) return;
  TClientDataSet in;
  in.SetData(packet);
  // The queue view names the archive id and the name apart.
  const QString id = in.FindField(QStringLiteral("F_WORKERID")) ? QStringLiteral("F_WORKERID") : QStringLiteral("F_ID");
  const QString name = in.FindField(QStringLiteral("F_WORKERNAME")) ? QStringLiteral("F_WORKERNAME") : QStringLiteral("F_NAME");
  for (in.First(); !in.Eof(); in.Next())
    out.AppendRecord({Variant(Text(&in, id)), Variant(Text(&in, QStringLiteral("F_SHOWWORKERID"))), Variant(Text(&in, name)),
                      Variant(Text(&in, QStringLiteral("F_HEADSHIPID"))), Variant(Text(&in, QStringLiteral("F_HEADSHIPNAME"))),
                      Variant(Text(&in, QStringLiteral("F_SEX")))});
  // The copied rows become the original data instead of counting as pending inserts.
  out.MergeChangeLog();
  out.First();
}

Variant TInputWorkerEntry::ReadPickList(const QString& shopID) {
  if (ShopParameter.IsUseWorkerQueue) return TWorkerQueueRuleClient().GetVByNormalByShopID(shopID);
  return TWorkerRuleClient().GetNormalByShopID(shopID);
}

// The id is turned into a job number and Put turns it back, so picked technicians pass the same
// leave and state checks as typed ones.
TInputWorkerResult TInputWorkerEntry::AssignPicked(const QString& archive, bool emptyNamedToZero) {
  const QString job = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), archive, QStringLiteral("F_ID"));
  if (job.isEmpty()) return Refuse(UnknownWorker(archive));
  TClientDataSet* w = FS.Workers;
  const bool namedEmpty = !w->IsEmpty() && (!w->FindField(InputFNamed) || w->FieldByName(InputFNamed)->IsNull());
  // With emptyNamedToZero a null F_ISNAMED becomes 0, while one already set to 1 by "+" stays 1.
  return Put(job, emptyNamedToZero && namedEmpty ? 0 : -1, -1);
}

// True means the text was a command, even when there is no row to apply it to; the caller then
// must not look it up as a job number.
bool TInputWorkerEntry::ApplyFlagCommand(const QString& text) {
  const QString t = text.trimmed();
  QString field;
  int value = 0;
  if (t == u"+" || t == u"-") {
    field = InputFNamed;
    value = t == u"+";
  } else if (t == u"*" || t == u"/") {
    field = FAdded;
    value = t == u"*";
  } else {
    return false;
  }
  TClientDataSet* w = FS.Workers;
  if (w->IsEmpty()) return true;
  w->Edit();
  SetInt(w, field, value);
  w->Post();
  return true;
}

// Puts a technician chosen elsewhere on the row of the given job title, or failing that on the
// first row whose title is of type 1. Words for a sex skip the leave question. A refusal returns
// before FinishInput and leaves the rows in place; success drops those still without a technician.
TInputWorkerResult TInputWorkerEntry::FillFirstWorker(const QString& worker, const QString& headShip, bool named) {
  TClientDataSet* w = FS.Workers;
  FilterToLine();
  if (w->IsEmpty()) {
    if (worker.isEmpty()) return {};
    const QString m = QStringLiteral(u"当前项目没有设置提成，无法自动填入员工！请检查！");
    ReceptionInfo(m);
    return {false, m};
  }
  if (!worker.isEmpty() && !Dispatch::IsSexWord(worker)) {
    const QString job = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), worker, QStringLiteral("F_ID"));
    if (FS.IsInLeave(worker)) {
      const QString m = QStringLiteral(u"[工号：") + (job.isEmpty() ? worker : job) +
                        QStringLiteral(u"]的状态是请假中或未销假, 不能派工！");
      ReceptionInfo(m);
      return {false, m};
    }
  }
  bool found = Find(w, InputFHeadShip, headShip);
  if (!found && !FMinisterIds.isEmpty()) {
    const QStringList ids = FMinisterIds.split(u',');
    for (w->First(); !w->Eof() && !found; w->Next())
      if (ids.contains(QuotedFilterText(Text(w, InputFHeadShip)))) {
        found = true;
        // Leaves before w->Next(), so the matching row stays current for the edit below.
        break;
      }
  }
  // A technician sent for a job title the item pays no commission to would
  // be dropped from the line without a word.
  if (!found && !worker.isEmpty() && !headShip.isEmpty()) {
    const QString m = QStringLiteral(u"当前项目没有设置提成，无法自动填入员工！请检查！");
    ReceptionInfo(m);
    return {false, m};
  }
  if (found) {
    w->Edit();
    Set(w, InputFWorker, worker);
    if (named) SetInt(w, InputFNamed, 1);
    w->Post();
  }
  FinishInput();
  return {};
}

QString TInputWorkerEntry::WorkerDeductText() {
  QStringList parts;
  TClientDataSet* w = FS.Workers;
  for (w->First(); !w->Eof(); w->Next()) {
    const QString worker = Text(w, InputFWorker);
    if (worker.isEmpty()) continue;
    QString job = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), worker, QStringLiteral("F_ID"));
    // A technician missing from FS.Technicians appears by archive id instead of vanishing from the
    // text.
    if (job.isEmpty()) job = worker;
    const QString name = LookupText(FS.HeadShips, QStringLiteral("F_ID"), Text(w, InputFHeadShip), QStringLiteral("F_NAME"));
    parts << Dispatch::WorkerPart(job, Int(w, InputFNamed) == 1, name, Number(w, QStringLiteral("F_MONEYFACTOR")));
  }
  return parts.join(u'|');
}

void TInputWorkerEntry::FinishInput() {
  TClientDataSet* w = FS.Workers;
  // Posts an edit still open, so that the tests and the text below see it.
  w->CheckBrowseMode();
  // A row added by hand is kept only with its commission filled in.
  if (!w->IsEmpty() && FHandRows.contains(Text(w, QStringLiteral("F_ID")))) {
    bool complete = true;
    for (const char* f : {"F_HEADSHIPID", "F_MONEYFACTOR", "F_DEDUCTFACTOR", "F_DEDUCTTYPE"}) {
      const TField* x = w->FindField(QLatin1String(f));
      complete = complete && x && !x->IsNull() && !x->AsString().isEmpty();
    }
    if (!complete) w->Delete();
  }
  FilterToLine();
  w->First();
  // Delete brings the following row into place, so Next is called just after a row that stays;
  // calling it each time would skip the row after a deleted one.
  while (!w->Eof()) {
    if (Text(w, InputFWorker).isEmpty())
      w->Delete();
    else
      w->Next();
  }
  const QString text = WorkerDeductText();
  const QString old = Text(FS.Lines, QStringLiteral("F_WORKERDEDUCT"));
  // An unchanged text leaves the line unedited, so merely passing over a line marks no change on
  // it.
  if (!(text.isEmpty() && old.isEmpty()) && text != old) {
    FS.Lines->Edit();
    Set(FS.Lines, QStringLiteral("F_WORKERDEDUCT"), text);
    FS.Lines->Post();
  }
}
