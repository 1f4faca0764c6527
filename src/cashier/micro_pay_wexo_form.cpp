/*
 * Takes the payment of a bill by phone through a carrier. A mode click, F8 or a changed due amount
 * leads to GeneratePayCode, which orders a QR code or opens the pay-code edit that feeds
 * EnterPayCode. While the carrier is polling, a timer asks it for the result, and its changes pass
 * through OnChanged and FFollow to Refresh, which draws the window from carrier and bill and locks
 * it once paid. Leaving goes through done, which keeps the window open while an order is unsettled
 * or a payment has no checkout yet.
 */
#include "cashier/micro_pay_wexo_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/bill_follower.h"
#include "checkout/bill_session.h"
#include "checkout/input_check_out_rules.h"
#include "checkout/micro_pay_aggregator.h"
#include "cashier/micro_pay_bill_panel.h"
#include "checkout/client_cash_screen.h"
#include "checkout/cash_assist_behavior.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "pay/pay_mode_buttons.h"
#include "reportengine/qr_code_image.h"
#include "platform/ini_file.h"

namespace {

// Both payment windows use this one file, so the mode and boxes left in one are what the other
// opens with.
QString MicroPayIni() { return WexoAppFile(QStringLiteral("GridIni/MicroPayForm.ini")); }

}  // namespace

// The rules' present values serve as defaults, so a missing key leaves a box as the caller set it.
// A stored mode outside 1 to 4 falls back to 1: 0 and 5 both give 1, while 3 stays 3.
int LoadMicroPayMode(TInputCheckOutRules& aBill) {
  const TIniFile ini(MicroPayIni());
  const QString s = QStringLiteral("MicroPay");
  aBill.cbPriorCheckout = ini.ReadBool(s, QStringLiteral("cbPriorCheckout"), aBill.cbPriorCheckout);
  aBill.chkIsRoomCheckout = ini.ReadBool(s, QStringLiteral("chkIsRoomCheckout"), aBill.chkIsRoomCheckout);
  const int mode = ini.ReadInteger(s, QStringLiteral("PayMode"), 0);
  return mode >= 1 && mode <= 4 ? mode : 1;
}

void SaveMicroPayMode(int aMode, const TInputCheckOutRules& aBill) {
  try {
    // The folder may not exist yet on a fresh installation, so it is made before the file is
    // opened for writing.
    QDir().mkpath(QFileInfo(MicroPayIni()).absolutePath());
    TIniFile ini(MicroPayIni());
    const QString s = QStringLiteral("MicroPay");
    ini.WriteInteger(s, QStringLiteral("PayMode"), aMode);
    ini.WriteBool(s, QStringLiteral("cbPriorCheckout"), aBill.cbPriorCheckout);
    ini.WriteBool(s, QStringLiteral("chkIsRoomCheckout"), aBill.chkIsRoomCheckout);
  } catch (const std::exception&) {
    // A settings file that cannot be written keeps the mode of last time.
  }
}

TMicroPayWindow::TMicroPayWindow(TInputCheckOutRules& aBill, std::unique_ptr<TMicroPayCarrier> aCarrier,
                                 const QString& aCaption, const QString& aName, QWidget* aOwner)
    : TBaseForm(aOwner),
      FBill(aBill),
      // The checkout record shows as the bill changes it (the payment posts
      // its pay type and order there).
      FFollow(new TBillFollower(
          aBill.Bill(),
          [this](TClientDataSet* aDataSet) {
            // A record still being edited is passed over; the window is drawn from posted values,
            // not from half-entered ones.
            return aDataSet == FBill.Bill().cdsCheckOut && aDataSet->State() == dsBrowse;
          },
          [this] { Refresh(); }, this)),
      FRules(std::move(aCarrier)) {
  setObjectName(aName);
  setWindowTitle(aCaption);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Checkout time with right 32 here, copies with right 20.
  FBill.Controls.CheckoutTimeEnabled = HasPopedom(32);
  FBill.Controls.PrintPagesEnabled = HasPopedom(20);
  // The stored boxes go into the bill before the panel is built over it, so the first drawing
  // already shows them.
  FPayMode = LoadMicroPayMode(FBill);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  pnlBill = new TMicroPayBillPanel(FBill, *FFollow, this);
  left->addWidget(pnlBill);
  left->addLayout(
      LayPayModes(this, imgAli, imgWeixin, imgShao, imgShaoWei, [this](int aMode) { ChoosePayMode(aMode); }));
  top->addLayout(left, 1);
  imgMember = new QLabel(this);
  imgMember->setObjectName(QStringLiteral("imgMember"));
  imgMember->setFixedSize(260, 260);
  imgMember->setFrameShape(QFrame::Box);
  imgMember->setToolTip(QStringLiteral(u"照片"));
  top->addWidget(imgMember, 0, Qt::AlignTop);
  v->addLayout(top);
  auto* state = new QHBoxLayout();
  state->addWidget(new QLabel(QStringLiteral(u"支付状态:"), this));
  lblState = new QLabel(this);
  state->addWidget(lblState, 1);
  v->addLayout(state);
  pnlInputPayCode = PayCodePanel(this, edtInputPayCode);
  v->addWidget(pnlInputPayCode);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(pnlBill->pnlOptions);
  buttons->addStretch(1);
  bbtnOK = new QPushButton(QStringLiteral(u"结账&O"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消&C"), this);
  bbtnPriorCheckout = new QPushButton(QStringLiteral(u"预结帐&P"), this);
  for (QPushButton* b : {bbtnOK, bbtnCancel, bbtnPriorCheckout}) {
    // In a dialog, Enter would otherwise press an auto-default button; here Enter has to stay free
    // for moving between the edits and for the pay code.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  pnlBill->CancelButton = bbtnCancel;
  bbtnOK->setEnabled(false);
  bbtnPriorCheckout->setEnabled(false);
  bbtnPriorCheckout->setVisible(FBill.Controls.PriorButtonVisible);
  v->addLayout(buttons);
  tmrGetPayState = new QTimer(this);
  tmrGetPayState->setInterval(2000);

  connect(edtInputPayCode, &QLineEdit::returnPressed, this, [this] { EnterPayCode(edtInputPayCode->text()); });
  // The timer keeps running behind another window but the tick is dropped, so polling resumes by
  // itself when this window is active again.
  connect(tmrGetPayState, &QTimer::timeout, this, [this] {
    if (isActiveWindow()) tmrGetPayStateTimer();
  });
  connect(bbtnOK, &QPushButton::clicked, this, [this] { bbtnOKClick(); });
  connect(bbtnPriorCheckout, &QPushButton::clicked, this, [this] { bbtnPriorCheckoutClick(); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] {
    FBill.cbPriorCheckout = false;
    reject();
  });
  connect(pnlBill->cbDispatchCleanWorker, &QCheckBox::toggled, this, [this](bool on) {
    FBill.cbDispatchCleanWorker = on;
    UpdateOkButton();
  });
  // The starting amount is noted before the callback is set, so that DueChanged has a value to
  // compare with from its first call.
  FCurrGathering = FBill.Due();
  FBill.OnDueChanged = [this] { DueChanged(); };
  FRules->OnChanged = [this] { FFollow->Notice(); };
  // An order left waiting from an earlier window is taken up before the first drawing. If it
  // already proves paid, Refresh then locks the window at once.
  if (FRules->RestorePendingMicroPay()) tmrGetPayState->start();
  Refresh();
}

// The bill outlives the window, and its callback captures this, so it must be cleared here or a
// later change of the due amount would call into a destroyed window.
TMicroPayWindow::~TMicroPayWindow() {
  FRules->OnChanged = nullptr;
  FBill.OnDueChanged = nullptr;
}

// Checkout needs a payment, no cleaning dispatch and a bill not limited to prior checkout; prior
// checkout needs the payment alone. A paid bill with the cleaning box ticked thus has only the
// prior button open.
void TMicroPayWindow::UpdateOkButton() {
  // Before payment the checkout stays closed whatever 安排清洁 says.
  bbtnOK->setEnabled(FRules->Paid() && !FBill.cbDispatchCleanWorker && !FBill.IsOnlyPriorCheckout());
  bbtnPriorCheckout->setEnabled(FRules->Paid());
}

void TMicroPayWindow::Refresh() {
  pnlBill->Refresh();
  lblState->setText(FRules->StateText());
  QPushButton* modes[] = {imgAli, imgWeixin, imgShao, imgShaoWei};
  // Modes count from 1 and the array from 0, so the buttons must stand in mode order: imgAli at
  // index 0 is mode 1.
  for (int i = 0; i < 4; ++i) modes[i]->setChecked(FPayMode == i + 1);
  const QImage& code = CodeImage();
  // Fast transformation does not smooth, which keeps the edges of the code's squares sharp for a
  // phone camera.
  imgMember->setPixmap(code.isNull() ? QPixmap()
                                     : QPixmap::fromImage(code.scaled(imgMember->size(), Qt::KeepAspectRatio,
                                                                      Qt::FastTransformation)));
  // This step runs one way: nothing here opens the controls again, since a paid bill can only go
  // on to checkout.
  if (FRules->Paid()) {
    tmrGetPayState->stop();
    pnlInputPayCode->hide();
    bbtnCancel->setEnabled(false);
    pnlBill->Lock();
    for (QPushButton* b : modes) b->setEnabled(false);
  }
  UpdateOkButton();
  // repaint draws immediately, so a new state is visible even if the caller carries on without
  // returning to the event loop.
  repaint();
}

// A changed due amount while a code is shown: a new code for it, made
// after the field change that caused it has returned.
void TMicroPayWindow::DueChanged() {
  // Several changes in a row make one new code. If the due goes from 100 to 90 and then to 80
  // before the event loop runs, the first change queues the call, the second only updates
  // FCurrGathering, and GeneratePayCode reads 80 when it runs.
  const Currency due = FBill.Due();
  if (due == FCurrGathering || FRules->QRCode().isNull() || FRules->Paid()) return;
  FCurrGathering = due;
  if (FRegenerating) return;
  FRegenerating = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the new code is made, so a due change arriving during that work can queue
        // another round.
        FRegenerating = false;
        GeneratePayCode();
      },
      Qt::QueuedConnection);
}

void TMicroPayWindow::ChoosePayMode(int aMode) {
  if (FRules->Paid()) {
    AppMessageBox(QStringLiteral(u"已经支付成功,请勿再申请支付！"), AppCaption, MB::OK | MB::ICONINFORMATION);
    // The click may have changed which mode button looks pressed; the redraw sets them back to
    // FPayMode.
    FFollow->Refresh();
    return;
  }
  FPayMode = aMode;
  GeneratePayCode();
}

void TMicroPayWindow::GeneratePayCode() {
  // After payment F8 is refused as a mode click is.
  if (FRules->Paid()) {
    AppMessageBox(QStringLiteral(u"已经支付成功,请勿再申请支付！"), AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // Modes 1 and 2 order a code for the guest to scan; 3 and 4 only prepare the edit, and the order
  // follows in EnterPayCode.
  if (FPayMode <= 2) {
    TBillFollower::TAction act(*FFollow);
    pnlInputPayCode->hide();
    FCurrGathering = FBill.Due();
    FRules->CreatePrecreateOrder(FPayMode);
    // Polling tells whether the order came about. After a failure the timer is not started and the
    // second screen is left alone.
    if (FRules->Polling()) {
      tmrGetPayState->start();
      ShowOnSecondScreen();
    }
  } else {
    // Refresh writes the carrier's state into lblState, so it has to come before the scan prompt
    // is set below, or the prompt would be overwritten.
    FFollow->Refresh();
    edtInputPayCode->clear();
    pnlInputPayCode->show();
    edtInputPayCode->setFocus();
    lblState->setText(FPayMode == 3 ? QStringLiteral(u"请扫客人支付宝") : QStringLiteral(u"请扫客人微信"));
  }
}

void TMicroPayWindow::EnterPayCode(const QString& aCode) {
  TBillFollower::TAction act(*FFollow);
  FCurrGathering = FBill.Due();
  FRules->ScanPayCode(FPayMode, aCode);
  // If the carrier is not polling after the scan, the edit stays open for another try.
  if (FRules->Polling()) {
    pnlInputPayCode->hide();
    tmrGetPayState->start();
  }
}

void TMicroPayWindow::tmrGetPayStateTimer() {
  TBillFollower::TAction act(*FFollow);
  // Stopped for the length of the poll, so no second tick can enter while one is being answered;
  // the next comes a full interval after the answer.
  tmrGetPayState->stop();
  FRules->PollTick();
  if (FRules->Polling()) tmrGetPayState->start();
}

void TMicroPayWindow::bbtnOKClick() {
  if (!FRules->Paid() || !FBill.CheckShopAndTime(true)) return;
  // The flag and FIsPushOK are set before accept, because accept runs done, which reads FIsPushOK
  // and saves the flag.
  FBill.cbPriorCheckout = false;
  FIsPushOK = true;
  accept();
}

void TMicroPayWindow::bbtnPriorCheckoutClick() {
  if (!FRules->Paid()) return;
  // Cleaning is dispatched here because a ticked cleaning box keeps bbtnOK closed, leaving this
  // button as the way out.
  if (FBill.cbDispatchCleanWorker) FBill.Bill().Assist().AutoDispatchCleanWorker();
  FBill.cbPriorCheckout = true;
  FBill.chkIsRoomCheckout = false;
  FIsPushOK = true;
  accept();
}

void TMicroPayWindow::keyPressEvent(QKeyEvent* aEvent) {
  switch (aEvent->key()) {
    case Qt::Key_F8:
      GeneratePayCode();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With the pay-code edit open, Enter ends a scan and must not move the focus; on a button it
      // is left to the base form. Elsewhere it steps to the next control.
      if (pnlInputPayCode->isVisible() || focusWidget() == bbtnOK || focusWidget() == bbtnPriorCheckout ||
          focusWidget() == bbtnCancel)
        break;
      focusNextChild();
      return;
    default:
      break;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// Accept, reject and the window's close all end here; returning before the base call leaves the
// window open. Without FIsPushOK, an unpaid order must first be closed at the carrier.
void TMicroPayWindow::done(int r) {
  if (!FIsPushOK) {
    // Unpaid, the waiting order is cancelled at the carrier before the
    // window goes; one the guest has paid meanwhile is taken, and only
    // checkout closes then.
    bool keep = false;
    if (!FRules->Paid()) {
      if (!AppAsk(QStringLiteral(u"请确认客人不再支付再关闭此窗口,如窗口关闭后客人付款将导致结帐单无法生成!"), true)) return;
      TBillFollower::TAction act(*FFollow);
      keep = !FRules->Close();
    }
    // Asked again because Close may have found a payment. The action above has ended by now, so
    // the window is redrawn as paid before the message appears.
    if (FRules->Paid()) {
      AppMessageBox(QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"), AppCaption, MB::OK | MB::ICONINFORMATION);
      return;
    }
    if (keep) return;
  }
  tmrGetPayState->stop();
  SaveMicroPayMode(FPayMode, FBill);
  TBaseForm::done(r);
}

void TMicroPayWindow::ShowOnSecondScreen() {
  if (TClientCashScreen* screen = ClientCashScreen()) screen->ShowQRCode(CodeImage(), FRules->QRCodeFile());
}

// The picture the carrier was given, or the gateway's code drawn of its
// text; a text that cannot be drawn is told once.
const QImage& TMicroPayWindow::CodeImage() {
  const TPayCode code = FRules->QRCode();
  if (code == FDrawnCode) return FCodeImage;
  // Remembered before drawing, so a text that fails is not drawn and reported again at each
  // Refresh. A new code differs from it and is drawn afresh.
  FDrawnCode = code;
  FCodeImage = !code.Picture.isEmpty() ? QImage::fromData(code.Picture) : QRCodeImage(code.Text, 1);
  if (FCodeImage.isNull() && !code.Text.isEmpty()) AppInfo(QStringLiteral(u"二维码生成失败"), 0);
  return FCodeImage;
}

TMicroPayWexoForm::TMicroPayWexoForm(TInputCheckOutRules& aBill, QString* aMicroPayID, QWidget* aOwner)
    : TMicroPayWindow(aBill, std::make_unique<TMicroPayWexo>(aBill.Bill(), aMicroPayID),
                      QStringLiteral(u"岚舟 移动支付 请使用手机刷旁边的二维码支付"), QStringLiteral("MicroPayWexoForm"),
                      aOwner) {}

TMicroPayForm::TMicroPayForm(TInputCheckOutRules& aBill, QString* aMicroPayID, QWidget* aOwner)
    : TMicroPayWindow(aBill, std::make_unique<TMicroPayAggregator>(aBill.Bill(), aMicroPayID),
                      QStringLiteral(u"移动支付 请使用手机刷旁边的二维码支付"), QStringLiteral("MicroPayForm"), aOwner) {}

int ExecMicroPayWexoForm(QWidget* aOwner, TInputCheckOutRules& aBill, QString* aMicroPayID) {
  // The window is destroyed on return, which takes its callbacks off the bill before the caller
  // goes on with it.
  TMicroPayWexoForm form(aBill, aMicroPayID, aOwner);
  return form.exec() == QDialog::Accepted ? 1 : 2;
}

int ExecMicroPayForm(QWidget* aOwner, TInputCheckOutRules& aBill, QString* aMicroPayID) {
  TMicroPayForm form(aBill, aMicroPayID, aOwner);
  return form.exec() == QDialog::Accepted ? 1 : 2;
}
