#include "cashier/micro_pay_wexo_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"

using namespace checkout;

TMicroPayWexoForm::TMicroPayWexoForm(QString* aMicroPayID, QWidget* aOwner)
    : TBaseForm(aOwner), FRules(std::make_unique<TMicroPayWexo>(aMicroPayID)) {
  setObjectName(QStringLiteral("MicroPayWexoForm"));
  setWindowTitle(QStringLiteral(u"岚舟 移动支付 请使用手机刷旁边的二维码支付"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  auto* money = new QGridLayout();
  lblConsume = new QLabel(this);
  lblGathering = new QLabel(this);
  money->addWidget(new QLabel(QStringLiteral(u"总消费"), this), 0, 0);
  money->addWidget(lblConsume, 0, 1);
  money->addWidget(new QLabel(QStringLiteral(u"应  收"), this), 1, 0);
  money->addWidget(lblGathering, 1, 1);
  imgAli = new QPushButton(QStringLiteral(u"支付宝二维码"), this);
  imgWeixin = new QPushButton(QStringLiteral(u"微信二维码"), this);
  imgShao = new QPushButton(QStringLiteral(u"扫客人支付宝"), this);
  imgShaoWei = new QPushButton(QStringLiteral(u"扫客人微信"), this);
  int row = 2;
  for (QPushButton* b : {imgAli, imgWeixin, imgShao, imgShaoWei}) {
    b->setCheckable(true);
    b->setAutoDefault(false);
    money->addWidget(b, row++, 0, 1, 2);
  }
  top->addLayout(money);
  imgMember = new QLabel(this);
  imgMember->setFixedSize(240, 240);
  imgMember->setFrameShape(QFrame::Box);
  top->addWidget(imgMember);
  v->addLayout(top);
  auto* state = new QHBoxLayout();
  state->addWidget(new QLabel(QStringLiteral(u"支付状态:"), this));
  lblState = new QLabel(this);
  state->addWidget(lblState, 1);
  v->addLayout(state);
  pnlInputPayCode = new QWidget(this);
  auto* input = new QVBoxLayout(pnlInputPayCode);
  input->addWidget(new QLabel(QStringLiteral(u"请输入客人手机上支付数字或扫描客人手机上的识别码"), pnlInputPayCode));
  edtInputPayCode = new QLineEdit(pnlInputPayCode);
  input->addWidget(edtInputPayCode);
  pnlInputPayCode->hide();
  v->addWidget(pnlInputPayCode);
  auto* buttons = new QHBoxLayout();
  bbtnOK = new QPushButton(QStringLiteral(u"结账&O"), this);
  bbtnPriorCheckout = new QPushButton(QStringLiteral(u"预结帐&P"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消&C"), this);
  for (QPushButton* b : {bbtnOK, bbtnPriorCheckout, bbtnCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  bbtnOK->setEnabled(false);
  bbtnPriorCheckout->setEnabled(false);
  bbtnPriorCheckout->setVisible(SystemParameter.IsPriorCheckout);
  v->addLayout(buttons);
  tmrGetPayState = new QTimer(this);
  tmrGetPayState->setInterval(2000);

  connect(imgAli, &QPushButton::clicked, this, [this] { ChoosePayMode(1); });
  connect(imgWeixin, &QPushButton::clicked, this, [this] { ChoosePayMode(2); });
  connect(imgShao, &QPushButton::clicked, this, [this] { ChoosePayMode(3); });
  connect(imgShaoWei, &QPushButton::clicked, this, [this] { ChoosePayMode(4); });
  connect(edtInputPayCode, &QLineEdit::returnPressed, this, [this] { EnterPayCode(edtInputPayCode->text()); });
  connect(tmrGetPayState, &QTimer::timeout, this, [this] {
    if (isActiveWindow()) tmrGetPayStateTimer();
  });
  connect(bbtnOK, &QPushButton::clicked, this, [this] {
    FIsPushOK = true;
    accept();
  });
  connect(bbtnPriorCheckout, &QPushButton::clicked, this, [this] {
    FPriorCheckout = true;
    FIsPushOK = true;
    accept();
  });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  FRules->OnChanged = [this] { Refresh(); };
  if (FRules->RestorePendingMicroPay()) tmrGetPayState->start();
  Refresh();
}

TMicroPayWexoForm::~TMicroPayWexoForm() { FRules->OnChanged = nullptr; }

void TMicroPayWexoForm::Refresh() {
  TClientDataSet* co = CdsDSSM->cdsCheckOut;
  lblConsume->setText(HasRow(co) ? Money(co, QStringLiteral("F_CONSUME")).toString() : QString());
  lblGathering->setText(HasRow(co) ? Money(co, QStringLiteral("F_Gatheringed")).toString() : QString());
  lblState->setText(FRules->StateText());
  QPushButton* modes[] = {imgAli, imgWeixin, imgShao, imgShaoWei};
  for (int i = 0; i < 4; ++i) modes[i]->setChecked(FPayMode == i + 1);
  const QImage code = FRules->QRCode();
  imgMember->setPixmap(code.isNull() ? QPixmap()
                                     : QPixmap::fromImage(code.scaled(imgMember->size(), Qt::KeepAspectRatio,
                                                                      Qt::FastTransformation)));
  if (FRules->Paid()) {
    tmrGetPayState->stop();
    pnlInputPayCode->hide();
    bbtnCancel->setEnabled(false);
    bbtnOK->setEnabled(true);
    bbtnPriorCheckout->setEnabled(true);
    for (QPushButton* b : modes) b->setEnabled(false);
  }
  repaint();
}

void TMicroPayWexoForm::ChoosePayMode(int aMode) {
  if (FRules->Paid()) {
    AppMessageBox(QStringLiteral(u"已经支付成功,请勿再申请支付！"), AppCaption, MB::OK | MB::ICONINFORMATION);
    Refresh();
    return;
  }
  FPayMode = aMode;
  GeneratePayCode();
}

void TMicroPayWexoForm::GeneratePayCode() {
  // After payment F8 is refused as a mode click is.
  if (FRules->Paid()) {
    AppMessageBox(QStringLiteral(u"已经支付成功,请勿再申请支付！"), AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  if (FPayMode <= 2) {
    pnlInputPayCode->hide();
    FRules->CreatePrecreateOrder(FPayMode);
    if (FRules->Polling()) tmrGetPayState->start();
  } else {
    Refresh();
    edtInputPayCode->clear();
    pnlInputPayCode->show();
    edtInputPayCode->setFocus();
    lblState->setText(FPayMode == 3 ? QStringLiteral(u"请扫客人支付宝") : QStringLiteral(u"请扫客人微信"));
    return;
  }
  Refresh();
}

void TMicroPayWexoForm::EnterPayCode(const QString& aCode) {
  FRules->ScanPayCode(FPayMode, aCode);
  if (FRules->Polling()) {
    pnlInputPayCode->hide();
    tmrGetPayState->start();
  }
  Refresh();
}

void TMicroPayWexoForm::tmrGetPayStateTimer() {
  tmrGetPayState->stop();
  FRules->PollTick();
  if (FRules->Polling()) tmrGetPayState->start();
  Refresh();
}

void TMicroPayWexoForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F8) {
    GeneratePayCode();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

void TMicroPayWexoForm::done(int r) {
  if (!FIsPushOK) {
    if (FRules->Paid()) {
      AppMessageBox(QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"), AppCaption, MB::OK | MB::ICONINFORMATION);
      return;
    }
    if (!AppAsk(QStringLiteral(u"请确认客人不再支付再关闭此窗口,如窗口关闭后客人付款将导致结帐单无法生成!"), true)) return;
  }
  tmrGetPayState->stop();
  TBaseForm::done(r);
}

int ExecMicroPayWexoForm(QWidget* aOwner, QString* aMicroPayID, bool* aPriorCheckout) {
  TMicroPayWexoForm form(aMicroPayID, aOwner);
  const int result = form.exec() == QDialog::Accepted ? 1 : 2;
  if (aPriorCheckout) *aPriorCheckout = form.IsPriorCheckout();
  return result;
}
