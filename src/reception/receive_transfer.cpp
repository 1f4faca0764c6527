/*
 * Moves consumption lines from the open bills of one or more rooms or hand tags to one open bill
 * of another. SetModal picks rooms or tags, SetSource loads the source bills, SetTarget the
 * receiving ones, and Transfer does the move. FSource, FTarget and FChoice carry the ticks in
 * F_FLAG, while FLines and FWorkers hold the full rows whose deltas are sent to the server.
 * FChoice is the operator's short view of FLines, joined to it by F_ID. Once the save has
 * succeeded, Transfer updates room and tag states and may open a new bill for the old tag;
 * TicketLines and LoadTicket then serve the printed slip.
 */
#include "reception/receive_transfer.h"

#include <QSet>
#include <cmath>

#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/receive_records.h"
#include "reception/reception_messages.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/lost_answer.h"
#include "serverlink/wexo_service.h"

namespace {

// The kind passed to GetNewStringIDByShop for the ids of change log rows.
constexpr int ChangeLogIDKind = 154;

QString TransferT(TClientDataSet* ds, const char* f) { return FieldText(ds, QString::fromLatin1(f)); }
// For columns that must exist; optional ones are tested with FindField first.
TField* TransferF(TClientDataSet* ds, const char* f) { return ds->FieldByName(QString::fromLatin1(f)); }

// Tells whether a line has been finished. A missing, null or blank end counts as still running,
// and so does 1899-12-30, the day a zero TDateTime stands for.
bool HasEnd(TClientDataSet* line) {
  TField* f = line->FindField(QStringLiteral("F_ENDDATETIME"));
  if (f == nullptr || f->IsNull()) return false;
  const QString t = f->AsString().trimmed();
  return !t.isEmpty() && !t.startsWith(QStringLiteral("1899-12-30"));
}

// A copy of a shared list (empty with no columns when it is not loaded).
void CopyList(TClientDataSet* from, TClientDataSet* to) {
  to->Close();
  if (from != nullptr && from->Active()) {
    // The clone has its own cursor, so lookups here do not move the shared list's current row. The
    // filter is switched off so that lookups see the whole list.
    to->CloneCursor(from, true);
    to->SetFiltered(false);
  }
}

void LoadPacket(TClientDataSet* ds, const Variant& packet) {
  ds->Close();
  // An empty answer leaves the dataset closed, which is why callers test Active() before they
  // count or walk rows.
  if (!packet.isEmptyOrNull()) ds->SetData(packet);
}

// Consumption-card mode: the first bill of the list runs on a card that is
// no special card, so the bills may not be moved.
bool FirstBillOnMemberCard(TClientDataSet* bills) {
  // Active() is tested before RecordCount and First. Outside card mode, or when the bills have no
  // card column, nothing is refused.
  if (!ShopParameter.IsUseRURMode || !bills->Active() || bills->RecordCount() == 0 ||
      bills->FindField(QStringLiteral("F_ExpenseCardID")) == nullptr)
    return false;
  bills->First();
  return CardRefusesTransfer(TransferT(bills, "F_ExpenseCardID"));
}

}  // namespace

// Prepares the lists the later steps look things up in and creates the two in-memory tables,
// FChoice and FChangeLog. The bill session is held by reference and must outlive this object. Now
// is a replaceable clock; the times the move works out are read through it.
TReceiveTransfer::TReceiveTransfer(TBillSession& aBill)
    : Now([] { return RoutineNow(); }),
      FBill(aBill),
      FSource(std::make_unique<TClientDataSet>()),
      FTarget(std::make_unique<TClientDataSet>()),
      FLines(std::make_unique<TClientDataSet>()),
      FWorkers(std::make_unique<TClientDataSet>()),
      FChoice(std::make_unique<TClientDataSet>()),
      FChangeLog(std::make_unique<TClientDataSet>()),
      FRooms(std::make_unique<TClientDataSet>()),
      FTags(std::make_unique<TClientDataSet>()),
      FCostTypes(std::make_unique<TClientDataSet>()) {
  // An empty shop id goes to the bill and goods queries when this parameter is set. Typed room and
  // tag numbers are still resolved in CurrentShopID.
  FCurShopID = SystemParameter.IsSingelStoreChain ? QString() : CurrentShopID;
  CopyList(CdsDSSM->cdsRoom(), FRooms.get());
  CopyList(CdsDSSM->cdsHandBrand(), FTags.get());
  CopyList(CdsDSSM->cdsRoomCostType(), FCostTypes.get());
  // The goods list is shared and is read here when nobody has opened it yet. Line loading,
  // re-pricing and the new bill's start time all look goods up in it.
  if (!CdsDSSM->cdsVGoods()->Active()) CdsDSSM->cdsVGoods()->SetData(TGoodsRuleClient().GetVByIsSale(FCurShopID, false));
  struct TCol {
    const char* name;
    TFieldType type;
  };
  // F_RoomID and F_HandBrandID are text because LoadLines fills them with the shown numbers, not
  // the internal ids.
  for (const TCol& c : {TCol{"F_FLAG", ftInteger}, {"F_ID", ftString}, {"F_RECEIVEID", ftString}, {"F_GOODSNAME", ftString},
                        {"F_PRICE", ftCurrency}, {"F_AMOUNT", ftCurrency}, {"F_GATHERINGSUM", ftCurrency},
                        {"F_ISPRESENT", ftInteger}, {"F_WORKERDEDUCT", ftString}, {"F_RoomID", ftString},
                        {"F_HandBrandID", ftString}, {"F_REMARK", ftString}, {"F_STARTDATETIME", ftDateTime},
                        {"F_ENDDATETIME", ftDateTime}})
    FChoice->FieldDefs().Add(QString::fromLatin1(c.name), c.type);
  FChoice->CreateDataSet();
  ApplyReceptionCaptions(FChoice.get());
  // These two labels replace the general reception captions, so they are set after
  // ApplyReceptionCaptions.
  FChoice->FieldByName(QStringLiteral("F_ID"))->SetDisplayLabel(QStringLiteral("消费编号"));
  FChoice->FieldByName(QStringLiteral("F_AMOUNT"))->SetDisplayLabel(QStringLiteral("数量"));
  for (const TCol& c : {TCol{"F_ID", ftString}, {"F_SHOPID", ftString}, {"F_DATETIME", ftDateTime},
                        {"F_CONSUMEID", ftString}, {"F_OLDRECEIVEID", ftString}, {"F_NEWRECEIVEID", ftString},
                        {"F_TYPE", ftString}, {"F_USERNAME", ftString}, {"F_REMARK", ftString}})
    FChangeLog->FieldDefs().Add(QString::fromLatin1(c.name), c.type);
  FChangeLog->CreateDataSet();
  SetModal(TReceiveChangeModal::cRMHandbrand);
}

TReceiveTransfer::~TReceiveTransfer() {
  // The shared working bill list is left empty, so the cashier reloads.
  if (CdsDSSM && FBill.cdsReceive) FBill.cdsReceive->Close();
}

// The mode decides which list resolves typed text and which server query loads the bills, so it is
// set before SetSource and SetTarget. Keeping the old tag in use is offered for hand tags alone,
// and only when a check-in start item is configured.
void TReceiveTransfer::SetModal(TReceiveChangeModal aModal) {
  FModal = aModal;
  FIsShowOpenNewReceive = aModal == TReceiveChangeModal::cRMHandbrand && !SystemParameter.CheckInStartGoods.isEmpty();
}

QString TReceiveTransfer::Caption() const {
  return FModal == TReceiveChangeModal::cRMRoom ? QStringLiteral("房间转单") : QStringLiteral("手牌转单");
}

QString TReceiveTransfer::MsgCaption() const {
  return FModal == TReceiveChangeModal::cRMRoom ? QStringLiteral("房间") : QStringLiteral("手牌");
}

// Turns one typed number into an internal id, empty when unknown. For tags the internal id is
// tried first, then the chip id, then the shown number.
QString TReceiveTransfer::ResolvePart(const QString& aPart) const {
  if (FModal == TReceiveChangeModal::cRMRoom) return FindRoomID(FRooms.get(), CurrentShopID, aPart);
  return FindHandBrandID(FTags.get(), CurrentShopID, aPart, THandBrandOrder::IDChipShow);
}

// Accepts several rooms or tags separated by slashes: "101/102" gives two ids, quoted and joined
// into one list for the server. The first unknown part stops the work with a message and is handed
// back through aBadPart; no bills are loaded in that case. Empty text returns true without loading
// anything.
bool TReceiveTransfer::SetSource(const QString& aText, QString* aBadPart) {
  FSourceText = aText.trimmed();
  if (FSourceText.isEmpty()) return true;
  TClientDataSet* list = FModal == TReceiveChangeModal::cRMRoom ? FRooms.get() : FTags.get();
  if (!list->Active() || list->RecordCount() == 0) {
    ReceptionInfo(FModal == TReceiveChangeModal::cRMRoom
                      ? QStringLiteral("当前店内没有设置房间信息，请检查！\r\n可尝试重新下载数据再进行操作。")
                      : QStringLiteral("当前店内没有设置手牌信息，请检查！\r\n可尝试重新下载数据再进行操作。"));
    return false;
  }
  QStringList ids;
  for (const QString& part : FSourceText.split(u'/', Qt::SkipEmptyParts)) {
    const QString id = ResolvePart(part.trimmed());
    if (id.isEmpty()) {
      if (aBadPart) *aBadPart = part;
      ReceptionInfo(QStringLiteral("【") + MsgCaption() + u':' + part + QStringLiteral("】不存在请检查！"));
      return false;
    }
    ids << id;
  }
  FSourceIDs = QuotedFilterList(ids);
  LoadSourceBills(FSourceIDs);
  return true;
}

// Loads the open bills of the given ids and clears the lines of the previous choice. A single bill
// is ticked and its lines are loaded at once; with several, the operator ticks them through
// TickSource.
void TReceiveTransfer::LoadSourceBills(const QString& aIDs) {
  TReceiveRuleClient client;
  {
    // Loaded and captioned with the controls off: a view is built once.
    const checkout::TControlsOff quiet(FSource.get());
    LoadPacket(FSource.get(), FModal == TReceiveChangeModal::cRMRoom
                                  ? client.GetNotCheckOutRoomAddFlag(FCurShopID, aIDs)
                                  : client.GetNotCheckOutHandBrandAddFlag(FCurShopID, aIDs));
    ApplyReceptionCaptions(FSource.get(),
                           {QStringLiteral("F_FLAG"), QStringLiteral("F_ID"), QStringLiteral("F_DATETIME"),
                            QStringLiteral("F_AMOUNT"), QStringLiteral("f_turnamount")});
  }
  // Consumption-card bills move only on special cards (招待卡).
  if (FirstBillOnMemberCard(FSource.get())) {
    ReceptionInfo(QStringLiteral("非招待卡不能转单~!"));
    // Emptying the list makes the record count below zero, so the method returns before any bill
    // is ticked or any line loaded.
    FSource->EmptyDataSet();
  }
  FLines->Close();
  FWorkers->Close();
  FChoice->EmptyDataSet();
  if (!FSource->Active() || FSource->RecordCount() != 1) return;
  FSource->First();
  // A bill that has already received or given a transfer is left unticked unless the parameter
  // allows another one. LoadLines then finds no ticked id and leaves the line datasets closed.
  const bool turned = FSource->FieldByName(QStringLiteral("f_turnamount"))->AsInteger() > 0;
  if (!turned || SystemParameter.IsTurnReceiveChangeAgain) {
    FSource->Edit();
    TransferF(FSource.get(), "F_FLAG")->SetAsInteger(1);
    FSource->Post();
  }
  FBill.cdsReceive->Close();
  // The session's working bill list gets a copy of the source bills, ticks included.
  FBill.cdsReceive->SetData(FSource->Data());
  LoadLines();
}

// Builds the quoted id list of the ticked bills. It walks a clone so that the current row of
// FSource stays put, since TickSource and the grid work on that row.
QString TReceiveTransfer::TickedSourceIDs() const {
  QStringList ids;
  if (!FSource->Active()) return QString();
  TClientDataSet view;
  view.CloneCursor(FSource.get(), true);
  for (view.First(); !view.Eof(); view.Next())
    if (TransferF(&view, "F_FLAG")->AsInteger() == 1) ids << TransferT(&view, "F_ID");
  return QuotedFilterList(ids);
}

// Ticks or clears the current source bill and reloads the lines for the new selection. Returns
// false, with the tick unchanged, when there is no bill or when the bill was already transferred
// and may not be moved again. Clearing is not held back by that rule.
bool TReceiveTransfer::TickSource(bool aTick) {
  if (!FSource->Active() || FSource->RecordCount() == 0) return false;
  if (aTick && !SystemParameter.IsTurnReceiveChangeAgain && TransferF(FSource.get(), "f_turnamount")->AsInteger() > 0) {
    ReceptionInfo(QStringLiteral("【 账单:") + TransferT(FSource.get(), "F_ID") + QStringLiteral("】有转单记录！\r\n 不能再转，请直接买单。"));
    return false;
  }
  FSource->Edit();
  TransferF(FSource.get(), "F_FLAG")->SetAsInteger(aTick ? 1 : 0);
  FSource->Post();
  LoadLines();
  return true;
}

// Rebuilds the lines and technicians of the ticked bills from the server and refills FChoice with
// every line ticked. Ticks the operator had cleared are therefore lost on each call. Without a
// ticked bill the line datasets are closed.
void TReceiveTransfer::LoadLines() {
  const QString ids = TickedSourceIDs();
  FChoice->EmptyDataSet();
  if (ids.isEmpty()) {
    FLines->Close();
    FWorkers->Close();
    return;
  }
  TConsumeRuleClient client;
  TCdsDSSM* m = CdsDSSM;
  LoadPacket(FBill.cdsConsume, client.GetInReceiveID(ids));
  LoadPacket(FBill.cdsBathAmount, client.GetBathAmount(ids));
  // This call takes the ids without quotes: "'a','b'" becomes "a,b".
  LoadPacket(FBill.cdsOverNightAmount, client.GetOverNightAmount(QString(ids).remove(u'\'')));
  if (FBill.cdsConsume->Active()) {
    // The hand-tag minimum and overnight lines the bills owe so far move
    // with them: the checkout engine adds them to the ticked bills' lines.
    TClientDataSet ticked;
    // A separate copy, because the unticked bills are deleted from it and FSource must keep them.
    // Change logging is off since these deletions are not meant to be saved.
    ticked.SetData(FSource->Data());
    ticked.LogChanges = false;
    ticked.First();
    while (!ticked.Eof()) {
      if (TransferF(&ticked, "F_FLAG")->AsInteger() == 1)
        ticked.Next();
      else
        ticked.Delete();
    }
    FBill.Calc().CalHandBrandLeast_Plus(&ticked, m->cdsVGoods(), FBill.cdsConsume, m->cdsHandBrand(), m->cdsHandBrandType(),
                                              FBill.cdsBathAmount, QString());
    TCashCalcBehavior::CalOverNight_Plus(FBill.cdsConsume, &ticked, m->cdsVGoods(), FBill.cdsOverNightAmount);
    // Any filter is taken off before the rows are copied, so FLines starts from the whole set.
    FBill.cdsConsume->SetFiltered(false);
  }
  // From here on FLines has its own copy. Transfer edits that copy, and its delta is what gets
  // saved.
  LoadPacket(FLines.get(), FBill.cdsConsume->Active() ? FBill.cdsConsume->Data() : Variant());
  LoadPacket(FWorkers.get(), client.GetConsumeWorkerInRecieveID(ids));
  for (FLines->First(); !FLines->Eof(); FLines->Next()) {
    FChoice->Append();
    TransferF(FChoice.get(), "F_FLAG")->SetAsInteger(1);
    // Only columns that the line packet really has are copied; the others stay null in FChoice.
    for (const char* f : {"F_ID", "F_RECEIVEID", "F_PRICE", "F_AMOUNT", "F_GATHERINGSUM", "F_ISPRESENT", "F_WORKERDEDUCT",
                          "F_REMARK", "F_STARTDATETIME", "F_ENDDATETIME"})
      if (TField* from = FLines->FindField(QString::fromLatin1(f))) TransferF(FChoice.get(), f)->SetAsVariant(from->AsVariant());
    TransferF(FChoice.get(), "F_GOODSNAME")->SetAsString(GetGoodsName(TransferT(FLines.get(), "F_GOODSID")));
    // The line knows only its bill, so room and tag are looked up in the source bill and turned
    // into shown numbers.
    const QString bill = TransferT(FLines.get(), "F_RECEIVEID");
    TransferF(FChoice.get(), "F_RoomID")
        ->SetAsString(GetRoomShowID(RowText(FSource.get(), QStringLiteral("F_ID"), Variant(bill), QStringLiteral("F_ROOMID"))));
    TransferF(FChoice.get(), "F_HandBrandID")
        ->SetAsString(
            GetHandBrandShowID(RowText(FSource.get(), QStringLiteral("F_ID"), Variant(bill), QStringLiteral("F_HANDBRANDID"))));
    FChoice->Post();
  }
  // The freshly filled rows become the base state, so they do not count as pending changes.
  FChoice->MergeChangeLog();
  FChoice->First();
}

// Finds the receiving room or tag and loads its open bills, with the first one ticked. The old
// target is closed first, so the early refusals leave no bill to transfer to. True means that at
// least one open bill is there and one is chosen.
bool TReceiveTransfer::SetTarget(const QString& aText) {
  FTarget->Close();
  FTargetText = aText.trimmed();
  if (FTargetText.isEmpty() || FSourceText.isEmpty()) return false;
  if (FTargetText == FSourceText) {
    ReceptionInfo(QStringLiteral("原") + MsgCaption() + QStringLiteral("编号 和转入") + MsgCaption() + QStringLiteral("编号 不能相同!"));
    return false;
  }
  // For a tag the chip id is tried before the shown number and the internal id, unlike
  // ResolvePart, which begins with the internal id.
  const QString id = FModal == TReceiveChangeModal::cRMRoom
                         ? FindRoomID(FRooms.get(), CurrentShopID, FTargetText)
                         : FindHandBrandID(FTags.get(), CurrentShopID, FTargetText, THandBrandOrder::ChipShowID);
  if (id.isEmpty()) {
    ReceptionInfo(QStringLiteral("【") + MsgCaption() + u':' + FTargetText + QStringLiteral("】不存在请检查！"));
    return false;
  }
  TReceiveRuleClient client;
  // The refusal is noted inside the block and reported after it, so the message opens when the
  // grid's controls are on again.
  bool refused = false;
  {
    // Loaded and captioned with the controls off: a view is built once.
    const checkout::TControlsOff quiet(FTarget.get());
    LoadPacket(FTarget.get(), FModal == TReceiveChangeModal::cRMRoom
                                  ? client.GetNotCheckOutRoomAddFlag(FCurShopID, QuotedID(id))
                                  : client.GetNotCheckOutHandBrandAddFlag(FCurShopID, QuotedID(id)));
    refused = FirstBillOnMemberCard(FTarget.get());
    // Also an empty list: its grid shows the captions, not the field names.
    if (!refused)
      ApplyReceptionCaptions(
          FTarget.get(),
          {QStringLiteral("F_FLAG"), QStringLiteral("F_ID"), QStringLiteral("F_DATETIME"),
           QStringLiteral("F_AMOUNT"), QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral("F_ROOMSHOWID")});
  }
  if (refused) {
    ReceptionInfo(QStringLiteral("不是招待卡不能转单~!"));
    // Reads again with the id -1 to replace the refused bills while the list keeps the shape of a
    // server answer.
    LoadPacket(FTarget.get(), FModal == TReceiveChangeModal::cRMRoom
                                  ? client.GetNotCheckOutRoomAddFlag(FCurShopID, QuotedID(QStringLiteral("-1")))
                                  : client.GetNotCheckOutHandBrandAddFlag(FCurShopID, QuotedID(QStringLiteral("-1"))));
    return false;
  }
  if (!FTarget->Active() || FTarget->RecordCount() == 0) {
    ReceptionInfo(QStringLiteral("【") + MsgCaption() + u':' + FTargetText + QStringLiteral("】没有接待信息 无法转入！请检查"));
    return false;
  }
  FTarget->First();
  FTarget->Edit();
  TransferF(FTarget.get(), "F_FLAG")->SetAsInteger(1);
  FTarget->Post();
  return true;
}

// Keeps at most one target bill ticked: ticking the current bill clears the others, and unticking
// leaves none. Transfer relies on this, as it takes the bill whose flag is 1 as the target.
void TReceiveTransfer::TickTarget(bool aTick) {
  if (!FTarget->Active() || FTarget->RecordCount() == 0) return;
  const QString current = TransferT(FTarget.get(), "F_ID");
  for (FTarget->First(); !FTarget->Eof(); FTarget->Next()) {
    const int flag = TransferT(FTarget.get(), "F_ID") == current && aTick ? 1 : 0;
    // Rows that already have the right flag are not edited, so no needless change is posted.
    if (TransferF(FTarget.get(), "F_FLAG")->AsInteger() == flag) continue;
    FTarget->Edit();
    TransferF(FTarget.get(), "F_FLAG")->SetAsInteger(flag);
    FTarget->Post();
  }
  // The loop ends past the last row, so the cursor is put back on the operator's bill.
  FTarget->Locate(QStringLiteral("F_ID"), Variant(current));
}

// Sets the flag of the current line alone. Add-ons and parents are not followed here; Transfer
// brings them together before the move.
void TReceiveTransfer::TickLine(bool aTick) {
  if (!FChoice->Active() || FChoice->RecordCount() == 0) return;
  FChoice->Edit();
  TransferF(FChoice.get(), "F_FLAG")->SetAsInteger(aTick ? 1 : 0);
  FChoice->Post();
}

// Works out up to which moment a timed item has been charged: the start minutes first, then whole
// steps, with a begun step counted in full. Started at 10:00 with 60 start minutes and a step of
// 30, at 11:40 it has run 100 minutes; 40 over makes two steps, so the charge reaches 12:00.
// Without a start time or with timing type 0, the answer is simply aNow.
TDateTime TReceiveTransfer::ChargedEnd(std::optional<TDateTime> aStart, int aStartMinutes, int aStep, int aTimingType,
                                       TDateTime aNow) {
  if (!aStart) return aNow;
  if (aTimingType == 0) return aNow;
  const TDateTime s = *aStart;
  // A start in the future gives the start itself, which keeps the minutes below from going
  // negative.
  if (aNow < s) return s;
  const qint64 m = (aNow.toMilliseconds() - s.toMilliseconds()) / 60000;
  if (m < aStartMinutes) return s.IncMinute(aStartMinutes);
  // Without a step the charge ends with the start minutes.
  if (aStep <= 0) return s.IncMinute(aStartMinutes);
  // Adding aStep - 1 before the integer division rounds up. Exactly 60 minutes gives (0 + 29) / 30
  // = 0 steps, while 61 gives (1 + 29) / 30 = 1.
  const qint64 k = (m - aStartMinutes + aStep - 1) / aStep;
  return s.IncMinute(int(aStartMinutes + k * aStep));
}

// Replaces a room charge by the goods item that fits the time it has run and recomputes its sums.
// Each failing case returns before Edit, so on false the line is untouched. The room is found
// through the line's F_RECEIVEID in FSource, so this must run while the line still belongs to its
// source bill.
bool TReceiveTransfer::RePriceRoomCharge(TClientDataSet* aLine) {
  const QString bill = TransferT(aLine, "F_RECEIVEID");
  const QString room = RowText(FSource.get(), QStringLiteral("F_ID"), Variant(bill), QStringLiteral("F_ROOMID"));
  if (room.isEmpty()) return false;
  const QString charge = RowText(FRooms.get(), QStringLiteral("F_ID"), Variant(room), QStringLiteral("F_ISCHARGE"));
  if (charge == u"0") return false;
  const QString type = RowText(FRooms.get(), QStringLiteral("F_ID"), Variant(room), QStringLiteral("F_ROOMTYPEID"));
  TField* start = aLine->FindField(QStringLiteral("F_STARTDATETIME"));
  // A line without a start time counts as having run 0 minutes.
  const qint64 m = start == nullptr || start->IsNull() ? 0 : (Now().toMilliseconds() - start->AsDateTime().toMilliseconds()) / 60000;
  QString goods, last;
  int matches = 0;
  if (FCostTypes->Active()) {
    TClientDataSet view;
    view.CloneCursor(FCostTypes.get(), true);
    for (view.First(); !view.Eof(); view.Next()) {
      if (TransferT(&view, "F_ROOMTYPEID") != type) continue;
      last = TransferT(&view, "F_GOODSID");
      // Both ends of a range belong to it. With ranges 0 to 60 and 60 to 120, minute 60 matches
      // twice, and an ambiguous rate is refused below.
      if (TransferF(&view, "F_STARTMINUTE")->AsInteger() <= m && m <= TransferF(&view, "F_ENDMINUTE")->AsInteger()) {
        goods = last;
        ++matches;
      }
    }
  }
  if (matches > 1) return false;
  // When no range fits, for instance because the room ran longer than the last one, the last
  // listed rate of the room type is used. A type without rates leaves goods empty and fails in the
  // next test.
  if (matches == 0) goods = last;
  TClientDataSet* g = CdsDSSM->cdsVGoods();
  if (goods.isEmpty() || !g->Active() || !g->Locate(QStringLiteral("F_ID"), Variant(goods))) return false;
  const Currency price = TransferF(g, "F_PRICE")->AsCurrency();
  const Currency amount = TransferF(aLine, "F_AMOUNT")->AsCurrency();
  const Currency cost = FieldText(g, QStringLiteral("F_COST")).isEmpty() ? Currency(0) : TransferF(g, "F_COST")->AsCurrency();
  aLine->Edit();
  TransferF(aLine, "F_GOODSID")->SetAsString(goods);
  // The line now carries the goods item's plain price, so its time marking and time member link
  // are cleared.
  TransferF(aLine, "F_ISTIME")->SetAsInteger(0);
  TransferF(aLine, "F_TIMEMEMBERID")->Clear();
  TransferF(aLine, "F_PRICE")->SetAsCurrency(price);
  TransferF(aLine, "F_OLDPRICE")->SetAsCurrency(price);
  if (g->FindField(QStringLiteral("F_CANREBATE"))) TransferF(aLine, "F_CANREBATE")->SetAsInteger(TransferF(g, "F_CANREBATE")->AsInteger());
  if (g->FindField(QStringLiteral("F_STATE"))) TransferF(aLine, "F_STATE")->SetAsString(TransferT(g, "F_STATE"));
  if (g->FindField(QStringLiteral("F_ISSTORAGE"))) TransferF(aLine, "F_ISSTORAGE")->SetAsInteger(TransferF(g, "F_ISSTORAGE")->AsInteger());
  // Unless the cost type is 元, the cost is a percentage of the price: price 200 with cost 15 gives
  // 30.
  TransferF(aLine, "F_COST")->SetAsCurrency(TransferT(g, "F_COSTTYPE") != u"元" ? price * cost / Currency(100) : cost);
  TransferF(aLine, "F_OLDSUM")->SetAsCurrency(amount * price);
  TransferF(aLine, "F_RECEIVABLESUM")->SetAsCurrency(amount * price);
  // The sum due applies the line's own rebate percentage and then the configured rounding: 1 x 200
  // at rebate 80 gives 160 before rounding.
  TransferF(aLine, "F_GATHERINGSUM")
      ->SetAsCurrency(RoundAmount(SystemParameter.PriceOddmentType, amount * price * TransferF(aLine, "F_REBATE")->AsCurrency() / Currency(100)));
  aLine->Post();
  return true;
}

// Carries out the whole move. The edits are first made in the local datasets, then confirmed by
// the operator, then saved in one call; states, notifications and the new bill follow only after a
// successful save. Refused, NothingToDo, Cancelled and SaveFailed all return before those later
// steps.
TReceiveTransfer::TResult TReceiveTransfer::Transfer(const TOptions& aOptions) {
  FNewReceiveID.clear();
  FIsOpenNewReceive = false;
  if (FIsShowOpenNewReceive)
    FIsOpenNewReceive = ReceptionAsk(QStringLiteral("需要保留原手牌使用状态吗?\r\n\r\n       是：保留    否：不保留"));
  // Add-on lines travel with their parents, and parents with their add-ons.
  if (FChoice->Active()) {
    // Every ticked line is reduced to its parent, or to itself when it has none, and all lines of
    // those families are then ticked. With parent A and add-ons B and C, ticking only B also
    // brings A and C. The set is complete before the second pass changes any tick.
    QSet<QString> ticked, parents;
    auto parentOf = [&](const QString& line) {
      return RowText(FLines.get(), QStringLiteral("F_ID"), Variant(line), QStringLiteral("F_GOODSPLUSPARENTID"));
    };
    for (FChoice->First(); !FChoice->Eof(); FChoice->Next())
      if (TransferF(FChoice.get(), "F_FLAG")->AsInteger() == 1) ticked << TransferT(FChoice.get(), "F_ID");
    for (const QString& l : ticked) {
      const QString p = parentOf(l);
      parents << (p.isEmpty() ? l : p);
    }
    for (FChoice->First(); !FChoice->Eof(); FChoice->Next()) {
      const QString id = TransferT(FChoice.get(), "F_ID");
      if (TransferF(FChoice.get(), "F_FLAG")->AsInteger() == 1) continue;
      if (parents.contains(id) || parents.contains(parentOf(id))) TickLine(true);
    }
  }
  FChangeLog->EmptyDataSet();
  // Entries are only gathered here during the loop and committed after the save, so a cancelled or
  // failed move commits none.
  TWexoLog upload;
  const QString target = RowText(FTarget.get(), QStringLiteral("F_FLAG"), Variant(1), QStringLiteral("F_ID"));
  if (TickedSourceIDs().isEmpty()) {
    ReceptionInfo(QStringLiteral("没有选择原") + MsgCaption() + QStringLiteral("中的接待单"));
    return TResult::Refused;
  }
  if (target.isEmpty()) {
    ReceptionInfo(QStringLiteral("没有选择 转入") + MsgCaption() + QStringLiteral("中的接待单"));
    return TResult::Refused;
  }
  if (!FLines->Active() || FLines->RecordCount() == 0) {
    ReceptionInfo(QStringLiteral("没有需要转消费项目！"));
    return TResult::Refused;
  }
  const QString targetRoom = RowText(FTarget.get(), QStringLiteral("F_ID"), Variant(target), QStringLiteral("F_ROOMID"));
  const QString targetTag = RowText(FTarget.get(), QStringLiteral("F_ID"), Variant(target), QStringLiteral("F_HANDBRANDID"));
  QString newRoom, newTag;
  // The new bill takes over the room and tag of the source only if a single bill is listed. With
  // several, both stay empty, as there is no one bill to take them from.
  if (FSource->RecordCount() == 1) {
    FSource->First();
    newRoom = TransferT(FSource.get(), "F_ROOMID");
    newTag = TransferT(FSource.get(), "F_HANDBRANDID");
  }
  // The log rows, the line ends and the new bill's start share this one moment.
  const TDateTime now = Now();
  std::optional<TDateTime> newStart;
  QStringList summary, emptied, sourceRooms, sourceTags;
  bool changed = false;
  for (FSource->First(); !FSource->Eof(); FSource->Next()) {
    if (TransferF(FSource.get(), "F_FLAG")->AsInteger() != 1) continue;
    const QString bill = TransferT(FSource.get(), "F_ID");
    if (!TransferT(FSource.get(), "F_ROOMID").isEmpty()) sourceRooms << TransferT(FSource.get(), "F_ROOMID");
    if (!TransferT(FSource.get(), "F_HANDBRANDID").isEmpty()) sourceTags << TransferT(FSource.get(), "F_HANDBRANDID");
    // The note kept on each moved line, such as "原接待单:R1 - 8/25" for bill R1 in room 8 with tag
    // 25. Its first words are also searched for below to recognise lines that came from another
    // bill.
    const QString turnNote = QStringLiteral("原接待单:") + bill + QStringLiteral(" - ") + GetRoomShowID(TransferT(FSource.get(), "F_ROOMID")) +
                             u'/' + GetHandBrandShowID(TransferT(FSource.get(), "F_HANDBRANDID"));
    QStringList billSummary;
    // Both flags are needed to call a bill emptied: it must have listed lines, and none of them
    // may stay behind.
    bool allTicked = true, hasRows = false;
    for (FChoice->First(); !FChoice->Eof(); FChoice->Next()) {
      if (TransferT(FChoice.get(), "F_RECEIVEID") != bill) continue;
      hasRows = true;
      if (TransferF(FChoice.get(), "F_FLAG")->AsInteger() != 1) {
        allTicked = false;
        continue;
      }
      const QString lineID = TransferT(FChoice.get(), "F_ID");
      QString priced;
      // The line's own sum, as re-priced when it was a running room charge.
      Currency sum = TransferF(FChoice.get(), "F_GATHERINGSUM")->AsCurrency();
      if (FLines->Locate(QStringLiteral("F_ID"), Variant(lineID))) {
        const QString goods = TransferT(FLines.get(), "F_GOODSID");
        // Taken before the line is edited, because finishing the line below fills in the end time
        // that this test looks at.
        const bool running = !HasEnd(FLines.get());
        if (FIsOpenNewReceive) {
          // Looks for the line that opened the visit: the check-in start item or, where a tag
          // minimum applies, an adult or child minimum line. A minimum line that was itself
          // transferred in, or one with a negative amount or sum, does not count.
          const bool start = goods == SystemParameter.CheckInStartGoods ||
                             (ShopParameter.HandBrandIsLeast &&
                              (goods == ShopParameter.HandBrandLeastGoodsID || goods == ShopParameter.ChildrenHandBrandLestGoodsID) &&
                              !TransferT(FLines.get(), "F_TURNREMARK").contains(QStringLiteral("原接待单")) &&
                              TransferF(FLines.get(), "F_AMOUNT")->AsCurrency() >= Currency(0) &&
                              TransferF(FLines.get(), "F_RECEIVABLESUM")->AsCurrency() >= Currency(0));
          if (start) {
            TClientDataSet* g = CdsDSSM->cdsVGoods();
            int startMinutes = 0, step = 0, timing = 0;
            if (g->Active() && g->Locate(QStringLiteral("F_ID"), Variant(goods))) {
              step = FieldText(g, QStringLiteral("F_TIMES")).isEmpty() ? 0 : TransferF(g, "F_TIMES")->AsInteger();
              timing = FieldText(g, QStringLiteral("F_TIMINGTYPE")).isEmpty() ? 0 : TransferF(g, "F_TIMINGTYPE")->AsInteger();
            }
            TField* s = FLines->FindField(QStringLiteral("F_STARTDATETIME"));
            std::optional<TDateTime> startAt;
            if (s && !s->IsNull()) startAt = s->AsDateTime();
            if (startAt)
              startMinutes = GetGoodsStartTimes(goods, startAt->FormatDateTime(QStringLiteral("hh:nn:ss")), CdsDSSM->cdsVGoods(),
                                                CdsDSSM->cdsGoodsTime());
            const bool counted = startMinutes > 0 && startAt && running;
            // The new bill starts where the old charge ends, so time already paid for is not
            // charged twice: with the charge reaching 12:00 at 11:40, it starts at 12:00. A
            // finished line or one without start minutes gives the present moment. If several such
            // lines move, the last one decides.
            newStart = counted ? ChargedEnd(startAt, startMinutes, step, timing, now) : now;
          }
        }
        FChangeLog->Append();
        TransferF(FChangeLog.get(), "F_ID")->SetAsString(GetNewStringIDByShop(ChangeLogIDKind));
        TransferF(FChangeLog.get(), "F_CONSUMEID")->SetAsString(lineID);
        TransferF(FChangeLog.get(), "F_DATETIME")->SetAsDateTime(now);
        TransferF(FChangeLog.get(), "F_SHOPID")->SetAsString(CurrentShopID);
        TransferF(FChangeLog.get(), "F_OLDRECEIVEID")->SetAsString(bill);
        TransferF(FChangeLog.get(), "F_NEWRECEIVEID")->SetAsString(target);
        TransferF(FChangeLog.get(), "F_TYPE")->SetAsString(QStringLiteral("转单"));
        TransferF(FChangeLog.get(), "F_USERNAME")->SetAsString(LoginUserName);
        FChangeLog->Post();
        // A running room charge is re-priced for the time it ran; when that
        // fails the line moves as it stands and the summary says so.
        if (SystemParameter.IsRoomCost && TransferF(FLines.get(), "F_ISROOMCOST")->AsInteger() == 1 && running &&
            TransferT(FLines.get(), "F_TURNREMARK").isEmpty() && !RePriceRoomCharge(FLines.get()))
          priced = QStringLiteral(" (房费未重新计价)");
        // Read again after the re-pricing, so the confirmation shows the sum that will really be
        // saved.
        sum = TransferF(FLines.get(), "F_GATHERINGSUM")->AsCurrency();
        FLines->Edit();
        TransferF(FLines.get(), "F_RECEIVEID")->SetAsString(target);
        TransferF(FLines.get(), "F_TURNREMARK")->SetAsString(turnNote);
        // Without this option a running line keeps running on the target bill.
        if (aOptions.finishLines && running) TransferF(FLines.get(), "F_ENDDATETIME")->SetAsDateTime(now);
        FLines->Post();
        // The technicians' rows carry the bill id as well, so each row of this line has to follow
        // it to the target.
        if (FWorkers->Active())
          for (FWorkers->First(); !FWorkers->Eof(); FWorkers->Next())
            if (TransferT(FWorkers.get(), "F_CONSUMEID") == lineID) {
              FWorkers->Edit();
              TransferF(FWorkers.get(), "F_RECEIVEID")->SetAsString(target);
              FWorkers->Post();
            }
        if (SystemParameter.IsDataUpLoad)
          upload.CreateDataUploadLog(QStringLiteral("T_CONSUME"), lineID, QStringLiteral("消费转单"),
                                     QStringLiteral("项目：") + TransferT(FChoice.get(), "F_GOODSNAME") + u' ' + turnNote +
                                         QStringLiteral(" 转入 接待单：") + target,
                                     QString(), QString(),
                                     {QString(), target, lineID, GetRoomShowID(targetRoom), GetHandBrandShowID(targetTag)},
                                     {bill, GetRoomShowID(TransferT(FSource.get(), "F_ROOMID"))});
        changed = true;
      }
      billSummary << u'[' + TransferT(FChoice.get(), "F_GOODSNAME") + QStringLiteral("  ￥") +
                         sum.toFixed(2) +
                         priced + u']';
    }
    if (billSummary.isEmpty()) continue;
    summary << QStringLiteral("接待单号: ") + bill + u'\r' + billSummary.join(u'\r');
    // A bill losing all its listed lines is passed to the save in the emptied list.
    if (allTicked && hasRows) {
      emptied << bill;
      QString emptiedNote;
      // No start item was among the moved lines, so the new bill begins now and the log entry
      // notes the special case. If no bill is emptied either, newStart stays unset and no new bill
      // is opened.
      if (FIsOpenNewReceive && !newStart) {
        newStart = now;
        emptiedNote = QStringLiteral(",特殊情况：转单项目里没有最低手牌项目.");
      }
      if (SystemParameter.IsDataUpLoad)
        upload.CreateDataUploadLog(
            QStringLiteral("T_RECEIVE"), bill, QStringLiteral("删单接待"),
            QStringLiteral("接待单：") + bill + QStringLiteral("【转入】新接待单：") + target +
                QStringLiteral(" 转单之后无任何消费信息,自动删除. 开新单状态:") +
                (FIsOpenNewReceive ? QStringLiteral("是") : QStringLiteral("否")) + QStringLiteral(",新单时间:") +
                (newStart ? newStart->toDateTimeString() : QString()) + QStringLiteral(",原手牌:") + FSourceText +
                QStringLiteral(",入手牌:") + FTargetText + emptiedNote,
            QString(), QString(), {QString(), bill});
    }
  }
  // Nothing was ticked on any chosen bill. The next test differs: lines were ticked, but none of
  // them was found in FLines.
  if (summary.isEmpty()) {
    ReceptionInfo(QStringLiteral("请选择要转的消费项目！ "));
    return TResult::Refused;
  }
  if (!changed) {
    ReceptionInfo(QStringLiteral("没有需要操作信息！ 将退出此次操作。"));
    return TResult::NothingToDo;
  }
  if (!ReceptionAsk(QStringLiteral("确定将\r") + summary.join(u'\r') + QStringLiteral("\r消费信息 转入 【") + MsgCaption() + u':' +
                    FTargetText + QStringLiteral(" 接待单:") + target + QStringLiteral("】吗？"))) {
    // The lines were already edited locally, so they are read again from the server to drop those
    // edits. This also ticks all lines again.
    LoadLines();
    return TResult::Cancelled;
  }
  int errors = 0;
  QString message;
  // The change log travels with the move: both are saved or neither. A lost
  // answer over a stored move goes on as stored.
  const Variant lines = FLines->ChangeCount() ? FLines->Delta() : Variant::Null();
  const Variant workers = FWorkers->Active() && FWorkers->ChangeCount() ? FWorkers->Delta() : Variant::Null();
  LostAnswer::Save(
      [&] {
        TConsumeRuleClient().SaveTurnData(lines, workers, FChangeLog->Delta(), QuotedFilterList(emptied), target, errors,
                                          message);
      },
      [&] { return ConsumeDeltasHeld(lines, workers); });
  // Any positive count, as well as -1, means the save failed. The message comes from the server
  // call through the reference parameter.
  if (errors > 0 || errors == -1) {
    ReceptionInfo(QStringLiteral("转") + MsgCaption() + QStringLiteral("时出现错误！请检查 ") + message);
    return TResult::SaveFailed;
  }
  // The saved changes become the base state, so a later Delta() does not contain them a second
  // time.
  FLines->MergeChangeLog();
  if (FWorkers->Active()) FWorkers->MergeChangeLog();
  FChangeLog->MergeChangeLog();
  TConsumeRuleClient().AsyncNotifyGenerateRoom(CurrentShopID);
  if (upload.Count() > 0) {
    try {
      upload.Commit();
    } catch (const std::exception&) {
      // The lines are moved; the upload log is no part of the move.
    }
  }
  TRoomRuleClient rooms;
  THandBrandRuleClient tags;
  // State updates come after the save because they concern rooms whose lines have now moved. The
  // follow-up work runs only if the server accepted the update.
  if (!sourceRooms.isEmpty() && rooms.UpdateStateByID(QuotedFilterList(sourceRooms), !aOptions.emptyRoom)) {
    TWexoBackgroundWorker::Schedule(1005);
    TWexoService::SendUpdateRoomStateToSmart(QuotedFilterList(sourceRooms));
    if (ShopParameter.IsDepurate) {
      // The scope receives the address of this pointer, so the pointer is declared first and
      // outlives it. The technicians of the moved lines are lent to the cash context for the
      // cleaning step.
      TClientDataSet* workers = FWorkers.get();
      TCashContext::TConsumeWorkerScope scope(FBill.Context(), &workers);
      FBill.Assist().SetRoomDepurateWithReceiveId(sourceRooms, TickedSourceIDs());
    }
  }
  if (!sourceTags.isEmpty()) tags.UpdateStateByID(QuotedFilterList(sourceTags));
  if (!targetRoom.isEmpty() && rooms.UpdateStateByID(QuotedID(targetRoom), false)) {
    rooms.AsyncNotifyGenerateRoom(CurrentShopID);
    TWexoService::SendUpdateRoomStateToSmart(QuotedID(targetRoom));
  }
  if (!targetTag.isEmpty()) tags.UpdateStateByID(QuotedID(targetTag));
  if (FIsOpenNewReceive && newStart) {
    // The move is already stored here. Without a cashier service, or if saving the new bill fails,
    // FNewReceiveID stays empty and the transfer still counts as done.
    if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) {
      QString id;
      if (cashier->AppendAndSaveReceive(newRoom, newTag, newStart->toDateTimeString(), id, QString())) FNewReceiveID = id;
    }
  }
  ReceptionInfo(QStringLiteral("转") + MsgCaption() + QStringLiteral("操作成功!"));
  return TResult::Done;
}

// Gives the caller its own copy of the ticked lines, including the add-ons and parents that
// Transfer ticked. The filter hides the unticked rows but does not remove them. If FChoice is
// closed, the returned dataset is closed too, not null.
std::unique_ptr<TClientDataSet> TReceiveTransfer::TicketLines() const {
  auto lines = std::make_unique<TClientDataSet>();
  if (!FChoice->Active()) return lines;
  lines->SetData(FChoice->Data());
  lines->MergeChangeLog();
  lines->SetFilter(QStringLiteral("F_FLAG = 1"));
  lines->SetFiltered(true);
  return lines;
}

// Loads the slip's layout and fills in its data. False means the layout file could not be loaded,
// and in that case no dataset or variable is set. The dataset and variable names must match those
// used in the layout.
bool TReceiveTransfer::LoadTicket(TReport& aReport, TClientDataSet* aLines) const {
  try {
    aReport.LoadFromFile(WexoAppPath() + QStringLiteral("Report/TurnReceive.frf"));
  } catch (const std::exception&) {
    return false;
  }
  aReport.BindDataSet(QStringLiteral("cdsConsumeTemp"), aLines);
  aReport.SetVariable(QStringLiteral("转单类别"), Variant(MsgCaption()));
  // The texts as the operator typed them are printed, so several sources appear in their slash
  // form, such as "101/102".
  aReport.SetVariable(QStringLiteral("转出"), Variant(FSourceText));
  aReport.SetVariable(QStringLiteral("转入"), Variant(FTargetText));
  return true;
}
