// Queue rows, shifts and rosters for the rotation tests, and a module whose
// server reads are scripted.
#pragma once
#include <QString>
#include <vector>

#include "platform/client_data_set.h"
#include "rotation/worker_queue_arrange.h"
#include "tests/support/table_fill.h"

// Builds small in-memory data sets and a module with fixed inputs, so that rotation code can run
// without a server or a window. A test calls ScriptModule for the shop, window, clock and IDs,
// fills the queue from a list of TQueueRowSpec, runs the step under test and reads the outcome
// back through QueueValue and OrderBy. The specs are written as positional initialisers, so the
// member order matters: {"A", "H1", 1, 7, 10} means current 1, original 7, next 10, and a member
// inserted in the middle would shift those numbers.
struct TQueueRowSpec {
  const char* Worker;
  const char* HeadShip;
  int Current;
  int Original = 0;
  int Next = 0;
  int State = 1;
  int Turns = 0;
  const char* Schedule = "";
};

// The cashier's line technicians (cdsConsumeWorker), empty.
inline void CreateLineWorkers(TClientDataSet* ds) {
  FillTable(ds, {{"F_ID", ftString}, {"F_CONSUMEID", ftString}, {"F_RECEIVEID", ftString}, {"F_HEADSHIPID", ftString},
                 {"F_WORKERID", ftString}, {"F_ISNAMED", ftInteger}, {"F_ISADDCLOCK", ftInteger},
                 {"F_MONEYFACTOR", ftFloat}, {"F_DEDUCTFACTOR", ftFloat}, {"F_DEDUCTTYPE", ftString},
                 {"F_GOODSDEDUCTAUTOID", ftString}, {"F_DEDUCT", ftFloat}, {"F_MONEY", ftFloat},
                 {"F_WALKTHROUGHINDEX", ftInteger}, {"F_SelClock", ftInteger}, {"F_ENTERDATETIME", ftDateTime}},
            {});
}

inline void FillQueue(TClientDataSet* ds, const std::vector<TQueueRowSpec>& rows) {
  // Dropping the old definitions lets a test refill the same data set; without the Clear a second
  // call would add the same columns again.
  ds->Close();
  ds->FieldDefs().Clear();
  for (const char* f : {"F_WORKERID", "F_HEADSHIPID", "F_SHOPID", "F_SCHEDULEID"})
    ds->FieldDefs().Add(QLatin1String(f), ftWideString, 10);
  for (const char* f : {"F_CURRENTINDEX", "F_ORIGINALINDEX", "F_TRUNTIMES", "F_WORKERSTATE", "F_QUEUESTATE",
                        "F_LASTTURNTIME", "F_ISOVERTIME", "F_ISOUT", "F_LASTINDEX", "F_NEXTINDEX", "F_ISWORK",
                        "F_ASSISTANT", "F_ISTHEWATCH", "F_BEFORESPELLINDEX", "F_ISAPPLYOVERTIME"})
    ds->FieldDefs().Add(QLatin1String(f), ftInteger);
  for (const char* f : {"F_STARTTIME", "F_ENDTIME", "F_OUTTIME", "F_OUTOFFTIME", "F_LASTDATETIME", "F_ENDDATETIME",
                        "F_LASTSTARTTIMEBYGOODS"})
    ds->FieldDefs().Add(QLatin1String(f), ftDateTime);
  ds->CreateDataSet();
  for (const TQueueRowSpec& r : rows) {
    ds->Append();
    ds->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(QString::fromUtf8(r.Worker));
    ds->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(QString::fromUtf8(r.HeadShip));
    ds->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    // An empty Schedule leaves the column null, which is how a technician without a shift is set
    // up.
    if (*r.Schedule) ds->FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(QString::fromUtf8(r.Schedule));
    // Zeroing has to come before the values of the spec, since it runs over all integer columns
    // and would wipe them. The date columns stay null.
    for (TField* f : ds->FieldList())
      if (f->DataType() == ftInteger) f->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(r.Current);
    ds->FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(r.Original);
    ds->FieldByName(QStringLiteral("F_NEXTINDEX"))->SetAsInteger(r.Next);
    ds->FieldByName(QStringLiteral("F_WORKERSTATE"))->SetAsInteger(r.State);
    ds->FieldByName(QStringLiteral("F_TRUNTIMES"))->SetAsInteger(r.Turns);
    ds->FieldByName(QStringLiteral("F_QUEUESTATE"))->SetAsInteger(1);
    ds->Post();
  }
  // Takes the appended rows out of the change log, so that only later edits count as changes.
  ds->MergeChangeLog();
}

// The value of a column of a technician's row of a job title.
inline int QueueValue(TClientDataSet& ds, const QString& worker, const QString& headShip, const char* field) {
  // Lifts a filter left by the code under test, as Locate would miss hidden rows. The filter stays
  // off afterwards. A missing row gives -999, while a null column reads as 0.
  ds.SetFiltered(false);
  if (!ds.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(worker), Variant(headShip)}))
    return -999;
  TField* f = ds.FieldByName(QLatin1String(field));
  return f->IsNull() ? 0 : f->AsInteger();
}

// The technicians of a job title in the order of a column.
inline QStringList OrderBy(TClientDataSet& ds, const QString& headShip, const char* field) {
  std::vector<std::pair<int, QString>> rows;
  ds.SetFiltered(false);
  for (ds.First(); !ds.Eof(); ds.Next())
    if (ds.FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString() == headShip)
      rows.push_back({ds.FieldByName(QLatin1String(field))->AsInteger(), ds.FieldByName(QStringLiteral("F_WORKERID"))->AsString()});
  // Stable, so rows with equal indexes stay in data set order.
  std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
  QStringList out;
  for (auto& r : rows) out << r.second;
  return out;
}

// A technician left out of the rows has no count at all, which is a different case from a count of
// 0.
inline Variant CountPacket(std::initializer_list<std::vector<Variant>> rows) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_HEADSHIPID", ftWideString, 10}, {"F_WORKERID", ftWideString, 10}, {"F_TURNTIMECOUNT", ftInteger}},
            rows);
  return ds.Data();
}

// The shifts are entered out of time order and the index at the end sorts them S1 (9:00), S3
// (12:00), S2 (18:00). S2 ends past midnight, and S3 refers to S1 as its queue shift.
inline void FillShifts(TClientDataSet* ds) {
  FillTable(ds,
            {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 20}, {"F_TIME", ftDateTime}, {"F_TIMEOFF", ftDateTime},
             {"F_OUTTIME", ftDateTime}, {"F_OUTTIMEOFF", ftDateTime}, {"F_WORKERQUEUESHEDULEID", ftWideString, 10}},
            {{"S2", "晚班二", TDateTime::EncodeTime(18, 0, 0), TDateTime::EncodeTime(2, 0, 0), Variant::Null(),
              Variant::Null(), Variant::Null()},
             {"S1", "早班一", TDateTime::EncodeTime(9, 0, 0), TDateTime::EncodeTime(18, 0, 0), Variant::Null(),
              Variant::Null(), Variant::Null()},
             {"S3", "中班", TDateTime::EncodeTime(12, 0, 0), TDateTime::EncodeTime(20, 0, 0), Variant::Null(),
              Variant::Null(), "S1"}});
  ds->SetIndexFieldNames(QStringLiteral("F_TIME"));
}

// A module of scripted reads at a fixed time.
inline void ScriptModule(TAutoWorkerQueueTimeModule& m, TDateTime now) {
  m.ShopID = QStringLiteral("001");
  m.UserName = QStringLiteral("admin");
  m.Window.StartTime = QStringLiteral("09:00:00");
  m.Window.EndTime = QStringLiteral("02:00:00");
  m.Sources.Now = [now] { return now; };
  int next = 0;
  // The counter lives in the lambda and runs on across kinds: kind 1 and then kind 2 give N1-1 and
  // N2-2. Another ScriptModule call starts again at 1.
  m.Sources.NewStringID = [next](int kind) mutable { return QStringLiteral("N%1-%2").arg(kind).arg(++next); };
  m.ResetStatisticsAndLog();
}
