/*
 * Shows the modal dialog that sends a member a code by SMS and accepts the right answer. Send
 * makes a code in FCVCode, puts it into the message text and starts Timer2; Tick then counts down
 * to the next permitted sending, and Check compares the entry with FCVCode. The send button's
 * caption and enabled state are the dialog's sending state, shared by Send, Tick and Check, so a
 * caption changed in one place must be changed in all three.
 */
#include "admin/verify_code.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_system.h"

namespace {

// Tick counts this down from the code's own DateTime: 12.3 seconds after sending, the caption
// shows int(60 - 12.3) = 47.
constexpr int ResendSeconds = 60;

QString Encipher(const QString& aText) { return TWexoSystem::ZarnEncry(aText, SettingsKey()); }

}  // namespace

// ---- TVerifyCodeForm ----

TVerifyCodeForm::TVerifyCodeForm(const QString& pvClientId, const QString& pvTelephone, const QString& pvOPType,
                                 const QString& pvClientName)
    : QDialog(nullptr) {
  // Thrown before Timer2 exists; the destructor, which uses Timer2, does not run for a constructor
  // that throws.
  if (pvClientName.isEmpty() || pvTelephone.isEmpty())
    throw EWexoException(QStringLiteral(u"姓名或者手机号为空, 无法使用验证码验证"));
  FClientID = pvClientId;
  FTelephone = pvTelephone;
  FOPType = pvOPType;
  FClientName = pvClientName;
  setObjectName(QStringLiteral("VerifyCodeForm"));
  setWindowTitle(QStringLiteral(u"验证码"));
  lblName = new QLabel(pvClientName, this);
  lblTelephone = new QLabel(pvTelephone, this);
  lblOperation = new QLabel(QStringLiteral(u"正在申请[") + pvOPType + u']', this);
  btnSend = new QPushButton(QStringLiteral(u"发送验证码"), this);
  edtCode = new QLineEdit(this);
  // The pattern also matches an empty text, so Check tests for that itself.
  edtCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCode));
  btnVerify = new QPushButton(QStringLiteral(u"验证"), this);
  btnClose = new QPushButton(QStringLiteral(u"关闭"), this);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblOperation, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"会员姓名"), this), 1, 0);
  grid->addWidget(lblName, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"会员手机号"), this), 2, 0);
  grid->addWidget(lblTelephone, 2, 1);
  grid->addWidget(btnSend, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral(u"验证码"), this), 3, 0);
  grid->addWidget(edtCode, 3, 1);
  grid->addWidget(btnVerify, 3, 2);
  grid->addWidget(btnClose, 4, 2);
  connect(btnSend, &QPushButton::clicked, this, &TVerifyCodeForm::Send);
  connect(btnVerify, &QPushButton::clicked, this, &TVerifyCodeForm::Check);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(Timer2, &QTimer::timeout, this, &TVerifyCodeForm::Tick);
  edtCode->installEventFilter(this);
}

TVerifyCodeForm::~TVerifyCodeForm() { Timer2->stop(); }

void TVerifyCodeForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // A dialog can be shown more than once; the flag keeps the automatic sending to the first time.
  if (ShopParameter.AutoClientVCode && !FAutoSent) {
    FAutoSent = true;
    Send();
  }
}

void TVerifyCodeForm::Send() {
  const QString caption = btnSend->text();
  // During the countdown the caption carries the seconds, as in "重新发送(47)", and matches neither
  // text. Send is public and also runs from showEvent, so it can't rely on the disabled button
  // alone.
  if ((caption != u"发送验证码" && caption != u"重新发送") || !btnSend->isEnabled()) return;
  FCVCode.Init(FTelephone, FClientID, FClientName);
  QString code;
  FCVCode.NewCode(code);
  QString text = TAppInfo().ReadText(TAppInfoKey::VCode);
  text.replace(QStringLiteral(u"[卡号]"), FClientID);
  text.replace(QStringLiteral(u"[操作方式]"), FOPType);
  text.replace(QStringLiteral(u"[验证码]"), code);
  SendSMSByFile(FTelephone, text, 1);
  btnSend->setEnabled(false);
  btnSend->setText(QStringLiteral(u"重新发送"));
  Timer2->start();
}

void TVerifyCodeForm::Tick() {
  // Once the code is no longer valid, the wait ends early and the caption returns to the first
  // sending's text, which Send accepts as well.
  if (FCVCode.IsValid()) {
    const double elapsed = double(TDateTime::MilliSecondsBetween(TCVCode::Now(), FCVCode.DateTime)) / 1000.0;
    if (elapsed >= ResendSeconds) {
      btnSend->setText(QStringLiteral(u"重新发送"));
      btnSend->setEnabled(true);
      Timer2->stop();
    } else {
      btnSend->setText(QStringLiteral(u"重新发送(%1)").arg(int(ResendSeconds - elapsed)));
    }
  } else {
    btnSend->setText(QStringLiteral(u"发送验证码"));
    btnSend->setEnabled(true);
    Timer2->stop();
  }
}

void TVerifyCodeForm::Check() {
  if (edtCode->text().trimmed().isEmpty()) {
    ShowBalloonHintForControl(this, edtCode, QStringLiteral(u"验证码未填写"));
    return;
  }
  const QString entry = Encipher(edtCode->text());
  // With no valid code there is nothing to compare: the dialog stays open and no hint appears.
  if (!FCVCode.IsValid()) return;
  QString message;
  if (FCVCode.Verify(FClientID, entry, message)) {
    FCVCode.Clear();
    accept();
    return;
  }
  ShowBalloonHintForControl(this, edtCode, message);
  // The code was valid before Verify, so it lapsed during the refusal. A new one may be requested
  // at once; the timer stops first, or the next Tick would replace the caption.
  if (!FCVCode.IsValid() && !btnSend->isEnabled()) {
    Timer2->stop();
    edtCode->clear();
    btnSend->setEnabled(true);
    btnSend->setText(QStringLiteral(u"重新发送"));
  }
}

bool TVerifyCodeForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter in the code edit acts as the verify button. The event is passed on afterwards, so the
  // edit still receives it.
  if (aWatched == edtCode && aEvent->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Check();
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

int ShowVerifyCode(const QString& aClientID, const QString& aClientName, const QString& aOPType,
                   const QString& aTelephone) {
  // The constructor takes the telephone second and the name last, unlike this function. Its
  // exception for an empty name or number passes through to the caller.
  TVerifyCodeForm form(aClientID, aTelephone, aOPType, aClientName);
  return form.exec();
}
