// The worker-menu items of the technician states, out and back, leave and
// turns, and the shop's queue parameters on the worker menu.
#include <QAction>
#include <QMenu>
#include <memory>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/room_board_form.h"
#include "rotation/worker_leave_form.h"
#include "serverlink/proxy_base.h"

namespace {

using TPressed = std::function<TBoardWorkerTarget()>;

// The object name is what FindItem and the menu order go by later. A right of 0 leaves the item
// enabled, and any test is then up to the click or the called method.
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, int right) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  if (right > 0) a->setEnabled(HasPopedomIn(UserPopedom, right));
  return a;
}

// The name goes on the menu's action as well, because the parent menu lists the action and
// FindItem searches actions, not menus. Disabling that action closes the whole submenu.
QMenu* SubMenu(QMenu* menu, const char* name, const QString& caption, int right) {
  QMenu* m = menu->addMenu(caption);
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  if (right > 0) m->menuAction()->setEnabled(HasPopedomIn(UserPopedom, right));
  return m;
}

// A right tested on the click, its refusal told to the operator.
bool ClickRight(int right) {
  QString refusal;
  if (CheckPopedom(UserPopedom, right, refusal)) return true;
  AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  return false;
}

// findChildren goes down into the submenus, whose actions are children of their own menus. The
// second pass catches actions that are listed in this menu but owned by another object. Answers
// null when the name is not there.
QAction* FindItem(QMenu* menu, const char* name) {
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->objectName() == QLatin1String(name)) return a;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

}  // namespace

// aPressed is called inside each handler, so a command works on the technician pressed at the time
// of the click, not on one fixed when the menu was built.
void AddWorkerStateMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, TPressed aPressed) {
  // Each handler holds a copy of this pointer, so the operations object lives as long as the last
  // connection. The board is the context object of the connections, which ends them before its
  // reference can dangle.
  auto ops = std::make_shared<TBoardWorkerOps>(aBoard);
  using C = TWorkerStateCommand;
  // One row makes a submenu of four items: the row of right 212 gives pmmiSuspend with 挂牌, 按班次挂牌,
  // 取消挂牌 and 按班次取消挂牌, the first two running set and the last two cancel.
  const struct {
    const char *name, *one, *oneCancel, *shift, *shiftCancel;
    const char16_t* caption;
    int right;
    C set, cancel;
  } families[] = {
      {"pmmiSuspend", "pmmiUpdateSuspend", "pmmiCancelSuspend", "pmmiUpdateSuspendBySchedule",
       "pmmiCancelSuspendBySchedule", u"挂牌", 212, C::Suspend, C::CancelSuspend},
      {"pmmiStop", "pmmiUpdateStop", "pmmiCancelStop", "pmmiUpdateStopBySchedule", "pmmiCancelStopBySchedule",
       u"停牌", 213, C::Stop, C::CancelStop},
      {"pmmiOverTime", "pmmiUpdateOverTime", "pmmiCancelOverTime", "pmmiUpdateOverTimeBySchedule",
       "pmmiCancelOverTimeBySchedule", u"加班", 211, C::OverTime, C::CancelOverTime},
  };
  for (const auto& f : families) {
    const QString label = QString::fromUtf16(f.caption);
    QMenu* sub = SubMenu(aMenu, f.name, label, f.right);
    const struct {
      const char* name;
      QString caption;
      C command;
      bool byShift;
    } items[] = {{f.one, label, f.set, false},
                 {f.shift, QStringLiteral("按班次") + label, f.set, true},
                 {f.oneCancel, QStringLiteral("取消") + label, f.cancel, false},
                 {f.shiftCancel, QStringLiteral("按班次取消") + label, f.cancel, true}};
    for (const auto& it : items) {
      QAction* a = MenuItem(sub, it.name, it.caption, f.right);
      // Copied out because the item tables are locals of this function and are gone when the
      // handler runs.
      const C command = it.command;
      if (it.byShift)
        QObject::connect(a, &QAction::triggered, &aBoard, [ops, aPressed, command] { ops->RunScheduleStateItem(aPressed(), command); });
      else
        QObject::connect(a, &QAction::triggered, &aBoard, [ops, aPressed, command] { ops->RunStateItem(aPressed(), command); });
      // The by-shift 停牌 items are not offered.
      if (it.byShift && f.right == 213) a->setVisible(false);
    }
  }

  QAction* pause = MenuItem(aMenu, "pmiStopAutoDDispatch", QStringLiteral("暂停自动排钟"), 210);
  pause->setCheckable(true);
  // setChecked emits toggled but not triggered, so putting the mark back does not run this handler
  // again.
  QObject::connect(pause, &QAction::triggered, &aBoard, [ops, pause](bool checked) {
    // The mark follows what the server holds, not the click.
    pause->setChecked(ops->SetStopAutoDispatch(checked));
  });
  QObject::connect(MenuItem(aMenu, "pmmiTurnShcedule", QStringLiteral("更新班次"), 0), &QAction::triggered, &aBoard,
                   [ops] { ops->UpdateSchedule(); });

  QMenu* out = SubMenu(aMenu, "pmmOut", QStringLiteral("外出"), 214);
  out->menuAction()->setVisible(false);  // out and back go through the command box
  const struct {
    const char* name;
    const char16_t* caption;
    bool isOut, byShift;
  } outs[] = {{"pmmiWorkerQueueOut", u"外出", true, false},
              {"pmmiWorkerQueueOutBySchedule", u"按班次外出", true, true},
              {"pmmiWorkerQueueBack", u"外出回来", false, false},
              {"pmmiWorkerQueueBackBySchedule", u"按班次外出回来", false, true}};
  for (const auto& o : outs) {
    // Plain copies for the handler, which outlives the table row.
    const bool isOut = o.isOut, byShift = o.byShift;
    QObject::connect(MenuItem(out, o.name, QString::fromUtf16(o.caption), 214), &QAction::triggered, &aBoard,
                     [ops, aPressed, isOut, byShift] { ops->RunOutItem(aPressed(), isOut, byShift); });
  }

  QObject::connect(MenuItem(aMenu, "pmmiCLeave", QStringLiteral("请假"), 0), &QAction::triggered, &aBoard, [ops, aPressed, &aBoard] {
    // The right is tested on the click, so a refused operator gets a message where a disabled item
    // would only be grey.
    if (!ClickRight(99) || !aBoard.CheckShop()) return;
    const TBoardWorkerTarget t = aPressed();
    if (t.ShowWorkerID.isEmpty()) return;
    ops->ApplyWorkerLeave(GetWorkerArchivesID(t.ShowWorkerID));
  });
  // No right is tested here, since EndWorkerLeave tests its own.
  QObject::connect(MenuItem(aMenu, "pmmiUnLeave", QStringLiteral("销假"), 0), &QAction::triggered, &aBoard, [ops, aPressed, &aBoard] {
    if (!aBoard.CheckShop()) return;
    const TBoardWorkerTarget t = aPressed();
    if (!t.ShowWorkerID.isEmpty()) ops->EndWorkerLeave(t.ShowWorkerID);
  });
  QObject::connect(MenuItem(aMenu, "pmmiLeaveManageer", QStringLiteral("请假记录"), 0), &QAction::triggered, &aBoard, [&aBoard] {
    if (!ClickRight(101)) return;
    // The form is modal and lives on the stack: exec returns when it is closed, and it is
    // destroyed with the handler.
    TWorkerLeaveForm form(&aBoard);
    form.exec();
  });

  // This caption is provisional: ApplyWorkerQueueParameters sets it to 跳牌 or 罚一轮 at the end of the
  // build.
  QObject::connect(MenuItem(aMenu, "pmiPunish", QStringLiteral("加轮数"), 220), &QAction::triggered, &aBoard,
                   [ops, aPressed] { ops->RunTurnItem(aPressed(), true); });
  QObject::connect(MenuItem(aMenu, "pmiHortative", QStringLiteral("减轮数"), 221), &QAction::triggered, &aBoard,
                   [ops, aPressed] { ops->RunTurnItem(aPressed(), false); });
  // ChangeQueueStateAt picks its check of the technician's state by the texts 优钟 and 取消优钟, so a
  // changed wording here must be changed there too.
  QObject::connect(MenuItem(aMenu, "pmiPriorClock", QStringLiteral("优钟"), 215), &QAction::triggered, &aBoard,
                   [ops, aPressed] { ops->ChangeQueueStateAt(aPressed(), QStringLiteral("1"), QStringLiteral("优钟"), 1); });
  QObject::connect(MenuItem(aMenu, "pmiCannelPriorClock", QStringLiteral("取消优钟"), 215), &QAction::triggered, &aBoard,
                   [ops, aPressed] { ops->ChangeQueueStateAt(aPressed(), QStringLiteral("2"), QStringLiteral("取消优钟"), 1); });
  QObject::connect(MenuItem(aMenu, "pmiTurnTimeToZero", QStringLiteral("轮数清零"), 221), &QAction::triggered, &aBoard,
                   [ops, aPressed] { ops->RunZeroItem(aPressed(), false); });
  QObject::connect(MenuItem(aMenu, "pmiTurnTimeToZeroByHeadShip", QStringLiteral("按职务轮数清零"), 221),
                   &QAction::triggered, &aBoard, [ops, aPressed] { ops->RunZeroItem(aPressed(), true); });

  // Stays last, as it finds the items by name and can only adjust those already added.
  ApplyWorkerQueueParameters(aBoard, aMenu);
}

// Each item found is tested for null, so the function also works on a menu that holds only part of
// the items.
void ApplyWorkerQueueParameters(TRoomBoardForm& aBoard, QMenu* aMenu) {
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  if (QAction* a = FindItem(aMenu, "pmiCancelTeaBill")) a->setVisible(p.IsUseTeaBill);
  QAction* punish = FindItem(aMenu, "pmiPunish");
  QAction* reward = FindItem(aMenu, "pmiHortative");
  // In a jump queue 减轮数 is hidden and the punish item becomes 跳牌; RunTurnItem then takes one turn
  // without asking for a number.
  if (TBoardWorkerOps::IsJumpQueue()) {
    if (reward) reward->setVisible(false);
    if (punish) punish->setText(QStringLiteral("跳牌"));
  } else if (punish) {
    punish->setText(QStringLiteral("罚一轮"));
  }
  if (!p.IsUseWorkerQueue)
    for (const char* name : {"pmiHortative", "pmiPunish", "pmmiUpdateStop", "pmmiCancelStop", "pmmiUpdateOverTime",
                             "pmmiUpdateSuspend", "pmmiCancelOverTime", "pmmiCancelSuspend", "pmmiDispatchWorker"})
      if (QAction* a = FindItem(aMenu, name)) a->setVisible(false);
  // Asked of the server on each call, so the board's flag and the mark below start from the same
  // stored value.
  aBoard.IsStopAutoDispatch =
      TWorkerQueueRuleClient().GetIsAutoDDispatch(aBoard.FCurShopId);
  if (QAction* a = FindItem(aMenu, "pmiStopAutoDDispatch")) {
    // An action that is not checkable ignores setChecked, so this has to come first.
    a->setCheckable(true);
    a->setChecked(aBoard.IsStopAutoDispatch);
  }
}
