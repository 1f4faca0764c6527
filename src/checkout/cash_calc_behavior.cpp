// The line recalculation: room charge by time, tickets, rebates and
// promotions, prices and sums.
#include "checkout/cash_calc_behavior.h"

#include <array>

#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/data_stamp.h"
#include "platform/voucher_money.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace checkout {

// One cursor shared by all lookups here. FindGoods moves it and the callers then read its current
// row, so a value must be read before any call that may look up another goods.
TClientDataSet* Goods() { return CdsDSSM->cdsVGoods(); }

}  // namespace checkout

TClientDataSet* TCashBaseBehavior::Consume() const { return FBill.cdsConsume; }
TClientDataSet* TCashBaseBehavior::ConsumeClone() const { return FBill.cdsConsumeClone; }
TClientDataSet* TCashBaseBehavior::Receive() const { return FBill.cdsReceive; }
TClientDataSet* TCashBaseBehavior::CheckOut() const { return FBill.cdsCheckOut; }

// The clone is a second cursor over the same rows as the lines: an edit through it changes the
// line itself, while its filter and position do not disturb the list on screen. Callers get it
// unfiltered and may filter it freely.
TClientDataSet* TCashBaseBehavior::FillClone() const {
  TClientDataSet* clone = ConsumeClone();
  // A clone still over the lines' rows, in browse state and without an
  // order, is only unfiltered and put on its first row.
  if (clone->SharesRowsWith(Consume()) && clone->State() == dsBrowse && clone->IndexFieldNames().isEmpty() &&
      clone->IndexName().isEmpty() && clone->StatusFilter() == 0) {
    ClearFilter(clone);
    clone->First();
    return clone;
  }
  clone->CloneCursor(Consume(), true);
  ClearFilter(clone);
  return clone;
}

namespace checkout {

// Falls back to GetGoodsName when the goods list is closed, lacks the name field or has no name
// for the id.
QString GoodsNameOf(const QString& aGoodsID) {
  TClientDataSet* goods = Goods();
  const Variant v = goods && goods->Active() && goods->FindField(F("F_NAME"))
                        ? goods->Lookup(F("F_ID"), Variant(aGoodsID), F("F_NAME"))
                        : Variant();
  return v.isEmptyOrNull() ? GetGoodsName(aGoodsID) : v.toString();
}

// On true the list stands on the goods and its fields can be read. On false its current row
// belongs to some other goods, so the result must be checked before reading.
bool FindGoods(const QString& aGoodsID, TClientDataSet* aGoods) {
  TClientDataSet* goods = aGoods ? aGoods : Goods();
  if (aGoodsID.isEmpty()) return false;
  // The first row of the id from the store's index of the ids; a list in
  // an edit or with scroll handlers is searched by Locate, which also
  // tells them of a move to the row it is on.
  if (goods && goods->Active() && goods->State() == dsBrowse && !goods->BeforeScroll && !goods->AfterScroll) {
    thread_local std::vector<int> rows;
    if (goods->RowsWithText(F("F_ID"), aGoodsID, rows)) {
      if (rows.empty()) return false;
      // The index counts rows from 0 and record numbers start at 1: row 4 is record 5.
      goods->SetRecNo(rows.front() + 1);
      return true;
    }
  }
  return LocateText(goods, F("F_ID"), aGoodsID);
}

// Rebates are the percentage still to be paid. A null means no rebate and reads as 100, while a
// stored 0 stays 0 and makes the line free.
Currency Rebate(const TClientDataSet* ds, const QString& name) {
  return IsNull(ds, name) ? Currency(100) : Money(ds, name);
}

// Combines the vouchers of a line with those of its reception. The reception is asked only when a
// voucher for the whole bill was seen, and that call also replaces the consume type found on the
// line's own vouchers.
TLineTickets LineTickets(TCashCalcBehavior& aCalc, const QString& aConsumeID, const QString& aReceiveID,
                         Currency aRebate) {
  TLineTickets t;
  aCalc.GetConsumeTicketMoney(aConsumeID, t.Money, t.ConsumeType, aRebate);
  aCalc.GetConsumeTicketRebate(aConsumeID, t.Rate, t.BillTicket);
  TVoucherSum line, reception;
  line.Money = t.Money;
  TVoucherRate rate;
  rate.Rate = t.Rate;
  rate.BillSeen = t.BillTicket;
  if (t.BillTicket) aCalc.GetReceiveTicketMoney(aReceiveID, reception.Money, t.ConsumeType, aRebate, aConsumeID);
  t.Money = LineVoucherMoney(line, rate, reception);
  return t;
}

// A bill that is not settled yet is charged up to the present moment, a settled one up to its
// checkout time.
TDateTime CheckOutTimeOrNow(TClientDataSet* aCheckOut) {
  return HasRow(aCheckOut) && !IsNull(aCheckOut, F("F_DATETIME")) ? When(aCheckOut, F("F_DATETIME")) : Now();
}

void EmptyAll(TClientDataSet* ds) { ClearCDS(ds); }

// K is the consume type of the vouchers; type 1 rules the member price out. After that the client
// row must allow it: by F_IsVIPPrice when the open checkout is by stored-value card, and by
// F_ISVIPPRICEBYNOCASH in every other case.
bool IsMemberPriceAllowed(TCashCalcBehavior& self, int K) {
  if (K == 1) return false;
  TClientDataSet* client = self.Bill().cdsClient;
  if (!HasRow(client)) return false;
  TClientDataSet* co = self.CheckOut();
  if (co->Active()) {
    const bool card = Str(co, F("F_TYPE")) == StoredValueCard;
    if (card ? Int(client, F("F_IsVIPPrice")) != 1 : Int(client, F("F_ISVIPPRICEBYNOCASH")) != 1) return false;
  } else if (Int(client, F("F_ISVIPPRICEBYNOCASH")) != 1) {
    return false;
  }
  if (!SystemParameter.IsUseClientPriceGrantCheckout && Int(client, F("F_IsGrantCheckOutClientPrice")) == 1)
    return false;
  // With this parameter on, a member whose available money is zero pays the normal price.
  if (SystemParameter.CanHasRebateOrVIPPriceWhenNoMoney) return !Money(client, F("F_CANCOSTMONEY")).isZero();
  return true;
}

// Sets the member price or takes it back. F_ISTOGO records that the line's price is a member
// price, which is how a later run knows it has something to undo. The row is posted in either
// case.
void ApplyMemberPrice(TCashCalcBehavior& self, TClientDataSet* ds, int K) {
  EnsureEdit(ds);
  TClientDataSet* goods = Goods();
  const bool found = FindGoods(Str(ds, F("F_GOODSID")));
  if (found) SetIfHas(ds, F("F_CANREBATE"), Int(goods, F("F_CANREBATE")));
  if (IsMemberPriceAllowed(self, K)) {
    const QString cardType = Str(self.Bill().cdsClient, F("F_CARDTYPEID"));
    const QString goodsID = Str(ds, F("F_GOODSID"));
    Currency price;
    if (ShopParameter.IsUseRURMode) {
      price = TCashCalcBehavior::GetClientPriceByTime(goodsID, cardType, found ? Money(goods, F("F_VIPPRICE")) : Currency(),
                                                     TimeText(ds, F("F_ENTERDATETIME")));
    } else {
      Currency base = found ? Money(goods, F("F_VIPPRICE")) : Currency();
      // A promotion with member mode 1 that names the card type starts from the normal price
      // instead of the member price, for lines that can be rebated. A price found by
      // GetClientPriceByTime still replaces this base.
      TClientDataSet* vp = self.Context().VPromotion();
      if (HasRow(vp) && Str(vp, F("F_VIPMODE")) == F("1") && !cardType.isEmpty() &&
          Str(vp, F("F_CARDTYPEID")).contains(cardType) &&
          Int(ds, F("F_CANREBATE")) != 0 && found)
        base = Money(goods, F("F_PRICE"));
      price = TCashCalcBehavior::GetClientPriceByTime(goodsID, cardType, base, TimeText(self.Receive(), F("F_DATETIME")));
    }
    // A zero means that no member price is set; the line then keeps its price and its flag.
    if (!price.isZero()) {
      SetMoney(ds, F("F_PRICE"), price);
      SetIfHas(ds, F("F_ISTOGO"), 1);
    }
  } else if (Int(ds, F("F_ISTOGO")) == 1 && found) {
    // The member price no longer applies, for instance after the client was removed, so the goods'
    // own price comes back and the flag is cleared.
    SetMoney(ds, F("F_PRICE"), Money(goods, F("F_PRICE")));
    Set(ds, F("F_ISTOGO"), 0);
  }
  ds->Post();
}

}  // namespace checkout

namespace {

// ---- Tickets ----------------------------------------------------------------

// Walks the rows of the ticket dataset that pass the test, unfiltered, and
// leaves it unfiltered; false when there is no open ticket dataset. With a
// key, the test must hold just the rows whose text field `key` reads `id`
// (withNull: or is null): the dataset finds them by its index.
template <class Test, class Visit>
bool WalkTickets(TClientDataSet* ds, Test test, Visit visit, const QString& key = QString(), const QString& id = QString(),
                 bool withNull = false, bool* oByIndex = nullptr) {
  // Cleared first, so the caller reads false on every path that does not use the index, a closed
  // dataset included.
  if (oByIndex) *oByIndex = false;
  if (!ds || !ds->Active()) return false;
  TControlsOff off(ds);
  // The key's rows straight from the store's index, in the order and with
  // the cursor left as the walk over the filter on the key (or, withNull,
  // over every row) leaves them. A partial or case-blind compare, a sorted
  // view (an edit may move its rows) or a key that is not a stored text
  // goes the long way.
  if (!key.isEmpty() && !id.endsWith(u'*') && !ds->FilterOptions().testFlag(foCaseInsensitive) &&
      ds->IndexFieldNames().isEmpty() && ds->IndexName().isEmpty()) {
    // A pending edit must be finished before the cursor is moved by record number.
    ds->CheckBrowseMode();
    ClearFilter(ds);
    std::vector<int> rows;
    if (ds->RowsWithText(key, id, rows, withNull)) {
      if (oByIndex) *oByIndex = true;
      bool stopped = false;
      // These are the rows the test holds.
      for (int row : rows) {
        ds->SetRecNo(row + 1);
        if (!visit(ds)) {
          stopped = true;
          break;
        }
      }
      // After a filtered walk the cursor is on the first row; after a walk over every row it is on
      // the last, unless the visit stopped it on the way.
      if (!withNull)
        ds->First();
      else if (!stopped)
        ds->Last();
      return true;
    }
  }
  if (key.isEmpty() || withNull)
    ClearFilter(ds);
  else
    SetFilterOn(ds, key + F(" = ") + Quoted(id));
  // The test still decides on each row: a filter on an id ending in * may also let longer ids
  // through, such as A12 for A*.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (!test(ds)) continue;
    if (!visit(ds)) break;
  }
  ClearFilter(ds);
  return true;
}

// A ticket with a null line id belongs to the whole bill and is bound to no line, not even to an
// empty id.
bool BoundTo(TClientDataSet* ds, const QString& consumeID) {
  return !IsNull(ds, F("F_CONSUMEID")) && Str(ds, F("F_CONSUMEID")) == consumeID;
}

// True when the row already holds the value in that numeric field and is
// in the change log, so writing it again would change nothing. Each line
// of a reception writes that reception's tickets: skipping the writes that
// change nothing keeps other cursors over the tickets from moving per line.
bool HoldsLoggedMoney(const TClientDataSet* ds, const QString& name, Currency value) {
  const TField* f = ds->FindField(name);
  // An unmodified row answers false even when the amount is equal: the write that follows puts it
  // in the change log, and only logged rows are part of a delta.
  if (!f || f->IsNull() || ds->UpdateStatus() == usUnmodified) return false;
  // A write that runs handlers is made.
  if (f->OnChange || f->OnValidate || ds->BeforeEdit || ds->AfterEdit || ds->BeforePost || ds->AfterPost) return false;
  const TFieldType t = f->DataType();
  if (t == ftString || t == ftWideString || t == ftMemo) return false;
  return f->AsCurrency() == value;
}

// The sum of a reception's tickets as a walk over them last found it, and
// the state of the tickets' rows, the rebate and the rounding it was found
// with: while all are the same, a walk reads the same rows and writes
// nothing (its own writes are in the rows' state already).
struct TTicketSum {
  // The fields down to the rebate make up the key under which a sum is found again; money and
  // consumeType are the stored result.
  const TClientDataSet* tickets = nullptr;
  TDataStamp version;
  int changeCount = 0, oddment = 0;
  QString field, id, line;
  Currency rebate, money;
  int consumeType = 0;
};
// Kept per thread, so it needs no lock.
std::vector<TTicketSum>& TicketSums() {
  thread_local std::vector<TTicketSum> sums;
  return sums;
}
TTicketSum TicketSumKey(TClientDataSet* tickets, const QString& field, const QString& id, Currency r,
                        const QString& line) {
  TTicketSum k;
  k.tickets = tickets;
  if (k.tickets && k.tickets->Active()) {
    // The stamp and the change count stand for the state of the rows. Any edit of the tickets
    // alters them, and the sums remembered before it no longer match.
    k.version = TDataSetAccess::StampOf(k.tickets);
    k.changeCount = k.tickets->ChangeCount();
  }
  k.oddment = SystemParameter.PriceOddmentType;
  k.field = field;
  k.id = id;
  k.line = line;
  k.rebate = r;
  return k;
}
// The money and the consume type are left out on purpose: they are the answer, not part of the
// question.
bool SameSum(const TTicketSum& a, const TTicketSum& b) {
  return a.tickets == b.tickets && a.version == b.version && a.changeCount == b.changeCount &&
         a.oddment == b.oddment && a.rebate == b.rebate && a.field == b.field && a.id == b.id && a.line == b.line;
}

// With aLine, the vouchers bound to another line are left out.
void TicketMoneyOf(TClientDataSet* tickets, const QString& field, const QString& id, Currency& oMoney, int& oConsumeType,
                   Currency r, bool aRemember = false, const QString& aLine = QString()) {
  // Cleared before the walk, so a closed dataset or an id without tickets gives money 0 and
  // consume type 0.
  oMoney = Currency();
  oConsumeType = 0;
  // Only walks through the index, in the rows' own order.
  const bool browsing = tickets && tickets->Active() && tickets->State() == dsBrowse &&
                        tickets->IndexFieldNames().isEmpty() && tickets->IndexName().isEmpty() &&
                        !tickets->FilterOptions().testFlag(foCaseInsensitive) && !id.endsWith(u'*');
  if (aRemember && browsing) {
    const TTicketSum key = TicketSumKey(tickets, field, id, r, aLine);
    for (const TTicketSum& s : TicketSums()) {
      if (!SameSum(s, key)) continue;
      // The cursor the walk leaves: on the first row, unfiltered. Without
      // scroll handlers nothing sees the rows it passes on the way.
      if (!tickets->BeforeScroll && !tickets->AfterScroll) {
        TControlsOff off(tickets);
        tickets->CheckBrowseMode();
        ClearFilter(tickets);
        tickets->First();
      } else {
        // With scroll handlers attached the rows are really walked, with a visit that does
        // nothing, so the handlers are told of the same moves as in a full walk.
        WalkTickets(
            tickets, [&](TClientDataSet* ds) { return !IsNull(ds, field) && Str(ds, field) == id; },
            [](TClientDataSet*) { return true; }, field, id);
      }
      oMoney = s.money;
      oConsumeType = s.consumeType;
      return;
    }
  }
  bool first = true, byIndex = false, wrote = false;
  // The fields, found on the first row: a walk reads the same dataset.
  const TField *consumeType = nullptr, *factorType = nullptr, *followsRebate = nullptr, *oldMoney = nullptr;
  TVoucherSum walked;
  const int oddment = SystemParameter.PriceOddmentType;
  WalkTickets(tickets, [&](TClientDataSet* ds) { return !IsNull(ds, field) && Str(ds, field) == id; },
              [&](TClientDataSet* ds) {
                if (first) {
                  consumeType = ds->FindField(F("F_CONSUMETYPE"));
                  factorType = ds->FindField(F("F_FACTORTYPE"));
                  followsRebate = ds->FindField(F("F_ISMONEYCANREBATE"));
                  oldMoney = ds->FindField(F("F_OLDMONEY"));
                }
                // A ticket bound to a different line of the same reception does not count here;
                // one with a null or empty line id does.
                if (!aLine.isEmpty() && !IsNull(ds, F("F_CONSUMEID")) && !Str(ds, F("F_CONSUMEID")).isEmpty() &&
                    Str(ds, F("F_CONSUMEID")) != aLine)
                  return true;
                first = false;
                const TVoucherWorth voucher{Int(factorType), Currency(), Money(oldMoney), Int(followsRebate) == 1,
                                            Int(consumeType), true};
                Currency v;
                // Besides adding up, the walk stores in each ticket what it is worth at this
                // rebate. A ticket that already holds that amount in the change log is not written
                // again.
                if (AddVoucherMoney(walked, voucher, r, oddment, &v) && !HoldsLoggedMoney(ds, F("F_MONEY"), v)) {
                  ds->Edit();
                  SetMoney(ds, F("F_MONEY"), v);
                  ds->Post();
                  wrote = true;
                }
                return true;
              },
              field, id, false, &byIndex);
  oMoney = walked.Money;
  oConsumeType = walked.ConsumeType;
  // Remembered only when the walk wrote nothing: another would not either.
  if (!aRemember || !browsing || !byIndex || wrote || tickets->State() != dsBrowse) return;
  TTicketSum sum = TicketSumKey(tickets, field, id, r, aLine);
  sum.money = oMoney;
  sum.consumeType = oConsumeType;
  std::vector<TTicketSum>& sums = TicketSums();
  // Sums of rows in another state are of no more use.
  std::erase_if(sums, [&](const TTicketSum& s) {
    return s.tickets != sum.tickets || s.version != sum.version || s.changeCount != sum.changeCount;
  });
  // At most 16 sums are kept; the next one empties the list and starts it anew, which costs only a
  // repeated walk.
  if (sums.size() >= 16) sums.clear();
  sums.push_back(std::move(sum));
}

// ---- Room charge ------------------------------------------------------------

struct TBand {
  // Both ends belong to the band, in minutes.
  int Start = 0, End = 0;
  QString Goods;
};

// The bands of a room type in the band list's order.
std::vector<TBand> BandsOf(const QString& roomType) {
  // The bands are copied out, so the shared list may be moved afterwards. Their order matters: the
  // last one serves for stays longer than all bands.
  std::vector<TBand> out;
  TClientDataSet* bands = CdsDSSM->cdsRoomCostType();
  if (!bands->Active()) return out;
  TFilterScope all(bands, QString());
  for (bands->First(); !bands->Eof(); bands->Next()) {
    if (Str(bands, F("F_ROOMTYPEID")) != roomType) continue;
    out.push_back({Int(bands, F("F_STARTMINUTE")), Int(bands, F("F_ENDMINUTE")), Str(bands, F("F_GOODSID"))});
  }
  return out;
}

// The room of a reception: false when the room charge does not apply (no
// room, or a room that is not charged); the room type otherwise (empty for
// a room missing from the room list, which then has no bands).
bool ChargedRoomType(const QString& roomID, QString& roomType) {
  roomType.clear();
  if (roomID.isEmpty()) return false;
  TClientDataSet* rooms = CdsDSSM->cdsRoom();
  if (!LocateText(rooms, F("F_ID"), roomID)) return true;
  // Only an explicit 0 frees a room from the charge; a null counts as charged.
  if (!IsNull(rooms, F("F_ISCHARGE")) && Int(rooms, F("F_ISCHARGE")) == 0) return false;
  roomType = Str(rooms, F("F_ROOMTYPEID"));
  return true;
}

// Selects the room charge lines of one reception that have no turn remark. Clearing F_ISROOMCOST
// takes a line out of this view, and CalcRoomCharge uses that for a changed room.
QString RoomChargeFilter(const QString& receiveID) {
  return F("F_ISROOMCOST = 1 and F_TURNREMARK is null and F_RECEIVEID = ") + Quoted(receiveID);
}

bool IsUntimedGoods(const QString& goodsID) {
  // A goods missing from the list counts as untimed: its line is not
  // charged a second time.
  return !FindGoods(goodsID) || Int(Goods(), F("F_STARTTIMES")) == 0;
}

// Adds a complete line to the working copy and gives its temporary id back, so that CalcRoomCharge
// can calculate its rebate and sums. For a goods missing from the list the price and the sum
// fields are null.
void AppendRoomChargeLine(TCashContext& context, TClientDataSet* clone, const QString& receiveID, const QString& roomID,
                          const QString& goodsID, QString& changedID) {
  TClientDataSet* goods = Goods();
  const bool found = FindGoods(goodsID);
  const Variant price = found ? Variant(Money(goods, F("F_PRICE"))) : Variant::Null();
  clone->Append();
  const QString id = context.NextConsumeAutoID();
  Set(clone, F("F_ID"), id);
  Set(clone, F("F_RECEIVEID"), receiveID);
  Set(clone, F("F_GOODSID"), goodsID);
  SetIfHas(clone, F("F_GoodsName"), GoodsNameOf(goodsID));
  Set(clone, F("F_STARTDATETIME"), Now());
  Set(clone, F("F_PRICE"), price);
  // The line remembers the room it was charged for; CalcRoomCharge compares this with the
  // reception's room to notice a move.
  Set(clone, F("F_TRANSMITGROUP"), roomID);
  Set(clone, F("F_ISPRIOR"), 0);
  Set(clone, F("F_USERID"), LoginUserName);
  Set(clone, F("F_STATE"), NormalState);
  Set(clone, F("F_ISROOMCOST"), 1);
  Set(clone, F("F_TICKETMONEY"), Currency());
  for (const char* f : {"F_CANREBATE", "F_ISPRESENT", "F_COST", "F_ISPROMOTION", "F_ISTOGO", "F_ISTIME",
                        "F_ISSTORAGE", "F_ISADDCLOCK", "F_DELAY", "F_ISPRIOR"})
    SetIfHas(clone, QString::fromLatin1(f), 0);
  SetIfHas(clone, F("F_AMOUNT"), 1);
  // Every rebate starts at 100, which means full price.
  for (const char* f : {"F_REBATE", "F_CLIENTREBATE", "F_TICKETREBATE", "F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE",
                        "F_CHECKOUTREBATE"})
    SetIfHas(clone, QString::fromLatin1(f), Currency(100));
  for (const char* f : {"F_OLDPRICE", "F_GATHERINGSUM", "F_OLDSUM", "F_RECEIVABLESUM"})
    SetIfHas(clone, QString::fromLatin1(f), price);
  clone->Post();
  changedID = id;
}

// The room charge of the current reception on the working copy; false when
// the reception has no room charge at all.
bool CalcRoomChargeByTime(TCashCalcBehavior& self, TClientDataSet* clone, QString& changedID) {
  // False tells the caller to delete the reception's open room charge lines, true to keep what is
  // there. So true is also the answer when nothing had to be changed.
  TClientDataSet* receive = self.Receive();
  const QString receiveID = Str(receive, F("F_ID"));
  const QString roomID = Str(receive, F("F_ROOMID"));
  if (!CdsDSSM->cdsRoomCostType()->Active()) return false;
  QString roomType;
  if (!ChargedRoomType(roomID, roomType)) return false;
  const std::vector<TBand> bands = BandsOf(roomType);
  SetFilterOn(clone, RoomChargeFilter(receiveID));

  const TDateTime end = CheckOutTimeOrNow(self.CheckOut());
  const int lineCount = clone->RecordCount();
  clone->First();
  // The length of the stay is known only from a single charge line. With no line or with several,
  // start equals end and the band is chosen as for a stay that has just begun.
  const TDateTime start = lineCount == 1 && !IsNull(clone, F("F_STARTDATETIME")) ? When(clone, F("F_STARTDATETIME")) : end;
  const int minutes = DiffMinutes(start, end, 1);

  QString bandGoods;
  int matches = 0;
  // With bands 0 to 60 and 61 to 120, 75 minutes pick the second. Bands that share a minute, such
  // as 0 to 60 and 60 to 120, both match at 60 and the charge is refused, so bands must not
  // overlap.
  for (const TBand& b : bands)
    if (b.Start <= minutes && b.End >= minutes) {
      ++matches;
      bandGoods = b.Goods;
    }
  if (matches > 1) return false;
  // A stay outside all bands takes the last one in the list: 130 minutes with bands up to 120 are
  // charged by the final band. A room type without bands leaves the goods empty, and the lines
  // stay as they are.
  if (matches == 0) bandGoods = bands.empty() ? QString() : bands.back().Goods;
  if (bandGoods.isEmpty()) return true;

  const bool timed = FindGoods(bandGoods) && Int(Goods(), F("F_STARTTIMES")) != 0;
  if (timed) {
    clone->First();
    // A charge line that already has an end is settled and is not moved to another band.
    if (lineCount > 0 && HasEnd(clone)) return true;
    // The stay has grown into another band: the same line changes its goods and keeps its start
    // time, so the minutes go on counting from the beginning of the stay.
    if (lineCount == 1 && Str(clone, F("F_GOODSID")) != bandGoods) {
      clone->Edit();
      Set(clone, F("F_GOODSID"), bandGoods);
      SetIfHas(clone, F("F_GoodsName"), GoodsNameOf(bandGoods));
      Set(clone, F("F_STARTDATETIME"), start);
      changedID = Str(clone, F("F_ID"));
      clone->Post();
    } else if (lineCount == 0) {
      AppendRoomChargeLine(self.Context(), clone, receiveID, roomID, bandGoods, changedID);
    }
    return true;
  }
  // For goods without timing one charge is enough: an untimed charge line already there ends the
  // work, otherwise one is added below, next to any timed lines.
  for (const TBookmark& b : Rows(clone)) {
    clone->GotoBookmark(b);
    if (IsUntimedGoods(Str(clone, F("F_GOODSID")))) return true;
  }
  AppendRoomChargeLine(self.Context(), clone, receiveID, roomID, bandGoods, changedID);
  return true;
}

// ---- Rebates ----------------------------------------------------------------

struct TRebateClass {
  // Name is compared with the goods type name of a line. Field exists under the same name in the
  // client row and in the promotion row, while UseFlag is read from the promotion only.
  const char16_t* Name;
  const char16_t* Field;
  const char16_t* UseFlag;
};
constexpr std::array<TRebateClass, 6> RebateClasses{{
    {u"产品", u"F_GOODSREBATE", u"F_IsUseGOODSREBATE"},
    {u"产品1", u"F_GOODSREBATE1", u"F_IsUseGOODSREBATE1"},
    {u"服务项目", u"F_SERVEREBATE", u"F_IsUseSERVEREBATE"},
    {u"服务项目1", u"F_SERVEREBATE1", u"F_IsUseSERVEREBATE1"},
    {u"服务项目2", u"F_SERVEREBATE2", u"F_IsUseSERVEREBATE2"},
    {u"服务项目3", u"F_SERVEREBATE3", u"F_IsUseSERVEREBATE3"},
}};

// Gives -1 for a type outside the table; CalcLineRebate then writes neither a member nor a
// promotion rebate for the line.
int RebateClassOf(const QString& name) {
  for (size_t i = 0; i < RebateClasses.size(); ++i)
    if (name == QString::fromUtf16(RebateClasses[i].Name)) return int(i);
  return -1;
}

QString Percent(Currency c) { return c.toString(); }

// A line booked online gets no rebate at all. Its price comes later from the booked price, in
// CalcLineSums.
void ResetBooking(TClientDataSet* ds) {
  ds->Edit();
  for (const char* f : {"F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_TICKETREBATE", "F_REBATE"})
    SetIfHas(ds, QString::fromLatin1(f), Currency(100));
  SetIfHas(ds, F("F_REMARK"), QString());
  ds->Post();
}

// In the order of the week from Monday, because GetPromotion takes the entry at the day number
// less one: Wednesday is day 3 and reads entry 2.
const QStringList DayFlags = {F("F_ISMONDAYTOUSE"),   F("F_ISTUESDAYTOUSE"), F("F_ISWEDNESDAYTOUSE"),
                              F("F_ISTHURSDAYTOUSE"), F("F_ISFRIDAYTOUSE"),  F("F_ISSATURDAYTOUSE"),
                              F("F_ISSUNDAYTOUSE")};

// Whether a daily period from start to end (texts, empty for open) admits t.
bool PeriodAdmits(const QString& start, const QString& end, const QString& t) {
  // The times are compared as text, which works because they all have the form hh:nn:ss. A period
  // may cross midnight: 22:00:00 to 02:00:00 admits 23:30:00 and 01:00:00 but not 12:00:00.
  if (start.isEmpty() && end.isEmpty()) return true;
  if (start.isEmpty()) return t <= end;
  if (end.isEmpty()) return t >= start;
  if (start > end) return (start <= t && t <= F("23:59:59")) || (F("00:00:00") <= t && t <= end);
  return start <= t && t <= end;
}

// Picks the moment by which promotions are judged: the time of entry in RUR mode, the reception's
// time when the parameter is 1, otherwise the start of the line. A missing reception or start time
// falls back to now. The second way moves the reception cursor.
TDateTime PromotionTime(TCashCalcBehavior& self, TClientDataSet* ds) {
  if (ShopParameter.IsUseRURMode) return When(ds, F("F_ENTERDATETIME"));
  if (ShopParameter.PromotionByWhatTime == 1) {
    TClientDataSet* receive = self.Receive();
    if (LocateText(receive, F("F_ID"), Str(ds, F("F_RECEIVEID"))) && !IsNull(receive, F("F_DATETIME")))
      return When(receive, F("F_DATETIME"));
    return Now();
  }
  return IsNull(ds, F("F_STARTDATETIME")) ? Now() : When(ds, F("F_STARTDATETIME"));
}

// Finds the percentages of one line and multiplies them into F_REBATE. ck is the checkout rebate
// and tk the voucher rebate; C and P hold the member and the promotion rebate for each class of
// goods. All start at 100, so whatever does not apply has no effect on the product.
void CalcLineRebate(TCashCalcBehavior& self, TClientDataSet* ds, Currency ck, Currency billTicketRebate) {
  TControlsOff goodsOff(Goods());
  const QString id = Str(ds, F("F_ID"));
  Currency M;
  int K = 0;
  // Asked at a rebate of 100, as the line's rebate is not known yet. The call also writes the
  // vouchers' amounts at that rate; CalcLinePrice asks again with the final rebate, so the rebates
  // have to be calculated before the sums.
  self.GetConsumeTicketMoney(id, M, K, Currency(100));
  Currency s = 100;
  bool flag = false;
  self.GetConsumeTicketRebate(id, s, flag);
  Currency tk = billTicketRebate;
  // A voucher that gives a rate, or one for the whole bill, sets the line's own voucher money
  // aside; for a bill voucher the money is then read from the reception.
  if (s != Currency(100) || flag) {
    M = Currency();
    if (s != Currency(100) && flag) tk = s;
  }
  if (flag) self.GetReceiveTicketMoney(Str(ds, F("F_RECEIVEID")), M, K, Currency(100), id);

  TClientDataSet* client = self.Bill().cdsClient;
  const QString className = FindGoods(Str(ds, F("F_GOODSID"))) ? Str(Goods(), F("F_GOODSTYPENAME")) : QString();
  Currency cr = 100;
  std::array<Currency, 6> C, P;
  C.fill(Currency(100));
  P.fill(Currency(100));
  // With consume type 1 the voucher's rate stands alone. Promotions and member rebates are looked
  // at only when no voucher gives a rebate, so they never add up with one.
  if (K == 1) {
    tk = s;
  } else if (tk == Currency(100) && s == Currency(100) && !flag) {
    // Refills the promotion list for this line's moment; bookmarks taken for an earlier line do
    // not hold after this call.
    self.GetPromotion(PromotionTime(self, ds));
    TClientDataSet* vp = self.Context().VPromotion();
    const bool listed = vp && vp->Active() && !vp->IsEmpty();
    std::optional<TBookmark> openRow;
    if (listed)
      for (vp->First(); !vp->Eof(); vp->Next())
        if (IsNull(vp, F("F_CARDTYPEID"))) {
          openRow = vp->GetBookmark();
          break;
        }
    std::optional<TBookmark> chosen = openRow;
    QString mode = F("0");
    const bool memberApplies = HasRow(client) && self.Bill().Assist().CheckCanGoodsType(className);
    if (memberApplies) {
      chosen.reset();
      if (listed) {
        // The separators keep ids apart: ";5;" is found in ";3;5;" but not in ";15;".
        const QString key = F(";") + Str(client, F("F_CARDTYPEID")) + F(";");
        vp->Last();
        // When no open promotion exists, the last row is taken if it names the card type.
        // Otherwise the first row naming it is used, and after that the open promotion.
        if (!openRow && Str(vp, F("F_CARDTYPEID")).contains(key)) {
          chosen = vp->GetBookmark();
        } else {
          for (vp->First(); !vp->Eof(); vp->Next())
            if (Str(vp, F("F_CARDTYPEID")).contains(key)) {
              chosen = vp->GetBookmark();
              break;
            }
          if (!chosen) chosen = openRow;
        }
      }
      if (chosen) vp->GotoBookmark(*chosen);
      TClientDataSet* co = self.CheckOut();
      // Payment by stored-value card brings in the client's general rebate and follows F_VIPMODE;
      // any other payment follows F_REBATEMODE.
      if (HasRow(co) && Str(co, F("F_TYPE")) == StoredValueCard && Int(client, F("F_IsGrantCheckOutNoRebate")) == 0) {
        cr = Rebate(client, F("F_REBATE"));
        mode = chosen ? Str(vp, F("F_VIPMODE")) : F("0");
      } else {
        mode = chosen ? Str(vp, F("F_REBATEMODE")) : F("0");
      }
      for (size_t i = 0; i < RebateClasses.size(); ++i) C[i] = Rebate(client, QString::fromUtf16(RebateClasses[i].Field));
    } else if (chosen) {
      vp->GotoBookmark(*chosen);
    }
    if (chosen) {
      const bool useClient = Int(vp, F("F_ISUSECLIENTREBATE")) == 1;
      const Currency R = useClient ? Rebate(vp, F("F_CLIENTREBATE")) : Currency(100);
      for (size_t i = 0; i < RebateClasses.size(); ++i) {
        const bool use = Int(vp, QString::fromUtf16(RebateClasses[i].UseFlag)) == 1;
        const Currency f = Rebate(vp, QString::fromUtf16(RebateClasses[i].Field));
        // Mode 0 is the mode without a member, and the promotion counts only then. A client whose
        // card does not cover this goods type also stays in mode 0 and so gets no promotion
        // rebate.
        if (mode == F("0")) {
          P[i] = use && !HasRow(client) ? f : Currency(100);
        } else if (mode == F("1")) {
          // Mode 1 lets the promotion take the place of the member rebate, but only for the
          // classes it uses.
          P[i] = use ? f : Currency(100);
          if (use) C[i] = 100;
        } else if (mode == F("2")) {
          // Mode 2 combines the promotion with its own client rebate in place of the member's: 80
          // and 90 give 80 * 90 / 100 = 72. Mode 3 below leaves the member rebate standing, and
          // both are multiplied at the end.
          P[i] = use ? f * R / 100 : (useClient ? R : Currency(100));
          if (use || useClient) C[i] = 100;
        } else if (mode == F("3")) {
          P[i] = use ? f : Currency(100);
        }
      }
    }
  }

  const int cls = RebateClassOf(className);
  ds->Edit();
  SetIfHas(ds, F("F_CLIENTREBATE"), cr);
  TClientDataSet* shopPromotions = CdsDSSM->cdsVPromotion();
  SetIfHas(ds, F("F_ISPROMOTION"), shopPromotions->Active() && !shopPromotions->IsEmpty() ? 1 : 0);
  const int present = Int(ds, F("F_ISPRESENT")) == 1 ? 1 : 0;
  if (present) {
    for (const char* f : {"F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_CHECKOUTREBATE"})
      SetIfHas(ds, QString::fromLatin1(f), Currency(100));
    // A present is free: its rebate is 0, while the single percentages stay at 100.
    SetMoney(ds, F("F_REBATE"), Currency());
  } else if (Int(ds, F("F_CANREBATE")) != 0) {
    SetIfHas(ds, F("F_CHECKOUTREBATE"), ck);
    if (cls >= 0) {
      SetIfHas(ds, F("F_CLIENTGOODSREBATE"), C[size_t(cls)]);
      SetIfHas(ds, F("F_PROMOTIONREBATE"), P[size_t(cls)]);
    }
  } else {
    // Goods that cannot be rebated pay in full, and a voucher rebate does not touch them either.
    for (const char* f : {"F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_CHECKOUTREBATE", "F_REBATE"})
      SetIfHas(ds, QString::fromLatin1(f), Currency(100));
    tk = 100;
  }
  // A member without available money, or one flagged for no rebate, depending on the parameter,
  // loses all rebates and the remark. Only a present keeps its 0: 100 * (1 - 1).
  if (HasRow(client) && (SystemParameter.CanHasRebateOrVIPPriceWhenNoMoney ? Money(client, F("F_CANCOSTMONEY")).isZero()
                                                                           : Int(client, F("F_IsGrantCheckOutNoRebate")) == 1)) {
    for (const char* f : {"F_CLIENTGOODSREBATE", "F_PROMOTIONREBATE", "F_TICKETREBATE"})
      SetIfHas(ds, QString::fromLatin1(f), Currency(100));
    SetMoney(ds, F("F_REBATE"), Currency(100) * (1 - present));
    SetIfHas(ds, F("F_REMARK"), QString());
    ds->Post();
    return;
  }
  SetIfHas(ds, F("F_TICKETREBATE"), tk);
  const Currency checkoutRebate = Rebate(ds, F("F_CHECKOUTREBATE"));
  const Currency goodsRebate = Rebate(ds, F("F_CLIENTGOODSREBATE"));
  const Currency promotionRebate = Rebate(ds, F("F_PROMOTIONREBATE"));
  // Four percentages are multiplied and divided by 100 three times: 90 * 80 * 100 * 100 / 1000000
  // = 72. A present makes the first factor 0.
  SetMoney(ds, F("F_REBATE"), Currency(1 - present) * checkoutRebate * goodsRebate * promotionRebate * tk / 1000000);
  // The remark is built anew on each run from the parts that differ from 100; CalcLineSums may add
  // the package reduction to it later.
  QString remark;
  if (ck != Currency(100)) remark += QStringLiteral(u"结账折扣(") + Percent(ck) + F(")");
  if (goodsRebate != Currency(100)) remark += QStringLiteral(u"会员折扣(") + Percent(goodsRebate) + F(")");
  if (promotionRebate != Currency(100)) remark += QStringLiteral(u"促销折扣(") + Percent(promotionRebate) + F(")");
  if (tk != Currency(100)) remark += QStringLiteral(u"券折扣(") + Percent(tk) + F(")");
  if (!M.isZero()) remark += QStringLiteral(u"券抵金(") + Percent(M) + F(")");
  if (present) remark += QStringLiteral(u"[赠送]");
  SetIfHas(ds, F("F_REMARK"), remark);
  ds->Post();
}

// ---- Prices -----------------------------------------------------------------

struct TPeriodRow {
  // While this is false the other fields are only defaults and must not be used as prices.
  bool Found = false;
  QString Start, End;
  int StartTimes = 0;
  Currency StartPrice, ClientStartPrice, TimesPrice;
};

// Differs from PeriodAdmits in one point: a period whose start and end are equal, or both empty,
// admits nothing.
bool PeriodRuleAdmits(const QString& start, const QString& end, const QString& t) {
  if (start < end) return start <= t && t <= end;
  if (start > end) return (start <= t && t <= F("23:59:59")) || (F("00:00:00") <= t && t <= end);
  return false;
}

// The first period row of the goods that applies at the time text.
TPeriodRow PeriodRow(const QString& goodsID, const QString& t) {
  TPeriodRow p;
  TClientDataSet* ds = CdsDSSM->cdsGoodsTime();
  if (!ds->Active()) return p;
  TFilterScope all(ds, QString());
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The first matching row ends the search, so the order of the list decides between overlapping
    // periods.
    if (Str(ds, F("F_GOODSID")) != goodsID) continue;
    const QString start = TimeText(ds, F("F_STARPERIODTTIME")), end = TimeText(ds, F("F_ENDPERIODTIME"));
    if (!PeriodRuleAdmits(start, end, t)) continue;
    p.Found = true;
    p.Start = start;
    p.End = end;
    p.StartTimes = Int(ds, F("F_STARTTIMES"));
    p.StartPrice = Money(ds, F("F_STARTTIMESPRICE"));
    p.ClientStartPrice = Money(ds, F("F_CLIENTSTARTTIMESPRICE"));
    p.TimesPrice = Money(ds, F("F_TIMESPRICE"));
    break;
  }
  return p;
}

// Gives p back unchanged unless both parameters are on. The price type selects the time that is
// compared with the periods: 1 and 3 take the line's start, 4 the reception's time, all others the
// checkout time or now.
Currency GetPeriodStartPrice(TCashCalcBehavior& self, TClientDataSet* ds, Currency p, int K) {
  if (!(SystemParameter.IsUserGoodsTime && SystemParameter.IsUseMultipleStartTimePrice)) return p;
  const int type = SystemParameter.MultipleStartTimePriceType;
  QString T, T2;
  if (type == 1 || type == 3) {
    T = TimeText(ds, F("F_STARTDATETIME"));
    T2 = type == 3 && HasRow(self.CheckOut()) ? TimeText(self.CheckOut(), F("F_DATETIME")) : T;
  } else if (type == 4) {
    TClientDataSet* receive = self.Receive();
    LocateText(receive, F("F_ID"), Str(ds, F("F_RECEIVEID")));
    T = TimeText(receive, F("F_DATETIME"));
  } else {
    T = TimeText(CheckOutTimeOrNow(self.CheckOut()));
  }
  Currency b = p;
  TClientDataSet* goods = Goods();
  const QString goodsID = Str(ds, F("F_GOODSID"));
  // The line's price may come from an earlier run at the member price, so the base is worked out
  // again from the goods.
  if (FindGoods(goodsID) && Int(ds, F("F_ISTOGO")) == 1) {
    if (IsMemberPriceAllowed(self, K)) {
      const Currency vip = Money(goods, F("F_VIPPRICE"));
      b = !vip.isZero() ? TCashCalcBehavior::GetClientPriceByTime(goodsID, Str(self.Bill().cdsClient, F("F_CARDTYPEID")), vip,
                                                                   TimeText(self.Receive(), F("F_DATETIME")))
                        : Money(goods, F("F_PRICE"));
    } else {
      b = Money(goods, F("F_PRICE"));
    }
  }
  const TPeriodRow row = PeriodRow(goodsID, T);
  if (!row.Found) return b;
  // Type 3 wants the checkout in the same period as the start. With a period from 10:00:00 to
  // 14:00:00, a line started at 11:00:00 and settled at 15:00:00 keeps the base price.
  if (type == 3 && T2 != T && (row.Start >= T2 || T2 >= row.End)) return b;
  // A client with the member price flag gets the period's client price if it is allowed and not
  // zero, then the base price if that is positive, and the normal period price last. Everybody
  // else pays the period's start price, even when it is zero.
  if (HasRow(self.Bill().cdsClient) && Int(self.Bill().cdsClient, F("F_IsVIPPrice")) == 1) {
    if (IsMemberPriceAllowed(self, K)) {
      if (!row.ClientStartPrice.isZero()) return row.ClientStartPrice;
      return b > Currency() ? b : row.StartPrice;
    }
    return b > Currency() ? b : row.StartPrice;
  }
  return row.StartPrice;
}

void CalcTimedPrice(TCashCalcBehavior& self, TClientDataSet* ds, int K) {
  // A line that has not started, a present and a line marked F_ISTIME keep the price they have.
  if (IsNull(ds, F("F_STARTDATETIME")) || Int(ds, F("F_ISPRESENT")) != 0 || Int(ds, F("F_ISTIME")) != 0) return;
  TClientDataSet* goods = Goods();
  if (!FindGoods(Str(ds, F("F_GOODSID")))) return;
  const int timing = Int(goods, F("F_TIMINGTYPE"));
  if (timing == 0) {
    EnsureEdit(ds);
    SetMoney(ds, F("F_PRICE"), GetPeriodStartPrice(self, ds, Money(ds, F("F_PRICE")), K));
    ds->Post();
    return;
  }
  // Both kinds calculate the same value from the minutes; type 1 stores it as the price, type 2 as
  // the amount.
  if (timing != 1 && timing != 2) return;
  const TDateTime start = When(ds, F("F_STARTDATETIME"));
  const TDateTime end = HasEnd(ds) ? When(ds, F("F_ENDDATETIME")) : CheckOutTimeOrNow(self.CheckOut());
  const int m = DiffMinutes(start, end, 1);
  // The goods row must be read again: the period price may move cdsVGoods.
  const QString goodsID = Str(goods, F("F_ID"));
  const Currency goodsStartPrice = Money(goods, F("F_STARTTIMESPRICE"));
  const Currency goodsTimesPrice = Money(goods, F("F_TIMESPRICE"));
  const int goodsStartTimes = Int(goods, F("F_STARTTIMES"));
  const int keeping = Int(goods, F("F_TIMEKEEPING"));
  const Currency times = Money(goods, F("F_TIMES"));
  // Type 2 takes the goods' own start price and ignores the periods.
  const Currency SP = timing == 2 ? goodsStartPrice : GetPeriodStartPrice(self, ds, goodsStartPrice, K);
  Currency STP = goodsTimesPrice;
  int SM = goodsStartTimes;
  if (SystemParameter.IsUserGoodsTime) {
    const QString t = TimeText(start);
    const QString T2 = TimeText(CheckOutTimeOrNow(self.CheckOut()));
    const TPeriodRow row = PeriodRow(goodsID, t);
    // The period's start minutes are used only for a line that started today. Its price per
    // further unit also needs type 3 and both start and checkout inside the period.
    if (row.Found && start.DatePart() == Now().DatePart()) {
      SM = row.StartTimes;
      if (SystemParameter.MultipleStartTimePriceType == 3 && row.Start < T2 && T2 < row.End && row.Start < t &&
          t < row.End)
        STP = row.TimesPrice;
    }
  }
  Currency value;
  // A stay within the F_TIMEKEEPING minutes costs nothing.
  if (keeping > 0 && m <= keeping) {
    value = Currency();
  } else if (SM >= m) {
    value = SP;
  } else {
    // Every started unit counts in full. With a start price of 100 for 60 minutes and 20 for each
    // further 30, a stay of 100 minutes has 40 / 30 units, rounded up to 2, and costs 140. A unit
    // length of zero adds nothing to the start price.
    Currency n = times.isZero() ? Currency() : Currency(m - SM) / times;
    if (n.raw() % Currency::Scale != 0) n = Currency::fromInt64(n.trunc() + (n > Currency() ? 1 : 0));
    value = SP + n * STP;
  }
  EnsureEdit(ds);
  if (timing == 1) {
    SetMoney(ds, F("F_PRICE"), value);
  } else {
    // A line that takes back an earlier one counts with a negative amount.
    if (!IsNull(ds, F("F_BACKCONSUMEID")) && !Str(ds, F("F_BACKCONSUMEID")).isEmpty()) value = -value;
    ds->FieldByName(F("F_AMOUNT"))->SetAsCurrency(value);
  }
  ds->Post();
}

void CalcLineSums(TCashCalcBehavior& self, TClientDataSet* ds, Currency M) {
  EnsureEdit(ds);
  TClientDataSet* goods = Goods();
  const bool found = FindGoods(Str(ds, F("F_GOODSID")));
  // Goods of the listed types cost nothing until they are started: f is 0 while the line has
  // neither a start nor an end, and both the receivable and the gathering sum become zero.
  const int f = found && IsInCommaList(ShopParameter.NotStartIsFreedGoodType, Str(goods, F("F_GOODSTYPE1ID"))) &&
                        IsNull(ds, F("F_STARTDATETIME")) && IsNull(ds, F("F_ENDDATETIME"))
                    ? 0
                    : 1;
  if (ds->FindField(F("F_PACKETPREFERENTIAL")) && !IsNull(ds, F("F_PACKETPREFERENTIAL"))) {
    // The sign of the package reduction does not matter, and it cannot exceed the price: at a
    // price of 100, a reduction of 30 leaves 70, while 150 is stored as -100 and leaves 0.
    Currency pp = Money(ds, F("F_PACKETPREFERENTIAL"));
    if (!pp.isZero()) {
      const Currency price = Money(ds, F("F_PRICE"));
      const Currency absPrice = price < Currency() ? -price : price;
      if ((pp < Currency() ? -pp : pp) > price) {
        pp = -absPrice;
        SetMoney(ds, F("F_PACKETPREFERENTIAL"), pp);
      }
      SetMoney(ds, F("F_PRICE"), price - (pp < Currency() ? -pp : pp));
      SetIfHas(ds, F("F_REMARK"), Str(ds, F("F_REMARK")) + QStringLiteral(u"套餐优惠(") + pp.toString() + F(")"));
    }
  }
  // The booked price holds for the booked goods and is the least to be paid after a change. Booked
  // at 80, a change to goods at 60 still costs 80, one to goods at 100 costs 100.
  if (Int(ds, F("F_ISONLINEDESTINE")) == 1) {
    const Currency destine = Money(ds, F("F_DESTINEPRICE"));
    if (destine > Money(ds, F("F_PRICE")))
      SetMoney(ds, F("F_PRICE"), destine);
    else if (Str(ds, F("F_GOODSID")) == Str(ds, F("F_DESTINEGOODSID")))
      SetMoney(ds, F("F_PRICE"), destine);
  }
  const Currency price = Money(ds, F("F_PRICE"));
  // A cost type of 元 means a fixed amount; any other is a percentage of the price, so a cost of 15
  // at a price of 200 gives 30.
  if (found)
    SetIfHas(ds, F("F_COST"), Str(goods, F("F_COSTTYPE")) == QStringLiteral(u"元") ? Money(goods, F("F_COST"))
                                                                                    : Money(goods, F("F_COST")) * price / 100);
  const Currency amount = Money(ds, F("F_AMOUNT"));
  const int isTime = Int(ds, F("F_ISTIME")) != 0 ? 1 : 0;
  // A line marked F_ISTIME shows its old price in the old sum only; its receivable and gathering
  // sums are zero.
  SetIfHas(ds, F("F_OLDSUM"), isTime ? Money(ds, F("F_OLDPRICE")) * amount : price * amount);
  SetMoney(ds, F("F_RECEIVABLESUM"), Currency(1 - isTime) * price * amount * f);
  // The single price is rounded before it is multiplied by the amount. The rounding works on the
  // absolute value, so a negative price is rounded like the positive one and gets its sign back.
  Currency p = price * Rebate(ds, F("F_REBATE")) / 100;
  const Currency rounded = RoundAmount(SystemParameter.PriceOddmentType, p < Currency() ? -p : p);
  p = p < Currency() ? -rounded : rounded;
  const Currency G = Currency(1 - isTime) * p * amount;
  const QString id = Str(ds, F("F_ID"));
  const Currency r = Rebate(ds, F("F_REBATE"));
  // Vouchers worth more than the line are cut down to its sum. In the other case the call with two
  // zeros has no excess and sets them back to full value, which undoes a cut made when the line
  // was cheaper.
  if (M > G)
    self.TrimConsumeTicketMoney(id, r, M, G);
  else
    self.TrimConsumeTicketMoney(id, r, Currency(), Currency());
  SetMoney(ds, F("F_TICKETMONEY"), SettledVoucherMoney(M, G));
  SetMoney(ds, F("F_GATHERINGSUM"), G * f);
  ds->Post();
}

// The order is needed: the vouchers' consume type decides on the member price, the member price is
// the base of the timed price, and the sums need the final price. F_REBATE must already be
// current, so CalcConsumeRebate comes first.
void CalcLinePrice(TCashCalcBehavior& self, TClientDataSet* ds) {
  const TLineTickets t = LineTickets(self, Str(ds, F("F_ID")), Str(ds, F("F_RECEIVEID")), Rebate(ds, F("F_REBATE")));
  ApplyMemberPrice(self, ds, t.ConsumeType);
  // In RUR mode only goods with a timing type go through the timed price; for the others the step
  // would just apply the period prices.
  if (!ShopParameter.IsUseRURMode || (FindGoods(Str(ds, F("F_GOODSID"))) && Int(Goods(), F("F_TIMINGTYPE")) != 0))
    CalcTimedPrice(self, ds, t.ConsumeType);
  CalcLineSums(self, ds, t.Money);
  PostIfEditing(ds);
}

// Names the overnight goods and, in mode 3, the hand-brand minimum goods, whose lines the pass
// over all lines in CalcConsumeSumPrice leaves untouched.
bool IsLeastLineSkipped(const QString& goodsID) {
  if (!ShopParameter.OverNightGoodsID.isEmpty() && goodsID == ShopParameter.OverNightGoodsID) return true;
  return ShopParameter.HandBrandIsLeast == 3 &&
         ((!ShopParameter.HandBrandLeastGoodsID.isEmpty() && goodsID == ShopParameter.HandBrandLeastGoodsID) ||
          (!ShopParameter.ChildrenHandBrandLestGoodsID.isEmpty() && goodsID == ShopParameter.ChildrenHandBrandLestGoodsID));
}

}  // namespace

Currency TicketValue(Currency aOldMoney, bool aFollowsRebate, Currency aRebate) {
  return VoucherValue(aOldMoney, aFollowsRebate, aRebate, SystemParameter.PriceOddmentType);
}

// ---- Bracket ------------------------------------------------------------------

void TCashCalcBehavior::BeginCalc() {
  // The calls are counted by each dataset, so every BeginCalc needs exactly one EndCalc; otherwise
  // the controls stay frozen.
  for (TClientDataSet* ds : {Consume(), CheckOut(), Receive(), Bill().cdsClient}) ds->DisableControls();
}

void TCashCalcBehavior::EndCalc() {
  for (TClientDataSet* ds : {Consume(), CheckOut(), Receive(), Bill().cdsClient}) ds->EnableControls();
}

// ---- Room charge --------------------------------------------------------------

bool TCashCalcBehavior::IsClientNeedRoomCost(const QString& aRoomCostFreeClientID, const QString& aClientID) {
  // The ids only tell whether there is a member at all; the card type is read from the bill's
  // client row. Without an id or an open client dataset the room is charged.
  const QString id = aRoomCostFreeClientID.isEmpty() ? aClientID : aRoomCostFreeClientID;
  if (id.isEmpty()) return true;
  TClientDataSet* client = Bill().cdsClient;
  if (!client->Active()) return true;
  TClientDataSet* types = CdsDSSM->cdsVCardType();
  if (LocateText(types, F("F_ID"), Str(client, F("F_CARDTYPEID"))) && Int(types, F("F_ISROOMCOSTFREE")) == 1)
    return false;
  return true;
}

// Deletes within the rows the clone shows at the moment: CalcRoomCharge has filtered it to the
// room charge lines of one reception, so the same goods elsewhere on the bill stay.
void TCashCalcBehavior::ClearRoomCostGoods() {
  if (!CdsDSSM->cdsRoomCostType()->Active()) return;
  QString roomType;
  if (!ChargedRoomType(Str(Receive(), F("F_ROOMID")), roomType)) return;
  QStringList bandGoods;
  for (const TBand& b : BandsOf(roomType)) bandGoods << b.Goods;
  TClientDataSet* clone = ConsumeClone();
  clone->First();
  while (!clone->Eof()) {
    if (bandGoods.contains(Str(clone, F("F_GOODSID"))))
      clone->Delete();
    else
      clone->Next();
  }
}

// Goes through this shop's receptions and brings their room charge lines up to date on the clone.
// The line that was changed or added is calculated at the end, once the clone's filter is gone.
void TCashCalcBehavior::CalcRoomCharge(const QString& aRoomCostFreeClientID) {
  CHECKOUT_TRACE("TCashCalcBehavior.CalcRoomCharge");
  const TRecalcClock clock;
  TClientDataSet* receive = Receive();
  TClientDataSet* consume = Consume();
  if (!SystemParameter.IsRoomCost || !receive->Active() || !consume->Active()) return;
  QString changedID;
  {
    TControlsOff off(consume);
    TClientDataSet* clone = FillClone();
    for (receive->First(); !receive->Eof(); receive->Next()) {
      if (Str(receive, F("F_SHOPID")) != CurrentShopID) continue;
      const QString receiveID = Str(receive, F("F_ID"));
      const QString roomID = Str(receive, F("F_ROOMID"));
      SetFilterOn(clone, RoomChargeFilter(receiveID));
      if (!IsClientNeedRoomCost(aRoomCostFreeClientID, Str(receive, F("F_CLIENTID")))) {
        ClearRoomCostGoods();
        continue;
      }
      // The bookmarks are collected first, because clearing the flag takes a row out of the
      // filtered view while it is being walked.
      for (const TBookmark& b : Rows(clone)) {
        clone->GotoBookmark(b);
        const QString group = Str(clone, F("F_TRANSMITGROUP"));
        if (group.isEmpty() || roomID.isEmpty() || group == roomID) continue;
        // After a room change the untimed charge of the old room stays on the bill as an ordinary
        // line. Without its flag it is no longer taken for the new room's charge, which can then
        // be added.
        if (FindGoods(Str(clone, F("F_GOODSID"))) && Int(Goods(), F("F_STARTTIMES")) == 0) {
          clone->Edit();
          Set(clone, F("F_ISROOMCOST"), 0);
          clone->Post();
        }
      }
      if (!CalcRoomChargeByTime(*this, clone, changedID)) {
        // No room charge applies, so the open charge lines go. Lines with an end time are outside
        // this filter and stay.
        SetFilterOn(clone, F("F_ISROOMCOST = 1 and F_ENDDATETIME is null and F_TURNREMARK is null and F_RECEIVEID = ") +
                               Quoted(receiveID));
        clone->First();
        while (!clone->Eof()) clone->Delete();
        ClearFilter(clone);
      }
    }
    ClearFilter(clone);
    consume->First();
  }
  // The rebate comes first because the sums read F_REBATE. An empty id means that no line was
  // changed and nothing needs to be calculated.
  if (!changedID.isEmpty()) {
    CalcConsumeRebate(changedID);
    CalcConsumeSumPrice(changedID, false);
  }
}

// ---- Tickets --------------------------------------------------------------------

void TCashCalcBehavior::GetTicketInfo(Currency& oTicketRebate) {
  // The first ticket without a line and with factor type 1 gives the rebate for the whole bill;
  // without one it stays at 100.
  oTicketRebate = 100;
  WalkTickets(Context().TicketEdit(), [](TClientDataSet* ds) { return IsNull(ds, F("F_CONSUMEID")); },
              [&](TClientDataSet* ds) {
                if (Int(ds, F("F_FACTORTYPE")) != 1) return true;
                oTicketRebate = Money(ds, F("F_MONEY"));
                return false;
              });
}

void TCashCalcBehavior::GetConsumeTicketRebate(const QString& aConsumeID, Currency& oRate, bool& oIsBillTicket) {
  TVoucherRate rate;
  const bool walked =
      WalkTickets(Context().TicketEdit(), [&](TClientDataSet* ds) { return IsNull(ds, F("F_CONSUMEID")) || BoundTo(ds, aConsumeID); },
                  [&](TClientDataSet* ds) {
                    const int factor = Int(ds, F("F_FACTORTYPE"));
                    const TVoucherWorth voucher{factor, factor != 0 ? Money(ds, F("F_MONEY")) : Currency(), Currency(),
                                                false, 0, !IsNull(ds, F("F_CONSUMEID"))};
                    return AddVoucherRate(rate, voucher);
                  },
                  F("F_CONSUMEID"), aConsumeID, true);
  oRate = rate.Rate;
  // Without an open ticket dataset the flag keeps the caller's value, so callers have to set it to
  // false beforehand.
  if (walked) oIsBillTicket = rate.BillTicket();
}

void TCashCalcBehavior::GetConsumeTicketMoney(const QString& aConsumeID, Currency& oMoney, int& oConsumeType,
                                              Currency aRebate) {
  TicketMoneyOf(Context().TicketEdit(), F("F_CONSUMEID"), aConsumeID, oMoney, oConsumeType, aRebate);
}

void TCashCalcBehavior::GetReceiveTicketMoney(const QString& aReceiveID, Currency& oMoney, int& oConsumeType,
                                              Currency aRebate, const QString& aConsumeID) {
  // Asks for the sum to be remembered, since one recalculation may put the same question for a
  // line several times.
  TicketMoneyOf(Context().TicketEdit(), F("F_RECEIVEID"), aReceiveID, oMoney, oConsumeType, aRebate, true, aConsumeID);
}

void TCashCalcBehavior::TrimConsumeTicketMoney(const QString& aConsumeID, Currency aRebate, Currency aTicketMoney,
                                               Currency aGatheringSum) {
  // Takes the excess from the tickets in their order. With tickets of 50 and 30 on a sum of 20 the
  // excess is 60: the first drops to 0, and the remaining 10 reduce the second to 20.
  Currency excess = aTicketMoney - aGatheringSum;
  WalkTickets(Context().TicketEdit(), [&](TClientDataSet* ds) { return BoundTo(ds, aConsumeID); },
              [&](TClientDataSet* ds) {
                // Each ticket starts again from its original value and not from the stored amount,
                // so repeated runs do not shrink it further.
                const Currency m = TicketValue(Money(ds, F("F_OLDMONEY")), Int(ds, F("F_ISMONEYCANREBATE")) != 0, aRebate);
                const Currency money = m >= excess ? m - excess : Currency();
                excess = m >= excess ? Currency() : excess - m;
                if (!HoldsLoggedMoney(ds, F("F_MONEY"), money)) {
                  ds->Edit();
                  SetMoney(ds, F("F_MONEY"), money);
                  ds->Post();
                }
                return true;
              },
              F("F_CONSUMEID"), aConsumeID);
}

// ---- Promotions -----------------------------------------------------------------

void TCashCalcBehavior::GetPromotion(TDateTime aStartDatetime) {
  TClientDataSet* list = Context().VPromotion();
  if (!list) return;
  // The day number runs from 1 for Monday to 7 for Sunday.
  const QString dayField = DayFlags.at(aStartDatetime.DayOfTheWeek() - 1);
  const QString t = TimeText(aStartDatetime);
  TClientDataSet* shop = CdsDSSM->cdsVPromotion();
  // A list without fields of its own takes those of the shop's promotions.
  if (list->FieldDefs().Count() > 0 || !list->FieldList().empty())
    EmptyAll(list);
  else if (shop->Active())
    ClearCDS(list, shop);
  // The list has been emptied before this point, so a missing date leaves no promotions and not
  // those of the line before.
  if (!shop->Active() || aStartDatetime.DatePart().value() == 0) return;
  const QString when = Quoted(aStartDatetime.toDateTimeString());
  // A missing start or end counts as unlimited. The filter covers the dates and the weekday only;
  // the daily hours are tested row by row below, since they may cross midnight.
  SetFilterOn(shop, F("(F_STARTTIME is null or F_STARTTIME <= ") + when + F(")") +
                        F(" and (F_ENDTIME is null or F_ENDTIME >= ") + when + F(")") + F(" and ") + dayField + F(" = 1"));
  TControlsOff off(list);
  for (shop->First(); !shop->Eof(); shop->Next()) {
    if (!PeriodAdmits(TimeText(shop, F("F_STARTPERIODTIME")), TimeText(shop, F("F_ENDPERIODTIME")), t)) continue;
    list->Append();
    // Only stored fields are copied; calculated and lookup fields cannot be taken over as values.
    for (TField* f : shop->FieldList())
      if (f->FieldKind() == fkData) list->FieldByName(f->FieldName())->SetAsVariant(f->AsVariant());
    list->Post();
  }
}

// ---- Rebates ----------------------------------------------------------------------

void TCashCalcBehavior::CalcConsumeRebate(const QString& CurID) {
  CHECKOUT_TRACE("TCashCalcBehavior.CalcConsumeRebate");
  const TRecalcClock clock;
  TClientDataSet* consume = Consume();
  if (!consume->Active()) return;
  TClientDataSet* co = CheckOut();
  // The checkout's rebate counts only while the checkout is being entered or has unsaved changes;
  // an unchanged row read from the server gives 100.
  const Currency ck = co->Active() && !co->IsEmpty() &&
                              (co->ChangeCount() > 0 || co->State() == dsEdit || co->State() == dsInsert)
                          ? Rebate(co, F("F_REBATE"))
                          : Currency(100);
  Currency billTicket;
  GetTicketInfo(billTicket);
  // The id -1 stands for all lines. With goods packets in use a single line is not enough either,
  // and all are calculated.
  if (CurID == F("-1") || ShopParameter.IsUseGoodsPacket) {
    TClientDataSet* clone = FillClone();
    TControlsOff off(consume);
    TRecNoKeeper keep(consume);
    for (clone->First(); !clone->Eof(); clone->Next()) {
      // Lines flagged as prior are never recalculated, here or in CalcConsumeSumPrice.
      if (Int(clone, F("F_ISPRIOR")) == 1) continue;
      if (Int(clone, F("F_ISONLINEDESTINE")) == 1)
        ResetBooking(clone);
      else
        CalcLineRebate(*this, clone, ck, billTicket);
    }
    return;
  }
  ClearFilter(consume);
  // The handler is taken off the checkout during the walk, so its calculated fields are not worked
  // out again for each line. TRestore puts it back on every way out, exceptions included.
  auto calc = std::move(co->OnCalcFields);
  co->OnCalcFields = nullptr;
  struct TRestore {
    TClientDataSet* co;
    TClientDataSet::TDataSetNotifyEvent& calc;
    ~TRestore() { co->OnCalcFields = std::move(calc); }
  } restore{co, calc};
  TControlsOff off(consume);
  TRecNoKeeper keep(consume);
  for (consume->First(); !consume->Eof(); consume->Next()) {
    if (Int(consume, F("F_ISPRIOR")) == 1) continue;
    // Booked lines are reset on every pass, not only when they are the line asked for.
    if (Int(consume, F("F_ISONLINEDESTINE")) == 1)
      ResetBooking(consume);
    else if (Str(consume, F("F_ID")) == CurID)
      CalcLineRebate(*this, consume, ck, billTicket);
  }
}

// ---- Prices and sums ----------------------------------------------------------------

Currency TCashCalcBehavior::GetClientPriceByTime(const QString& aGoodsID, const QString& aCardTypeID,
                                                 Currency aBasePrice, const QString& aTime) {
  Currency result = aBasePrice;
  TClientDataSet* prices = CdsDSSM->cdsVClientPrice();
  if (!prices->Active()) return result;
  TFilterScope all(prices, QString());
  // One pass: the first all-day price of the goods and card type, and the
  // first timed price whose period admits the time, which wins.
  const TField* goods = prices->FindField(F("F_GOODSID"));
  const TField* card = prices->FindField(F("F_CARDTYPEID"));
  const TField* startTime = prices->FindField(F("F_STARTTIME"));
  auto text = [](const TField* f) { return f && !f->IsNull() ? f->AsString() : QString(); };
  bool allDay = false;
  for (prices->First(); !prices->Eof(); prices->Next()) {
    if (text(goods) != aGoodsID || text(card) != aCardTypeID) continue;
    const bool timed = startTime && !startTime->IsNull();
    if (!timed) {
      if (!allDay) {
        result = Money(prices, F("F_VIPPRICE"));
        allDay = true;
      }
      continue;
    }
    // Without a time only an all-day price can apply.
    if (aTime.isEmpty()) continue;
    const QString start = TimeText(prices, F("F_STARTTIME")), end = TimeText(prices, F("F_ENDTIME"));
    // Equal start and end fall into the second form and admit every time of day, unlike in
    // PeriodRuleAdmits, where they admit none.
    const bool admits = start < end ? (start <= aTime && aTime <= end)
                                    : ((start <= aTime && aTime <= F("23:59:59")) || (F("00:00:00") <= aTime && aTime <= end));
    if (admits) return Money(prices, F("F_VIPPRICE"));
  }
  return result;
}

void TCashCalcBehavior::CalcConsumeSumPrice(const QString& CurID, bool isNotCalLeast) {
  CHECKOUT_TRACE("TCashCalcBehavior.CalcConsumeSumPrice");
  const TRecalcClock clock;
  TClientDataSet* consume = Consume();
  if (!consume->Active()) return;
  // The packets come before the lines, as the line sums subtract each line's package reduction.
  if (ShopParameter.IsUseGoodsPacket) CalcGoodsPakcet();
  {
    TControlsOff off(consume);
    TRecNoKeeper keep(consume);
    ClearFilter(consume);
    ClearFilter(ConsumeClone());
    if (CurID == F("-1") || ShopParameter.IsUseGoodsPacket) {
      TClientDataSet* clone = FillClone();
      for (clone->First(); !clone->Eof(); clone->Next()) {
        if (Int(clone, F("F_ISPRIOR")) == 1 || IsLeastLineSkipped(Str(clone, F("F_GOODSID")))) continue;
        CalcLinePrice(*this, clone);
      }
    } else {
      TControlsOff goodsOff(Goods());
      for (consume->First(); !consume->Eof(); consume->Next()) {
        if (Int(consume, F("F_ISPRIOR")) == 1) continue;
        // Goods with a timing type are calculated whichever line was asked for, because their
        // price grows with the time that has passed.
        const bool timed = FindGoods(Str(consume, F("F_GOODSID"))) && Int(Goods(), F("F_TIMINGTYPE")) != 0;
        if (Str(consume, F("F_ID")) == CurID || timed) CalcLinePrice(*this, consume);
      }
    }
  }
  // These steps follow the pass over the lines, so that they find its sums in place. isNotCalLeast
  // leaves out only the hand-brand minimum; the others run for a single line too.
  CalRoomLeast();
  CalHandBrandOverTime();
  if (!isNotCalLeast) CalHandBrandLeast(QString());
  CalOnlySmallGoodsPaid();
  CalOverNight();
}
