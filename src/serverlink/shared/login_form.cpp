#include "serverlink/shared/login_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <exception>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_print_form.h"
#include "devices/service_photo.h"
#include "devices/zk_finger_engine.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/picture_resource.h"
#include "foundation/shared/login_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/proxy_base.h"

TLoginForm* LoginForm = nullptr;

namespace {

const QChar Cr(13);
constexpr int FormWidth = 400;

QLineEdit* NewEdit(QWidget* aParent, const char* aName, bool aPassword, const QRect& aRect) {
  auto* edit = new QLineEdit(aParent);
  edit->setObjectName(QLatin1String(aName));
  if (aPassword) edit->setEchoMode(QLineEdit::Password);
  edit->setGeometry(aRect);
  return edit;
}

QPushButton* NewButton(QWidget* aParent, const QString& aCaption, const char* aName, const QRect& aRect) {
  auto* button = new QPushButton(aCaption, aParent);
  button->setObjectName(QLatin1String(aName));
  button->setAutoDefault(false);
  button->setGeometry(aRect);
  return button;
}

void NewCaption(QWidget* aParent, const QString& aText, const QRect& aRect) {
  auto* label = new QLabel(aText, aParent);
  label->setGeometry(aRect);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

// A panel with its picture filling it.
QLabel* NewPicture(QWidget* aPanel, const QString& aResName) {
  auto* picture = new QLabel(aPanel);
  picture->setGeometry(aPanel->rect());
  picture->setScaledContents(true);
  QPixmap pixmap;
  if (TPictureResource().FillJpgRes(pixmap, aResName)) picture->setPixmap(pixmap);
  return picture;
}

}  // namespace

TLoginForm::TLoginForm(QWidget* aOwner) : TBaseForm(aOwner), FailureDelay(DelayProcessMessages) {
  setObjectName(QStringLiteral("LoginForm"));
  setWindowTitle(QStringLiteral(u"欢迎登录"));
  SetOriginCaption(windowTitle());
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

  pnlLogin = new QWidget(this);
  pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
  pnlLogin->setGeometry(0, 0, FormWidth, LoginPanelHeight);
  imgLogin = NewPicture(pnlLogin, QStringLiteral("Login_JPG"));
  imgLogin->setObjectName(QStringLiteral("imgLogin"));
  NewCaption(pnlLogin, QStringLiteral(u"用户名:"), QRect(120, 96, 60, 24));
  NewCaption(pnlLogin, QStringLiteral(u"密  码:"), QRect(120, 132, 60, 24));
  edtName = NewEdit(pnlLogin, "edtName", false, QRect(186, 96, 180, 24));
  edtPwd = NewEdit(pnlLogin, "edtPwd", true, QRect(186, 132, 180, 24));
  btnLogin = NewButton(pnlLogin, QStringLiteral(u"登录"), "btnLogin", QRect(186, 176, 56, 28));
  btnChange = NewButton(pnlLogin, QStringLiteral(u"改密码"), "btnChange", QRect(248, 176, 56, 28));
  btnCancel = NewButton(pnlLogin, QStringLiteral(u"取消"), "btnCancel", QRect(310, 176, 56, 28));

  pnlPassword = new QWidget(this);
  pnlPassword->setObjectName(QStringLiteral("pnlPassword"));
  pnlPassword->setGeometry(0, LoginPanelHeight, FormWidth, PasswordPanelHeight);
  imgPassword = NewPicture(pnlPassword, QStringLiteral("Password_JPG"));
  imgPassword->setObjectName(QStringLiteral("imgPassword"));
  NewCaption(pnlPassword, QStringLiteral(u"新密码:"), QRect(100, 24, 80, 24));
  NewCaption(pnlPassword, QStringLiteral(u"验证密码:"), QRect(100, 60, 80, 24));
  edtNPwd = NewEdit(pnlPassword, "edtNPwd", true, QRect(186, 24, 180, 24));
  edtUPwd = NewEdit(pnlPassword, "edtUPwd", true, QRect(186, 60, 180, 24));
  btnSave = NewButton(pnlPassword, QStringLiteral(u"保存"), "btnSave", QRect(248, 104, 56, 28));
  btnPwdCancel = NewButton(pnlPassword, QStringLiteral(u"取消"), "btnPwdCancel", QRect(310, 104, 56, 28));
  pnlPassword->hide();
  FitHeight();

  connect(btnLogin, &QPushButton::clicked, this, [this] { Guard([this] { btnLoginClick(); }); });
  connect(btnChange, &QPushButton::clicked, this, [this] { ShowPasswordPanel(true); });
  connect(btnCancel, &QPushButton::clicked, this, &TLoginForm::reject);
  connect(btnSave, &QPushButton::clicked, this, [this] { Guard([this] { btnSaveClick(); }); });
  connect(btnPwdCancel, &QPushButton::clicked, this, [this] { ShowPasswordPanel(false); });

  qApp->installEventFilter(this);
  LoginForm = this;
  SetUpFingerDevice();
}

TLoginForm::~TLoginForm() {
  qApp->removeEventFilter(this);
  if (FUseFingerDevice == 1) {
    if (FFPCHandle != 0) TZKFingerEngine::FreeFPCacheDB(FFPCHandle);
    if (auto* zk = TClientFingerVerifyZKForm::Instance(); zk && zk->NotClose())
      TClientFingerVerifyZKForm::EndFingerVerify();
  }
  if (LoginForm == this) LoginForm = nullptr;
}

// A failing server call shows its error; the window stays open.
void TLoginForm::Guard(const std::function<void()>& aAction) {
  try {
    aAction();
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
  }
}

void TLoginForm::FitHeight() {
  const int height = LoginPanelHeight + (pnlPassword->isHidden() ? 0 : PasswordPanelHeight);
  setFixedSize(FormWidth, height);
}

void TLoginForm::ShowPasswordPanel(bool aShow) {
  pnlPassword->setVisible(aShow);
  FitHeight();
  if (aShow) edtNPwd->setFocus();
}

void TLoginForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TLoginForm::resizeEvent(QResizeEvent* aEvent) {
  TBaseForm::resizeEvent(aEvent);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), 10, 10);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

// Key preview: every key press of the window passes here first.
bool TLoginForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  switch (aEvent->type()) {
    case QEvent::KeyPress: {
      if (!aObject->isWidgetType()) return false;
      auto* target = static_cast<QWidget*>(aObject);
      if (target->window() != this) return false;
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      if (key == Qt::Key_Escape) {
        reject();
        return true;
      }
      if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      focusNextChild();
      if (target == edtPwd) {
        Guard([this] { btnLoginClick(); });
      } else if (target == edtUPwd) {
        Guard([this] { btnSaveClick(); });
      } else if (auto* button = qobject_cast<QPushButton*>(target)) {
        // The key goes on to the button it was meant for.
        button->click();
      }
      return true;
    }
    // Dragging the login picture moves the window.
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      if (aObject != imgLogin || e->button() != Qt::LeftButton) return false;
      FDragging = true;
      FDragStart = e->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      if (aObject != imgLogin || !FDragging) return false;
      move(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint() - FDragStart);
      return true;
    case QEvent::MouseButtonRelease:
      if (aObject != imgLogin || !FDragging) return false;
      FDragging = false;
      return true;
    default:
      return false;
  }
}

void TLoginForm::Refuse(const QString& aMessage) {
  edtName->setFocus();
  AppMessageBox(LoginRefusedText(aMessage), AppCaption, MB::ICONERROR);
}

// After the server answered: refused, or on to the shop check.
void TLoginForm::Answered(TLoginStep aStep, const QString& aUser, const QString& aMessage, bool aByFinger) {
  switch (aStep) {
    case TLoginStep::ClockRefused:
      reject();
      break;
    case TLoginStep::EntryMissing:
      break;
    case TLoginStep::Refused:
      Refuse(aMessage);
      break;
    case TLoginStep::Accepted:
      LoginAccepted(aUser, aByFinger);
      break;
  }
}

void TLoginForm::btnLoginClick() {
  QString user, message;
  const TLoginStep step = PasswordLogin(this, edtName, edtPwd, user, message);
  Answered(step, user, message, false);
}

void TLoginForm::FingerPrintLogin(const QString& aIdentityID) {
  QString user, message;
  const TLoginStep step = ::FingerPrintLogin(this, aIdentityID, user, message);
  Answered(step, user, message, true);
}

void TLoginForm::LoginAccepted(const QString& aUser, bool aByFinger) {
  const QString refusal = LoginShopRefusal(aByFinger ? aUser : QString());
  if (!refusal.isEmpty()) {
    // The refused account's rights do not stay behind.
    UserPopedom.clear();
    UserShopID.clear();
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  RecordLogin(aUser);
  accept();
  SaveLoginLog(aByFinger ? QStringLiteral(u"指纹登录") : QStringLiteral(u"登录"));
  TServicePhoto::SendSetUserShopID();
}

void TLoginForm::btnSaveClick() {
  const struct {
    QLineEdit* edit;
    const char16_t* message;
  } required[] = {{edtName, u"请输入用户名！"},
                  {edtPwd, u"请输入原始密码！"},
                  {edtNPwd, u"请输入新密码！"},
                  {edtUPwd, u"请输入验证密码！"}};
  for (const auto& r : required)
    if (r.edit->text().trimmed().isEmpty()) {
      AppMessageBox(QString::fromUtf16(r.message), AppCaption, MB::ICONINFORMATION);
      r.edit->setFocus();
      return;
    }
  const QString user = edtName->text().trimmed();
  const QString oldPwd = edtPwd->text().trimmed();
  const QString newPwd = edtNPwd->text().trimmed();
  if (newPwd != edtUPwd->text().trimmed() || newPwd.length() < 6) {
    AppMessageBox(QStringLiteral(u"两次密码输入不一样或密码长度小于6，请重新输入！"), AppCaption,
                  MB::ICONERROR);
    edtPwd->setFocus();
    return;
  }
  bool changed;
  {
    TUserRuleClient client;
    changed = client.UpdatePassword(user, newPwd, oldPwd);
  }
  if (changed) {
    AppMessageBox(QStringLiteral(u"修改密码成功！"), AppCaption, MB::ICONINFORMATION);
  } else {
    edtNPwd->setFocus();
    AppMessageBox(QStringLiteral(u"修改密码出错，请检查！") + Cr, AppCaption, MB::ICONERROR);
  }
}

// ---- Fingerprints ----

void TLoginForm::SetUpFingerDevice() {
  FUseFingerDevice = TAppInfo::GetUseFingerDev();
  if (FUseFingerDevice == 0) {
    try {
      FReader = new TDPFingerPrintReader(this);
      FReader->OnFingerTouch = [this] { edtName->setText(QStringLiteral(u"指纹认证中...")); };
      FReader->OnFingerGone = [this] { edtName->clear(); };
      FReader->OnCaptured = [this](const TFingerComparer& finger) { FingerCaptured(finger); };
      FReader->StartCapture();
    } catch (const std::exception& e) {
      delete FReader;
      FReader = nullptr;
      setWindowTitle(windowTitle() + u' ' + QString::fromUtf8(e.what()));
      SetOriginCaption(windowTitle());
    }
  } else if (FUseFingerDevice == 1) {
    TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::GetInstance();
    zk->LoadFingerEngine(true);
    FZKEngine = new TZKFingerEngine(this);
    FFPCHandle = TZKFingerEngine::CreateFPCacheDB();
    if (BaseDSSM && BaseDSSM->cdsFingerPrintsUser && BaseDSSM->cdsFingerPrintsUser->Active()) {
      TClientDataSet rows;
      rows.CloneCursor(BaseDSSM->cdsFingerPrintsUser, true);
      for (rows.First(); !rows.Eof(); rows.Next())
        TZKFingerEngine::AddRegTemplateStrToFPCacheDB(
            FFPCHandle, rows.RecNo(), rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString());
    }
    QPointer<TLoginForm> self(this);
    TClientFingerVerifyZKForm::FindOtherBackGround(FFPCHandle,
                                                   [self](bool found, const TFingerVerifyResult& r) {
                                                     if (self) self->ZKFingerFound(found, r);
                                                   });
  }
}

void TLoginForm::FingerCaptured(const TFingerComparer& aFinger) {
  QString identity;
  bool matched = false;
  if (BaseDSSM && BaseDSSM->cdsFingerPrintsUser && BaseDSSM->cdsFingerPrintsUser->Active()) {
    TClientDataSet rows;
    rows.CloneCursor(BaseDSSM->cdsFingerPrintsUser, true);
    for (rows.First(); !rows.Eof() && !matched; rows.Next()) {
      if (rows.FieldByName(QStringLiteral("F_TYPE"))->AsString() != FingerKindUser) continue;
      if (!aFinger.CompareTo(rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString())) continue;
      identity = rows.FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
      matched = true;
    }
  }
  if (matched) {
    Guard([this, identity] { FingerPrintLogin(identity); });
    return;
  }
  QPointer<TLoginForm> self(this);
  const QPalette normal = edtName->palette();
  QPalette red = normal;
  red.setColor(QPalette::Text, Qt::red);
  edtName->setPalette(red);
  edtName->setText(QStringLiteral(u"指纹认证失败!"));
  if (FailureDelay) FailureDelay(1000);
  if (!self) return;
  edtName->setPalette(normal);
  edtName->clear();
}

void TLoginForm::ZKFingerFound(bool aFound, const TFingerVerifyResult& aResult) {
  if (!aFound || aResult.rtnIndex < 0 || BaseDSSM == nullptr || BaseDSSM->cdsFingerPrintsUser == nullptr)
    return;
  TClientDataSet* users = BaseDSSM->cdsFingerPrintsUser;
  if (aResult.rtnIndex < 1 || aResult.rtnIndex > users->RecordCount()) return;
  users->SetRecNo(aResult.rtnIndex);
  const QString identity = users->FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
  Guard([this, identity] { FingerPrintLogin(identity); });
}
