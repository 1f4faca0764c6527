/*
 * Edits the current bill directly in the session's dataset and decides whether the result may be
 * posted. The setters put the row in edit only when a value really changes, CheckAndPost validates
 * and posts it, and Cancel restores it. Two baselines are in play: Original gives a field's value
 * before its unsaved changes, while the FOpen members hold the row as it stood at construction or
 * at the last successful CheckAndPost. The tag rules compare with the first, the room note, the
 * bill id check and Cancel with the second.
 */
#include "reception/receive_info_edit.h"

#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "reception/receive_merge.h"
#include "reception/receive_records.h"
#include "reception/reception_messages.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

const QString kID = QStringLiteral("F_ID");
const QString kRoom = QStringLiteral("F_ROOMID");
const QString kRoomShow = QStringLiteral("F_ROOMSHOWID");
const QString kTag = QStringLiteral("F_HANDBRANDID");
const QString kTagShow = QStringLiteral("F_HANDBRANDSHOWID");
const QString kJoin = QStringLiteral("F_JOINID");
const QString kRemark = QStringLiteral("F_REMARK");

// The fields the window edits, for a cancel.
const char* const EditedFields[] = {"F_ID",       "F_HANDBRANDID",   "F_HANDBRANDSHOWID", "F_ROOMID",     "F_ROOMSHOWID",
                                    "F_JOINID",   "F_AMOUNT",        "F_PersonAmount",    "F_MALEAMOUNT", "F_FEMALEAMOUNT",
                                    "F_MEMORANDUM", "F_SINGELHANDID", "F_REMARK"};

// Insert counts as editing too, so EditRow leaves a row that is still being entered in its insert
// state.
bool Editing(const TClientDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

void EditRow(TClientDataSet* ds) {
  if (!Editing(ds)) ds->Edit();
}

// The one row of a tag packet, or null when there is none.
bool FirstTag(const Variant& aPacket, TClientDataSet& oTag) {
  // False covers both an empty packet and a packet without rows; oTag can be read only after true.
  if (aPacket.isEmptyOrNull()) return false;
  oTag.SetData(aPacket);
  return oTag.Active() && oTag.RecordCount() > 0;
}

// The tag joins the shop's tag list when the list lacks it.
void JoinTagList(const Variant& aPacket, const QString& aTagID) {
  TClientDataSet* tags = CdsDSSM->cdsHandBrand();
  if (tags->Active() && !LookupValue(tags, kID, Variant(aTagID), kID).isEmptyOrNull()) return;
  if (tags->Active()) tags->MergeChangeLog();
  AppendRowsUnlogged(tags, aPacket);
}

}  // namespace

TReceiveInfoEdit::TReceiveInfoEdit(TBillSession& aBill) : FBill(aBill) {
  // Without a bill the open values stay empty, and the setters, GenerateJoinID and Cancel then do
  // nothing.
  if (!HasBill()) return;
  FOpenReceiveID = Text(kID);
  FOpenRoomID = Text(kRoom);
  FOpenRoomShowID = RoomShowID(FOpenRoomID);
  // Fields missing from the dataset are not recorded, so Cancel can later use FieldByName on each
  // recorded name.
  for (const char* name : EditedFields)
    if (TField* f = Bill()->FindField(QString::fromLatin1(name))) FOpenValues.emplace_back(f->FieldName(), f->AsVariant());
}

TClientDataSet* TReceiveInfoEdit::Bill() const { return FBill.cdsReceive; }

bool TReceiveInfoEdit::HasBill() const {
  TClientDataSet* ds = Bill();
  // A row being inserted counts even while the record count is still 0.
  return ds != nullptr && ds->Active() && (ds->RecordCount() > 0 || ds->State() == dsInsert);
}

bool TReceiveInfoEdit::IsNewBill() const {
  // Covers a row still being entered as well as one already posted but not yet saved.
  return HasBill() && (Bill()->State() == dsInsert || Bill()->UpdateStatus() == usInserted);
}

bool TReceiveInfoEdit::IsCardMode() { return ShopParameter.IsUseRURMode; }

QString TReceiveInfoEdit::PersonField() {
  return ShopParameter.IsUseInputPersonAmountFlow ? QStringLiteral("F_PersonAmount") : QStringLiteral("F_AMOUNT");
}

QString TReceiveInfoEdit::Text(const QString& aField) const { return HasBill() ? FieldText(Bill(), aField) : QString(); }

int TReceiveInfoEdit::Count(const QString& aField) const {
  TField* f = HasBill() ? Bill()->FindField(aField) : nullptr;
  return f == nullptr || f->IsNull() ? 0 : f->AsInteger();
}

// Derived from the head count in use, not read from F_FEMALEAMOUNT: 5 heads with 2 men give 3.
int TReceiveInfoEdit::FemaleCount() const { return Count(PersonField()) - Count(QStringLiteral("F_MALEAMOUNT")); }

void TReceiveInfoEdit::SetText(const QString& aField, const QString& aValue) {
  TField* f = HasBill() ? Bill()->FindField(aField) : nullptr;
  // An unchanged value returns before EditRow, so merely leaving a box does not put the row in
  // edit.
  if (f == nullptr || f->AsString() == aValue) return;
  EditRow(Bill());
  f->SetAsString(aValue);
}

void TReceiveInfoEdit::SetCount(const QString& aField, int aValue) {
  TField* f = HasBill() ? Bill()->FindField(aField) : nullptr;
  // Null differs from 0 here although Count reads both as 0: setting 0 on a null field does write
  // it.
  if (f == nullptr || (!f->IsNull() && f->AsInteger() == aValue)) return;
  EditRow(Bill());
  f->SetAsInteger(aValue);
}

void TReceiveInfoEdit::SetRoom(const QString& aRoomID) {
  if (!HasBill() || Text(kRoom) == aRoomID) return;
  EditRow(Bill());
  // No room is stored as null, not as an empty string, and the shown number is cleared with it.
  Bill()->FieldByName(kRoom)->SetAsVariant(aRoomID.isEmpty() ? Variant::Null() : Variant(aRoomID));
  if (TField* show = Bill()->FindField(kRoomShow))
    show->SetAsVariant(aRoomID.isEmpty() ? Variant::Null() : Variant(RoomShowID(aRoomID)));
}

void TReceiveInfoEdit::SetHandBrand(const QString& aHandBrandID) {
  if (!HasBill() || Text(kTag) == aHandBrandID) return;
  EditRow(Bill());
  Bill()->FieldByName(kTag)->SetAsVariant(aHandBrandID.isEmpty() ? Variant::Null() : Variant(aHandBrandID));
  if (TField* show = Bill()->FindField(kTagShow)) {
    // The shown number comes from the shop's tag list alone. A tag missing there would get a null
    // number, which is why ResolveHandBrandText calls JoinTagList before it calls this method.
    const Variant shown = LookupValue(CdsDSSM->cdsHandBrand(), kID, Variant(aHandBrandID), QStringLiteral("F_SHOWID"));
    show->SetAsVariant(aHandBrandID.isEmpty() ? Variant::Null() : shown);
  }
}

QString TReceiveInfoEdit::ResolveHandBrandText(const QString& aText) {
  // Full-width input is converted first, so digits typed through a Chinese input method match as
  // well.
  const QString text = ToHalfWidth(aText).trimmed();
  if (text.isEmpty()) return QString();
  QString id, shown;
  if (IsCardMode()) {
    // Only a tag bound to a consumption card (or a hidden one) is taken.
    const Variant packet = THandBrandRuleClient().GetByShowID(text, CurrentShopID);
    TClientDataSet tag;
    // The card is demanded only when F_ISHIDE is exactly "0". With "0" and no card the tag is
    // refused; with "1" and no card it is taken.
    if (!FirstTag(packet, tag) ||
        (FieldText(&tag, QStringLiteral("F_ISHIDE")) == u"0" && FieldText(&tag, QStringLiteral("F_BindExpenseCardID")).isEmpty())) {
      ReceptionInfo(QStringLiteral("手牌[") + text + QStringLiteral("]未绑定消费卡,不允许消费!"));
      return QString();
    }
    id = FieldText(&tag, kID);
    shown = FieldText(&tag, QStringLiteral("F_SHOWID"));
    JoinTagList(packet, id);
  } else {
    TClientDataSet* tags = CdsDSSM->cdsHandBrand();
    // Outside card mode the local list is tried first, and the service is asked only when the list
    // has no match. Card mode goes to the service each time.
    id = FindHandBrandID(tags, CurrentShopID, text, THandBrandOrder::IDChipShow);
    if (!id.isEmpty()) {
      shown = LookupValue(tags, kID, Variant(id), QStringLiteral("F_SHOWID")).toString();
    } else {
      const Variant packet = THandBrandRuleClient().GetByShowID(text, CurrentShopID);
      TClientDataSet tag;
      if (!FirstTag(packet, tag)) return QString();
      id = FieldText(&tag, kID);
      shown = FieldText(&tag, QStringLiteral("F_SHOWID"));
      JoinTagList(packet, id);
    }
  }
  SetHandBrand(id);
  return shown;
}

QString TReceiveInfoEdit::GenerateJoinID() {
  if (!HasBill()) return QString();
  // An existing group number is returned unchanged, so pressing the button again does not use up
  // another number.
  if (!Text(kJoin).isEmpty()) return Text(kJoin);
  const QString join = TAutoIDRuleClient().GetNewJoinID(CurrentShopID);
  if (join.isEmpty()) return QString();
  EditRow(Bill());
  Bill()->FieldByName(kJoin)->SetAsString(join);
  // Posting also posts whatever other edits were pending in the row. The dataset's own Cancel can
  // no longer undo them, and FOpenValues exists for that case.
  Bill()->Post();
  return join;
}

Variant TReceiveInfoEdit::Original(const QString& aField) const {
  // Uses the bill without a check, so callers must have passed HasBill first, as CheckAndPost
  // does.
  TField* f = Bill()->FindField(aField);
  return f == nullptr ? Variant::Null() : f->OldValue();
}

QString TReceiveInfoEdit::RoomShowID(const QString& aRoomID) const {
  if (aRoomID.isEmpty()) return QString();
  const Variant shown = LookupValue(CdsDSSM->cdsRoom(), kID, Variant(aRoomID), QStringLiteral("F_SHOWID"));
  if (!shown.isEmptyOrNull()) return shown.toString();
  // A room the shop's list lacks: the bill's own column.
  return Text(kRoom) == aRoomID ? Text(kRoomShow) : QString();
}

void TReceiveInfoEdit::SetNullWhenEmpty(const QString& aField, const QString& aShowField) {
  TField* f = Bill()->FindField(aField);
  // Acts only on blank text that is not null, such as "  "; a real value or an existing null
  // leaves the row untouched.
  if (f == nullptr || f->IsNull() || !f->AsString().trimmed().isEmpty()) return;
  EditRow(Bill());
  f->Clear();
  if (TField* show = Bill()->FindField(aShowField)) show->Clear();
}

QString TReceiveInfoEdit::RoomChangeNote(const QString& aOldShowID, const QString& aNewShowID) {
  return QStringLiteral(" 换房间  【") + aOldShowID + QStringLiteral("】->【") + aNewShowID + QStringLiteral("】");
}

bool TReceiveInfoEdit::CheckAndPost(TReceiveInfoField& oFocus) {
  oFocus = TReceiveInfoField::None;
  // Shows the reason, names the box to focus and yields false, so a check can return its result
  // directly.
  const auto refuse = [&oFocus](const QString& aText, TReceiveInfoField aField) {
    ReceptionInfo(aText);
    oFocus = aField;
    return false;
  };
  if (!HasBill() || Text(kID).trimmed().isEmpty()) return refuse(QStringLiteral("单号不能为空,请检查!"), TReceiveInfoField::ReceiveID);
  TClientDataSet* bill = Bill();
  const QString originalTag = Original(kTag).isEmptyOrNull() ? QString() : Original(kTag).toString();
  if (Editing(bill)) {
    const QString originalRoom = Original(kRoom).isEmptyOrNull() ? QString() : Original(kRoom).toString();
    // Only removing a tag that the bill had before is refused; a bill that never had one may stay
    // without. The room rule below works the same way.
    if (!ShopParameter.IsAllowSetHandBrandNull && !originalTag.isEmpty() && Text(kTag).trimmed().isEmpty())
      return refuse(QStringLiteral("手牌不允许修改为空,请检查!"), TReceiveInfoField::HandBrand);
    if (!ShopParameter.IsAllowSetRoomNull && !originalRoom.isEmpty() && Text(kRoom).trimmed().isEmpty())
      return refuse(QStringLiteral("房号不允许修改为空,请检查!"), TReceiveInfoField::Room);
    if (IsCardMode() && !IsNewBill() && Text(kTag) != originalTag)
      return refuse(QStringLiteral("消费卡模式下手牌不允许修改,请检查!"), TReceiveInfoField::HandBrand);
  }
  // Must precede the tag check below: a tag of mere spaces would otherwise count as a new tag and
  // be looked up.
  SetNullWhenEmpty(kTag, kTagShow);
  SetNullWhenEmpty(kRoom, kRoomShow);

  const QString tag = Text(kTag);
  // Only a changed tag is checked, so confirming a bill again does not test it against its own
  // tag.
  if (!tag.isEmpty() && tag != originalTag) {
    if (!IsHandBrandHandedOut(CdsDSSM->cdsHandBrand(), tag, ShopParameter.EnableHandBrandActivate))
      return refuse(QStringLiteral("手牌 未发牌！"), TReceiveInfoField::HandBrand);
    QString message;
    if (!THandBrandRuleClient().CheckHandBrand(CurrentShopID, Text(kID), tag, message)) {
      // In consumption-card mode the bill may share the tag (联房).
      const bool share = IsCardMode() && AppMessageBox(QStringLiteral("该手牌已经登记过,是否进行联房操作?"), AppCaption,
                                                       MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::NO;
      if (!share) {
        // The refused tag is taken off the bill, so the next attempt does not carry it along.
        SetHandBrand(QString());
        return refuse(message, TReceiveInfoField::HandBrand);
      }
    }
  }
  const QString id = Text(kID);
  // The service is asked only when the bill id was changed since the opening; the bill would
  // otherwise find itself.
  if (id != FOpenReceiveID) {
    TClientDataSet existing;
    const Variant packet = TReceiveRuleClient().GetByID(id);
    if (!packet.isEmptyOrNull()) existing.SetData(packet);
    if (existing.Active() && existing.RecordCount() > 0)
      return refuse(QStringLiteral("您输入的接待单已经存在,请检查!"), TReceiveInfoField::ReceiveID);
  }
  // The room change note last, so that a refused check never leaves one
  // behind to be written again on the next try.
  const QString room = Text(kRoom);
  // A bill that had no room at the opening gets no note. Moving from 101 to 205 with the remark
  // "VIP" gives "VIP 换房间  【101】->【205】".
  if (room != FOpenRoomID && !FOpenRoomID.isEmpty()) {
    EditRow(bill);
    bill->FieldByName(kRemark)->SetAsString(Text(kRemark) + RoomChangeNote(FOpenRoomShowID, RoomShowID(room)));
  }
  if (Editing(bill)) bill->Post();
  // The editing now starts from the posted row.
  FOpenReceiveID = id;
  FOpenRoomID = room;
  FOpenRoomShowID = RoomShowID(room);
  FOpenValues.clear();
  for (const char* name : EditedFields)
    if (TField* f = bill->FindField(QString::fromLatin1(name))) FOpenValues.emplace_back(f->FieldName(), f->AsVariant());
  return true;
}

void TReceiveInfoEdit::Cancel() {
  if (!HasBill()) return;
  TClientDataSet* bill = Bill();
  // First drops edits not yet posted; the comparison below then finds what was posted since the
  // baseline.
  if (bill->State() == dsEdit) bill->Cancel();
  // A row still being inserted stays as it is.
  if (bill->State() != dsBrowse) return;
  // What "生成" posted goes back too.
  bool differs = false;
  for (const auto& [name, value] : FOpenValues)
    if (!(bill->FieldByName(name)->AsVariant() == value)) differs = true;
  // An unchanged row is left alone, so cancelling does not add a needless edit and post.
  if (!differs) return;
  bill->Edit();
  for (const auto& [name, value] : FOpenValues) {
    TField* f = bill->FieldByName(name);
    // Calculated and lookup fields get their values from the dataset and are not written.
    if (!f->Calculated() && !f->Lookup()) f->SetAsVariant(value);
  }
  bill->Post();
}
