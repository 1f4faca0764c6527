#include "roomboard/room_board_refresh.h"

#include <QVariantMap>
#include <functional>

#include "foundation/shared/wexo_background_worker.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/variant.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/rfid_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"

namespace {

// The packet as the message carries it.
QVariant PacketValue(const Variant& v) {
  if (v.isEmptyOrNull()) return QVariant(QByteArray());
  return QVariant(v.type() == TVarType::String ? v.toString().toUtf8() : v.toBytes());
}

// Runs a group; an exception ends the group without telling the window
// (the diagnostic log gets it once). Returns false when the group failed.
bool Group(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("LoadDataSource: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    TWexoLogger::Error(QStringLiteral("LoadDataSource: unknown error"));
  }
  return false;
}

QTime TimeOfDay(const QString& t) {
  QTime v = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
  if (!v.isValid()) v = QTime::fromString(t, QStringLiteral("H:mm:ss"));
  return v;
}

}  // namespace

TBusinessDayWindow BusinessDayWindow(const QString& S, const QString& E, TDateTime now) {
  const QTime s = TimeOfDay(S), e = TimeOfDay(E), n = now.toQTime();
  const QString today = now.toDateString();
  const QString yesterday = now.IncHour(-24).toDateString();
  const QString tomorrow = now.IncHour(24).toDateString();
  auto bound = [](const QString& date, const QString& time) { return date + QLatin1Char(' ') + time; };
  if (s > e) {
    if (s >= n) return {bound(yesterday, S), bound(today, E)};
    return {bound(today, S), bound(tomorrow, E)};
  }
  return {bound(today, S), bound(today, E)};
}

QString ClockCountText(int check, int noCheck, int all) {
  return QStringLiteral(" 当日总上钟数:") + QString::number(check + noCheck) + QStringLiteral(" 当日已结账上钟数:") +
         QString::number(check) + QStringLiteral(" 当日未结上钟数:") + QString::number(noCheck) +
         QStringLiteral(" 所有未结上钟数(不包含当日):") + QString::number(all - noCheck);
}

namespace {
bool ShowsOtherShop(const TRoomBoardRefreshInput& in) { return !in.ShopId.isEmpty() && in.ShopId != in.WorkstationShopId; }
}  // namespace

void RunRoomBoardRefresh(TTaskContext& task, const TRoomBoardRefreshInput& in) {
  using namespace RoomBoardMsg;
  const TShopWorkerQueueParameter& p = in.Shop;
  const QString& shop = in.ShopId;
  const bool filter = in.Kind == TRoomBoardKind::Filter;
  int totalCheckIn = 0;
  task.Comm(Start, QStringLiteral("START"));
  const TBusinessDayWindow day = BusinessDayWindow(in.BusinessStartTime, in.BusinessEndTime, in.Now);

  auto body = [&] {
    Group([&] {
      TDisposeRuleClient c;
      task.Comm(CurDayNoSchedule, PacketValue(c.GetCurDayNOScheduleData(shop)));
    });
    // An RFID read that fails ends the whole body.
    if (p.IsUseRFIDDeiver) {
      TRFIDRuleClient c;
      task.Comm(RFIDLog, PacketValue(c.GetAllNotCheckoutHandbrandLastPoint(shop)));
    }
    Group([&] {
      TReceiveRuleClient c;
      task.Comm(LockingHandBrand, PacketValue(c.GetLockingHandbrandData(shop)));
      if (p.IsUseRoomStateViewReceiveTime) task.Comm(NotCheckoutDateTime, PacketValue(c.GetNotCheckOutDataTime(shop)));
    });
    if (p.IsDestineCombineWorkerQueue)
      Group([&] {
        TDestineRuleClient c;
        task.Comm(OneDayDestine, PacketValue(c.GetOneDayDataByCurTime(in.StartDate, in.EndDate, shop)));
      });
    if (p.IsDepurate && in.IsRoomChecked && p.DepurateType == 1)
      Group([&] {
        TReceiveRuleClient c;
        task.Comm(Depurate, PacketValue(c.GetDepurateByShopID(shop)));
      });
    Group([&] {
      TRoomCallRuleClient c;
      task.Comm(RoomCall, PacketValue(c.GetRoomCallDataByShopID(shop)));
    });
    Group([&] {
      TRoomRuleClient c;
      if (!filter) c.GenerateRoomFastForShow(in.WorkstationShopId);
      if (!filter && ShowsOtherShop(in)) c.GenerateRoomFastForShow(in.ShopId);
      int total = 0;
      const Variant rooms =
          c.GetVByShopIDForRoomState(shop, in.FormatDefaultTeaTypeForSql, in.FormatDefaultGoodsForSql, total);
      totalCheckIn = total;
      task.Comm(RoomState, PacketValue(rooms));
    });
    auto checkoutCount = [&] {
      if (!in.HasRight231) return;
      Group([&] {
        TCheckOutRuleClient c;
        const int n = c.GetCheckoutSHandbrandCount(day.Start, day.End, shop);
        task.Comm(CheckoutCount, QVariantMap{{QStringLiteral("CheckoutCount"), n}});
      });
    };
    auto handBrands = [&] {
      Group([&] {
        THandBrandRuleClient c;
        task.Comm(HandBrand,
                  PacketValue(c.GetByShopID(shop, in.FormatDefaultTeaTypeForSql, in.FormatDefaultGoodsForSql)));
      });
    };
    if (filter) {
      handBrands();
      checkoutCount();
    } else {
      checkoutCount();
      handBrands();
    }
    Group([&] {
      TReceiveRuleClient c;
      task.Comm(Receive, PacketValue(c.GetNotCheckOutAndJoin(shop)));
      if (!p.IsUseBathhouseMode) return;
      TBusinessDayWindow period = day;
      if (p.EntryStatisticType)
        period = {in.Now.toDateString() + QStringLiteral(" 00:00:00"), in.Now.toDateString() + QStringLiteral(" 23:59:59")};
      int enterSum = 0, enterMan = 0, enterWomen = 0, staySum = 0, stayMan = 0, stayWomen = 0;
      c.GetEntryStatisticCount(shop, period.Start, period.End, enterSum, enterMan, enterWomen, staySum, stayMan,
                               stayWomen);
      task.Comm(EntryStatistic, QVariantMap{{QStringLiteral("EnterSum"), enterSum},
                                            {QStringLiteral("EnterMan"), enterMan},
                                            {QStringLiteral("EnterWomen"), enterWomen},
                                            {QStringLiteral("StaySum"), staySum},
                                            {QStringLiteral("StayMan"), stayMan},
                                            {QStringLiteral("StayWomen"), stayWomen}});
    });
    Group([&] {
      TWorkerQueueRuleClient c;
      task.Comm(WorkerQueue, PacketValue(p.IsUseWorkerQueue ? c.GetVByShopID(shop, true) : c.GetWorkerStateData(shop)));
      QVariantMap counts;
      if (p.IsUseWorkerQueue) {
        QString fr, wo, re, le, st, de, ap;
        c.GetWorkerCount(shop, fr, wo, re, le, st, de, ap);
        counts = {{QStringLiteral("FreeCount"), fr},  {QStringLiteral("WorkCount"), wo},
                  {QStringLiteral("RestCount"), re},  {QStringLiteral("LeaveCount"), le},
                  {QStringLiteral("StopCount"), st},  {QStringLiteral("DestineCount"), de},
                  {QStringLiteral("ApproachingTheOffDutyTimeCount"), ap}};
      } else {
        QString fr, wo, re;
        c.GetNOQueueWorkerCount(shop, fr, wo, re);
        counts = {{QStringLiteral("FreeCount"), fr}, {QStringLiteral("WorkCount"), wo}, {QStringLiteral("RestCount"), re}};
      }
      task.Comm(WorkerCounts, counts);
      if (p.WorkerQueueType == 1) task.Comm(WorkerQueueByDynamic, PacketValue(c.GetWorkerQueueByDynamic(shop)));
      if (p.IsUseWorkerQueue) {
        task.Comm(WQSNotFinished, PacketValue(c.GetWQSNotCheckOutFinished(shop, in.MinisterCostHeadShipIds)));
        task.Comm(AbnormalWorkerQueue, PacketValue(c.GetAbnormalWorkerQueue(shop)));
      }
      int check = 0, noCheck = 0, all = 0;
      c.GetOneDayTotalAmountByShop(in.SelectorShopId, check, noCheck, all);
      task.Comm(ClockMsg, in.HasRight231 ? ClockCountText(check, noCheck, all) : QString());
    });
    Group([&] {
      TConsumeRuleClient c;
      if (p.IsUseTeaBill) task.Comm(TeaBill, PacketValue(c.GetTeaBillByNoCheckout(shop)));
      // Without the stop clock both messages carry the same lines: read them once.
      const QVariant lines = PacketValue(c.GetVConsumeNotCheckOutWithOutStopClock(shop, QString()));
      task.Comm(ConsumeStateClone,
                p.IsUseStopClock ? PacketValue(c.GetVConsumeNotCheckOut(QLatin1Char('\'') + shop + QLatin1Char('\''), QString()))
                                 : lines);
      task.Comm(ConsumeState, lines);
      task.Comm(ConsumeStopClock, PacketValue(c.GetVConsumeStopClockNotCheckOut(in.ShopId, in.MinisterCostHeadShipIds)));
      task.Comm(CreatePriorQueue, QStringLiteral("CreatePriorQueue"));
      task.Comm(TotalCheckIn, totalCheckIn);
      if (filter) return;
      Variant data;
      QString freshTime;
      // Another shop's rooms come from that shop's snapshot, kept by the
      // board alone; the shared one stays this workstation's.
      const QString other = ShowsOtherShop(in) ? in.ShopId : QString();
      const bool read = TWexoBackgroundWorker::ReadJsonRoomData(data, freshTime, other);
      if (read || !freshTime.isNull() || !other.isEmpty())
        task.Comm(RoomSnapshot, QVariantMap{{QStringLiteral("Data"), read ? PacketValue(data) : QVariant(QByteArray())},
                                            {QStringLiteral("FreshTime"), freshTime},
                                            {QStringLiteral("Shop"), other}});
    });
  };
  Group(body);
  task.Comm(Finish, QStringLiteral("FINISH"));
}

TRoomBoardRefreshGate::TDecision TRoomBoardRefreshGate::Request(bool linkDown, quint32 tickNow, quint32 keyTick,
                                                                bool keyPressed) {
  if (linkDown) return Drop;
  if (FKind == TRoomBoardKind::Filter && FTaskRunning) return Drop;
  if (keyPressed && quint32(tickNow - keyTick) < 1000u) return Drop;
  if (FKind == TRoomBoardKind::Plain && FRunning) {
    FPending = true;
    return Pend;
  }
  return Start;
}

void TRoomBoardRefreshGate::Started() { FRunning = true; }

void TRoomBoardRefreshGate::TaskStarted() { FTaskRunning = true; }

bool TRoomBoardRefreshGate::Finished() {
  FRunning = false;
  FTaskRunning = false;
  if (FKind != TRoomBoardKind::Plain || !FPending) return false;
  FPending = false;
  return true;
}
