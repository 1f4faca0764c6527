// Drops onto the tile list: a technician from the rotation grid goes onto
// the room's bill (a new one when there is none); a room or hand tag with
// an open bill dragged onto another transfers, groups, moves or splits.
#include <QAction>
#include <QMimeData>
#include <QRadioButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "foundation/board_fields.h"
#include "foundation/module_registry.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_menu.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace BoardFields;

namespace {

// States count from 1, so 3 reads names[2], 挂牌. A value outside 1 to 6, such as 0 or 7, would miss
// the array and is shown as its digits instead.
QString DropWorkerStateName(int state) {
  static const char16_t* names[] = {u"待钟", u"上钟", u"挂牌", u"停牌", u"加班", u"预约"};
  return state >= 1 && state <= 6 ? QString::fromUtf16(names[state - 1]) : QString::number(state);
}

}  // namespace

// Answers true only when a drag has really begun: the index is a tile, the board shows its own
// shop, and cdsRoomMune is open with a row for the tile's caption. The shown number is kept in
// Drag, and DragReceiveToRoom turns it into an ID at the drop.
bool TRoomMenu::BeginRoomDrag(int index, Qt::MouseButton button) {
  // Prepare sets MenuTag to 1 when the menu opens. The first drag attempt after that is swallowed
  // and clears the mark, so the next one can start.
  if (MenuTag == 1) {
    MenuTag = 0;
    return false;
  }
  if (index < 0 || FBoard.FCurShopId != FBoard.ThisShopID) return false;
  TClientDataSet* menu = FBoard.Data().cdsRoomMune.get();
  if (!IsOpen(menu)) return false;
  const QString caption = FBoard.lvRoom->Caption(index);
  // Prepare leaves this set filtered to one room, and the search has to reach the rows of the
  // other tiles too.
  menu->SetFiltered(false);
  if (!menu->Locate(RoomView() ? QStringLiteral("F_ROOMID") : QStringLiteral("F_HANDBRANDID"), Variant(caption)))
    return false;
  // The button decides what a drop on an occupied tile means: left transfers the bills, any other
  // groups them.
  Drag.IsJoin = button != Qt::LeftButton;
  Drag.BeginDragItem = caption;
  Drag.FFromShowID = caption;
  Drag.IsDraging = true;
  return true;
}

// Two kinds of drop end here: a room drag known from Drag, and a technician whose data travels in
// the mime object. Each way out leaves Drag reset, in the room case through DragReceiveToRoom, so
// no old source remains for the next drop.
void TRoomMenu::DropOnTiles(const QPoint& pos, const QMimeData* mime) {
  if (!FBoard.CheckShop()) {
    Drag.Reset();
    return;
  }
  const int index = FBoard.lvRoom->TileAt(pos);
  if (index < 0) {
    Drag.Reset();
    return;
  }
  // The selection is more than display: DispatchWorkerToRoom takes its target from SelectedID(),
  // so the tile must be selected before it runs.
  FBoard.lvRoom->SetSelectedIndex(index);
  Drag.FToShowID = FBoard.lvRoom->Caption(index);
  // A room drag that ended elsewhere is over once a technician arrives.
  const std::optional<TBoardWorkerDrag> worker = ReadWorkerDrag(mime);
  if (Drag.IsDraging && !worker) {
    if (!Drag.BeginDragItem.isEmpty())
      DragReceiveToRoom();
    else
      Drag.Reset();
    return;
  }
  Drag.Reset();
  if (!worker || worker->Worker.HeadShipID.isEmpty()) return;
  const QString id = worker->Worker.WorkerID;
  const QString headShip = worker->Worker.HeadShipID;
  TClientDataSet* queue = FBoard.Data().cdsVWorkerQueueTmp.get();
  if (id.isEmpty() || !IsOpen(queue)) return;
  // The state comes from the board's queue row, not from the dragged data. Head ship and worker
  // must both match; without such a row the drop ends without a message.
  queue->SetFiltered(false);
  if (!queue->Locate(QStringLiteral("F_HEADSHIPID;F_WORKERID"), std::vector<Variant>{Variant(headShip), Variant(id)}))
    return;
  const int state = Int(queue, QStringLiteral("F_WORKERSTATE"));
  // State 1, 待钟, is the one that may be put on a bill. With 2 the message says that the technician
  // is 上钟 and nothing is dispatched.
  if (state != 1) {
    AppMessageBox(worker->Worker.ShowWorkerID + QStringLiteral("为") + DropWorkerStateName(state) + QStringLiteral("状态") +
                      QStringLiteral(", 您不能对该员工进行操作"),
                  AppCaption, MB::ICONINFORMATION);
    return;
  }
  DispatchWorkerToRoom(id, headShip, worker->IsWorkerNamed);
}

// Fills one request for the cashier service. ReceiveID stays empty when the tile has no open bill,
// and of RoomID and HandBrandID just the one of the current view is set.
void TRoomMenu::DispatchWorkerToRoom(const QString& workerID, const QString& headShipID, bool named) {
  // Putting a technician on a bill opens or changes it: the right of 开单.
  QString refusal;
  if (!CheckPopedom(UserPopedom, 4, refusal)) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>();
  if (!cashier) return;
  {
    // The pause lives in this inner block, so it is over before the reload below. A refused
    // dispatch leaves the method without reloading.
    TBoardTimerPause pause(FBoard);
    TBoardWorkerDispatch d;
    const QString tile = SelectedID();
    d.ReceiveID = FirstOpenBill(tile);
    (RoomView() ? d.RoomID : d.HandBrandID) = tile;
    // The default goods apply unless the room names its own. A room whose F_GOODSID is 88 sends
    // 88; an empty field, or a hand tag, keeps the default.
    d.GoodsID = SystemParameter.DefaultGoodsId;
    TClientDataSet* rooms = CdsDSSM ? CdsDSSM->cdsRoom() : nullptr;
    if (RoomView() && IsOpen(rooms) && rooms->Locate(QStringLiteral("F_ID"), Variant(tile)) &&
        !Text(rooms, QStringLiteral("F_GOODSID")).isEmpty())
      d.GoodsID = Text(rooms, QStringLiteral("F_GOODSID"));
    d.WorkerID = workerID;
    d.HeadShipID = headShipID;
    d.IsNamed = named;
    if (!cashier->DispatchWorker(d)) return;
  }
  FBoard.LoadDataSource();
}

// Resolves both tiles to IDs, asks whether each has open bills and chooses from that: two occupied
// tiles are grouped or transferred, while a free target leads to the question of moving or
// splitting.
void TRoomMenu::DragReceiveToRoom() {
  // The destructor resets Drag on every return and on an exception. That is why the later branches
  // can simply return.
  struct TEnd {
    TBoardRoomDrag& Drag;
    ~TEnd() { Drag.Reset(); }
  } end{Drag};
  const bool rooms = RoomView();
  const QString from = Drag.FFromShowID, to = Drag.FToShowID;
  const int kind = rooms ? 1 : 2;
  const QString label = rooms ? QStringLiteral("房间:") : QStringLiteral("手牌:");
  TClientDataSet* list = rooms ? FBoard.Data().cdsRoom.get() : FBoard.Data().cdsHandBrand.get();
  const QString showColumn = rooms ? QStringLiteral("F_ROOMSHOWID") : QStringLiteral("F_SHOWID");
  const QString idColumn = rooms ? QStringLiteral("F_ROOMID") : QStringLiteral("F_ID");
  // Gives an empty ID when the list is closed or lacks the number. The test below then ends the
  // drop, as it does for a tile dropped on itself.
  const auto idOf = [&](const QString& shown) {
    return IsOpen(list) && list->Locate(showColumn, Variant(shown)) ? Text(list, idColumn) : QString();
  };
  const QString fromID = idOf(from), toID = idOf(to);
  if (fromID.isEmpty() || toID.isEmpty() || fromID == toID) return;
  // The drag commands are started with the board alone, so the two ends are put into Args before
  // any of them runs.
  Args.HandBrandView = !rooms;
  Args.FromShowID = from;
  Args.ToShowID = to;
  Args.FromID = fromID;
  Args.ToID = toID;
  TReceiveRuleClient receive;
  // Asked anew, because the tiles may show an older state. If the source has no open bill left,
  // the board is reloaded and nothing moves.
  const bool sourceOpen = receive.CheckNotCheckOutByPriorType(FBoard.FCurShopId, fromID, kind);
  const bool targetOpen = receive.CheckNotCheckOutByPriorType(FBoard.FCurShopId, toID, kind);
  if (!sourceOpen) {
    FBoard.LoadDataSource();
    return;
  }
  const TShopWorkerQueueParameter& p = FBoard.Data().Shop;
  const QString head = QStringLiteral("【") + label + from + QStringLiteral("】->【") + label + to + QStringLiteral("】");
  if (targetOpen) {
    // Grouping is settled before the prepayment test, which therefore stops transfers but not
    // groups. Rooms 101 and 102 give the caption "【房间:101】-> 【房间:102】操作组团".
    if (Drag.IsJoin) {
      const QString tag = rooms ? QStringLiteral("【房间:") : QStringLiteral("【手牌:");
      Args.JoinCaption = tag + from + QStringLiteral("】->") + QStringLiteral(" ") + tag + to + QStringLiteral("】操作组团");
      ModuleRegistry().RunCommand(RoomMenuCommand::DragJoin, &FBoard);
      FBoard.LoadDataSource();
      return;
    }
    if (p.IsUseRURMode) {
      AppMessageBox(QStringLiteral("预付款模式不允许转单!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    // The menu item's enabled state, set by ApplyRights from right 161, stands for the right here,
    // so menu and drag agree.
    if (!Item(QStringLiteral("pmmiTurnReceive"))->isEnabled()) {
      AppMessageBox(QStringLiteral("没有【转单】权限！"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    if (AppMessageBox(head + QStringLiteral("\r") + QStringLiteral("确定转单操作吗？"), AppCaption,
                      MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
      return;
    ModuleRegistry().RunCommand(RoomMenuCommand::DragTransfer, &FBoard);
    FBoard.LoadDataSource();
    return;
  }
  if (Drag.IsJoin) return;
  // Posted before the box opens, since AppMessageBox returns only once it is answered; the message
  // has to be handled while the box is up. Yes moves the bills, No splits them, Cancel leaves
  // them.
  FBoard.PostDialogMessage(TRoomBoardForm::TransferQuestionMessage);
  const int answer = AppMessageBox(head + QStringLiteral("\r") + QStringLiteral(" 请选择操作！"), AppCaption,
                                   MB::YESNOCANCEL | MB::ICONQUESTION | MB::DEFBUTTON3);
  if (answer == ID::YES) {
    // The button is shown only with the right; a box that was answered
    // before it was relabelled must not bypass it.
    QString refusal;
    if (!CheckPopedom(UserPopedom, rooms ? 164 : 165, refusal)) {
      AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
      return;
    }
    const QString remark = QStringLiteral(" 换房间/手牌  【") + from + QStringLiteral("】->【") + to + QStringLiteral("】");
    std::unique_ptr<TWexoLog> log;
    // The bills are listed before the update, because afterwards they no longer stand under
    // fromID. The log is committed only after the update succeeded.
    if (SystemParameter.IsDataUpLoad) {
      TClientDataSet bills;
      const Variant packet = receive.GetNotCheckOutByPriorType(FBoard.FCurShopId, fromID, kind);
      if (!packet.isEmptyOrNull()) bills.SetData(packet);
      if (!bills.Active() || bills.RecordCount() == 0) return;
      log = std::make_unique<TWexoLog>();
      log->Start();
      EachRow(&bills, [&] {
        const QString bill = Text(&bills, QStringLiteral("F_ID"));
        if (rooms)
          log->CreateDataUploadLog(QStringLiteral("T_RECEIVE"), bill, QStringLiteral("换房间"),
                                   QStringLiteral(" 换房间【") + from + QStringLiteral("】->【") + to + QStringLiteral("】"),
                                   QString(), QString(), {QString(), bill, QString(), to}, {QString(), from});
        else
          log->CreateDataUploadLog(QStringLiteral("T_RECEIVE"), bill, QStringLiteral("换手牌"),
                                   QStringLiteral(" 换手牌【") + from + QStringLiteral("】->【") + to + QStringLiteral("】"),
                                   QString(), QString(), {QString(), bill, QString(), QString(), to});
      });
    }
    if (!receive.UpdateNotCheckOutIdByType(FBoard.FCurShopId, fromID, toID, remark, kind)) {
      AppMessageBox(QStringLiteral("修改接待信息出错！"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    // Both IDs go into one list, so the tile left behind and the tile taken get their state
    // refreshed together.
    const QString both = QuotedFilterText(fromID) + QStringLiteral(",") + QuotedFilterText(toID);
    if (rooms) {
      TRoomRuleClient rule;
      // The display refresh, the message to the smart devices and the voice follow only when the
      // state update succeeded.
      if (rule.UpdateStateByID(both, FBoard.Kind() == TRoomBoardKind::Filter)) {
        rule.GenerateRoomFastForShow(CurrentShopID);
        if (FBoard.Kind() == TRoomBoardKind::Filter) TWexoBackgroundWorker::Schedule(1005);
        TWexoService::SendUpdateRoomStateToSmart(both);
        TWexoService::PlayVoice(SpeakOption.ChangeRoom, from, to, QString(), QString(), true);
      }
    } else {
      THandBrandRuleClient().UpdateStateByID(both);
    }
    if (log) log->Commit();
    FBoard.LoadDataSource();
  } else if (answer == ID::NO) {
    if (!Item(QStringLiteral("pmmiDisconnectReceive"))->isEnabled()) return;  // the button is off without the item
    if (p.IsUseRURMode) {
      AppMessageBox(QStringLiteral("预付款模式不允许拆单!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    ModuleRegistry().RunCommand(RoomMenuCommand::DragSplit, &FBoard);
    FBoard.LoadDataSource();
  }
}
