/*
 * Keeps the places of the rotation queue consistent while technicians are added, removed, moved,
 * swapped or given another shift. The queue rows in cdsWorkerQueue carry the numbers that are
 * drawn, and when m.Dynamic() is true the entries in cdsWorkerIndex carry a second order that has
 * to follow them. Each edit finds its row by technician and job title, renumbers the neighbours,
 * then writes the row itself. Both datasets are shared with the caller: their cursors move, and
 * the filter of cdsWorkerIndex is left off.
 */
#include "rotation/worker_queue_edit.h"

#include <QUuid>
#include <climits>

#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "rotation/plain_view.h"
#include "rotation/queue/queue_row.h"
#include "rotation/worker_queue_arrange.h"

namespace {

const QString EditCaption = QStringLiteral("岚舟软件提示");
const QString KeyFields = QStringLiteral("F_WORKERID;F_HEADSHIPID");

// Adds delta to field of every row of the job title whose value lies in
// [lo, hi], except the row at skip.
void Shift(TClientDataSet& q, const QString& headShip, const QString& field, int lo, int hi, int delta,
           const TBookmark& skip, const QString& alsoField = QString()) {
  // Rows are collected first and changed in a second pass. If the dataset were ordered by the
  // edited field, changing it during the walk could move a row ahead of the cursor, so that it is
  // met twice or missed.
  std::vector<TBookmark> marks;
  for (q.First(); !q.Eof(); q.Next())
    if (S(q, QStringLiteral("F_HEADSHIPID")) == headShip && !(q.GetBookmark() == skip)) {
      const int v = I(q, field);
      if (v >= lo && v <= hi) marks.push_back(q.GetBookmark());
    }
  for (const TBookmark& m : marks) {
    q.GotoBookmark(m);
    q.Edit();
    SetI(q, field, I(q, field) + delta);
    // alsoField takes the same delta but plays no part in choosing the rows; the range test looks
    // at field alone.
    if (!alsoField.isEmpty()) SetI(q, alsoField, I(q, alsoField) + delta);
    q.Post();
  }
}

bool LocateEntry(TClientDataSet& x, const QString& worker, const QString& headShip, const QString& field) {
  return x.Active() && x.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID;F_FIELDNAME"),
                                std::vector<Variant>{Variant(worker), Variant(headShip), Variant(field)});
}

// Two technicians who both lack an F_NEXTINDEX entry count as the same group, because EntryGroup
// gives an empty string for each. When the groups differ the message is shown here, so callers
// simply return false.
bool SameGroup(TAutoWorkerQueueTimeModule& m, const QString& a, const QString& ah, const QString& b,
               const QString& bh) {
  if (TWorkerQueueEditor::EntryGroup(m, a, ah) == TWorkerQueueEditor::EntryGroup(m, b, bh)) return true;
  AppMessageBox(QStringLiteral("交换员工班次/状态不同不能交换位置"), EditCaption, MB::ICONINFORMATION);
  return false;
}

}  // namespace

QString TWorkerQueueEditor::EntryGroup(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& headShip) {
  TClientDataSet& x = *m.cdsWorkerIndex;
  x.SetFiltered(false);
  return LocateEntry(x, worker, headShip, QStringLiteral("F_NEXTINDEX")) ? S(x, QStringLiteral("F_STATE")) : QString();
}

// All refusals come before q.Append, so a false result leaves the queue rows untouched. After that
// the row is filled and posted, and a dynamic queue also gets its index entry.
bool TWorkerQueueEditor::AppendData(TAutoWorkerQueueTimeModule& m, const TWorkerQueueEditContext& c,
                                    const QString& aWokerSysID, const QString& aHeadShipID) {
  TClientDataSet& q = *m.cdsWorkerQueue;
  if (aHeadShipID.isEmpty()) {
    AppMessageBox(QStringLiteral("请您先选择排钟职务"), EditCaption, MB::ICONERROR);
    return false;
  }
  const QString jobNumber = GetWorkerIDByArchivesID(aWokerSysID);
  TPlainView view(q);
  if (q.Locate(KeyFields, std::vector<Variant>{Variant(aWokerSysID), Variant(aHeadShipID)})) {
    QString name;
    if (m.cdsHeadShip->Active())
      name = m.cdsHeadShip->Lookup(QStringLiteral("F_ID"), Variant(aHeadShipID), QStringLiteral("F_NAME")).toString();
    AppMessageBox(QStringLiteral("工号:【") + jobNumber + QStringLiteral("】已在") + name + QStringLiteral("队列"),
                  EditCaption, MB::ICONERROR);
    return false;
  }
  TClientDataSet* append = c.WorkerAppend;
  // A successful Locate leaves the cursor on the technician, and the F_STATE read that follows
  // depends on that position.
  if (!append || !append->Active() || !append->Locate(QStringLiteral("F_ARCHIVESID"), Variant(aWokerSysID))) {
    AppMessageBox(QStringLiteral("工号:【") + jobNumber + QStringLiteral("】无法参与排钟，请先下载信息到本地再操作。"),
                  EditCaption, MB::ICONERROR);
    return false;
  }
  const int state = RotationCodes::WorkerStateOfText(S(*append, QStringLiteral("F_STATE")));

  QString rosterShift;
  bool noShift = false;
  // The roster holds one column for each day of the month: for the 5th the shift is read from F_5.
  // The day is the business date, not the calendar date, and moves on by one when tomorrow's
  // shifts are chosen.
  if (c.AttendanceMode) {
    TDateTime day = m.Window.BusinessDate(m.Now());
    if (c.Tomorrow) day = day.IncDay(1);
    TWorkerQueueArrange::LoadDispose(m, *m.cdsDispose, day);
    TClientDataSet& d = *m.cdsDispose;
    if (d.Active() && d.Locate(QStringLiteral("F_WORKID"), Variant(aWokerSysID)))
      rosterShift = S(d, QStringLiteral("F_") + QString::number(day.Day())).trimmed();
    if (rosterShift.isEmpty()) {
      // Going on without a roster shift is the operator's choice. The row then starts as
      // wsSuspend, whatever state the technician list gives.
      noShift = true;
      if (AppMessageBox(QStringLiteral("工号:【") + jobNumber + QStringLiteral("】当日没有考勤排钟！") +
                            QLatin1Char('\r') + QStringLiteral(" 确定继续操作，状态挂牌"),
                        EditCaption, MB::ICONERROR | MB::YESNO) != ID::YES)
        return false;
    }
  }

  // Counted before the append, so the new row does not count itself: with four rows in the job
  // title it gets place 5 in both orders.
  int count = 0;
  for (q.First(); !q.Eof(); q.Next())
    if (S(q, QStringLiteral("F_HEADSHIPID")) == aHeadShipID) ++count;
  q.Append();
  // The server's key of the row, when the rows carry it.
  if (TField* id = q.FindField(QStringLiteral("F_ID")))
    id->SetAsString(QUuid::createUuid().toString(QUuid::Id128).left(20).toUpper());
  q.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(aWokerSysID);
  q.FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(aHeadShipID);
  SetI(q, QStringLiteral("F_CURRENTINDEX"), count + 1);
  SetI(q, QStringLiteral("F_ORIGINALINDEX"), count + 1);
  for (const char* f : {"F_LASTINDEX", "F_NEXTINDEX", "F_TRUNTIMES", "F_ISOVERTIME", "F_LASTTURNTIME", "F_ISOUT",
                        "F_ISWORK", "F_ASSISTANT", "F_ISAPPLYOVERTIME", "F_ISTHEWATCH", "F_BEFORESPELLINDEX"})
    SetI(q, QLatin1String(f), 0);
  SetI(q, QStringLiteral("F_WORKERSTATE"), noShift ? wsSuspend : state);
  SetI(q, QStringLiteral("F_QUEUESTATE"), qsTurn);
  // A missing shop is stored as null, not as an empty string.
  if (TField* f = q.FindField(QStringLiteral("F_SHOPID"))) {
    if (m.ShopID.isEmpty())
      f->Clear();
    else
      f->SetAsString(m.ShopID);
  }
  // Without a roster shift the shift box decides, as outside attendance mode.
  const QString shift = c.AttendanceMode && !noShift ? rosterShift : c.ChosenScheduleID;
  TClientDataSet& s = *m.cdsSchedule;
  // The shift id is stored only if cdsSchedule knows it. Otherwise the id and the four times are
  // cleared together, so a row has no times without a shift.
  const bool found = !shift.isEmpty() && s.Active() && s.Locate(QStringLiteral("F_ID"), Variant(shift));
  // Each pair is the queue's field, then the schedule's field that feeds it. The names differ
  // between the two tables, as in F_OUTOFFTIME, which is filled from F_OUTTIMEOFF.
  const char* times[][2] = {{"F_STARTTIME", "F_TIME"}, {"F_ENDTIME", "F_TIMEOFF"}, {"F_OUTTIME", "F_OUTTIME"},
                            {"F_OUTOFFTIME", "F_OUTTIMEOFF"}};
  if (found) {
    q.FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(shift);
    for (const auto& t : times)
      if (TField* f = q.FindField(QLatin1String(t[0]))) f->SetAsVariant(s.FieldByName(QLatin1String(t[1]))->AsVariant());
  } else {
    q.FieldByName(QStringLiteral("F_SCHEDULEID"))->Clear();
    for (const auto& t : times)
      if (TField* f = q.FindField(QLatin1String(t[0]))) f->Clear();
  }
  q.Post();

  if (m.Dynamic()) {
    TClientDataSet& x = *m.cdsWorkerIndex;
    x.SetFiltered(false);
    const QString group = QStringLiteral("正常");
    // The new entry goes behind the last one of its own group. If that group ends at 4 and other
    // states hold 5 and 6, it gets 5 and the others become 6 and 7. With no entry in the group it
    // gets 1 and the whole job title moves up.
    int cur = 0;
    for (x.First(); !x.Eof(); x.Next())
      if (S(x, QStringLiteral("F_HEADSHIPID")) == aHeadShipID && S(x, QStringLiteral("F_STATE")) == group)
        cur = std::max(cur, I(x, QStringLiteral("F_CURINDEX")));
    cur = cur + 1;
    std::vector<TBookmark> behind;
    for (x.First(); !x.Eof(); x.Next())
      if (S(x, QStringLiteral("F_HEADSHIPID")) == aHeadShipID && I(x, QStringLiteral("F_CURINDEX")) >= cur)
        behind.push_back(x.GetBookmark());
    for (const TBookmark& b : behind) {
      x.GotoBookmark(b);
      x.Edit();
      SetI(x, QStringLiteral("F_CURINDEX"), I(x, QStringLiteral("F_CURINDEX")) + 1);
      x.Post();
    }
    // AppendRecord fills the columns by position, so these values must stay in the column order of
    // cdsWorkerIndex.
    x.AppendRecord({Variant(aWokerSysID), Variant(aHeadShipID), Variant(QStringLiteral("F_NEXTINDEX")), Variant(0),
                    Variant(1), Variant(group), Variant(cur)});
  }
  return true;
}

bool TWorkerQueueEditor::DeleteWorker(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& headShip) {
  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  if (!q.Locate(KeyFields, std::vector<Variant>{Variant(worker), Variant(headShip)})) return false;
  // Both places are read before Delete, since afterwards the cursor stands on another row or on
  // none.
  const int c = I(q, QStringLiteral("F_CURRENTINDEX"));
  const int o = I(q, QStringLiteral("F_ORIGINALINDEX"));
  q.Delete();
  // Deleting place 3 turns 4 into 3 and 5 into 4. The row is already gone, so there is nothing to
  // skip. The original order is closed up in the same way only for a fixed queue.
  Shift(q, headShip, QStringLiteral("F_CURRENTINDEX"), c + 1, INT_MAX, -1, TBookmark());
  if (!m.Dynamic()) Shift(q, headShip, QStringLiteral("F_ORIGINALINDEX"), o + 1, INT_MAX, -1, TBookmark());
  TClientDataSet& x = *m.cdsWorkerIndex;
  if (m.Dynamic() && x.Active()) {
    // A technician can have several entries under different F_FIELDNAME values. The search leaves
    // that field out and repeats until it finds none.
    x.SetFiltered(false);
    while (x.Locate(KeyFields, std::vector<Variant>{Variant(worker), Variant(headShip)})) x.Delete();
  }
  return true;
}

// The source takes the target's number and the rows between close up by one. Queues cannot be
// crossed: different job titles give false before anything is written.
bool TWorkerQueueEditor::MoveWorker(TAutoWorkerQueueTimeModule& m, const TWorkerQueueEditContext& c,
                                    const QString& source, const QString& sourceHeadShip, const QString& target,
                                    const QString& targetHeadShip) {
  if (m.Dynamic() && !SameGroup(m, source, sourceHeadShip, target, targetHeadShip)) return false;
  if (sourceHeadShip != targetHeadShip) return false;
  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  // The order on screen decides which index the two places are read from; a dynamic queue uses the
  // current one.
  const QString position =
      !m.Dynamic() && c.OriginalOrder ? QStringLiteral("F_ORIGINALINDEX") : QStringLiteral("F_CURRENTINDEX");
  if (!q.Locate(KeyFields, std::vector<Variant>{Variant(target), Variant(targetHeadShip)})) return false;
  const int to = I(q, position);
  if (!q.Locate(KeyFields, std::vector<Variant>{Variant(source), Variant(sourceHeadShip)})) return false;
  const int from = I(q, position);
  const TBookmark src = q.GetBookmark();
  const QString h = sourceHeadShip;
  // Moving from 5 to 2 raises 2, 3 and 4 by one and writes 2 to the source; moving from 2 to 5
  // lowers 3, 4 and 5. The source lies in the range too, so it is skipped and set last. After a
  // restart both indexes change together.
  if (!m.Dynamic()) {
    const QString range = c.IsDevolveData ? QStringLiteral("F_CURRENTINDEX") : position;
    const QString also = c.IsDevolveData ? QStringLiteral("F_ORIGINALINDEX") : QString();
    if (to < from) Shift(q, h, range, to, from, +1, src, also);
    if (to > from) Shift(q, h, range, from, to, -1, src, also);
    q.GotoBookmark(src);
    q.Edit();
    SetI(q, range, to);
    if (c.IsDevolveData) SetI(q, QStringLiteral("F_ORIGINALINDEX"), to);
    q.Post();
    return true;
  }
  if (to > from) Shift(q, h, QStringLiteral("F_CURRENTINDEX"), from + 1, to, -1, src);
  if (to < from) Shift(q, h, QStringLiteral("F_CURRENTINDEX"), to, from - 1, +1, src);
  q.GotoBookmark(src);
  q.Edit();
  SetI(q, QStringLiteral("F_CURRENTINDEX"), to);
  q.Post();
  TClientDataSet& x = *m.cdsWorkerIndex;
  x.SetFiltered(false);
  // The queue row has already moved at this point, so a missing index entry still returns true.
  if (!LocateEntry(x, target, h, QStringLiteral("F_NEXTINDEX"))) return true;
  int t = I(x, QStringLiteral("F_CURINDEX"));
  if (!LocateEntry(x, source, h, QStringLiteral("F_NEXTINDEX"))) return true;
  const int f = I(x, QStringLiteral("F_CURINDEX"));
  const TBookmark srcEntry = x.GetBookmark();
  // Moving down, the source must land behind the target. With the source at 2 and the target at 5,
  // t becomes 6, entries from 6 upward move on and the source takes 6. Moving up, it takes the
  // target's number and the target is pushed behind it. The numbers may then have gaps; their
  // order is what counts.
  if (t > f) t = t + 1;
  std::vector<TBookmark> behind;
  for (x.First(); !x.Eof(); x.Next())
    if (S(x, QStringLiteral("F_HEADSHIPID")) == h && I(x, QStringLiteral("F_CURINDEX")) >= t) behind.push_back(x.GetBookmark());
  for (const TBookmark& b : behind) {
    x.GotoBookmark(b);
    x.Edit();
    SetI(x, QStringLiteral("F_CURINDEX"), I(x, QStringLiteral("F_CURINDEX")) + 1);
    x.Post();
  }
  x.GotoBookmark(srcEntry);
  x.Edit();
  SetI(x, QStringLiteral("F_CURINDEX"), t);
  x.Post();
  return true;
}

// Both rows are read completely before either is written, because the first write would otherwise
// destroy the values the second one needs.
bool TWorkerQueueEditor::SwapWorkers(TAutoWorkerQueueTimeModule& m, const QString& source,
                                     const QString& sourceHeadShip, const QString& target,
                                     const QString& targetHeadShip) {
  if (m.Dynamic() && !SameGroup(m, source, sourceHeadShip, target, targetHeadShip)) return false;
  TClientDataSet& q = *m.cdsWorkerQueue;
  TPlainView view(q);
  struct TValues {
    bool found = false;
    TBookmark mark;
    int cur = 0, orig = 0, turns = 0, next = 0;
  };
  auto read = [&](const QString& w, const QString& h) {
    TValues v;
    if (!q.Locate(KeyFields, std::vector<Variant>{Variant(w), Variant(h)})) return v;
    v.found = true;
    v.mark = q.GetBookmark();
    v.cur = I(q, QStringLiteral("F_CURRENTINDEX"));
    v.orig = I(q, QStringLiteral("F_ORIGINALINDEX"));
    v.turns = I(q, QStringLiteral("F_TRUNTIMES"));
    v.next = I(q, QStringLiteral("F_NEXTINDEX"));
    return v;
  };
  const TValues a = read(source, sourceHeadShip), b = read(target, targetHeadShip);
  auto write = [&](const TValues& self, const TValues& other) {
    if (!self.found) return;
    q.GotoBookmark(self.mark);
    q.Edit();
    SetI(q, QStringLiteral("F_CURRENTINDEX"), other.cur);
    SetI(q, QStringLiteral("F_ORIGINALINDEX"), other.orig);
    // In a dynamic queue the turn counts belong to the place and are exchanged as well.
    // F_ORIGINALINDEX is written a second time here and ends up with the other row's F_NEXTINDEX,
    // so this block must follow the plain assignment.
    if (m.Dynamic()) {
      SetI(q, QStringLiteral("F_TRUNTIMES"), other.turns);
      SetI(q, QStringLiteral("F_NEXTINDEX"), other.next);
      SetI(q, QStringLiteral("F_ORIGINALINDEX"), other.next);
    }
    SetI(q, QStringLiteral("F_LASTTURNTIME"), 0);
    q.Post();
  };
  write(a, b);
  write(b, a);
  if (m.Dynamic()) {
    TClientDataSet& x = *m.cdsWorkerIndex;
    x.SetFiltered(false);
    if (LocateEntry(x, source, sourceHeadShip, QStringLiteral("F_NEXTINDEX"))) {
      // The search for the target moves the cursor, so the source entry is remembered by bookmark
      // for the way back.
      const TBookmark sa = x.GetBookmark();
      const int ca = I(x, QStringLiteral("F_CURINDEX"));
      if (LocateEntry(x, target, targetHeadShip, QStringLiteral("F_NEXTINDEX"))) {
        const int cb = I(x, QStringLiteral("F_CURINDEX"));
        x.Edit();
        SetI(x, QStringLiteral("F_CURINDEX"), ca);
        x.Post();
        x.GotoBookmark(sa);
        x.Edit();
        SetI(x, QStringLiteral("F_CURINDEX"), cb);
        x.Post();
      }
    }
    for (const char* f : {"F_LASTINDEX", "F_ORIGINALINDEX", "F_BEFORESPELLINDEX"})
      while (LocateEntry(x, source, sourceHeadShip, QLatin1String(f))) x.Delete();
  }
  return a.found || b.found;
}

void TWorkerQueueEditor::ChangeSchedule(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& shiftID,
                                        TClientDataSet* disposeNew, int& tempID) {
  TClientDataSet& s = *m.cdsSchedule;
  const bool found = !shiftID.isEmpty() && s.Active() && s.Locate(QStringLiteral("F_ID"), Variant(shiftID));
  Variant times[4];
  // The two datasets can receive different ids: queue rows get the shift named in
  // F_WORKERQUEUESHEDULEID when that is filled, while the roster keeps shiftID itself.
  QString queueShift = shiftID;
  if (found) {
    const char* names[] = {"F_TIME", "F_TIMEOFF", "F_OUTTIME", "F_OUTTIMEOFF"};
    for (int i = 0; i < 4; ++i) times[i] = s.FieldByName(QLatin1String(names[i]))->AsVariant();
    const QString standsFor = S(s, QStringLiteral("F_WORKERQUEUESHEDULEID")).trimmed();
    if (!standsFor.isEmpty()) queueShift = standsFor;
  } else {
    for (Variant& v : times) v = Variant::Null();
  }
  TClientDataSet& q = *m.cdsWorkerQueue;
  {
    TPlainView view(q);
    // The technician may stand in the queues of several job titles, and the shift changes in each
    // of them.
    std::vector<TBookmark> marks;
    for (q.First(); !q.Eof(); q.Next())
      if (S(q, QStringLiteral("F_WORKERID")) == worker) marks.push_back(q.GetBookmark());
    const char* targets[] = {"F_STARTTIME", "F_ENDTIME", "F_OUTTIME", "F_OUTOFFTIME"};
    for (const TBookmark& b : marks) {
      q.GotoBookmark(b);
      q.Edit();
      q.FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(queueShift);
      for (int i = 0; i < 4; ++i)
        if (TField* f = q.FindField(QLatin1String(targets[i]))) f->SetAsVariant(times[i]);
      q.Post();
    }
  }
  if (!disposeNew || !disposeNew->Active()) return;
  TClientDataSet& d = *disposeNew;
  const TDateTime now = m.Now();
  // Here the column follows the calendar day of m.Now(), not the business date.
  const QString column = QStringLiteral("F_") + QString::number(now.Day());
  d.SetFiltered(false);
  if (d.Locate(QStringLiteral("F_WORKID"), Variant(worker))) {
    d.Edit();
  } else {
    d.Append();
    // The counter belongs to the caller and moves on with each new roster row, so ids do not
    // repeat between calls.
    d.FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(tempID++));
    if (!m.ShopID.isEmpty()) d.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(m.ShopID);
    d.FieldByName(QStringLiteral("F_WORKID"))->SetAsString(worker);
    // The month is stored as its first day, for example 1 March for any day in March.
    if (TField* f = d.FindField(QStringLiteral("F_MONTH")))
      f->SetAsDateTime(TDateTime::EncodeDate(now.Year(), now.Month(), 1));
  }
  if (TField* f = d.FindField(column)) {
    if (found)
      f->SetAsString(shiftID);
    else
      f->Clear();
  }
  d.Post();
}
