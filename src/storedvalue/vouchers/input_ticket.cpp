/*
 * Puts vouchers on an open bill, either found by number or holder or created from a voucher type,
 * and ties them to a consumption line or leaves them unbound. Add is the main path: it may choose
 * a line, goes on to LookupByNumber or Create, then calls Recalculate, and returns where the
 * window should place the focus. The bill's own datasets hold the truth; FLines and FGrid are
 * copies for display and searching, refreshed after each change. The shared type list is filtered
 * for as long as the object lives and restored by the destructor.
 */
#include "storedvalue/vouchers/input_ticket.h"

#include <cmath>

#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"
#include "checkout/voucher_check.h"

using namespace checkout;

namespace {

QString N(const char* aName) { return QString::fromLatin1(aName); }

void Notice(const QString& aText) { AppInfo(aText); }

// The second button is the default, so pressing Enter at the question answers No.
bool Ask(const QString& aText) {
  return AppMessageBox(aText, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES;
}

// The bill's voucher list, opened with the voucher columns when closed.
TClientDataSet* OpenTickets(TClientDataSet* ds) {
  if (ds && !ds->Active()) ds->SetData(TTicketRuleClient().GetByID(QString()));
  return ds;
}

// Cuts the fraction towards zero: 49.90 becomes 49, so a line at 49.90 matches a voucher of 49
// exactly.
int WholeYuan(Currency aMoney) { return int(std::trunc(aMoney.toDouble())); }

// Starting distance for ChooseLine, in whole yuan; a line further than this from the face value is
// never chosen.
const int NoLine = 10000;

// The subcategory id of a line: its own, the id of its subcategory name, or
// its goods'.
QString LineClass(const TClientDataSet* aLine) {
  // When the column exists its value is final, even if empty; only a failed lookup by name goes on
  // to the goods.
  if (aLine->FindField(N("F_GOODSTYPE1ID"))) return Str(aLine, N("F_GOODSTYPE1ID"));
  if (aLine->FindField(N("F_GoodsType1Name"))) {
    TClientDataSet* classes = CdsDSSM->cdsGoodsType1();
    if (classes && classes->Active()) {
      const Variant id = classes->Lookup(N("F_NAME"), Variant(Str(aLine, N("F_GoodsType1Name"))), N("F_ID"));
      if (!id.isEmptyOrNull()) return id.toString();
    }
  }
  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  if (!goods || !goods->Active()) return QString();
  const Variant id = goods->Lookup(N("F_ID"), Variant(Str(aLine, N("F_GOODSID"))), N("F_GOODSTYPE1ID"));
  return id.isEmptyOrNull() ? QString() : id.toString();
}

}  // namespace

TInputTicket::TInputTicket(TBillSession& aBill)
    : FBill(aBill),
      FLines(std::make_unique<TClientDataSet>()),
      FGrid(std::make_unique<TClientDataSet>()),
      FAllTypes(std::make_unique<TClientDataSet>()) {
  if (TClientDataSet* types = Types()) {
    // The dataset is shared with other windows, so its filter is remembered here for the
    // destructor.
    FOldTypeFilter = types->Filter();
    FOldTypeFiltered = types->Filtered();
    types->SetFilter(QStringLiteral("F_IsStop = 0 and (F_ShopID is null or F_ShopID = '' or F_ShopID = ") +
                     Quoted(CurrentShopID) + u')');
    types->SetFiltered(true);
    types->First();
    if (!types->Eof()) TypeName = Str(types, N("F_NAME"));
  }
  TClientDataSet* tickets = OpenTickets(FBill.cdsTicketEdit);
  FGrid->SetData(tickets->Data());
  // A separate copy that the filter above does not touch, so a voucher whose type is hidden from
  // the choice can still be resolved by KindOf and TypeRefusal.
  FAllTypes->SetData(TBaseInfoRuleClient().GetAll(14, false, false));
  RebuildLines();
  NameGridCells();
}

// Makes FGrid show names in place of line and type ids. The handlers hang on the field objects, so
// this is repeated whenever FGrid is loaded again. They hold plain pointers to FLines and
// FAllTypes, which works because those datasets are refilled but never replaced during the
// object's life.
void TInputTicket::NameGridCells() {
  auto name = [](TClientDataSet* aFrom, const QString& aKey, const QString& aField) {
    return [aFrom, aKey, aField](TField* f, QString& aText, bool) {
      // The raw id is the fallback and stays visible when the lookup finds nothing, for instance
      // for a line that RebuildLines has left out.
      aText = f->AsString();
      if (f->IsNull() || !aFrom->Active()) return;
      const Variant v = aFrom->Lookup(aKey, Variant(f->AsString()), aField);
      if (!v.isEmptyOrNull()) aText = v.toString();
    };
  };
  if (TField* line = FGrid->FindField(N("F_ConsumeID")))
    line->OnGetText = name(FLines.get(), N("F_ID"), N("F_GOODSNAME"));
  if (TField* type = FGrid->FindField(N("F_TYPE"))) type->OnGetText = name(FAllTypes.get(), N("F_ID"), N("F_NAME"));
}

TInputTicket::~TInputTicket() {
  if (TClientDataSet* types = Types()) {
    types->SetFilter(FOldTypeFilter);
    types->SetFiltered(FOldTypeFiltered);
  }
}

// Null when the shared list is missing or closed, so callers test the result. Its cursor is shared
// too: FindTypeByName moves it, and the fields are then read from that row.
TClientDataSet* TInputTicket::Types() const {
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  return types && types->Active() ? types : nullptr;
}

// ---- lines ------------------------------------------------------------------

void TInputTicket::RebuildLines() {
  TClientDataSet* lines = FBill.cdsConsume;
  FLines->Close();
  if (!lines || !lines->Active()) return;
  FLines->SetData(lines->Data());
  // The deletions below only thin out this copy, so no change log is needed for them.
  FLines->LogChanges = false;
  if (FFilterSmall) {
    TClientDataSet* goods = CdsDSSM->cdsVGoods();
    const QString tea = ShopParameter.DefaultTeaType, spice = ShopParameter.DefaultConsumeSpiceType;
    FLines->First();
    while (!FLines->Eof()) {
      const QString cls = LineClass(FLines.get());
      bool small = IsInCommaList(tea, cls) || IsInCommaList(spice, cls);
      if (!small && goods && goods->Active()) {
        const Variant flag = goods->Lookup(N("F_ID"), Variant(Str(FLines.get(), N("F_GOODSID"))), N("F_ISSMALL"));
        small = !flag.isEmptyOrNull() && flag.toInt() == 1;
      }
      // Delete already brings the next row under the cursor; calling Next as well would skip a
      // line.
      if (small)
        FLines->Delete();
      else
        FLines->Next();
    }
  }
  // A selected line that is gone, or was just filtered out, must not stay selected, or a voucher
  // would be tied to a line the user cannot see.
  if (!LineID.isEmpty() && !FLines->Locate(N("F_ID"), Variant(LineID))) {
    LineID.clear();
    LineText.clear();
  }
}

void TInputTicket::SetFilterSmall(bool aOn) {
  FFilterSmall = aOn;
  RebuildLines();
}

void TInputTicket::SelectLine(const QString& aLineID) {
  LineID = aLineID;
  LineText = aLineID.isEmpty() || !FLines->Locate(N("F_ID"), Variant(aLineID)) ? QString()
                                                                              : Str(FLines.get(), N("F_GOODSNAME"));
}

// Finds the line whose price is nearest to the type's face value, first among lines of the type's
// own subcategory, then among all. Lines that already carry voucher money are passed over. With a
// face of 50 and free lines at 38, 52.90 and 48, the distances are 12, 2 and 2, and the earlier of
// the two nearest, 52.90, is returned. An unknown type gives an empty id.
QString TInputTicket::ChooseLine(const QString& aTypeID) const {
  if (!FLines->Active() || !FindType(aTypeID)) return QString();
  const QString key = Str(FAllTypes.get(), N("F_GoodsType1ID"));
  const int face = WholeYuan(Money(FAllTypes.get(), N("F_MONEY")));
  TClientDataSet walk;
  walk.CloneCursor(FLines.get(), true);
  int best = NoLine;
  // One walk finds the smallest distance, the next returns the first line that has it, so ties go
  // to the earlier line.
  const auto pass = [&](bool aKeyOnly) -> QString {
    for (walk.First(); !walk.Eof(); walk.Next()) {
      if (Money(&walk, N("F_TICKETMONEY")) != Currency()) continue;
      if (aKeyOnly && LineClass(&walk) != key) continue;
      const int distance = std::abs(WholeYuan(Money(&walk, N("F_PRICE"))) - face);
      if (distance < best) best = distance;
    }
    for (walk.First(); !walk.Eof(); walk.Next()) {
      if (Money(&walk, N("F_TICKETMONEY")) != Currency()) continue;
      if (aKeyOnly && LineClass(&walk) != key) continue;
      if (std::abs(WholeYuan(Money(&walk, N("F_PRICE"))) - face) == best) return Str(&walk, N("F_ID"));
    }
    return QString();
  };
  const QString chosen = pass(true);
  // The second pass still starts from NoLine: had the first one found a nearer line, it would have
  // returned it.
  return chosen.isEmpty() ? pass(false) : chosen;
}

// ---- types ------------------------------------------------------------------

bool TInputTicket::FindType(const QString& aTypeID) const {
  // Success leaves FAllTypes on the type found, and callers read its fields from there. Any
  // further call moves it, so read what is needed first.
  return FAllTypes->Active() && !aTypeID.isEmpty() && FAllTypes->Locate(N("F_ID"), Variant(aTypeID));
}

bool TInputTicket::FindTypeByName(const QString& aName) const {
  TClientDataSet* types = Types();
  // Searches the filtered list, so a name the filter hides counts as not found.
  return types && !aName.isEmpty() && types->Locate(N("F_NAME"), Variant(aName));
}

int TInputTicket::KindOf(const TClientDataSet* aTicket) const {
  // The type's kind takes precedence; the copy in the voucher row is used only when the type is
  // unknown.
  if (FindType(Str(aTicket, N("F_TYPE")))) return Int(FAllTypes.get(), N("F_FACTORTYPE"));
  return Int(aTicket, N("F_FACTORTYPE"));
}

bool TInputTicket::InBill(const QString& aTicketID) const {
  TClientDataSet bill;
  bill.CloneCursor(FBill.cdsTicketEdit, true);
  return LocateText(&bill, N("F_ID"), aTicketID);
}

// Returns the reason why the voucher may not join the bill, or an empty text when it may. A
// voucher of unknown type is let through.
QString TInputTicket::TypeRefusal(const TClientDataSet* aTicket, bool aShopTest) const {
  const QString type = Str(aTicket, N("F_TYPE"));
  if (!FindType(type)) return QString();
  const QString sendShop = Str(aTicket, N("F_SENDSHOPID"));
  // Applies only when the type demands it and the voucher names an issuing shop; one without a
  // shop passes.
  if (aShopTest && Int(FAllTypes.get(), N("F_ISCHECKSHOPID")) == 1 && !sendShop.isEmpty() && sendShop != CurrentShopID)
    return sendShop + QStringLiteral(u"店【消费券:") + Str(aTicket, N("F_ID")) + QStringLiteral(u"】不能在本店使用！");
  // Read before the loop, because KindOf moves FAllTypes to the type of each voucher on the bill.
  const int kind = Int(FAllTypes.get(), N("F_FACTORTYPE"));
  // Kinds 1 and 2 are discounts, limited to one voucher of each: a bill with a kind 1 voucher
  // refuses another kind 1 but still accepts a kind 2.
  if (kind != 1 && kind != 2) return QString();
  TClientDataSet bill;
  bill.CloneCursor(FBill.cdsTicketEdit, true);
  for (bill.First(); !bill.Eof(); bill.Next())
    if (KindOf(&bill) == kind) return QStringLiteral(u"打折券不能使用多张！");
  return QString();
}

bool TInputTicket::AskLineHoldsTickets() const {
  if (LineID.isEmpty()) return true;
  TClientDataSet bill;
  bill.CloneCursor(FBill.cdsTicketEdit, true);
  int n = 0;
  for (bill.First(); !bill.Eof(); bill.Next())
    if (Str(&bill, N("F_ConsumeID")) == LineID) ++n;
  // The user is asked only when the selected line already holds vouchers; otherwise the answer is
  // yes at once.
  if (n == 0) return true;
  return Ask(LineText + QStringLiteral(u"已经有") + QString::number(n) + QStringLiteral(u"张消费券抵用, 是否继续使用消费券？"));
}

// ---- modes and focus --------------------------------------------------------

TInputTicket::TFocus TInputTicket::SetMode(TMode aMode) {
  Mode = aMode;
  // Each mode clears and disables the other mode's input, so Add never works with leftovers from
  // it.
  if (aMode == TMode::New) {
    NumberText.clear();
    NumberEnabled = false;
    TypeEnabled = AmountEnabled = true;
  } else {
    AmountText.clear();
    AmountEnabled = TypeEnabled = false;
    NumberEnabled = true;
  }
  return PlaceFocus();
}

TInputTicket::TFocus TInputTicket::PlaceFocus() const {
  if (LineTicked) return TFocus::Line;
  return Mode == TMode::Number ? TFocus::Number : TFocus::Type;
}

void TInputTicket::AmountEntered() {
  // Overwrites whatever was in the amount box with the face value; with an unknown type the box is
  // left alone.
  if (FindTypeByName(TypeName)) AmountText = Money(Types(), N("F_MONEY")).toString();
}

// ---- adding -------------------------------------------------------------------

TInputTicket::TFocus TInputTicket::Add() {
  if (FLines->Active() && FLines->IsEmpty()) {
    Notice(QStringLiteral(u"未录入项目,无法使用消费券!"));
    return TFocus::None;
  }
  if (AutoChoose) {
    // Works once: the flag keeps the current line for this voucher, and the next Add chooses
    // automatically again.
    if (FStopAuto) {
      FStopAuto = false;
    } else {
      QString type;
      if (Mode == TMode::New) {
        if (FindTypeByName(TypeName)) type = Str(Types(), N("F_ID"));
      } else if (!NumberText.trimmed().isEmpty()) {
        TClientDataSet read;
        // Read here just for the type that ChooseLine needs; LookupByNumber reads the voucher
        // again to check and add it.
        read.SetData(TTicketRuleClient().GetByID(NumberText.trimmed()));
        if (HasRow(&read)) type = Str(&read, N("F_TYPE"));
      }
      const QString chosen = ChooseLine(type);
      if (!chosen.isEmpty()) {
        SelectLine(chosen);
      } else {
        // With no suitable line nothing is selected, and the voucher goes in unbound; the last
        // line merely lends its name to the text.
        LineID.clear();
        if (FLines->Active() && !FLines->IsEmpty()) {
          FLines->Last();
          LineText = Str(FLines.get(), N("F_GOODSNAME"));
        }
      }
    }
  }
  const TFocus focus = Mode == TMode::Number ? LookupByNumber() : Create();
  // Runs after a refusal too, so the copies and the totals match the bill whatever the outcome.
  Recalculate();
  return focus;
}

// Tests the voucher's own state, then whether it has been entered already, then the rules of its
// type, stopping at the first refusal after telling the user. oSpent is set for a used voucher,
// and the caller then has the number selected for retyping. oFocus changes only when a type
// refusal has also dropped the selected line.
bool TInputTicket::CheckTicket(TClientDataSet* aRows, bool& oSpent, TFocus& oFocus) {
  oSpent = false;
  const TVoucherStateCheck state = CheckVoucherState(aRows, Now());
  if (!state.Refusal.isEmpty()) {
    oSpent = state.Spent;
    Notice(state.Refusal);
    return false;
  }
  const QString sn = Str(aRows, N("F_SNID"));
  if (!TTicketRuleClient().CheckReceiveIDBySNID(sn)) {
    Notice(QStringLiteral(u"【消费券:") + sn + QStringLiteral(u"】已经输入！"));
    return false;
  }
  if (const QString why = TypeRefusal(aRows, true); !why.isEmpty()) {
    if (!LineID.isEmpty()) {
      Notice(QStringLiteral(u"折扣类消费券不需要加入项目！") + why);
      LineID.clear();
      LineText.clear();
      oFocus = TFocus::Line;
    } else {
      Notice(why);
    }
    return false;
  }
  return true;
}

// Takes the text first as a voucher number and then as a holder's name, card or phone. The voucher
// is appended only after the checks, the test for a duplicate on the bill and the question about
// the line.
TInputTicket::TFocus TInputTicket::LookupByNumber() {
  const QString text = NumberText.trimmed();
  if (text.isEmpty()) return PlaceFocus();
  TTicketRuleClient rule;
  TClientDataSet rows;
  rows.SetData(rule.GetByID(text));
  bool spent = false;
  TFocus focus = TFocus::None;
  bool passed = HasRow(&rows) && CheckTicket(&rows, spent, focus);
  if (spent) return TFocus::NumberSelected;
  if (focus != TFocus::None) return focus;
  if (!passed) {
    rows.SetData(rule.GetByNameCradIDPhone(text));
    // The holder search counts only with exactly one hit; with several the user is asked for the
    // voucher number, since nothing here could pick the right one.
    const int found = rows.Active() ? rows.RecordCount() : 0;
    if (found == 1) {
      rows.First();
      if (InBill(Str(&rows, N("F_ID")))) return PlaceFocus();
      passed = CheckTicket(&rows, spent, focus);
      if (spent) return TFocus::NumberSelected;
      if (!passed) return focus != TFocus::None ? focus : PlaceFocus();
    } else {
      Notice(found > 1 ? QStringLiteral(u"根据(姓名/电话/卡号:") + text + QStringLiteral(u")查出【消费券】不是唯一的！") +
                             u'\r' + QStringLiteral(u"请直接输入消费券号！")
                       : QStringLiteral(u"【消费券:") + text + QStringLiteral(u"】不存在，请检查！"));
      return PlaceFocus();
    }
  } else if (InBill(Str(&rows, N("F_ID")))) {
    Notice(QStringLiteral(u"【消费券:") + text + QStringLiteral(u"】已加入，请不要重复使用消费券！"));
    return TFocus::NumberSelected;
  }
  // A gift voucher pays for a particular item, so it is refused until a line is selected.
  if (FindType(Str(&rows, N("F_TYPE"))) && Int(FAllTypes.get(), N("F_ISGIFTVOUCHER")) == 1 && LineID.isEmpty()) {
    Notice(QStringLiteral(u"请先选择抵券消费项目！"));
    return TFocus::Line;
  }
  if (!AskLineHoldsTickets()) return PlaceFocus();
  AppendFound(&rows);
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  NumberText.clear();
  return PlaceFocus();
}

namespace {

// Appends a row as it stands on the server: not logged, so the checkout's
// save numbers no new id for it and sends it as a change of the stored row.
// The engine reads the use kind from the row: the type's, which a stored
// copy that differs (a voucher issued from the list keeps none) takes as a
// change saved with the checkout.
void AppendAsStored(TClientDataSet* aFrom, TClientDataSet* aTo, const Variant& aLine, int aKind,
                    const QString& aReceiveID = QString()) {
  const bool logging = aTo->LogChanges;
  aTo->LogChanges = false;
  aTo->Append();
  CopyDataFields(aFrom, aTo);
  Set(aTo, N("F_ConsumeID"), aLine);
  if (!aReceiveID.isEmpty()) Set(aTo, N("F_RECEIVEID"), aReceiveID);
  aTo->Post();
  // Logging returns to its former state before the kind is corrected, so that correction alone can
  // be recorded as a change, not the whole row.
  aTo->LogChanges = logging;
  if (aTo->FindField(N("F_FACTORTYPE")) && Int(aTo, N("F_FACTORTYPE")) != aKind) {
    aTo->Edit();
    Set(aTo, N("F_FACTORTYPE"), aKind);
    aTo->Post();
  }
}

}  // namespace

// The voucher read goes into the bill's list and into the saved list; the
// checkout binds it to its line and marks it used from there. In the
// bill's list it is entered on the current reception, as a voucher created
// here is, so a whole-bill discount counts it on the reception's lines as
// the checkout's save (and the server) will.
void TInputTicket::AppendFound(TClientDataSet* aRows) {
  const int kind = KindOf(aRows);
  // A voucher that was looked up is tied to a line only if its kind is 0; Create binds kind 2 as
  // well.
  if (kind != 0) {
    LineID.clear();
    LineText.clear();
  }
  const Variant line = kind == 0 && !LineID.isEmpty() ? Variant(LineID) : Variant::Null();
  TClientDataSet* receive = FBill.cdsReceive;
  AppendAsStored(aRows, OpenTickets(FBill.cdsTicketEdit), line, kind, HasRow(receive) ? Str(receive, N("F_ID")) : QString());
  TClientDataSet* clone = OpenTickets(FBill.cdsTicketClone);
  // The copy in the saved list gets neither line nor reception.
  AppendAsStored(aRows, clone, Variant::Null(), kind);
}

// Makes a new voucher from the chosen type directly on the bill. The checks come first and nothing
// is written until all have passed, so each early return leaves the bill's vouchers as they were.
TInputTicket::TFocus TInputTicket::Create() {
  if (TypeName.isEmpty() || !FindTypeByName(TypeName)) {
    Notice(QStringLiteral(u"请先选择消费券类型！"));
    return TFocus::Type;
  }
  TClientDataSet* type = Types();
  const QString typeID = Str(type, N("F_ID"));
  const int kind = Int(type, N("F_FACTORTYPE"));
  const Currency face = Money(type, N("F_MONEY"));
  if ((Int(type, N("F_ISGIFTVOUCHER")) == 1 || kind == 2) && LineID.isEmpty()) {
    Notice(QStringLiteral(u"请先选择抵券消费项目！"));
    return TFocus::Line;
  }
  const int costType = Str(type, N("F_COSTTYPE")).toInt();
  Currency amount;
  bool isAmount = false;
  try {
    amount = Currency::parse(AmountText.trimmed());
    // An empty box is not an amount, whatever parse makes of it.
    isAmount = !AmountText.trimmed().isEmpty();
  } catch (const std::exception&) {
    isAmount = false;
  }
  // Cost type 1 forces the face value and 2 caps the amount at it; others take what was typed.
  // With a face of 50, typing 80 gives 50, 50 and 80, while typing 30 gives 50, 30 and 30.
  if (costType == 1 || (costType == 2 && isAmount && amount > face)) {
    AmountText = face.toString();
    amount = face;
    isAmount = true;
  }
  if (!AskLineHoldsTickets()) return PlaceFocus();
  if (!isAmount) return PlaceFocus();
  if (amount == Currency()) {
    AmountText.clear();
    return TFocus::Amount;
  }
  // TypeRefusal expects a voucher row, so a temporary one with just the type stands in for the
  // voucher not yet created; the shop test is switched off for it.
  TClientDataSet candidate;
  candidate.FieldDefs().Add(N("F_TYPE"), ftWideString, 20);
  candidate.CreateDataSet();
  candidate.Append();
  Set(&candidate, N("F_TYPE"), typeID);
  candidate.Post();
  if (const QString why = TypeRefusal(&candidate, false); !why.isEmpty()) {
    Notice(why);
    return PlaceFocus();
  }
  TClientDataSet* edit = OpenTickets(FBill.cdsTicketEdit);
  // Counts down to an id not yet on the bill. With FCounter at -3 and -3 already taken, the
  // voucher gets -4 and FCounter moves to -5.
  int id = FCounter;
  while (InBill(QString::number(id))) --id;
  FCounter = id - 1;
  // Kinds 0 and 2 can sit on a line; any other kind applies to the whole bill, so the selection is
  // dropped.
  const bool lineKind = kind == 0 || kind == 2;
  const bool bound = lineKind && !LineID.isEmpty();
  if (!lineKind) {
    LineID.clear();
    LineText.clear();
  }
  edit->Append();
  Set(edit, N("F_ID"), QString::number(id));
  Set(edit, N("F_SNID"), Variant::Null());
  SetMoney(edit, N("F_MONEY"), amount);
  SetMoney(edit, N("F_OLDMONEY"), amount);
  // The time of day is cut off, so the validity runs from today's date to tomorrow's.
  const TDateTime today = Now().DatePart();
  Set(edit, N("F_STARTDATE"), Variant(today));
  Set(edit, N("F_ENDDATE"), Variant(today.IncDay(1)));
  Set(edit, N("F_TYPE"), typeID);
  Set(edit, N("F_STATE"), 0);
  Set(edit, N("F_SENDUSER"), LoginUserName);
  Set(edit, N("F_SENDDATE"), Variant(Now()));
  if (!CurrentShopID.isEmpty()) Set(edit, N("F_SENDSHOPID"), CurrentShopID);
  Set(edit, N("F_GivingCount"), FindType(typeID) ? Int(FAllTypes.get(), N("F_GivingCount")) : 0);
  Set(edit, N("F_FACTORTYPE"), kind);
  if (TClientDataSet* receive = FBill.cdsReceive; HasRow(receive)) Set(edit, N("F_RECEIVEID"), Str(receive, N("F_ID")));
  Set(edit, N("F_ConsumeID"), bound ? Variant(LineID) : Variant::Null());
  Set(edit, N("F_REMARK"), kind == 0   ? QStringLiteral(u"结账界面录入抵金劵")
                           : kind == 2 ? QStringLiteral(u"结账界面录入折扣券")
                                       : QStringLiteral(u"结账界面录入整单折扣券"));
  edit->Post();
  // A bound voucher changes its own line at once; Add recalculates the whole bill afterwards.
  if (bound) {
    FBill.Calc().CalcConsumeRebate(LineID);
    FBill.Calc().CalcConsumeSumPrice(LineID, true);
  }
  NumberText.clear();
  AmountText.clear();
  return PlaceFocus();
}

// ---- recalculation, totals, deleting ---------------------------------------

void TInputTicket::Recalculate() {
  // Rebates come first, then line sums, then the checkout totals. The copies are refreshed only
  // after that, or they would show the figures from before the change.
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), true);
  FBill.Calc().CalcCheckOut(true, true);
  const QString keep = LineID, text = LineText;
  RebuildLines();
  if (!keep.isEmpty() && LineID.isEmpty()) LineText.clear();
  else LineText = text;
  FGrid->Close();
  if (TClientDataSet* edit = FBill.cdsTicketEdit; edit && edit->Active()) FGrid->SetData(edit->Data());
  NameGridCells();
}

QString TInputTicket::TotalText() const {
  Currency sum;
  TClientDataSet walk;
  if (!FGrid->Active()) return sum.toString();
  walk.CloneCursor(FGrid.get(), true);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    const int kind = KindOf(&walk);
    // For kinds 1 and 2 the money field is left out of the sum, as it holds a discount rate:
    // vouchers of 50 and 30 with a kind 1 voucher of 88 give a total of 80 and a rebate text of
    // 88.
    if (kind != 1 && kind != 2) sum += Money(&walk, N("F_MONEY"));
  }
  return sum.toString();
}

QString TInputTicket::RebateText() const {
  // 100 stands for no whole-bill discount. Should several kind 1 vouchers be present, the last one
  // is shown.
  QString rebate = QStringLiteral("100");
  if (!FGrid->Active()) return rebate;
  TClientDataSet walk;
  walk.CloneCursor(FGrid.get(), true);
  for (walk.First(); !walk.Eof(); walk.Next())
    if (KindOf(&walk) == 1) rebate = Money(&walk, N("F_MONEY")).toString();
  return rebate;
}

bool TInputTicket::Delete(const QString& aTicketID, bool aAsk) {
  TClientDataSet* edit = FBill.cdsTicketEdit;
  if (!HasRow(edit) || aTicketID.isEmpty()) return false;
  if (!LocateText(edit, N("F_ID"), aTicketID)) return false;
  // Vouchers from online group buying stay on the bill; the user is told and nothing is deleted.
  if (Int(edit, N("F_IsECoupon")) == 1) {
    Notice(QStringLiteral(u"线上团购不能直接删除"));
    return false;
  }
  if (aAsk) {
    if (!Ask(QStringLiteral(u"确认要删除吗?"))) return false;
    // Located again because the cursor may have moved while the question was open, and Delete
    // removes whatever row is current.
    if (!LocateText(edit, N("F_ID"), aTicketID)) return false;
  }
  edit->Delete();
  Recalculate();
  return true;
}

// Add has already put the vouchers on the bill, so all that is left is to post a row still being
// edited.
void TInputTicket::Confirm() { PostIfEditing(FBill.cdsTicketEdit); }
