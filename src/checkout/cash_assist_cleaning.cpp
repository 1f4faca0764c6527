// TCashAssistBehavior: room cleaning after a checkout: a cleaning job on
// the server for each freed room, announced by voice and on the call bell,
// and the rooms' cleaning items put on the bill.
#include <QMap>
#include <algorithm>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/cleaning_dispatch.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

constexpr int DepurateKind = 65;

// The technicians of the window's worker list, as the numbers shown.
QString CleaningWorkerIDs(const TCashContext& aContext) {
  TClientDataSet* workers = aContext.ConsumeWorker();
  if (!workers || !workers->Active()) return QString();
  QStringList ids;
  for (const TBookmark& row : Rows(workers)) {
    workers->GotoBookmark(row);
    ids << GetWorkerIDByArchivesID(Str(workers, F("F_WORKERID")));
  }
  return ids.join(u',');
}

// Records one cleaning job (with the clock counts when given) and
// announces it.
void RecordCleaning(const TCashContext& aContext, const QString& roomID, const std::vector<TReceptionClockCount>& counts) {
  TCleaningRoom room;
  room.RoomID = roomID;
  room.ShopID = CurrentShopID;
  {
    TAutoIDRuleClient ids;
    room.AutoID = ids.GetNewStringIDByShop(DepurateKind, CurrentShopID);
  }
  room.WorkerIDs = CleaningWorkerIDs(aContext);
  room.ClockCounts = counts;
  {
    TDepurateRuleClient depurate;
    DispatchRoomCleaning(depurate, room);
  }
  TWexoService::PlayVoice(SpeakOption.Depurate, QString(), GetRoomShowID(roomID), QString(), QString(), true);
  TWexoService::SendXunLingRemindData(roomID, QStringLiteral(u"结账打扫"), QStringLiteral("F"), 0);
}

int IntOf(TClientDataSet* ds, const char* name) { return Int(ds, QString::fromLatin1(name)); }

}  // namespace

void TCashAssistBehavior::SetRoomDepurate(const QStringList& aRoomIDs) {
  CHECKOUT_TRACE("TCashAssistBehavior.SetRoomDepurate");
  QStringList seen;
  for (const QString& room : aRoomIDs) {
    if (seen.contains(room)) continue;
    seen << room;
    TClientDataSet open;
    {
      TReceiveRuleClient receptions;
      open.SetData(receptions.GetNotCheckOutRoom(CurrentShopID, room));
    }
    if (open.IsEmpty()) RecordCleaning(Context(), room, {});
  }
}

void TCashAssistBehavior::SetRoomDepurateWithReceiveId(const QStringList& aRoomIDs, const QString& pvReceiveIds) {
  CHECKOUT_TRACE("TCashAssistBehavior.SetRoomDepurateWithReceiveId");
  if (aRoomIDs.isEmpty()) return;
  TClientDataSet counts;
  {
    TReceiveRuleClient receptions;
    counts.SetData(receptions.GetClockCountByReceiveId(pvReceiveIds));
  }
  // Sorted, each room once.
  QStringList rooms = aRoomIDs;
  rooms.sort();
  rooms.removeDuplicates();
  for (const QString& room : rooms) {
    std::vector<TReceptionClockCount> ofRoom;
    for (counts.First(); !counts.Eof(); counts.Next()) {
      if (Str(&counts, F("F_ROOMID")) != room) continue;
      ofRoom.push_back({Str(&counts, F("F_RECEIVEID")), IntOf(&counts, "F_RECEIVEAMOUNT"),
                        IntOf(&counts, "F_NAMEDAMOUNT"), IntOf(&counts, "F_NORMALAMOUNT"),
                        IntOf(&counts, "F_ADDAMOUNT")});
    }
    RecordCleaning(Context(), room, ofRoom);
  }
}

namespace {

// The cleaning line of a reception with its open technician slot.
void AppendCleanGoodsConsume(TCashAssistBehavior& self, const QString& goodsID, const QString& receiveID) {
  TClientDataSet* consume = self.Consume();
  TClientDataSet* workers = self.Bill().cdsConsumeWorker;
  TClientDataSet* deductSlots = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  SetFilterOn(consume, F("F_RECEIVEID = ") + Quoted(receiveID));
  SetFilterOn(deductSlots, F("F_GOODSID = ") + Quoted(goodsID));
  if (!deductSlots->Active() || deductSlots->IsEmpty()) return;
  PostIfEditing(consume);
  PostIfEditing(workers);
  if (LocateText(consume, F("F_GOODSID"), goodsID)) return;
  deductSlots->First();
  // The slot points at the line appended below, which takes the counter's
  // value.
  const QString lineID = self.Context().NextConsumeAutoID();
  const TDateTime now = Now();
  workers->Append();
  Set(workers, F("F_ENTERDATETIME"), Variant(now));
  Set(workers, F("F_ID"), QString::number(self.Bill().ConsumeWorkerAutoID++));
  Set(workers, F("F_CONSUMEID"), lineID);
  Set(workers, F("F_GOODSDEDUCTAUTOID"), deductSlots->FieldByName(F("F_AUTOID"))->AsVariant());
  Set(workers, F("F_DEDUCT"), 0);
  Set(workers, F("F_MONEY"), 0);
  Set(workers, F("F_WALKTHROUGHINDEX"), 0);
  Set(workers, F("F_ISSTOPWALKTHROUGH"), 0);
  Set(workers, F("F_RECEIVEID"), receiveID);
  Set(workers, F("F_ISADDCLOCK"), 0);
  Set(workers, F("F_ISNAMED"), 0);
  Set(workers, F("F_HEADSHIPID"), Str(deductSlots, F("F_HEADSHIPID")));
  Set(workers, F("F_MONEYFACTOR"), deductSlots->FieldByName(F("F_MONEYFACTOR"))->AsVariant());
  Set(workers, F("F_DEDUCTFACTOR"), 0);
  Set(workers, F("F_DEDUCTTYPE"), QStringLiteral(u"元"));
  Set(workers, F("F_WORKERID"), QStringLiteral(u"随意"));
  workers->Post();
  QString headshipName;
  if (BaseDSSM && BaseDSSM->cdsT_HEADSHIP->Active()) {
    TClientDataSet titles;
    titles.CloneCursor(BaseDSSM->cdsT_HEADSHIP, true);
    if (LocateText(&titles, F("F_ID"), Str(deductSlots, F("F_HEADSHIPID")))) headshipName = Str(&titles, F("F_NAME"));
  }
  const QString workerText = QStringLiteral(u"随意") + headshipName +
                             Money(deductSlots, F("F_MONEYFACTOR")).toString() + u'%';
  consume->Append();
  Set(consume, F("F_ID"), lineID);
  Set(consume, F("F_RECEIVEID"), receiveID);
  Set(consume, F("F_ENTERDATETIME"), Variant(now));
  Set(consume, F("F_GOODSID"), goodsID);
  Set(consume, F("F_ISPRIOR"), 0);
  Set(consume, F("F_USERID"), LoginUserName);
  Set(consume, F("F_STATE"), NormalState);
  SetMoney(consume, F("F_PRICE"), Currency());
  SetMoney(consume, F("F_GATHERINGSUM"), Currency());
  SetMoney(consume, F("F_RECEIVABLESUM"), Currency());
  Set(consume, F("F_WORKERDEDUCT"), workerText);
  consume->Post();
}

}  // namespace

void TCashAssistBehavior::AutoDispatchCleanWorker() {
  CHECKOUT_TRACE("TCashAssistBehavior.AutoDispatchCleanWorker");
  if (!ShopParameter.IsAutoDispatchCleanWorker) return;
  TClientDataSet* consume = Consume();
  TClientDataSet* receive = Receive();
  TControlsOff off(consume);
  QStringList roomOrder;
  QMap<QString, QString> firstReception;
  if (receive->Active())
    for (const TBookmark& row : Rows(receive)) {
      receive->GotoBookmark(row);
      const QString room = Str(receive, F("F_ROOMID"));
      if (room.isEmpty() || firstReception.contains(room)) continue;
      roomOrder << room;
      firstReception.insert(room, Str(receive, F("F_ID")));
    }
  struct TClearConsumeFilter {
    TClientDataSet* ds;
    ~TClearConsumeFilter() { ClearFilter(ds); }
  } clearAfter{consume};
  TClientDataSet* rooms = CdsDSSM->cdsRoom();
  for (const QString& room : roomOrder) {
    if (!rooms->Active()) break;
    TClientDataSet view;
    view.CloneCursor(rooms, true);
    if (!LocateText(&view, F("F_ID"), room)) continue;
    const QString goods = Str(&view, F("F_CLEANGOODSID"));
    if (!goods.isEmpty()) AppendCleanGoodsConsume(*this, goods, firstReception.value(room));
  }
}
