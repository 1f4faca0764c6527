/*
 * Keeps the rules for rooms, room types with their charging segments, and seats, working on
 * datasets that the caller passes in as plain pointers. For both records SetID comes first: it
 * loads the rows, or appends a fresh one when the id is empty. Save then checks the input, posts
 * pending edits and sends the change log through TRoomRuleClient. The log is merged only after the
 * server accepts it, so a refused save leaves the changes pending for another try.
 * CheckRoomSegments works on plain values from SegmentsOf, so the rules can be run without a
 * dataset.
 */
#include "admin/room_setup.h"

#include "admin/detail_rows.h"
#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

namespace {

constexpr int RoomNumberKind = 113;

// Both bounds count, so segments that share a minute clash there: with 0-60 and 60-120, minute 60
// gives 2, while with 0-59 and 60-120 it gives 1.
int Inside(const std::vector<TRoomSegment>& aSegments, int aMinute) {
  int n = 0;
  for (const TRoomSegment& s : aSegments)
    if (aMinute >= s.Start && aMinute <= s.End) ++n;
  return n;
}

}  // namespace

QString CheckRoomSegments(const std::vector<TRoomSegment>& aSegments) {
  if (aSegments.empty()) return QString();
  int zero = 0;
  for (const TRoomSegment& s : aSegments)
    if (s.Start == 0) ++zero;
  if (zero != 1) return SegmentZeroText;
  // Testing the bounds is enough to find any overlap, because when two segments overlap, one of
  // them starts inside the other. With 0-100 and 20-30, minute 20 lies in both and the set is
  // refused. Each bound lies in its own segment, hence 1 and not 0; the reversed case is tested
  // first because a reversed segment contains no minute.
  for (const TRoomSegment& s : aSegments)
    if (s.End < s.Start || Inside(aSegments, s.Start) != 1 || Inside(aSegments, s.End) != 1) return SegmentOverlapText;
  return QString();
}

std::vector<TRoomSegment> SegmentsOf(TClientDataSet* aSegments) {
  std::vector<TRoomSegment> out;
  // A closed dataset gives no segments, which CheckRoomSegments accepts.
  if (!aSegments->Active()) return out;
  TClientDataSet copy;
  // The clone walks the rows with its own cursor, so the current row of the caller's dataset, and
  // a grid showing it, stay put.
  copy.CloneCursor(aSegments, true);
  for (copy.First(); !copy.Eof(); copy.Next())
    out.push_back({copy.FieldByName(QStringLiteral("F_STARTMINUTE"))->AsInteger(),
                   copy.FieldByName(QStringLiteral("F_ENDMINUTE"))->AsInteger()});
  return out;
}

// ---- TRoomRecord ----

void TRoomRecord::SetID(const QString& aID, const QString& aRoomType) {
  FID = aID;
  FRoom->Close();
  {
    TRoomRuleClient client;
    // An empty id reads no room: the dataset keeps the table's fields.
    FRoom->SetData(client.GetByID(aID));
  }
  // From here on only a new room is handled. Its appended row stays in insert state, taking the
  // defaults and the user's input, until Save posts it.
  if (!aID.isEmpty()) return;
  FRoom->Append();
  auto set = [this](const char* aField, const QVariant& aValue) {
    // FindField returns null for a field the dataset lacks, and that default is skipped;
    // FieldByName would raise instead.
    if (TField* f = FRoom->FindField(QString::fromLatin1(aField))) f->SetAsVariant(Variant::fromQVariant(aValue));
  };
  set("F_STATE", QStringLiteral(u"空闲"));
  set("F_AMOUNT", 4);
  for (const char* flag : {"F_CHECKINAMOUNT", "F_ISCHARGE", "F_ISTAKE", "F_ISLEAST", "F_LEAST", "F_ISAUDIOMUTING",
                           "F_ISAUTOTEAREMIND", "F_ISCHECKOUTALL"})
    set(flag, 0);
  if (!CurrentShopID.isEmpty()) set("F_SHOPID", CurrentShopID);
  if (!aRoomType.isEmpty()) set("F_ROOMTYPEID", aRoomType);
}

QString TRoomRecord::RoomShop() const {
  // A closed dataset, a missing field and a blank value all end in CurrentShopID.
  const TField* shop = FRoom->Active() ? FRoom->FindField(QStringLiteral("F_SHOPID")) : nullptr;
  const QString id = shop ? shop->AsString().trimmed() : QString();
  return id.isEmpty() ? CurrentShopID : id;
}

TRoomRecord::TResult TRoomRecord::Save(QString& oText) {
  oText.clear();
  TField* showID = FRoom->FieldByName(QStringLiteral("F_SHOWID"));
  if (showID->AsString().trimmed().isEmpty()) {
    oText = QStringLiteral(u"房号不能为空！");
    return TResult::Refused;
  }
  // The id is drawn for the room's own shop, once: a refused save keeps it.
  TField* id = FRoom->FieldByName(QStringLiteral("F_ID"));
  if (FID.isEmpty() && id->AsString().isEmpty()) {
    const QString drawn = TAutoIDRuleClient().GetNewStringIDByShop(RoomNumberKind, RoomShop());
    // A row that was already posted is back in browse state, where a field can't be assigned.
    if (FRoom->State() == dsBrowse) FRoom->Edit();
    id->SetAsString(drawn);
  }
  // Posts the pending row, since an unposted edit would be missing from the change count and the
  // delta below.
  FRoom->CheckBrowseMode();
  const QString cut = LeftStrDBCS(showID->AsString(), 10);
  if (cut != showID->AsString()) {
    FRoom->Edit();
    showID->SetAsString(cut);
    FRoom->Post();
  }
  if (FRoom->ChangeCount() == 0) return TResult::Nothing;
  int errors = 0;
  QString message;
  TRoomRuleClient client;
  client.Save(FRoom->Delta(), errors, message);
  if (errors != 0) {
    oText = RoomSaveFailureText + message;
    return TResult::Refused;
  }
  // Empties the change log, so saving again without an edit returns Nothing and doesn't send the
  // same rows twice.
  FRoom->MergeChangeLog();
  client.AsyncNotifyGenerateRoom(RoomShop());
  return TResult::Saved;
}

bool SeatTaken(TClientDataSet* aSeats, const QString& aSeatID, const QString& aSeatName) {
  if (!aSeats->Active()) return false;
  TClientDataSet copy;
  copy.CloneCursor(aSeats, true);
  // One match is enough, by code or by name, and the comparison is exact: case and surrounding
  // blanks count.
  for (copy.First(); !copy.Eof(); copy.Next())
    if (copy.FieldByName(QStringLiteral("F_SEATID"))->AsString() == aSeatID ||
        copy.FieldByName(QStringLiteral("F_SEATSHOWID"))->AsString() == aSeatName)
      return true;
  return false;
}

// ---- TRoomTypeRecord ----

TRoomTypeRecord::TRoomTypeRecord(TClientDataSet* aType, TClientDataSet* aSegments)
    : FType(aType), FSegments(aSegments) {}

void TRoomTypeRecord::SetID(const QString& aID, const QString& aOrderIndex) {
  FID = aID;
  TRoomRuleClient client;
  FType->Close();
  FType->SetData(client.GetRoomTypeByID(aID));
  FSegments->Close();
  FSegments->SetData(client.GetRoomCostTypeByTypeID(CurrentShopID, aID));
  if (!aID.isEmpty()) return;
  FType->Append();
  FType->FieldByName(QStringLiteral("F_AVAILABLE"))->SetAsInteger(1);
  if (!aOrderIndex.isEmpty()) FType->FieldByName(QStringLiteral("F_ORDERINDEX"))->SetText(aOrderIndex);
}

void TRoomTypeRecord::SegmentAdded() {
  FSegments->FieldByName(QStringLiteral("F_ROOMTYPEID"))->SetAsString(FType->FieldByName(QStringLiteral("F_ID"))->AsString());
  if (!CurrentShopID.isEmpty()) FSegments->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  // Provisional negative numbers, -10000, then -9999 and so on, keep new rows apart until Save
  // assigns the numbers. SetID doesn't restart the counter.
  FSegments->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FDetailAutoID++);
}

QString TRoomTypeRecord::MinutesEntered(bool aStartChanged) {
  if (FSegments->State() == dsBrowse) return QString();
  TField* start = FSegments->FieldByName(QStringLiteral("F_STARTMINUTE"));
  TField* end = FSegments->FieldByName(QStringLiteral("F_ENDMINUTE"));
  QString refusal;
  if (aStartChanged) {
    // An end of 0 counts as not yet entered: a start of 120 proposes 180.
    if (end->AsInteger() == 0)
      end->SetAsInteger(start->AsInteger() + 60);
    else if (start->AsInteger() > end->AsInteger())
      refusal = QStringLiteral(u"开始时段必须小于结束时段！");
  } else if (end->AsInteger() < start->AsInteger()) {
    refusal = QStringLiteral(u"结束时段不能小于开始时段");
  }
  // Cancel drops everything typed in the row since its edit began, and a row just inserted
  // disappears.
  if (!refusal.isEmpty()) FSegments->Cancel();
  return refusal;
}

TRoomTypeRecord::TResult TRoomTypeRecord::Save(QString& oText) {
  oText.clear();
  const QString id = FType->FieldByName(QStringLiteral("F_ID"))->AsString().trimmed();
  if (id.isEmpty()) {
    oText = QStringLiteral(u"请输入类型编号！");
    return TResult::Refused;
  }
  if (FType->FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed().isEmpty()) {
    oText = QStringLiteral(u"请输入类型名称！");
    return TResult::Refused;
  }
  FType->CheckBrowseMode();
  // A segment row left without an item is dropped.
  DropBlankDetailRow(FSegments, QStringLiteral("F_GOODSID"));
  // Comes after the blank row is dropped, so that row isn't posted, and before the check, which
  // should see the last edit.
  FSegments->CheckBrowseMode();
  if (FSegments->Active() && !FSegments->IsEmpty()) {
    oText = CheckRoomSegments(SegmentsOf(FSegments));
    if (!oText.isEmpty()) return TResult::Refused;
    // SegmentAdded copied the type's id as it stood then, perhaps still empty or changed since, so
    // the final trimmed id is stamped here.
    StampDetailKey(FSegments, QStringLiteral("F_ROOMTYPEID"), id);
    AssignAutoIDs(FSegments, 51, 1);
  }
  const bool types = FType->ChangeCount() > 0;
  const bool segments = FSegments->Active() && FSegments->ChangeCount() > 0;
  if (!types && !segments) return TResult::Nothing;
  int errors = 0;
  QString message;
  // Either dataset may have changed alone; the unchanged one is passed as null.
  TRoomRuleClient().SaveRoomType(types ? FType->Delta() : Variant::Null(), segments ? FSegments->Delta() : Variant::Null(),
                                 errors, message);
  if (errors > 0 || errors == -1) {
    oText = RoomTypeSaveFailureText + message;
    return TResult::Refused;
  }
  FType->MergeChangeLog();
  if (FSegments->Active()) FSegments->MergeChangeLog();
  return TResult::Saved;
}
