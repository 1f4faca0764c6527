/*
 * Closes a shop's month into the next one, or walks through the shops one after another. The
 * picker writes the target month into edtNextMonth; Start checks it, asks, and takes one of three
 * paths: no shop, the chosen shop, or a batch. Each path goes through CloseShop, which deals with
 * months closed before and reports the result, and RunClosing, which does the work on a background
 * task while a nested event loop keeps the window alive. CurrentShopID decides which paths are
 * open, and FRunning keeps the window from closing meanwhile.
 */
#include "goods/forms/monthly_financial_statement_form.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/month_closing.h"
#include "goods/stock_views.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;
const QString StartHint = QStringLiteral(u"请输入下个月份，并按开始月结，如果退出请按返回！");
}  // namespace

// cbbYear is set to no choice before its signal is connected, so the month box stays empty until
// the user picks a year.
TMonthlyFinancialStatemenTForm::TMonthlyFinancialStatemenTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(S("MonthlyFinancialStatemenTForm"));
  setWindowTitle(QStringLiteral(u"月结(注:请勿在正常营业时间内进行此操作)"));
  resize(560, 420);
  lblHint = new QLabel(StartHint, this);
  cbbShop = new QComboBox(this);
  // With a CurrentShopID set, Start takes this empty row as the whole list of shops; without one
  // the box is disabled and the closing runs with an empty shop ID.
  cbbShop->addItem(QString(), QString());
  if (CdsDSSM) FillShopBox(cbbShop, CdsDSSM->cdsShop());
  edtCurMonth = new QLineEdit(this);
  edtCurMonth->setReadOnly(true);
  edtNextMonth = new QLineEdit(this);
  edtNextMonth->installEventFilter(this);
  grpPicker = new QGroupBox(this);
  cbbYear = new QComboBox(grpPicker);
  cbbMonth = new QComboBox(grpPicker);
  cbbYear->addItems(PickerYears(QDate::currentDate().year()));
  cbbYear->setCurrentIndex(-1);
  auto* picker = new QHBoxLayout(grpPicker);
  picker->addWidget(cbbYear);
  picker->addWidget(cbbMonth);
  btnPickerOK = AddGoodsButton(picker, QStringLiteral(u"确定"), grpPicker);
  btnPickerCancel = AddGoodsButton(picker, QStringLiteral(u"取消"), grpPicker);
  btnPickerNow = AddGoodsButton(picker, QStringLiteral(u"当前月"), grpPicker);
  grpPicker->hide();
  pbProgress = new QProgressBar(this);
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  mmoShops = new QPlainTextEdit(this);
  mmoShops->setReadOnly(true);
  mmoShops->hide();
  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral(u"店号"), this), 0, 0);
  boxes->addWidget(cbbShop, 0, 1);
  boxes->addWidget(new QLabel(QStringLiteral(u"当前月份"), this), 1, 0);
  boxes->addWidget(edtCurMonth, 1, 1);
  boxes->addWidget(new QLabel(QStringLiteral(u"下个月份"), this), 2, 0);
  boxes->addWidget(edtNextMonth, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnStart = AddGoodsButton(buttons, QStringLiteral(u"开始月结(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(lblHint);
  all->addLayout(boxes);
  all->addWidget(grpPicker);
  all->addWidget(pbProgress);
  all->addWidget(mmoShops, 1);
  all->addStretch();
  all->addLayout(buttons);

  connect(bbtnStart, &QPushButton::clicked, this, [this] { Start(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnPickerOK, &QPushButton::clicked, this, [this] { PickerOK(); });
  connect(btnPickerCancel, &QPushButton::clicked, grpPicker, &QWidget::hide);
  connect(btnPickerNow, &QPushButton::clicked, this, [this] { PickerThisMonth(); });
  connect(cbbYear, &QComboBox::currentIndexChanged, this, [this] { FillPickerMonths(); });
  connect(cbbShop, &QComboBox::currentIndexChanged, this, [this] { ShowShopMonth(); });

  if (!CurrentShopID.isEmpty()) {
    const int i = cbbShop->findData(CurrentShopID);
    if (i >= 0) cbbShop->setCurrentIndex(i);
  } else {
    cbbShop->setEnabled(false);
  }
  // Called outright because the box signals only when its row changes; a disabled box or an
  // unknown shop would leave edtCurMonth unfilled.
  ShowShopMonth();
}

TMonthlyFinancialStatemenTForm::~TMonthlyFinancialStatemenTForm() = default;

// Focus opens the picker, whether it comes from the user or from setFocus() after a refusal. The
// event still goes on to the base, so the box can be typed into as well.
bool TMonthlyFinancialStatemenTForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aObject == edtNextMonth && aEvent->type() == QEvent::FocusIn) ShowPicker();
  return TBaseForm::eventFilter(aObject, aEvent);
}

// Blank when the empty row stands for all shops, as there is no single current month then; a
// workstation without a shop asks with an empty ID instead.
void TMonthlyFinancialStatemenTForm::ShowShopMonth() {
  const QString shop = cbbShop->currentData().toString();
  edtCurMonth->setText(shop.isEmpty() && !CurrentShopID.isEmpty() ? QString()
                                                                   : TSystemRuleClient().GetCurMonthByShopId(shop));
}

void TMonthlyFinancialStatemenTForm::ShowPicker() { grpPicker->show(); }

// Clears first, so that with no year chosen the month box is empty and PickerOK does nothing.
void TMonthlyFinancialStatemenTForm::FillPickerMonths() {
  cbbMonth->clear();
  if (cbbYear->currentIndex() < 0) return;
  const QDate today = QDate::currentDate();
  cbbMonth->addItems(PickerMonths(cbbYear->currentText().toInt(), today.year(), today.month()));
}

// Joins year and month without a separator. If either box has no choice, the picker stays open and
// edtNextMonth keeps its text.
void TMonthlyFinancialStatemenTForm::PickerOK() {
  if (cbbYear->currentIndex() < 0 || cbbMonth->currentIndex() < 0) return;
  edtNextMonth->setText(cbbYear->currentText() + cbbMonth->currentText());
  grpPicker->hide();
}

// On 5 March 2024 this writes 202403. The picker's own boxes are left as they are.
void TMonthlyFinancialStatemenTForm::PickerThisMonth() {
  edtNextMonth->setText(QDate::currentDate().toString(S("yyyyMM")));
  grpPicker->hide();
}

void TMonthlyFinancialStatemenTForm::Start() {
  // For a batch edtCurMonth is blank, so this check gets no current month; CloseShop looks at each
  // shop for an earlier closing.
  const QString refusal = NextMonthRefusal(edtNextMonth->text(), edtCurMonth->text());
  if (!refusal.isEmpty()) {
    AppInfo(refusal);
    edtNextMonth->setFocus();
    return;
  }
  if (!AppAsk(QStringLiteral(u"您真的要开始月结吗？"), true)) return;
  bbtnStart->setEnabled(false);
  lblHint->setText(QStringLiteral(u"正在计算当前库存，请稍等！"));
  pbProgress->setValue(0);
  const QString shop = cbbShop->currentData().toString();
  if (CurrentShopID.isEmpty()) {
    CloseShop(QString(), edtCurMonth->text(), false);
  } else if (!shop.isEmpty()) {
    CloseShop(shop, TMonthRuleClient().GetCurMonth(shop), false);
  } else {
    mmoShops->show();
    TClientDataSet shops;
    // A cloned cursor walks the shops, so the shared list keeps its current row. Without an active
    // list the loop is skipped.
    if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) shops.CloneCursor(CdsDSSM->cdsShop());
    if (shops.Active())
      for (shops.First(); !shops.Eof(); shops.Next()) {
        // Shops can stand at different months, so each one's month is read just before its
        // closing. The result is not looked at: a failed shop gets its line in mmoShops and the
        // next one follows.
        const QString id = shops.FieldByName(S("F_ID"))->AsString();
        CloseShop(id, TMonthRuleClient().GetCurMonth(id), true);
      }
    pbProgress->setValue(100);
    mmoShops->appendPlainText(QStringLiteral(u"为了保证数据的正确性，请退出本系统重新登陆！"));
  }
  bbtnStart->setEnabled(true);
}

// True when the shop was closed now or, in a batch, had been closed already. A batch writes to
// mmoShops and never asks; an interactive closing uses message boxes and ends the window on
// success.
bool TMonthlyFinancialStatemenTForm::CloseShop(const QString& aShopID, const QString& aCurrent, bool aBatch) {
  const QString next = edtNextMonth->text().trimmed();
  TMonthClosing closing;
  closing.Load();
  if (!aShopID.isEmpty() && closing.ClosedAlready(aShopID, next)) {
    if (aBatch) {
      mmoShops->appendPlainText(QStringLiteral(u"店号") + aShopID + QStringLiteral(u":已经月结过！"));
      return true;
    }
    pbProgress->setValue(0);
    lblHint->clear();
    const bool force = AppAsk(QStringLiteral(u"店号") + aShopID + QStringLiteral(u":已经月结过！强制月结吗?"), true);
    bbtnStart->setEnabled(true);
    edtNextMonth->setFocus();
    if (!force) return false;
  }
  QString message;
  const bool saved = RunClosing(closing, aShopID, next, aCurrent, message);
  if (aBatch) {
    mmoShops->appendPlainText(QStringLiteral(u"店号") + aShopID +
                              (saved ? QStringLiteral(u":月结成功") : QStringLiteral(u":保存信息时有错误产生，请检查")));
    return saved;
  }
  if (!saved) {
    pbProgress->setValue(0);
    AppError(QStringLiteral(u"保存信息时有错误产生，请检查！") + message);
    edtNextMonth->setFocus();
    return false;
  }
  // Only an interactive success gets here. On a workstation without a shop both IDs are empty and
  // match, so CurrentMonth moves on there too.
  pbProgress->setValue(100);
  // Another shop's closing leaves this workstation's month as it is.
  if (aShopID == CurrentShopID) CurrentMonth = next;
  AppInfo(QStringLiteral(u"恭喜，月结成功，为了保证数据的正确性，请退出本系统重新登陆！"));
  accept();
  return true;
}

// The task's lambda writes to locals of this method by reference, so the method must not return
// before the task ends; wait.exec() holds it while events are still handled.
bool TMonthlyFinancialStatemenTForm::RunClosing(TMonthClosing& aClosing, const QString& aShopID, const QString& aNext,
                                                const QString& aCurrent, QString& oMessage) {
  bool saved = false;
  QString message;
  QEventLoop wait;
  QTimer step;
  // One step of ten, back to the start after the end.
  connect(&step, &QTimer::timeout, this, [this] { pbProgress->setValue(pbProgress->value() >= 100 ? 0 : pbProgress->value() + 10); });
  // At 200 ms a step the bar takes ten ticks, two seconds, from 0 to 100, and the eleventh sets it
  // back to 0. It shows activity, not real progress.
  step.start(StepMilliseconds);
  FRunning = true;
  TBackgroundTask* task = TBackgroundTask::Run(this, S("MonthFinished"), [&](TTaskContext&) {
    saved = aClosing.Close(aShopID, aNext, aCurrent, message);
  });
  connect(task, &TBackgroundTask::Finished, &wait, &QEventLoop::quit);
  // A failed task leaves saved at false, and its error text becomes the message.
  connect(task, &TBackgroundTask::Failed, &wait, [&](const QString& aError) {
    message = aError;
    wait.quit();
  });
  wait.exec();
  step.stop();
  FRunning = false;
  // Deleted once the loop has returned, not in a handler, where the task's own signal may still be
  // running.
  delete task;
  oMessage = message;
  return saved;
}

// The base decides first; a running closing can turn its answer into a refusal but never lifts
// one.
void TMonthlyFinancialStatemenTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (FRunning) CanClose = false;
}
