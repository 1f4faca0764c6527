// The bill-level charge lines: goods packets, room minimum, hand-tag
// overtime and minimum consumption, bath fee and overnight fee.
#include <algorithm>

#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/voucher_money.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

// " AND  NOT (F_TURNREMARK LIKE '原接待单%')" when carried-over lines stay out.
QString CarriedOverExclusion() {
  // The text starts with AND, so it can only follow another condition. With the parameter at 0 it
  // is empty, and carried-over lines are then counted and searched like the others.
  return ShopParameter.HandBrandExpensesCalType != 0 ? QStringLiteral(u" AND  NOT (F_TURNREMARK LIKE '原接待单%')")
                                                     : QString();
}

QString ReceiveFilter(const QString& receiveID) { return F("F_ReceiveID = ") + Quoted(receiveID); }

// The ids are collected before any work starts, because the callers move the reception cursor
// themselves with LocateText inside their loops. A closed dataset gives an empty list, so those
// loops simply do nothing.
QStringList ReceptionIDs(TClientDataSet* receive) {
  QStringList ids;
  if (!receive->Active()) return ids;
  for (receive->First(); !receive->Eof(); receive->Next()) ids << Str(receive, F("F_ID"));
  return ids;
}

// A new bill-level line with the fields every such line gets.
void AppendChargeLine(TClientDataSet* ds, const QString& id, const QString& receiveID, const QString& goodsID) {
  // The row is left in insert state on return. The caller still has to add price, sums and times
  // as its step needs them and then Post.
  ds->Append();
  Set(ds, F("F_ID"), id);
  Set(ds, F("F_RECEIVEID"), receiveID);
  Set(ds, F("F_GOODSID"), goodsID);
  SetIfHas(ds, F("F_GoodsName"), GoodsNameOf(goodsID));
  Set(ds, F("F_ISPRIOR"), 0);
  Set(ds, F("F_USERID"), LoginUserName);
  Set(ds, F("F_STATE"), NormalState);
  // The layout's defaults, which the shop's packets do not carry.
  SetIfHas(ds, F("F_AMOUNT"), 1);
  // Rebates are percentages, so 100 leaves the price whole: SetLeastSums divides F_REBATE by 100
  // and multiplies the price by the result.
  for (const char* f : {"F_REBATE", "F_CLIENTREBATE", "F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_CHECKOUTREBATE",
                        "F_TICKETREBATE"})
    SetIfHas(ds, QString::fromLatin1(f), Currency(100));
}

// Scope of a bill-level step over a line dataset: controls off, the record
// number kept, the filter removed at the end, also on failure.
class TLineStepScope {
 public:
  explicit TLineStepScope(TClientDataSet* ds) : FDataSet(ds), FOff(ds), FKeep(ds) {}
  // The body runs before the members are destroyed, and those go in reverse order. The filter is
  // therefore gone before FKeep puts the record number back, and the controls come on last. A
  // number restored under a filter would point at a different row.
  ~TLineStepScope() {
    // A destructor must not throw: an exception leaving it, for instance while another one unwinds
    // the step, would end the program.
    try {
      ClearFilter(FDataSet);
    } catch (...) {
    }
  }
  // Not copyable, since a second scope over the same dataset would drop the filter while the first
  // is still working.
  TLineStepScope(const TLineStepScope&) = delete;
  TLineStepScope& operator=(const TLineStepScope&) = delete;

 private:
  TClientDataSet* FDataSet;
  TControlsOff FOff;
  TRecNoKeeper FKeep;
};

// ---- Hand-tag minimum -------------------------------------------------------

struct TLeastContext {
  // What the helpers of the hand-tag minimum share during one run of CalHandBrandLeast_Plus. The
  // datasets are borrowed, not owned, and the helpers move their cursors and filters, so no helper
  // may count on a row staying current across a call to another.
  TCashCalcBehavior& calc;
  TClientDataSet* receive;
  TClientDataSet* goods;
  TClientDataSet* consume;
  TClientDataSet* handBrand;
  TClientDataSet* handBrandType;
  // May be null or closed; TakeOffFreeUnits then leaves out the bath record.
  TClientDataSet* bathAmount;
  // Start for new minimum lines as text. Empty or unreadable text falls back to the reception's
  // own start in EnsureLeastLine.
  QString startTime;
};

// The minimum item of a hand tag: the children's item for a children's tag.
QString LeastGoodsOf(const TLeastContext& c, const QString& handBrandID, Currency* minimum) {
  // An unknown tag leaves the type empty. The minimum then stays zero and the general item is
  // returned.
  QString type;
  if (LocateText(c.handBrand, F("F_ID"), handBrandID)) type = Str(c.handBrand, F("F_HANDBRANDTYPEID"));
  // The amount is optional: RepriceCarriedOver needs the item alone and passes null.
  if (minimum) {
    *minimum = Currency();
    if (!type.isEmpty() && LocateText(c.handBrandType, F("F_ID"), type)) *minimum = Money(c.handBrandType, F("F_MONEY"));
  }
  const QString& children = ShopParameter.ChildrenHandBrandType;
  // The children's item applies only when both the children's tag type and its item are
  // configured. Otherwise a children's tag falls through to the general item instead of getting an
  // empty goods id.
  if (!children.isEmpty() && children == type && !ShopParameter.ChildrenHandBrandLestGoodsID.isEmpty())
    return ShopParameter.ChildrenHandBrandLestGoodsID;
  return ShopParameter.HandBrandLeastGoodsID;
}

// The member price of a minimum line (the bill's member, reception start
// and goods row of the shared module).
void ApplyLeastMemberPrice(TCashCalcBehavior& self, TClientDataSet* ds) {
  // Works on the current row of ds, which must already be in edit or insert state, and does not
  // post. It changes the price only, so callers must run SetLeastSums afterwards or the sums stay
  // at the old price.
  TClientDataSet* client = self.Bill().cdsClient;
  TClientDataSet* goods = Goods();
  const bool found = FindGoods(Str(ds, F("F_GOODSID")));
  if (HasRow(client)) {
    SetMoney(ds, F("F_PRICE"),
             TCashCalcBehavior::GetClientPriceByTime(Str(ds, F("F_GOODSID")), Str(client, F("F_CARDTYPEID")),
                                                     found ? Money(goods, F("F_VIPPRICE")) : Currency(),
                                                     TimeText(self.Receive(), F("F_DATETIME"))));
    // F_ISTOGO marks that the price came from the member. If the member is later taken off the
    // bill, the branch below uses the mark to return to the list price and clears it; an unmarked
    // line keeps the price it has.
    SetIfHas(ds, F("F_ISTOGO"), 1);
  } else if (Int(ds, F("F_ISTOGO")) == 1 && found) {
    SetMoney(ds, F("F_PRICE"), Money(goods, F("F_PRICE")));
    Set(ds, F("F_ISTOGO"), 0);
  }
}

void SetLeastSums(TClientDataSet* ds, Currency amount) {
  // F_REBATE is a percentage. With rebate 85, price 128 and amount 2 this gives 0.85 * 128 =
  // 108.8, then 217.6, which goes into both sums.
  const Currency g = Rebate(ds, F("F_REBATE")) / 100 * Money(ds, F("F_PRICE")) * amount;
  SetMoney(ds, F("F_GATHERINGSUM"), g);
  SetMoney(ds, F("F_RECEIVABLESUM"), g);
}

// Keeps at most one minimum line of the reception; appends one when there
// is none. The line is the current row afterwards.
void EnsureLeastLine(const TLeastContext& c, const QString& receiveID, const QString& goodsID) {
  TClientDataSet* ds = c.consume;
  // Refund lines, which carry an F_BACKCONSUMEID, are not taken for the minimum line. The filter
  // is still set on return, so the mode 3 steps that follow continue on the one line found or made
  // here.
  SetFilterOn(ds, ReceiveFilter(receiveID) + F(" and F_BACKCONSUMEID is null AND F_GOODSID = ") + Quoted(goodsID) +
                      CarriedOverExclusion());
  ds->Last();
  // Rows go from the front, so of several duplicates the last one in the filtered order survives.
  while (ds->RecordCount() > 1) {
    ds->First();
    ds->Delete();
  }
  // An existing line is returned as it is. Its start time in particular must stay, because
  // PriceTimedLeastLine measures the elapsed time from it.
  if (ds->RecordCount() == 1) {
    ds->First();
    return;
  }
  // The goods row is read before the append. If the item is unknown the line is still created,
  // with zero as its first sum.
  const bool found = FindGoods(goodsID, c.goods);
  const Currency price = found ? Money(c.goods, F("F_PRICE")) : Currency();
  AppendChargeLine(ds, TCashCalcBehavior::GetConsumeID(), receiveID, goodsID);
  Set(ds, F("F_ENTERDATETIME"), Now());
  if (found) {
    SetMoney(ds, F("F_PRICE"), price);
    SetIfHas(ds, F("F_OLDPRICE"), price);
  }
  SetIfHas(ds, F("F_AMOUNT"), 1);
  SetMoney(ds, F("F_GATHERINGSUM"), price);
  TDateTime start;
  // The caller's start text wins when it can be read; otherwise the line starts with the
  // reception.
  if (c.startTime.isEmpty() || !TDateTime::TryStrToDateTime(c.startTime, &start)) {
    LocateText(c.receive, F("F_ID"), receiveID);
    start = When(c.receive, F("F_DATETIME"));
  }
  Set(ds, F("F_STARTDATETIME"), start);
  // The presence of F_TIMEMEMBERID decides whether the dataset has the fuller line layout. Without
  // it, the time, cost and storage fields below are left alone.
  if (ds->FindField(F("F_TIMEMEMBERID"))) {
    for (const char* f : {"F_ISADDCLOCK", "F_ISROOMCOST", "F_ISTIME"}) SetIfHas(ds, QString::fromLatin1(f), 0);
    Set(ds, F("F_TIMEMEMBERID"), Variant::Null());
    if (found) {
      SetIfHas(ds, F("F_CANREBATE"), Int(c.goods, F("F_CANREBATE")));
      SetIfHas(ds, F("F_ISSTORAGE"), Int(c.goods, F("F_ISSTORAGE")));
      if (!IsNull(c.goods, F("F_State"))) Set(ds, F("F_STATE"), Str(c.goods, F("F_State")));
    }
    SetIfHas(ds, F("F_COST"), Currency());
    SetIfHas(ds, F("F_OLDSUM"), price);
    SetIfHas(ds, F("F_RECEIVABLESUM"), price);
  }
  ApplyLeastMemberPrice(c.calc, ds);
  // Has to come after the member price. The sums set further up used the list price and are
  // replaced here with price, rebate and amount as they now stand.
  SetLeastSums(ds, Money(ds, F("F_AMOUNT")));
  ds->Post();
}

// Removes the minimum lines of one reception, refund lines of that item included, as the filter
// does not ask for F_BACKCONSUMEID.
void DeleteLeastLines(const TLeastContext& c, const QString& receiveID, const QString& goodsID) {
  TClientDataSet* ds = c.consume;
  SetFilterOn(ds, ReceiveFilter(receiveID) + CarriedOverExclusion() + F(" AND F_GOODSID = ") + Quoted(goodsID));
  ds->First();
  while (!ds->Eof()) {
    // The filter keeps carried-over lines out only when HandBrandExpensesCalType is not 0, so the
    // remark is tested again here and they survive in either case. Delete moves on to the
    // following row by itself, which is why only the other branch calls Next.
    if (Str(ds, F("F_TURNREMARK")).contains(QStringLiteral(u"原接待")))
      ds->Next();
    else
      ds->Delete();
  }
}

// Units of a timed minimum line for s seconds.
Currency TimedLeastUnits(TClientDataSet* goods, int64_t s) {
  // The goods row gives its times in minutes while s is in seconds. Take F_TIMEKEEPING 10,
  // F_STARTTIMES 60, F_STARTTIMESPRICE 1, F_TIMES 30 and F_TIMESPRICE 1. Then 9 minutes give 0
  // units and 59 minutes give 1. At 150 minutes the rest is 90, three full steps, so 4 units. One
  // second more begins another step and gives 5.
  const int64_t keeping = Int(goods, F("F_TIMEKEEPING")), startTimes = Int(goods, F("F_STARTTIMES"));
  const int64_t startUnits = Int(goods, F("F_STARTTIMESPRICE")), times = Int(goods, F("F_TIMES"));
  const int64_t stepUnits = Int(goods, F("F_TIMESPRICE"));
  // Also catches a negative s, which the caller passes when the line ends before it starts.
  if (s < keeping * 60) return Currency();
  if (s < startTimes * 60) return Currency::fromInt64(startUnits);
  int64_t n = startUnits;
  // A zero step length adds no further steps.
  if (Str(goods, F("F_TIMINGTYPE")) == F("2") && times > 0) {
    const int64_t rest = s - startTimes * 60;
    n += rest / (times * 60) * stepUnits + (rest % (times * 60) != 0 ? 1 : 0);
  }
  return Currency::fromInt64(n);
}

// Recomputes the current row of c.consume, which must be the minimum line left by EnsureLeastLine.
// Units come from the elapsed time, then the member price, then the sums, then the vouchers bound
// to the line, each built on the result before it.
void PriceTimedLeastLine(TCashCalcBehavior& self, const TLeastContext& c, const QString& goodsID) {
  TClientDataSet* ds = c.consume;
  // With an unknown item the user gets a message and the line keeps its previous amount and price.
  if (!FindGoods(goodsID, c.goods)) {
    AppInfo(QStringLiteral(u"项目未找到[") + goodsID + F("]"));
    return;
  }
  const TDateTime now = Now();
  const TDateTime start = When(ds, F("F_STARTDATETIME"));
  EnsureEdit(ds);
  // A line whose start has not been reached yet is posted with no units and no sums.
  if (!(now > start)) {
    SetIfHas(ds, F("F_AMOUNT"), 0);
    SetMoney(ds, F("F_GATHERINGSUM"), Currency());
    SetMoney(ds, F("F_RECEIVABLESUM"), Currency());
    ds->Post();
    return;
  }
  // A set F_ENDDATETIME stops the clock; without one the line keeps growing with every
  // recalculation.
  const TDateTime end = IsNull(ds, F("F_ENDDATETIME")) ? now : When(ds, F("F_ENDDATETIME"));
  // The sign is put back by hand so that an end before the start yields negative seconds and thus
  // no units, rather than being charged like a real stay.
  const Currency units = TimedLeastUnits(c.goods, TDateTime::SecondsBetween(end, start) * (end < start ? -1 : 1));
  const TLineTickets t = LineTickets(self, Str(ds, F("F_ID")), Str(ds, F("F_RECEIVEID")), Rebate(ds, F("F_REBATE")));
  ApplyLeastMemberPrice(self, ds);
  ds->FieldByName(F("F_AMOUNT"))->SetAsCurrency(units);
  SetLeastSums(ds, units);
  // Read back after SetLeastSums, so the vouchers are measured against the new sum and not the one
  // from the previous calculation.
  const Currency g = Money(ds, F("F_GATHERINGSUM"));
  const QString id = Str(ds, F("F_ID"));
  const Currency r = Rebate(ds, F("F_REBATE"));
  if (t.Money > g)
    self.TrimConsumeTicketMoney(id, r, t.Money, g);
  else
    self.TrimConsumeTicketMoney(id, r, Currency(), Currency());
  SetIfHas(ds, F("F_TICKETMONEY"), SettledVoucherMoney(t.Money, g));
  ds->Post();
}

// Free units of the current timed minimum line: card gifts, and one more
// when the consumption exceeds the minimum. False when the line was
// deleted.
bool TakeOffFreeUnits(const TLeastContext& c, const QString& receiveID, bool overMinimum) {
  // Expects the timed line as the current row, with its units freshly set by PriceTimedLeastLine.
  // Since those are recomputed from the time on every run, the free units are not taken off twice.
  TClientDataSet* ds = c.consume;
  // A line that has not started has no units yet, so there is nothing to give away.
  if (!(Now() > When(ds, F("F_STARTDATETIME")))) return true;
  Currency gifts;
  const QString& giftGoods = ShopParameter.HandBrandIsLeastNoAutoCalTicketGoodsID;
  {
    // The gift lines are counted on a cloned cursor with its own filter. Scanning on ds itself
    // would lose both its filter and the current row, which is edited right after.
    TClientDataSet copy;
    copy.CloneCursor(ds, true);
    SetFilterOn(&copy, ReceiveFilter(receiveID) + CarriedOverExclusion() + F(" and F_BACKCONSUMEID is null"));
    for (copy.First(); !copy.Eof(); copy.Next())
      if (!giftGoods.isEmpty() && Str(&copy, F("F_GOODSID")) == giftGoods) gifts += Money(&copy, F("F_AMOUNT"));
  }
  const Currency before = Money(ds, F("F_AMOUNT"));
  // Free units never take the line below nothing: more gifts than units
  // make the line free, they do not pay the guest.
  Currency free = gifts + (overMinimum ? Currency(1) : Currency());
  // With 4 units, 2 gifts and consumption above the minimum, free is 3 and 1 unit remains; the
  // remark reads 4-3=1. With 2 units and 3 gifts, free is cut to 2 and the line ends at 0.
  if (free > before) free = before;
  if (free > Currency() && before > Currency()) {
    ds->Edit();
    QString remark = QStringLiteral(u"手牌最低消费参数3,卡赠送次数:") + before.toString() + F("-") + free.toString() + F("=") +
                     (before - free).toString();
    if (overMinimum) remark += QStringLiteral(u",其中有1个为满减 赠送次为") + (free - 1).toString();
    SetIfHas(ds, F("F_REMARK"), remark);
    ds->FieldByName(F("F_AMOUNT"))->SetAsCurrency(before - free);
    const Currency g = Money(ds, F("F_PRICE")) * Money(ds, F("F_AMOUNT"));
    SetMoney(ds, F("F_GATHERINGSUM"), g);
    SetMoney(ds, F("F_RECEIVABLESUM"), g);
    ds->Post();
  }
  // A line with no units left is removed only if it is the general item and the parameter allows
  // it; the children's item stays as a zero line. Nothing is written to the bath record after a
  // removal.
  if (Money(ds, F("F_AMOUNT")).isZero() && Str(ds, F("F_GOODSID")) == ShopParameter.HandBrandLeastGoodsID &&
      ShopParameter.EnableDeleteFreeLeastGoods) {
    ds->Delete();
    return false;
  }
  if (c.bathAmount && c.bathAmount->Active()) {
    const QString lineID = Str(ds, F("F_ID"));
    TClientDataSet* bath = c.bathAmount;
    // There is one bath row per consumption line: it is looked up by line id and overwritten on
    // recalculation, and added only the first time.
    SetFilterOn(bath, F("F_CONSUMEID = ") + Quoted(lineID));
    if (bath->IsEmpty()) {
      bath->Append();
      Set(bath, F("F_ID"), TCashCalcBehavior::GetBathAmountID());
      Set(bath, F("F_CONSUMEID"), lineID);
    } else {
      bath->First();
      bath->Edit();
    }
    // These are the figures before the cap. With 2 units and 3 gifts the row holds 2 and 3,
    // although only 2 units were taken off.
    bath->FieldByName(F("F_Amount"))->SetAsCurrency(before);
    Set(bath, F("F_ManJianAmount"), overMinimum ? 1 : 0);
    bath->FieldByName(F("F_GiveAmount"))->SetAsCurrency(gifts);
    bath->Post();
    ClearFilter(bath);
  }
  return true;
}

// Carried-over lines are filtered out of the other minimum steps when the parameter is not 0, so
// their member price and sums are renewed here. Their amount is left unchanged. With the parameter
// at 0 there is nothing separate to do.
void RepriceCarriedOver(const TLeastContext& c, const QString& receiveID, const QString& handBrandID) {
  if (ShopParameter.HandBrandExpensesCalType == 0) return;
  const QString item = LeastGoodsOf(c, handBrandID, nullptr);
  TClientDataSet* ds = c.consume;
  QString filter = ReceiveFilter(receiveID) + QStringLiteral(u" AND  (F_TURNREMARK LIKE '原接待单%')");
  if (!item.isEmpty()) filter += F(" and F_GOODSID =") + Quoted(item);
  SetFilterOn(ds, filter);
  FindGoods(item, c.goods);
  // The bookmarks are gathered first, so editing and posting rows cannot disturb the walk.
  for (const TBookmark& b : Rows(ds)) {
    ds->GotoBookmark(b);
    ds->Edit();
    ApplyLeastMemberPrice(c.calc, ds);
    SetLeastSums(ds, Money(ds, F("F_AMOUNT")));
    ds->Post();
  }
  ClearFilter(ds);
}

// The exclusion of lines that do not count toward the minimum.
QString LeastExclusion(const TLeastContext& c) {
  // Reads the rows visible in c.consume, so the caller must have filtered it to the reception
  // beforehand. The result starts with AND and is appended to that same filter.
  QStringList ids;
  if (!ShopParameter.HandBrandOverTimeGoodsID.isEmpty()) ids << Quoted(ShopParameter.HandBrandOverTimeGoodsID);
  if (!ShopParameter.HandBrandLeastGoodsIDs.isEmpty()) {
    // Despite its name the parameter is matched against F_GOODSTYPE1ID, so it holds goods classes
    // and not goods ids. The loop turns the classes into the ids of the goods actually on the
    // bill, because the line filter works on F_GOODSID.
    const QStringList classes = CommaItems(ShopParameter.HandBrandLeastGoodsIDs);
    TFilterScope all(c.goods, QString());
    for (const TBookmark& b : Rows(c.consume)) {
      c.consume->GotoBookmark(b);
      const QString goodsID = Str(c.consume, F("F_GOODSID"));
      if (FindGoods(goodsID, c.goods) && classes.contains(Str(c.goods, F("F_GOODSTYPE1ID")))) ids << Quoted(goodsID);
    }
  }
  return ids.isEmpty() ? QString() : F(" AND (NOT F_GOODSID IN(") + ids.join(F(",")) + F("))");
}

// ---- Goods packets -------------------------------------------------------------

struct TPacketItem {
  // One goods of one packet, copied out of the packet list so it can be sorted without touching
  // the dataset. Discount belongs to this goods, while Total serves as the packet's sort key.
  QString Packet, Goods;
  Currency Discount, Total;
};

}  // namespace

// ---- Goods packets -----------------------------------------------------------------

void TCashCalcBehavior::CalcGoodsPakcet() {
  // Works in two passes: first every open line loses its old packet mark, then the packets are
  // formed anew for each reception. The second pass writes only the mark and the discount, not
  // prices.
  CHECKOUT_TRACE("TCashCalcBehavior.CalcGoodsPakcet");
  TClientDataSet* packets = CdsDSSM->cdsVGoodsPacket();
  TClientDataSet* consume = Consume();
  if (!packets->Active() || !consume->Active()) return;
  ClearFilter(packets);
  if (packets->IsEmpty()) return;
  // Without both packet fields in the layout there is nowhere to store a result, so nothing is
  // touched.
  if (!consume->FindField(F("F_PACKETID")) || !consume->FindField(F("F_PACKETPREFERENTIAL"))) return;
  TClientDataSet* clone = FillClone();
  TControlsOff off(consume);
  std::vector<TPacketItem> items;
  {
    TControlsOff packetsOff(packets);
    for (packets->First(); !packets->Eof(); packets->Next())
      items.push_back({Str(packets, F("F_PACKETID")), Str(packets, F("F_GOODSID")), Money(packets, F("F_PREFERENTIAL")),
                       Money(packets, F("F_TOTALPREFERENTIAL"))});
  }
  // The packet with the smaller total claims its lines first. Comparing the id on equal totals
  // keeps the goods of a packet next to each other, which the loop below depends on, as it takes a
  // change of id for the start of a new packet. The stable sort keeps the list order within a
  // packet.
  std::stable_sort(items.begin(), items.end(), [](const TPacketItem& a, const TPacketItem& b) {
    if (a.Total != b.Total) return a.Total < b.Total;
    return a.Packet.compare(b.Packet, Qt::CaseInsensitive) < 0;
  });

  QStringList excluded;
  {
    TControlsOff goodsOff(Goods());
    for (clone->First(); !clone->Eof(); clone->Next()) {
      const QString back = Str(clone, F("F_BACKCONSUMEID"));
      // A refund takes both lines out of packets: the refund itself and the line it refers to.
      // This is noted before the prior-checkout test, so a refund already checked out still
      // excludes its partner.
      if (!back.isEmpty()) excluded << Str(clone, F("F_ID")) << back;
      if (Int(clone, F("F_ISPRIOR")) != 0) continue;
      clone->Edit();
      // A line that was in a packet goes back to the list price, or keeps its own price if the
      // goods is unknown. The price can serve as the sum because only lines with amount 1 are ever
      // put in a packet.
      if (!IsNull(clone, F("F_PACKETID"))) {
        const Currency price = FindGoods(Str(clone, F("F_GOODSID"))) ? Money(Goods(), F("F_PRICE")) : Money(clone, F("F_PRICE"));
        SetMoney(clone, F("F_PRICE"), price);
        SetMoney(clone, F("F_GATHERINGSUM"), price);
        Set(clone, F("F_REMARK"), Variant::Null());
      }
      Set(clone, F("F_PACKETID"), Variant::Null());
      Set(clone, F("F_PACKETPREFERENTIAL"), Variant::Null());
      clone->Post();
    }
  }

  // Clearing the two marks is enough to release the current row, since forming a packet has not
  // changed its price.
  auto unmark = [&]() {
    clone->Edit();
    Set(clone, F("F_PACKETID"), Variant::Null());
    Set(clone, F("F_PACKETPREFERENTIAL"), Variant::Null());
    clone->Post();
  };
  TClientDataSet* receive = Receive();
  TControlsOff receiveOff(receive);
  ClearFilter(receive);
  // Packets are formed within one reception; lines of different receptions never complete each
  // other.
  for (const QString& R : ReceptionIDs(receive)) {
    QString P;
    bool formable = false;
    // N is the number of complete packets still possible. It starts at 99, which is also the upper
    // limit per packet and reception, and can only fall as the goods are checked.
    int N = 99;
    QString previous;
    for (const TPacketItem& item : items) {
      if (item.Packet != P) {
        P = item.Packet;
        formable = true;
        N = 99;
        previous = item.Goods;
      }
      if (!formable) continue;
      const QString base = F("F_AMOUNT = 1 and F_ISPRIOR = 0 and F_RECEIVEID =") + Quoted(R);
      SetFilterOn(clone, base + F(" And F_PACKETID IS NULL And F_GOODSID = ") + Quoted(item.Goods));
      // One goods without a free line makes the whole packet impossible. The lines already marked
      // for it are released, so later packets can use them, and its remaining goods are skipped.
      if (clone->IsEmpty()) {
        formable = false;
        SetFilterOn(clone, F("F_ISPRIOR = 0 and F_RECEIVEID =") + Quoted(R) +
                               F(" And (F_PACKETID is not null) And F_PACKETID =") + Quoted(P));
        for (const TBookmark& b : Rows(clone)) {
          clone->GotoBookmark(b);
          unmark();
        }
        continue;
      }
      int k = 0;
      // The rows are listed before marking because a marked line no longer meets F_PACKETID IS
      // NULL and drops out of the filter.
      for (const TBookmark& b : Rows(clone)) {
        if (k >= N) break;
        clone->GotoBookmark(b);
        if (excluded.contains(Str(clone, F("F_ID")))) continue;
        clone->Edit();
        Set(clone, F("F_PACKETID"), P);
        SetMoney(clone, F("F_PACKETPREFERENTIAL"), item.Discount);
        clone->Post();
        ++k;
      }
      // Fewer lines than expected lower the number of packets, and goods handled earlier must give
      // up their surplus. With 3 lines of A, 2 of B and 2 of C: A sets N to 3, B lowers it to 2
      // and releases the third A, and C changes nothing, leaving two full packets.
      if (k < N) {
        N = k;
        // For the first goods of a packet, previous is that goods itself, as nothing else is
        // marked yet that could be trimmed.
        if (item.Goods != previous) {
          SetFilterOn(clone, base + F(" And (F_PACKETID is not null) And F_PACKETID =") + Quoted(P) +
                                 F(" And F_GOODSID <> ") + Quoted(item.Goods));
          std::vector<std::pair<QString, TBookmark>> marked;
          for (const TBookmark& b : Rows(clone)) {
            clone->GotoBookmark(b);
            marked.emplace_back(Str(clone, F("F_GOODSID")), b);
          }
          // Brings the lines of one goods together so that kept can count them in a single run.
          // Being stable, the sort lets the earlier lines keep their mark and releases the later
          // ones.
          std::stable_sort(marked.begin(), marked.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
          QString goods;
          int kept = 0;
          for (const auto& [g, b] : marked) {
            if (g != goods) {
              goods = g;
              kept = 0;
            }
            if (kept++ < N) continue;
            clone->GotoBookmark(b);
            unmark();
          }
        }
      }
      previous = item.Goods;
    }
  }
  ClearFilter(clone);
  consume->First();
}

// ---- Room minimum -----------------------------------------------------------------

void TCashCalcBehavior::CalRoomLeast() {
  // Charges the difference between the room's minimum and what the bill has consumed as one line,
  // and removes that line once the minimum is reached. The line carries its room id in
  // F_TRANSMITGROUP, so it can be recognised after a move.
  CHECKOUT_TRACE("TCashCalcBehavior.CalRoomLeast");
  if (!ShopParameter.RoomIsLeast) return;
  const QString& item = ShopParameter.RoomLeastGoodsID;
  if (item.isEmpty()) {
    AppInfo(QStringLiteral(u"最低房费对应的项目编号不存在,请通知管理员!"));
    return;
  }
  TClientDataSet* consume = Consume();
  TClientDataSet* rooms = CdsDSSM->cdsRoom();
  if (!consume->Active()) return;
  const QString roomID = Str(Receive(), F("F_ROOMID"));
  TControlsOff off(consume);
  TRecNoKeeper keep(consume);
  // A minimum line made for another room (the bill moved) is stale.
  for (const TBookmark& b : Rows(consume)) {
    consume->GotoBookmark(b);
    if (Str(consume, F("F_GOODSID")) != item) continue;
    const QString madeFor = Str(consume, F("F_TRANSMITGROUP"));
    if (!madeFor.isEmpty() && madeFor != roomID) consume->Delete();
  }
  // Comes after the stale lines are removed, so a bill moved to a room without a minimum still
  // loses the line of the old room.
  if (roomID.isEmpty() || !LocateText(rooms, F("F_ID"), roomID) || Int(rooms, F("F_ISLEAST")) == 0) return;
  const Currency M = Money(rooms, F("F_LEAST"));
  const bool has = LocateText(consume, F("F_GOODSID"), item);
  // The line's own amount must not count toward the minimum. With a minimum of 500 and 320
  // consumed the line is 180. Left in place, the next run would total 500, take the minimum as
  // reached and delete it.
  if (has) {
    consume->Edit();
    for (const char* f : {"F_PRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"}) SetMoney(consume, QString::fromLatin1(f), Currency());
    consume->Post();
  }
  const Currency C = LineTotals(consume).Gathering;
  if (C >= M) {
    // The row is located again because totalling the lines need not leave the cursor on it.
    if (has && LocateText(consume, F("F_GOODSID"), item)) consume->Delete();
    return;
  }
  consume->CheckBrowseMode();
  if (LocateText(consume, F("F_GOODSID"), item)) {
    consume->Edit();
  } else {
    AppendChargeLine(consume, Context().NextConsumeAutoID(), Str(Receive(), F("F_ID")), item);
    Set(consume, F("F_ENTERDATETIME"), Now());
  }
  SetIfHas(consume, F("F_TRANSMITGROUP"), roomID);
  // The amount of the line is 1, so price and sums all take the missing difference, for example
  // 500 - 400 = 100.
  for (const char* f : {"F_PRICE", "F_OLDPRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"})
    SetIfHas(consume, QString::fromLatin1(f), M - C);
  consume->Post();
}

// ---- Hand-tag overtime --------------------------------------------------------------

void TCashCalcBehavior::CalHandBrandOverTime() {
  // Adds a single overtime line to each tagged reception that has stayed past the limit. An
  // existing line is neither renewed nor removed.
  CHECKOUT_TRACE("TCashCalcBehavior.CalHandBrandOverTime");
  if (!ShopParameter.IsHandBrandOverTime) return;
  const QString& item = ShopParameter.HandBrandOverTimeGoodsID;
  if (item.isEmpty()) {
    AppInfo(QStringLiteral(u"最低手牌超时费对应的项目编号不存在,请通知管理员!"));
    return;
  }
  TClientDataSet* consume = Consume();
  TClientDataSet* receive = Receive();
  if (!consume->Active()) return;
  TLineStepScope scope(consume);
  for (const QString& R : ReceptionIDs(receive)) {
    if (!LocateText(receive, F("F_ID"), R) || Str(receive, F("F_HANDBRANDSHOWID")).isEmpty()) continue;
    SetFilterOn(consume, ReceiveFilter(R) + CarriedOverExclusion());
    // One fee per reception: however long the stay grows, a second line is not added.
    if (LocateText(consume, F("F_GOODSID"), item)) continue;
    const TDateTime start = When(receive, F("F_DATETIME"));
    // The limit is in minutes and must be exceeded. With 720 and a start at 10:00:00, nothing is
    // charged at exactly 22:00:00, but any moment later is.
    if (!(Now() > start.IncMinute(ShopParameter.HandBrandOverTimeOut))) continue;
    consume->CheckBrowseMode();
    AppendChargeLine(consume, Context().NextConsumeAutoID(), R, item);
    Set(consume, F("F_STARTDATETIME"), start);
    if (FindGoods(item)) {
      SetMoney(consume, F("F_PRICE"), Money(Goods(), F("F_PRICE")));
      SetIfHas(consume, F("F_OLDPRICE"), Money(Goods(), F("F_PRICE")));
    }
    consume->Post();
  }
}

// ---- Hand-tag minimum ---------------------------------------------------------------

void TCashCalcBehavior::CalHandBrandLeast(const QString& aStartGoodsStartDataTime) {
  CalHandBrandLeast_Plus(Receive(), Goods(), Consume(), CdsDSSM->cdsHandBrand(), CdsDSSM->cdsHandBrandType(),
                         Bill().cdsBathAmount, aStartGoodsStartDataTime);
}

// HandBrandIsLeast picks the method. Mode 1 charges the gap between consumption and minimum, mode
// 3 charges by time with free units, and other values except 0 charge the item's own price. The
// datasets come as parameters, but the member price is still taken from the session's client,
// reception and goods, so cdsReceive should be in step with them.
void TCashCalcBehavior::CalHandBrandLeast_Plus(TClientDataSet* cdsReceive, TClientDataSet* cdsVGoods,
                                               TClientDataSet* cdsConsume, TClientDataSet* cdsHandBrand,
                                               TClientDataSet* cdsHandBrandType, TClientDataSet* cdsBathAmount,
                                               const QString& aStartGoodsStartDataTime) {
  CHECKOUT_TRACE("TCashCalcBehavior.CalHandBrandLeast_Plus");
  const int mode = ShopParameter.HandBrandIsLeast;
  if (mode == 0) return;
  if (ShopParameter.HandBrandLeastGoodsID.isEmpty()) {
    AppInfo(QStringLiteral(u"最低手牌消费对应的项目编号不存在,请通知管理员!"));
    return;
  }
  if (!cdsConsume->Active() || !cdsReceive->Active()) return;
  const TLeastContext c{*this, cdsReceive, cdsVGoods, cdsConsume, cdsHandBrand, cdsHandBrandType, cdsBathAmount,
                        aStartGoodsStartDataTime};
  TLineStepScope scope(cdsConsume);
  for (const QString& R : ReceptionIDs(cdsReceive)) {
    if (!LocateText(cdsReceive, F("F_ID"), R)) continue;
    // Continued receptions are passed over when the parameter says so, as are those without a tag
    // and those already settled by a prior checkout. Lines they already have stay untouched.
    if (ShopParameter.IsContinuousAndCancelPaidGoods && !Str(cdsReceive, F("F_ContinuousId")).isEmpty()) continue;
    const QString handBrand = Str(cdsReceive, F("F_HANDBRANDID"));
    if (handBrand.isEmpty()) continue;
    if (cdsReceive->FindField(F("F_PRIORCHECKOUTID")) && !Str(cdsReceive, F("F_PRIORCHECKOUTID")).isEmpty()) continue;
    ClearFilter(cdsConsume);
    // Needed before LeastExclusion, which collects excluded goods from the visible lines. Without
    // it, lines of other receptions would be searched too.
    SetFilterOn(cdsConsume, ReceiveFilter(R) + CarriedOverExclusion());
    const QString lineFilter = ReceiveFilter(R) + CarriedOverExclusion() + LeastExclusion(c);
    SetFilterOn(cdsConsume, lineFilter);
    Currency M;
    const QString item = LeastGoodsOf(c, handBrand, &M);
    const TLineTotals totals = LineTotals(cdsConsume);
    Currency C = totals.Gathering;
    if (mode == 3) {
      if (C >= M && ShopParameter.EnableDeleteFreeLeastGoods) {
        DeleteLeastLines(c, R, item);
      } else if (M > Currency()) {
        // The order matters. The first call makes the minimum line current, the second sets its
        // units from the elapsed time, and the free units are then taken off that fresh figure.
        // Pricing last would bring the free units back.
        EnsureLeastLine(c, R, item);
        PriceTimedLeastLine(*this, c, item);
        // The extra free unit needs consumption strictly above the minimum; merely reaching it
        // gives none.
        if (LocateText(cdsConsume, F("F_GOODSID"), item)) TakeOffFreeUnits(c, R, C > M);
        RepriceCarriedOver(c, R, handBrand);
      }
    } else if (mode == 1) {
      // As with the room minimum, the existing line is set to zero before totalling, so it cannot
      // help to fill the gap it stands for.
      const bool has = LocateText(cdsConsume, F("F_GOODSID"), item);
      if (has) {
        cdsConsume->Edit();
        for (const char* f : {"F_PRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"})
          SetMoney(cdsConsume, QString::fromLatin1(f), Currency());
        cdsConsume->Post();
      }
      const TLineTotals now = LineTotals(cdsConsume);
      // Ticket money counts toward the minimum as well. With a minimum of 100, 60 gathered and 10
      // in tickets, C is 70 and the line becomes 30.
      C = now.Gathering + now.Ticket;
      if (C >= M) {
        if (has && LocateText(cdsConsume, F("F_GOODSID"), item)) {
          // Once the minimum is reached the line either disappears or stays visible at zero,
          // depending on the parameter.
          if (ShopParameter.EnableDeleteFreeLeastGoods) {
            cdsConsume->Delete();
          } else {
            cdsConsume->Edit();
            for (const char* f : {"F_PRICE", "F_OLDPRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"})
              SetIfHas(cdsConsume, QString::fromLatin1(f), Currency());
            cdsConsume->Post();
          }
        }
      } else {
        cdsConsume->CheckBrowseMode();
        if (LocateText(cdsConsume, F("F_GOODSID"), item)) {
          cdsConsume->Edit();
        } else {
          AppendChargeLine(cdsConsume, GetConsumeID(), R, item);
          Set(cdsConsume, F("F_ENTERDATETIME"), Now());
        }
        for (const char* f : {"F_PRICE", "F_OLDPRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"})
          SetIfHas(cdsConsume, QString::fromLatin1(f), M - C);
        cdsConsume->Post();
      }
    } else if (M > Currency()) {
      // Here the minimum only decides whether a line exists. Its price comes from the goods row,
      // and the consumption so far plays no part.
      EnsureLeastLine(c, R, item);
      RepriceCarriedOver(c, R, handBrand);
    } else {
      DeleteLeastLines(c, R, item);
    }
  }
}

// ---- Bath fee -------------------------------------------------------------------------

void TCashCalcBehavior::CalOnlySmallGoodsPaid() {
  // Gives each tagged reception one bath fee unless something it consumed cancels it. In mode 1
  // any goods not flagged F_ISSMALL cancels it, in mode 3 any goods outside the listed classes;
  // other values except 0 have no cancelling rule. A reception with no lines is charged too.
  CHECKOUT_TRACE("TCashCalcBehavior.CalOnlySmallGoodsPaid");
  const int mode = ShopParameter.OnlySmallGoodsIsPaid;
  if (mode == 0) return;
  const QString& item = ShopParameter.OnlySmallGoodsPaidGoodsID;
  if (item.isEmpty()) {
    AppInfo(QStringLiteral(u"浴资对应的项目编号不存在,请通知管理员!"));
    return;
  }
  TClientDataSet* consume = Consume();
  TClientDataSet* receive = Receive();
  if (!consume->Active()) return;
  TLineStepScope scope(consume);
  const QStringList classes = CommaItems(ShopParameter.OnlySmallGoodsIsPaidGoodsType1IDs);
  for (const QString& R : ReceptionIDs(receive)) {
    if (!LocateText(receive, F("F_ID"), R) || Str(receive, F("F_HANDBRANDSHOWID")).isEmpty()) continue;
    SetFilterOn(consume, ReceiveFilter(R) + CarriedOverExclusion());
    if (ShopParameter.IsContinuousAndCancelPaidGoods && !Str(receive, F("F_ContinuousId")).isEmpty()) continue;
    bool cancels = false;
    if (mode == 1 || mode == 3) {
      TClientDataSet* goods = mode == 1 ? CdsDSSM->cdsVGoodsFilter() : Goods();
      TFilterScope all(goods, QString());
      for (const TBookmark& b : Rows(consume)) {
        consume->GotoBookmark(b);
        const QString g = Str(consume, F("F_GOODSID"));
        // The fee must not judge itself, or it could cancel its own line on the next run. Goods
        // missing from the list do not cancel either.
        if (g == item || !FindGoods(g, goods)) continue;
        if (mode == 1 ? Int(goods, F("F_ISSMALL")) == 0 : !classes.contains(Str(goods, F("F_GOODSTYPE1ID")))) {
          cancels = true;
          break;
        }
      }
    }
    const bool has = LocateText(consume, F("F_GOODSID"), item);
    // The check runs on every recalculation, so a fee charged earlier goes away as soon as a
    // cancelling goods is added.
    if (cancels) {
      if (has) consume->Delete();
      continue;
    }
    if (has) continue;
    consume->CheckBrowseMode();
    AppendChargeLine(consume, Context().NextConsumeAutoID(), R, item);
    Set(consume, F("F_STARTDATETIME"), When(receive, F("F_DATETIME")));
    Set(consume, F("F_ENTERDATETIME"), Now());
    TFilterScope all(Goods(), QString());
    if (FindGoods(item)) {
      const Currency price = Money(Goods(), F("F_PRICE"));
      for (const char* f : {"F_PRICE", "F_OLDPRICE", "F_GATHERINGSUM", "F_RECEIVABLESUM"})
        SetIfHas(consume, QString::fromLatin1(f), price);
    }
    consume->Post();
  }
}

// ---- Overnight fee -----------------------------------------------------------------------

int TCashCalcBehavior::GetOverNightCount(TDateTime aNow, TDateTime aStart, QStringList& aNights) {
  // Walks back one daily cut-off at a time until it passes the arrival. With cut-off hour 6,
  // arrival on day 1 at 20:00 and now day 3 at 10:00, it lists day 2 06:00 to day 3 06:00, then
  // day 1 20:00 to day 2 06:00, and returns 2.
  if (aStart.IncHour(ShopParameter.OverNighTimeOut) > aNow) return 0;
  bool ok = false;
  // The parameter is the cut-off hour as text. Anything but a whole number from 0 to 23 yields no
  // nights.
  const int hour = ShopParameter.OverNighTimeInterval.trimmed().toInt(&ok);
  if (!ok || hour < 0 || hour > 23) return 0;
  auto cutOff = [&](int i) {
    const TDateTime day = aNow.IncHour(-24 * int64_t(i)).DatePart();
    return day.IncHour(hour);
  };
  const QString format = F("yyyy-MM-dd HH:mm:ss");
  int count = 0;
  for (int i = 0;; ++i) {
    const TDateTime p = cutOff(i);
    if (aStart > p) {
      count = i;
      break;
    }
    const TDateTime next = cutOff(i + 1);
    // The earliest night begins at the arrival and not at the cut-off before it.
    const TDateTime begin = aStart > next ? aStart : next;
    aNights << begin.FormatDateTime(format) + F(" -> ") + p.FormatDateTime(format);
    if (aStart == p) {
      count = i + 1;
      break;
    }
  }
  // Today's cut-off is included in the walk even if it still lies ahead, so it is taken off again.
  // In the example above, at 04:00 on day 3 the result is 1.
  if (aNow < cutOff(0)) --count;
  return std::max(count, 0);
}

void TCashCalcBehavior::CalOverNight() {
  CalOverNight_Plus(Consume(), Receive(), Goods(), Bill().cdsOverNightAmount);
}

// Keeps one overnight line per tagged reception, with the number of nights as its amount, plus one
// row per night in cdsOverNightAmount where single nights can be cancelled.
void TCashCalcBehavior::CalOverNight_Plus(TClientDataSet* cdsConsume, TClientDataSet* cdsReceive,
                                          TClientDataSet* cdsVGoods, TClientDataSet* cdsOverNightAmount) {
  CHECKOUT_TRACE("TCashCalcBehavior.CalOverNight_Plus");
  const QString& item = ShopParameter.OverNightGoodsID;
  if (item.isEmpty() || !cdsConsume->Active()) return;
  TLineStepScope scope(cdsConsume);
  const TDateTime now = Now();
  const QString& point = ShopParameter.OverNighTimeInterval;
  for (const QString& R : ReceptionIDs(cdsReceive)) {
    // Declared inside the loop because GetOverNightCount appends; a shared list would carry the
    // nights of one reception into the next.
    QStringList nights;
    if (!LocateText(cdsReceive, F("F_ID"), R) || Str(cdsReceive, F("F_HANDBRANDSHOWID")).isEmpty()) continue;
    const TDateTime start = When(cdsReceive, F("F_DATETIME"));
    if (!(DiffMinutes(start, now, 1) > ShopParameter.OverNighTimeOut * 60)) continue;
    const int N = GetOverNightCount(now, start, nights);
    SetFilterOn(cdsConsume, ReceiveFilter(R) + F(" and F_BACKCONSUMEID is null and F_GOODSID = ") + Quoted(item) +
                                CarriedOverExclusion());
    // No night has been completed, so fee lines left from an earlier calculation are removed.
    if (N == 0) {
      cdsConsume->First();
      while (!cdsConsume->IsEmpty()) cdsConsume->Delete();
      continue;
    }
    while (cdsConsume->RecordCount() > 1) {
      cdsConsume->First();
      cdsConsume->Delete();
    }
    if (!cdsConsume->IsEmpty()) {
      cdsConsume->First();
      cdsConsume->Edit();
    } else {
      cdsConsume->CheckBrowseMode();
      AppendChargeLine(cdsConsume, GetConsumeID(), R, item);
      Set(cdsConsume, F("F_STARTDATETIME"), start);
    }
    TFilterScope all(cdsVGoods, QString());
    const bool found = FindGoods(item, cdsVGoods);
    // If the item is unknown, the price already on the line is used for the sums at the end.
    const Currency price = found ? Money(cdsVGoods, F("F_PRICE")) : Money(cdsConsume, F("F_PRICE"));
    if (found) {
      SetMoney(cdsConsume, F("F_PRICE"), price);
      SetIfHas(cdsConsume, F("F_OLDPRICE"), price);
      cdsConsume->FieldByName(F("F_AMOUNT"))->SetAsInteger(N);
      SetMoney(cdsConsume, F("F_GATHERINGSUM"), price * N);
      SetMoney(cdsConsume, F("F_RECEIVABLESUM"), price * N);
    }
    cdsConsume->Post();
    // The line is posted first because its id ties the night rows to it. Without an open night
    // dataset the line simply stays at N nights.
    const QString lineID = Str(cdsConsume, F("F_ID"));
    if (!cdsOverNightAmount || !cdsOverNightAmount->Active()) continue;
    TClientDataSet* rows = cdsOverNightAmount;
    SetFilterOn(rows, F("F_CONSUMEID = ") + Quoted(lineID));
    // Only nights not yet listed are added. Existing rows are left as they are, so a cancellation
    // recorded in F_CANCEL survives each recalculation.
    for (const QString& night : nights) {
      bool exists = false;
      for (rows->First(); !rows->Eof(); rows->Next())
        if (Str(rows, F("F_TIMEPOINT")) == point && Str(rows, F("F_TIMEQUANTUM")) == night) {
          exists = true;
          break;
        }
      if (exists) continue;
      rows->Append();
      Set(rows, F("F_ID"), GetBathAmountID());
      Set(rows, F("F_CONSUMEID"), lineID);
      Set(rows, F("F_TIMEPOINT"), point);
      Set(rows, F("F_TIMEQUANTUM"), night);
      Set(rows, F("F_CANCEL"), 0);
      Set(rows, F("F_AMOUNT"), 1);
      rows->Post();
    }
    int W = 0;
    rows->First();
    // Rows that no longer match, for example after the arrival time or the cut-off hour was
    // changed, are dropped along with their cancellations. Delete already lands on the next row,
    // so Next is called only for rows that stay.
    while (!rows->Eof()) {
      if (Str(rows, F("F_TIMEPOINT")) == point && nights.contains(Str(rows, F("F_TIMEQUANTUM")))) {
        W += Int(rows, F("F_CANCEL"));
        rows->Next();
      } else {
        rows->Delete();
      }
    }
    ClearFilter(rows);
    cdsConsume->Edit();
    // Cancelled nights are not charged: with 3 nights, one of them cancelled, and a price of 50,
    // the amount becomes 2 and both sums 100.
    cdsConsume->FieldByName(F("F_AMOUNT"))->SetAsInteger(N - W);
    SetMoney(cdsConsume, F("F_GATHERINGSUM"), price * (N - W));
    SetMoney(cdsConsume, F("F_RECEIVABLESUM"), price * (N - W));
    cdsConsume->Post();
  }
}
