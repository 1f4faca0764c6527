/*
 * Builds the board's context menu once and adapts it at each opening. Items are known by object
 * name: Build gives the names, and the methods for rights, shop parameters and Prepare find the
 * items by them. For a room with several bills Prepare adds sub-items, whose names lead through
 * Dictionary to the bill when clicked. Clicks go to the board, the cashier service, the device
 * commands or a registered window, which finds the tile and bill in the shared Args.
 * ShowSelectedConsume stands apart from the menu and follows the selected tile with hint, title
 * and grid filter.
 */
#include "roomboard/room_menu.h"

#include <QCheckBox>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_menu_texts.h"
#include "serverlink/base_dssm.h"
#include "serverlink/dssm_fields.h"
#include "foundation/shared/wexo_background_worker.h"

using namespace BoardFields;

// FDevices must exist before Build runs, because the device items capture its pointer. The board
// is the QObject parent and deletes the menu object with itself.
TRoomMenu::TRoomMenu(TRoomBoardForm& aBoard)
    : QObject(&aBoard), FBoard(aBoard), FDevices(std::make_unique<TRoomDeviceCommands>(aBoard)) {
  setObjectName(QStringLiteral("RoomMenu"));
  Build();
}

// Defined where room_devices.h is included, since unique_ptr needs the complete type to delete it.
TRoomMenu::~TRoomMenu() = default;

// Searches by object name through all levels and gives null for an unknown one. The callers here
// use the result untested, so a name changed in Build must be changed in each lookup too.
QAction* TRoomMenu::Item(const QString& name) const { return pmFunction->findChild<QAction*>(name); }

// Creates the action under its lookup name and connects the command, if there is one. For a
// submenu the second addAction does not list the action twice; Qt moves an action it already holds
// to the end.
QAction* TRoomMenu::Add(QMenu* menu, const char* name, const QString& caption, std::function<void()> command) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  // Parented to the room menu so that Item() finds the items of submenus.
  if (menu != pmFunction) a->setParent(pmFunction), menu->addAction(a);
  if (command)
    connect(a, &QAction::triggered, this, [a, command = std::move(command)] {
      // Tested at the click and not when connecting, because Prepare attaches and removes the
      // submenus at each opening.
      if (!a->menu()) command();  // an item holding per-bill sub-items has no command
    });
  return a;
}

// FillArgs renews the tile's part of Args but leaves ReceiveID as it was. A command that works on
// a certain bill therefore has ReceiveID set before this call, as pmmiGratistConsumeEditClick
// does.
bool TRoomMenu::RunWindow(const QString& name) {
  FillArgs();
  return ModuleRegistry().RunCommand(name, &FBoard);
}

void TRoomMenu::Build() {
  pmFunction = new QMenu(&FBoard);
  pmFunction->setObjectName(QStringLiteral("pmFunction"));
  QMenu* m = pmFunction;
  const bool filter = FBoard.Kind() == TRoomBoardKind::Filter;
  // The lambda keeps the bare character pointer, so it must be given a string literal, which lives
  // as long as the program.
  const auto window = [this](const char* name) { return [this, name] { RunWindow(QLatin1String(name)); }; };

  // These three start without an owner item. Prepare hangs them on 开单/消费, 派工 and 免费项目 only while
  // the selected room has two or more bills.
  pmiEditItems = new QMenu(m);
  pmiInputWorkerItems = new QMenu(m);
  pmmiGratistItems = new QMenu(m);
  Add(m, "pmiEdit", QStringLiteral("开单/消费"), [this] { bbtnEditClick(); });
  Add(m, "pmiNew", QStringLiteral("开新单"), [this] { pmiNewClick(); });
  Add(m, "pmiFastInvoice", QStringLiteral("快速开单"), [this] { bbtnFastInvoiceClick(); });
  Add(m, "pmmiGratistConsumeEdit", QStringLiteral("免费项目"), [this] { pmmiGratistConsumeEditClick(); });
  Add(m, "pmmiModifyReceive", QStringLiteral("换房/团体/备忘"), [this] { pmmiModifyReceiveClick(); });
  Add(m, "mniDestineRoom", QStringLiteral("预定房间"), [this] { mniDestineRoomClick(); });
  Add(m, "pmmiCaseHistory", QStringLiteral("录入理疗"), [this] { pmmiCaseHistoryClick(); });
  m->addSeparator();
  // The dispatch windows (registered by the dispatch module).
  Add(m, "pmiInputWorker", QStringLiteral("派工"), [this] { Args.ReceiveID.clear(), RunWindow(QStringLiteral("pmiDispatch")); });
  Add(m, "pmiNewInputWorker", QStringLiteral("新单派工(&-)"), window("pmiNewDispatch"));
  Add(m, "mmiChangeWorker", QStringLiteral("换员工"), window("pmiChangeWorker"));
  m->addSeparator();
  QMenu* console = m->addMenu(QStringLiteral("中控"));
  console->menuAction()->setObjectName(QStringLiteral("NCenterConsole"));
  console->menuAction()->setParent(m);
  // The device items keep this bare pointer, so FDevices must not be replaced once the menu is
  // built.
  TRoomDeviceCommands* devices = FDevices.get();
  const auto consoleFor = [devices](bool alone) { return [devices, alone] { devices->RoomCenterConsole(alone); }; };
  // The item for all rooms exists only off the filter board. On the filter board Item() gives null
  // for its name, so a lookup has to test the board kind first.
  if (!filter) {
    Add(console, "NAllRoomCenterConsole", QStringLiteral("全房间开关控制"), [devices] { devices->AllRoomCenterConsole(); });
    Add(console, "NRoomCenterConsoleControl", QStringLiteral("中控开关控制"), consoleFor(true));
    console->addSeparator();
    Add(console, "NRoomCenterConsoleSetting", QStringLiteral("房间中控设置"), consoleFor(false));
  } else {
    Add(console, "NRoomCenterConsoleSetting", QStringLiteral("房间中控设置"), consoleFor(false));
    Add(console, "NRoomCenterConsoleControl", QStringLiteral("中控开关控制"), consoleFor(true));
  }
  m->addSeparator();
  Add(m, "pmiCheckOut", QStringLiteral("结帐"), [this] { bbtnCheckOutClick(); });
  Add(m, "pmmiTurnReceive", QStringLiteral("转单(房态/手牌)"), [this] { pmmiTurnReceiveClick(); });
  Add(m, "pmmiDisconnectReceive", QStringLiteral("拆单(房间/手排)"), [this] { pmmiDisconnectReceiveClick(); });
  // Made for the filter board alone; elsewhere a lookup of this name finds nothing.
  if (filter) Add(m, "pmmiHandBrandActivate", QStringLiteral("手牌发牌/回收"), window("pmmiHandBrandActivate"));
  Add(m, "pmiReceiveBrowse", QStringLiteral("未结帐单"), [this] { pmiReceiveBrowseClick(); });
  m->addSeparator();
  pmiRoomStatePlus = m->addMenu(QStringLiteral("房间附加状态"));
  pmiRoomStatePlus->menuAction()->setObjectName(QStringLiteral("pmiRoomStatePlus"));
  pmiRoomStatePlus->menuAction()->setParent(m);
  Add(pmiRoomStatePlus, "pmmiCustomRoomState", QStringLiteral("自定义附加状态"), [this] { pmmiCustomRoomStateClick(); });
  pmiRoomStatePlus->addSeparator();
  AddStatePlusItems();
  Add(m, "pmiCancelRoomStatePlus", QStringLiteral("取消房间附加状态"), [this] { pmiCancelRoomStatePlusClick(); });
  m->addSeparator();
  // Hidden from the start; Prepare shows it for a selected room whose state is 已结账.
  Add(m, "pmiSetFree", QStringLiteral("设为空闲"), [this] { pmiSetFreeClick(); })->setVisible(false);
  m->addSeparator();
  Add(m, "pmiClientBrowse", QStringLiteral("会员管理"), [this] { RightAndWindow(7, QStringLiteral("pmiClientBrowse")); })
      ->setVisible(false);
  Add(m, "pmiSupplement", QStringLiteral("充值管理"), [this] { RightAndWindow(9, QStringLiteral("pmiSupplement")); })
      ->setVisible(false);
  Add(m, "pmiMemberAmply", QStringLiteral("会员综合信息"), [this] { RightAndWindow(6, QStringLiteral("pmiMemberAmply")); })
      ->setVisible(false);
  m->addSeparator();
  Add(m, "pmiSetup", QStringLiteral("显示设置"), [this] { FBoard.pmiSetupClick(); });
  Add(m, "pmmiDispatchWorker", QStringLiteral("智能派工"), window("pmiDispatchWorkerSingle"));
  Add(m, "pmiOnlyLegend", QStringLiteral("只显示图例"))->setVisible(false);
  m->addSeparator();
  Add(m, "pmiEndRoomcall", QStringLiteral("忽略呼叫信息"), [this] { pmiEndRoomcallClick(); });
  Add(m, "pmiCancelTeaBill", QStringLiteral("送茶水已完成"), [this] { pmiCancelTeaBillClick(); });
  Add(m, "pmiCancelRemindBill", QStringLiteral("忽略提醒信息"), [this] { pmiCancelRemindBillClick(); });
  QAction* stop = Add(m, "pmiStopRemindBill", QStringLiteral("暂停提醒"), [this] { pmiStopRemindBillClick(); });
  stop->setCheckable(true);
  stop->setVisible(false);
  Add(m, "pmiDepurateSpeak", QStringLiteral("呼叫清扫"), [this] { pmiDepurateSpeakClick(); });
  m->addSeparator();
  Add(m, "pmiRoomAudioMuting", QStringLiteral("房间静音"), [this] { pmiRoomAudioMutingClick(); })->setCheckable(true);
  Add(m, "pmiRoomHansten", QStringLiteral("催房"), [this] { pmiRoomHanstenClick(); });
  m->addSeparator();
  // The device commands; the switch submenu is built at each opening.
  QMenu* switches = m->addMenu(QStringLiteral("智能开关控制"));
  // The submenu and its action carry different names: Prepare looks up the QMenu as
  // pmiWexoSwitchItems, while Item() finds the action as pmiWexoSwitch.
  switches->setObjectName(QStringLiteral("pmiWexoSwitchItems"));
  switches->menuAction()->setObjectName(QStringLiteral("pmiWexoSwitch"));
  switches->menuAction()->setParent(m);
  Add(m, "pmiSpecialSwitchState", QStringLiteral("特殊开关状态"), [devices] { devices->SpecialSwitchState(); });
  m->addSeparator();
  Add(m, "pmmiIssuingCards", QStringLiteral("锁柜发卡"), [devices] { devices->IssuingCards(); });
  Add(m, "pmmiCollectCards", QStringLiteral("锁柜收卡"), [devices] { devices->CollectCards(); });
  Add(m, "pmmiCheckoutByCabinetLock", QStringLiteral("锁柜买单"), [devices] { devices->CheckoutByCabinetLock(); });
  QAction* lockSeparator = m->addSeparator();
  // The separator is named so that ApplyShopParameters can hide it together with the lock submenu
  // below it.
  lockSeparator->setObjectName(QStringLiteral("pmmiBangWeiVisble1"));
  lockSeparator->setParent(m);
  QMenu* doorLock = m->addMenu(QStringLiteral("邦威锁"));
  doorLock->menuAction()->setObjectName(QStringLiteral("pmmiBangWeiVisble"));
  doorLock->menuAction()->setParent(m);
  Add(doorLock, "pmmiBangWeiOpen", QStringLiteral("紧急打开"), [devices] { devices->BangWei(true); });
  Add(doorLock, "pmmiBangWeiNormal", QStringLiteral("恢复正常"), [devices] { devices->BangWei(false); });
  m->addSeparator();
  Add(m, "pmmiHandbrandOverTime", QStringLiteral("手牌超时查询(&F)"), [this] { pmmiHandbrandOverTimeClick(); });
  Add(m, "pmmiReceiveLocking", QStringLiteral("接待单超额提醒(&O)"), [this] { pmmiReceiveLockingClick(); });
  QMenu* tagLock = m->addMenu(QStringLiteral("手牌锁定"));
  tagLock->menuAction()->setObjectName(QStringLiteral("pmmiHandBrandLock"));
  tagLock->menuAction()->setParent(m);
  Add(tagLock, "pmmiHandBrandLocking", QStringLiteral("手牌锁定"), [devices] { devices->HandBrandLocking(true); });
  Add(tagLock, "pmmiHandBrandCanceLocking", QStringLiteral("手牌解锁"), [devices] { devices->HandBrandLocking(false); });
  Add(m, "pmmiCoustorSeat", QStringLiteral("客人位置浏览"), [this] { pmmiCoustorSeatClick(); });
  // Tied to the signal and not to Popup, so that any way of opening the menu passes through
  // Prepare.
  connect(pmFunction, &QMenu::aboutToShow, this, [this] { Prepare(); });
}

// Runs once, from Build, so the items mirror the room states loaded at that moment; states added
// later do not show up in this menu.
void TRoomMenu::AddStatePlusItems() {
  TClientDataSet* states = BaseDSSM ? BaseDSSM->cdsT_RoomState : nullptr;
  int n = 0;
  EachRow(states, [&] {
    const QString caption = QStringLiteral("设为[") + Text(states, QStringLiteral("F_NAME")) + QStringLiteral("]");
    QAction* a = pmiRoomStatePlus->addAction(caption);
    a->setObjectName(QStringLiteral("pmiStatePlus") + QString::number(n++));
    a->setParent(pmFunction);
    pmiRoomStatePlus->addAction(a);
    // The handler gets the whole item text: a state named 维修 arrives as "设为[维修]". Changing the
    // caption's form therefore changes what SetStatePlusClick has to take apart.
    connect(a, &QAction::triggered, this, [this, a] { SetStatePlusClick(a->text()); });
  });
}

// Rights mostly grey an item, while shop parameters hide it, so the two do not overwrite each
// other. The enabled state of the transfer and split items also serves the drag code as its test
// of the right.
void TRoomMenu::ApplyRights() {
  const QString& r = UserPopedom;
  for (const char* name : {"pmiEdit", "pmiNew", "pmiFastInvoice"}) Item(QLatin1String(name))->setEnabled(HasPopedomIn(r, 4));
  Item(QStringLiteral("pmiCheckOut"))->setEnabled(HasPopedomIn(r, 34));
  const std::pair<const char*, int> rights[] = {{"pmmiTurnReceive", 161},  {"pmmiDisconnectReceive", 191},
                                                {"pmmiIssuingCards", 259}, {"pmmiCollectCards", 256},
                                                {"pmmiCheckoutByCabinetLock", 256}};
  for (const auto& [name, right] : rights) Item(QLatin1String(name))->setEnabled(HasPopedomIn(r, right));
  // Needs both rights, 93 and 94, and is hidden instead of greyed when one is missing.
  Item(QStringLiteral("pmmiCaseHistory"))->setVisible(HasPopedomIn(r, 94) && HasPopedomIn(r, 93));
  ApplyShopParameters();
}

// The board's parameters arrive with its first load, after ApplyRights:
// the items they show are set again at each opening.
void TRoomMenu::ApplyShopParameters() {
  const TShopWorkerQueueParameter& p = FBoard.Data().Shop;
  const bool filter = FBoard.Kind() == TRoomBoardKind::Filter;
  // Off the filter board, transfer and split vanish in the IsUseRURMode case. The filter board
  // shows them in either mode.
  for (const char* name : {"pmmiTurnReceive", "pmmiDisconnectReceive"})
    Item(QLatin1String(name))->setVisible(filter || !p.IsUseRURMode);
  for (const char* name : {"pmmiIssuingCards", "pmmiCollectCards", "pmmiCheckoutByCabinetLock"})
    Item(QLatin1String(name))->setVisible(p.IsUseCabinetLock);
  Item(QStringLiteral("pmmiBangWeiVisble"))->setVisible(p.IsUseBangWeiDoorLock);
  Item(QStringLiteral("pmmiBangWeiVisble1"))->setVisible(p.IsUseBangWeiDoorLock);
  Item(QStringLiteral("pmmiCoustorSeat"))->setVisible(p.IsUseRFIDDeiver);
}

bool TRoomMenu::RoomView() const { return FBoard.rbRoom->isChecked(); }
bool TRoomMenu::Selected() const { return FBoard.lvRoom->SelectedIndex() >= 0; }

// Empty when no tile is selected. The ID goes to the server calls and windows, while the board's
// own sets are mostly searched by the caption, the number shown on the tile.
QString TRoomMenu::SelectedID() const {
  const int i = FBoard.lvRoom->SelectedIndex();
  return i >= 0 ? FBoard.lvRoom->Row(i).ID : QString();
}

QString TRoomMenu::SelectedCaption() const {
  const int i = FBoard.lvRoom->SelectedIndex();
  return i >= 0 ? FBoard.lvRoom->Caption(i) : QString();
}

// Takes the tile as it is selected now, so the window gets the current one even if the selection
// changed since the last command.
void TRoomMenu::FillArgs() {
  Args.HandBrandView = !RoomView();
  Args.TileID = SelectedID();
  Args.TileCaption = SelectedCaption();
}

// The submenu is detached before its actions are deleted, so the owner item is a plain command
// again. actions() returns a copy of the list, which lets the loop delete while it walks; the
// submenu itself stays for the next opening.
void TRoomMenu::ResetGenerated(QMenu* sub, QAction* own) {
  own->setMenu(static_cast<QMenu*>(nullptr));
  for (QAction* a : sub->actions()) delete a;
}

// Brings the items in line with the selected tile and the current data. While cdsRoomMune is
// closed only the shop parameters are applied, and the items otherwise stay as they were last
// left.
void TRoomMenu::Prepare() {
  ApplyShopParameters();
  TRoomBoardData& data = FBoard.Data();
  TClientDataSet* menu = data.cdsRoomMune.get();
  if (!IsOpen(menu)) return;
  const TShopWorkerQueueParameter& p = data.Shop;
  const bool filter = FBoard.Kind() == TRoomBoardKind::Filter;
  // The filter board holds back its tiles and its rotation grid until the
  // menu is ready, also when a step raises.
  struct TBusyHold {
    // Restores the earlier value instead of clearing the flag, so a board that was already busy
    // remains so after the menu is ready.
    bool& Busy;
    bool Was;
    ~TBusyHold() { Busy = Was; }
  } hold{FBoard.IsBusy, FBoard.IsBusy};
  // Has to follow the creation of hold, which copies the old value; set earlier, the flag would be
  // restored to true and the board would stay busy.
  if (filter) FBoard.IsBusy = true;
  if (filter) Item(QStringLiteral("pmmiHandbrandOverTime"))->setVisible(p.IsHandBrandOverTime);
  QAction* stop = Item(QStringLiteral("pmiStopRemindBill"));
  stop->setVisible(false);
  // Tells BeginRoomDrag to ignore the next drag attempt, so that the mouse press belonging to the
  // menu does not start one.
  MenuTag = 1;
  Item(QStringLiteral("pmmiGratistConsumeEdit"))->setEnabled(true);
  QAction* edit = Item(QStringLiteral("pmiEdit"));
  QAction* dispatch = Item(QStringLiteral("pmiInputWorker"));
  QAction* gratis = Item(QStringLiteral("pmmiGratistConsumeEdit"));
  const bool selected = Selected();
  const QString caption = SelectedCaption();
  // Off only while a room tile is selected. In the room view without a selection the submenu stays
  // usable.
  Item(QStringLiteral("pmmiHandBrandLock"))->setEnabled(!(RoomView() && selected));
  if (RoomView() && selected) {
    TClientDataSet* rooms = data.cdsRoom.get();
    if (IsOpen(rooms) && rooms->Locate(QStringLiteral("F_ROOMSHOWID"), Variant(caption))) {
      QAction* mute = Item(QStringLiteral("pmiRoomAudioMuting"));
      // The check mark shows the stored state and the text the action a click takes: "1" gives a
      // checked 房间取消静音, anything else an unchecked 房间静音.
      mute->setChecked(Text(rooms, QStringLiteral("F_ISAUDIOMUTING")) == u"1");
      mute->setText(mute->isChecked() ? QStringLiteral("房间取消静音") : QStringLiteral("房间静音"));
      Item(QStringLiteral("pmiSetFree"))->setVisible(Text(rooms, QStringLiteral("F_STATE")) == u"已结账");
      const bool remindStop = Text(rooms, QStringLiteral("F_ISREMINDSTOP")) == u"1";
      // In this set F_ROOMID is matched with the shown room number, as BeginRoomDrag does with the
      // caption, and not with the room's ID. The filter remains after Prepare, so later searches
      // lift it first.
      menu->SetFilter(QStringLiteral("F_ROOMID = ") + QuotedFilterText(Text(rooms, QStringLiteral("F_ROOMSHOWID"))));
      menu->SetFiltered(true);
      // The last opening's sub-items go before the bills are counted, and Dictionary is emptied
      // with them, so no name leads to a bill of another room.
      ResetGenerated(pmiEditItems, edit);
      ResetGenerated(pmiInputWorkerItems, dispatch);
      ResetGenerated(pmmiGratistItems, gratis);
      Dictionary.clear();
      // With no bill or one, the three items keep their direct commands. With three bills each of
      // them opens a submenu of three entries, one a bill.
      if (menu->RecordCount() >= 2) {
        EachRow(menu, [&] {
          const QString bill = Text(menu, QStringLiteral("F_RECEIVEID"));
          const QString suffix = BillItemSuffix(bill);
          const QString label = Text(menu, QStringLiteral("F_WORKERSTR"));
          // Each bill gets three entries, one in each submenu. The prefixes keep their names apart
          // in Dictionary: a suffix 0012 gives Cons0012, IptW0012 and MdGc0012, all leading to the
          // same bill.
          const std::tuple<QMenu*, QString, QString, std::function<void(const QString&)>> subs[] = {
              {pmiEditItems, QStringLiteral("Cons") + suffix, label, [this](const QString& n) { ReceiveMenuItemClick(n); }},
              {pmiInputWorkerItems, QStringLiteral("IptW") + suffix, label,
               [this](const QString& n) { InputWorkerMenuItemClick(n); }},
              {pmmiGratistItems, QStringLiteral("MdGc") + suffix, QStringLiteral("单号:") + suffix,
               [this](const QString& n) { GratistMenuItemClick(n); }}};
          for (const auto& [sub, name, text, command] : subs) {
            QAction* a = sub->addAction(text);
            a->setObjectName(name);
            // Name and command are copied into the lambda, because this array is gone after the
            // row while the click comes later.
            connect(a, &QAction::triggered, this, [name = name, command = command] { command(name); });
            Dictionary.emplace(name, bill);  // an existing name keeps its bill
          }
        });
        edit->setMenu(pmiEditItems);
        dispatch->setMenu(pmiInputWorkerItems);
        gratis->setMenu(pmmiGratistItems);
      }
      stop->setVisible(menu->RecordCount() > 0);
      stop->setChecked(remindStop);
      // Qt flips the mark of a checkable action before its handler runs. The property keeps the
      // state the menu was opened with, so the two can be compared.
      stop->setProperty("shownChecked", remindStop);
      FDevices->BuildSwitchMenu(pmFunction->findChild<QMenu*>(QStringLiteral("pmiWexoSwitchItems")));
      // The command is optional: it runs only if some module has registered it.
      if (ModuleRegistry().HasCommand(QStringLiteral("pmiWexoSwitchPrepare")))
        ModuleRegistry().RunCommand(QStringLiteral("pmiWexoSwitchPrepare"), &FBoard);
    }
  } else {
    // Without a selected room no item may keep bill entries. Dictionary is left as it is, since
    // the sub-items that would ask it are deleted here.
    ResetGenerated(pmiEditItems, edit);
    ResetGenerated(pmiInputWorkerItems, dispatch);
    ResetGenerated(pmmiGratistItems, gratis);
  }
  // The right is tested first, so the hand tag is checked with the server only for a user who may
  // open bills. A refused tag greys 开新单; the message is not shown.
  bool canNew = HasPopedomIn(UserPopedom, 4);
  if (canNew && !RoomView() && selected) {
    THandBrandRuleClient tags;
    QString message;
    canNew = tags.CheckHandBrand(CurrentShopID, QString(), SelectedID(), message);
  }
  Item(QStringLiteral("pmiNew"))->setEnabled(canNew);
  Item(QStringLiteral("pmmiTurnReceive"))->setText(RoomView() ? QStringLiteral("房间转单") : QStringLiteral("手牌转单"));
  Item(QStringLiteral("pmmiDisconnectReceive"))->setText(RoomView() ? QStringLiteral("房间拆单") : QStringLiteral("手牌拆单"));
  for (const char* name : {"pmiInputWorker", "pmiNewInputWorker", "pmmiDispatchWorker"})
    Item(QLatin1String(name))->setVisible(p.IsUseWorkerQueue);
  // The filter board greys the whole console submenu without a selection. The other board greys
  // just the two entries for one room, so 全房间开关控制 still works with no tile selected.
  if (filter) {
    Item(QStringLiteral("NCenterConsole"))->setEnabled(selected);
  } else {
    Item(QStringLiteral("NRoomCenterConsoleControl"))->setEnabled(selected);
    Item(QStringLiteral("NRoomCenterConsoleSetting"))->setEnabled(selected);
  }
}

void TRoomMenu::Popup(const QPoint& pos) { pmFunction->popup(pos); }

// Asks the server for the tile's open bills and returns the first one's number, or an empty string
// for none. count, when given, is set in both cases, so a caller can tell one bill from several.
QString TRoomMenu::FirstOpenBill(const QString& tileID, int* count) const {
  TReceiveRuleClient client;
  const Variant bills = RoomView() ? client.GetNotCheckOutRoom(FBoard.FCurShopId, tileID)
                                   : client.GetNotCheckOutHandBrand(FBoard.FCurShopId, tileID);
  TClientDataSet open;
  // An empty answer leaves the set inactive, which the next line counts as 0 instead of reading
  // rows from it.
  if (!bills.isEmptyOrNull()) open.SetData(bills);
  const int n = open.Active() ? open.RecordCount() : 0;
  if (count) *count = n;
  if (n == 0) return QString();
  open.First();
  return Text(&open, QStringLiteral("F_ID"));
}

// ---- bills and transfers ------------------------------------------------

void TRoomMenu::bbtnEditClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  TBoardTimerPause pause(FBoard);
  FBoard.EditBill();
}

// An empty bill number asks the cashier for a new bill. Of the last two arguments only the one of
// the current view is filled, so the ID of a hand tag is not taken for a room's.
void TRoomMenu::pmiNewClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  TBoardTimerPause pause(FBoard);
  const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>();
  if (!cashier) return;
  const QString id = SelectedID();
  cashier->OpenCashForm(QString(), RoomView() ? id : QString(), RoomView() ? QString() : id);
}

// Works without a selected tile. The pause ends with the inner block, before the reload, and a
// command that answers false skips the reload.
void TRoomMenu::bbtnFastInvoiceClick() {
  if (!FBoard.CheckShop()) return;
  {
    TBoardTimerPause pause(FBoard);
    if (!RunWindow(QStringLiteral("pmiFastInvoice"))) return;
  }
  if (FBoard.Kind() == TRoomBoardKind::Plain) FBoard.LoadDataSource();
}

void TRoomMenu::pmmiGratistConsumeEditClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  TBoardTimerPause pause(FBoard);
  Args.ReceiveID = FirstOpenBill(SelectedID());
  // A tile without an open bill ends the click here without a message.
  if (Args.ReceiveID.isEmpty()) return;
  RunWindow(QStringLiteral("pmmiGratistConsumeEdit"));
}

void TRoomMenu::pmmiModifyReceiveClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  {
    TBoardTimerPause pause(FBoard);
    // The count matters more than the bill itself: with 0 there is nothing to change, and with 2
    // or more the first would be an arbitrary pick, so the user is sent to the list of open bills.
    int n = 0;
    const QString bill = FirstOpenBill(SelectedID(), &n);
    if (n == 0) {
      AppMessageBox(QStringLiteral("请选择一个有接待信息的房间/手牌进行操作！"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    if (n > 1) {
      AppMessageBox(QStringLiteral("您选中的房间/手牌有多个接待单\r请到未结账中选择您要修改的接待单！"), AppCaption,
                    MB::ICONINFORMATION);
      return;
    }
    const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>();
    if (!cashier) return;
    cashier->ModifyReceive(bill);
  }
  if (FBoard.Kind() == TRoomBoardKind::Plain) FBoard.LoadDataSource();
}

void TRoomMenu::mniDestineRoomClick() {
  QString refusal;
  if (!CheckPopedom(UserPopedom, 1, refusal)) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The board is reloaded whether the window returns or throws, so it shows what was stored up to
  // then; the exception then goes on to the caller.
  try {
    RunWindow(QStringLiteral("mniDestineRoom"));
  } catch (...) {
    FBoard.LoadDataSource();
    throw;
  }
  FBoard.LoadDataSource();
}

void TRoomMenu::pmmiCaseHistoryClick() {
  if (!Selected() || !FBoard.CheckShop()) return;
  RunWindow(QStringLiteral("pmmiCaseHistory"));
}

void TRoomMenu::bbtnCheckOutClick() {
  TBoardTimerPause pause(FBoard);
  FBoard.CheckOutRoom(QString());
}

void TRoomMenu::btnOpenCheckoutClick() {
  if (const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>()) cashier->CheckOut(0, QString(), true);
}

// Guarded: the windows find rooms and hand tags among this shop's only,
// so another shop's tile named a room that "does not exist", or this
// shop's room of the same number.
void TRoomMenu::pmmiTurnReceiveClick() {
  if (!FBoard.CheckShop()) return;
  // Work is scheduled only after the window reported success; the board is not reloaded directly
  // here, unlike after a split.
  if (RunWindow(QStringLiteral("pmmiTurnReceive"))) TWexoBackgroundWorker::Schedule(1005);
}

void TRoomMenu::pmmiDisconnectReceiveClick() {
  if (!FBoard.CheckShop()) return;
  if (RunWindow(QStringLiteral("pmmiDisconnectReceive"))) FBoard.LoadDataSource();
}

void TRoomMenu::pmiReceiveBrowseClick() { RightAndWindow(3, QStringLiteral("pmiReceiveBrowse")); }

// A right of 0 or less skips the test and opens the window for anyone. A refused right shows its
// reason and runs nothing.
void TRoomMenu::RightAndWindow(int right, const QString& name) {
  QString refusal;
  if (right > 0 && !CheckPopedom(UserPopedom, right, refusal)) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  RunWindow(name);
}

// Turns a sub-item's name into its bill and confirms that the bill is still in the board's data,
// which may have been reloaded while the menu was open. An empty result means the click does
// nothing.
QString TRoomMenu::BillOfItem(const QString& name) {
  if (!FBoard.CheckShop()) return QString();
  const auto it = Dictionary.find(name);
  TClientDataSet* menu = FBoard.Data().cdsRoomMune.get();
  if (it == Dictionary.end() || !IsOpen(menu)) return QString();
  // The filter set by Prepare is lifted, so the bill is searched among all rooms; it stays lifted
  // afterwards.
  menu->SetFiltered(false);
  return menu->Locate(QStringLiteral("F_RECEIVEID"), Variant(it->second)) ? it->second : QString();
}

void TRoomMenu::ReceiveMenuItemClick(const QString& name) {
  const QString bill = BillOfItem(name);
  if (bill.isEmpty()) return;
  TBoardTimerPause pause(FBoard);
  if (const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>()) cashier->OpenCashForm(bill, QString(), QString());
}

void TRoomMenu::GratistMenuItemClick(const QString& name) {
  const QString bill = BillOfItem(name);
  if (bill.isEmpty()) return;
  TBoardTimerPause pause(FBoard);
  Args.ReceiveID = bill;
  RunWindow(QStringLiteral("pmmiGratistConsumeEdit"));
}

// Hands the chosen bill to the window that the plain 派工 item opens too. That item clears ReceiveID
// first, so the window can tell a chosen bill from none.
void TRoomMenu::InputWorkerMenuItemClick(const QString& name) {
  const auto it = Dictionary.find(name);
  if (it == Dictionary.end()) return;
  Args.ReceiveID = it->second;
  RunWindow(QStringLiteral("pmiDispatch"));
}

// ---- the selection summary ----------------------------------------------

void TRoomMenu::ShowSelectedConsume() {
  // Shows the selected tile's consumption in three places: the list's tooltip, the window title
  // and the filter of the consumption grid. Without a selection it runs as well, which takes the
  // last tile's text off the title.
  TRoomBoardData& data = FBoard.Data();
  TClientDataSet* grid = data.cdsVConsumeState.get();
  if (!IsOpen(grid)) return;
  const QString id = SelectedID(), caption = SelectedCaption();
  const bool rooms = RoomView();
  // Built once for two uses: it narrows the technicians' rows here and, if the box is checked, the
  // grid below. It compares the shown number, so the column depends on the view.
  const QString selection = id.isEmpty() ? QString()
                                         : (rooms ? QStringLiteral("F_ROOMSHOWID=") : QStringLiteral("F_HANDBRANDSHOWID=")) +
                                               QuotedFilterText(caption);
  std::vector<TSummaryLine> lines;
  TClientDataSet* workers = data.cdsConsumeWorker.get();
  if (!id.isEmpty() && IsOpen(workers)) {
    // The filter is switched off while its text changes and on again afterwards, so the rows are
    // selected once, by the new text.
    workers->SetFiltered(false);
    workers->SetFilter(selection);
    workers->SetFiltered(true);
    EachRow(workers, [&] {
      lines.push_back({Text(workers, QStringLiteral("F_RECEIVEID")), Text(workers, QStringLiteral("F_RECEIVEREMARK")),
                       Text(workers, QStringLiteral("F_ROOMSHOWID")), Text(workers, QStringLiteral("F_HANDBRANDSHOWID")),
                       Text(workers, QStringLiteral("F_GOODSNAME")), Text(workers, QStringLiteral("F_WORKSTR")),
                       Currency::fromDouble(Number(workers, QStringLiteral("F_SUM")))});
    });
  }
  QString seat;
  TClientDataSet* rfid = data.cdsRFIDLog.get();
  // Only hand tags have a seat here. Unlike the filters above, this search uses the tag's ID and
  // not its caption.
  if (!rooms && !id.isEmpty() && IsOpen(rfid) && rfid->Locate(QStringLiteral("F_HANDBRANDID"), Variant(id)))
    seat = Text(rfid, QStringLiteral("F_SEAT"));
  const TSelectionSummary s = SelectionSummary(lines, !id.isEmpty(), seat);
  FBoard.lvRoom->setToolTip(s.Hint);
  // The board keeps its name; a selected tile's memo and total follow it.
  const QString name = QStringLiteral("房态/手牌查询");
  FBoard.setWindowTitle(id.isEmpty() ? name : name + QStringLiteral("  ") + s.Caption);

  TConsumeGridFilterInput in;
  // Looked up by name, so a board without this box counts as one where it is not checked.
  if (auto* only = FBoard.findChild<QCheckBox*>(QStringLiteral("cbOnlySelectRoom")); only && only->isChecked())
    in.Selection = selection;
  in.OnlyWait = FBoard.cbIsOnlyShowWait->isChecked();
  in.OnlyOverTime = FBoard.cbIsOnlyShowOverTime->isChecked();
  // The shop's limit is in minutes, and 60LL makes the product 64 bits wide. With a limit of 15 at
  // 14:10:00, 900 seconds are taken off and the text ends in 13:55:00.
  in.LateBefore = QDateTime::currentDateTime()
                      .addSecs(-60LL * data.Shop.OverTimeByBeginClock)
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (auto* minister = FBoard.findChild<QCheckBox*>(QStringLiteral("cbFilterMinister")); minister && minister->isChecked()) {
    in.FilterMinister = true;
    in.MinisterHeadShipIds = FBoard.MinisterCostHeadShipIds;
  }
  // The grid is detached while the filter changes, so it does not redraw in between. The controls
  // have to be enabled again on an exception too, else the grid would stay frozen.
  grid->DisableControls();
  try {
    grid->SetFilter(ConsumeGridFilter(in));
    grid->SetFiltered(true);
  } catch (...) {
    grid->EnableControls();
    throw;
  }
  grid->EnableControls();
}
