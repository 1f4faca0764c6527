/*
 * Splits chosen consumption lines off open bills into a new bill. Search collects bills in
 * FReceive, and LoadLines fetches their lines into FConsume and FConsumeWorker and builds
 * FConsumeTemp, the list the user ticks. PrepareNewReceive sets up the one row of FNewReceive,
 * which the setters then edit. Disconnect asks, runs CheckBeforeSplit and calls Split, which moves
 * the ticked lines, saves all pending changes in one packet and then updates logs, room and hand
 * tag states and the ticket. Those pending changes live in the datasets' change logs, so where
 * MergeChangeLog is called matters.
 */
#include "checkout/disconnect_receive.h"

#include <QSet>
#include <algorithm>

#include "checkout/checkout_rows.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/get_save_all_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

constexpr int NewReceiveIDKind = 27;
constexpr int ChangeLogIDKind = 154;
// The kinds of the open-bill search.
constexpr int ByRoom = 1, ByHandBrand = 2, ByJoin = 3, ByReceive = 4;

// Stands in F_ID of the new bill until Split draws a real number; CheckBeforeSplit skips its
// duplicate check while it is there.
const QString NewMark = QStringLiteral(u"新增");

QString S(const char* f) { return QString::fromLatin1(f); }

// Closing first means that an empty packet leaves the dataset closed instead of showing old rows.
// Callers test Active() for this reason.
void LoadPacket(TClientDataSet* ds, const Variant& packet) {
  ds->Close();
  if (!packet.isEmptyOrNull()) ds->SetData(packet);
}

// A row's values copied by name into the current row of another dataset.
void CopyRow(TClientDataSet* from, TClientDataSet* to) {
  for (TField* f : from->FieldList()) {
    // Only stored fields are copied; calculated and lookup fields are left out on both sides, and
    // so is a field the target does not have.
    if (f->FieldKind() != fkData) continue;
    if (TField* t = to->FindField(f->FieldName()); t && t->FieldKind() == fkData) t->SetAsVariant(f->AsVariant());
  }
}

// The row of a list whose field equals the text, by the first field that
// matches.
bool FindBy(TClientDataSet* ds, std::initializer_list<const char*> aFields, const QString& aText) {
  if (!HasRow(ds)) return false;
  // The order of aFields decides when a text fits different rows: with F_ID first, a tag whose id
  // is 8 wins over a tag whose shown number is 8. A hit leaves the list on that row, and callers
  // read the id from it.
  for (const char* f : aFields)
    if (ds->FindField(S(f)) && LocateText(ds, S(f), aText)) return true;
  return false;
}

}  // namespace

TDisconnectReceive::TDisconnectReceive()
    : FReceive(std::make_unique<TClientDataSet>(QStringLiteral("cdsReceive"))),
      FConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      FConsumeWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeWorker"))),
      FConsumeTemp(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeTemp"))),
      FNewReceive(std::make_unique<TClientDataSet>(QStringLiteral("cdsNewReceive"))),
      FRoom(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoom"))),
      FHandBrand(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandBrand"))),
      FConsumeChangeLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeChangeLog"))) {
  // An empty shop id is used for a single-store chain, and it goes into the list, bill and hand
  // tag calls below alike.
  FCurShopID = SystemParameter.IsSingelStoreChain ? QString() : CurrentShopID;
  // The default prints directly. It is a replaceable function, and Split checks it for null before
  // the call.
  PrintTicket = [](TReport& aReport, int aCopies) { aReport.Print(aCopies); };
  // Both lists are loaded up front because the searches and the setters for the new bill look up
  // typed texts in them without asking the server again.
  LoadPacket(FHandBrand.get(), THandBrandRuleClient().GetByShopIDForSearch(FCurShopID));
  LoadPacket(FRoom.get(), TRoomRuleClient().GetByShopID(FCurShopID));
  struct TCol {
    const char* name;
    TFieldType type;
    const char* label;
  };
  const TCol cols[] = {{"F_FLAG", ftInteger, "选择"}, {"F_ID", ftWideString, "消费编号"},
                        {"F_RECEIVEID", ftWideString, "接待单号"}, {"F_GOODSNAME", ftWideString, "项目"},
                        {"F_AMOUNT", ftCurrency, "数量"}, {"F_PRICE", ftCurrency, "单价"},
                        {"F_GATHERINGSUM", ftCurrency, "金额"}, {"F_WORKERDEDUCT", ftWideString, "技师"},
                        {"F_ISPRESENT", ftInteger, "赠送"}, {"F_RoomID", ftWideString, "房号"},
                        {"F_HandBrandID", ftWideString, "手牌"}, {"F_REMARK", ftWideString, "备注"},
                        {"F_STARTDATETIME", ftDateTime, "开始时间"}, {"F_ENDDATETIME", ftDateTime, "结束时间"},
                        {"F_ISPRIOR", ftInteger, "预结"}};
  // Only text columns take a length; the other types get 0.
  for (const TCol& c : cols) FConsumeTemp->FieldDefs().Add(S(c.name), c.type, c.type == ftWideString ? 200 : 0);
  FConsumeTemp->CreateDataSet();
  for (const TCol& c : cols) FConsumeTemp->FieldByName(S(c.name))->SetDisplayLabel(QString::fromUtf8(c.label));
  // These handlers change the shown text only. The stored values stay a number and a date, so
  // Split can still test and copy them.
  FConsumeTemp->FieldByName(S("F_ISPRESENT"))->OnGetText = [](TField* f, QString& text, bool) {
    text = f->AsInteger() == 1 ? QStringLiteral(u"√") : QString();
  };
  for (const char* f : {"F_STARTDATETIME", "F_ENDDATETIME"})
    FConsumeTemp->FieldByName(S(f))->OnGetText = [](TField* field, QString& text, bool) {
      text = field->IsNull() ? QString() : field->AsDateTime().FormatDateTime(QStringLiteral("hh:nn"));
    };
  // The bill list starts empty with the columns of an open bill.
  LoadPacket(FReceive.get(), TReceiveRuleClient().GetByID(QString()));
}

TDisconnectReceive::~TDisconnectReceive() = default;

// Takes the value the window was opened with, searches for its bills and then prepares the new
// bill. PrepareNewReceive must come last, since it copies from the bill found, and it runs for an
// empty value too, so that there is a new bill to edit.
void TDisconnectReceive::SetHandBrandAndRoomId(const QString& aValue, std::optional<TDisconnectSearch> aKind) {
  FHandBrandAndRoomId = aValue;
  if (!aValue.isEmpty() && aKind) {
    Search(*aKind, aValue);
  } else if (!aValue.isEmpty()) {
    // The board gives a room's or hand tag's id: a hand tag first, then a room.
    if (FindBy(FHandBrand.get(), {"F_ID", "F_CARDID", "F_SHOWID"}, aValue))
      Search(TDisconnectSearch::HandBrand, aValue);
    else
      Search(TDisconnectSearch::Room, aValue);
  }
  PrepareNewReceive();
}

// Adds the open bills that match to FReceive, so repeated searches gather bills from several rooms
// or tags. It returns false for an empty text or an unknown room or tag; true means that the
// search ran, even when it found no bill.
bool TDisconnectReceive::Search(TDisconnectSearch aKind, const QString& aText) {
  const QString text = aText.trimmed();
  if (text.isEmpty()) return false;
  QString value;
  int kind = 0;
  switch (aKind) {
    case TDisconnectSearch::HandBrand:
      if (!HasRow(FHandBrand.get())) {
        AppInfo(QStringLiteral(u"当前店内没有设置手牌信息，请检查！\r可尝试重新下载数据再进行操作。"));
        return false;
      }
      if (!FindBy(FHandBrand.get(), {"F_ID", "F_CARDID", "F_SHOWID"}, text)) {
        AppInfo(QStringLiteral(u"【手牌:") + text + QStringLiteral(u"】不存在请检查！"));
        return false;
      }
      // The user may have typed a card or shown number, but the server is asked by id, read from
      // the row FindBy stopped on.
      value = Str(FHandBrand.get(), S("F_ID"));
      kind = ByHandBrand;
      break;
    case TDisconnectSearch::Room:
      if (!HasRow(FRoom.get())) {
        AppInfo(QStringLiteral(u"当前店内没有设置房间信息，请检查！\r可尝试重新下载数据再进行操作。"));
        return false;
      }
      if (!FindBy(FRoom.get(), {"F_SHOWID", "F_ID"}, text)) {
        AppInfo(QStringLiteral(u"【房间:") + text + QStringLiteral(u"】不存在请检查！"));
        return false;
      }
      value = Str(FRoom.get(), S("F_ID"));
      kind = ByRoom;
      break;
    case TDisconnectSearch::Receive:
      value = text;
      kind = ByReceive;
      break;
    case TDisconnectSearch::Join:
      value = text;
      kind = ByJoin;
      break;
  }
  TClientDataSet found;
  LoadPacket(&found, TReceiveRuleClient().GetNotCheckOutByPriorType(FCurShopID, value, kind));
  if (found.Active()) {
    if (!FReceive->Active()) {
      FReceive->SetData(found.Data());
      // Loading and then emptying takes over the columns without the rows; the loop below adds
      // them one by one with its duplicate check.
      FReceive->EmptyDataSet();
    }
    for (found.First(); !found.Eof(); found.Next()) {
      // A bill already in the list is skipped. Searching a room and then the hand tag of the same
      // bill therefore lists it once.
      if (LocateText(FReceive.get(), S("F_ID"), Str(&found, S("F_ID")))) continue;
      FReceive->Append();
      CopyRow(&found, FReceive.get());
      FReceive->Post();
    }
    // The appended rows stop counting as inserts, so the list holds bills as loaded and not as
    // changes.
    FReceive->MergeChangeLog();
  }
  LoadLines();
  return true;
}

void TDisconnectReceive::RemoveCurrentBill() {
  if (!HasRow(FReceive.get())) return;
  // The line lists are not touched here; they follow the bills only when LoadLines runs again.
  FReceive->Delete();
  FReceive->MergeChangeLog();
}

// Rebuilds the line lists for all bills in FReceive. FConsume keeps the server's rows, whose
// changes are saved later, while FConsumeTemp is a copy for display and ticking. Since it is
// emptied first and each line gets F_FLAG 0, earlier ticks are lost.
void TDisconnectReceive::LoadLines() {
  FConsumeTemp->EmptyDataSet();
  QStringList ids;
  if (HasRow(FReceive.get())) {
    TClientDataSet bills;
    // Walking a clone leaves the user's current bill selected in FReceive.
    bills.CloneCursor(FReceive.get(), true);
    for (bills.First(); !bills.Eof(); bills.Next()) ids << Str(&bills, S("F_ID"));
  }
  if (ids.isEmpty()) {
    // With no bills the line datasets are closed, not just emptied, and CheckBeforeSplit then
    // refuses with its message about missing lines.
    FConsume->Close();
    FConsumeWorker->Close();
    return;
  }
  // The server binds every id of the list.
  const QString list = ids.join(u',');
  TConsumeRuleClient client;
  LoadPacket(FConsume.get(), client.GetInReceiveID(list));
  LoadPacket(FConsumeWorker.get(), client.GetConsumeWorkerInRecieveID(list));
  if (!FConsume->Active()) return;
  for (FConsume->First(); !FConsume->Eof(); FConsume->Next()) {
    FConsumeTemp->Append();
    Set(FConsumeTemp.get(), S("F_FLAG"), 0);
    for (const char* f : {"F_ID", "F_RECEIVEID", "F_AMOUNT", "F_PRICE", "F_GATHERINGSUM", "F_WORKERDEDUCT", "F_ISPRESENT",
                          "F_REMARK", "F_STARTDATETIME", "F_ENDDATETIME", "F_ISPRIOR"})
      if (TField* from = FConsume->FindField(S(f)); from && !from->IsNull())
        FConsumeTemp->FieldByName(S(f))->SetAsVariant(from->AsVariant());
    const QString goods = Str(FConsume.get(), S("F_GOODSID"));
    // The name comes from the row if it has that column, else from the goods lookup; if it is
    // still empty the item's id is shown.
    const QString name = FConsume->FindField(S("F_GOODSNAME")) ? Str(FConsume.get(), S("F_GOODSNAME")) : GetGoodsName(goods);
    Set(FConsumeTemp.get(), S("F_GOODSNAME"), name.isEmpty() ? goods : name);
    const QString bill = Str(FConsume.get(), S("F_RECEIVEID"));
    TClientDataSet bills;
    bills.CloneCursor(FReceive.get(), true);
    // Room and hand tag are stored on the bill, not on the line, so they are read through the
    // line's bill id.
    if (LocateText(&bills, S("F_ID"), bill)) {
      Set(FConsumeTemp.get(), S("F_RoomID"), Str(&bills, S("F_ROOMSHOWID")));
      Set(FConsumeTemp.get(), S("F_HandBrandID"), Str(&bills, S("F_HANDBRANDSHOWID")));
    }
    FConsumeTemp->Post();
  }
  FConsumeTemp->MergeChangeLog();
  FConsumeTemp->First();
}

// Builds the new bill as a single appended row with defaults. The row is posted but its change log
// is not merged: it must stay an insert, because Split sends it as a delta and CheckBeforeSplit
// tests for usInserted.
void TDisconnectReceive::PrepareNewReceive() {
  TClientDataSet* n = FNewReceive.get();
  LoadPacket(n, TReceiveRuleClient().GetByID(QString()));
  if (!n->Active()) return;
  n->EmptyDataSet();
  n->Append();
  Set(n, S("F_DATETIME"), Now());
  Set(n, S("F_USERID"), LoginUserName);
  if (!CurrentShopID.isEmpty()) Set(n, S("F_SHOPID"), CurrentShopID);
  Set(n, S("F_ID"), NewMark);
  SetIfHas(n, S("F_AMOUNT"), 1);
  SetIfHas(n, S("F_MALEAMOUNT"), 0);
  SetIfHas(n, S("F_EARNEST"), Currency());
  SetIfHas(n, S("F_ISSTROKECARD"), 0);
  // Date, user, shop and room are taken over only from a single source bill. With two or more
  // there is no one bill to copy from, and the defaults stand.
  if (HasRow(FReceive.get()) && FReceive->RecordCount() == 1) {
    FReceive->First();
    Set(n, S("F_DATETIME"), FReceive->FieldByName(S("F_DATETIME"))->AsVariant());
    Set(n, S("F_USERID"), Str(FReceive.get(), S("F_USERID")));
    if (!Str(FReceive.get(), S("F_SHOPID")).isEmpty()) Set(n, S("F_SHOPID"), Str(FReceive.get(), S("F_SHOPID")));
    if (!Str(FReceive.get(), S("F_ROOMID")).isEmpty()) {
      Set(n, S("F_ROOMID"), Str(FReceive.get(), S("F_ROOMID")));
      SetIfHas(n, S("F_ROOMSHOWID"), Str(FReceive.get(), S("F_ROOMSHOWID")));
    }
  }
  n->Post();
}

void TDisconnectReceive::SetAmount(int aAmount) {
  TClientDataSet* n = FNewReceive.get();
  if (!HasRow(n)) return;
  // The bill has at least one guest, and the male count is cut to fit. With 5 males, setting 3
  // gives 3 males and 0 females; setting 0 gives a total of 1.
  const int amount = aAmount > 0 ? aAmount : 1;
  const int male = std::min(Int(n, S("F_MALEAMOUNT")), amount);
  EnsureEdit(n);
  Set(n, S("F_AMOUNT"), amount);
  Set(n, S("F_MALEAMOUNT"), male);
  SetIfHas(n, S("F_FEMALEAMOUNT"), amount - male);
  n->Post();
}

void TDisconnectReceive::SetMaleAmount(int aMaleAmount) {
  TClientDataSet* n = FNewReceive.get();
  if (!HasRow(n)) return;
  const int male = std::max(aMaleAmount, 0);
  // Here the total gives way instead: with a total of 2, setting 3 males raises it to 3 and leaves
  // 0 females, so the female count never goes below 0.
  const int amount = std::max(Int(n, S("F_AMOUNT")), male);
  EnsureEdit(n);
  Set(n, S("F_MALEAMOUNT"), male);
  Set(n, S("F_AMOUNT"), amount);
  SetIfHas(n, S("F_FEMALEAMOUNT"), amount - male);
  n->Post();
}

bool TDisconnectReceive::SetNewHandBrand(const QString& aText) {
  const QString text = aText.trimmed();
  QString id;
  if (!text.isEmpty()) {
    // Typed text is tried as the shown number first, while Search tries the id first.
    if (!FindBy(FHandBrand.get(), {"F_SHOWID", "F_CARDID", "F_ID"}, text)) {
      AppInfo(QStringLiteral(u"【手牌:") + text + QStringLiteral(u"】不存在请检查！"));
      return false;
    }
    id = Str(FHandBrand.get(), S("F_ID"));
  }
  SetNewField(S("F_HANDBRANDID"), id);
  // An empty text clears both fields. Otherwise the shown number comes from the row FindBy left
  // current, so nothing may move FHandBrand in between.
  SetNewField(S("F_HANDBRANDSHOWID"), id.isEmpty() ? QString() : Str(FHandBrand.get(), S("F_SHOWID")));
  return true;
}

bool TDisconnectReceive::SetNewRoom(const QString& aText) {
  const QString text = aText.trimmed();
  QString id;
  if (!text.isEmpty()) {
    if (!FindBy(FRoom.get(), {"F_SHOWID", "F_ID"}, text)) {
      AppInfo(QStringLiteral(u"【房间:") + text + QStringLiteral(u"】不存在请检查！"));
      return false;
    }
    id = Str(FRoom.get(), S("F_ID"));
  }
  SetNewField(S("F_ROOMID"), id);
  SetNewField(S("F_ROOMSHOWID"), id.isEmpty() ? QString() : Str(FRoom.get(), S("F_SHOWID")));
  return true;
}

void TDisconnectReceive::SetNewField(const QString& aField, const QString& aValue) {
  TClientDataSet* n = FNewReceive.get();
  if (!HasRow(n) || !n->FindField(aField)) return;
  EnsureEdit(n);
  // An empty value is stored as null, so a cleared tag or room is saved as none and not as an
  // empty id.
  Set(n, aField, aValue.isEmpty() ? Variant::Null() : Variant(aValue));
  n->Post();
}

void TDisconnectReceive::Tick(const QString& aConsumeID, bool aTick) {
  // Locating moves the current row of FConsumeTemp, so this must not be called from a loop that
  // walks that dataset.
  if (!LocateText(FConsumeTemp.get(), S("F_ID"), aConsumeID)) return;
  FConsumeTemp->Edit();
  Set(FConsumeTemp.get(), S("F_FLAG"), aTick ? 1 : 0);
  FConsumeTemp->Post();
}

// Returns the reason against the split, or an empty text when it may go on. It is not a pure test:
// a refused hand tag is also taken off the new bill.
QString TDisconnectReceive::CheckBeforeSplit() {
  if (!HasRow(FReceive.get())) return QStringLiteral(u"没有接待信息");
  if (!HasRow(FConsume.get())) return QStringLiteral(u"没有需要转消费项目！");
  TClientDataSet* n = FNewReceive.get();
  if (!HasRow(n) || Str(n, S("F_ID")).trimmed().isEmpty()) return QStringLiteral(u"单号不能为空,请检查!");
  // In this mode a bill opened with a card can be split only when the card's type is marked
  // special. The card is read from the current bill of FReceive.
  if (ShopParameter.IsUseRURMode) {
    const QString card = Str(FReceive.get(), S("F_ExpenseCardID"));
    if (!card.isEmpty()) {
      // Starts as an error, so a call that does not set it is not mistaken for a member found.
      int errors = 1;
      Variant member;
      try {
        member = TExpenseCardRuleClient().GetClientByCardId(card, errors);
      } catch (const std::exception& e) {
        // Without the card's member the split is not allowed.
        TWexoLogger::Error(QStringLiteral("GetClientByCardId: ") + QString::fromUtf8(e.what()));
        return QString::fromUtf8(e.what());
      }
      if (errors == 0 && !member.isEmptyOrNull()) {
        TClientDataSet client;
        client.SetData(member);
        const QString cardType = Str(&client, S("F_CARDTYPEID"));
        TClientDataSet* types = CdsDSSM->cdsVCardType();
        const Variant special = HasRow(types) ? types->Lookup(S("F_ID"), Variant(cardType), S("F_IsSpecialCard")) : Variant();
        if (special.isEmptyOrNull() || special.toInt() != 1) return QStringLiteral(u"非招待卡不能拆单,请检查!");
      }
    }
  }
  const QString tag = Str(n, S("F_HANDBRANDID"));
  if (!tag.isEmpty()) {
    QString message;
    if (!THandBrandRuleClient().CheckHandBrand(FCurShopID, Str(n, S("F_ID")), tag, message)) {
      // The refused tag is cleared, so the next try goes on without it unless the user enters
      // another.
      EnsureEdit(n);
      Set(n, S("F_HANDBRANDID"), Variant::Null());
      n->Post();
      return message.isEmpty() ? QStringLiteral(u"手牌不可用") : message;
    }
  }
  const QString id = Str(n, S("F_ID"));
  // Only a row not saved before, with an id of its own, can clash. That includes the number Split
  // drew for an earlier try whose save failed, because it stays in the row.
  if (id != NewMark && n->UpdateStatus() == usInserted) {
    TClientDataSet existing;
    LoadPacket(&existing, TReceiveRuleClient().GetByID(id));
    if (HasRow(&existing)) return QStringLiteral(u"您输入的接待单已经存在,请检查!");
  }
  return QString();
}

TDisconnectReceive::TResult TDisconnectReceive::Disconnect(int aCopies, bool aPrint) {
  if (AppMessageBox(QStringLiteral(u"确定要拆单操作吗？"), AppCaption, MB::YESNO | MB::DEFBUTTON2 | MB::ICONQUESTION) !=
      ID::YES)
    return TResult::NotAsked;
  // The checks run after the user has agreed, and a refusal shows its reason before any line is
  // touched.
  const QString refusal = CheckBeforeSplit();
  if (!refusal.isEmpty()) {
    AppInfo(refusal);
    return TResult::Refused;
  }
  TResult result = TResult::Refused;
  try {
    result = Split(aCopies, aPrint);
  } catch (...) {
    // Split can leave a filter on the tick list, set for the ticket, or on the workers when it
    // fails midway. Both are cleared on either way out, since a filter left on would hide rows
    // from the next action; the exception itself goes on to the caller.
    ClearFilter(FConsumeTemp.get());
    if (FConsumeWorker->Active()) ClearFilter(FConsumeWorker.get());
    throw;
  }
  ClearFilter(FConsumeTemp.get());
  if (FConsumeWorker->Active()) ClearFilter(FConsumeWorker.get());
  return result;
}

// Keeps a main line and its add-on together. An add-on, known by a filled F_GOODSPLUSPARENTID,
// brings its parent. If line A is ticked and line B names A as its parent, B is ticked as well.
void TDisconnectReceive::TickAddOns() {
  TClientDataSet* temp = FConsumeTemp.get();
  TClientDataSet lines;
  lines.CloneCursor(FConsume.get(), true);
  auto parentOf = [&](const QString& aLine) {
    return LocateText(&lines, S("F_ID"), aLine) ? Str(&lines, S("F_GOODSPLUSPARENTID")) : QString();
  };
  QStringList ticked;
  for (temp->First(); !temp->Eof(); temp->Next())
    if (Int(temp, S("F_FLAG")) == 1) ticked << Str(temp, S("F_ID"));
  // The extra lines are gathered first and ticked at the end, so only lines that were ticked on
  // entry bring others with them.
  QStringList more;
  for (const QString& line : ticked) {
    const QString parent = parentOf(line);
    if (!parent.isEmpty()) {
      more << parent;
      continue;
    }
    // A main line takes its first add-on with it.
    for (lines.First(); !lines.Eof(); lines.Next())
      if (Str(&lines, S("F_GOODSPLUSPARENTID")) == line) {
        more << Str(&lines, S("F_ID"));
        break;
      }
  }
  for (const QString& line : more) Tick(line, true);
}

// Moves the ticked lines to the new bill and saves. Up to consume.Save all changes are local and
// are cancelled if it fails; after it the split stands, and trouble with the logs or the ticket is
// only reported or logged.
TDisconnectReceive::TResult TDisconnectReceive::Split(int aCopies, bool aPrint) {
  TickAddOns();
  TClientDataSet* temp = FConsumeTemp.get();
  // Lines already settled in advance (F_ISPRIOR not 0) stay on their bill even when ticked.
  // PrepareTicket filters by the same two conditions, so change both together.
  QStringList taken;
  for (temp->First(); !temp->Eof(); temp->Next())
    if (Int(temp, S("F_FLAG")) == 1 && Int(temp, S("F_ISPRIOR")) == 0) taken << Str(temp, S("F_ID"));
  if (taken.isEmpty()) {
    AppInfo(QStringLiteral(u"请选则拆单的项目！"));
    return TResult::Refused;
  }
  TClientDataSet* n = FNewReceive.get();
  // The number is drawn only now, so a refused or cancelled split uses none up. After a failed
  // save the row keeps it, and the next try takes the same number.
  if (Str(n, S("F_ID")) == NewMark) {
    EnsureEdit(n);
    Set(n, S("F_ID"), GetNewStringIDByShop(NewReceiveIDKind));
    n->Post();
  }
  const QString newID = Str(n, S("F_ID"));
  TClientDataSet* log = FConsumeChangeLog.get();
  // The log table is built on the first split and only emptied on later ones.
  if (!log->Active()) {
    log->Close();
    log->FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_CONSUMEID", "F_SHOPID", "F_OLDRECEIVEID", "F_NEWRECEIVEID", "F_TYPE", "F_USERNAME"})
      log->FieldDefs().Add(S(f), ftWideString, 100);
    log->FieldDefs().Add(S("F_DATETIME"), ftDateTime);
    log->CreateDataSet();
  }
  log->EmptyDataSet();
  QStringList rooms, tags;
  FMoved.clear();
  TClientDataSet bills;
  // A cursor of its own finds each line's old bill without moving the current row of FReceive.
  bills.CloneCursor(FReceive.get(), true);
  for (const QString& line : taken) {
    if (!LocateText(FConsume.get(), S("F_ID"), line)) continue;
    // The old bill must be read before F_RECEIVEID is overwritten below, as both the log and the
    // room and tag lists need it.
    const QString oldBill = Str(FConsume.get(), S("F_RECEIVEID"));
    log->Append();
    Set(log, S("F_ID"), GetNewStringIDByShop(ChangeLogIDKind));
    Set(log, S("F_CONSUMEID"), line);
    Set(log, S("F_DATETIME"), Now());
    Set(log, S("F_SHOPID"), CurrentShopID);
    Set(log, S("F_OLDRECEIVEID"), oldBill);
    Set(log, S("F_NEWRECEIVEID"), newID);
    Set(log, S("F_TYPE"), QStringLiteral(u"拆单"));
    Set(log, S("F_USERNAME"), LoginUserName);
    log->Post();
    if (LocateText(&bills, S("F_ID"), oldBill)) {
      const QString room = Str(&bills, S("F_ROOMID")), tag = Str(&bills, S("F_HANDBRANDID"));
      // Several lines often share a bill, so each room and tag is listed once: three lines from
      // one room give one entry.
      if (!room.isEmpty() && !rooms.contains(room)) rooms << room;
      if (!tag.isEmpty() && !tags.contains(tag)) tags << tag;
    }
    FConsume->Edit();
    Set(FConsume.get(), S("F_RECEIVEID"), newID);
    FConsume->Post();
    if (FConsumeWorker->Active()) {
      SetFilterOn(FConsumeWorker.get(), S("F_CONSUMEID = ") + Quoted(line));
      // The line's workers must move with it, or they would still point to the old bill. The loop
      // goes by bookmarks, so it does not depend on the cursor's place after each Post.
      for (const TBookmark& b : Rows(FConsumeWorker.get())) {
        FConsumeWorker->GotoBookmark(b);
        FConsumeWorker->Edit();
        Set(FConsumeWorker.get(), S("F_RECEIVEID"), newID);
        FConsumeWorker->Post();
      }
      ClearFilter(FConsumeWorker.get());
    }
    FMoved << line;
  }
  // The deltas are taken before any merge, since MergeChangeLog empties them. An unchanged dataset
  // gives null, meaning nothing to save for that table.
  const Variant lineDelta = FConsume->ChangeCount() > 0 ? FConsume->Delta() : Variant::Null();
  const Variant workerDelta =
      FConsumeWorker->Active() && FConsumeWorker->ChangeCount() > 0 ? FConsumeWorker->Delta() : Variant::Null();
  const Variant receiveDelta = n->ChangeCount() > 0 ? n->Delta() : Variant::Null();
  // A save needs the new bill's row and at least one moved line or worker row.
  if ((lineDelta.isNull() && workerDelta.isNull()) || receiveDelta.isNull()) {
    AppInfo(QStringLiteral(u"没有需要操作信息！ 将退出此次操作。"));
    return TResult::NothingToDo;
  }
  const Variant null = Variant::Null();
  // GetConsume takes its tables by position, so the null arguments hold the places of tables this
  // split does not change.
  const Variant packet =
      TGetSaveAllRule::GetConsume(lineDelta, workerDelta, null, null, receiveDelta, null, null, null, null, null, null, null);
  int errors = 0;
  QString message;
  TConsumeRuleClient consume;
  consume.Save(packet, errors, message, true);
  if (errors != 0) {
    // The lines go back to their bills, so that another try records them
    // from where they are.
    FConsume->CancelUpdates();
    if (FConsumeWorker->Active()) FConsumeWorker->CancelUpdates();
    log->EmptyDataSet();
    FMoved.clear();
    AppInfo(QStringLiteral(u"拆单失败请检查！") + message, MB::ICONERROR);
    return TResult::SaveFailed;
  }
  int logErrors = 0;
  QString logMessage;
  // The log is saved in a call of its own after the split, so an error here is shown but does not
  // undo the moved lines.
  consume.SaveConsumeChangeLog(log->Delta(), logErrors, logMessage);
  if (logErrors != 0)
    AppInfo(QStringLiteral(u"拆单明细记录保存失败:") + logMessage);
  else
    log->MergeChangeLog();
  if (SystemParameter.IsDataUpLoad) {
    // The rows as they stood before the split: their change logs are
    // merged only below.
    try {
      TWexoLogAnalysis analysis;
      analysis.SetOperating(QStringLiteral(u"【拆单操作】"));
      analysis.SetcdsReceive(n->Data(), QString());
      analysis.SetcdsConsume(FConsume->Data(), QString());
      if (FConsumeWorker->Active()) analysis.SetcdsConsumeWorker(FConsumeWorker->Data(), QString());
      analysis.AnalyseLog(packet, {QStringLiteral("T_RECEIVE"), QStringLiteral("T_CONSUME"), QStringLiteral("T_CONSUMEWORKER")});
    } catch (const std::exception& e) {
      // The split is saved; the change log's rows are not part of it.
      TWexoLogger::Error(QStringLiteral("TWexoLogAnalysis: ") + QString::fromUtf8(e.what()));
    }
  }
  // The server now has these changes. Merging makes the new bill ids the base state, so a later
  // split does not send them again.
  FConsume->MergeChangeLog();
  if (FConsumeWorker->Active()) FConsumeWorker->MergeChangeLog();
  n->MergeChangeLog();
  QStringList ownRooms = rooms, ownTags = tags;
  // The rooms and tags of the old bills are updated first. The new bill's own follow only if not
  // yet covered: with old rooms R1 and R2 and new room R2, the second call has no room left to do.
  UpdateStates(rooms, tags);
  const QString newRoom = Str(n, S("F_ROOMID")), newTag = Str(n, S("F_HANDBRANDID"));
  UpdateStates(!newRoom.isEmpty() && !ownRooms.contains(newRoom) ? QStringList{newRoom} : QStringList(),
               !newTag.isEmpty() && !ownTags.contains(newTag) ? QStringList{newTag} : QStringList());
  if (aPrint) {
    try {
      TReport report;
      PrepareTicket(report);
      // At least one copy is printed, even for a count of 0 or less.
      if (PrintTicket) PrintTicket(report, std::max(aCopies, 1));
    } catch (const std::exception& e) {
      TWexoLogger::Error(QString::fromUtf8(e.what()));
      AppInfo(QStringLiteral(u"打印转单票据出错，请检查打印机是否正确！"));
    }
  }
  AppInfo(QStringLiteral(u"拆单操作成功!"));
  return TResult::Done;
}

// Has the server update the states of the listed rooms and tags; an empty list skips its part. The
// board and the smart service are told about rooms only when the server's update returned true.
void TDisconnectReceive::UpdateStates(const QStringList& aRooms, const QStringList& aTags) {
  if (!aRooms.isEmpty()) {
    const QString list = aRooms.join(u',');
    if (TRoomRuleClient().UpdateStateByID(list, false)) {
      TRoomRuleClient().AsyncNotifyGenerateRoom(CurrentShopID);
      TWexoService::SendUpdateRoomStateToSmart(list);
    }
  }
  if (!aTags.isEmpty()) THandBrandRuleClient().UpdateStateByID(aTags.join(u','));
}

void TDisconnectReceive::PrepareTicket(TReport& aReport) {
  aReport.LoadFromFile(WexoAppPath() + QStringLiteral("Report/DisconnectReceive.frf"));
  // Limits the ticket to the lines that were moved. The report reads the dataset while it prints,
  // so the filter stays on here and Disconnect clears it afterwards.
  SetFilterOn(FConsumeTemp.get(), S("F_FLAG = 1 and F_ISPRIOR = 0"));
  aReport.BindDataSet(QStringLiteral("cdsNewReceive"), FNewReceive.get());
  aReport.BindDataSet(QStringLiteral("cdsConsumeTemp"), FConsumeTemp.get());
  SetReportShopInfo(aReport);
}
