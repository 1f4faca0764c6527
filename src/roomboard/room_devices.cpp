#include "roomboard/room_devices.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>

#include "devices/lockers/cabinet_lock.h"
#include "devices/forms/room_console.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;

namespace {

// The number at the end of a menu item's name; -1 without one.
int TrailingNumber(const QString& name) {
  static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
  const QRegularExpressionMatch m = digits.match(name);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString LookupIn(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  if (!IsOpen(ds)) return QString();
  QString out;
  bool found = false;
  const QString filter = ds->Filter();
  const bool filtered = ds->Filtered();
  ds->SetFiltered(false);
  EachRow(ds, [&] {
    if (found || Text(ds, key).compare(value, Qt::CaseInsensitive) != 0) return;
    out = Text(ds, result);
    found = true;
  });
  ds->SetFilter(filter);
  ds->SetFiltered(filtered);
  return out;
}

// A plain file name: no folder, no drive, nothing that leaves the program
// folder.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(u':') && QFileInfo(name).fileName() == name;
}

}  // namespace

TSmartProgramControl SystemSmartProgramControl() {
  return {[](const QString& name) { return KillProcessByName(name); },
          [](const QString& path, const QStringList& arguments) {
            return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
          }};
}

QString TRoomDeviceCommands::SelectedID() const {
  const int i = FBoard.lvRoom->SelectedIndex();
  return i >= 0 ? FBoard.lvRoom->Row(i).ID : QString();
}

QString TRoomDeviceCommands::SelectedCaption() const {
  const int i = FBoard.lvRoom->SelectedIndex();
  return i >= 0 ? FBoard.lvRoom->Caption(i) : QString();
}

// The console commands pause the refresh while the window is open; the
// modal ones resume it when it closes.
void TRoomDeviceCommands::AllRoomCenterConsole() {
  if (FBoard.Kind() != TRoomBoardKind::Plain || !FBoard.CheckShop()) return;
  TBoardTimerPause pause(FBoard);
  ShowGDConsoleCenterModal(QString(), true);
}

void TRoomDeviceCommands::RoomCenterConsole(bool alone) {
  const QString room = SelectedID();
  if (room.isEmpty() || !FBoard.CheckShop()) return;
  if (FBoard.Kind() == TRoomBoardKind::Filter) {
    // The shared window stays open without waiting: the refresh goes on.
    ShowGDConsoleCenter(room, alone);
    return;
  }
  TBoardTimerPause pause(FBoard);
  ShowGDConsoleCenterModal(room, alone);
}

void TRoomDeviceCommands::BuildSwitchMenu(QMenu* menu) {
  TClientDataSet* switches = CdsDSSM ? CdsDSSM->cdsSwitch() : nullptr;
  if (!IsOpen(switches) || switches->RecordCount() == 0) return;
  menu->clear();
  const QString state = GetRoomSwitchState(SelectedID());
  const int count = switches->RecordCount();
  // Switch indexes run from 1; the list may skip some.
  int highest = count;
  EachRow(switches, [&] { highest = std::max(highest, Int(switches, QStringLiteral("F_SwitchIndex"))); });
  for (int n = 0; n <= highest; ++n) {
    if (n == 0) {
      QAction* all = menu->addAction(QStringLiteral("关闭所有"));
      all->setObjectName(QStringLiteral("pmmiSwitch0"));
      QObject::connect(all, &QAction::triggered, menu, [this, all] { SwitchClicked(all); });
      continue;
    }
    const QString name = LookupIn(switches, QStringLiteral("F_SwitchIndex"), QString::number(n), QStringLiteral("F_NAME"));
    if (name.isEmpty() && n > count) continue;
    QMenu* sub = menu->addMenu(name);
    QAction* item = sub->menuAction();
    item->setObjectName(QStringLiteral("pmmiSwitch") + QString::number(n));
    item->setCheckable(true);
    item->setChecked(state.mid(n - 1, 1) == u"1");
    const std::pair<const char*, const char16_t*> subs[] = {{"pmmiSwitchOpen", u"打开"},
                                                            {"pmmiSwitchClose", u"关闭"},
                                                            {"pmmiSwitchOpenAll", u"打开所有"},
                                                            {"pmmiSwitchCloseAll", u"关闭所有"}};
    for (const auto& [stem, caption] : subs) {
      QAction* a = sub->addAction(QString::fromUtf16(caption));
      a->setObjectName(QLatin1String(stem) + QString::number(n));
      a->setCheckable(true);
      QObject::connect(a, &QAction::triggered, menu, [this, a] { SwitchClicked(a); });
    }
  }
}

void TRoomDeviceCommands::SwitchClicked(QAction* item) {
  if (!FBoard.rbRoom->isChecked()) return;
  const QString room = SelectedID();
  if (room.isEmpty() || !FBoard.CheckShop()) return;
  TClientDataSet* switches = CdsDSSM ? CdsDSSM->cdsSwitch() : nullptr;
  if (!IsOpen(switches) || switches->RecordCount() == 0) return;
  const QString name = item->objectName();
  const QString caption = QString(item->text()).remove(u'&');
  const bool on = caption != u"关闭";
  const int n = TrailingNumber(name);
  if (name.startsWith(QStringLiteral("pmmiSwitchOpenAll")) || name.startsWith(QStringLiteral("pmmiSwitchCloseAll"))) {
    SendAllSwitchMenuCommand(name);
  } else {
    QString switchName = LookupIn(switches, QStringLiteral("F_SwitchIndex"), QString::number(n), QStringLiteral("F_NAME"));
    if (switchName.isEmpty()) switchName = caption;
    SendRoomSwitchCommand(room, switchName, on);
  }
  if (caption != u"关闭所有") item->setChecked(on);
}

void TRoomDeviceCommands::SpecialSwitchState() {
  TSpecialSwitchStateForm form(&FBoard);
  form.exec();
}

void TRoomDeviceCommands::RestartSmart() {
  const QString name = TIniFile(TAppInfo().SystemFile())
                           .ReadString(QStringLiteral("Option"), QStringLiteral("WexoLZDLSmartFileName"), QString())
                           .trimmed();
  if (name.isEmpty()) {
    BoardTechnician::Info(QStringLiteral("没有设置沐铃匣程序文件名(System.ini [Option] WexoLZDLSmartFileName)!"));
    return;
  }
  // Only a program of the program folder is started, by its own name.
  if (!IsPlainFileName(name)) {
    BoardTechnician::Info(QStringLiteral("沐铃匣程序文件名无效:") + name);
    return;
  }
  const QString path = WexoAppPath() + QLatin1Char('/') + name;
  if (!QFileInfo(path).isFile()) {
    BoardTechnician::Info(QStringLiteral("找不到沐铃匣程序:") + path);
    return;
  }
  const TSmartProgramControl* control = FindService<TSmartProgramControl>();
  if (!control) return;
  control->Kill(name);
  control->Kill(path);
  if (!control->Start(path, {})) BoardTechnician::Info(QStringLiteral("沐铃匣程序启动失败:") + path);
}

// A locker device that cannot be used (its library missing) is told as
// the locker checkout tells it.
void TRoomDeviceCommands::IssuingCards() {
  const TRoomBoardLockers* lockers = ServiceOrNotice<TRoomBoardLockers>();
  if (!lockers) return;
  try {
    lockers->IssuingCards(QString());
  } catch (const std::exception& e) {
    BoardTechnician::Info(QString::fromUtf8(e.what()));
  }
}

void TRoomDeviceCommands::CollectCards() {
  const TRoomBoardLockers* lockers = ServiceOrNotice<TRoomBoardLockers>();
  if (!lockers) return;
  try {
    lockers->CollectCards(QString());
  } catch (const std::exception& e) {
    BoardTechnician::Info(QString::fromUtf8(e.what()));
  }
}

void TRoomDeviceCommands::CheckoutByCabinetLock() {
  if (!FBoard.CheckShop()) return;
  const int type = FBoard.Data().Shop.CabinetLockType;
  TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr;
  if (type < 0 || type > 2) return;
  QString card;
  if (type == 0) {
    try {
      if (!ReadLockerCardId(type, card)) return;
    } catch (const std::exception& e) {
      BoardTechnician::Info(QString::fromUtf8(e.what()));
      return;
    }
  } else if (!ReadLockerCardId(type, card)) {
    return;
  }
  const QString tag = LookupIn(tags, QStringLiteral("F_CABINETLOCKCARDID"), card, QStringLiteral("F_ID"));
  if (tag.isEmpty() || !FBoard.bbtnCheckOut->isEnabled()) return;
  if (type == 1 || type == 2) {
    const TRoomBoardLockers* lockers = ServiceOrNotice<TRoomBoardLockers>();
    if (!lockers) return;
    if (type == 1) {
      lockers->CollectCards(card);
    } else {
      const QString shown = LookupIn(tags, QStringLiteral("F_ID"), tag, QStringLiteral("F_SHOWID"));
      QString qr;
      lockers->CollectCardsWithBoxId(card, shown, qr);
      if (lockers->PrintQrCodeTicket) lockers->PrintQrCodeTicket(qr, shown);
    }
  }
  FBoard.CheckOutRoom(tag);
}

void TRoomDeviceCommands::BangWei(bool open) {
  if (!FBoard.rbRoom->isChecked() || SelectedID().isEmpty() || !FBoard.CheckShop()) return;
  const QString code = LookupIn(CdsDSSM ? CdsDSSM->cdsRoomByShop() : nullptr, QStringLiteral("F_SHOWID"), SelectedCaption(),
                                QStringLiteral("F_BangWeiRoomCode"));
  if (code.isEmpty()) {
    BoardTechnician::Info(QStringLiteral("本房间没有对应邦威房间编号,请设置后再操作!"));
    return;
  }
  bool ok = false;
  try {
    ok = TRoomRuleClient().AddBangWeiAction(CurrentShopID, SelectedCaption(), code, LoginUserName,
                                                   open ? QStringLiteral("1") : QStringLiteral("0"));
  } catch (const std::exception& e) {
    BoardTechnician::Info(QStringLiteral("执行失败!") + QString::fromUtf8(e.what()));
    return;
  }
  if (!ok)
    BoardTechnician::Info(QStringLiteral("执行失败!"));
  else
    BoardTechnician::Info(open ? QStringLiteral("邦威锁打开命令执行成功!") : QStringLiteral("邦威锁恢复命令执行成功!"));
}

void TRoomDeviceCommands::HandBrandLocking(bool lock) {
  if (!FBoard.CheckShop() || FBoard.rbRoom->isChecked() || SelectedID().isEmpty()) return;
  const QString tag =
      LookupIn(CdsDSSM ? CdsDSSM->cdsHandBrandByShop() : nullptr, QStringLiteral("F_SHOWID"), SelectedCaption(), QStringLiteral("F_ID"));
  if (tag.isEmpty() || !FBoard.Data().Shop.IsHandbrandLocking) return;
  QString refusal;
  if (!CheckPopedom(UserPopedom, 270, refusal)) {
    BoardTechnician::Info(refusal);
    return;
  }
  TBoardTimerPause pause(FBoard);
  bool ok = false;
  try {
    TReceiveRuleClient client;
    ok = client.SetHandBrandLockingState(tag, lock);
    if (ok) client.AsyncNotifyGenerateRoom(CurrentShopID);
  } catch (const std::exception&) {
    ok = false;
  }
  if (lock)
    BoardTechnician::Info(ok ? QStringLiteral("锁定成功!") : QStringLiteral("锁定失败!"));
  else
    BoardTechnician::Info(ok ? QStringLiteral("解除锁定成功!") : QStringLiteral("解除锁定失败!"));
}

void AddRoomDeviceMenuItems(TRoomBoardForm& board, QMenu* roomMenu) {
  auto commands = std::make_shared<TRoomDeviceCommands>(board);
  const auto add = [&](QMenu* menu, const char* name, const QString& caption, std::function<void()> fn) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, roomMenu, [fn = std::move(fn)] { fn(); });
    return a;
  };
  QMenu* console = roomMenu->addMenu(QStringLiteral("中控"));
  console->menuAction()->setObjectName(QStringLiteral("NCenterConsole"));
  if (board.Kind() == TRoomBoardKind::Plain)
    add(console, "NAllRoomCenterConsole", QStringLiteral("全房间开关控制"), [commands] { commands->AllRoomCenterConsole(); });
  add(console, "NRoomCenterConsoleControl", QStringLiteral("中控开关控制"), [commands] { commands->RoomCenterConsole(true); });
  add(console, "NRoomCenterConsoleSetting", QStringLiteral("房间中控设置"), [commands] { commands->RoomCenterConsole(false); });

  QMenu* switches = roomMenu->addMenu(QStringLiteral("智能开关控制"));
  switches->menuAction()->setObjectName(QStringLiteral("pmiWexoSwitch"));
  QObject::connect(roomMenu, &QMenu::aboutToShow, switches, [commands, switches, &board] {
    if (board.rbRoom->isChecked() && board.lvRoom->SelectedIndex() >= 0) commands->BuildSwitchMenu(switches);
  });
  add(roomMenu, "pmiSpecialSwitchState", QStringLiteral("特殊开关状态"), [commands] { commands->SpecialSwitchState(); });

  QAction* issue = add(roomMenu, "pmmiIssuingCards", QStringLiteral("锁柜发卡"), [commands] { commands->IssuingCards(); });
  QAction* collect = add(roomMenu, "pmmiCollectCards", QStringLiteral("锁柜收卡"), [commands] { commands->CollectCards(); });
  QAction* checkout =
      add(roomMenu, "pmmiCheckoutByCabinetLock", QStringLiteral("锁柜买单"), [commands] { commands->CheckoutByCabinetLock(); });

  QMenu* bangWei = roomMenu->addMenu(QStringLiteral("邦威锁"));
  bangWei->menuAction()->setObjectName(QStringLiteral("pmiBangWei"));
  add(bangWei, "pmmiBangWeiOpen", QStringLiteral("紧急打开"), [commands] { commands->BangWei(true); });
  add(bangWei, "pmmiBangWeiNormal", QStringLiteral("恢复正常"), [commands] { commands->BangWei(false); });

  QMenu* locking = roomMenu->addMenu(QStringLiteral("手牌锁定"));
  locking->menuAction()->setObjectName(QStringLiteral("pmiHandBrandLocking"));
  add(locking, "pmmiHandBrandLocking", QStringLiteral("手牌锁定"), [commands] { commands->HandBrandLocking(true); });
  add(locking, "pmmiHandBrandCanceLocking", QStringLiteral("手牌解锁"), [commands] { commands->HandBrandLocking(false); });

  // Visibility by the shop's devices, each time the menu opens.
  QObject::connect(roomMenu, &QMenu::aboutToShow, roomMenu, [&board, issue, collect, checkout, bangWei, locking] {
    const TShopWorkerQueueParameter& p = board.Data().Shop;
    for (QAction* a : {issue, collect, checkout}) a->setVisible(p.IsUseCabinetLock);
    bangWei->menuAction()->setVisible(p.IsUseBangWeiDoorLock);
    locking->menuAction()->setVisible(p.IsHandbrandLocking);
  });
}

void AddRestartSmartWorkerMenuItems(TRoomBoardForm& board, QMenu* menu, std::function<TBoardWorkerTarget()>) {
  QMenu* restart = menu->addMenu(QStringLiteral("重启沐铃匣/小岚2号"));
  restart->menuAction()->setObjectName(QStringLiteral("pmiRestartSmartMenu"));
  QAction* a = restart->addAction(QStringLiteral("重启程序"));
  a->setObjectName(QStringLiteral("pmiRestartSmart"));
  QObject::connect(a, &QAction::triggered, menu, [&board] { TRoomDeviceCommands(board).RestartSmart(); });
}
