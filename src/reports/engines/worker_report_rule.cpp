/*
 * Builds technician performance, pay and material-use reports by fetching rows through the staff
 * rule clients and filling the caller's TClientDataSet. For the sales reports, RunProtocol either
 * loads the technician list and runs a build or keeps the open result, then sets the result's
 * filter in both cases. A build loads the five sources of TSources, chooses the technicians,
 * filters the sources to one technician at a time and posts rows. Those filters are shared state
 * and must come off before technicians are chosen again. Material use takes its own path and turns
 * use records into one column per material.
 */
#include "reports/engines/worker_report_rule.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/hortative_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reports/engines/report_dataset.h"

// Makes a text literal for a dataset filter. Inner quotes are doubled so that they cannot end the
// literal early: a'1 becomes 'a''1'. An empty text still gives the two quotes, so the result is
// never empty.
QString QuotedId(const QString& aText) {
  QString t = aText;
  t.replace(u'\'', QStringLiteral("''"));
  return u'\'' + t + u'\'';
}

// Reverses QuotedId over a comma-joined list and also accepts plain ids. Each piece is trimmed,
// loses its outer quotes and has doubled quotes made single; empty pieces are dropped, so "'01',
// 02,''" gives 01 and 02. The split comes before the unquoting, so an id must not contain a comma.
QStringList UnquotedIds(const QString& aList) {
  QStringList ids;
  for (QString piece : aList.split(u',')) {
    piece = piece.trimmed();
    if (piece.size() >= 2 && piece.startsWith(u'\'') && piece.endsWith(u'\''))
      piece = piece.mid(1, piece.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (!piece.isEmpty()) ids << piece;
  }
  return ids;
}

using namespace report_ds;

namespace {

// The f_state text that marks a technician who has left. It is compared with the stored data, so
// it must stay exactly as it is.
const QString Dimission = QStringLiteral("离职");

void Unfilter(TClientDataSet* ds) { ds->SetFiltered(false); }

// The days of a period, walked from its start in steps of 24 hours: the
// first always, then each that starts before the end. A day starting at
// the end itself (the next day of a 24-hour business day) has nothing in
// the period.
bool PeriodHasDay(TDateTime aStart, TDateTime aEnd, TDateTime aDay) {
  // The first test lets the start day through even when the end is not after it, so a period with
  // equal ends still has one day. With a start on the 1st at 08:00 and an end on the 3rd at 08:00,
  // the 1st and 2nd pass, and the 3rd fails because it is not before the end.
  return !(aDay > aStart) || aDay < aEnd;
}

// The technician list of the build protocol: the shop's technicians with
// aSelectModel, every shop's otherwise.
std::unique_ptr<TClientDataSet> LoadWorkerList(const QString& aShopId, bool aSelectModel) {
  auto list = std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"));
  Variant data;
  {
    // The inner scope ends the rule client as soon as the rows are fetched; the dataset then works
    // on the Variant alone.
    TWorkerRuleClient workers;
    data = workers.GetVByShopID(aSelectModel ? aShopId : QString());
  }
  list->SetData(data);
  list->Open();
  return list;
}

// With aDimission true the list is left as loaded, departed technicians included. Otherwise they
// are filtered out, and every later First/Next walk over the list, in ChooseWorkers or
// GetWorkerIdList, passes them by.
void FilterDimission(TClientDataSet* list, bool aDimission) {
  if (!aDimission) Refilter(list, QStringLiteral("f_state <> ") + QuotedId(Dimission));
}

// The five performance sources of one period.
struct TSources {
  TClientDataSet supplement{QStringLiteral("cdsSupplement")};
  TClientDataSet service{QStringLiteral("cdsService")};
  TClientDataSet named{QStringLiteral("cdsServiceNamed")};
  TClientDataSet goods{QStringLiteral("cdsGoods")};
  TClientDataSet satisfied{QStringLiteral("cdsSatisfied")};

  // One client serves all five fetches, so the sources cover the same period, shop and technician.
  // The sources differ in their last arguments: card sales take no clockCheck, and smallNamed goes
  // just to the rotation and guest-picked calls, which have to agree on which of them a small item
  // belongs to.
  void Load(const QString& aStart, const QString& aEnd, const QString& aStartTime, const QString& aEndTime,
            const QString& aShopId, const QString& aWorkerID, bool aSelectModel) {
    const int clockCheck = ShopParameter.JiShiChaZhongShiJian;
    const bool smallNamed = SystemParameter.IsSmallGoodsIsNamed;
    TWorkerRuleClient workers;
    supplement.SetData(
        workers.GetWorkerSuppleMent(aStart, aEnd, aStartTime, aEndTime, aShopId, aWorkerID, QString(), aSelectModel));
    service.SetData(workers.GetWorkerService(aStart, aEnd, aStartTime, aEndTime, aShopId, aWorkerID, clockCheck,
                                             aSelectModel, smallNamed));
    named.SetData(workers.GetWorkerServiceNamed(aStart, aEnd, aStartTime, aEndTime, aShopId, aWorkerID, clockCheck,
                                                aSelectModel, smallNamed));
    goods.SetData(
        workers.GetWorkerGoods(aStart, aEnd, aStartTime, aEndTime, aShopId, aWorkerID, clockCheck, aSelectModel));
    satisfied.SetData(
        workers.GetWorkerSatisfied(aStart, aEnd, aStartTime, aEndTime, aShopId, aWorkerID, clockCheck, aSelectModel));
  }
  // Takes off the per-technician filters of the four sources that HasPerformance searches.
  // GetWorkerSale chooses its technicians again for each day, and with a filter left on, Locate
  // would see just the last technician's rows and visiting technicians would drop out. The
  // satisfaction source is not reset here, so whoever filters it must do that separately.
  void UnfilterSales() {
    Unfilter(&supplement);
    Unfilter(&goods);
    Unfilter(&named);
    Unfilter(&service);
  }
  // A row of the technician anywhere in the rotation, guest-picked, goods
  // or card-sale source (the satisfaction source does not count).
  bool HasPerformance(const QString& aWorkerId) {
    // The sources carry the technician under F_SHOWWORKERID, and it is matched against F_ID of the
    // technician list. The sources must be unfiltered when this is called. The search covers the
    // whole loaded period, not one day.
    const QString key = QStringLiteral("F_SHOWWORKERID");
    for (TClientDataSet* s : {&service, &named, &goods, &supplement})
      if (s->Locate(key, Variant(aWorkerId))) return true;
    return false;
  }
};

// A copy of one technician row, so the list's cursor may move on while reports are built from it.
// headship holds the headship's name, not an id, and salary stays a Variant so that an empty
// salary need not turn into 0.
struct TWorker {
  QString id, name, state, headship, shop;
  Variant salary;
};

// Reads the row the list's cursor stands on; the caller must have checked Eof first.
TWorker WorkerOf(TClientDataSet* list) {
  TWorker w;
  w.id = list->FieldByName(QStringLiteral("F_ID"))->AsString();
  w.name = list->FieldByName(QStringLiteral("f_name"))->AsString();
  w.state = list->FieldByName(QStringLiteral("f_state"))->AsString();
  w.headship = list->FieldByName(QStringLiteral("f_headshipName"))->AsString();
  w.shop = list->FieldByName(QStringLiteral("f_ShopId"))->AsString();
  w.salary = list->FieldByName(QStringLiteral("F_Salary"))->AsVariant();
  return w;
}

// The technicians that get rows. Own technicians are those whose shop is
// one of aShopId's ids (a quoted list never equals one id as a whole text).
std::vector<TWorker> ChooseWorkers(TClientDataSet* list, TSources& sources, const QString& aShopId,
                                   const QString& aWorkerID, bool aSelectModel) {
  std::vector<TWorker> chosen;
  // A single requested technician is taken without looking at shop or performance, so that
  // technician gets rows even with no sales. The id is compared as a whole, so it has to be one
  // plain unquoted id; an unknown id gives an empty choice and a report without rows.
  if (!aWorkerID.isEmpty()) {
    for (list->First(); !list->Eof(); list->Next())
      if (list->FieldByName(QStringLiteral("F_ID"))->AsString() == aWorkerID) {
        chosen.push_back(WorkerOf(list));
        break;
      }
    return chosen;
  }
  // With aSelectModel the list was already loaded for the shop, so every row is taken. Otherwise
  // it holds all shops, and a technician of another shop gets in just by having performance. For
  // aShopId "'01','02'", a technician of shop 03 with one goods row is chosen, and one with no
  // source rows is not. An empty aShopId matches no shop here, which leaves performance as the one
  // test.
  const QStringList shops = UnquotedIds(aShopId);
  for (list->First(); !list->Eof(); list->Next()) {
    TWorker w = WorkerOf(list);
    if (aSelectModel || shops.contains(w.shop) || sources.HasPerformance(w.id)) chosen.push_back(std::move(w));
  }
  return chosen;
}

// Hands the value over as a Variant, with no rounding and no detour through a number, so an empty
// source field does not have to become 0.
void CopyValue(TClientDataSet* from, const char* fromField, TClientDataSet* to, const char* toField) {
  to->FieldByName(QString::fromLatin1(toField))->SetAsVariant(from->FieldByName(QString::fromLatin1(fromField))->AsVariant());
}

// Rounds the commission by the shop-wide DeductOddmentType setting before storing it. An empty
// commission clears the target instead of writing 0, which keeps "no value" apart from "zero".
// SumSources applies the same rounding to card sales, so the daily and total reports agree on each
// source row.
void CopyRoundedDeduct(TClientDataSet* from, TClientDataSet* to, const char* toField) {
  TField* f = from->FieldByName(QStringLiteral("F_DEDUCT"));
  TField* t = to->FieldByName(QString::fromLatin1(toField));
  if (f->IsNull())
    t->Clear();
  else
    t->SetAsCurrency(RoundAmount(SystemParameter.DeductOddmentType, f->AsCurrency()));
}

// Adds a value to a sum field; an empty field counts as 0.
void AddMoney(TClientDataSet* to, const char* field, Currency value) {
  TField* f = to->FieldByName(QString::fromLatin1(field));
  f->SetAsCurrency((f->IsNull() ? Currency() : f->AsCurrency()) + value);
}
// The addition is done in 64 bits and then cut to 32 bits for the integer field, so a running
// count has to stay within the int32 range. An empty field counts as 0.
void AddCount(TClientDataSet* to, const char* field, int64_t value) {
  TField* f = to->FieldByName(QString::fromLatin1(field));
  f->SetAsInteger(int32_t((f->IsNull() ? 0 : f->AsInteger()) + value));
}
// Lets the callers pass plain literals. The report_ds:: prefix is needed: inside this namespace
// the bare name finds this overload first and hides the one that takes a QString.
Currency CurrencyOf(TClientDataSet* ds, const char* field) { return report_ds::CurrencyOf(ds, QString::fromLatin1(field)); }

// Sums the five sources of one technician into the current row of a totals
// or pay result and sets the total commission.
void SumSources(TSources& s, TClientDataSet* r, const QString& aFilter, bool aGoodAmountIsMoney) {
  struct TSum {
    TClientDataSet* source;
    const char *amount, *money, *deduct;
    const char *toAmount, *toMoney, *toDeduct;
  };
  // Each row maps a source's amount, money and commission to their target fields. The target names
  // are easy to swap: rotation work goes to f_NOserverMONEY and guest-picked work to
  // f_serverMONEY. The filter text, the labels and GetWorkerSale's own table rely on the same
  // pairing.
  const TSum sums[] = {{&s.service, "f_amount", "f_MONEY", "F_DEDUCT", "F_SERVETIMES", "f_NOserverMONEY", "F_SERVEDEDUCT"},
                       {&s.named, "f_amount", "f_MONEY", "F_DEDUCT", "F_SERVENAMETIMES", "f_serverMONEY", "F_SERVENAMEDEDUCT"},
                       {&s.goods, "f_amount", "f_MONEY", "F_DEDUCT", "f_GoodAmount", "f_GoodMONEY", "f_GoodDeduct"}};
  for (const TSum& sum : sums) {
    Refilter(sum.source, aFilter);
    for (sum.source->First(); !sum.source->Eof(); sum.source->Next()) {
      // Goods amounts can be kept as money so that fractions survive: rows of 0.5 and 1.25 give
      // 1.75. In the counting branch each row is rounded to a whole number before it is added. The
      // flag must match the type of f_GoodAmount in the result, which DefineTotalsHead declares as
      // money.
      if (sum.source == &s.goods && aGoodAmountIsMoney)
        AddMoney(r, sum.toAmount, CurrencyOf(sum.source, sum.amount));
      else
        AddCount(r, sum.toAmount, CurrencyOf(sum.source, sum.amount).round());
      AddMoney(r, sum.toMoney, CurrencyOf(sum.source, sum.money));
      AddMoney(r, sum.toDeduct, CurrencyOf(sum.source, sum.deduct));
    }
  }
  // Card-sale commission is rounded row by row and then summed, so the total equals the sum of the
  // rounded rows. If the setting rounded to the nearest whole unit, two rows of 1.4 would give 2,
  // while rounding the sum of 2.8 would give 3.
  Refilter(&s.supplement, aFilter);
  for (s.supplement.First(); !s.supplement.Eof(); s.supplement.Next()) {
    AddMoney(r, "F_SUPPLEMENT", CurrencyOf(&s.supplement, "F_MONEY"));
    AddMoney(r, "F_SUPPLEMENTDEDUCT", RoundAmount(SystemParameter.DeductOddmentType, CurrencyOf(&s.supplement, "F_DEDUCT")));
  }
  Refilter(&s.satisfied, aFilter);
  for (s.satisfied.First(); !s.satisfied.Eof(); s.satisfied.Next()) {
    AddMoney(r, "F_SATISFIEDMONEY", CurrencyOf(&s.satisfied, "F_SATISFIEDMONEY"));
    AddCount(r, "F_SATISFIEDTIME", CurrencyOf(&s.satisfied, "F_SATISFIEDTIME").round());
  }
  // Just the satisfaction filter is removed here. The other four sources leave this function still
  // filtered to the technician, and the caller takes that off with UnfilterSales after posting the
  // row.
  Unfilter(&s.satisfied);
  // The total is read back from the fields filled above, so it has to come after all the sums. It
  // covers card-sale, goods, rotation and guest-picked commission; satisfaction money is not
  // included.
  r->FieldByName(QStringLiteral("F_TotalDUCT"))
      ->SetAsCurrency(CurrencyOf(r, "F_SUPPLEMENTDEDUCT") + CurrencyOf(r, "f_GoodDeduct") + CurrencyOf(r, "F_SERVEDEDUCT") +
                      CurrencyOf(r, "F_SERVENAMEDEDUCT"));
}

// Opens a new row and fills in who it belongs to. The row is left unposted so that the caller can
// add its sums; the caller must call Post before the next row.
void AppendIdentity(TClientDataSet* r, const TWorker& w) {
  r->Append();
  r->FieldByName(QStringLiteral("F_ShopId"))->SetAsString(w.shop);
  r->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(w.id);
  r->FieldByName(QStringLiteral("F_workerState"))->SetAsString(w.state);
  r->FieldByName(QStringLiteral("F_name"))->SetAsString(w.name);
  r->FieldByName(QStringLiteral("F_HEADSHIPNAME"))->SetAsString(w.headship);
}

// Defines the columns that the totals and pay reports share. It does not cover everything
// SumSources writes: each caller must add F_SERVEDEDUCT, the two F_SUPPLEMENT fields, F_TotalDUCT
// and the two satisfaction fields itself.
void DefineTotalsHead(TClientDataSet* ds) {
  for (const char* f : {"F_ShopId", "F_WORKERID", "F_workerState", "F_name", "F_HEADSHIPNAME"})
    TextDef(ds, QString::fromLatin1(f));
  for (const char* f : {"f_GoodAmount", "f_GoodMONEY", "f_GoodDeduct"}) MoneyDef(ds, QString::fromLatin1(f));
  IntDef(ds, QStringLiteral("F_SERVENAMETIMES"));
  MoneyDef(ds, QStringLiteral("f_serverMONEY"));
  MoneyDef(ds, QStringLiteral("F_SERVENAMEDEDUCT"));
  IntDef(ds, QStringLiteral("F_SERVETIMES"));
  MoneyDef(ds, QStringLiteral("f_NOserverMONEY"));
}

// Whole minutes of a late (aLate) or early attendance record, counted
// forward across midnight.
int AttendanceMinutes(TClientDataSet* att, bool aLate, bool AttendanceMode) {
  TField* onTime = att->FieldByName(QStringLiteral("F_ONTIME"));
  const TDateTime at = att->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime();
  // A record that carries its own F_ONTIME is measured directly as the distance between two full
  // date-times, so no midnight correction is needed. Without one, only the time of day of the
  // record is kept and compared with the schedule.
  if (!onTime->IsNull()) return int(std::llabs(TDateTime::MinutesBetween(at, onTime->AsDateTime())));
  const TDateTime clock = TDateTime::StrToTime(at.FormatDateTime(QStringLiteral("hh:nn:ss")));
  // Lateness is measured against F_SCHEDULETIME. Leaving early uses F_SCHEDULETIMEOFF when
  // AttendanceMode is on, and F_SCHEDULETIME when it is off. The schedule may arrive as text or as
  // a date-time field, hence the two ways of reading it; the comparison below expects a bare time
  // of day.
  TField* sched = att->FieldByName(aLate || !AttendanceMode ? QStringLiteral("F_SCHEDULETIME") : QStringLiteral("F_SCHEDULETIMEOFF"));
  TDateTime scheduled;
  if (sched->DataType() == ftString || sched->DataType() == ftWideString)
    scheduled = TDateTime::StrToDateTime(sched->AsString());
  else
    scheduled = sched->AsDateTime();
  // When the two times stand in the unexpected order, midnight lies between them and the distance
  // is taken from the 1440 minutes of a day. Late: scheduled 23:50, arrived 00:10, distance 1420,
  // result 20. Early: scheduled 00:30, left 23:50, distance 1400, result 40. Without a crossing,
  // scheduled 09:00 and arrived 09:12 gives 12.
  const int m = int(std::llabs(TDateTime::MinutesBetween(clock, scheduled)));
  if (aLate) return scheduled <= clock ? m : 1440 - m;
  return scheduled >= clock ? m : 1440 - m;
}

// Steps 1 to 3 of the build protocol; aBuild rebuilds from the chosen list.
void RunProtocol(TClientDataSet* result, const QString& aShopId, const QString& aWorkerID, bool aDimission,
                 bool aNoYEJI, bool aSelectModel, bool aSelectDB,
                 const std::function<void(TClientDataSet* list)>& aBuild,
                 const std::function<void(TClientDataSet*, bool, const QString&)>& aSetFilter) {
  QString ids;
  // A result that is still open is reused unless aSelectDB asks for fresh data. In that case just
  // the filter changes, so a new period does not reach the rows; a caller that changes it must
  // pass aSelectDB.
  if (aSelectDB || !result->Active()) {
    std::unique_ptr<TClientDataSet> list = LoadWorkerList(aShopId, aSelectModel);
    ids = aWorkerID;
    // The filter for departed technicians is skipped when one technician is asked for by id;
    // otherwise a departed technician could not be found in the list. It has to be set before
    // aBuild, which walks the list.
    if (aWorkerID.isEmpty()) FilterDimission(list.get(), aDimission);
    aBuild(list.get());
  } else if (!aWorkerID.isEmpty()) {
    ids = aWorkerID;
  } else {
    // The kept rows may have been built with a different aDimission, so the technicians allowed
    // now are listed again and passed on as ids. After a rebuild with no technician given, ids
    // stays empty, because the rows already come from the filtered list.
    std::unique_ptr<TClientDataSet> list = LoadWorkerList(aShopId, aSelectModel);
    FilterDimission(list.get(), aDimission);
    ids = TWorkerReportRule::GetWorkerIdList(list.get());
  }
  aSetFilter(result, aNoYEJI, ids);
}

}  // namespace

QString TWorkerReportRule::WorkerSaleFilterText(bool aNoYEJI, const QString& aWorkerIds) {
  QString e;
  if (!aWorkerIds.isEmpty()) {
    // The comma decides how the text is read. With one, it is taken as a list whose ids are
    // already quoted and goes into IN (...) unchanged, as in F_WORKERID IN ('7','8'). Without one,
    // it is taken as a single plain id and is quoted here: 7 gives F_WORKERID ='7'. An empty text
    // sets no condition on the technician.
    if (aWorkerIds.contains(u','))
      e = QStringLiteral("F_WORKERID IN (") + aWorkerIds + u')';
    else
      e = QStringLiteral("F_WORKERID =") + QuotedId(aWorkerIds);
  }
  // aNoYEJI true keeps rows without performance. When it is false, a row needs at least one money
  // or commission field that is not 0; counts and satisfaction values do not keep a row visible.
  // The brackets are needed because AND binds tighter than OR, and without them the technician
  // condition would cover just the first comparison.
  if (!aNoYEJI) {
    if (!e.isEmpty()) e += QStringLiteral(" AND ");
    e += QStringLiteral(
        "(f_serverMONEY <> 0 or f_NOserverMONEY <> 0 or f_GoodMONEY <> 0 or F_SUPPLEMENT <> 0 or f_GoodDeduct <> 0 "
        "or F_SERVENAMEDEDUCT <> 0 or F_SERVEDEDUCT <> 0 or F_SUPPLEMENTDEDUCT <> 0)");
  }
  return e;
}

// Switches off and empties the old filter before setting the new one, so nothing of an earlier
// call remains. When the new text is empty the dataset stays unfiltered. The rows themselves are
// not touched, which lets a kept result be shown in a different selection.
void TWorkerReportRule::SetWorkerSaleFilter(TClientDataSet* cdsWorkerSale, bool aNoYEJI, const QString& aWorkerIds) {
  cdsWorkerSale->SetFiltered(false);
  cdsWorkerSale->SetFilter(QString());
  const QString e = WorkerSaleFilterText(aNoYEJI, aWorkerIds);
  if (!e.isEmpty()) {
    cdsWorkerSale->SetFilter(e);
    cdsWorkerSale->SetFiltered(true);
  }
}

// Walks the visible rows, so a filter on the list narrows the result, and leaves the cursor at the
// end. Each id is quoted by QuotedId: ids 7 and 8 give '7','8'. An empty list gives an empty text.
QString TWorkerReportRule::GetWorkerIdList(TClientDataSet* cdsWorker) {
  QString text;
  for (cdsWorker->First(); !cdsWorker->Eof(); cdsWorker->Next()) {
    if (!text.isEmpty()) text += u',';
    text += QuotedId(cdsWorker->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  return text;
}

void TWorkerReportRule::GetWorkerDetail(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                                        const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                                        TClientDataSet* cdsDetial, bool aNoYEJI, bool aSelectModel, bool aSelectDB) {
  if (aSelectDB || !cdsDetial->Active()) {
    TControlsHold hold(cdsDetial);
    cdsDetial->Close();
    // The sort order is cleared while the dataset is closed, so an order chosen for the previous
    // rows is not applied to the new ones.
    cdsDetial->SetIndexFieldNames(QString());
    Variant data;
    {
      TWorkerRuleClient workers;
      // The server call gets at most one technician id. For a list an empty id is sent instead,
      // and the filter below narrows the rows to the list: "'7','8'" goes out as an empty text and
      // comes back as f_WORKERID in ('7','8').
      data = workers.GetWorkerDetial(aStartDate, aEndDate, aStartTime, aEndTime, aShopId,
                                     aWorkerId.contains(u',') ? QString() : aWorkerId,
                                     ShopParameter.JiShiChaZhongShiJian, aSelectModel);
    }
    cdsDetial->SetData(data);
    cdsDetial->Open();
    SetLabels(cdsDetial, {{"F_id", u"单号"},
                          {"F_DateTime", u"日期"},
                          {"F_type", u"项目名称"},
                          {"F_AMOUNT", u"数量"},
                          {"F_MONEY", u"业绩"},
                          {"F_DEDUCT", u"提成"},
                          {"f_isnamed", u"类型"},
                          {"F_WORKERSHOPID", u"员工店号"},
                          {"F_WORKERID", u"工号"},
                          {"F_NAME", u"姓名"},
                          {"F_HEADSHIPNAME", u"职务"},
                          {"F_WORKERSTATE", u"状态"},
                          {"f_shopId", u"工作店号"},
                          {"f_clientid", u"卡号"},
                          {"f_type1", u"支付方式"},
                          {"f_handworkid", u"手工单号"},
                          {"f_GoodType1Name", u"项目小类"}});
  }
  // The filter is rebuilt on every call, even when nothing was fetched, so a change of aNoYEJI
  // takes effect at once. It can only narrow what the last fetch brought; another period or shop
  // needs aSelectDB. With aNoYEJI false, a row stays when either its money or its commission is
  // not 0.
  QString e;
  if (aWorkerId.contains(u','))
    e = QStringLiteral("f_WORKERID in (") + aWorkerId + u')';
  else if (!aWorkerId.isEmpty())
    e = QStringLiteral("f_WORKERID = ") + QuotedId(aWorkerId);
  if (!aNoYEJI) {
    if (!e.isEmpty()) e += QStringLiteral(" and ");
    e += QStringLiteral("(f_MONEY <> 0 or F_DEDUCT <> 0)");
  }
  Refilter(cdsDetial, e);
}

void TWorkerReportRule::GetWorkerSale(TDateTime StartDate, TDateTime EndDate, const QString& BusinessStartTime,
                                      const QString& BusinessEndTime, const QString& aShopId, const QString& aWorkerID,
                                      bool /*AttendanceMode*/, TClientDataSet* cdsWorkerSale,
                                      const QString& aIndexFieldNames, bool aDimission, bool aNoYEJI,
                                      bool aSelectModel, bool aSelectDB) {
  // Builds one row for each day and chosen technician. The lambda captures the parameters by
  // reference, which holds because RunProtocol runs it before this method returns. The sources are
  // loaded once for the whole period and then filtered again for each row.
  auto build = [&](TClientDataSet* list) {
    TSources s;
    s.Load(StartDate.toString(), EndDate.toString(), BusinessStartTime, BusinessEndTime, aShopId, aWorkerID,
           aSelectModel);
    TClientDataSet* r = cdsWorkerSale;
    TControlsHold hold(r);
    Recreate(r, [](TClientDataSet* ds) {
      for (const char* f : {"F_Date", "F_WORKERID", "F_SHOWWORKERID", "F_WORKERNAME", "F_workerState", "F_HEADSHIPID"})
        TextDef(ds, QString::fromLatin1(f));
      IntDef(ds, QStringLiteral("F_SERVENAMETIMES"));
      MoneyDef(ds, QStringLiteral("f_serverMONEY"));
      MoneyDef(ds, QStringLiteral("F_SERVENAMEDEDUCT"));
      IntDef(ds, QStringLiteral("F_SERVETIMES"));
      MoneyDef(ds, QStringLiteral("f_NOserverMONEY"));
      MoneyDef(ds, QStringLiteral("F_SERVEDEDUCT"));
      MoneyDef(ds, QStringLiteral("F_SATISFIEDMONEY"));
      IntDef(ds, QStringLiteral("F_SATISFIEDTIME"));
      // f_GoodAmount is a whole count in this report, unlike the money field in the totals and pay
      // reports, so the copy below rounds the goods amount as well.
      IntDef(ds, QStringLiteral("f_GoodAmount"));
      MoneyDef(ds, QStringLiteral("f_GoodMONEY"));
      MoneyDef(ds, QStringLiteral("f_GoodDeduct"));
      MoneyDef(ds, QStringLiteral("F_SUPPLEMENT"));
      MoneyDef(ds, QStringLiteral("F_SUPPLEMENTDEDUCT"));
      IntDef(ds, QStringLiteral("F_ISCANNTFILTERED"));
    });
    for (TDateTime day = StartDate; PeriodHasDay(StartDate, EndDate, day); day = day.IncHour(24)) {
      const QString dayText = day.toDateString();
      // The day is compared as text, and the same toDateString text is written to F_Date, so it
      // must match the form in which the sources hold F_DATE.
      const QString dayFilter = QStringLiteral("F_DATE = ") + QuotedId(dayText);
      // The choice looks at performance over the whole period, not on this day. A visiting
      // technician who worked just on the second of three days therefore gets three rows, two of
      // them without values; with aNoYEJI false the final filter hides those two.
      for (const TWorker& w : ChooseWorkers(list, s, aShopId, aWorkerID, aSelectModel)) {
        const QString rowFilter = dayFilter + QStringLiteral(" and F_SHOWWORKERID = ") + QuotedId(w.id);
        r->Append();
        r->FieldByName(QStringLiteral("F_Date"))->SetAsString(dayText);
        r->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(w.id);
        r->FieldByName(QStringLiteral("F_SHOWWORKERID"))->SetAsString(w.id);
        r->FieldByName(QStringLiteral("F_WORKERNAME"))->SetAsString(w.name);
        r->FieldByName(QStringLiteral("F_workerState"))->SetAsString(w.state);
        // Despite its name, the field receives the headship's name, as held in TWorker.
        r->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(w.headship);
        r->FieldByName(QStringLiteral("F_ISCANNTFILTERED"))->SetAsInteger(0);
        struct TCopy {
          TClientDataSet* source;
          const char *amount, *money, *deduct, *toAmount, *toMoney, *toDeduct;
        };
        const TCopy copies[] = {
            {&s.service, "f_amount", "f_MONEY", "F_DEDUCT", "F_SERVETIMES", "f_NOserverMONEY", "F_SERVEDEDUCT"},
            {&s.named, "f_amount", "f_MONEY", "F_DEDUCT", "F_SERVENAMETIMES", "f_serverMONEY", "F_SERVENAMEDEDUCT"},
            {&s.goods, "f_amount", "f_MONEY", "F_DEDUCT", "f_GoodAmount", "f_GoodMONEY", "f_GoodDeduct"}};
        // Takes the first matching row of each source and adds nothing up, so it relies on the
        // sources having at most one row per day and technician. A source without a match leaves
        // its fields empty rather than 0, and an empty amount is likewise not written. Money and
        // commission are copied unrounded; just the card-sale commission below is rounded.
        for (const TCopy& c : copies) {
          Refilter(c.source, rowFilter);
          if (c.source->IsEmpty()) continue;
          c.source->First();
          TField* amount = c.source->FieldByName(QString::fromLatin1(c.amount));
          if (!amount->IsNull()) r->FieldByName(QString::fromLatin1(c.toAmount))->SetAsInteger(int32_t(amount->AsCurrency().round()));
          CopyValue(c.source, c.money, r, c.toMoney);
          CopyValue(c.source, c.deduct, r, c.toDeduct);
        }
        Refilter(&s.supplement, rowFilter);
        if (!s.supplement.IsEmpty()) {
          s.supplement.First();
          CopyValue(&s.supplement, "F_MONEY", r, "F_SUPPLEMENT");
          CopyRoundedDeduct(&s.supplement, r, "F_SUPPLEMENTDEDUCT");
        }
        Refilter(&s.satisfied, rowFilter);
        if (!s.satisfied.IsEmpty()) {
          s.satisfied.First();
          CopyValue(&s.satisfied, "F_SATISFIEDMONEY", r, "F_SATISFIEDMONEY");
          TField* times = s.satisfied.FieldByName(QStringLiteral("F_SATISFIEDTIME"));
          if (!times->IsNull()) r->FieldByName(QStringLiteral("F_SATISFIEDTIME"))->SetAsInteger(int32_t(times->AsCurrency().round()));
        }
        r->Post();
        // Both calls are needed to clear all five sources, since UnfilterSales leaves out the
        // satisfaction source. The next day's ChooseWorkers searches the sources unfiltered.
        s.UnfilterSales();
        Unfilter(&s.satisfied);
      }
    }
    r->SetIndexFieldNames(aIndexFieldNames);
  };
  RunProtocol(cdsWorkerSale, aShopId, aWorkerID, aDimission, aNoYEJI, aSelectModel, aSelectDB, build,
              [](TClientDataSet* r, bool noYeji, const QString& ids) { SetWorkerSaleFilter(r, noYeji, ids); });
}

void TWorkerReportRule::GetWorkerSaleForCrossReport(TDateTime StartDate, TDateTime EndDate,
                                                    const QString& BusinessStartTime, const QString& BusinessEndTime,
                                                    const QString& aShopId, const QString& aWorkerID,
                                                    bool AttendanceMode, TClientDataSet* cdsWorkerSale,
                                                    const QString& aIndexFieldNames, bool aDimission, bool aNoYEJI,
                                                    bool aSelectModel, bool aSelectDB) {
  // Makes sure that one technician has a visible row for every day of the period, so that a table
  // with days across has no gaps. The normal report is built and filtered first; the days are then
  // completed on top of it.
  GetWorkerSale(StartDate, EndDate, BusinessStartTime, BusinessEndTime, aShopId, aWorkerID, AttendanceMode,
                cdsWorkerSale, aIndexFieldNames, aDimission, aNoYEJI, aSelectModel, aSelectDB);
  TClientDataSet* r = cdsWorkerSale;
  // The filter is saved before it is replaced below. GetWorkerSale sets it afresh on each call, so
  // the text saved here does not yet carry the extra condition added at the end.
  const QString kept = r->Filtered() ? r->Filter() : QString();
  // The technician is taken from the first visible row. If nothing is visible, the id, name and
  // headship stay empty, and the days are then added as rows for an empty id.
  r->First();
  QString id, name, headship;
  if (!r->IsEmpty()) {
    id = r->FieldByName(QStringLiteral("F_WORKERID"))->AsString();
    name = r->FieldByName(QStringLiteral("F_WORKERNAME"))->AsString();
    headship = r->FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString();
  }
  // Replacing the old filter also brings back this technician's rows that were hidden for lack of
  // performance. Locate can then find them, and they are marked instead of being added a second
  // time; it also cannot stop on another technician's row for the same day.
  Refilter(r, QStringLiteral("F_WORKERID = ") + QuotedId(id));
  for (TDateTime day = StartDate; PeriodHasDay(StartDate, EndDate, day); day = day.IncHour(24)) {
    const QString dayText = day.toDateString();
    if (r->Locate(QStringLiteral("F_DATE"), Variant(dayText))) {
      r->Edit();
    } else {
      r->Append();
      r->FieldByName(QStringLiteral("F_Date"))->SetAsString(dayText);
      r->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(id);
      r->FieldByName(QStringLiteral("F_WORKERNAME"))->SetAsString(name);
      r->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(headship);
    }
    // Marks the row as exempt from the performance filter. In a three-day period with work on the
    // second day alone, the first and third days get the mark too and so stay visible.
    r->FieldByName(QStringLiteral("F_ISCANNTFILTERED"))->SetAsInteger(1);
    r->Post();
  }
  r->SetFiltered(false);
  if (!kept.isEmpty()) {
    // AND binds tighter than OR, so the saved conditions hold together as one group and the mark
    // lets a row through on its own. With no saved filter all rows are visible anyway, and the
    // filter stays off.
    r->SetFilter(kept + QStringLiteral(" or F_ISCANNTFILTERED = 1"));
    r->SetFiltered(true);
  } else {
    r->SetFilter(QString());
  }
  SetLabels(r, {{"F_Date", u"日期"},
                {"F_WORKERID", u"工号"},
                {"F_WORKERNAME", u"姓名"},
                {"f_GoodAmount", u"产品销售次数"},
                {"f_GoodMONEY", u"产品销售业绩"},
                {"f_GoodDeduct", u"产品销售提成"},
                {"F_SERVENAMETIMES", u"客点次数"},
                {"f_serverMONEY", u"客点业绩"},
                {"F_SERVENAMEDEDUCT", u"客点提成"},
                {"F_SATISFIEDMONEY", u"满意金额"},
                {"F_SATISFIEDTIME", u"满意次数"},
                {"F_SERVETIMES", u"轮牌次数"},
                {"f_NOserverMONEY", u"轮牌业绩"},
                {"F_SERVEDEDUCT", u"轮牌提成"},
                {"F_SUPPLEMENT", u"卡销售业绩"},
                {"F_SUPPLEMENTDEDUCT", u"卡销售提成"}});
}

void TWorkerReportRule::GetWorkerSaleTotal(bool aDimission, bool aNoYEJI, const QString& StartDate,
                                           const QString& EndDate, const QString& StartTime, const QString& EndTime,
                                           const QString& aShopId, const QString& aWorkerId,
                                           TClientDataSet* cdsWorkerSale, const QString& aIndexFieldNames,
                                           bool aSelectModel, bool aSelectDB) {
  // Builds one row per technician for the whole period, so the sources are filtered by technician
  // alone and SumSources adds up all their rows.
  auto build = [&](TClientDataSet* list) {
    TSources s;
    s.Load(StartDate, EndDate, StartTime, EndTime, aShopId, aWorkerId, aSelectModel);
    TClientDataSet* r = cdsWorkerSale;
    TControlsHold hold(r);
    Recreate(r, [](TClientDataSet* ds) {
      DefineTotalsHead(ds);
      MoneyDef(ds, QStringLiteral("F_SATISFIEDMONEY"));
      IntDef(ds, QStringLiteral("F_SATISFIEDTIME"));
      for (const char* f : {"F_SERVEDEDUCT", "F_SUPPLEMENT", "F_SUPPLEMENTDEDUCT", "F_TotalDUCT"})
        MoneyDef(ds, QString::fromLatin1(f));
    });
    for (const TWorker& w : ChooseWorkers(list, s, aShopId, aWorkerId, aSelectModel)) {
      AppendIdentity(r, w);
      // The true keeps goods amounts as money, in line with the column DefineTotalsHead creates.
      // SumSources writes into the row opened by AppendIdentity, so the order of identity, sums
      // and Post must stay.
      SumSources(s, r, QStringLiteral("f_SHOWWORKERID = ") + QuotedId(w.id), true);
      r->Post();
      s.UnfilterSales();
    }
    SetLabels(r, {{"F_ShopId", u"店号"},
                  {"F_WORKERID", u"工号"},
                  {"F_workerState", u"状态"},
                  {"F_name", u"员工姓名"},
                  {"F_HEADSHIPNAME", u"职务"},
                  {"f_GoodAmount", u"产品次数"},
                  {"f_GoodMONEY", u"产品业绩"},
                  {"f_GoodDeduct", u"产品提成"},
                  {"F_SERVENAMETIMES", u"客点次数"},
                  {"f_serverMONEY", u"客点业绩"},
                  {"F_SERVENAMEDEDUCT", u"客点提成"},
                  {"F_SERVETIMES", u"轮牌次数"},
                  {"f_NOserverMONEY", u"轮牌业绩"},
                  {"F_SERVEDEDUCT", u"轮牌提成"},
                  {"F_SUPPLEMENT", u"卡销售业绩"},
                  {"F_SUPPLEMENTDEDUCT", u"卡销售提成"},
                  {"F_TotalDUCT", u"总提成"},
                  {"F_SATISFIEDMONEY", u"满意提成"},
                  {"F_SATISFIEDTIME", u"满意次数"}});
    // The order is set once the rows are complete, and First then puts the cursor on the top row
    // in that order.
    r->SetIndexFieldNames(aIndexFieldNames);
    r->First();
  };
  RunProtocol(cdsWorkerSale, aShopId, aWorkerId, aDimission, aNoYEJI, aSelectModel, aSelectDB, build,
              [](TClientDataSet* r, bool noYeji, const QString& ids) { SetWorkerSaleFilter(r, noYeji, ids); });
}

void TWorkerReportRule::GetWorkerSalePay(const QString& StartDate, const QString& EndDate, const QString& StartTime,
                                         const QString& EndTime, const QString& aShopId, const QString& aWorkerID,
                                         bool AttendanceMode, TClientDataSet* cdsWorkerSale,
                                         const QString& aIndexFieldNames, bool aDimission, bool aNoYEJI,
                                         bool aSelectModel, bool aSelectDB) {
  auto build = [&](TClientDataSet* list) {
    TSources s;
    s.Load(StartDate, EndDate, StartTime, EndTime, aShopId, aWorkerID, aSelectModel);
    TClientDataSet attendance(QStringLiteral("cdsAttendance")), rewards(QStringLiteral("cdsHortative"));
    {
      TAttendanceRuleClient client;
      attendance.SetData(client.GetVByDateID(StartDate, EndDate, aShopId, aWorkerID));
    }
    {
      THortativeRuleClient client;
      // This call takes no shop, so rewards are narrowed to a technician by the filter in the loop
      // below, while attendance is already fetched for the shop.
      rewards.SetData(client.GetVAll(StartDate, EndDate, aWorkerID, QString()));
    }
    TClientDataSet* r = cdsWorkerSale;
    TControlsHold hold(r);
    Recreate(r, [](TClientDataSet* ds) {
      DefineTotalsHead(ds);
      for (const char* f : {"F_SERVEDEDUCT", "F_SUPPLEMENT", "F_SUPPLEMENTDEDUCT", "F_TotalDUCT", "F_Salary"})
        MoneyDef(ds, QString::fromLatin1(f));
      IntDef(ds, QStringLiteral("F_HORTATIVEAMOUNT"));
      MoneyDef(ds, QStringLiteral("F_HORTATIVESUM"));
      for (const char* f : {"F_LATERAMOUNT", "F_LATERMINUTE", "F_EARLYAMOUNT", "F_EARLYMINUTE"})
        IntDef(ds, QString::fromLatin1(f));
      MoneyDef(ds, QStringLiteral("F_SATISFIEDMONEY"));
      IntDef(ds, QStringLiteral("F_SATISFIEDTIME"));
    });
    const QStringList shops = UnquotedIds(aShopId);
    for (const TWorker& w : ChooseWorkers(list, s, aShopId, aWorkerID, aSelectModel)) {
      const QString filter = QStringLiteral("F_SHOWWORKERID = ") + QuotedId(w.id);
      AppendIdentity(r, w);
      // Base salary is shown just for technicians of the requested shops. With aShopId "'01'", a
      // technician of shop 03 who worked there gets commission but an empty F_Salary. An empty
      // aShopId stands for all shops here, so everyone's salary is shown.
      if (aShopId.isEmpty() || shops.contains(w.shop)) r->FieldByName(QStringLiteral("F_Salary"))->SetAsVariant(w.salary);
      Refilter(&rewards, filter);
      // With the filter on, RecordCount counts this technician's rewards alone. The sum starts
      // from zero, so a technician without rewards gets 0 in both fields rather than empty ones.
      r->FieldByName(QStringLiteral("F_HORTATIVEAMOUNT"))->SetAsInteger(rewards.RecordCount());
      Currency rewardSum;
      for (rewards.First(); !rewards.Eof(); rewards.Next()) rewardSum += CurrencyOf(&rewards, "F_MONEY");
      r->FieldByName(QStringLiteral("F_HORTATIVESUM"))->SetAsCurrency(rewardSum);
      // One entry for each kind of attendance mark: late (迟到) and left early (早退). The state text
      // goes into the filter and must equal the stored F_STATE; the late flag tells
      // AttendanceMinutes which way to count across midnight.
      const struct {
        const char16_t* state;
        bool late;
        const char *count, *minutes;
      } marks[] = {{u"迟到", true, "F_LATERAMOUNT", "F_LATERMINUTE"}, {u"早退", false, "F_EARLYAMOUNT", "F_EARLYMINUTE"}};
      for (const auto& m : marks) {
        Refilter(&attendance, filter + QStringLiteral(" and F_STATE = ") + QuotedId(QString::fromUtf16(m.state)));
        r->FieldByName(QString::fromLatin1(m.count))->SetAsInteger(attendance.RecordCount());
        if (!attendance.IsEmpty()) {
          attendance.First();
          r->FieldByName(QString::fromLatin1(m.minutes))->SetAsInteger(AttendanceMinutes(&attendance, m.late, AttendanceMode));
        }
      }
      SumSources(s, r, filter, true);
      r->Post();
      s.UnfilterSales();
    }
    r->SetIndexFieldNames(aIndexFieldNames);
  };
  RunProtocol(cdsWorkerSale, aShopId, aWorkerID, aDimission, aNoYEJI, aSelectModel, aSelectDB, build,
              [](TClientDataSet* r, bool noYeji, const QString& ids) { SetWorkerSaleFilter(r, noYeji, ids); });
}

namespace {

// Turns use records into a table with one money column per material, named "category|material",
// after a set of fixed columns. The material columns depend on the shop's material list, so that
// list is fetched and sorted into categories before the result is created. aCollect selects one
// row per technician number; otherwise there is one row per commission number.
void BuildExpendGoods(bool aCollect, const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                      const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                      const QString& aMinisterIds, TClientDataSet* cdsMain) {
  TClientDataSet uses(QStringLiteral("cdsUses")), materialList(QStringLiteral("cdsExpendGoods")),
      categories(QStringLiteral("cdsCategories")), materials(QStringLiteral("cdsMaterials"));
  categories.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  categories.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  categories.CreateDataSet();
  materials.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  materials.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  materials.FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 10);
  materials.CreateDataSet();
  {
    TWorkerRuleClient workers;
    uses.SetData(aCollect ? workers.GetWorkerExpendGoodsCollect(aStartDate, aEndDate, aStartTime, aEndTime, aShopId,
                                                                aWorkerId, aMinisterIds)
                          : workers.GetWorkerExpendGoods(aStartDate, aEndDate, aStartTime, aEndTime, aShopId, aWorkerId,
                                                         aMinisterIds));
  }
  {
    TGoodsRuleClient goods;
    materialList.SetData(goods.GetExpendGoodsDetail(aShopId));
  }
  const QString fId = QStringLiteral("F_ID");
  for (materialList.First(); !materialList.Eof(); materialList.Next()) {
    const QString type = materialList.FieldByName(QStringLiteral("F_GOODSTYPE1ID"))->AsString();
    const QString detail = materialList.FieldByName(QStringLiteral("F_GOODSDETAILID"))->AsString();
    // Collects each category and each material once. The first row met for an id supplies its
    // name, and for a material also its category, so an id is taken to have one name and one
    // category. The values in AppendRecord follow the order of the field definitions above.
    if (!categories.Locate(fId, Variant(type)))
      categories.AppendRecord({Variant(type), materialList.FieldByName(QStringLiteral("F_GOODSTYPE1NAME"))->AsVariant()});
    if (!materials.Locate(fId, Variant(detail)))
      materials.AppendRecord({Variant(detail), materialList.FieldByName(QStringLiteral("F_NAME"))->AsVariant(), Variant(type)});
  }
  TControlsHold hold(cdsMain);
  // These texts are the field names themselves, not just headings. The Locate calls and the set
  // calls below use the same spelling, so a name has to be changed in all places together.
  const char16_t* detailFixed[] = {u"工号", u"技师档案号", u"项目编号", u"项目名称", u"会员卡号", u"会员姓名",
                                   u"结账单号", u"结账时间", u"接待单号", u"提成编号", u"开始时间", u"结束时间"};
  const char16_t* collectFixed[] = {u"技师工号", u"技师档案号", u"技师姓名", u"项目编号", u"项目名称"};
  Recreate(cdsMain, [&](TClientDataSet* ds) {
    if (aCollect) {
      for (const char16_t* f : collectFixed) TextDef(ds, QString::fromUtf16(f));
    } else {
      for (const char16_t* f : detailFixed) TextDef(ds, QString::fromUtf16(f));
      MoneyDef(ds, QStringLiteral("实收金额"));
    }
    // Walking materials inside categories keeps the columns of one category side by side. The
    // filter on materials is set again for each category and removed at the end; a category
    // without materials adds no column.
    for (categories.First(); !categories.Eof(); categories.Next()) {
      Refilter(&materials, QStringLiteral("F_TYPE =") + QuotedId(categories.FieldByName(fId)->AsString()));
      for (materials.First(); !materials.Eof(); materials.Next())
        MoneyDef(ds, categories.FieldByName(QStringLiteral("F_NAME"))->AsString() + u'|' +
                         materials.FieldByName(QStringLiteral("F_NAME"))->AsString());
    }
    Unfilter(&materials);
  });
  auto text = [&](const char* field) { return uses.FieldByName(QString::fromLatin1(field))->AsString(); };
  auto set = [&](const char16_t* field, const QString& value) { cdsMain->FieldByName(QString::fromUtf16(field))->SetAsString(value); };
  for (uses.First(); !uses.Eof(); uses.Next()) {
    // Several use records can belong to one result row, one for each material. The key finds the
    // row an earlier record created, so this record adds its amount there; the fixed columns are
    // filled just when the row is created.
    const bool found = aCollect ? cdsMain->Locate(QStringLiteral("技师工号"), Variant(text("f_showworkerid")))
                                : cdsMain->Locate(QStringLiteral("提成编号"), Variant(text("F_CONSUMEWORKERID")));
    if (found) {
      cdsMain->Edit();
    } else {
      cdsMain->Append();
      if (aCollect) {
        set(u"技师工号", text("f_showworkerid"));
        set(u"技师档案号", text("f_workerid"));
        set(u"技师姓名", text("F_WORKERNAME"));
        set(u"项目编号", text("F_GOODSID"));
        set(u"项目名称", text("F_GOODSNAME"));
      } else {
        set(u"工号", text("f_showworkerid"));
        set(u"技师档案号", text("f_workerid"));
        set(u"项目编号", text("F_GOODSID"));
        set(u"项目名称", text("F_GOODSNAME"));
        set(u"会员卡号", text("F_CLIENTID"));
        set(u"会员姓名", text("F_CLIENTNAME"));
        set(u"结账单号", text("F_CHECKOUTID"));
        set(u"结账时间", text("F_CHECKOUTDATETIME"));
        set(u"接待单号", text("F_RECEIVEID"));
        set(u"提成编号", text("F_CONSUMEWORKERID"));
        set(u"开始时间", text("f_startdatetime"));
        set(u"结束时间", text("f_enterdatetime"));
        // The collected sum is written once, when the row is created, and not added for later
        // materials of the same row; adding it each time would count the same payment repeatedly.
        cdsMain->FieldByName(QStringLiteral("实收金额"))->SetAsVariant(uses.FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsVariant());
      }
    }
    // Goods id and material id together lead to the category and material names, which are joined
    // just as when the columns were created. A category Oil with a material Rose leads to the
    // column "Oil|Rose", and amounts of 2 and 1.5 add up to 3.5 in it. A record without a match
    // adds no amount, but its row with the fixed columns is still posted.
    const std::vector<Variant> names = materialList.LookupValues(
        QStringLiteral("F_GOODSID;F_GOODSDETAILID"), {Variant(text("F_GOODSID")), Variant(text("f_goodsdetailid"))},
        QStringLiteral("F_GOODSTYPE1NAME;F_NAME"));
    if (!names.empty() && !names[0].isNull()) {
      TField* f = cdsMain->FieldByName(names[0].toString() + u'|' + names[1].toString());
      f->SetAsCurrency((f->IsNull() ? Currency() : f->AsCurrency()) + CurrencyOf(&uses, "F_AMOUNT"));
    }
    cdsMain->Post();
  }
}

}  // namespace

// The detailed form: rows are keyed by commission number and also carry the member, the bill, the
// times and the collected sum.
void TWorkerReportRule::GetWorkerExpendGoods(const QString& aStartDate, const QString& aEndDate,
                                             const QString& aStartTime, const QString& aEndTime,
                                             const QString& aShopId, const QString& aWorkerId,
                                             const QString& MinisterCostHeadShipIds, TClientDataSet* cdsMain) {
  BuildExpendGoods(false, aStartDate, aEndDate, aStartTime, aEndTime, aShopId, aWorkerId, MinisterCostHeadShipIds,
                   cdsMain);
}

// The collected form: rows are keyed by the technician's number, so material amounts from
// different bills add up in one row.
void TWorkerReportRule::GetWorkerExpendGoodsCollect(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aStartTime, const QString& aEndTime,
                                                    const QString& aShopId, const QString& aWorkerId,
                                                    const QString& MinisterCostHeadShipIds, TClientDataSet* cdsMain) {
  BuildExpendGoods(true, aStartDate, aEndDate, aStartTime, aEndTime, aShopId, aWorkerId, MinisterCostHeadShipIds,
                   cdsMain);
}
