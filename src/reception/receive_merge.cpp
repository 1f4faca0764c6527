/*
 * Turns typed text into open bills and folds them into the session's working datasets, so that
 * several bills can be paid in one checkout. AddToCheckOut resolves the text with Lookup, fetches
 * the rows and gives them to MergePacket, which tests member and card agreement before it appends
 * anything; the paying member is then loaded and the totals recalculated. RemoveBill takes rows
 * out of those datasets again. Rows enter and leave with change logging off, so a later save does
 * not send them as edits. The agreed member and master card stay in the object's fields and bind
 * the next merge too.
 */
#include "reception/receive_merge.h"

#include <QSet>

#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/client_cash_screen.h"
#include "checkout/online_member_service.h"
#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/reception_messages.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

constexpr int HandTypingRight = 176;

QString T(TClientDataSet* ds, const char* f) { return FieldText(ds, QString::fromLatin1(f)); }

// The lookup returns the searched field itself, so a non-empty answer means that the row exists. A
// null or closed dataset counts as not holding the value.
bool Has(TClientDataSet* ds, const QString& field, const QString& value) {
  return ds != nullptr && ds->Active() && !LookupValue(ds, field, Variant(value), field).isEmptyOrNull();
}

}  // namespace

// The shift is constant: the full-width digit one, U+FF11, becomes 0xFF11 - 0xFF01 + 0x21 = 0x31,
// "1". Other characters pass through, and the length never changes.
QString ToHalfWidth(const QString& aText) {
  QString out = aText;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u == 0x3000)
      c = QChar(u' ');
    else if (u == 0x3002)
      c = QChar(u'.');
    else if (u >= 0xFF01 && u <= 0xFF5E && u != 0xFF0E)
      c = QChar(char16_t(u - 0xFF01 + 0x21));
  }
  return out;
}

void AppendRowsUnlogged(TClientDataSet* ds, const Variant& packet) {
  if (packet.isEmptyOrNull()) return;
  // A closed dataset has no fields to append to, so it takes the packet whole, columns included.
  if (!ds->Active()) {
    ds->SetData(packet);
    return;
  }
  TClientDataSet rows;
  rows.SetData(packet);
  // The previous setting is put back at the end, because a caller may already have logging off.
  const bool logging = ds->LogChanges;
  ds->LogChanges = false;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    ds->Append();
    for (int i = 0; i < rows.FieldCount(); ++i) {
      TField* from = rows.Fields(i);
      // Values are matched by field name, not position. Columns that ds lacks are dropped, and
      // calculated or lookup fields are skipped because they derive their own values.
      if (TField* to = ds->FindField(from->FieldName()); to != nullptr && !to->Calculated() && !to->Lookup())
        to->SetAsVariant(from->AsVariant());
    }
    ds->Post();
  }
  ds->LogChanges = logging;
}

// The filter is lifted first so that hidden rows of the value go too; filter and logging are then
// restored. A closed dataset or a missing field makes this a no-op, which lets RemoveBill call it
// unconditionally.
void DeleteRowsUnlogged(TClientDataSet* ds, const QString& field, const QString& value) {
  if (ds == nullptr || !ds->Active() || ds->FindField(field) == nullptr) return;
  const bool logging = ds->LogChanges;
  const bool filtered = ds->Filtered();
  ds->SetFiltered(false);
  ds->LogChanges = false;
  ds->First();
  // Delete leaves the cursor on the following row, so Next is called just for rows that stay;
  // calling it after a delete would skip one.
  while (!ds->Eof()) {
    if (ds->FieldByName(field)->AsString() == value)
      ds->Delete();
    else
      ds->Next();
  }
  ds->LogChanges = logging;
  ds->SetFiltered(filtered);
}

TReceiveMerge::TReceiveMerge(TBillSession& aBill) : FBill(aBill) {
  TClientDataSet* bills = FBill.cdsReceive;
  if (bills->Active() && bills->RecordCount() > 0) {
    OldClientID = T(bills, "F_CLIENTID");
    OldClientPassword = T(bills, "F_PASSWORD");
    // Card bills merge only with bills of the same master card.
    const QString tag = T(bills, "F_HANDBRANDID");
    if (ShopParameter.IsUseRURMode && !tag.isEmpty()) {
      // The flag is kept apart from the id because an empty master card is a valid answer: it
      // tells "asked, none found" from "not asked yet".
      FOldMasterCardId = TExpenseCardRuleClient().GetMasterCardIdByHandBeandId(tag);
      FIsGetMasterCardId = true;
    }
  }
}

bool TReceiveMerge::Lookup(const QString& aText, TReceivePriorType aKind, QString& oID) {
  const QString text = ToHalfWidth(aText).trimmed();
  switch (aKind) {
    case TReceivePriorType::Room: {
      const QString id = FindRoomID(CdsDSSM->cdsRoom(), CurrentShopID, text);
      // An unknown room is no error here: the text itself goes on as the id, and the bill search
      // decides whether it finds something.
      oID = id.isEmpty() ? text : id;
      return true;
    }
    case TReceivePriorType::HandBrand: {
      oID = FindHandBrandID(CdsDSSM->cdsHandBrand(), CurrentShopID, text, THandBrandOrder::ChipShowID);
      if (oID.isEmpty()) {
        ReceptionInfo(QStringLiteral("【手牌:") + text + QStringLiteral("】不存在！"));
        return false;
      }
      if (!IsHandBrandHandedOut(CdsDSSM->cdsHandBrand(), oID, ShopParameter.EnableHandBrandActivate)) {
        ReceptionInfo(QStringLiteral("手牌 未发牌！"));
        return false;
      }
      return true;
    }
    case TReceivePriorType::Worker:
      oID = FindWorkerArchivesID(CdsDSSM->cdsWorker(), text);
      if (oID.isEmpty()) {
        ReceptionInfo(QStringLiteral("【工号:") + text + QStringLiteral("】不存在！"));
        return false;
      }
      return true;
    // The remaining kinds are taken as typed, after half-width conversion and trimming.
    default:
      oID = text;
      return true;
  }
}

void TReceiveMerge::Recalculate() {
  TClientDataSet* lines = FBill.cdsConsume;
  // With no consumption lines loaded there is nothing to price, so callers need not test for it.
  if (!lines->Active()) return;
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  // The member-pay code follows the bills on the customer screen, when one shows.
  if (ShopParameter.IsClientCashWeChatCode && lines->RecordCount() > 0 && ClientCashScreen() != nullptr)
    FBill.Assist().CreateQRCode();
}

// Works in two passes: the first checks each row and collects the new bill ids, the second loads
// their details. aDepth is 0 for the cashier's own request and 1 for the follow-up by room, which
// keeps the follow-up from showing the "no reception" message or extending itself again.
bool TReceiveMerge::MergePacket(const Variant& aPacket, TReceivePriorType aKind, const QString& aHandBrandID, int aDepth) {
  TClientDataSet packet;
  if (!aPacket.isEmptyOrNull()) packet.SetData(aPacket);
  if (!packet.Active() || packet.RecordCount() == 0) {
    if (aKind == TReceivePriorType::HandBrand && aDepth == 0 && !aHandBrandID.isEmpty()) {
      const QString show = GetHandBrandShowID(aHandBrandID);
      const QString last = TReceiveRuleClient().GetLastCheckoutTimeByHandBrand(aHandBrandID, 24);
      if (!last.isEmpty()) {
        // The first 19 characters are exactly "yyyy-MM-dd HH:mm:ss", so a trailing fraction is cut
        // off: "2024-03-05 18:07:22.123" is shown as "03/05 18:07". Text that does not parse is
        // shown as received.
        const QDateTime t = QDateTime::fromString(last.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ReceptionInfo(QStringLiteral("【手牌:") + show + QStringLiteral("】没有接待信息！\r最近结账时间:") +
                      (t.isValid() ? t.toString(QStringLiteral("MM/dd HH:mm")) : last));
      } else {
        ReceptionInfo(QStringLiteral("【手牌:") + show + QStringLiteral("】24小时之内没有接待信息！"));
      }
    }
    return false;
  }
  packet.First();
  const QString join = T(&packet, "F_JOINID").trimmed();
  // When the first row belongs to a group, the packet is replaced by the group's open bills. A
  // search by group skips this, since it already asked for them.
  if (!ShopParameter.IsCheckoutingCancelGroup && !join.isEmpty() && aKind != TReceivePriorType::Join) {
    packet.Close();
    packet.SetData(TReceiveRuleClient().GetNotCheckOutJoinID(CurrentShopID, join, ShopParameter.IsAutoLoadByJoinId));
  }
  TClientDataSet* bills = FBill.cdsReceive;
  // The checks run on local copies. A refusal halfway through returns with the object's fields and
  // the working datasets unchanged.
  QString clientID = OldClientID, password = OldClientPassword, master = FOldMasterCardId;
  bool masterFixed = FIsGetMasterCardId;
  QStringList fresh;
  QString lastRoom;
  for (packet.First(); !packet.Eof(); packet.Next()) {
    const QString id = T(&packet, "F_ID");
    if (TCashierHost* host = FindService<TCashierHost>()) host->LoadHangReceiveCaption(id);
    if (ShopParameter.IsUseRURMode) {
      const QString card = T(&packet, "F_ExpenseCardID");
      const QString m = card.isEmpty() ? QString() : TExpenseCardRuleClient().GetMasterCardIdByCardId(card);
      // The first bill fixes the master card when none is known. A bill without a card has an
      // empty master, so it does not mix with one whose card has a master.
      if (!masterFixed) {
        master = m;
        masterFixed = true;
      } else if (m != master) {
        ReceptionInfo(QStringLiteral("对不起,不是同一消费卡主卡的两张单不能同时结帐!"));
        return false;
      }
    }
    const QString member = T(&packet, "F_CLIENTID").trimmed();
    // Bills without a member go with anyone: "", "A", "" merge and are paid by A, while "A"
    // followed by "B" is refused.
    if (!member.isEmpty()) {
      if (clientID.isEmpty()) {
        clientID = member;
        password = T(&packet, "F_PASSWORD");
      } else if (member != clientID) {
        ReceptionInfo(QStringLiteral("对不起,不是同一会员的两张单不能同时结帐!"));
        return false;
      }
    }
    // A bill already in the working list is passed over, though its card and member have been
    // checked by then.
    if (Has(bills, QStringLiteral("F_ID"), id) || fresh.contains(id)) continue;
    fresh << id;
    lastRoom = T(&packet, "F_ROOMID");
  }
  // Reached when each row has passed, so from here on the agreed identity binds later merges.
  OldClientID = clientID;
  OldClientPassword = password;
  FOldMasterCardId = master;
  FIsGetMasterCardId = masterFixed;
  if (fresh.isEmpty()) return false;

  const QString ids = QuotedFilterList(fresh);
  TReceiveRuleClient receive;
  TConsumeRuleClient consume;
  TTicketRuleClient tickets;
  for (const QString& id : fresh) {
    AppendRowsUnlogged(FBill.cdsReceivePrepay, receive.GetReceivePerpayByID(id));
    // One answer fills both voucher datasets, so they receive identical rows.
    const Variant vouchers = tickets.GetByReceiveID(id);
    AppendRowsUnlogged(FBill.cdsTicketEdit, vouchers);
    AppendRowsUnlogged(FBill.cdsTicketClone, vouchers);
  }
  AppendRowsUnlogged(FBill.cdsBathAmount, consume.GetBathAmount(ids));
  // This call takes the bare ids joined by commas, such as "A,B", unlike the neighbouring calls,
  // which take the QuotedFilterList form.
  AppendRowsUnlogged(FBill.cdsOverNightAmount, consume.GetOverNightAmount(fresh.join(u',')));
  // Only the bills not merged yet join the working list.
  {
    TClientDataSet only;
    only.SetData(packet.Data());
    // With logging off the deletions below leave no trace in the change log, so Data() hands over
    // just the remaining rows.
    only.LogChanges = false;
    only.First();
    while (!only.Eof()) {
      if (fresh.contains(T(&only, "F_ID")))
        only.Next();
      else
        only.Delete();
    }
    AppendRowsUnlogged(bills, only.Data());
  }
  // Both filters are switched off and not restored here; the recalculation after a merge therefore
  // meets unfiltered lines.
  FBill.cdsConsume->SetFiltered(false);
  FBill.cdsConsumeWorker->SetFiltered(false);
  AppendRowsUnlogged(FBill.cdsConsume, consume.GetByReceiveIDS(ids));
  const Variant workers = consume.GetConsumeWorkerByRecieveIDS(ids);
  AppendRowsUnlogged(FBill.cdsConsumeWorker, workers);
  if (TCashierHost* host = FindService<TCashierHost>()) host->AppendConsumeWorkers(workers);

  // A hand-tag search may widen to the whole room of the last newly merged bill. The room's own
  // flag or setting 1 or 2 asks for it; under setting 2 a device of type 7 or 12 in that room
  // cancels it, even if the room's flag is "1".
  if (aKind == TReceivePriorType::HandBrand && aDepth == 0 && !lastRoom.isEmpty()) {
    bool byRoom = RowText(CdsDSSM->cdsRoom(), QStringLiteral("F_ID"), Variant(lastRoom), QStringLiteral("F_ISCHECKOUTALL")) == u"1";
    if (ShopParameter.IsLoadReceiveByRoom == 1 || ShopParameter.IsLoadReceiveByRoom == 2) byRoom = true;
    if (byRoom && ShopParameter.IsLoadReceiveByRoom == 2 && CdsDSSM->cdsSmartList()->Active()) {
      TClientDataSet devices;
      // Scanning a clone leaves the cursor of the shared device list where it is.
      devices.CloneCursor(CdsDSSM->cdsSmartList(), true);
      for (devices.First(); !devices.Eof(); devices.Next())
        if (T(&devices, "F_ROOMID") == lastRoom && (T(&devices, "F_TYPE") == u"7" || T(&devices, "F_TYPE") == u"12"))
          byRoom = false;
    }
    // The result is ignored on purpose of the return value below: the tag's own bills are already
    // in, so the merge counts as done even if the room's other bills are refused.
    if (byRoom) MergePacket(FindOpenBills(CurrentShopID, lastRoom, TReceivePriorType::Room), TReceivePriorType::Room, QString(), 1);
  }
  return true;
}

// Leaves aClient closed when the card has no readable holder or is a special card. AddToCheckOut
// relies on that closed state to fall back to the bills' member.
void TReceiveMerge::LoadCardHolder(TClientDataSet* aClient) {
  TClientDataSet* bills = FBill.cdsReceive;
  if (!bills->Active() || bills->RecordCount() == 0 || bills->FindField(QStringLiteral("F_ExpenseCardID")) == nullptr) return;
  const QString card = T(bills, "F_ExpenseCardID").trimmed();
  if (!ReadCardHolder(card, aClient)) {
    aClient->Close();
    return;
  }
  // A special card's guest is no member the bills are paid by.
  if (IsSpecialCardType(T(aClient, "F_CARDTYPEID"))) aClient->Close();
}

bool TReceiveMerge::AddToCheckOut(const QString& aText, TReceivePriorType aKind) {
  TClientDataSet* bills = FBill.cdsReceive;
  // Appending moves the cursor, so the current bill is remembered and located again at the end.
  const QString current = bills->Active() && bills->RecordCount() > 0 ? T(bills, "F_ID") : QString();
  QString id;
  if (!Lookup(aText, aKind, id)) return false;
  const bool merged = MergePacket(FindOpenBills(CurrentShopID, id, aKind), aKind,
                                  aKind == TReceivePriorType::HandBrand ? id : QString(), 0);
  // The paying member of the merged bills.
  TClientDataSet* client = FBill.cdsClient;
  // The member is settled even when nothing was merged. Without consumption cards it follows
  // OldClientID, and the local lookup is skipped if that member is already loaded; with them an
  // open client is kept, then the card holder is tried, then OldClientID.
  if (!ShopParameter.IsUseRURMode) {
    if (OldClientID.isEmpty()) {
      client->Close();
    } else if (ShopParameter.EnableOnlineMemberService) {
      if (const TOnlineMemberService* online = ServiceOrNotice<TOnlineMemberService>()) {
        client->Close();
        client->SetData(online->GetClient(OldClientID));
      }
    } else if (!client->Active() || client->RecordCount() == 0 || T(client, "F_ID") != OldClientID) {
      client->Close();
      client->SetData(TClientRuleClient().GetByID(OldClientID));
    }
  } else {
    if (!client->Active()) LoadCardHolder(client);
    if (!client->Active() && !OldClientID.isEmpty()) client->SetData(TClientRuleClient().GetByID(OldClientID));
  }
  if (merged) Recalculate();
  if (!current.isEmpty() && bills->Active()) bills->Locate(QStringLiteral("F_ID"), Variant(current));
  return merged;
}

// The bill row is keyed by F_ID and its dependents by F_RECEIVEID. The cashier's own worker rows
// are dropped as well, matching what MergePacket handed over, before the totals are redone.
void TReceiveMerge::RemoveBill(const QString& aReceiveID) {
  const QString key = QStringLiteral("F_RECEIVEID");
  DeleteRowsUnlogged(FBill.cdsReceive, QStringLiteral("F_ID"), aReceiveID);
  DeleteRowsUnlogged(FBill.cdsConsume, key, aReceiveID);
  DeleteRowsUnlogged(FBill.cdsReceivePrepay, key, aReceiveID);
  DeleteRowsUnlogged(FBill.cdsConsumeWorker, key, aReceiveID);
  if (TCashierHost* host = FindService<TCashierHost>()) host->RemoveConsumeWorkersOf(aReceiveID);
  Recalculate();
}

// Reads into a local dataset, so neither the session nor the agreed member is touched. Among
// several bills the first in the server's order is taken, and declining the question gives an
// empty id.
QString TReceiveMerge::FetchOne(const QString& aText, TReceivePriorType aKind) {
  QString id;
  if (!Lookup(aText, aKind, id)) return QString();
  TClientDataSet bills;
  const Variant p = FindOpenBills(CurrentShopID, id, aKind);
  if (!p.isEmptyOrNull()) bills.SetData(p);
  if (!bills.Active() || bills.RecordCount() == 0) {
    ReceptionInfo(QStringLiteral("没有符合条件的接待单,请检查!可能是没有开单!"));
    return QString();
  }
  bills.First();
  if (bills.RecordCount() > 1 && !ReceptionAsk(QStringLiteral("有多条符合条件的接待单，只取得第一张单吗？"))) return QString();
  return T(&bills, "F_ID");
}

bool TReceiveMerge::HandBrandRuleInForce() const {
  return ShopParameter.IsUseHandbrand != 0 && !HasPopedomIn(UserPopedom, HandTypingRight);
}

bool TReceiveMerge::LeaveValueBox(bool aReadByReader) {
  // Outside the rule any input is accepted, and the hand tag is not marked as read, even if a
  // reader supplied it.
  if (!HandBrandRuleInForce()) return true;
  if (!aReadByReader) {
    ReceptionInfo(QStringLiteral("对不起！你没有手工输入电子手牌的权限，请刷电子手牌！"));
    return false;
  }
  IsUseHandBrand = true;
  if (TCashierHost* host = FindService<TCashierHost>()) host->SetIsUseHandBrand(true);
  return true;
}
