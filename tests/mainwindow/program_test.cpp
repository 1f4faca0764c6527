// The whole program: its entry routine against the application server with
// the demo shop, from the welcome window through the login window to the
// main window, and out through the quit question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "appserver/program/demo_shop.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "mainwindow/main_form.h"
#include "mainwindow/program_entry.h"
#include "mainwindow/server_clock.h"
#include "foundation/start_up_values.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "serverlink/shared/login_form.h"
#include "tests/mainwindow/start_up_reset.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// A program folder whose settings point at the server, as tools/run makes it.
void WriteProgramFolder(const QString& folder, const TAppServerFixture& server) {
  QFile f(folder + QStringLiteral("/dsDataBase.Connection"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=10000\nCommunicationTimeout=30000\n")
              .arg(server.Port())
              .toUtf8());
  f.close();
  TIniFile ini(folder + QStringLiteral("/System.ini"));
  ini.WriteString(QStringLiteral("DataBase"), QStringLiteral("Type"), QStringLiteral("0"));
  ini.WriteString(QStringLiteral("DataBase"), QStringLiteral("File"), QStringLiteral("127.0.0.1"));
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), server.User());
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), server.Password());
}

template <class W>
W* VisibleTopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
  return nullptr;
}

}  // namespace

// The demo shop as the README's run command makes it, with the accounts the
// README names.
TEST(Program, DemoCashierLogsInAndReachesTheMainWindow) {
  TAppServerFixture server;
  const TDemoPasswords passwords = LoadDemoPasswords(TestBuildPath(QStringLiteral("tests/mainwindow/run.ini")));
  ASSERT_FALSE(passwords.cashier.isEmpty());
  ASSERT_TRUE(InitDemoShop(server.Database(), passwords).created);

  QTemporaryDir folder;
  SetWexoAppPath(folder.path());
  WriteProgramFolder(folder.path(), server);
  SetLocalClockSetter([](TDateTime) { return true; });  // the real clock stays as it is

  TDialogAnswerer answerer;
  answerer.Answer(ID::YES);  // "您确定要退出本系统吗？" → 退出

  bool loggedIn = false;
  bool reachedMain = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!loggedIn) {
      TLoginForm* login = VisibleTopLevel<TLoginForm>();
      if (!login) return;
      SaveScreenshot(login, QStringLiteral("program_login"));
      login->edtName->setText(QStringLiteral(u"收银员"));
      login->edtPwd->setText(passwords.cashier);
      loggedIn = true;
      login->btnLogin->click();
      return;
    }
    TMainForm* main = VisibleTopLevel<TMainForm>();
    if (!main || reachedMain) return;
    reachedMain = true;
    poll.stop();
    SaveScreenshot(main, QStringLiteral("program_main"));
    EXPECT_EQ(LoginUserName, QStringLiteral(u"收银员"));
    EXPECT_EQ(CurrentShopID, QStringLiteral("001"));
    QTimer::singleShot(0, main, [main] { main->close(); });
  });
  poll.start();

  const int code = RunWexoProgram(*qApp);
  poll.stop();
  SetLocalClockSetter({});
  SetWexoAppPath(QString());
  ResetStartUpValues();

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(loggedIn);
  EXPECT_TRUE(reachedMain);
  EXPECT_EQ(answerer.Pending(), 0u);
}
