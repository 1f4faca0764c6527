/*
 * Carries out the call, print, log and filter commands of the worker menu. Calls are packed into a
 * remind record and sent through the companion service, while the windows are made for one use and
 * shown modally. Commands check what they depend on, such as shop, technician or open data, before
 * acting; a failed check ends them, some with a message and some silently. The menu builder at the
 * end connects them and has the pressed technician looked up at the click.
 */
#include "roomboard/board_worker_calls.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "rotation/clock_by_date_form.h"
#include "rotation/print_satisfy_card_form.h"
#include "rotation/worker_queue_detail_form.h"
#include "rotation/worker_queue_on_time_form.h"
#include "rotation/worker_queue_statistics_detail_form.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using BoardFields::IsOpen;
using BoardFields::Text;

namespace {

const QString OtherShopText = QStringLiteral("您不能查看其它店员工的上下钟信息!");

// Fields a remind does not need stay empty. The plate-number call sends its number in the WorkerID
// field.
void SendRemind(TSmartRemindType aType, const QString& aForwardRoomID = QString(), const QString& aWorkerID = QString()) {
  TSmartRemindData d;
  d.ForwardRoomID = aForwardRoomID;
  d.WorkerID = aWorkerID;
  d.RemindType = aType;
  TWexoService::SendSmartRemindData(d);
}

// Shows a window made for one use, modally, and frees it.
template <class TForm, class TSetUp>
void ShowOnce(QWidget* aOwner, TSetUp&& aSetUp) {
  // The form lives on the stack and must not be deleted elsewhere. Set-up runs before exec, so a
  // search clicked there is started before the window appears.
  TForm form(aOwner);
  aSetUp(form);
  form.exec();
}

}  // namespace

// Finds the technician's running line and sends the remind to that line's room. Answers false,
// with nothing sent, when the lines are closed, he has no running line under this job title, or a
// hasten call finds no mark.
bool CallWorkerOnRoomDevice(TRoomBoardForm& aBoard, const QString& aWorkerId, const QString& aHeadShipId, bool aHasten) {
  TBoardTimerPause pause(aBoard);
  TClientDataSet* source = aBoard.Data().cdsVConsumeState.get();
  if (!IsOpen(source)) return false;
  TClientDataSet hint;  // cdsVConsumeStateHint
  // The clone has its own cursor and filter over the same rows, so the search neither moves nor
  // narrows the board's view.
  hint.CloneCursor(source, true);
  // Keeps running lines: started, not ended and with a start count above 0. Locate can then land
  // on no waiting or finished line of the same technician.
  hint.SetFilter(QStringLiteral("F_ENDDATETIME is null and F_STARTDATETIME is not null and F_STARTTIMES > 0"));
  hint.SetFiltered(true);
  if (!hint.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(aWorkerId), Variant(aHeadShipId)})) return false;
  // Hastening needs the mark in the line's text: "45催" goes on, "45" ends here. A plain call skips
  // this test.
  if (aHasten && !Text(&hint, QStringLiteral("F_CostTimes")).contains(u'催')) return false;
  SendRemind(aHasten ? TSmartRemindType::SRTWorkerHasten : TSmartRemindType::SRTCallWorker, Text(&hint, QStringLiteral("F_ROOMID")),
             aWorkerId);
  return true;
}

void SendWarningToRoomDevices() { SendRemind(TSmartRemindType::SRTWaring); }

void CallMemberByPlateNumber(TRoomBoardForm& aBoard) {
  // Posted before the query because InputQuery blocks until its dialog is closed; the message is
  // handled while the dialog is open.
  aBoard.PostDialogMessage(TRoomBoardForm::DialogButtonsMessage);
  QString plate;
  if (!TMessageBoxHost::Current().InputQuery(&aBoard, QStringLiteral("请输入贵宾车牌后4位"), QStringLiteral("车牌:"), &plate)) return;
  // A blank entry counts as a cancel.
  if (plate.trimmed().isEmpty()) return;
  SendRemind(TSmartRemindType::SRTCallMemberByPlateNumber, QString(), plate);
}

void PrintSatisfyCard(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget) {
  if (ShopParameterCopy().IsUseSatisfyCard != 1) {
    BoardTechnician::Info(QStringLiteral("您未启用满意卡参数！"));
    return;
  }
  TClientDataSet* lines = aBoard.Data().cdsVConsumeState.get();
  if (!IsOpen(lines) || lines->IsEmpty()) {
    BoardTechnician::Info(QStringLiteral("当前没有消费数据，无法进行打印！"));
    return;
  }
  if (!aTarget.IsValid()) {
    BoardTechnician::Info(QStringLiteral("您未选中员工，请先选择一个要打印的员工！"));
    return;
  }
  TPrintSatisfyCardForm form(&aBoard);
  TBoardTimerPause pause(aBoard);
  // The form gets the displayed number together with the data of the consumption lines, and both
  // must be set before exec.
  form.SetPrintData(aTarget.ShowWorkerID, lines->Data());
  form.exec();
}

void ShowWorkerQueueDetail(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget) {
  if (aBoard.FCurShopId != aBoard.ThisShopID) {
    BoardTechnician::Info(OtherShopText);
    return;
  }
  // Ends silently when the technician is not in the rotation queue under the pressed job title.
  if (!aTarget.IsValid() || aTarget.HeadShipID.isEmpty() || !BoardTechnician::HasQueueRow(aBoard, aTarget.WorkerID, aTarget.HeadShipID)) return;
  // A generic lambda, because the two windows are different classes that share just these member
  // names. The number must be set before the click that searches with it.
  auto setUp = [&](auto& f) {
    f.edtWorkerID->setText(aTarget.ShowWorkerID);
    f.bbtnRefsh->click();
  };
  if (ShopParameterCopy().IsUseWorkerQueue)
    ShowOnce<TWorkerQueueStatisticsDetailForm>(nullptr, setUp);
  else
    ShowOnce<TWorkerQueueDetailForm>(nullptr, setUp);
}

void ShowWorkerQueueOnTimeLog(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget) {
  ShowOnce<TWorkerQueueOnTimeForm>(&aBoard, [&](TWorkerQueueOnTimeForm& f) {
    // Unlike the detail window, this one opens without a pressed technician too, with the search
    // field empty.
    f.edtScan->setText(aTarget.IsValid() ? aTarget.ShowWorkerID : QString());
    f.btnSearch->click();
  });
}

// Turns the comma list into a filter, trimming entries and skipping blank ones: "8, ,12" gives the
// rooms 8 and 12. With no room left it answers an empty string, since an empty in-list would be no
// valid condition.
QString WorkerRoomsFilter(const QString& aRoomIdInfo) {
  QStringList rooms;
  for (const QString& r : aRoomIdInfo.split(QLatin1Char(',')))
    if (!r.trimmed().isEmpty()) rooms << QuotedFilterText(r.trimmed());
  return rooms.isEmpty() ? QString() : QStringLiteral("F_ROOMSHOWID in ( ") + rooms.join(QLatin1Char(',')) + QStringLiteral(" )");
}

void FilterRoomsByWorker(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget) {
  if (aBoard.FCurShopId != aBoard.ThisShopID) {
    BoardTechnician::Info(OtherShopText);
    return;
  }
  if (!aTarget.IsValid()) return;
  // The technician rows carry the internal id of the consumption lines.
  QString rooms;
  TClientDataSet* states = aBoard.Data().cdsWorkerState.get();
  if (IsOpen(states) && states->Locate(QStringLiteral("F_WORKERID"), Variant(aTarget.WorkerID)))
    rooms = Text(states, QStringLiteral("F_ROOMIDINFO"));
  // When the technician is not found or has no room, the filter passed on is empty, not one that
  // matches no tile.
  aBoard.FilterRoomTiles(WorkerRoomsFilter(rooms));
}

QString SpeakNoteLine(QPlainTextEdit* aMemo) {
  if (!aMemo || aMemo->toPlainText().isEmpty()) return QString();
  const QTextCursor c = aMemo->textCursor();
  // A selection wins over the caret's line. If it spans several lines, Qt separates them with
  // U+2029 instead of line feeds.
  const QString text = c.hasSelection() ? c.selectedText() : c.block().text();
  if (text.isEmpty()) return text;
  BoardTechnician::SpeakText(text, 1);
  return text;
}

QString GetWorkerRoomIDByWorkerID(const QString& aWorkerID) {
  TClientDataSet* workers = SpeakOption.cdsWorkerNameList;
  if (!IsOpen(workers)) return QString();
  TClientDataSet view;
  // Searching in a clone leaves the cursor of the shared name list where other code put it.
  view.CloneCursor(workers, true);
  return view.Locate(QStringLiteral("F_ID"), Variant(aWorkerID)) ? Text(&view, QStringLiteral("F_WORKERROOMID")) : QString();
}

// Builds the items once from the parameters and rights of that moment; the handlers look up the
// technician and check again when clicked where they need to.
void AddCallWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed) {
  TRoomBoardForm* board = &aBoard;
  auto pressed = [aPressed] { return aPressed ? aPressed() : TBoardWorkerTarget(); };
  auto add = [&](const char* name, const QString& caption, std::function<void()> run) {
    QAction* a = aMenu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &aBoard, run);
    return a;
  };
  auto call = [board, pressed](bool aHasten) {
    // Captures by value, as the handler outlives this function. The shop, the target and the queue
    // row must all pass before the room device is called.
    return [board, pressed, aHasten] {
      if (!board->CheckShop()) return;
      const TBoardWorkerTarget t = pressed();
      if (!t.IsValid() || !BoardTechnician::HasQueueRow(*board, t.WorkerID, t.HeadShipID)) return;
      CallWorkerOnRoomDevice(*board, t.WorkerID, t.HeadShipID, aHasten);
    };
  };
  // A copy, so a later change of the parameters reaches the visibility set here only when the menu
  // is built again.
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  add("pmiHasten", QStringLiteral("催钟"), call(true));
  add("pmiCallWorker", QStringLiteral("找技师(在房间沐铃匣上呼叫技师)"), call(false));
  add("pmiWarning", QStringLiteral("警示语(在房间沐铃匣上播报)"), [] { SendWarningToRoomDevices(); });
  add("pmiCallMemberByPlateNumber", QStringLiteral("找客人(通过车牌后4位找客人)"), [board] { CallMemberByPlateNumber(*board); });
  // Hidden unless both the shop parameter and the right allow it. PrintSatisfyCard reads the
  // parameter afresh at the click.
  add("pmmiSatisfyCardPrint", QStringLiteral("打印满意卡"), [board, pressed] { PrintSatisfyCard(*board, pressed()); })
      ->setVisible(shop.IsUseSatisfyCard == 1 && HasPopedomIn(UserPopedom, 241));
  add("mmiDestineWorker", QStringLiteral("预约技师"), [board] {
    QString refusal;
    // This right is checked at the click, and the refusal text is shown, instead of the item being
    // disabled beforehand.
    if (!CheckPopedom(UserPopedom, 1, refusal)) {
      BoardTechnician::Info(refusal);
      return;
    }
    // The reservations' window, preset with the board's PressedWorker().
    ModuleRegistry().RunCommand(QStringLiteral("mmiDestineWorker"), board);
  });
  add("pmmiWorkerQueueDetail", QStringLiteral("上下钟明细"), [board, pressed] { ShowWorkerQueueDetail(*board, pressed()); })
      ->setEnabled(HasPopedomIn(UserPopedom, 257));
  // Boards of another kind do not get this item at all, while on a plain board the right decides
  // whether it is visible.
  if (aBoard.Kind() == TRoomBoardKind::Plain)
    add("pmmiClockByDate", QStringLiteral("钟数统计"), [] { ShowOnce<TClockByDateForm>(nullptr, [](TClockByDateForm&) {}); })
        ->setVisible(HasPopedomIn(UserPopedom, 231));
  add("mmiWorkerQueueonTimeLog", QStringLiteral("排钟变动实时日志"), [board, pressed] { ShowWorkerQueueOnTimeLog(*board, pressed()); })
      ->setEnabled(HasPopedomIn(UserPopedom, 257));
  add("pmmiFilterRoomByWorkerID", QStringLiteral("过滤房间"), [board, pressed] { FilterRoomsByWorker(*board, pressed()); });
}
