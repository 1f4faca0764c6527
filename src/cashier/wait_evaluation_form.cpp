/*
 * Counts down the seconds a guest has to rate a checkout, in a window that deletes itself on
 * closing. SetCheckOutID hands the checkout to the guest's screen and starts the clock; the
 * timer's last tick and the button both end in EndEvaluation, which clears the screen again and
 * closes. The print callback and the closing sound sit in the destructor, so they run whichever
 * way the window goes.
 */
#include "cashier/wait_evaluation_form.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/client_cash_screen.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "serverlink/wexo_service.h"

TWaitEvaluationForm* WaitEvaluationForm = nullptr;

TWaitEvaluationForm::TWaitEvaluationForm(std::function<void()> aEffectPrint, QWidget* aOwner)
    : QWidget(aOwner, Qt::Window | Qt::WindowStaysOnTopHint), FEffectPrint(std::move(aEffectPrint)) {
  setObjectName(QStringLiteral("WaitEvaluationForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral(u"等待评价"));
  auto* v = new QVBoxLayout(this);
  lblQuestion = new QLabel(QStringLiteral(u"您是否等待客户完成评价？"), this);
  lblEvaluationTime = new QLabel(QStringLiteral("30"), this);
  btnDone = new QPushButton(QStringLiteral(u"完成评价"), this);
  v->addWidget(lblQuestion);
  v->addWidget(lblEvaluationTime);
  v->addWidget(btnDone);
  tmrEvaluation = new QTimer(this);
  tmrEvaluation->setInterval(1000);
  connect(tmrEvaluation, &QTimer::timeout, this, [this] { tmrEvaluationTimer(); });
  connect(btnDone, &QPushButton::clicked, this, [this] { EndEvaluation(); });
  FEffectTimerByCheckOut = TAppInfo().EffectTimerByCheckOut();
  WaitEvaluationForm = this;
}

TWaitEvaluationForm::~TWaitEvaluationForm() {
  // A newer window may have taken the global pointer meanwhile; then it stays as it is.
  if (WaitEvaluationForm == this) WaitEvaluationForm = nullptr;
  if (FEffectPrint) FEffectPrint();
  TWexoService::PlayVoice(ShopParameter.EvaluationCompleteSound, QString(), QString(), QStringLiteral(u"评价"),
                          QString(), true);
}

void TWaitEvaluationForm::SetCheckOutID(const QString& aCheckOutID) {
  FCheckOutID = aCheckOutID;
  TClientCashScreen* screen = ClientCashScreen();
  if (!screen) {
    // The window was never shown, yet closing it still schedules its deletion, so the deferred
    // print runs here too.
    close();
    return;
  }
  screen->SetCheckOutID(aCheckOutID);
  // With 3 seconds the label shows 3, 2, 1 and the third tick ends it. With 0 no timer starts, the
  // label is blank and the window stays until it is closed.
  if (FEffectTimerByCheckOut >= 1) {
    FEvaluationSecond = FEffectTimerByCheckOut;
    lblEvaluationTime->setText(QString::number(FEvaluationSecond));
    tmrEvaluation->start();
  } else {
    lblEvaluationTime->clear();
  }
  show();
}

void TWaitEvaluationForm::tmrEvaluationTimer() {
  --FEvaluationSecond;
  if (FEvaluationSecond <= 0) {
    EndEvaluation();
    return;
  }
  lblEvaluationTime->setText(QString::number(FEvaluationSecond));
}

void TWaitEvaluationForm::EndEvaluation() {
  tmrEvaluation->stop();
  if (TClientCashScreen* screen = ClientCashScreen()) screen->SetCheckOutID(QString());
  close();
}
