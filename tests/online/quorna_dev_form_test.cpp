// The window "雾桥" under the offscreen platform.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/module_registry.h"
#include "online/forms/online_module.h"
#include "online/forms/quorna_dev_form.h"
#include "tests/online/cloud_fixture.h"
#include "tests/support/screenshot.h"

namespace {

using QuornaDevFormTest = CloudFixture;

TEST_F(QuornaDevFormTest, TheWindowLogsInTestsAndShowsTheLogin) {
  TQuornaDevForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"雾桥"));
  EXPECT_EQ(form.leUserId->text(), "admin");
  EXPECT_EQ(form.leTenantId->text(), "tenant-9");
  EXPECT_EQ(form.leShopCode->text(), "code-9");
  EXPECT_EQ(form.leShopId->text(), "001");
  EXPECT_EQ(form.leBaseUri->text(), FCloud.MemberUri());
  EXPECT_EQ(form.leAuthSvc->text(), FCloud.AuthUri());
  EXPECT_TRUE(form.cbUseQuornaSvc->isChecked());

  // Before a login the test says so through the error handler.
  EXPECT_THROW(form.btnTestClick(), EQuornaException);
  form.btnLogin->click();
  EXPECT_EQ(form.Label1->text(), QStringLiteral(u"登录成功"));
  form.btnTest->click();
  EXPECT_EQ(form.Label1->text(), QStringLiteral(u"成功通过验证"));
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("quorna_dev_form")).isEmpty());
  // The token is never shown.
  for (const QLineEdit* e : form.findChildren<QLineEdit*>()) EXPECT_FALSE(e->text().contains("token-"));
  EXPECT_FALSE(form.Label1->text().contains("token-"));

  FCloud.RefuseLogins(QStringLiteral("bad tenant"));
  FBoxes.Answer(1);
  form.btnLoginClick();
  EXPECT_EQ(form.Label1->text(), "");
  EXPECT_EQ(FBoxes.Last().text, QStringLiteral(u"Quorna登录失败: bad tenant"));
  FCloud.ExpireToken();
  FBoxes.Answer(1);
  form.btnTestClick();
  EXPECT_TRUE(FBoxes.Last().text.startsWith(QStringLiteral(u"验证失败: ")));
}

TEST_F(QuornaDevFormTest, TheModuleLogsInAtStartUpAndOpensTheWindowByItsMenuItem) {
  TModuleRegistry registry;
  RegisterOnlineModule(registry);
  EXPECT_TRUE(registry.HasCommand(QStringLiteral("mmiQuorna")));
  registry.RunJobs(TMainFormPoint::CloudLogin, nullptr);
  EXPECT_EQ(GetQuornaToken(), "token-1");
  // Cloud mode off: no login.
  ShopParameter.EnableOnlineMemberService = false;
  registry.RunJobs(TMainFormPoint::CloudLogin, nullptr);
  EXPECT_EQ(FCloud.Logins(), 1);
  // A service out of reach is shown, and start-up goes on.
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineAuthServiceURI = QStringLiteral("http://127.0.0.1:1/");
  FBoxes.Answer(1);
  registry.RunJobs(TMainFormPoint::CloudLogin, nullptr);
  EXPECT_TRUE(FBoxes.Last().text.startsWith(QStringLiteral(u"Quorna登录失败: ")));
  EXPECT_FALSE(FBoxes.Last().text.contains("token-"));
}

}  // namespace
