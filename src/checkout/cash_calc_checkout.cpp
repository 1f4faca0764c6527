// The checkout record, worker commissions, job-title surcharge lines,
// points, goods-class sums, tea bills and new server ids.
#include <QHash>
#include <cmath>
#include <vector>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/online_member_service.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

// Works out the money side of a bill by editing open client datasets in place, reached through
// Bill(), Context() and CdsDSSM, so results are left in dataset rows and not returned.
// CalcCheckOut fills the checkout row from bill lines, tickets and prepayments. CalcIntegral then
// reads that row's ticket amount and type, so it needs them to be current. The surcharge pass
// gives temporary lines their server ids and adds extra lines with worker rows at zero money.
// CalcWorkerDeduct writes money and commission into worker rows from the scheme, staff and goods
// lists. Since cursors and filters on these lists are shared, several steps work on clones or
// bookmarks.
const QString CheckoutYuan = QStringLiteral(u"元");

// The member rebate fields a money ticket's F_MONEYREBATETYPE selects.
const char* const TicketRebateFields[] = {"F_SERVEREBATE", "F_GOODSREBATE", "F_SERVEREBATE1",
                                          "F_SERVEREBATE2", "F_SERVEREBATE3", "F_GOODSREBATE1"};

// The rebate is a percentage of the amount to keep: 50 with a rebate of 80 counts as 40. With no
// member row, or a k outside 1 to 6, the amount comes back unchanged, which also keeps the array
// index in range.
Currency CalcTicketMoneyRebate(TClientDataSet* client, int k, Currency money) {
  if (!HasRow(client) || k < 1 || k > 6) return money;
  return money * Rebate(client, QString::fromLatin1(TicketRebateFields[k - 1])) / 100;
}

// Gives the ticket amount for the checkout row. A missing ticket list returns the current amount
// untouched. A closed or empty list also starts from the current amount, but that one still passes
// through the limits at the end.
Currency CalcCheckOutTicket(TCashCalcBehavior& self, Currency current) {
  TClientDataSet* tickets = self.Context().TicketEdit();
  if (!tickets) return current;
  Currency S = current;
  if (tickets->Active() && !tickets->IsEmpty()) {
    TControlsOff off(tickets);
    ClearFilter(tickets);
    // The sum starts again from zero, so the stored amount counts only when there are no ticket
    // rows to add up.
    S = Currency();
    for (tickets->First(); !tickets->Eof(); tickets->Next()) {
      // Rows with a non-zero F_FACTORTYPE add nothing to the ticket amount.
      if (Int(tickets, F("F_FACTORTYPE")) != 0) continue;
      const Currency money = Money(tickets, F("F_MONEY"));
      // A ticket tied to a bill line, or with a consume type set, counts at face value. The member
      // rebate is applied only to the remaining tickets whose F_ISMONEYCANREBATE is 1.
      if (!Str(tickets, F("F_CONSUMEID")).isEmpty() || Int(tickets, F("F_CONSUMETYPE")) != 0)
        S += money;
      else if (Int(tickets, F("F_ISMONEYCANREBATE")) == 1)
        S += CalcTicketMoneyRebate(self.Bill().cdsClient, Int(tickets, F("F_MONEYREBATETYPE")), money);
      else
        S += money;
    }
  }
  const TLineTotals totals = LineTotals(self.Consume());
  // Tickets can't cover more than the lines still cost: tickets of 120 against a receivable of 100
  // with a rebate of 10 count as 90. Without lines there is no upper limit, and a negative result
  // becomes zero on the next line.
  if (totals.HasRows && S > totals.Receivable - totals.Rebate) S = totals.Receivable - totals.Rebate;
  return S < Currency() ? Currency() : S;
}

// Trims every leading and trailing character up to and including the space, so control characters
// go as well. Text made up only of such characters gives an empty string.
QString Stripped(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s.at(a) <= QLatin1Char(' ')) ++a;
  while (b > a && s.at(b - 1) <= QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

// Replaces the loaded member with a newly fetched one, from the online service or the member rule
// proxy depending on the shop setting. Each source has its own follow-up step on Assist(), which
// runs after the new data is in place.
void RereadClient(TCashCalcBehavior& self, const QString& id) {
  TClientDataSet* client = self.Bill().cdsClient;
  if (ShopParameter.EnableOnlineMemberService) {
    // The data is fetched before the dataset is closed, so the old member stays loaded while the
    // call is running.
    const Variant data = RequireService<TOnlineMemberService>().GetClient(id);
    client->Close();
    client->SetData(data);
    self.Bill().Assist().GetMemberByTimeOnline();
    return;
  }
  {
    // The proxy lives only inside this block and is gone before the member time step runs.
    TClientRuleClient members;
    const Variant data = members.GetByID(id);
    client->Close();
    client->SetData(data);
  }
  self.Bill().Assist().GetMemberbyTime();
}

// Locate on a list no step of the pass changes (the commission scheme, the
// staff): each key is searched once, later asks go to the row found then.
// A key is one of the pass's lists of field names (told apart by `names`)
// with one or two values.
class TPassFinder {
 public:
  // Found rows are remembered by row number, so the dataset's order, filter and row count must
  // stay as they are for the life of the finder. The dataset is borrowed, not owned.
  explicit TPassFinder(TClientDataSet* ds) : FDataSet(ds) {}
  // Moves the dataset to the matching row and returns true, or returns false. A remembered miss
  // returns without moving the cursor, so callers must not read fields after false.
  bool Locate(int names, const QString& fields, const Variant& a, const QString& b = QString(),
              bool two = false) {
    TKey key{names, a.type(), 0, QString(), b};
    // Integers are compared as numbers and other values as text. The type is part of the key too,
    // so the number 5 and the text "5" are searched separately.
    if (key.Type == TVarType::Integer || key.Type == TVarType::Int64)
      key.Number = a.toInt64();
    else
      key.Text = a.toString();
    auto it = FFound.constFind(key);
    if (it == FFound.cend()) {
      const bool hit = two ? FDataSet->Locate(fields, std::vector<Variant>{a, Variant(b)})
                           : FDataSet->Locate(fields, std::vector<Variant>{a});
      // A miss is stored as 0, which can't clash with a real row because row numbers start at 1.
      // This way a key without a row is also searched only once.
      FFound.insert(key, hit ? FDataSet->RecNo() : 0);
      return hit;
    }
    if (it.value() == 0) return false;
    FDataSet->SetRecNo(it.value());
    return true;
  }
  // As LocateText.
  bool Text(const QString& field, const QString& value) {
    // The check runs on the first call only, and its answer holds for later calls whatever field
    // they name. A null dataset, a closed one or one without the field makes each call return
    // false.
    if (!FActive) FActive = FDataSet && FDataSet->Active() && FDataSet->FindField(field) ? 1 : -1;
    if (FActive < 0) return false;
    // Text uses list number 0, so direct callers of Locate need other numbers for their field
    // lists, as CalcWorkerDeduct does with 1 and 2.
    return Locate(0, field, Variant(value));
  }

 private:
  struct TKey {
    int Names;
    TVarType Type;
    int64_t Number;
    QString Text, Second;
    bool operator==(const TKey& o) const {
      return Names == o.Names && Type == o.Type && Number == o.Number && Text == o.Text && Second == o.Second;
    }
  };
  // Mixes the same five parts that operator== compares, so equal keys get equal hashes. A part
  // added to one must be added to the other.
  friend size_t qHash(const TKey& k, size_t seed) {
    return qHashMulti(seed, k.Names, int(k.Type), k.Number, k.Text, k.Second);
  }
  TClientDataSet* FDataSet;
  int FActive = 0;          // Text's list: 1 open with the field, -1 not
  QHash<TKey, int> FFound;  // the 1-based row, 0 for none
};

// Whether a job title is one of the quoted titles, each title asked once.
class TTitleSet {
 public:
  // The list items keep their quotes, which is why Has puts quotes round the id before comparing.
  // An empty id is answered false without a lookup.
  explicit TTitleSet(const QString& aList) : FQuoted(CommaItems(aList)) {}
  bool Has(const QString& id) {
    if (id.isEmpty()) return false;
    auto it = FAsked.constFind(id);
    if (it == FAsked.cend()) it = FAsked.insert(id, FQuoted.contains(Quoted(id)));
    return it.value();
  }

 private:
  QStringList FQuoted;
  QHash<QString, bool> FAsked;
};

}  // namespace

// ---- Checkout totals -------------------------------------------------------------

void TCashCalcBehavior::CalcCheckOut(bool aIsRecalcOddment, bool aIsRegetClient) {
  // Rebuilds the checkout row: tickets, member, line totals, the joined id texts, prepayments, and
  // last the amount to collect with its rounding remainder. It does nothing when the checkout list
  // is closed or empty.
  CHECKOUT_TRACE("TCashCalcBehavior.CalcCheckOut");
  const TRecalcClock clock;
  TClientDataSet* co = CheckOut();
  if (!co->Active() || co->IsEmpty()) return;
  EnsureEdit(co);
  // Tickets come first because the amount to collect, further down, reads F_TICKET back from the
  // row.
  SetMoney(co, F("F_TICKET"), CalcCheckOutTicket(*this, Money(co, F("F_TICKET"))));

  TClientDataSet* receive = Receive();
  TClientDataSet* client = Bill().cdsClient;
  QString clientID;
  // When asked to, the member is taken from the first receive row that names one, and fetched
  // again only if another member or none is loaded. Otherwise the member already loaded is used,
  // if there is one.
  if (aIsRegetClient) {
    if (receive->Active())
      for (receive->First(); !receive->Eof(); receive->Next())
        if (const QString id = Str(receive, F("F_CLIENTID")); !id.isEmpty()) {
          clientID = id;
          break;
        }
    if (!clientID.isEmpty() && (!client->Active() || Str(client, F("F_ID")) != clientID)) RereadClient(*this, clientID);
  } else if (HasRow(client)) {
    clientID = Str(client, F("F_ID"));
  }
  EnsureEdit(co);
  // Without a member id the member fields of the checkout row keep their earlier values; they are
  // not cleared.
  if (!clientID.isEmpty()) {
    Set(co, F("F_CLIENTID"), clientID);
    SetIfHas(co, F("F_CLIENTREBATE"), Money(client, F("F_REBATE")));
    if (!IsNull(client, F("F_LASTDATE"))) SetIfHas(co, F("F_LastDATE"), client->FieldByName(F("F_LASTDATE"))->AsVariant());
  }

  TClientDataSet* consume = Consume();
  const QString split = Context().SplitReceiveID();
  // Lines of the receive being split off are filtered out before the totals are taken, so they
  // don't count towards this checkout.
  if (!split.isEmpty() && consume->Active()) SetFilterOn(consume, F("F_ReceiveID <> ") + Quoted(split));
  const TLineTotals totals = LineTotals(consume);
  SetMoney(co, F("F_CONSUME"), totals.HasRows ? totals.Receivable : Currency());
  SetMoney(co, F("F_REBATEMONEY"), totals.HasRows ? totals.Rebate : Currency());

  QString receives, roomList, handBrands;
  QStringList rooms;
  if (receive->Active())
    for (receive->First(); !receive->Eof(); receive->Next()) {
      receives += F(" ") + Str(receive, F("F_ID"));
      const QString room = Str(receive, F("F_ROOMID"));
      // Receives sharing a room list it once, while receive ids and hand brands are added for each
      // row. Three receives in rooms A, A and B give three receive ids but two room names.
      if (!rooms.contains(room)) {
        rooms << room;
        // Each entry is added with a space in front, and Stripped later removes the one at the
        // start.
        roomList += F(" ") + GetRoomShowID(room);
      }
      const QString hand = Str(receive, F("F_HANDBRANDID"));
      if (!hand.isEmpty()) handBrands += F(" ") + GetHandBrandShowID(hand);
    }
  Currency earnest;
  TClientDataSet* prepay = Bill().cdsReceivePrepay;
  if (prepay->Active())
    for (prepay->First(); !prepay->Eof(); prepay->Next()) earnest += Money(prepay, F("F_GATHERING"));
  Set(co, F("F_RECEIVEID"), Stripped(receives));
  Set(co, F("F_ROOMID"), Stripped(roomList));
  Set(co, F("F_HANDBRANDID"), Stripped(handBrands));
  SetMoney(co, F("F_EARNEST"), earnest);

  // Consumption less rebate, prepayments and tickets: 500 - 50 - 100 - 30 gives 320. Nothing holds
  // it at zero, so large prepayments make it negative.
  const Currency G = Money(co, F("F_CONSUME")) - Money(co, F("F_REBATEMONEY")) - earnest - Money(co, F("F_TICKET"));
  SetMoney(co, F("F_GATHERING"), G);
  // When the remainder isn't recalculated, the F_ODDMENT already in the row is kept and still
  // taken off below.
  if (aIsRecalcOddment) {
    const bool card = Str(co, F("F_TYPE")) == StoredValueCard;
    // A stored value card has no remainder unless IsCardOddment is on. With that on and an oddment
    // type of 0, the card keeps the remainder already in the row. Other cases calculate it afresh.
    if (card && !SystemParameter.IsCardOddment) {
      SetMoney(co, F("F_ODDMENT"), Currency());
    } else if (!(SystemParameter.OddmentType == 0 && SystemParameter.IsCardOddment && card)) {
      // The remainder is what rounding removes: if 320.60 rounds to 320, it is 0.60 and the amount
      // to collect becomes 320. If rounding goes up, the remainder is negative and the collected
      // amount rises.
      SetMoney(co, F("F_ODDMENT"), G - RoundAmount(SystemParameter.OddmentType, G));
    }
  }
  SetMoney(co, F("F_GATHERING"), G - Money(co, F("F_ODDMENT")));
  co->Post();
}

// ---- Worker commission --------------------------------------------------------------

void TCashCalcBehavior::CalcWorkerDeduct() {
  // For each bill line, writes to each of its worker rows a money base (F_MONEY) and a commission
  // (F_DEDUCT). The line gives the amounts, the scheme gives the factors, and the staff row may
  // adjust the result or add a length-of-service sum.
  CHECKOUT_TRACE("TCashCalcBehavior.CalcWorkerDeduct");
  const TRecalcClock clock;
  TClientDataSet* rows = Bill().cdsConsumeWorker;
  TClientDataSet* scheme = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  TClientDataSet* workers = CdsDSSM->cdsWorker();
  TClientDataSet* leave = CdsDSSM->cdsVLeave();
  TClientDataSet* goods = Goods();
  if (!Consume()->Active() || !rows->Active()) return;
  // A percentage turned into a fraction, so 50 gives 0.5. It scales the commission on lines given
  // as presents.
  const Currency P = SystemParameter.PresentRebate / 100;
  // The technicians' job titles, split once for every row below.
  const QString technicianTitles = GetTechnicianHeadshipIDs();
  TTitleSet T(technicianTitles);
  // The finders below remember row numbers, so filters on the scheme and staff lists have to be
  // off before the first search.
  if (scheme->Active()) ClearFilter(scheme);
  if (workers->Active()) ClearFilter(workers);
  TClientDataSet* clone = FillClone();
  TControlsOff off1(rows), off2(clone), off3(leave), off4(goods), off5(scheme), off6(workers);
  const TDateTime now = Now();
  const bool direct = !rows->FilterOptions().testFlag(foCaseInsensitive) && rows->IndexFieldNames().isEmpty() &&
                      rows->IndexName().isEmpty();
  std::vector<int> lineRows;
  TPassFinder schemeRows(scheme), staff(workers);
  QString lastLine;
  bool lastDirect = false;
  // The fields of the pass, found once.
  TPassField lGoods(clone, F("F_GOODSID")), lStart(clone, F("F_STARTDATETIME")),
      lEnd(clone, F("F_ENDDATETIME")), lAmount(clone, F("F_AMOUNT")), lIsTime(clone, F("F_ISTIME")),
      lOldSum(clone, F("F_OLDSUM")), lGathering(clone, F("F_GATHERINGSUM")),
      lClientRebate(clone, F("F_CLIENTREBATE")), lReceivable(clone, F("F_RECEIVABLESUM")),
      lCost(clone, F("F_COST")), lPresent(clone, F("F_ISPRESENT")), lRebate(clone, F("F_REBATE")),
      lMinister(clone, F("F_MINISTERID")), lID(clone, F("F_ID")), lReceive(clone, F("F_RECEIVEID"));
  TPassField gInput(goods, F("F_ISINPUTDEDUCT")), gSmall(goods, F("F_ISSMALL")),
      gClass(goods, F("F_GOODSTYPE1ID"));
  TPassField rReceive(rows, F("F_RECEIVEID")), rMoney(rows, F("F_MONEY")), rDeduct(rows, F("F_DEDUCT")),
      rWorker(rows, F("F_WORKERID")), rHeadship(rows, F("F_HEADSHIPID")),
      rAutoID(rows, F("F_GOODSDEDUCTAUTOID")), rMoneyFactor(rows, F("F_MONEYFACTOR")),
      rSelClock(rows, F("F_SelClock")), rNamed(rows, F("F_ISNAMED")), rAddClock(rows, F("F_ISADDCLOCK")),
      rDeductFactor(rows, F("F_DEDUCTFACTOR")), rDeductType(rows, F("F_DEDUCTTYPE"));
  TPassField sAutoID(scheme, F("F_AUTOID")), sMoneyFactor(scheme, F("F_MONEYFACTOR")),
      sSel(scheme, F("F_SelDeduct")), sSelType(scheme, F("F_SelDeductType")), sDeduct(scheme, F("F_DEDUCT")),
      sDeductType(scheme, F("F_DEDUCTTYPE")), sNamed(scheme, F("F_NAMEDEDUCT")),
      sNamedType(scheme, F("F_NAMEDEDUCTTYPE")), sAdd(scheme, F("F_ADDDEDUCT")),
      sAddType(scheme, F("F_ADDDEDUCTTYPE"));
  TPassField wStart(workers, F("F_STARTWORKINGDATE")), wEnabled(workers, F("F_ISDEDUCTENABLE")),
      wNamedType(workers, F("F_NAMEDEDUCTQUOTIETYTYPE")), wNormalType(workers, F("F_DEDUCTQUOTIETYTYPE")),
      wNamed(workers, F("F_NAMEDEDUCTQUOTIETY")), wNormal(workers, F("F_DEDUCTQUOTIETY"));
  // An empty rebate means full price, 100, and not zero. This matters below, where a rebate of
  // zero marks the line as given away.
  const auto rebateOf = [](TPassField& f) { return IsNull(f.Find()) ? Currency(100) : Money(f.Find()); };
  for (clone->First(); !clone->Eof(); clone->Next()) {
    const QString goodsID = Str(lGoods.Find());
    const bool found = FindGoods(goodsID);
    // For goods with F_ISINPUTDEDUCT set to 1, the factors already in the worker row are kept and
    // the scheme doesn't overwrite them.
    const bool hand = found && Int(gInput.Find()) == 1;
    // Only goods that are found and marked small can switch off the staff member's own factor.
    // Goods not in the list count as ordinary ones.
    const bool useWorkerFactor =
        !found || Int(gSmall.Find()) != 1 || ShopParameter.IsUseWorkerFactorForSmallConsume;
    const QString goodsClass = found ? Str(gClass.Find()) : QString();
    // A line of one of these classes with neither a start nor an end time pays nothing: its worker
    // rows get zero money and zero commission. One of the two times is enough to make it count.
    const int counted = IsInCommaList(ShopParameter.NotStartIsFreedGoodType, goodsClass) &&
                                IsNull(lStart.Find()) && IsNull(lEnd.Find())
                            ? 0
                            : 1;
    const Currency amount = Money(lAmount.Find());
    // The commission base. Lines charged by time use F_OLDSUM. With DeductType 0, other lines use
    // the collected sum times the member rebate, so 200 at 80 gives 160. Any other DeductType uses
    // the receivable sum.
    Currency B = Int(lIsTime.Find()) == 1          ? Money(lOldSum.Find())
                 : SystemParameter.DeductType == 0 ? Money(lGathering.Find()) * rebateOf(lClientRebate) / 100
                                                   : Money(lReceivable.Find());
    const Currency K = Money(lCost.Find()) * amount * counted;
    Currency R = 1;
    // A present, or a line with a zero rebate, would give little or no base, so the receivable sum
    // is used and the commission is scaled by the present fraction through R.
    if (Int(lPresent.Find()) == 1 || rebateOf(lRebate).isZero()) {
      R = P;
      B = Money(lReceivable.Find());
    }
    const QString minister = Str(lMinister.Find());
    const bool foremanLine = !technicianTitles.isEmpty() && !minister.isEmpty();
    const QString lineID = Str(lID.Find());
    const QString receiveID = Str(lReceive.Find());
    const bool teaClass = IsInCommaList(ShopParameter.DefaultTeaType, goodsClass);
    // The line's technician rows from the store's index of F_CONSUMEID
    // (as the filter on the line shows them); a sorted or case-blind view
    // or a partial key goes through the filter.
    auto visitRow = [&] {
      // Handles the worker row the cursor is on, so both loops below must position the list before
      // calling it.
      rows->Edit();
      if (TField* f = rReceive.Find()) f->SetAsVariant(receiveID);
      if (counted == 0) {
        rMoney.Need()->SetAsCurrency(Currency());
        rDeduct.Need()->SetAsCurrency(Currency());
        rows->Post();
        return;
      }
      const QString worker = Str(rWorker.Find());
      const QString headship = Str(rHeadship.Find());
      const bool inT = T.Has(headship);
      // For technicians other than the line's minister, the scheme row is chosen again from goods
      // and job title, which corrects a row whose title has changed. Other workers keep the scheme
      // id stored in their row.
      if (inT && worker != minister && scheme->Active() &&
          schemeRows.Locate(1, F("F_GOODSID;F_HEADSHIPID"), Variant(goodsID), headship, true)) {
        if (Str(sAutoID.Find()) != Str(rAutoID.Find()))
          rAutoID.Need()->SetAsVariant(sAutoID.Need()->AsVariant());
      }
      // Besides answering yes or no, this places the staff list on the worker's row. The staff
      // fields read below belong to this worker only when hasWorker is true.
      const bool hasWorker = staff.Text(F("F_ARCHIVESID"), worker);
      // Without a scheme row for this id and job title, the factors already stored in the worker
      // row stay and are used below.
      if (!hand && scheme->Active() && !IsNull(rAutoID.Find()) &&
          schemeRows.Locate(2, F("F_AUTOID;F_HEADSHIPID"), rAutoID.Need()->AsVariant(), headship, true)) {
        const Currency factor = Money(sMoneyFactor.Find());
        rMoneyFactor.Need()->SetAsCurrency(factor);
        TDeductPair pair;
        // A row with F_SelClock set takes the Sel pair ahead of anything else. Only the others
        // choose between the normal, named and added-clock pairs.
        if (Int(rSelClock.Find()) == 1) {
          pair = {Money(sSel.Find()), Str(sSelType.Find())};
        } else {
          pair = ChooseDeductPair(Int(rNamed.Find()) == 1, Int(rAddClock.Find()) == 1, factor,
                                  {Money(sDeduct.Find()), Str(sDeductType.Find())},
                                  {Money(sNamed.Find()), Str(sNamedType.Find())},
                                  {Money(sAdd.Find()), Str(sAddType.Find())});
        }
        rDeductFactor.Need()->SetAsCurrency(pair.Deduct);
        rDeductType.Need()->SetAsVariant(pair.Type);
      }
      // Read back from the row, so factors entered by hand and factors just copied from the scheme
      // go through the same calculation.
      const Currency factor = Money(rMoneyFactor.Find());
      Currency W;
      // Decides whether cost comes off the base. With a base of 200, cost 50 and factor 40: mode 1
      // gives 60. Mode 2 first scales the cost by both rebates, so at 80 and 90 it is 36 and the
      // result is 65.6. Any other mode ignores cost and gives 80.
      switch (SystemParameter.IsGrossProfitReduceCost) {
        case 1:
          W = (B - K) * factor / 100;
          break;
        case 2:
          W = (B - K * rebateOf(lRebate) / 100 * rebateOf(lClientRebate) / 100) * factor / 100;
          break;
        default:
          W = B * factor / 100;
      }
      const Currency E = Money(rDeductFactor.Find());
      const QString type = Str(rDeductType.Find());
      Currency D;
      if (type == CheckoutYuan) {
        // A fixed sum normally counts per unit. The minister's own row, when the setting is off,
        // gets it once per line whatever the amount, except for tea classes. With a sum of 10 and
        // an amount of 3, that is 10 instead of 30. A negative amount turns the sign.
        if (foremanLine && !ShopParameter.IsMinisterDuctForOnlyOneConsume && worker == minister && inT) {
          D = teaClass ? E * amount : amount < Currency() ? -E : E;
          D = D * R;
        } else {
          D = E * amount * R;
        }
      } else if (type == F("%")) {
        // A percentage applies to the money just worked out, so 80 at 25 percent gives 20. A type
        // that is neither yuan nor percent leaves the commission at zero.
        D = W * E / 100 * R;
      }
      Currency S;
      // The service sum needs a staff row with a start date. The month setting must be above zero
      // because it is a divisor further down.
      if (ShopParameter.IsUseSycService && hasWorker && !IsNull(wStart.Find()) &&
          ShopParameter.SycServiceMonth > 0) {
        TDateTime reference = now;
        if (ShopParameter.SycIsUseLeaveDay && leave->Active() && LocateText(leave, F("F_WORKERID"), worker)) {
          const Currency days = Money(leave, F("F_DAYCONT"));
          // Leave moves the reference date back, so days on leave don't count as service. Part of
          // a day counts as a whole one: 2.5 days move it by 3.
          reference = reference.IncDay(-double(days.trunc() + (days.raw() % Currency::Scale != 0 ? 1 : 0)));
        }
        const TDateTime cutoff = GetMonthCutoffDate(Context().SycCalMode(), ShopParameter.SycCalHalfMonthDay, reference);
        const double days = cutoff.DatePart() - When(workers, F("F_STARTWORKINGDATE")).DatePart();
        // Only whole months count: 400 days divided by 30.4375 is a little over 13, giving 13.
        const int months = int(std::floor(days / 30.4375));
        if (months >= ShopParameter.SycServiceMonth) {
          // Counts completed periods: 13 months with a setting of 6 gives 2. A yuan value is paid
          // twice. A value of 5 percent on a commission of 20 gives 2. The percentage uses the
          // commission before the staff member's own factor is applied below.
          const int U = months / ShopParameter.SycServiceMonth;
          if (ShopParameter.SycServiceMode == CheckoutYuan)
            S = Currency(U * ShopParameter.SycServiceValue);
          else if (ShopParameter.SycServiceMode == F("%"))
            S = D * ShopParameter.SycServiceValue / 100 * U;
        }
      }
      // Workers without a technician title have their commission adjusted by the factor in their
      // staff row, which has separate values for named and ordinary service. A yuan value is
      // added, a percentage multiplies.
      if (!inT) {
        const bool own = (Int(wEnabled.Find()) != 0 || type != CheckoutYuan) && useWorkerFactor && hasWorker;
        const QString namedType = hasWorker ? Str(wNamedType.Find()) : QString();
        const QString normalType = hasWorker ? Str(wNormalType.Find()) : QString();
        const Currency named = own ? Money(wNamed.Find()) : Currency(namedType != CheckoutYuan ? 100 : 0);
        const Currency normal = own ? Money(wNormal.Find()) : Currency(normalType != CheckoutYuan ? 100 : 0);
        const bool isNamed = Int(rNamed.Find()) == 1;
        const QString qType = isNamed ? namedType : normalType;
        const Currency q = isNamed ? named : normal;
        if (qType == CheckoutYuan)
          D += q;
        else if (qType == F("%"))
          D = D * q / 100;
      }
      // Rounding is left to the end, so the commission is worked out from the unrounded money.
      // Money and commission follow separate rounding settings.
      rMoney.Need()->SetAsCurrency(RoundAmount(SystemParameter.MoneyOddmentType, W));
      rDeduct.Need()->SetAsCurrency(RoundAmount(SystemParameter.DeductOddmentType, D + S));
      rows->Post();
    };
    lastLine = lineID;
    lastDirect = direct && !lineID.endsWith(u'*');
    if (lastDirect) {
      // The row positions found next count through the unfiltered list, so a filter left by an
      // earlier line must be off. If the index can't serve the id, the line falls back to the
      // filter.
      ClearFilter(rows);
      lastDirect = rows->RowsWithText(F("F_CONSUMEID"), lineID, lineRows);
    }
    if (lastDirect) {
      for (int row : lineRows) {
        // The index gives positions from 0, while record numbers start at 1.
        rows->SetRecNo(row + 1);
        visitRow();
      }
      continue;
    }
    SetFilterOn(rows, F("F_CONSUMEID = ") + Quoted(lineID));
    for (const TBookmark& b : Rows(rows)) {
      rows->GotoBookmark(b);
      visitRow();
    }
  }
  // The rows left as the filter on the last line leaves them: filtered to
  // that line, on its last row.
  if (lastDirect) {
    SetFilterOn(rows, F("F_CONSUMEID = ") + Quoted(lastLine));
    if (!rows->IsEmpty()) rows->SetRecNo(rows->RecordCount());
  }
}

// ---- Job-title surcharge lines ----------------------------------------------------------

void TCashCalcBehavior::CalWokerHeadShipGoodsPlusMoney_singer(TClientDataSet* cdsConsume, TClientDataSet* cdsConsumeWorker,
                                                               TClientDataSet* cdsGoodsPlus, TClientDataSet* cdsVGoods,
                                                               TClientDataSet* cdsVGoodsDeductDetailIsSale,
                                                               TClientDataSet* cdsWorkerNameList) {
  // Runs in two stages: temporary ids are replaced first, then surcharge lines are added, so the
  // ids used to link lines and workers are already final. It does nothing when the setting is off
  // or either the plus list or the bill has no row.
  CHECKOUT_TRACE("TCashCalcBehavior.CalWokerHeadShipGoodsPlusMoney_singer");
  if (!ShopParameter.IsUseHeadShipPlus || !HasRow(cdsGoodsPlus) || !HasRow(cdsConsume)) return;
  TClientDataSet* tickets = Context().TicketEdit();
  const bool hasTickets = tickets && tickets->Active();

  // Server ids for the lines the workstation numbered; their worker rows
  // and tickets follow them.
  if (hasTickets) {
    ClearFilter(tickets);
    for (const TBookmark& b : Rows(tickets)) {
      tickets->GotoBookmark(b);
      // Tickets tied to a line are left for the loop below, which changes their line id too. Here
      // only free tickets with an empty or temporary id get a new one.
      if (!IsNull(tickets, F("F_CONSUMEID"))) continue;
      const QString id = Str(tickets, F("F_ID"));
      if (!id.isEmpty() && !IsTemporaryID(id)) continue;
      tickets->Edit();
      Set(tickets, F("F_ID"), GetTicketEditID());
      tickets->Post();
    }
  }
  ClearFilter(cdsConsume);
  for (const TBookmark& b : Rows(cdsConsume)) {
    cdsConsume->GotoBookmark(b);
    const QString O = Str(cdsConsume, F("F_ID"));
    if (!IsTemporaryID(O)) continue;
    const QString N = GetConsumeID();
    cdsConsume->Edit();
    Set(cdsConsume, F("F_ID"), N);
    cdsConsume->Post();
    if (cdsConsumeWorker->Active()) {
      SetFilterOn(cdsConsumeWorker, F("F_CONSUMEID = ") + Quoted(O));
      // Changing F_CONSUMEID takes the row out of the filter, so the first row is each time the
      // next one to handle and the loop ends when none is left. This depends on the new id
      // differing from the old one.
      while (!cdsConsumeWorker->IsEmpty()) {
        cdsConsumeWorker->First();
        cdsConsumeWorker->Edit();
        Set(cdsConsumeWorker, F("F_CONSUMEID"), N);
        Set(cdsConsumeWorker, F("F_ID"), GetConsumeWorkerID());
        cdsConsumeWorker->Post();
      }
    }
    if (hasTickets) {
      SetFilterOn(tickets, F("F_CONSUMEID = ") + Quoted(O));
      while (!tickets->IsEmpty()) {
        tickets->First();
        tickets->Edit();
        Set(tickets, F("F_CONSUMEID"), N);
        Set(tickets, F("F_ID"), GetTicketEditID());
        tickets->Post();
      }
      ClearFilter(tickets);
    }
  }
  if (cdsConsumeWorker->Active()) ClearFilter(cdsConsumeWorker);

  // Surcharge lines.
  TClientDataSet lines, workers;
  // Clones share the records but have their own cursor, so the loop keeps its place and can read
  // the parent line while cdsConsume appends and edits.
  lines.CloneCursor(cdsConsume, true);
  if (cdsConsumeWorker->Active()) workers.CloneCursor(cdsConsumeWorker, true);
  for (const TBookmark& lb : Rows(&lines)) {
    lines.GotoBookmark(lb);
    // A filled F_GOODSPLUSPARENTID shows that the line has been handled, so running the pass again
    // doesn't charge it twice.
    if (!Str(&lines, F("F_GOODSPLUSPARENTID")).isEmpty()) continue;
    const QString goodsID = Str(&lines, F("F_GOODSID"));
    // The filter lasts for this turn of the loop, so the job title search further down sees only
    // the plus rows of this line's goods.
    TFilterScope plusOf(cdsGoodsPlus, F("F_GOODSID = ") + Quoted(goodsID));
    QString plusGoods;
    for (cdsGoodsPlus->First(); !cdsGoodsPlus->Eof(); cdsGoodsPlus->Next())
      if (!Str(cdsGoodsPlus, F("F_GOODSPLUSID")).isEmpty()) {
        plusGoods = Str(cdsGoodsPlus, F("F_GOODSPLUSID"));
        break;
      }
    if (plusGoods.isEmpty()) continue;
    const QString L = Str(&lines, F("F_ID"));
    const bool found = FindGoods(plusGoods, cdsVGoods);
    const Currency price = found ? Money(cdsVGoods, F("F_PRICE")) : Currency();
    const QString S = GetConsumeID();
    cdsConsume->Append();
    Set(cdsConsume, F("F_ID"), S);
    Set(cdsConsume, F("F_RECEIVEID"), Str(&lines, F("F_RECEIVEID")));
    Set(cdsConsume, F("F_ENTERDATETIME"), Now());
    Set(cdsConsume, F("F_STARTDATETIME"), Now());
    Set(cdsConsume, F("F_GOODSID"), plusGoods);
    SetIfHas(cdsConsume, F("F_GoodsName"), GoodsNameOf(plusGoods));
    if (found) {
      SetMoney(cdsConsume, F("F_PRICE"), price);
      SetIfHas(cdsConsume, F("F_OLDPRICE"), price);
    }
    Set(cdsConsume, F("F_ISPRIOR"), 0);
    Set(cdsConsume, F("F_USERID"), LoginUserName);
    Set(cdsConsume, F("F_STATE"), NormalState);
    SetIfHas(cdsConsume, F("F_AMOUNT"), 1);
    SetMoney(cdsConsume, F("F_GATHERINGSUM"), price);
    SetIfHas(cdsConsume, F("F_HEADSHIPLEVEL"), Variant::Null());
    // The presence of F_TIMEMEMBERID decides whether the list takes this wider group of fields. A
    // list without it gets only the fields set above.
    if (cdsConsume->FindField(F("F_TIMEMEMBERID"))) {
      for (const char* f : {"F_ISADDCLOCK", "F_ISROOMCOST", "F_ISTIME"}) SetIfHas(cdsConsume, QString::fromLatin1(f), 0);
      Set(cdsConsume, F("F_TIMEMEMBERID"), Variant::Null());
      if (found) {
        SetIfHas(cdsConsume, F("F_CANREBATE"), Int(cdsVGoods, F("F_CANREBATE")));
        SetIfHas(cdsConsume, F("F_ISSTORAGE"), Int(cdsVGoods, F("F_ISSTORAGE")));
        // A state given by the goods record replaces the normal state set earlier.
        if (!IsNull(cdsVGoods, F("F_State"))) Set(cdsConsume, F("F_STATE"), Str(cdsVGoods, F("F_State")));
      }
      SetIfHas(cdsConsume, F("F_COST"), Currency());
      SetIfHas(cdsConsume, F("F_OLDSUM"), price);
      SetIfHas(cdsConsume, F("F_RECEIVABLESUM"), price);
    }
    cdsConsume->Post();
    // Kept because the search for the parent line moves the cursor, and the surcharge line is
    // needed again at the end.
    const TBookmark surcharge = cdsConsume->GetBookmark();
    if (LocateText(cdsConsume, F("F_ID"), L)) {
      cdsConsume->Edit();
      // The link is stored on the original line and holds the id of the surcharge line, despite
      // what the field's name suggests.
      Set(cdsConsume, F("F_GOODSPLUSPARENTID"), S);
      cdsConsume->Post();
    }

    QString description;
    if (workers.Active() && cdsConsumeWorker->Active()) {
      std::vector<TBookmark> parentRows;
      // The parent's worker rows are collected before any are added, since the clone shares its
      // records with the list that grows below.
      for (workers.First(); !workers.Eof(); workers.Next())
        if (Str(&workers, F("F_CONSUMEID")) == L) parentRows.push_back(workers.GetBookmark());
      SetFilterOn(cdsConsumeWorker, F("F_CONSUMEID = ") + Quoted(S));
      for (const TBookmark& wb : parentRows) {
        workers.GotoBookmark(wb);
        const QString headship = Str(&workers, F("F_HEADSHIPID"));
        const QString worker = Str(&workers, F("F_WORKERID"));
        if (!LocateText(cdsGoodsPlus, F("F_HEADSHIPID"), headship)) continue;
        if (!LocateText(cdsWorkerNameList, F("F_ARCHIVESID"), worker)) continue;
        const int level = Int(cdsGoodsPlus, F("F_LEVELID"));
        const qint64 trait = cdsWorkerNameList->FieldByName(F("F_HEADSHIPTRAIT"))->AsLargeInt();
        // F_HEADSHIPTRAIT is a set of bits, with level n at bit n - 1. Level 3 tests the bit worth
        // 4, so a trait of 5 passes and 3 doesn't. The limits keep the shift inside 64 bits.
        if (level < 1 || level > 63 || ((trait >> (level - 1)) & 1) == 0) continue;
        // The list is filtered to the surcharge line, so a worker who appears twice on the parent
        // is added only once.
        if (LocateText(cdsConsumeWorker, F("F_WORKERID"), worker)) continue;
        // Without a matching scheme row the worker is still added, with these values left null.
        Variant autoID = Variant::Null(), moneyFactor = Variant::Null(), deduct = Variant::Null(),
                deductType = Variant::Null();
        if (cdsVGoodsDeductDetailIsSale->Active() &&
            cdsVGoodsDeductDetailIsSale->Locate(F("F_GOODSID;F_HEADSHIPID"),
                                                std::vector<Variant>{Str(cdsGoodsPlus, F("F_GOODSPLUSID")),
                                                                     Str(cdsGoodsPlus, F("F_HEADSHIPID"))})) {
          autoID = cdsVGoodsDeductDetailIsSale->FieldByName(F("F_AUTOID"))->AsVariant();
          moneyFactor = cdsVGoodsDeductDetailIsSale->FieldByName(F("F_MONEYFACTOR"))->AsVariant();
          deduct = cdsVGoodsDeductDetailIsSale->FieldByName(F("F_DEDUCT"))->AsVariant();
          deductType = cdsVGoodsDeductDetailIsSale->FieldByName(F("F_DEDUCTTYPE"))->AsVariant();
        }
        cdsConsumeWorker->Append();
        Set(cdsConsumeWorker, F("F_ID"), GetConsumeWorkerID());
        Set(cdsConsumeWorker, F("F_CONSUMEID"), S);
        Set(cdsConsumeWorker, F("F_GOODSDEDUCTAUTOID"), autoID);
        // Money and commission start at zero; CalcWorkerDeduct is what works them out.
        SetMoney(cdsConsumeWorker, F("F_DEDUCT"), Currency());
        SetMoney(cdsConsumeWorker, F("F_MONEY"), Currency());
        SetIfHas(cdsConsumeWorker, F("F_RECEIVEID"), Str(&workers, F("F_RECEIVEID")));
        for (const char* f : {"F_ISADDCLOCK", "F_ISNAMED", "F_WALKTHROUGHINDEX", "F_ISSTOPWALKTHROUGH", "F_SelClock"})
          SetIfHas(cdsConsumeWorker, QString::fromLatin1(f), 0);
        Set(cdsConsumeWorker, F("F_HEADSHIPID"), headship);
        Set(cdsConsumeWorker, F("F_MONEYFACTOR"), moneyFactor);
        Set(cdsConsumeWorker, F("F_WORKERID"), worker);
        Set(cdsConsumeWorker, F("F_DEDUCTFACTOR"), deduct);
        Set(cdsConsumeWorker, F("F_DEDUCTTYPE"), deductType);
        SetIfHas(cdsConsumeWorker, F("F_ENTERDATETIME"), Now());
        cdsConsumeWorker->Post();
      }
      // Builds one text for the line, with the number, title and money factor of each worker and a
      // bar between workers.
      for (const TBookmark& wb : Rows(cdsConsumeWorker)) {
        cdsConsumeWorker->GotoBookmark(wb);
        if (!description.isEmpty()) description += F("|");
        const QString worker = Str(cdsConsumeWorker, F("F_WORKERID"));
        QString number, title;
        if (LocateText(cdsWorkerNameList, F("F_ARCHIVESID"), worker)) number = Str(cdsWorkerNameList, F("F_ID"));
        if (LocateText(CdsDSSM->cdsHeadShip(), F("F_ID"), Str(cdsConsumeWorker, F("F_HEADSHIPID"))))
          title = Str(CdsDSSM->cdsHeadShip(), F("F_NAME"));
        description += number + title + Money(cdsConsumeWorker, F("F_MONEYFACTOR")).toString() + F("%");
      }
      ClearFilter(cdsConsumeWorker);
    }
    // Any filter could hide the surcharge line, so it is cleared before going back to the
    // bookmark.
    ClearFilter(cdsConsume);
    cdsConsume->GotoBookmark(surcharge);
    // Every worker row adds at least a percent sign, so an empty text means that no worker
    // qualified or a worker list was closed. The surcharge line is then removed again.
    if (!description.isEmpty()) {
      cdsConsume->Edit();
      Set(cdsConsume, F("F_WORKERDEDUCT"), description);
      cdsConsume->Post();
    } else {
      cdsConsume->Delete();
    }
  }
}

// ---- Points and class sums ---------------------------------------------------------------

void TCashCalcBehavior::CalcIntegral() {
  // Turns the bill's value into points for the member and a share for the introducer. The ticket
  // amount and payment type are read from the checkout row, so CalcCheckOut has to bring them up
  // to date first.
  CHECKOUT_TRACE("TCashCalcBehavior.CalcIntegral");
  QString type;
  Currency perPoint, rate, firstRate;
  bool whole = false;
  {
    // The proxy is used for the settings only and is gone before the datasets are touched.
    TIntegralProjectRuleClient scheme;
    type = scheme.GetIntegralType();
    perPoint = scheme.GetIntegralMoney();
    whole = scheme.GetIntegralMod();
    rate = scheme.GetIntroducerBonusRate();
    firstRate = scheme.GetIntroducerFirstBonusRate();
  }
  TClientDataSet* co = CheckOut();
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(co)) return;
  Currency B;
  TClientDataSet* clone = FillClone();
  // Lines charged by time count at F_OLDSUM, the others at the collected sum.
  for (clone->First(); !clone->Eof(); clone->Next())
    B += Int(clone, F("F_ISTIME")) == 1 ? Money(clone, F("F_OLDSUM")) : Money(clone, F("F_GATHERINGSUM"));
  B -= Money(co, F("F_TICKET"));
  // A zero amount per point would mean dividing by zero. Stored value card payments earn points
  // only when the type is "0". On this return neither the checkout row nor the member is changed.
  if (perPoint.isZero() || (type != F("0") && Str(co, F("F_TYPE")) == StoredValueCard)) return;
  EnsureEdit(co);
  Currency Q = B / perPoint;
  // Whole points drop the fraction: 378 at 10 per point is 37.8, which becomes 37.
  if (whole) Q = Currency::fromInt64(Q.trunc());
  SetMoney(co, F("F_INTEGRAL"), Q);
  const QString introducer = HasRow(client) ? Str(client, F("F_INTRODUCERID")) : QString();
  if (!introducer.isEmpty()) {
    // A member with no first date yet uses the first bonus rate, later bills the regular one. At
    // 10 percent, 37 points give a share of 3.7 before any rounding.
    const Currency r = (IsNull(client, F("F_FIRSTDATE")) ? firstRate : rate) / 100;
    Set(co, F("F_INTRODUCERID"), introducer);
    Currency share = Q * r;
    if (whole) share = RoundAmount(1, share);
    SetMoney(co, F("F_INTRODUCERINTEGRAL"), share);
  }
  co->Post();
  if (HasRow(client)) {
    client->Edit();
    // The checkout row has its points set, but here they are added to the member's balance. A
    // second run on the same loaded member adds them again.
    SetMoney(client, F("F_INTEGRAL"), Money(client, F("F_INTEGRAL")) + Q);
    client->Post();
  }
}

void TCashCalcBehavior::CalcGoodsType1Sum() {
  // Builds a small table with the collected sum per goods class. The table is emptied and created
  // again on each call, and stays empty when the option is off or the class list is closed.
  CHECKOUT_TRACE("TCashCalcBehavior.CalcGoodsType1Sum");
  TClientDataSet* sums = Bill().cdsGoodsType1Sum;
  sums->Close();
  // The definitions outlive Close, so they are added only the first time; adding them again would
  // repeat the field names.
  if (sums->FieldCount() == 0 && sums->FieldDefs().Count() == 0) {
    sums->FieldDefs().Add(F("F_Name"), ftWideString, 50);
    sums->FieldDefs().Add(F("F_Money"), ftCurrency);
  }
  sums->CreateDataSet();
  TClientDataSet* classes = CdsDSSM->cdsGoodsType1();
  if (Context().IsGoodsType1Sum() && classes->Active()) {
    TClientDataSet lines;
    // A clone reads the lines without moving the bill's own cursor or depending on its filter.
    if (Consume()->Active()) lines.CloneCursor(Consume(), true);
    for (classes->First(); !classes->Eof(); classes->Next()) {
      // Lines are matched by class name, not id. A class with no lines still gets a row, with
      // zero.
      const QString name = Str(classes, F("F_Name"));
      Currency total;
      if (lines.Active())
        for (lines.First(); !lines.Eof(); lines.Next())
          if (Str(&lines, F("F_GoodsType1Name")) == name) total += Money(&lines, F("F_GATHERINGSUM"));
      sums->Append();
      Set(sums, F("F_Name"), name);
      SetMoney(sums, F("F_Money"), total);
      sums->Post();
    }
  }
  // An odd number of rows gets a blank one with zero money, so 5 classes give 6 rows. An empty
  // table stays empty.
  if (sums->RecordCount() % 2 == 1) {
    sums->Append();
    Set(sums, F("F_Name"), QString());
    SetMoney(sums, F("F_Money"), Currency());
    sums->Post();
  }
}

// ---- Tea bill and ids -----------------------------------------------------------------------

namespace {

// Each call asks the service for a new id for the current shop. The kind must match the sort of
// record being numbered, so the constants passed in this code are not interchangeable.
QString NewShopID(int kind) {
  TAutoIDRuleClient client;
  return client.GetNewStringIDByShop(kind, CurrentShopID);
}

}  // namespace

QString TCashCalcBehavior::GetConsumeID() { return NewShopID(0); }
QString TCashCalcBehavior::GetConsumeWorkerID() { return NewShopID(41); }
QString TCashCalcBehavior::GetTicketEditID() { return NewShopID(44); }
QString TCashCalcBehavior::GetBathAmountID() { return NewShopID(153); }

// Makes sure there is an open tea bill when a newly added line is a tea. Afterwards cdsTeaBill
// holds the bills of that line's receive, filtered to the open ones.
void TCashCalcBehavior::AddChargeTeabill(TClientDataSet* cdsVGoods, TClientDataSet* cdsTeaBill, TClientDataSet* cdsConsume) {
  CHECKOUT_TRACE("TCashCalcBehavior.AddChargeTeabill");
  if (!ShopParameter.IsUseTeaBill || !HasRow(cdsConsume)) return;
  const QStringList teaClasses = CommaItems(ShopParameter.DefaultTeaType);
  ClearFilter(cdsVGoods);
  for (const TBookmark& b : Rows(cdsConsume)) {
    cdsConsume->GotoBookmark(b);
    // Only lines inserted since the list was loaded or last applied are considered, so lines
    // already saved don't start a tea bill.
    if (cdsConsume->UpdateStatus() != usInserted) continue;
    if (!FindGoods(Str(cdsConsume, F("F_GOODSID")), cdsVGoods) ||
        !teaClasses.contains(Str(cdsVGoods, F("F_GOODSTYPE1ID"))))
      continue;
    const QString receiveID = Str(cdsConsume, F("F_RECEIVEID"));
    {
      TConsumeRuleClient consume;
      const Variant data = consume.GetTeaBillByReceiveID(receiveID);
      cdsTeaBill->Close();
      cdsTeaBill->SetData(data);
    }
    // A bill without an end time is still open. If there is one it is reused, so a receive doesn't
    // get a second open bill.
    SetFilterOn(cdsTeaBill, F("F_ENDDATETIME is null"));
    if (cdsTeaBill->IsEmpty()) {
      cdsTeaBill->Append();
      // The new bill is given no end time, so it fits the filter and will be found as open next
      // time.
      Set(cdsTeaBill, F("F_ID"), NewShopID(62));
      Set(cdsTeaBill, F("F_RECEIVEID"), receiveID);
      Set(cdsTeaBill, F("F_STARTDATETIME"), Now());
      cdsTeaBill->Post();
    }
    // The first new tea line settles the matter, and later lines are not looked at.
    return;
  }
}
