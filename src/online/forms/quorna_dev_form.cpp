/*
 * Shows the login data of the cloud service and lets the user log in or test the service by hand.
 * The login data is taken once, when the window is built, and the same copy fills the edits and
 * goes to Login. Both actions report success in Label1 and failure in a message box.
 */
#include "online/forms/quorna_dev_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"

TQuornaDevForm::TQuornaDevForm(QWidget* aOwner) : QDialog(aOwner), FloginWexoDTO(TLoginWexoDTO::Current()) {
  setObjectName(QStringLiteral("QuornaDevForm"));
  setWindowTitle(QStringLiteral(u"雾桥"));
  auto* root = new QVBoxLayout(this);

  auto* auth = new QGroupBox(QStringLiteral(u"服务认证"), this);
  auto* authRow = new QHBoxLayout(auth);
  btnLogin = new QPushButton(QStringLiteral(u"认证"), auth);
  btnTest = new QPushButton(QStringLiteral(u"测试服务"), auth);
  Label1 = new QLabel(auth);
  authRow->addWidget(btnLogin);
  authRow->addWidget(btnTest);
  authRow->addWidget(Label1, 1);
  root->addWidget(auth);

  auto* info = new QGroupBox(QStringLiteral(u"服务信息"), this);
  auto* form = new QFormLayout(info);
  // The edit is passed as a reference to the pointer, so one call creates the widget, stores it in
  // the member and adds its row.
  auto edit = [&](QLineEdit*& e, const char16_t* label, const QString& value) {
    e = new QLineEdit(value, info);
    e->setReadOnly(true);
    e->setMinimumWidth(320);
    form->addRow(QString::fromUtf16(label), e);
  };
  const auto shop = ShopParameterCopy();
  edit(leUserId, u"用户Id", FloginWexoDTO.userId);
  edit(leTenantId, u"租户Id", FloginWexoDTO.tenantId);
  edit(leShopCode, u"租户门店Code", FloginWexoDTO.shopCode);
  edit(leBaseUri, u"服务地址", TQuornaBase::GetQuornaBaseUri());
  edit(leShopId, u"分店ID", FloginWexoDTO.shopId);
  edit(leAuthSvc, u"认证服务", TQuornaBase::GetQuornaAuthUri());
  cbUseQuornaSvc = new QCheckBox(QStringLiteral(u"使用雾桥服务"), info);
  cbUseQuornaSvc->setChecked(shop.EnableOnlineMemberService);
  // The box displays the shop's setting; it cannot be changed from here.
  cbUseQuornaSvc->setEnabled(false);
  form->addRow(QString(), cbUseQuornaSvc);
  root->addWidget(info);

  connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(); });
  connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
}

// Returns whether the login succeeded, for callers other than the button. On failure the label is
// cleared first, so that an earlier success text does not stay beside the error.
bool TQuornaDevForm::DoLogin() {
  QString message;
  if (TQuornaAuth().Login(FloginWexoDTO, message)) {
    Label1->setText(QStringLiteral(u"登录成功"));
    return true;
  }
  Label1->clear();
  AppMessageBox(QStringLiteral(u"Quorna登录失败: ") + message, AppCaption, MB::ICONINFORMATION);
  return false;
}

void TQuornaDevForm::btnLoginClick() { DoLogin(); }

// Does not log in first and passes no login data: the test works with whatever state an earlier
// login left.
void TQuornaDevForm::btnTestClick() {
  QString message;
  if (TQuornaAuth().Test(message)) {
    Label1->setText(QStringLiteral(u"成功通过验证"));
    return;
  }
  Label1->clear();
  AppMessageBox(QStringLiteral(u"验证失败: ") + message, AppCaption, MB::ICONINFORMATION);
}
