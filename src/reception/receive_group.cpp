/*
 * Gathers open bills of rooms and hand tags in one in-memory list and gives the ticked ones a
 * common group number. AddReceive appends to the list, so it can be called once per room or tag
 * before anything is saved. CreateNewJoinID reads the same rows to propose a number, and Save
 * sends the ids of the ticked rows to the receive service. F_FLAG is the link between them: what
 * counts is its value at the moment Save reads it.
 */
#include "reception/receive_group.h"

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "reception/receive_records.h"

namespace {
// Drives both the list's columns and the copying in AddReceive, so a name added here is created
// and filled together. The constructor makes a new name a string column unless it gets its own
// case there, as F_DATETIME and F_AMOUNT have. F_FLAG stays out because it belongs to this list
// and not to the fetched bills.
const char* const Copied[] = {"F_ID", "F_DATETIME", "F_AMOUNT", "F_ROOMID", "F_HANDBRANDID", "F_ROOMSHOWID",
                              "F_HANDBRANDSHOWID", "F_SHOPID", "F_JOINID"};
}

TReceiveGroup::TReceiveGroup() : FList(std::make_unique<TClientDataSet>()) {
  FList->FieldDefs().Add(QStringLiteral("F_FLAG"), ftInteger);
  for (const char* f : Copied)
    FList->FieldDefs().Add(QString::fromLatin1(f), QByteArray(f) == "F_DATETIME" ? ftDateTime
                                                   : QByteArray(f) == "F_AMOUNT" ? ftInteger
                                                                                 : ftString);
  FList->CreateDataSet();
  FList->FieldByName(QStringLiteral("F_FLAG"))->SetDisplayLabel(QStringLiteral("选择"));
  FList->FieldByName(QStringLiteral("F_ID"))->SetDisplayLabel(QStringLiteral("单号"));
  FList->FieldByName(QStringLiteral("F_DATETIME"))->SetDisplayLabel(QStringLiteral("接待时间"));
  FList->FieldByName(QStringLiteral("F_DATETIME"))->DisplayFormat = QStringLiteral("hh:nn");
  FList->FieldByName(QStringLiteral("F_AMOUNT"))->SetDisplayLabel(QStringLiteral("人数"));
  FList->FieldByName(QStringLiteral("F_ROOMSHOWID"))->SetDisplayLabel(QStringLiteral("房间"));
  FList->FieldByName(QStringLiteral("F_HANDBRANDSHOWID"))->SetDisplayLabel(QStringLiteral("手牌"));
  FList->FieldByName(QStringLiteral("F_JOINID"))->SetDisplayLabel(QStringLiteral("原团体"));
  // The ids are hidden but still needed: AddReceive looks up the shown room and tag numbers by
  // them.
  for (const char* f : {"F_ROOMID", "F_HANDBRANDID", "F_SHOPID"}) FList->FieldByName(QString::fromLatin1(f))->Visible = false;
}

TReceiveGroup::~TReceiveGroup() = default;

void TReceiveGroup::AddReceive(const QString& aID, int aModel) {
  TReceiveRuleClient client;
  const Variant packet = aModel == 1 ? client.GetNotCheckOutRoom(CurrentShopID, aID)
                                     : client.GetNotCheckOutHandBrand(CurrentShopID, aID);
  // A room or tag without open bills leaves the list as it was.
  if (packet.isEmptyOrNull()) return;
  TClientDataSet bills;
  bills.SetData(packet);
  for (bills.First(); !bills.Eof(); bills.Next()) {
    FList->Append();
    FList->FieldByName(QStringLiteral("F_FLAG"))->SetAsInteger(1);
    for (const char* f : Copied) {
      const QString name = QString::fromLatin1(f);
      // A column the fetched packet lacks is skipped and stays null in the new row.
      if (TField* from = bills.FindField(name)) FList->FieldByName(name)->SetAsVariant(from->AsVariant());
    }
    // Lists without shown numbers take them from the shared lists.
    auto show = [&](const char* target, const char* key, bool room) {
      TField* t = FList->FieldByName(QString::fromLatin1(target));
      if (!t->AsString().isEmpty()) return;
      const QString id = FList->FieldByName(QString::fromLatin1(key))->AsString();
      if (!id.isEmpty()) t->SetAsString(room ? GetRoomShowID(id) : GetHandBrandShowID(id));
    };
    // Must run after the copy loop, which supplies the keys, and before Post, while the row can
    // still be written. A shown number that came with the bill is kept.
    show("F_ROOMSHOWID", "F_ROOMID", true);
    show("F_HANDBRANDSHOWID", "F_HANDBRANDID", false);
    FList->Post();
  }
  FList->First();
}

QString TReceiveGroup::CreateNewJoinID(const QString& aID) const {
  TClientDataSet view;
  // The clone has its own cursor, so the walk does not move the current row of the list on
  // display.
  view.CloneCursor(FList.get(), true);
  for (view.First(); !view.Eof(); view.Next()) {
    // Ticks play no part here: the first nonblank number wins even from an unticked row. Rows
    // holding "", "G7" and "G9" give "G7".
    const QString join = view.FieldByName(QStringLiteral("F_JOINID"))->AsString().trimmed();
    if (!join.isEmpty()) return join;
  }
  if (ShopParameter.EnableAutoJoinID) return TAutoIDRuleClient().GetNewJoinID(CurrentShopID);
  return aID;
}

QStringList TReceiveGroup::TickedIDList() const {
  QStringList ids;
  TClientDataSet view;
  view.CloneCursor(FList.get(), true);
  for (view.First(); !view.Eof(); view.Next())
    if (view.FieldByName(QStringLiteral("F_FLAG"))->AsInteger() == 1) ids << view.FieldByName(QStringLiteral("F_ID"))->AsString();
  return ids;
}

// Save takes an empty text from here to mean that no bill is ticked.
QString TReceiveGroup::TickedIDs() const { return QuotedFilterList(TickedIDList()); }

TReceiveGroup::TSaveResult TReceiveGroup::Save(const QString& aJoinID) {
  if (aJoinID.trimmed().isEmpty()) return TSaveResult::NoJoinID;
  const QString ids = TickedIDs();
  if (ids.isEmpty()) return TSaveResult::NoneTicked;
  const QString join = aJoinID.trimmed();
  // One upload row per bill, sent only when the group is saved; a refused
  // save leaves none behind for the next try.
  TWexoLog upload;
  if (SystemParameter.IsDataUpLoad)
    for (const QString& bill : TickedIDList())
      upload.CreateDataUploadLog(QStringLiteral("T_RECEIVE"), bill, QStringLiteral("组团体"),
                                 QStringLiteral("房态组团：") + join, QString(), QString(), {QString(), bill});
  if (!TReceiveRuleClient().UpdateJoinIDByReceiveIDs(ids, join, CurrentShopID)) return TSaveResult::Failed;
  if (upload.Count() > 0) {
    // By now the service has accepted the group number, so a failing upload log must not turn the
    // result into Failed.
    try {
      upload.Commit();
    } catch (const std::exception&) {
      // The group stands; the upload log is no part of it.
    }
  }
  return TSaveResult::Done;
}

QString TReceiveGroup::ResultText(TSaveResult r) {
  switch (r) {
    case TSaveResult::NoJoinID: return QStringLiteral("请输入团体号！");
    case TSaveResult::NoneTicked: return QStringLiteral("请选择要组团的接待单！");
    case TSaveResult::Done: return QStringLiteral("组团成功！");
    case TSaveResult::Failed: return QStringLiteral("组团失败！");
  }
  return QString();
}
