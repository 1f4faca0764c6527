#include "roomboard/board_clock_commands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "foundation/board_fields.h"
#include "rights/temp_accredit.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using BoardFields::Int;
using BoardFields::IsOpen;
using BoardFields::Text;

namespace {

const QString Cr = QStringLiteral("\r");

struct TClockLine {
  QString Id, ReceiveId, RoomShowId, HandBrandShowId, ConsumeWorkerId, GoodsId;
};

// " and not F_HEADSHIPID in(...)" for the minister job titles, when any.
QString NotMinister(const TRoomBoardForm& aBoard) {
  return aBoard.MinisterCostHeadShipIds.isEmpty()
             ? QString()
             : QStringLiteral(" and not F_HEADSHIPID in(") + aBoard.MinisterCostHeadShipIds + QLatin1Char(')');
}

// Clears a dataset's filter when the scope ends.
struct TFilterReset {
  TClientDataSet* ds;
  ~TFilterReset() {
    if (IsOpen(ds)) ds->SetFiltered(false);
  }
};

void SetLineFilter(TClientDataSet* aDs, const QString& aFilter) {
  if (!IsOpen(aDs)) return;
  aDs->SetFilter(aFilter);
  aDs->SetFiltered(true);
}

}  // namespace

QString LineClockType(bool aIsNamed, const QString& aQueueState) {
  if (aIsNamed) return QStringLiteral("点钟");
  return aQueueState == u"1" ? QStringLiteral("优钟") : QStringLiteral("排钟");
}

void ChangeWorkerClock(TRoomBoardForm& aBoard, const QString& aShowWorkerId, bool aIsStart, bool aIsEndStopClock) {
  const QString workerId = GetWorkerArchivesID(aShowWorkerId);
  const QString head = QStringLiteral("工号:【") + aShowWorkerId;
  QString middle, question;
  if (aIsEndStopClock) {
    middle = QStringLiteral(" and F_STARTDATETIME is not null and F_ENDDATETIME is null and F_GoodsID = 'StopClock'");
    question = head + QStringLiteral("】正在停钟！") + Cr + QStringLiteral("确认要结束停钟吗？ ");
  } else if (aIsStart) {
    middle = QStringLiteral(" and F_STARTDATETIME is null and F_ENDDATETIME is null");
    question = head + QStringLiteral("】有多个未起钟项目！") + Cr + QStringLiteral("确认要全部起钟吗？ ") + Cr +
               QStringLiteral("您可以点击取消，在开单界面对此技师的单个项目进行起钟。");
  } else {
    middle = QStringLiteral(" and F_STARTDATETIME is not null and F_ENDDATETIME is null");
    question = head + QStringLiteral("】有多个在做项目！") + Cr + QStringLiteral("确认要全部下钟吗？ ") + Cr +
               QStringLiteral("您可以点击取消，在开单界面对此技师的单个项目进行完成。");
  }
  TBoardTimerPause pause(aBoard);
  TRoomBoardData& data = aBoard.Data();
  TClientDataSet* lines = data.cdsVConsumeStateClone.get();
  TFilterReset reset{lines};
  SetLineFilter(lines, QStringLiteral("F_WORKERID =") + QuotedFilterText(workerId) + middle + NotMinister(aBoard));
  std::vector<TClockLine> selected;
  BoardFields::EachRow(lines, [&] {
    selected.push_back({Text(lines, QStringLiteral("F_ID")), Text(lines, QStringLiteral("F_RECEIVEID")),
                        Text(lines, QStringLiteral("F_ROOMSHOWID")), Text(lines, QStringLiteral("F_HANDBRANDSHOWID")),
                        Text(lines, QStringLiteral("F_CONSUMEWORKERID")),
                        Text(lines, QStringLiteral("F_GOODSID"))});
  });

  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  if (shop.IsUseStopClock) {
    TClientDataSet* stopped = data.cdsVConsumeStateStopClockOnly.get();
    if (aIsEndStopClock && IsOpen(stopped) && stopped->Locate(QStringLiteral("F_WORKERID"), Variant(workerId)) &&
        !BoardTechnician::Ask(question))
      return;
    if (selected.size() > 1) {
      const bool hasStopClock = std::any_of(selected.begin(), selected.end(), [](const TClockLine& l) { return l.GoodsId == u"StopClock"; });
      if (!aIsStart && hasStopClock) {
        BoardTechnician::Info(head + QStringLiteral("】正在停钟！") + Cr + QStringLiteral("请先右键对此技师进行结束停钟操作。"));
        return;
      }
      if (!BoardTechnician::Ask(question)) return;
    }
  } else if (selected.size() > 1 && !BoardTechnician::Ask(question)) {
    return;
  }
  if (selected.empty()) return;

  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  const QString operation = aIsStart ? QStringLiteral("房态起钟") : QStringLiteral("房态下钟");
  QStringList ids;
  for (const TClockLine& l : selected) {
    ids << QuotedFilterText(l.Id);
    if (upload)
      log.CreateDataUploadLog(QStringLiteral("T_CONSUME"), l.Id, operation, QStringLiteral("工号:") + aShowWorkerId, QString(), QString(),
                              {QString(), l.ReceiveId, l.Id, l.RoomShowId, l.HandBrandShowId, l.ConsumeWorkerId, aShowWorkerId});
  }
  TConsumeRuleClient consume;
  QString message;
  if (!consume.UpdateTimeByAutoIdList(ids.join(QLatin1Char(',')), workerId, aIsStart, shop.IsUseTheWatch, message)) {
    // The server's reason, so that the operator knows nothing changed.
    BoardTechnician::Info((aIsStart ? QStringLiteral("起钟失败！") : QStringLiteral("下钟失败！")) + (message.isEmpty() ? QString() : Cr + message));
    return;
  }
  consume.AsyncNotifyGenerateRoom(CurrentShopID);
  QString rooms, bills;
  TClientDataSet* states = data.cdsWorkerState.get();
  if (IsOpen(states) && states->Locate(QStringLiteral("F_WORKERID"), Variant(workerId))) {
    rooms = Text(states, QStringLiteral("F_ROOMIDINFO"));
    bills = Text(states, QStringLiteral("F_RECEIVEIDINFO"));
  }
  TBoardWorkerQueueLog queueLog;
  queueLog.AppendWorkerQueueLogData(aShowWorkerId, QString(),
                                    QStringLiteral("员工:[") + aShowWorkerId + QStringLiteral("] 【房间:") + rooms +
                                        QStringLiteral(" 接待单号: ") + bills + (aIsStart ? QStringLiteral("】起钟") : QStringLiteral("】下钟")),
                                    operation, aBoard.ThisShopID);
  queueLog.Save();
  if (upload) log.Commit();
  if (IsOpen(lines)) lines->SetFiltered(false);

  TWorkerQueueRuleClient queue;
  queue.UpdateState(aBoard.ThisShopID);
  queue.UpdateWorkerByDate(RoutineNow().FormatDateTime(QStringLiteral("hh:nn:ss")), aBoard.ThisShopID);
  if (!aIsStart) {
    bool waiting = false;
    if (IsOpen(lines) && !lines->IsEmpty()) {
      SetLineFilter(lines, QStringLiteral("F_WORKERID =") + QuotedFilterText(workerId) +
                               QStringLiteral(" AND F_STARTTIMES > 0 and F_STARTDATETIME is null and F_ENDDATETIME is null") +
                               NotMinister(aBoard));
      waiting = !lines->IsEmpty();
    }
    if (!aIsEndStopClock && !waiting) {
      BoardPriorQueueCalls().OfferAutoPriorArrange(aBoard, workerId);
    }
    TExpenseCardRuleClient().AutoCheckoutByExpenseCard(CurrentShopID);
  }
  TWexoBackgroundWorker::Schedule(1005);
}

void ReportWorkerClock(TRoomBoardForm& aBoard, const QString& aWorkerId, const QString& aHeadShipId) {
  TBoardTimerPause pause(aBoard);
  TRoomBoardData& data = aBoard.Data();
  TClientDataSet* lines = data.cdsVConsumeStateTmp.get();
  if (!IsOpen(lines)) return;
  TFilterReset reset{lines};
  SetLineFilter(lines, QStringLiteral("F_ENDDATETIME is null and F_STARTDATETIME is null"));
  if (!lines->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(aWorkerId), Variant(aHeadShipId)}) &&
      !lines->Locate(QStringLiteral("F_WORKERID"), Variant(aWorkerId)))
    return;
  if (BoardFields::Number(lines, QStringLiteral("F_STARTTIMES")) <= 0) return;
  QString queueState;
  TClientDataSet* queue = data.cdsVWorkerQueue.get();
  if (IsOpen(queue) && queue->Locate(QStringLiteral("F_WORKERID"), Variant(aWorkerId))) queueState = Text(queue, QStringLiteral("F_QUEUESTATE"));
  const QString type = LineClockType(Int(lines, QStringLiteral("F_ISNAMED")) == 1, queueState);
  const QString number = GetWorkerIDByArchivesID(Text(lines, QStringLiteral("F_WORKERID")));
  const QString seat = Text(lines, QStringLiteral("F_SEATNUMBER"));
  const QString room = seat.isEmpty() ? Text(lines, QStringLiteral("F_ROOMSHOWID")) : GetRoomShowID(seat);
  TWexoService::PlayVoice(SpeakOption.NormalGoods, number, room, type, Text(lines, QStringLiteral("F_GOODSID")), true);
}

void ShowChangeWorker(TRoomBoardForm& aBoard, const QString& aReturnWorkerId, const QString& aHeadShipId) {
  aBoard.setProperty("ChangeWorkerReturnID", aReturnWorkerId);
  aBoard.setProperty("ChangeWorkerHeadShipID", aHeadShipId);
  ModuleRegistry().RunCommand(QStringLiteral("pmiChangeWorker"), &aBoard);
  aBoard.setProperty("ChangeWorkerReturnID", QVariant());
  aBoard.setProperty("ChangeWorkerHeadShipID", QVariant());
}

bool ClockRightGranted(bool aIsStart, const QString& aShowWorkerId) {
  const int right = aIsStart ? 216 : 217;
  QString refusal;
  if (CheckPopedom(UserPopedom, right, refusal)) return true;
  if (TryTempLogin(right, aIsStart ? QStringLiteral("起钟") : QStringLiteral("下钟"), QStringLiteral("员工:") + aShowWorkerId))
    return true;
  BoardTechnician::Info(refusal);
  return false;
}

void AddClockWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed) {
  struct TItem {
    const char* name;
    const char16_t* caption;
    int right;  // 0: none
    bool start, endStop, speak;
  };
  static const TItem items[] = {{"pmiWorker", u"起钟", 216, true, false, false},
                                {"pmiWorkerFree", u"下钟", 217, false, false, false},
                                {"pmiEndStopClock", u"结束停钟", 0, false, true, false},
                                {"pmiSpeak", u"报钟", 0, false, false, true}};
  for (const TItem& item : items) {
    QAction* a = aMenu->addAction(QString::fromUtf16(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    if (item.right && !ShopParameterCopy().IsTempAccredit) a->setEnabled(HasPopedomIn(UserPopedom, item.right));
    QObject::connect(a, &QAction::triggered, &aBoard, [&aBoard, aPressed, item] {
      if (!aBoard.CheckShop()) return;
      const TBoardWorkerTarget t = aPressed ? aPressed() : TBoardWorkerTarget();
      if (!t.IsValid() || !BoardTechnician::HasQueueRow(aBoard, t.WorkerID, t.HeadShipID)) return;
      if (item.speak) {
        ReportWorkerClock(aBoard, t.WorkerID, t.HeadShipID);
        return;
      }
      if (t.HeadShipID.isEmpty()) return;
      if (item.right && !ClockRightGranted(item.start, t.ShowWorkerID)) return;
      ChangeWorkerClock(aBoard, t.ShowWorkerID, item.start, item.endStop);
    });
  }
}
