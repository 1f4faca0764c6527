// TCashBehavior: appending lines and technician rows, re-fitting the
// technicians of a changed line, and deleting a line.
#include <QStringList>

#include "checkout/cash_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

const QString Yuan = QStringLiteral(u"元");

// The cost of a line from its source row: a fixed amount or a percentage
// of the price.
Currency LineCost(const TClientDataSet* aSource, Currency aPrice) {
  // With a price of 200 and a cost of 30, the type 元 gives 30, while any other type is read as a
  // percentage and gives 60.
  const Currency cost = Money(aSource, F("F_Cost"));
  return Str(aSource, F("F_CostType")) == Yuan ? cost : aPrice * cost / 100;
}

// Sum of F_AMOUNT of the counted-use lines of a goods, every line counted.
Currency CountedOnBill(TClientDataSet* aConsume, const QString& aGoodsID) {
  TClientDataSet all;
  // A separate cursor opened with its settings reset sees the lines a filter on aConsume hides,
  // and leaves the current row of aConsume where it is.
  all.CloneCursor(aConsume, true);
  Currency sum;
  for (all.First(); !all.Eof(); all.Next())
    if (Str(&all, F("F_GOODSID")) == aGoodsID && Int(&all, F("F_ISTIME")) == 1) sum += Money(&all, F("F_AMOUNT"));
  return sum;
}

// True for a reception without a stored id yet. AppendConsume uses it to leave such receptions out
// of the hand tag time check.
bool IsNewReception(const QString& aID) { return aID.contains(QStringLiteral(u"新增")) || aID == QStringLiteral("-1"); }

// The rate of a technician row from its commission row.
void ApplyDeduct(TClientDataSet* aRow, const TClientDataSet* aDeduct, bool aNamed, bool aAddClock) {
  // ChooseDeductPair receives the normal, requested and add-on rates together with the money
  // factor. Value and type are written as the pair it returns, since the number means nothing
  // without its type.
  const TDeductPair pair =
      ChooseDeductPair(aNamed, aAddClock, Money(aDeduct, F("F_MONEYFACTOR")),
                       {Money(aDeduct, F("F_DEDUCT")), Str(aDeduct, F("F_DEDUCTTYPE"))},
                       {Money(aDeduct, F("F_NAMEDEDUCT")), Str(aDeduct, F("F_NAMEDEDUCTTYPE"))},
                       {Money(aDeduct, F("F_ADDDEDUCT")), Str(aDeduct, F("F_ADDDEDUCTTYPE"))});
  SetMoney(aRow, F("F_DEDUCTFACTOR"), pair.Deduct);
  Set(aRow, F("F_DEDUCTTYPE"), pair.Type);
}

// One part of a line's commission summary: shown number, "+" for a
// requested technician, job title, money factor and "%".
QString SummaryPart(const TClientDataSet* aRow) {
  // The title stays empty when the job title table is not loaded; the rest of the part is still
  // built. A requested technician shown as 8 with title T and factor 50 reads 8+T50%.
  QString title;
  if (BaseDSSM && BaseDSSM->cdsT_HEADSHIP && BaseDSSM->cdsT_HEADSHIP->Active())
    title = BaseDSSM->cdsT_HEADSHIP
                ->Lookup(F("F_ID"), Variant(Str(aRow, F("F_HEADSHIPID"))), F("F_NAME"))
                .toString();
  return GetWorkerIDByArchivesID(Str(aRow, F("F_WORKERID"))) + (Int(aRow, F("F_ISNAMED")) == 1 ? F("+") : QString()) +
         title + Money(aRow, F("F_MONEYFACTOR")).toString() + F("%");
}

// One shared dataset: the refit methods below filter it and move its cursor, and
// WriteMinisterWorker reads whichever row they leave current. Code that must not disturb it opens
// a clone.
TClientDataSet* Deducts() { return CdsDSSM->cdsVGoodsDeductDetailIsSale(); }

// The summary for a comma list test: whole items, blanks and quotes ignored.
bool HasItem(const QString& aList, const QString& aItem) {
  // An empty item never matches, even against a list with empty parts. In the list '12', 3 the
  // item 12 is found and the item 1 is not, because whole parts are compared.
  if (aItem.isEmpty()) return false;
  for (QString part : aList.split(u',')) {
    part = part.trimmed();
    if (part.size() >= 2 && part.startsWith(u'\'') && part.endsWith(u'\'')) part = part.mid(1, part.size() - 2);
    if (part == aItem) return true;
  }
  return false;
}

}  // namespace

// When no window is available cdsReceive stays on its row, and the new line joins that reception.
std::function<void(TBillSession&)> TCashBehavior::ChooseReceive = [](TBillSession& aBill) {
  if (const TChooseReceiveWindow* window = ServiceOrNotice<TChooseReceiveWindow>()) window->Show(aBill);
};

// Hands out the counter's present value and then moves it on, so each call on a bill gives a
// different id.
QString TCashBehavior::NextConsumeWorkerAutoID() { return QString::number(Bill().ConsumeWorkerAutoID++); }

// Checks the source row first, then edits or appends the line, prices it, posts it and, for a
// changed line, re-fits its technicians. True does not prove that a line was written: a missing
// reception, unknown goods or a declined prompt also answer true.
bool TCashBehavior::AppendConsume(bool aGoodsIsSale, const QString& aGoodsID, bool aIsAdd, bool& oIsEditShowWorker,
                                  bool aIsAddClock, bool aIsSelfCall, const QString& aSatisfyConsumeWorkerId) {
  CHECKOUT_TRACE("TCashBehavior.AppendConsume");
  oIsEditShowWorker = false;
  TClientDataSet* receive = Receive();
  TClientDataSet* consume = Consume();
  // The two sources name things differently. In the goods list F_ID is the goods itself; in the
  // member's counted items F_ID is the item and F_GOODSID the goods, so the fields are read by
  // source further down.
  TClientDataSet* source = aGoodsIsSale ? CdsDSSM->cdsVGoodsIsSale() : Bill().cdsVMemberByTime;
  if (!HasRow(receive) || Str(receive, F("F_ID")).isEmpty() || !HasRow(source)) return true;
  // An empty goods id means the row the source already stands on. Otherwise LocateText moves the
  // source there, and everything below reads that row.
  const bool found = aGoodsID.isEmpty() || LocateText(source, F("F_ID"), aGoodsID);
  if (!aGoodsIsSale && found) {
    const QString goods = Str(source, F("F_GOODSID"));
    // The amounts already on the bill are compared with the count left: with 5 left, lines
    // totalling 4 still pass and lines totalling 5 are refused. This comes before any edit, so a
    // refusal leaves the bill unchanged.
    if (CountedOnBill(consume, goods) >= Money(source, F("F_AMOUNT"))) {
      AppInfo(QStringLiteral(u"项目[") + Str(source, F("F_GOODSNAME")) + QStringLiteral(u"]剩余次数不足"));
      return false;
    }
  }
  if (!found) {
    AppInfo(QStringLiteral(u"您添加的的项目不存在,请检查!"));
    return true;
  }
  // A request to change a line when there is none falls through to the append. As aIsAdd is still
  // false, the overtime prompt and the start time tied to adding do not apply to it.
  const bool modify = !aIsAdd && HasRow(consume);
  if (modify) {
    EnsureEdit(consume);
  } else {
    if (aIsAdd && ShopParameter.IsHandBrandOverTimeAwoke && ShopParameter.HandBrandOverTimeOut > 0 &&
        !Str(receive, F("F_HANDBRANDID")).isEmpty() && !IsNewReception(Str(receive, F("F_ID")))) {
      const int minutes = DiffMinutes(When(receive, F("F_DATETIME")), RoutineNow(), 2);
      // The limit is in minutes and is passed only when exceeded: at a limit of 90, minute 90 adds
      // without asking and minute 91 asks.
      if (minutes > ShopParameter.HandBrandOverTimeOut) {
        // Shown to the cashier in hours, so a limit of 90 minutes reads 1.5. Any answer but yes
        // leaves before Append, with no half-made line behind.
        const QString hours = (Currency(ShopParameter.HandBrandOverTimeOut) / 60).toString();
        if (AppMessageBox(QStringLiteral(u"【手牌:") + Str(receive, F("F_HANDBRANDSHOWID")) +
                              QStringLiteral(u"】使用时间已经超过") + hours + QStringLiteral(u"小时\r是否继续添加项目？"),
                          AppCaption, MB::YESNO | MB::DEFBUTTON2 | MB::ICONWARNING) != ID::YES)
          return true;
      }
    }
    // The choice comes before Append because it moves cdsReceive, and the new line takes its
    // F_RECEIVEID from the row chosen there.
    if (ShopParameter.IsManyReceiveAddConsumeChooseReceive && receive->RecordCount() > 1 && ChooseReceive)
      ChooseReceive(Bill());
    consume->Append();
    Set(consume, F("F_ISPRIOR"), 0);
    Set(consume, F("F_RECEIVEID"), Str(receive, F("F_ID")));
    Set(consume, F("F_ENTERDATETIME"), Now());
    // Goods of a DefaultTeaType class start at once, whatever the settings for technician queues
    // below say.
    if (aGoodsIsSale && IsInCommaList(ShopParameter.DefaultTeaType, Str(source, F("F_GOODSTYPE1ID"))))
      Set(consume, F("F_STARTDATETIME"), Now());
    Set(consume, F("F_ID"), Context().NextConsumeAutoID());
    if (aIsAddClock) Set(consume, F("F_ISADDCLOCK"), 1);
    Set(consume, F("F_ISROOMCOST"), 0);
    if (!aSatisfyConsumeWorkerId.isEmpty()) SetIfHas(consume, F("F_SATISFYCOMSUMEWORKERID"), aSatisfyConsumeWorkerId);
    const QString minister = GetLoginWorkerArchivesID();
    if (!minister.isEmpty()) Set(consume, F("F_MINISTERID"), minister);
  }
  Set(consume, F("F_USERID"), LoginUserName);
  // An added line starts now when no technician queue is in use, or when the foreground sets start
  // times and the call is a self call. Otherwise the start time is not set here, and a changed
  // line keeps its own.
  if (aIsAdd && (!ShopParameter.IsUseWorkerQueue || (ShopParameter.IsForegroundUsingStartTime && aIsSelfCall)))
    Set(consume, F("F_STARTDATETIME"), Now());
  // Stays zero for a counted-use item, which makes its price, receivable and gathering sums zero.
  // The ordinary price is still kept in F_OLDPRICE.
  Currency price;
  if (aGoodsIsSale) {
    Set(consume, F("F_GOODSID"), Str(source, F("F_ID")));
    SetIfHas(consume, F("F_GoodsName"), Str(source, F("F_NAME")));
    Set(consume, F("F_ISTIME"), 0);
    // Cleared explicitly, because a changed line may have been a counted-use line of a member
    // before.
    Set(consume, F("F_TIMEMEMBERID"), Variant::Null());
    price = Money(source, F("F_Price"));
  } else {
    Set(consume, F("F_ISTIME"), 1);
    Set(consume, F("F_TIMEMEMBERID"), Str(source, F("F_MEMBERID")));
    Set(consume, F("F_GOODSID"), Str(source, F("F_GOODSID")));
    SetIfHas(consume, F("F_GoodsName"), Str(source, F("F_GOODSNAME")));
  }
  SetMoney(consume, F("F_PRICE"), price);
  Set(consume, F("F_CANREBATE"), Int(source, F("F_CanRebate")));
  SetMoney(consume, F("F_OLDPRICE"), Money(source, F("F_PRICE")));
  Set(consume, F("F_STATE"), Str(source, F("F_State")));
  Set(consume, F("F_ISSTORAGE"), Int(source, F("F_ISSTORAGE")));
  SetMoney(consume, F("F_COST"), LineCost(source, price));
  // A changed line keeps the amount and rebate it had; the defaults of 1 and 100 percent fill only
  // empty fields.
  const Currency amount = IsNull(consume, F("F_AMOUNT")) ? Currency(1) : Money(consume, F("F_AMOUNT"));
  const Currency rebate = IsNull(consume, F("F_REBATE")) ? Currency(100) : Money(consume, F("F_REBATE"));
  const int isTime = aGoodsIsSale ? 0 : 1;
  if (IsNull(consume, F("F_AMOUNT"))) SetMoney(consume, F("F_AMOUNT"), amount);
  if (IsNull(consume, F("F_REBATE"))) SetMoney(consume, F("F_REBATE"), rebate);
  // For goods at 98 with amount 2 and rebate 80, the old and receivable sums are 196 and the
  // gathering sum is 156.8 before RoundAmount. A counted-use line takes its old sum from
  // F_OLDPRICE and has zero for the other two.
  SetMoney(consume, F("F_OLDSUM"), (isTime ? Money(consume, F("F_OLDPRICE")) : price) * amount);
  SetMoney(consume, F("F_RECEIVABLESUM"), Currency(1 - isTime) * price * amount);
  SetMoney(consume, F("F_GATHERINGSUM"),
           RoundAmount(SystemParameter.PriceOddmentType, Currency(1 - isTime) * price * amount * rebate / 100));
  SetMoney(consume, F("F_TICKETMONEY"), Currency());
  TClientDataSet* rooms = CdsDSSM->cdsRoom();
  const QString room = Str(receive, F("F_ROOMID"));
  // The lookup tests for the room without moving the shared room list. When the room is not found,
  // the fields taken from it are left as they are.
  const bool roomFound = HasRow(rooms) && !room.isEmpty() &&
                         !rooms->Lookup(F("F_ID"), Variant(room), F("F_ID")).isEmptyOrNull();
  // The setting decides what F_ROOMAREA holds: the area name of the reception's room in this mode,
  // the workstation's name otherwise.
  if (ShopParameter.IsUseRURMode) {
    SetIfHas(consume, F("F_ExpenseCardID"), Str(receive, F("F_ExpenseCardID")));
    SetIfHas(consume, F("F_ExpenseCardCode"), Str(receive, F("F_ExpenseCardCode")));
    if (roomFound) SetIfHas(consume, F("F_ROOMAREA"), rooms->Lookup(F("F_ID"), Variant(room), F("F_ROOMAREANAME")));
  } else {
    SetIfHas(consume, F("F_ROOMAREA"), TAppInfo().WorkstationName());
    if (roomFound) SetIfHas(consume, F("F_INPUTROOMID"), rooms->Lookup(F("F_ID"), Variant(room), F("F_SHOWID")));
  }
  consume->Post();
  // Runs after Post, as the re-fit reads the line's new goods from the dataset and opens the line
  // for editing again to write the summary.
  if (modify) RefitConsumeWorkers(oIsEditShowWorker);
  return true;
}

// Fits the technicians of a changed line to its new goods in two passes. The first gives each row
// an unused commission row of the same job title or deletes it; the second copies the rates and
// builds the summary. The minister's row follows separately.
void TCashBehavior::RefitConsumeWorkers(bool& oIsEditShowWorker) {
  CHECKOUT_TRACE("TCashBehavior.RefitConsumeWorkers");
  TClientDataSet* consume = Consume();
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  TClientDataSet* deducts = Deducts();
  if (!workers || !workers->Active() || !deducts || !deducts->Active()) return;
  const QString lineID = Str(consume, F("F_ID"));
  const QString goods = Str(consume, F("F_GOODSID"));
  const QString minister = Str(consume, F("F_MINISTERID"));
  // Stays empty when the line has no minister or minister goods, or when no job title is found.
  // The minister's step is then skipped and no technician row is set apart for it.
  QString ministerHeadship;
  if (!minister.isEmpty() && !Str(consume, F("F_MINISTERGOODSID")).isEmpty()) {
    TClientDataSet* names = CdsDSSM->cdsWorkerNameList();
    if (HasRow(names)) {
      const Variant headship = names->Lookup(F("F_ARCHIVESID"), Variant(minister), F("F_HEADSHIPID"));
      if (!headship.isEmptyOrNull()) ministerHeadship = GetMinisterHeadship(headship.toString(), CurrentShopID);
    }
  }
  TControlsOff workersOff(workers);
  // Rows with the minister's job title are kept out of both passes, since RefitMinisterWorker
  // decides on them by other rules.
  TFilterScope workerFilter(workers, F("F_CONSUMEID = ") + Quoted(lineID) +
                                         (ministerHeadship.isEmpty() ? QString()
                                                                     : F(" and F_HEADSHIPID <> ") + Quoted(ministerHeadship)));
  const QString goodsFilter = F("F_GOODSID = ") + Quoted(goods);
  TFilterScope deductFilter(deducts, goodsFilter);
  QStringList summary;
  if (!workers->IsEmpty() || !deducts->IsEmpty()) {
    // Remembered before the loop, because the loop narrows the filter on the commission rows and
    // their emptiness then means something else.
    const bool goodsHasRows = !deducts->IsEmpty();
    QStringList taken;
    // Each row once; deleted rows leave the view, the others are visited
    // by bookmark.
    for (const TBookmark& b : Rows(workers)) {
      if (!workers->BookmarkValid(b)) continue;
      workers->GotoBookmark(b);
      if (!goodsHasRows) {
        workers->Delete();
        continue;
      }
      QString filter = goodsFilter + F(" and F_HEADSHIPID = ") + Quoted(Str(workers, F("F_HEADSHIPID")));
      // Each commission row serves one technician. If the goods has rows 11 and 12 for the same
      // job title, the first technician takes 11, the second takes 12, and a third finds none and
      // is deleted.
      if (!taken.isEmpty()) filter = F("( not F_AUTOID  in ( ") + taken.join(u',') + F(" )) and ") + filter;
      SetFilterOn(deducts, filter);
      if (deducts->IsEmpty()) {
        workers->Delete();
        continue;
      }
      deducts->First();
      EnsureEdit(workers);
      Set(workers, F("F_GOODSDEDUCTAUTOID"), deducts->FieldByName(F("F_AUTOID"))->AsVariant());
      workers->Post();
      taken << QString::number(Int(deducts, F("F_AUTOID")));
    }
  }
  // Back to all commission rows of the goods, as the loop left the filter on a single job title.
  SetFilterOn(deducts, goodsFilter);
  if (deducts->IsEmpty()) {
    EnsureEdit(consume);
    // Goods without commission rows have no technicians left after the first pass, so the old
    // summary is removed.
    Set(consume, F("F_WORKERDEDUCT"), Variant::Null());
    consume->Post();
  } else {
    const int deductCount = deducts->RecordCount();
    int kept = 0;
    for (const TBookmark& b : Rows(workers)) {
      if (!workers->BookmarkValid(b)) continue;
      workers->GotoBookmark(b);
      const Variant autoID = IsNull(workers, F("F_GOODSDEDUCTAUTOID"))
                                 ? Variant::Null()
                                 : workers->FieldByName(F("F_GOODSDEDUCTAUTOID"))->AsVariant();
      TClientDataSet all;
      // The clone ignores the filter on the commission rows and can be searched without moving
      // them. Auto id and job title must both match, otherwise the technician row is deleted.
      all.CloneCursor(deducts, true);
      if (!autoID.isEmptyOrNull() &&
          all.Locate(F("F_AUTOID;F_HEADSHIPID"), std::vector<Variant>{autoID, Variant(Str(workers, F("F_HEADSHIPID")))})) {
        EnsureEdit(workers);
        Set(workers, F("F_HEADSHIPID"), Str(&all, F("F_HEADSHIPID")));
        SetMoney(workers, F("F_MONEYFACTOR"), Money(&all, F("F_MONEYFACTOR")));
        Set(workers, F("F_ISADDCLOCK"), Int(consume, F("F_ISADDCLOCK")));
        ApplyDeduct(workers, &all, Int(workers, F("F_ISNAMED")) == 1, Int(consume, F("F_ISADDCLOCK")) == 1);
        workers->Post();
        summary << SummaryPart(workers);
        ++kept;
      } else {
        workers->Delete();
      }
    }
    // Tells the caller that the technicians no longer match: goods with 2 commission rows and only
    // 1 technician kept sets the flag.
    if (kept != deductCount) oIsEditShowWorker = true;
  }
  // Called last because it changes the filters on both datasets; the minister's part therefore
  // ends the summary.
  if (!ministerHeadship.isEmpty()) RefitMinisterWorker(ministerHeadship, summary);
  if (!summary.isEmpty()) {
    EnsureEdit(consume);
    Set(consume, F("F_WORKERDEDUCT"), summary.join(u'|'));
    consume->Post();
  }
}

// Keeps, rewrites, adds or removes the minister's technician row after a change of goods. What
// happens depends on whether the new goods pays commission for that job title, and then on
// ChangeConsumeForMinisterCostDuct.
void TCashBehavior::RefitMinisterWorker(const QString& aMinisterHeadship, QStringList& aSummary) {
  TClientDataSet* consume = Consume();
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  TClientDataSet* deducts = Deducts();
  const QString lineID = Str(consume, F("F_ID"));
  const QString goods = Str(consume, F("F_GOODSID"));
  const QString ministerGoods = Str(consume, F("F_MINISTERGOODSID"));
  SetFilterOn(workers, F("F_CONSUMEID = ") + Quoted(lineID) + F(" and F_HEADSHIPID = ") + Quoted(aMinisterHeadship));
  // Noted once, with the cursor on the row. The steps below filter only the commission rows, so
  // remove and WriteMinisterWorker still act on this technician row.
  const bool exists = !workers->IsEmpty();
  if (exists) workers->First();
  // Besides answering whether a commission row exists, this leaves the dataset filtered on it. The
  // last call made decides which row WriteMinisterWorker reads.
  auto deductOf = [&](const QString& aGoods) {
    SetFilterOn(deducts, F("F_GOODSID = ") + Quoted(aGoods) + F(" and F_HEADSHIPID = ") + Quoted(aMinisterHeadship));
    return !deducts->IsEmpty();
  };
  auto remove = [&] {
    if (exists) workers->Delete();
  };
  if (!deductOf(goods)) {
    remove();
    return;
  }
  // When the line is back on the goods recorded for the minister, the setting plays no part and
  // that goods' commission applies directly.
  if (goods == ministerGoods) {
    deducts->First();
    WriteMinisterWorker(exists, aSummary);
    return;
  }
  // With different goods the setting chooses: 0 drops the minister's row, 1 pays by the new goods,
  // 2 by the cheaper of the two, and 3 by the default goods. Other values leave the row as it is
  // and add nothing to the summary.
  switch (ShopParameter.ChangeConsumeForMinisterCostDuct) {
    case 0:
      remove();
      return;
    case 1:
      deductOf(goods);
      break;
    case 2: {
      TClientDataSet* all = Goods();
      Currency p1, p2;
      if (FindGoods(goods)) p1 = Money(all, F("F_PRICE"));
      if (FindGoods(ministerGoods)) p2 = Money(all, F("F_PRICE"));
      // With the new goods at 200 and the minister's goods at 150, the latter is used; at equal
      // prices the new goods is used. Goods that are not found count with a price of zero.
      const QString cheaper = p2 < p1 ? ministerGoods : goods;
      if (!deductOf(cheaper)) return;
      break;
    }
    case 3:
      if (SystemParameter.DefaultGoodsId.isEmpty() || !deductOf(SystemParameter.DefaultGoodsId)) {
        remove();
        return;
      }
      break;
    default:
      return;
  }
  deducts->First();
  WriteMinisterWorker(exists, aSummary);
}

// Expects the commission dataset on the row to apply and, when aExists is true, the technician
// dataset on the minister's row. An existing row keeps its id, technician and requested flag; only
// its commission values are renewed.
void TCashBehavior::WriteMinisterWorker(bool aExists, QStringList& aSummary) {
  TClientDataSet* consume = Consume();
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  TClientDataSet* deducts = Deducts();
  if (aExists) {
    EnsureEdit(workers);
  } else {
    workers->Append();
    SetIfHas(workers, F("F_ENTERDATETIME"), Now());
    Set(workers, F("F_ID"), NextConsumeWorkerAutoID());
    Set(workers, F("F_CONSUMEID"), Str(consume, F("F_ID")));
    Set(workers, F("F_RECEIVEID"), Str(consume, F("F_RECEIVEID")));
    SetMoney(workers, F("F_DEDUCT"), Currency());
    SetMoney(workers, F("F_MONEY"), Currency());
    Set(workers, F("F_ISADDCLOCK"), 0);
    Set(workers, F("F_ISNAMED"), 0);
    SetIfHas(workers, F("F_WALKTHROUGHINDEX"), 0);
    Set(workers, F("F_HEADSHIPID"), Str(deducts, F("F_HEADSHIPID")));
    Set(workers, F("F_WORKERID"), Str(consume, F("F_MINISTERID")));
  }
  Set(workers, F("F_GOODSDEDUCTAUTOID"), deducts->FieldByName(F("F_AUTOID"))->AsVariant());
  SetMoney(workers, F("F_MONEYFACTOR"), Money(deducts, F("F_MONEYFACTOR")));
  // Read after the branch above, so a newly appended row already has its flag of 0 and gets the
  // normal rate.
  const bool named = Int(workers, F("F_ISNAMED")) == 1;
  SetMoney(workers, F("F_DEDUCTFACTOR"), Money(deducts, named ? F("F_NAMEDEDUCT") : F("F_DEDUCT")));
  Set(workers, F("F_DEDUCTTYPE"), Str(deducts, named ? F("F_NAMEDEDUCTTYPE") : F("F_DEDUCTTYPE")));
  workers->Post();
  aSummary << SummaryPart(workers);
}

// Writes the technician row first and the line second. The result speaks only of the technician:
// without a technician id or a matching commission row the answer is false, yet the line is still
// updated or appended.
bool TCashBehavior::AppendConsumeWorker(const QString& aReceivedID, const QString& aGoodsID, const QString& aWorkerID,
                                        const QString& aHeadShipId, const QString& aConsumeId,
                                        const QString& aConsumeWorkerID, const QString& aDelayConsumeId,
                                        TClientDataSet* aConsume, TClientDataSet* aConsumeWorker, bool aIsNamedClock,
                                        bool aIsAddClock) {
  CHECKOUT_TRACE("TCashBehavior.AppendConsumeWorker");
  if (!aConsume || !aConsume->Active() || !aConsumeWorker || !aConsumeWorker->Active() || aReceivedID.isEmpty() ||
      aGoodsID.isEmpty())
    return false;
  QString part;
  bool added = false;
  if (!aWorkerID.isEmpty()) {
    TClientDataSet deducts;
    // Searching a clone leaves the shared commission dataset's filter and position alone, and
    // finds rows that filter would hide.
    if (Deducts() && Deducts()->Active()) deducts.CloneCursor(Deducts(), true);
    bool has = false;
    if (deducts.Active()) {
      // Without a job title the first commission row found for the goods is taken, and the title
      // written to the technician row comes from it.
      has = aHeadShipId.isEmpty()
                ? deducts.Locate(F("F_GOODSID"), Variant(aGoodsID))
                : deducts.Locate(F("F_GOODSID;F_HEADSHIPID"), std::vector<Variant>{Variant(aGoodsID), Variant(aHeadShipId)});
    }
    if (has) {
      aConsumeWorker->Append();
      SetIfHas(aConsumeWorker, F("F_ENTERDATETIME"), Now());
      Set(aConsumeWorker, F("F_ID"), aConsumeWorkerID.isEmpty() ? NextConsumeWorkerAutoID() : aConsumeWorkerID);
      // Without a line id the row takes the counter's present value. This must stay ahead of the
      // append below, where NextConsumeAutoID is called for the new line.
      const int* counter = Context().ConsumeAutoIDCounter();
      Set(aConsumeWorker, F("F_CONSUMEID"),
          !aConsumeId.isEmpty() ? aConsumeId : counter ? QString::number(*counter) : QString());
      Set(aConsumeWorker, F("F_GOODSDEDUCTAUTOID"), deducts.FieldByName(F("F_AUTOID"))->AsVariant());
      Set(aConsumeWorker, F("F_HEADSHIPID"), Str(&deducts, F("F_HEADSHIPID")));
      SetMoney(aConsumeWorker, F("F_MONEYFACTOR"), Money(&deducts, F("F_MONEYFACTOR")));
      SetMoney(aConsumeWorker, F("F_DEDUCT"), Currency());
      SetMoney(aConsumeWorker, F("F_MONEY"), Currency());
      SetIfHas(aConsumeWorker, F("F_WALKTHROUGHINDEX"), 0);
      SetIfHas(aConsumeWorker, F("F_ISSTOPWALKTHROUGH"), 0);
      Set(aConsumeWorker, F("F_RECEIVEID"), aReceivedID);
      Set(aConsumeWorker, F("F_ISADDCLOCK"), aIsAddClock ? 1 : 0);
      Set(aConsumeWorker, F("F_ISNAMED"), aIsNamedClock ? 1 : 0);
      Set(aConsumeWorker, F("F_WORKERID"), aWorkerID);
      ApplyDeduct(aConsumeWorker, &deducts, aIsNamedClock, aIsAddClock);
      aConsumeWorker->Post();
      part = SummaryPart(aConsumeWorker);
      added = true;
    }
  }
  // For a line already in the dataset only the summary is written; its price, amount and times
  // stay as they are. The rest of the method is for a line that is not there.
  if (!aConsumeId.isEmpty() && LocateText(aConsume, F("F_ID"), aConsumeId)) {
    EnsureEdit(aConsume);
    Set(aConsume, F("F_WORKERDEDUCT"), part);
    aConsume->Post();
    return added;
  }
  TClientDataSet* goods = Goods();
  const bool found = FindGoods(aGoodsID);
  // Unknown goods do not stop the append: the line gets zero price and cost, and its rebate, state
  // and storage fields are left unset.
  const Currency price = found ? Money(goods, F("F_Price")) : Currency();
  aConsume->Append();
  Set(aConsume, F("F_RECEIVEID"), aReceivedID);
  Set(aConsume, F("F_ID"), aConsumeId.isEmpty() ? Context().NextConsumeAutoID() : aConsumeId);
  Set(aConsume, F("F_ISPRIOR"), 0);
  Set(aConsume, F("F_USERID"), LoginUserName);
  Set(aConsume, F("F_ENTERDATETIME"), Now());
  SetMoney(aConsume, F("F_AMOUNT"), Currency(1));
  Set(aConsume, F("F_ISPRESENT"), 0);
  SetMoney(aConsume, F("F_Rebate"), Currency(100));
  SetIfHas(aConsume, F("F_ISPROMOTION"), 0);
  Set(aConsume, F("F_ISTOGO"), 0);
  Set(aConsume, F("F_ISADDCLOCK"), aIsAddClock ? 1 : 0);
  Set(aConsume, F("F_ISROOMCOST"), 0);
  // The caller supplies the line dataset, so fields that it may lack go through SetIfHas. A rebate
  // of 100 means the full price.
  for (const char* f : {"F_CLIENTREBATE", "F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_TICKETREBATE", "F_CHECKOUTREBATE"})
    SetIfHas(aConsume, QString::fromLatin1(f), Currency(100));
  Set(aConsume, F("F_GOODSID"), aGoodsID);
  SetIfHas(aConsume, F("F_GoodsName"), GoodsNameOf(aGoodsID));
  Set(aConsume, F("F_ISTIME"), 0);
  Set(aConsume, F("F_TIMEMEMBERID"), Variant::Null());
  SetMoney(aConsume, F("F_PRICE"), price);
  if (found) {
    Set(aConsume, F("F_CANREBATE"), Int(goods, F("F_CANREBATE")));
    Set(aConsume, F("F_STATE"), Str(goods, F("F_STATE")));
    Set(aConsume, F("F_ISSTORAGE"), Int(goods, F("F_ISSTORAGE")));
  }
  SetMoney(aConsume, F("F_OLDPRICE"), price);
  SetMoney(aConsume, F("F_COST"), found ? LineCost(goods, price) : Currency());
  // The amount is 1 and the rebate 100, so the old, receivable and gathering sums all equal the
  // price: goods at 98 give 98 in each.
  SetMoney(aConsume, F("F_OLDSUM"), price);
  SetMoney(aConsume, F("F_RECEIVABLESUM"), price);
  SetMoney(aConsume, F("F_GATHERINGSUM"), price * 100 / 100);
  Set(aConsume, F("F_WORKERDEDUCT"), part);
  SetIfHas(aConsume, F("F_DELAY"), 0);
  if (!aDelayConsumeId.isEmpty()) SetIfHas(aConsume, F("F_DELAYID"), aDelayConsumeId);
  aConsume->Post();
  return added;
}

// Runs the rights checks before it touches any row, notes a saved line for the notice, then
// removes the dependent rows, the line and finally its parent. The line's values are read before
// Delete, because the cursor stands on another row afterwards.
void TCashBehavior::DeleteConsume() {
  CHECKOUT_TRACE("TCashBehavior.DeleteConsume");
  TClientDataSet* consume = Consume();
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  auto cancelAll = [&] {
    if (consume->Active()) consume->Cancel();
    if (workers && workers->Active()) workers->Cancel();
  };
  if (!HasRow(consume)) {
    cancelAll();
    return;
  }
  const QString summary = QStringLiteral(u"接待单:") + Str(Receive(), F("F_ID")) + QStringLiteral(u"卡号:") +
                          Str(Bill().cdsClient, F("F_ID"));
  const QString from = QStringLiteral(u"开单收银");
  // True for a line not yet saved, whether it has been posted locally or is still being entered.
  // It decides below on the rights, the note for the notice and the technician rows.
  const bool inserted = consume->UpdateStatus() == usInserted || consume->State() == dsInsert;
  const bool right35 = HasPopedomIn(UserPopedom, 35) || IsSuccessfulTempLogin(35, from, summary, true);
  // A refusal of right 35 stops only the deletion of a saved line, and pending edits on lines and
  // technicians are cancelled with it.
  if (!right35 && !inserted) {
    cancelAll();
    return;
  }
  const QString goodsClass = Str(consume, F("F_GOODSTYPE1ID"));
  // Right 209 is asked for in addition when the line has started. Tea and spice classes are
  // exempt, and an empty or zero start time counts as not started.
  if (!HasItem(ShopParameter.DefaultConsumeSpiceType, goodsClass) && !HasItem(ShopParameter.DefaultTeaType, goodsClass) &&
      !IsNull(consume, F("F_STARTDATETIME")) && When(consume, F("F_STARTDATETIME")) != TDateTime()) {
    if (!HasPopedomIn(UserPopedom, 209) && !IsSuccessfulTempLogin(209, from, summary, true)) return;
  }
  const QString lineID = Str(consume, F("F_ID"));
  // Lines that carry an F_BACKCONSUMEID are not noted, and neither are unsaved ones.
  if (!inserted && Str(consume, F("F_BACKCONSUMEID")).isEmpty() && Bill().cdsDeleteConsume) {
    TClientDataSet* deleted = Bill().cdsDeleteConsume;
    QString worker;
    if (workers && workers->Active()) {
      TClientDataSet all;
      // The clone finds the technician without moving the bill's own rows and regardless of their
      // filter. If the line has several, the first one found is noted.
      all.CloneCursor(workers, true);
      if (all.Locate(F("F_CONSUMEID"), Variant(lineID))) worker = Str(&all, F("F_WORKERID"));
    }
    // The list is created at the first noted deletion and collects further ones after that.
    if (!deleted->Active()) {
      deleted->Close();
      deleted->FieldDefs().Clear();
      deleted->FieldDefs().Add(F("F_WorkerID"), ftWideString, 50);
      deleted->FieldDefs().Add(F("F_ROOMID"), ftWideString, 50);
      deleted->FieldDefs().Add(F("F_GoodsName"), ftWideString, 100);
      deleted->FieldDefs().Add(F("F_AMOUNT"), ftCurrency);
      deleted->CreateDataSet();
    }
    deleted->Append();
    Set(deleted, F("F_WorkerID"), worker);
    Set(deleted, F("F_ROOMID"), Str(Receive(), F("F_ROOMID")));
    Set(deleted, F("F_GoodsName"), Str(consume, F("F_GoodsName")));
    SetMoney(deleted, F("F_AMOUNT"), Money(consume, F("F_AMOUNT")));
    deleted->Post();
  }
  if (workers && workers->Active()) {
    // With the filter cleared, rows of this line that were hidden are found too. They are deleted
    // only for an unsaved line; the technician rows of a saved line are not removed here.
    ClearFilter(workers);
    if (inserted)
      while (LocateText(workers, F("F_CONSUMEID"), lineID)) workers->Delete();
  }
  if (TClientDataSet* tickets = Bill().cdsTicketEdit; tickets && tickets->Active()) {
    // Tickets go for saved and unsaved lines alike. The search starts again after each deletion
    // until no ticket refers to the line.
    ClearFilter(tickets);
    while (LocateText(tickets, F("F_CONSUMEID"), lineID)) tickets->Delete();
  }
  const QString parent = Str(consume, F("F_GOODSPLUSPARENTID"));
  // An open insert or edit is posted first, so that Delete acts on a finished row.
  if (consume->State() == dsInsert || consume->State() == dsEdit) consume->Post();
  consume->Delete();
  // The parent goes after its add-on, found by the id noted earlier. A line without a parent skips
  // the search, so no other line is touched.
  if (!parent.isEmpty())
    while (LocateText(consume, F("F_ID"), parent)) consume->Delete();
}
