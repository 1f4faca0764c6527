// The room menu's commands on a room's standing: extra states, set free,
// calls, reminders, tea, cleaning, muting and hastening.
#include <QAction>
#include <QRadioButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_menu_texts.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace BoardFields;

// With the Filter kind and optimised drawing on, the selected tile's id is the answer. Otherwise
// the room is looked up by its shown number, and the selected id serves only when that lookup
// gives nothing. The result may still be empty, so callers test it before they ask the server.
QString TRoomMenu::StatePlusRoomID() const {
  if (FBoard.Kind() == TRoomBoardKind::Filter && FBoard.Data().Shop.EnableOptimizationDraw) return SelectedID();
  const QString id = GetRoomIDByShowID(SelectedCaption());
  return id.isEmpty() ? SelectedID() : id;
}

// Brings the board's own copy of the room in line with a state the server has already accepted, so
// the tile changes without a reload. An empty name turns the field into null rather than an empty
// text. A room not in the dataset is skipped, but the list is redrawn all the same.
void TRoomMenu::SetLocalStatePlus(const QString& roomID, const QString& name) {
  TClientDataSet* rooms = FBoard.Data().cdsRoom.get();
  if (IsOpen(rooms) && rooms->Locate(QStringLiteral("F_ROOMID"), Variant(roomID))) {
    rooms->Edit();
    if (TField* f = rooms->FindField(QStringLiteral("F_StatePlus"))) {
      if (name.isEmpty())
        f->Clear();
      else
        f->SetAsString(name);
    }
    rooms->Post();
    // Folds the edit into the loaded data; otherwise the row would stay in the change log as an
    // update still to be sent, though the server already has it.
    rooms->MergeChangeLog();
  }
  FBoard.RedrawRoomList();
}

// The state name travels inside the item's caption: "设为[维修]" sets 维修. A caption without a bracket
// pair gives an empty name, which is the same request that pmiCancelRoomStatePlusClick makes.
void TRoomMenu::SetStatePlusClick(const QString& caption) {
  if (!Selected() || !FBoard.CheckShop()) return;
  const QString room = StatePlusRoomID();
  if (room.isEmpty()) return;
  const QString name = StatePlusNameOfCaption(caption);
  TRoomRuleClient rule;
  // The server comes first: when it refuses, nobody is notified and the local row keeps its old
  // state.
  if (!rule.SetRoomStatePlus(CurrentShopID, room, name)) return;
  rule.AsyncNotifyGenerateRoom(CurrentShopID);
  if (FBoard.Kind() == TRoomBoardKind::Plain) TWexoBackgroundWorker::Schedule(1005);
  SetLocalStatePlus(room, name);
}

// Takes the name from the operator instead of a caption. Cancelling the box and confirming an
// empty text both end here, so this command cannot clear a state; pmiCancelRoomStatePlusClick does
// that.
void TRoomMenu::pmmiCustomRoomStateClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  QString name;
  if (!TMessageBoxHost::Current().InputQuery(&FBoard, QStringLiteral("请输入自定义附加状态"), QStringLiteral("附加状态"),
                                             &name) ||
      name.isEmpty())
    return;
  const QString room = StatePlusRoomID();
  if (room.isEmpty()) return;
  TRoomRuleClient rule;
  if (!rule.SetRoomStatePlus(CurrentShopID, room, name)) return;
  rule.AsyncNotifyGenerateRoom(CurrentShopID);
  SetLocalStatePlus(room, name);
}

// Clearing is setting with an empty name, on the server and then in the local row.
void TRoomMenu::pmiCancelRoomStatePlusClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  const QString room = StatePlusRoomID();
  if (room.isEmpty()) return;
  TRoomRuleClient rule;
  if (!rule.SetRoomStatePlus(CurrentShopID, room, QString())) return;
  rule.AsyncNotifyGenerateRoom(CurrentShopID);
  SetLocalStatePlus(room, QString());
}

// Chooses between two server calls by whether the room still has consumption lines on the board.
// The messages to the devices and the cleaning records follow only a successful call, while the
// reload happens either way, so a refusal also ends with fresh data on the board.
void TRoomMenu::pmiSetFreeClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  TRoomBoardData& data = FBoard.Data();
  TClientDataSet* lines = data.cdsVConsumeStateTmp.get();
  // A filter left on would hide lines from the scan below, and a room with lines could then be
  // taken for one without.
  if (IsOpen(lines)) lines->SetFiltered(false);
  {
    // Lives until the inner block closes, so it spans the scan, the server calls and the first
    // reload.
    TBoardTimerPause pause(FBoard);
    const QString room = SelectedID();
    bool hasLines = false;
    EachRow(lines, [&] { hasLines = hasLines || Text(lines, QStringLiteral("F_ROOMID")) == room; });
    TRoomRuleClient rule;
    // Only a room without lines is set to 空闲 outright. One with lines goes to UpdateStateByID,
    // which takes its id as quoted filter text and not as the bare id.
    const bool done = hasLines ? rule.UpdateStateByID(QuotedFilterText(room), false)
                               : rule.SetRoomState(room, QStringLiteral("空闲"));
    // Cleaning records only for a room the server set free.
    if (done) {
      if (FBoard.Kind() == TRoomBoardKind::Filter) rule.AsyncNotifyGenerateRoom(CurrentShopID);
      TWexoService::SendUpdateRoomStateToSmart(room);
      SendRoomSwitchByOperation(room, QStringLiteral("清扫"));
      if (data.Shop.IsDepurate) {
        TDepurateRuleClient depurate;
        depurate.SetDepurateState(room, FBoard.ThisShopID, QStringLiteral("随意"), QStringLiteral("S"));
        depurate.SetDepurateState(room, FBoard.ThisShopID, QStringLiteral("随意"), QStringLiteral("E"));
      }
    }
    FBoard.LoadDataSource();
  }
  // The Plain kind loads once more, this time after the pause object is gone.
  if (FBoard.Kind() == TRoomBoardKind::Plain) FBoard.LoadDataSource();
}

void TRoomMenu::RefreshPass() { FBoard.Timer1Timer(); }

void TRoomMenu::pmiEndRoomcallClick() {
  if (!FBoard.CheckShop() || !RoomView()) return;
  // Read before the question is shown, so the answer applies to the room that was selected at the
  // click even if the selection changes meanwhile.
  const QString room = SelectedID();
  if (AppMessageBox(QStringLiteral("确定取消本房间的呼叫吗?"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
    return;
  TRoomCallRuleClient calls;
  QString type;
  calls.SucceedRoom(FBoard.ThisShopID, room, QString(), type);
  if (FBoard.Kind() == TRoomBoardKind::Plain)
    TWexoBackgroundWorker::Schedule(1005);
  else
    calls.AsyncNotifyGenerateRoom(CurrentShopID);
  TWexoService::SendCanelCallToSmart(room);
  RefreshPass();
}

// Cancels the room's tea bills of the shop's default tea types, then has the room state updated.
// Both kinds end with the scheduled background pass, even after the error message.
void TRoomMenu::pmiCancelTeaBillClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  const QString room = SelectedID();
  QStringList types = FBoard.Data().Shop.DefaultTeaType.split(u',');
  // Splitting an empty text yields one empty entry, and doubled commas yield more. Without this
  // "a,,b" would go out with a blank type; now it is sent as "a,b", and an unset parameter as an
  // empty text.
  types.removeAll(QString());
  TConsumeRuleClient consume;
  QString message;
  consume.CancelTeaBillByRoomID(room, FBoard.ThisShopID, types.join(u','), message);
  TRoomRuleClient rule;
  bool updated;
  // Plain updates just this room. The other kinds notify and reload first, then update the whole
  // shop.
  if (FBoard.Kind() == TRoomBoardKind::Plain) {
    updated = rule.UpdateStateByID(QuotedFilterText(room), false);
  } else {
    consume.AsyncNotifyGenerateRoom(CurrentShopID);
    FBoard.LoadDataSource();
    updated = rule.UpdateState(CurrentShopID);
  }
  if (updated)
    rule.AsyncNotifyGenerateRoom(CurrentShopID);
  else
    AppMessageBox(QStringLiteral("更新房态出错!"), AppCaption, MB::ICONINFORMATION);
  TWexoBackgroundWorker::Schedule(1005);
}

// Clears the room's reminders of types 0, 1 and 2 one by one, then its add-clock and tea
// awakenings. The results are not looked at; the closing refresh pass runs in any case.
void TRoomMenu::pmiCancelRemindBillClick() {
  if (!FBoard.CheckShop() || !RoomView()) return;
  const QString room = SelectedID();
  TRemindSchemeRuleClient remind;
  for (int type : {0, 1, 2}) remind.CancelrccessRemindState(room, type, 0);
  TRoomCallRuleClient calls;
  calls.CancelWorkerAddClockAwakeByRoomID(LoginUserName, room);
  calls.CancelTeaAwakeByRoomID(room);
  if (FBoard.Kind() == TRoomBoardKind::Filter) calls.AsyncNotifyGenerateRoom(CurrentShopID);
  RefreshPass();
}

void TRoomMenu::pmiStopRemindBillClick() {
  if (!FBoard.CheckShop() || !RoomView()) return;
  QAction* item = Item(QStringLiteral("pmiStopRemindBill"));
  // The mark as the menu showed it (triggering a checkable item flips it
  // at once); it changes only after the server accepted the change.
  const bool stop = !item->property("shownChecked").toBool();
  // Undoes the flip made by the click. Example: shown unchecked, the click checks it, stop is true
  // and the mark goes back to unchecked; only an accepted call checks it again and stores true in
  // shownChecked. After a refusal both stay as they were, so the next click asks for the same
  // change.
  item->setChecked(!stop);
  TRoomCallRuleClient calls;
  if (calls.SetRoomAutoTeaStopByRoomID(SelectedID(), FBoard.ThisShopID, stop)) {
    calls.AsyncNotifyGenerateRoom(CurrentShopID);
    item->setChecked(stop);
    item->setProperty("shownChecked", stop);
  }
  RefreshPass();
}

void TRoomMenu::pmiDepurateSpeakClick() {
  if (!Selected()) return;
  TWexoService::PlayVoice(SpeakOption.Depurate, QString(), SelectedCaption(), QString(), QString(), true);
  TWexoService::SendXunLingRemindData(SelectedID(), QStringLiteral("结账打扫"), QStringLiteral("F"), 0);
}

void TRoomMenu::pmiRoomAudioMutingClick() {
  if (!FBoard.CheckShop() || !RoomView()) return;
  QAction* item = Item(QStringLiteral("pmiRoomAudioMuting"));
  // The state as the menu showed it (triggering a checkable item flips it).
  const bool muted = item->text() == QStringLiteral("房间取消静音");
  // Puts the mark back before the question, so that answering No or a refusal by the server leaves
  // it as the menu showed it.
  item->setChecked(muted);
  const QString room = SelectedID();
  const QString question = muted ? QStringLiteral("确定对本房间沐铃匣设备取消静音操作吗?")
                                 : QStringLiteral("确定对本房间沐铃匣设备进行静音操作吗?");
  if (AppMessageBox(question, AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES) return;
  TRoomRuleClient rule;
  if (!rule.UpdateRoomAudioMuting(room, muted ? 0 : 1)) return;
  TSmartRemindData remind;
  remind.ForwardRoomID = room;
  remind.RemindType = muted ? TSmartRemindType::SRTAudioUnmute : TSmartRemindType::SRTAudioMuting;
  TWexoService::SendSmartRemindData(remind);
  rule.AsyncNotifyGenerateRoom(CurrentShopID);
  FBoard.LoadDataSource();
}

void TRoomMenu::pmiRoomHanstenClick() {
  if (!RoomView() || !Selected() || !FBoard.CheckShop()) return;
  TSmartRemindData remind;
  remind.ForwardRoomID = SelectedID();
  remind.RemindType = TSmartRemindType::SRTRoomHansten;
  TWexoService::SendSmartRemindData(remind);
}

void TRoomMenu::pmmiHandbrandOverTimeClick() {
  // Only the Plain kind checks the shop parameter; the other kinds go straight to the window.
  if (FBoard.Kind() == TRoomBoardKind::Plain && !FBoard.Data().Shop.IsHandBrandOverTime) {
    AppMessageBox(QStringLiteral("参数 是否启用手牌超时消费 未启用"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  RunWindow(QStringLiteral("pmmiHandbrandOverTime"));
}

void TRoomMenu::pmmiReceiveLockingClick() { RunWindow(QStringLiteral("pmmiReceiveLocking")); }

void TRoomMenu::pmmiCoustorSeatClick() {
  // Meant for hand tags: it does nothing while rooms are listed or when the tile has no number.
  if (!FBoard.CheckShop() || RoomView() || SelectedCaption().isEmpty()) return;
  if (const TRoomBoardTagTrail* trail = ServiceOrNotice<TRoomBoardTagTrail>()) trail->Open(&FBoard, SelectedCaption());
}
