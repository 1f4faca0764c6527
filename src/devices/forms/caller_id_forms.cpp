/*
 * Takes incoming phone numbers from a caller-ID driver and turns each into a logged call or a
 * member card choice. The driver's callback shows every non-empty number and queues those made of
 * digits; a timer takes one at a time. When the card payment window is open and the shop parameter
 * allows it, a modal card picker passes the chosen card to that window; otherwise the number goes
 * to the call log, which looks up the caller, saves a row and shows the member's details. The main
 * window and the log are single instances held in file-level pointers, which their destructors
 * clear.
 */
#include "devices/forms/caller_id_forms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QMenu>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "devices/caller_id.h"
#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/client_used_stat_rule_client.h"
#include "proxies/members/phone_log_rule_client.h"

namespace {

// Set by Instance and cleared by the window's own destructor, so a window destroyed by any route
// leaves no stale pointer and the next Instance call can create a fresh one.
TLDTMainForm* TheLDTMainForm = nullptr;
TPhoneLogBrowseForm* ThePhoneLogForm = nullptr;

const QString NoRightText = QStringLiteral(u"对不起，您没有该权限！");

QPushButton* CallerButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // Qt makes buttons in a dialog auto-default, so Enter would press one of them. With this off,
  // Enter typed in a field or list does not start or delete anything.
  b->setAutoDefault(false);
  return b;
}

// Reads from the current record. An inactive or empty dataset gives an empty string, which the
// callers use as "nothing chosen" or "no member found", so they need no state check of their own.
QString CurrentText(TClientDataSet* aDataSet, const char* aField) {
  if (!aDataSet->Active() || aDataSet->IsEmpty()) return QString();
  return FieldText(aDataSet, aField);
}

// Accepts ASCII 0 to 9 only: "02012345" passes, "+8620" and "020-1234" do not. An empty text
// passes too, which is why Received turns it away beforehand.
bool OnlyDigits(const QString& aText) {
  for (const QChar c : aText)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString LDTIniFile() { return WexoAppFile(QStringLiteral("GridIni\\LDTMainForm.Ini")); }

}  // namespace

// ---- TLDTMainForm ----------------------------------------------------

TLDTMainForm* TLDTMainForm::Instance(bool aCreate) {
  // The window is created on first demand and without a parent, so its lifetime is ended by Free
  // or closeEvent, not by another widget. With aCreate false the result may be null.
  if (TheLDTMainForm == nullptr && aCreate) TheLDTMainForm = new TLDTMainForm();
  return TheLDTMainForm;
}

// Deleting a null pointer does nothing, so Free may be called when the window was never made or is
// already gone. The destructor resets the pointer.
void TLDTMainForm::Free() { delete TheLDTMainForm; }

// The order matters: widgets first, then the stored choices, then the driver that is built from
// those choices, and last the signal connections. Because nothing is connected while the choices
// are restored, loading them does not write the ini file back.
TLDTMainForm::TLDTMainForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("LDTMainForm"));
  setWindowTitle(LDTMainCaption);
  resize(520, 420);
  auto* top = new QVBoxLayout(this);
  auto* choices = new QHBoxLayout;
  rgDevice = new QComboBox(this);
  rgDevice->setObjectName(QStringLiteral("rgDevice"));
  rgDevice->addItems({QStringLiteral(u"来电通"), QStringLiteral(u"来电盒")});
  cbRoute = new QComboBox(this);
  cbRoute->setObjectName(QStringLiteral("cbRoute"));
  cbRoute->setEditable(true);
  cbRoute->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
  cbAutoStart = new QCheckBox(QStringLiteral(u"自动启动来电通"), this);
  cbAutoStart->setObjectName(QStringLiteral("cbAutoStart"));
  choices->addWidget(rgDevice);
  choices->addWidget(cbRoute);
  choices->addWidget(cbAutoStart, 1);
  top->addLayout(choices);
  auto* buttons = new QHBoxLayout;
  btnStart = CallerButton("btnStart", QStringLiteral(u"开机"), this);
  btnStop = CallerButton("btnStop", QStringLiteral(u"关机"), this);
  btnHide = CallerButton("btnHide", QStringLiteral(u"隐藏(&H)"), this);
  buttons->addWidget(btnStart);
  buttons->addWidget(btnStop);
  buttons->addWidget(btnHide);
  top->addLayout(buttons);
  lblPhone = new QLabel(this);
  lblPhone->setObjectName(QStringLiteral("lblPhone"));
  top->addWidget(lblPhone);
  lstCalls = new QListWidget(this);
  lstCalls->setObjectName(QStringLiteral("lstCalls"));
  top->addWidget(lstCalls, 1);
  memInfo = new QPlainTextEdit(this);
  memInfo->setObjectName(QStringLiteral("memInfo"));
  memInfo->setReadOnly(true);
  top->addWidget(memInfo);

  // The stored choices.
  TIniFile ini(LDTIniFile());
  // Any stored value other than 1 falls back to the first device, so an index of 7 in the ini file
  // selects entry 0 and not an empty combo box.
  rgDevice->setCurrentIndex(ini.ReadInteger(QStringLiteral("LDTMainForm"), QStringLiteral("rgDevice"), 0) == 1 ? 1 : 0);
  cbRoute->setCurrentText(ini.ReadString(QStringLiteral("LDTMainForm"), QStringLiteral("cbRoute"), QStringLiteral("1")));
  cbAutoStart->setChecked(ini.ReadBool(QStringLiteral("LDTMainForm"), QStringLiteral("cbAutoStart"), false));

  tmrQueue = new QTimer(this);
  tmrQueue->setInterval(300);
  connect(tmrQueue, &QTimer::timeout, this, [this] {
    // The timer rests while a number is handled. ProcessQueue can open a modal dialog with its own
    // event loop, and a running timer would fire inside it and open a second dialog on top.
    // Numbers that arrive meanwhile wait in the queue.
    tmrQueue->stop();
    try {
      ProcessQueue();
    } catch (const std::exception& e) {
      // The error is shown and swallowed here so that the restart below is still reached;
      // otherwise one failed lookup would end the handling of all later calls. The failed number
      // has already left the queue and is not tried again.
      memInfo->appendPlainText(QString::fromUtf8(e.what()));
    }
    tmrQueue->start();
  });
  tmrQueue->start();
  MakeDriver();

  // The activated signal comes from the user's choice, not from setCurrentIndex. The driver is
  // swapped only while the window is visible, but the choice is saved in either case.
  connect(rgDevice, &QComboBox::activated, this, [this] {
    if (isVisible()) MakeDriver();
    SaveChoices();
  });
  connect(cbRoute, &QComboBox::currentTextChanged, this, [this] { SaveChoices(); });
  connect(cbAutoStart, &QCheckBox::toggled, this, [this](bool on) {
    SaveChoices();
    if (isVisible()) TAppInfo().SetIsAutoStartLDT(on);
  });
  connect(btnStart, &QPushButton::clicked, this, [this] { BeginTel(); });
  connect(btnStop, &QPushButton::clicked, this, [this] {
    if (FCallerIDBase) FCallerIDBase->StopCallerID();
  });
  // Hiding leaves the driver and the queue timer running, so calls are still received. Closing the
  // window is different: it destroys both.
  connect(btnHide, &QPushButton::clicked, this, [this] { hide(); });
}

// The driver goes first because its callbacks hold this window and write to its widgets. The child
// widgets are deleted later, by the base class destructor, so they still exist while the driver
// stops.
TLDTMainForm::~TLDTMainForm() {
  if (FCallerIDBase) FCallerIDBase->StopCallerID();
  FCallerIDBase.reset();
  if (TheLDTMainForm == this) TheLDTMainForm = nullptr;
}

void TLDTMainForm::SaveChoices() {
  TIniFile ini(LDTIniFile());
  ini.WriteInteger(QStringLiteral("LDTMainForm"), QStringLiteral("rgDevice"), rgDevice->currentIndex());
  ini.WriteString(QStringLiteral("LDTMainForm"), QStringLiteral("cbRoute"), cbRoute->currentText());
  ini.WriteBool(QStringLiteral("LDTMainForm"), QStringLiteral("cbAutoStart"), cbAutoStart->isChecked());
}

// Replaces the driver according to rgDevice. The old one is stopped and released before the new
// one is constructed, so the two never exist together. The new driver is not started here;
// BeginTel does that.
void TLDTMainForm::MakeDriver() {
  if (FCallerIDBase) FCallerIDBase->StopCallerID();
  FCallerIDBase.reset();
  try {
    if (rgDevice->currentIndex() == 0) {
      FCallerIDBase = std::make_unique<TCallerIDLDT>();
    } else {
      auto swind = std::make_unique<TCallerIDSWIND>();
      // The route is handed over when the driver is built. Text that is not a whole number,
      // possible because the box is editable, becomes 0 through toInt.
      swind->SetRouteNumbers(cbRoute->currentText().toInt());
      FCallerIDBase = std::move(swind);
    }
  } catch (const std::exception& e) {
    // If construction throws, FCallerIDBase stays empty. The users of the pointer test it, so
    // BeginTel then reports that no device was found.
    memInfo->appendPlainText(QString::fromUtf8(e.what()));
    return;
  }
  // The callbacks are attached before anyone can start the driver, so no number or log text from a
  // started driver is lost. They capture this, which is valid because the window owns the driver.
  FCallerIDBase->ShowLog = [this](const QString& text) { memInfo->appendPlainText(text); };
  FCallerIDBase->ReceivePhone = [this](const QString& phone) { Received(phone); };
}

// Returns true only when a driver exists and reports a successful start. Both failures, no driver
// and a refused start, give the user the same message.
bool TLDTMainForm::BeginTel() {
  if (!FCallerIDBase || !FCallerIDBase->StartCallerID()) {
    AppMessageBox(QStringLiteral(u"没有找到设备！可能是以下原因造成的。\r1、USB线连接不正常。\r2、不是无驱动设备通讯。\r请检查!"),
                  AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}

// Runs inside the driver's callback, so it only updates the window and queues the number; lookups
// and dialogs wait for the timer. A text with other characters, such as a withheld-number mark, is
// listed but never queued, and so gets no log entry.
void TLDTMainForm::Received(const QString& aPhone) {
  if (aPhone.isEmpty()) return;
  lstCalls->addItem(QStringLiteral(u"来电号码: ") + aPhone);
  lblPhone->setText(aPhone);
  if (OnlyDigits(aPhone)) FReceivePhoneList << aPhone;
}

// Handles at most one number per call, the oldest first. The number is removed before the work
// starts, so an exception further down cannot make the same call come back on every tick.
void TLDTMainForm::ProcessQueue() {
  if (FReceivePhoneList.isEmpty()) return;
  const QString phone = FReceivePhoneList.takeFirst();
  if (phone.isEmpty()) return;
  TCardPaymentNumberBox* box = FindService<TCardPaymentNumberBox>();
  // False when the service is not registered, when it has no IsOpen function, or when that
  // function says no. Beyond the log branch below, box is therefore known to be non-null.
  const bool cardWindowOpen = box && box->IsOpen && box->IsOpen();
  if (ShopParameter.IsReadCardFrmAutoSearch != 1 || !cardWindowOpen) {
    TPhoneLogBrowseForm* log = TPhoneLogBrowseForm::Instance();
    log->InsertLog(phone);
    log->show();
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
      log->move(main->geometry().center() - log->rect().center());
    return;
  }
  // The picker lives on the stack for one call. SetKeyID starts the search before exec, and
  // ChosenClientID is read while the dialog and its dataset still exist.
  TCardListForm list(this);
  list.SetKeyID(phone);
  if (list.exec() == QDialog::Accepted && box->EnterMemberID) box->EnterMemberID(list.ChosenClientID());
}

void TLDTMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

void TLDTMainForm::closeEvent(QCloseEvent* event) {
  TBaseForm::closeEvent(event);
  // Deletion is put off to the next turn of the event loop, because deleting the window inside its
  // own close event would return into a destroyed object. A close that was not accepted leaves the
  // window alive.
  if (event->isAccepted()) QTimer::singleShot(0, [] { TLDTMainForm::Free(); });
}

// ---- TCardListForm ---------------------------------------------------

TCardListForm::TCardListForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))) {
  setObjectName(QStringLiteral("CardListForm"));
  setWindowTitle(QStringLiteral(u"请选择一张卡"));
  resize(640, 360);
  ClientModel = new TDataSetModel(cdsClient.get(), this);
  ClientModel->SetReadOnly(true);
  ClientModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"卡号")},
                           {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                           {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
                           {QStringLiteral("F_MOVETEL"), QStringLiteral(u"手机")},
                           {QStringLiteral("F_CANCOSTMONEY"), QStringLiteral(u"可用余额")},
                           {QStringLiteral("F_LASTDATE"), QStringLiteral(u"最后来店")}});
  auto* top = new QVBoxLayout(this);
  lblPhone = new QLabel(this);
  lblPhone->setObjectName(QStringLiteral("lblPhone"));
  top->addWidget(lblPhone);
  gridClient = new QTableView(this);
  gridClient->setObjectName(QStringLiteral("gridClient"));
  gridClient->setModel(ClientModel);
  gridClient->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridClient->setFont(QFont(QStringLiteral(u"黑体")));
  gridClient->setStyleSheet(QStringLiteral("QTableView::item:selected { font-size: 15pt; font-weight: bold; "
                                           "color: black; background: #A6CAF0; }"));
  new TDataSetSelectionSync(gridClient, ClientModel);
  top->addWidget(gridClient, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = CallerButton("btnOK", QStringLiteral(u"确认选择(&O)"), this);
  btnCancel = CallerButton("btnCancel", QStringLiteral(u"取消(&C)"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons);
  // OK and double-click both need a current record with a card number, so an accepted dialog
  // always has a non-empty ChosenClientID. While the search is still running they do nothing.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (!ChosenClientID().isEmpty()) accept();
  });
  connect(gridClient, &QTableView::doubleClicked, this, [this] {
    if (!ChosenClientID().isEmpty()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TCardListForm::~TCardListForm() {
  // A search may still be pending when the dialog goes. Its task is deleted first, while the
  // dataset and widgets that its messages use are still there.
  if (TBackgroundTask* task = BaseTask()) delete task;
  // The model is a child object and is deleted by the base class, after the member cdsClient has
  // been freed. Detaching it here keeps it from referring to a dataset that no longer exists.
  ClientModel->SetDataSet(nullptr);
}

QString TCardListForm::ChosenClientID() const { return CurrentText(cdsClient.get(), "F_ID"); }

// Starts the member search for one number. The task reports by numbered messages: 1 for an empty
// number, 2 with the found rows, 999 with an error text, and 997 at the end.
// OmniEventMonitorTaskMessage acts on these.
void TCardListForm::SetKeyID(const QString& aNumber) {
  FNumber = aNumber;
  lblPhone->setText(QStringLiteral(u"当前呼入号码:") + aNumber);
  DataLoadShow();
  // Shop and right are read before the task starts and captured by value, so the task body touches
  // neither the dialog nor these globals.
  const QString shop = CurrentShopID;
  const bool otherShops = HasPopedom(111);
  RunBaseTask(QStringLiteral("LoadDataSource"), [aNumber, shop, otherShops](TTaskContext& aTask) {
    aTask.Comm(998, QStringLiteral("START"));
    try {
      if (aNumber.isEmpty())
        aTask.Comm(1);
      else
        aTask.Comm(2, QVariant::fromValue(TClientRuleClient().GetVByIDNamePhoneMoveTelOtherShop(aNumber, shop, otherShops)));
    } catch (const std::exception& e) {
      aTask.Comm(999, QString::fromUtf8(e.what()));
    }
    // Sent after the try block, so it follows a result as well as a caught error, and the loading
    // display put up by DataLoadShow is taken down in both cases.
    aTask.Comm(997, QStringLiteral("FINISH"));
  });
}

void TCardListForm::NotFound() {
  AppMessageBox(QStringLiteral(u"未找到与该信息相符的会员(联系方式:") + FNumber + u')', AppCaption, MB::ICONINFORMATION);
}

void TCardListForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  switch (aMsgID) {
    case 1:
      NotFound();
      break;
    case 2:
      FillCdsData(cdsClient.get(), aData.value<Variant>());
      if (cdsClient->Active()) {
        const char* shown[] = {"F_ID", "F_NAME", "F_SEX", "F_MOVETEL", "F_CANCOSTMONEY", "F_LASTDATE"};
        // Every field is hidden first and the six wanted ones are shown again, so extra columns in
        // the server's result stay out of the grid. A wanted field missing from the result is
        // skipped.
        for (TField* f : cdsClient->FieldList()) f->Visible = false;
        for (const char* name : shown)
          if (TField* f = cdsClient->FindField(QLatin1String(name))) f->Visible = true;
      }
      ClientModel->Refresh();
      if (!cdsClient->Active() || cdsClient->IsEmpty()) {
        NotFound();
        // The dialog is not closed from within a task message, since 997 and the task's end are
        // still to come. The flag lets OmniEventMonitorTaskTerminated reject it once the task is
        // over.
        FCancelWhenDone = true;
      } else {
        gridClient->selectRow(0);
      }
      break;
    case 999:
      AppMessageBox(QStringLiteral(u"查找会员时发送错误:") + aData.toString(), AppCaption, MB::ICONINFORMATION);
      break;
    case 997:
      DataLoadHide();
      break;
  }
}

void TCardListForm::OmniEventMonitorTaskTerminated(TBackgroundTask* aTask) {
  TBaseForm::OmniEventMonitorTaskTerminated(aTask);
  FLoaded = true;
  if (FCancelWhenDone) reject();
}

// ---- TPhoneLogBrowseForm ---------------------------------------------

TPhoneLogBrowseForm* TPhoneLogBrowseForm::Instance(bool aCreate) {
  if (ThePhoneLogForm == nullptr && aCreate) ThePhoneLogForm = new TPhoneLogBrowseForm();
  return ThePhoneLogForm;
}

void TPhoneLogBrowseForm::Free() { delete ThePhoneLogForm; }

TPhoneLogBrowseForm::TPhoneLogBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsPhoneLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsPhoneLog"))),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))) {
  setObjectName(QStringLiteral("PhoneLogBrowseForm"));
  setWindowTitle(QStringLiteral(u"来电日志   ESC:隐藏本窗口"));
  resize(980, 640);
  LogModel = new TDataSetModel(cdsPhoneLog.get(), this);
  LogModel->SetReadOnly(true);
  LogModel->SetColumns({{QStringLiteral("F_DATE"), QStringLiteral(u"日期")},
                        {QStringLiteral("F_TIME"), QStringLiteral(u"时间")},
                        {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                        {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                        {QStringLiteral("F_PHONE"), QStringLiteral(u"来电号码")},
                        {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  auto* top = new QVBoxLayout(this);
  auto* caller = new QHBoxLayout;
  auto* member = new QVBoxLayout;
  lblPhone = new QLabel(this);
  lblPhone->setObjectName(QStringLiteral("lblPhone"));
  lblName = new QLabel(this);
  lblName->setObjectName(QStringLiteral("lblName"));
  for (QLabel* l : {lblPhone, lblName}) {
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: red"));
  }
  lblMember = new QLabel(this);
  lblMember->setObjectName(QStringLiteral("lblMember"));
  member->addWidget(lblPhone);
  member->addWidget(lblName);
  member->addWidget(lblMember, 1);
  caller->addLayout(member, 2);
  imgPhoto = new QLabel(this);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setFixedSize(160, 200);
  imgPhoto->setFrameShape(QFrame::Box);
  imgPhoto->setScaledContents(true);
  caller->addWidget(imgPhoto);
  auto* habits = new QGridLayout;
  // The list widgets do not exist yet, so the table holds the addresses of the member pointers and
  // the loop stores each new widget through them. Each pass uses one grid column: caption in row
  // 0, list in row 1.
  const std::pair<QListWidget**, const char16_t*> lists[] = {
      {&lstRoom, u"常用房间"}, {&lstGoods, u"常点项目"}, {&lstWorker, u"常点技师"}, {&lstTea, u"常点茶水"}};
  int column = 0;
  for (const auto& [list, caption] : lists) {
    habits->addWidget(new QLabel(QString::fromUtf16(caption), this), 0, column);
    *list = new QListWidget(this);
    habits->addWidget(*list, 1, column++);
  }
  lstRoom->setObjectName(QStringLiteral("lstRoom"));
  lstGoods->setObjectName(QStringLiteral("lstGoods"));
  lstWorker->setObjectName(QStringLiteral("lstWorker"));
  lstTea->setObjectName(QStringLiteral("lstTea"));
  caller->addLayout(habits, 3);
  top->addLayout(caller);

  auto* bar = new QHBoxLayout;
  dtpStart = new QDateEdit(QDate::currentDate(), this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateEdit(QDate::currentDate(), this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateEdit* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  btnQuery = CallerButton("btnQuery", QStringLiteral(u"查询(&S)"), this);
  btnDelete = CallerButton("btnDelete", QStringLiteral(u"删除(&D)"), this);
  btnMember = CallerButton("btnMember", QStringLiteral(u"会员信息"), this);
  btnHistory = CallerButton("btnHistory", QStringLiteral(u"查看会员综合信息"), this);
  btnReserve = CallerButton("btnReserve", QStringLiteral(u"预约"), this);
  btnCard = CallerButton("btnCard", QStringLiteral(u"储值卡"), this);
  btnReturn = CallerButton("btnReturn", QStringLiteral(u"返回(&R)"), this);
  bar->addWidget(dtpStart);
  bar->addWidget(new QLabel(QStringLiteral(u"至"), this));
  bar->addWidget(dtpEnd);
  for (QPushButton* b : {btnQuery, btnDelete, btnMember, btnHistory, btnReserve, btnCard, btnReturn}) bar->addWidget(b);
  bar->addStretch(1);
  top->addLayout(bar);
  gridLog = new QTableView(this);
  gridLog->setObjectName(QStringLiteral("gridLog"));
  gridLog->setModel(LogModel);
  gridLog->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(gridLog, LogModel);
  top->addWidget(gridLog, 1);

  // The enabled state doubles as the permission check: LoadLog and DeleteBetween test the buttons
  // again. It must therefore be set before the LoadLog call further down, or a user without the
  // right would get the first load.
  btnQuery->setEnabled(HasPopedom(82));
  btnDelete->setEnabled(HasPopedom(83));
  btnCard->setVisible(SystemParameter.ProjectCaption == QStringLiteral(u"通用版"));
  connect(btnQuery, &QPushButton::clicked, this, [this] { LoadLog(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteBetween(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { hide(); });
  connect(btnMember, &QPushButton::clicked, this, [this] { OpenMemberInfo(); });
  connect(btnHistory, &QPushButton::clicked, this, [this] { ShowMemberHistory(); });
  connect(btnReserve, &QPushButton::clicked, this, [this] { NewReservation(); });
  connect(btnCard, &QPushButton::clicked, this, [this] { StoredValueCheckout(); });
  // No caller is loaded yet, so this fills the label with its headings and blank values and leaves
  // the habit lists empty.
  ShowClient();
  LoadLog();
  // The list's layout is kept in GridIni/PhoneLogBrowseForm.ini.
  GridPool = new TcxGridMenuPool(gridLog, false, false, this);
  GridPool->SetIniName(QStringLiteral("PhoneLogBrowseForm"));
  GridPool->GridMenu()->addSeparator();
  actExport = GridPool->GridMenu()->addAction(QStringLiteral(u"导出Excel"));
  connect(actExport, &QAction::triggered, this, [this] { ExportExcel(); });
}

bool TPhoneLogBrowseForm::ExportExcel() {
  // With no rows the export ends before the file dialog opens. A cancelled dialog also returns
  // false without a message; only a failed write shows one.
  if (cdsPhoneLog->RecordCount() == 0) return false;
  const QString name = QStringLiteral(u"来电日志") + dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(u"至") + dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(".xlsx");
  const QString file = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出Excel"), name,
                                                              QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
  if (file.isEmpty()) return false;
  QString error;
  if (GridPool->ExportXlsx(file, &error)) return true;
  AppMessageBox(error, AppCaption, MB::ICONERROR);
  return false;
}

TPhoneLogBrowseForm::~TPhoneLogBrowseForm() {
  // The layout while the list still has its columns.
  GridPool->SaveIni();
  // The model outlives the member dataset, being deleted with the child objects by the base class,
  // so it must let go here. It comes after SaveIni, which still needs the columns.
  LogModel->SetDataSet(nullptr);
  if (ThePhoneLogForm == this) ThePhoneLogForm = nullptr;
}

void TPhoneLogBrowseForm::keyPressEvent(QKeyEvent* event) {
  // Escape hides the window and keeps the instance with its loaded log, so the next call reuses
  // it. The event is not passed on, which would let the dialog's own Escape handling run.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

QString TPhoneLogBrowseForm::RowText(const char* aField) const { return CurrentText(cdsPhoneLog.get(), aField); }

void TPhoneLogBrowseForm::LoadLog() {
  // Covers the calls that do not come from the button, namely the constructor and DeleteBetween.
  // Without the right the log dataset is never opened, and InsertLog later relies on that by
  // testing Active.
  if (!btnQuery->isEnabled()) return;
  FillCdsData(cdsPhoneLog.get(),
              TPhoneLogRuleClient().GetByShopIDBetweenDate(QString(), dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                            dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd"))));
  if (TField* f = cdsPhoneLog->FindField(QStringLiteral("F_ID"))) f->Visible = false;
  // InsertLog writes F_TIME from the full current date and time, so the format limits the column
  // to the clock. Here nn stands for minutes: five past two in the afternoon reads 14:05:00.
  if (TField* f = cdsPhoneLog->FindField(QStringLiteral("F_TIME"))) f->DisplayFormat = QStringLiteral("hh:nn:ss");
  LogModel->Refresh();
}

void TPhoneLogBrowseForm::ShowClient() {
  auto v = [this](const char* f) { return CurrentText(cdsClient.get(), f); };
  lblName->setText(v("F_NAME"));
  // The first arg call fills %1 to %9 in one pass. That leaves %10 as the lowest marker, which the
  // second call fills with F_SEX. New lines in the text need their markers and values kept in this
  // order.
  lblMember->setText(QStringLiteral(u"会员卡号: %1\n卡类型: %2\n可消费金额: %3\n最后消费: %4\n店号: %5\n地址: %6\n"
                                    u"备注: %7\n销售员: %8 %9\n性别: %10")
                         .arg(v("F_ID"), v("F_CardTypeName"), v("F_CANCOSTMONEY"), v("F_LASTDATE"), v("F_SHOPID"),
                              v("F_ADDRESS"), v("F_REMARK"), v("F_SELLERID"), v("F_SELLERNAME"))
                         .arg(v("F_SEX")));
  LoadHabits(v("F_ID"));
}

void TPhoneLogBrowseForm::LoadHabits(const QString& aClientID) {
  // Cleared before the test for an empty card number, so an unknown caller does not keep the
  // habits of the previous one.
  for (QListWidget* l : {lstRoom, lstGoods, lstWorker, lstTea}) l->clear();
  if (aClientID.isEmpty()) return;
  TClientUsedStatRuleClient stat;
  // All four statistics are fetched while the table is built, before any list is filled. If one
  // request throws, the lists stay empty instead of being partly filled.
  const std::pair<QListWidget*, Variant> lists[] = {{lstRoom, stat.GetDataRoom(aClientID)},
                                                     {lstGoods, stat.GetDataGoods(aClientID)},
                                                     {lstWorker, stat.GetDataWorker(aClientID)},
                                                     {lstTea, stat.GetDataTea(aClientID)}};
  for (const auto& [list, packet] : lists) {
    TClientDataSet rows(QStringLiteral("cdsHabit"));
    if (!FillCdsData(&rows, packet)) continue;
    // Rooms are shown by F_SHOWID, the other three by F_NAME. A room with F_SHOWID 808 and
    // F_AMOUNT 5 appears as "808  5".
    const char* name = list == lstRoom ? "F_SHOWID" : "F_NAME";
    for (rows.First(); !rows.Eof(); rows.Next())
      list->addItem(CurrentText(&rows, name) + QStringLiteral("  ") + CurrentText(&rows, "F_AMOUNT"));
  }
}

// Looks up the caller, shows the member, saves a log row and then adds the same row to the visible
// list. An unknown number is logged as well, with empty card number and name.
void TPhoneLogBrowseForm::InsertLog(const QString& aPhone) {
  lblPhone->setText(aPhone);
  TPhoneLogRuleClient log;
  TClientDataSet row(QStringLiteral("cdsNewLog"));
  // The server supplies the empty table structure, so the fields set below exist in row and its
  // Delta has the layout that Save is given.
  FillCdsData(&row, log.GetStruct());
  FillCdsData(cdsClient.get(), TClientRuleClient().GetVByPhone(aPhone));
  cdsClient->First();
  // Cleared first, so a caller without a photo, or with a file that cannot be loaded, does not
  // appear with the previous caller's picture.
  imgPhoto->clear();
  const QString photo = CurrentText(cdsClient.get(), "F_PHOTOPATH");
  if (!photo.isEmpty()) {
    QPixmap picture;
    if (picture.load(QDir(LocalPhotoFolder()).filePath(photo))) imgPhoto->setPixmap(picture);
  }
  ShowClient();
  const TDateTime now = TDateTime::Now();
  row.Append();
  row.FieldByName(QStringLiteral("F_ID"))->SetAsString(QUuid::createUuid().toString(QUuid::WithoutBraces));
  row.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
  row.FieldByName(QStringLiteral("F_TIME"))->SetAsDateTime(now);
  row.FieldByName(QStringLiteral("F_PHONE"))->SetAsString(aPhone);
  row.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(CurrentText(cdsClient.get(), "F_ID"));
  row.FieldByName(QStringLiteral("F_NAME"))->SetAsString(CurrentText(cdsClient.get(), "F_NAME"));
  if (!CurrentShopID.isEmpty()) row.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  row.Post();
  int errors = 0;
  QString message;
  log.Save(row.Delta(), errors, message);
  // The visible list is changed only after the save succeeded, so it shows no call the server
  // refused. An error count above 0 and the value -1 both count as failure. If the log was never
  // loaded there is no list to extend.
  if (errors > 0 || errors == -1 || !cdsPhoneLog->Active()) return;
  cdsPhoneLog->Insert();
  for (const char* f : {"F_ID", "F_DATE", "F_TIME", "F_CLIENTID", "F_NAME", "F_PHONE", "F_SHOPID"})
    if (TField* target = cdsPhoneLog->FindField(QLatin1String(f)))
      target->SetAsVariant(row.FieldByName(QLatin1String(f))->AsVariant());
  cdsPhoneLog->Post();
  // The row is already stored by log.Save. Merging the change log makes the local copy count as
  // unchanged data and not as a pending insert.
  cdsPhoneLog->MergeChangeLog();
  LogModel->Refresh();
}

void TPhoneLogBrowseForm::DeleteBetween() {
  // Needs a loaded, non-empty log, but what gets deleted is the date range in the two date boxes,
  // not the selected row. The question defaults to No, and after a successful delete the same
  // range is loaded again.
  if (!btnDelete->isEnabled() || !cdsPhoneLog->Active() || cdsPhoneLog->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除这一时间段的记录吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  if (TPhoneLogRuleClient().DeleteByBetween(dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")),
                                            dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")), message))
    LoadLog();
  else
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
}

void TPhoneLogBrowseForm::OpenMemberInfo() {
  QString refusal;
  if (!CheckPopedom(UserPopedom, 6, refusal)) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The number comes from the log's current record. With no record it is an empty string, and the
  // window is still opened with it.
  if (TCallerMemberWindows* windows = ServiceOrNotice<TCallerMemberWindows>())
    windows->OpenMemberInfo(this, RowText("F_PHONE"));
}

void TPhoneLogBrowseForm::ShowMemberHistory() {
  QString refusal;
  if (!CheckPopedom(UserPopedom, 6, refusal)) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (TCallerMemberWindows* windows = ServiceOrNotice<TCallerMemberWindows>())
    windows->ShowMemberHistory(this, RowText("F_CLIENTID"));
}

void TPhoneLogBrowseForm::NewReservation() {
  if (!HasPopedom(2)) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (TCallerReservation* reservation = ServiceOrNotice<TCallerReservation>())
    reservation->NewReservation(this, RowText("F_CLIENTID"), RowText("F_NAME"), RowText("F_PHONE"));
}

void TPhoneLogBrowseForm::StoredValueCheckout() {
  if (!HasPopedom(34)) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The log's current record decides the card, not the caller shown above the list. A call from an
  // unknown number has no card, so there is nothing to check out.
  const QString client = RowText("F_CLIENTID");
  if (client.isEmpty()) return;
  // Disabled during the checkout so that a second click on it cannot start another one while the
  // first is still open.
  btnCard->setEnabled(false);
  if (TStoredValueCardCheckout* checkout = ServiceOrNotice<TStoredValueCardCheckout>())
    checkout->CheckoutByCard(this, client);
  btnCard->setEnabled(true);
}
