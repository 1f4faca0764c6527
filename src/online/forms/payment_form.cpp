/*
 * Runs the recharge payment dialog as a view over FRules, which holds the amounts, the payment
 * state and the QR code. Typed text goes to the rules first, and Refresh then copies their state
 * back into the widgets. Pay modes 1 and 2 create a QR code for the guest, modes 3 and 4 read the
 * guest's own code; both ways end in a timer that asks for the result for as long as the rules
 * report Polling(). OK lets the rules confirm and fill FAnswer, which ExecPaymentForm hands to the
 * caller.
 */
#include "online/forms/payment_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/client_cash_screen.h"
#include "foundation/app_message_box.h"
#include "foundation/money_edit.h"
#include "pay/pay_mode_buttons.h"

// FRules is built before the widgets because the edits and the combo box take their starting
// values from it. The signals are connected after those values are set, so filling the window does
// not count as an input.
TPaymentForm::TPaymentForm(const TRechargePaymentRequest& aRequest, QWidget* aOwner)
    : TBaseForm(aOwner), FRules(std::make_unique<TRechargePayment>(aRequest)) {
  setObjectName(QStringLiteral("PaymentForm"));
  setWindowTitle(QStringLiteral(u"多种充值方式"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  auto* due = new QFormLayout();
  edtSupplementSum = new QLineEdit(aRequest.SupplementMoney, this);
  edtSupplementSum->setReadOnly(true);
  due->addRow(QStringLiteral(u"应收金额"), edtSupplementSum);
  left->addLayout(due);
  gbPayType = new QGroupBox(this);
  auto* split = new QFormLayout(gbPayType);
  auto money = [this](const QString& text) {
    auto* e = new QLineEdit(text, gbPayType);
    e->setMaxLength(15);
    e->setAlignment(Qt::AlignRight);
    GuardMoneyEdit(e, false);
    return e;
  };
  edtCash = money(FRules->CashText);
  edtBank = money(FRules->BankText);
  cbOther = new QComboBox(gbPayType);
  cbOther->addItem(QString());
  cbOther->addItems(FRules->OtherTypes);
  // A type missing from the list is added, since a combo box that is not editable ignores
  // setCurrentText for a text it does not hold, and the requested type would silently be lost.
  if (!aRequest.OtherType.isEmpty() && cbOther->findText(aRequest.OtherType) < 0) cbOther->addItem(aRequest.OtherType);
  cbOther->setCurrentText(aRequest.OtherType);
  edtOther = money(FRules->OtherText);
  edtOther->setEnabled(!aRequest.OtherType.isEmpty());
  split->addRow(QStringLiteral(u"现金"), edtCash);
  split->addRow(QStringLiteral(u"银行卡"), edtBank);
  auto* other = new QHBoxLayout();
  other->addWidget(cbOther);
  other->addWidget(edtOther);
  split->addRow(QString(), other);
  left->addWidget(gbPayType);
  // The callback receives the mode as 1 to 4, which Refresh maps back to the same four buttons.
  left->addLayout(
      LayPayModes(this, imgAli, imgWeixin, imgShao, imgShaoWei, [this](int aMode) { ChoosePayMode(aMode); }));
  top->addLayout(left, 1);
  imgMember = new QLabel(this);
  imgMember->setFixedSize(220, 220);
  imgMember->setFrameShape(QFrame::Box);
  imgMember->setToolTip(QStringLiteral(u"照片"));
  top->addWidget(imgMember, 0, Qt::AlignTop);
  v->addLayout(top);
  auto* state = new QHBoxLayout();
  state->addWidget(new QLabel(QStringLiteral(u"移动支付状态:"), this));
  lblState = new QLabel(this);
  state->addWidget(lblState, 1);
  v->addLayout(state);
  pnlInput = PayCodePanel(this, edtInputPayCode);
  v->addWidget(pnlInput);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral(u"确定(&S)"), this);
  btnOK->setAutoDefault(false);
  buttons->addWidget(btnOK);
  v->addLayout(buttons);
  tmrGetPayState = new QTimer(this);
  // Two seconds, counted anew after each answer, because tmrGetPayStateTimer stops and restarts
  // the timer.
  tmrGetPayState->setInterval(2000);

  // textEdited comes from typing and not from setText, so Refresh can write to the edit without
  // running this handler again. When the rules refuse the amount the text is selected, and the
  // next key replaces it.
  connect(edtCash, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!FRules->CashChanged(t)) edtCash->selectAll();
    Refresh();
  });
  connect(edtBank, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!FRules->BankChanged(t)) edtBank->selectAll();
    Refresh();
  });
  connect(edtOther, &QLineEdit::textEdited, this, [this](const QString& t) { FRules->OtherText = t; });
  connect(cbOther, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    FRules->SetOtherType(t);
    edtOther->setEnabled(!t.isEmpty());
    Refresh();
  });
  connect(edtInputPayCode, &QLineEdit::returnPressed, this, [this] { EnterPayCode(edtInputPayCode->text()); });
  connect(tmrGetPayState, &QTimer::timeout, this, [this] { tmrGetPayStateTimer(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  FRules->OnChanged = [this] { Refresh(); };
  FRules->OnShowQRCode = [](const QImage& aImage, const QString& aPath) {
    if (TClientCashScreen* screen = ClientCashScreen()) screen->ShowQRCode(aImage, aPath);
  };
  Refresh();
}

TPaymentForm::~TPaymentForm() {
  // Both callbacks are dropped before the members and child widgets go. OnChanged holds this
  // form's pointer and would otherwise run Refresh on a half-destroyed window if the rules
  // reported a change while being destroyed.
  FRules->OnChanged = nullptr;
  FRules->OnShowQRCode = nullptr;
}

void TPaymentForm::Refresh() {
  {
    const QSignalBlocker b1(edtCash), b2(edtBank), b3(edtOther);
    // Cash and bank are not rewritten while they have the focus, which would disturb the cashier's
    // typing. The other amount needs no such test: its handler has already stored the typed text,
    // so the two are equal.
    if (edtCash->text() != FRules->CashText && !edtCash->hasFocus()) edtCash->setText(FRules->CashText);
    if (edtBank->text() != FRules->BankText && !edtBank->hasFocus()) edtBank->setText(FRules->BankText);
    if (edtOther->text() != FRules->OtherText) edtOther->setText(FRules->OtherText);
  }
  lblState->setText(FRules->StateText());
  QPushButton* modes[] = {imgAli, imgWeixin, imgShao, imgShaoWei};
  // Button i stands for mode i + 1, so FPayMode 3 checks modes[2], which is imgShao.
  for (int i = 0; i < 4; ++i) modes[i]->setChecked(FPayMode == i + 1);
  const QImage code = FRules->QRCode();
  // A null image clears the picture. The fast scaling does not smooth, which keeps the edges of
  // the code's squares sharp for a scanner.
  imgMember->setPixmap(code.isNull() ? QPixmap()
                                     : QPixmap::fromImage(code.scaled(imgMember->size(), Qt::KeepAspectRatio,
                                                                      Qt::FastTransformation)));
  // This has to come last, as the lines above may just have put the rules' cash and bank texts
  // back. Once paid, the split is locked and both amounts show 0, whichever edit has the focus.
  if (FRules->Paid()) {
    tmrGetPayState->stop();
    gbPayType->setEnabled(false);
    pnlInput->hide();
    const QSignalBlocker b1(edtCash), b2(edtBank);
    edtCash->setText(QStringLiteral("0"));
    edtBank->setText(QStringLiteral("0"));
  }
}

void TPaymentForm::ChoosePayMode(int aMode) {
  if (FRules->Paid()) {
    AppMessageBox(QStringLiteral(u"已经支付成功,请勿再申请支付！"), AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // The mode is kept because EnterPayCode needs it later, when the guest's code arrives.
  FPayMode = aMode;
  // Modes 3 and 4 only open the code box here; the request starts when Enter is pressed in it.
  // Modes 1 and 2 go on at once.
  if (aMode >= 3) {
    Refresh();
    pnlInput->show();
    edtInputPayCode->clear();
    edtInputPayCode->setFocus();
    return;
  }
  FRules->CreateQRCode(aMode);
  if (FRules->Polling()) tmrGetPayState->start();
  Refresh();
}

void TPaymentForm::EnterPayCode(const QString& aCode) {
  FRules->ScanPayCode(FPayMode, aCode);
  // The code box is hidden only when a payment is under way. Otherwise it stays open for another
  // code.
  if (FRules->Polling()) {
    pnlInput->hide();
    tmrGetPayState->start();
  }
  Refresh();
}

void TPaymentForm::tmrGetPayStateTimer() {
  // Stopped before the request so that a slow answer, or a message box running its own event loop,
  // cannot let a second tick in on top of this one.
  tmrGetPayState->stop();
  FRules->PollTick();
  if (FRules->Polling()) tmrGetPayState->start();
  Refresh();
}

void TPaymentForm::btnOKClick() {
  FRules->OtherText = edtOther->text();
  if (!FRules->Confirm(FAnswer)) {
    if (!FAnswer.OK && !FRules->Paid()) edtCash->setFocus();
    return;
  }
  // Must be set before accept(), which ends in done(): there a paid recharge is held back unless
  // this flag is true.
  IsPushOK = true;
  accept();
}

void TPaymentForm::keyPressEvent(QKeyEvent* aEvent) {
  // Enter walks through the fields like Tab. While the code box is showing, this walk is off and
  // the key goes to the base class.
  if ((aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) && !pnlInput->isVisible()) {
    // The last usable field presses OK: the bank amount when no other type is chosen, else the
    // other amount.
    if ((focusWidget() == edtBank && !edtOther->isEnabled()) || focusWidget() == edtOther) {
      btnOK->click();
      return;
    }
    if (focusWidget() != btnOK) {
      focusNextChild();
      return;
    }
  }
  TBaseForm::keyPressEvent(aEvent);
}

// OK, cancel and closing the window all pass through here, so this is the one place that can keep
// the dialog open. Close() is asked only if OK was not confirmed and nothing is paid yet.
void TPaymentForm::done(int r) {
  // A guest who has paid: only OK hands the payment over. An order still
  // open at the carrier is settled before the dialog goes.
  if (!IsPushOK && (FRules->Paid() || !FRules->Close())) {
    // Asked again because Close() has run in between. If the order could not be closed and is not
    // paid, the dialog stays open without this message.
    if (FRules->Paid())
      AppMessageBox(QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"), AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  tmrGetPayState->stop();
  TBaseForm::done(r);
}

// The result of exec() is not used: the caller reads the answer itself. It is returned by value,
// so it outlives the form.
TRechargePaymentAnswer ExecPaymentForm(QWidget* aOwner, const TRechargePaymentRequest& aRequest) {
  TPaymentForm form(aRequest, aOwner);
  form.exec();
  return form.Answer();
}
