#include "members/forms/member_reminder_forms.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"

namespace {

QString ReminderQ(const char16_t* a) { return QString::fromUtf16(a); }

QTableView* ReminderGrid(QWidget* aOwner, const char* aName, TDataSetModel* aModel) {
  auto* g = new QTableView(aOwner);
  g->setObjectName(QLatin1String(aName));
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  aModel->SetReadOnly(true);
  g->setModel(aModel);
  new TDataSetSelectionSync(g, aModel);  // the clicked row is the one the commands take
  return g;
}

// Polls for the hand-off file to go, up to half a minute.
bool WaitHandOffTaken() {
  const QString handOff = WexoAppFile(QStringLiteral("sms.txt"));
  for (int i = 0; i < 60 && QFileInfo::exists(handOff); ++i) {
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return !QFileInfo::exists(handOff);
}

}  // namespace

std::function<bool()>& TCommemorateAlerTForm::HandOffTaken() {
  static std::function<bool()> taken = WaitHandOffTaken;
  return taken;
}

TCommemorateAlerTForm::TCommemorateAlerTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVCommemorate(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCommemorate"))),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("CommemorateAlerTForm"));
  setWindowTitle(ReminderQ(u"重要提醒"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dtpStartDate = MemberFormDayEdit(this, "dtpStartDate");
  dtpEndDate = MemberFormDayEdit(this, "dtpEndDate");
  dtpEndDate->setDate(QDate::currentDate().addDays(ShopParameter.AworkClientCommemorateDay));
  btnSearch = MemberFormButton(this, "btnSearch", ReminderQ(u"查询(&S)"));
  btnGreet = MemberFormButton(this, "btnGreet", ReminderQ(u"发送祝福(&P)"));
  btnReturn = MemberFormButton(this, "btnReturn", ReminderQ(u"返回(&R)"));
  top->addWidget(new QLabel(ReminderQ(u"从"), this));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(ReminderQ(u"到"), this));
  top->addWidget(dtpEndDate);
  for (QPushButton* b : {btnSearch, btnGreet, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  auto* body = new QHBoxLayout;
  FModel->SetColumns({{QStringLiteral("F_CLIENTNAME"), ReminderQ(u"会员名")},
                      {QStringLiteral("F_NAME"), ReminderQ(u"名称")},
                      {QStringLiteral("F_DATE"), ReminderQ(u"提醒日期")},
                      {QStringLiteral("F_MESSAGE"), ReminderQ(u"消息")},
                      {QStringLiteral("F_REMARK"), ReminderQ(u"备注")},
                      {QStringLiteral("F_MOVETEL"), ReminderQ(u"手机号码")}});
  grdCommemorate = ReminderGrid(this, "grdCommemorate", FModel.get());
  auto* left = new QVBoxLayout;
  left->addWidget(grdCommemorate, 1);
  lblCount = new QLabel(ReminderQ(u"合计:0"), this);
  left->addWidget(lblCount);
  body->addLayout(left, 1);
  grpSend = new QGroupBox(ReminderQ(u"祝福选项"), this);
  grpSend->setObjectName(QStringLiteral("grpSend"));
  auto* send = new QVBoxLayout(grpSend);
  send->addWidget(new QLabel(ReminderQ(u"已选会员"), grpSend));
  lstNames = new QListWidget(grpSend);
  lstNames->setObjectName(QStringLiteral("lstNames"));
  send->addWidget(lstNames, 1);
  btnDelete = MemberFormButton(grpSend, "btnDelete", ReminderQ(u"删除"));
  btnSend = MemberFormButton(grpSend, "btnSend", ReminderQ(u"发送"));
  btnCancel = MemberFormButton(grpSend, "btnCancel", ReminderQ(u"取消"));
  for (QPushButton* b : {btnDelete, btnSend, btnCancel}) send->addWidget(b);
  grpSend->hide();
  body->addWidget(grpSend);
  root->addLayout(body, 1);
  FMenu = new TcxGridMenuPool(grdCommemorate, false, false, this);
  FMenu->SetIniName(QStringLiteral("CommemorateAlertGrid"));
  grdCommemorate->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  menu->addAction(ReminderQ(u"添加到发送队列"), this, &TCommemorateAlerTForm::AddToQueue);
  connect(grdCommemorate, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& aAt) { menu->popup(grdCommemorate->viewport()->mapToGlobal(aAt)); });
  connect(grdCommemorate, &QTableView::doubleClicked, this, &TCommemorateAlerTForm::AddToQueue);
  connect(btnSearch, &QPushButton::clicked, this, &TCommemorateAlerTForm::Search);
  connect(btnGreet, &QPushButton::clicked, grpSend, &QWidget::show);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(btnDelete, &QPushButton::clicked, this, &TCommemorateAlerTForm::RemoveSelected);
  connect(btnSend, &QPushButton::clicked, this, &TCommemorateAlerTForm::SendQueue);
  connect(btnCancel, &QPushButton::clicked, this, &TCommemorateAlerTForm::CancelQueue);
  Search();
}

TCommemorateAlerTForm::~TCommemorateAlerTForm() { FModel->SetDataSet(nullptr); }

void TCommemorateAlerTForm::Search() {
  FModel->SetDataSet(nullptr);
  MemberReminders::LoadAnniversaries(*cdsVCommemorate, dtpStartDate->date(), dtpEndDate->date());
  FModel->SetDataSet(cdsVCommemorate.get());
  lblCount->setText(ReminderQ(u"合计:%1").arg(cdsVCommemorate->RecordCount()));
  grdCommemorate->resizeColumnsToContents();
}

void TCommemorateAlerTForm::AddToQueue() {
  TClientDataSet& d = *cdsVCommemorate;
  if (!d.Active() || d.IsEmpty()) return;
  const auto text = [&d](const char* f) { return d.FieldByName(QLatin1String(f))->AsString(); };
  if (const QString refusal = FQueue.Add(text("F_CLIENTNAME"), text("F_MESSAGE"), text("F_MOVETEL")); !refusal.isEmpty()) {
    AppInfo(refusal);
    return;
  }
  grpSend->show();
  ShowQueue();
}

void TCommemorateAlerTForm::ShowQueue() {
  lstNames->clear();
  lstNames->addItems(FQueue.Names());
}

void TCommemorateAlerTForm::RemoveSelected() {
  if (lstNames->currentRow() < 0) return;
  FQueue.Remove(lstNames->currentRow());
  ShowQueue();
}

void TCommemorateAlerTForm::SendQueue() {
  const int sent = FQueue.Send([](const QString& aNumber, const QString& aText) { SendSMSByFile(aNumber, aText, 1); },
                               HandOffTaken());
  if (sent < FQueue.Count())
    AppInfo(ReminderQ(u"短信程序未取走上一条祝福,其余%1条未发送！").arg(FQueue.Count() - sent));
}

void TCommemorateAlerTForm::CancelQueue() {
  FQueue.Clear();
  ShowQueue();
  grpSend->hide();
}

TClientMatureForm::TClientMatureForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsVClient"))),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("ClientMatureForm"));
  setWindowTitle(ReminderQ(u"会员到期提醒"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dtpStartDate = MemberFormDayEdit(this, "dtpStartDate");
  dtpEndDate = MemberFormDayEdit(this, "dtpEndDate");
  dtpEndDate->setDate(QDate::currentDate().addDays(ShopParameter.AworkClientMature));
  btnSearch = MemberFormButton(this, "btnSearch", ReminderQ(u"查询(&S)"));
  btnSms = MemberFormButton(this, "btnSms", ReminderQ(u"短信(&P)"));
  btnReturn = MemberFormButton(this, "btnReturn", ReminderQ(u"返回(&R)"));
  top->addWidget(new QLabel(ReminderQ(u"从"), this));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(ReminderQ(u"到"), this));
  top->addWidget(dtpEndDate);
  for (QPushButton* b : {btnSearch, btnSms, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  FModel->SetColumns({{QStringLiteral("F_ID"), ReminderQ(u"卡号")},
                      {QStringLiteral("F_NAME"), ReminderQ(u"姓名")},
                      {QStringLiteral("F_ENDDATE"), ReminderQ(u"到期日期")},
                      {QStringLiteral("F_REBATE"), ReminderQ(u"实际折扣")},
                      {QStringLiteral("F_CANCOSTMONEY"), ReminderQ(u"余额")},
                      {QStringLiteral("F_MOVETEL"), ReminderQ(u"手机号码")}});
  grdClient = ReminderGrid(this, "grdClient", FModel.get());
  root->addWidget(grdClient, 1);
  lblCount = new QLabel(ReminderQ(u"合计:0"), this);
  root->addWidget(lblCount);
  FMenu = new TcxGridMenuPool(grdClient, false, false, this);
  FMenu->SetIniName(QStringLiteral("ClientMature"));
  connect(btnSearch, &QPushButton::clicked, this, &TClientMatureForm::Search);
  connect(btnSms, &QPushButton::clicked, this, &TClientMatureForm::SendSms);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  Search();
}

TClientMatureForm::~TClientMatureForm() { FModel->SetDataSet(nullptr); }

void TClientMatureForm::Search() {
  FModel->SetDataSet(nullptr);
  MemberReminders::LoadExpiries(*cdsVClient, dtpStartDate->date(), dtpEndDate->date());
  FModel->SetDataSet(cdsVClient.get());
  lblCount->setText(ReminderQ(u"合计:%1").arg(cdsVClient->RecordCount()));
  grdClient->resizeColumnsToContents();
}

void TClientMatureForm::SendSms() {
  if (!cdsVClient->Active() || cdsVClient->IsEmpty()) return;
  SendSMSByFile(MemberReminders::ExpiryNumbers(*cdsVClient), QString(), 2);
}
