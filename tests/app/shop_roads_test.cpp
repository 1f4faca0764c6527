// Every road of the demo shop: the program with all its modules logs in to
// the demo shop, on SQLite and on PostgreSQL, as each role of the README,
// and every menu item and big button the role can reach is opened. A road
// fails when it shows an error (a box with the error icon, an error line in
// the log), says "该功能暂未开放!", or its window cannot be opened; a refusal
// for a right the role lacks is fine and listed. Every window a road opens
// is closed again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <iostream>
#include <mutex>

#include "app/modules.h"
#include "appserver/program/demo_shop.h"
#include "checkout/bill_session.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_logger.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menu_items.h"
#include "mainwindow/program_entry.h"
#include "mainwindow/server_clock.h"
#include "foundation/start_up_values.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "serverlink/shared/login_form.h"
#include "tests/mainwindow/start_up_reset.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Answers every box as a careful operator would (OK, else Cancel or No) and
// keeps what was said; the quit question is answered 退出.
class TRoadHost : public TMessageBoxHost {
 public:
  struct Box {
    QString Text;
    TMsgIcon Icon;
  };
  int MessageBox(QWidget*, const QString& aText, const QString&, unsigned aFlags) override {
    const TMessageBoxStyle style = MessageBoxStyle(aFlags);
    Boxes.push_back({aText, style.icon});
    if (Quitting) return ID::YES;
    return style.buttons.size() <= 1 ? style.buttons.empty() ? ID::OK : style.buttons.front() : style.refusal;
  }
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
  std::vector<Box> Boxes;
  bool Quitting = false;
};

// Items that end the session or leave the program, not roads to a window.
const QSet<QString>& LeavingItems() {
  static const QSet<QString> items = {QStringLiteral("mmiQuit")};
  return items;
}

bool IsRefusal(const QString& aText) {
  return aText.startsWith(QStringLiteral(u"对不起，您没有")) || aText.startsWith(QStringLiteral(u"对不起！你没有"));
}

template <class W>
W* VisibleTopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
  return nullptr;
}

// The boxes a road may show as its answer, not as a fault.
const QSet<QString>& ExpectedAnswers() {
  static const QSet<QString> texts = {QStringLiteral(u"下载信息到本地完成!"),
                                      // The hand-over's last question, answered No.
                                      QStringLiteral(u"交班完成，退出系统吗？"),
                                      // The parameter behind the item is off in the demo shop.
                                      QStringLiteral(u"未启用强制校验会员余额功能!")};
  return texts;
}

// Counts the new top-level windows shown while it lives.
class TShownWindows : public QObject {
 public:
  TShownWindows(const QSet<QWidget*>& aBefore, QWidget* aMain, int& oShown)
      : FBefore(aBefore), FMain(aMain), FShown(oShown) {
    qApp->installEventFilter(this);
  }
  ~TShownWindows() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Show)
      if (auto* w = qobject_cast<QWidget*>(aWatched);
          w && w->isWindow() && w != FMain && !FBefore.contains(w) && !qobject_cast<QMenu*>(w) &&
          w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
        ++FShown;
    return false;
  }

 private:
  const QSet<QWidget*>& FBefore;
  QWidget* FMain;
  int& FShown;
};

// The log's error lines; the log writes from any thread.
class TErrorLog {
 public:
  void Add(const QString& aLine) {
    std::lock_guard lock(FLock);
    FLines << aLine;
  }
  qsizetype Size() {
    std::lock_guard lock(FLock);
    return FLines.size();
  }
  QStringList Since(qsizetype aFirst) {
    std::lock_guard lock(FLock);
    return FLines.mid(aFirst);
  }
  void Clear() {
    std::lock_guard lock(FLock);
    FLines.clear();
  }

 private:
  std::mutex FLock;
  QStringList FLines;
};

struct TRoadResult {
  QStringList Faults, Refused, Opened;
};

// What an operator sees wrong on a window: no title of its own (empty, the
// program's file name, a memo line) or a list headed by raw field names.
QStringList LookOf(QWidget* aWindow) {
  QStringList out;
  const QString title = aWindow->windowTitle().trimmed();
  if (title.isEmpty() || title == u"wexo" || title.startsWith(QStringLiteral(u"备忘:")))
    out << QStringLiteral("title \"%1\" of %2").arg(title, QString::fromLatin1(aWindow->metaObject()->className()));
  static const QRegularExpression raw(QStringLiteral("^F_[A-Za-z0-9_]+$"));
  for (QTableView* grid : aWindow->findChildren<QTableView*>()) {
    if (!grid->isVisibleTo(aWindow) || !grid->model()) continue;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      if (grid->isColumnHidden(c)) continue;
      const QString head = grid->model()->headerData(c, Qt::Horizontal).toString();
      if (raw.match(head).hasMatch()) {
        out << QStringLiteral("column \"%1\" in \"%2\"").arg(head, title);
        break;
      }
    }
  }
  return out;
}

// Closes whatever a road opened: modal windows first, innermost first.
void CloseNewWindows(const QSet<QWidget*>& aBefore, QWidget* aMain, QStringList& oTitles, QStringList& oLooks) {
  for (int round = 0; round < 10; ++round) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !aBefore.contains(modal) && modal != aMain) {
      oTitles << modal->windowTitle();
      oLooks << LookOf(modal);
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
      continue;
    }
    bool closed = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !aBefore.contains(w) && w != aMain) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
          menu->hide();  // a big button's pop-up: its items are roads of their own
        } else {
          oTitles << w->windowTitle();
          oLooks << LookOf(w);
          w->close();
        }
        closed = true;
      }
    if (!closed) return;
  }
}

// Opens one road and closes what it opened; what it said goes to the result.
void Walk(const QString& aName, const std::function<void()>& aOpen, TMainForm* aMain, TRoadHost& aHost,
          TErrorLog& aLog, TRoadResult& oResult) {
  QSet<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.insert(w);
  const size_t boxes = aHost.Boxes.size();
  const qsizetype logLines = aLog.Size();
  QStringList titles, looks;
  // A window gets a moment to load and show what it found, then closes.
  QTimer closer;
  closer.setInterval(100);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    closer.setInterval(40);
    CloseNewWindows(before, aMain, titles, looks);
  });
  closer.start();
  int shown = 0;
  TShownWindows watch(before, aMain, shown);
  try {
    aOpen();
  } catch (const std::exception& e) {
    oResult.Faults << aName + QStringLiteral(": raised ") + QString::fromUtf8(e.what());
  }
  // Windows that open without waiting (non-modal) close here.
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  CloseNewWindows(before, aMain, titles, looks);
  closer.stop();
  bool said = false;
  for (size_t i = boxes; i < aHost.Boxes.size(); ++i) {
    const TRoadHost::Box& b = aHost.Boxes[i];
    said = true;
    if (IsRefusal(b.Text))
      oResult.Refused << aName;
    else if (b.Icon == TMsgIcon::Error || b.Icon == TMsgIcon::Warning || b.Text.contains(QStringLiteral(u"暂未开放")) ||
             !ExpectedAnswers().contains(b.Text))
      oResult.Faults << aName + QStringLiteral(": box \"") + b.Text + u'"';
  }
  for (const QString& l : looks) oResult.Faults << aName + QStringLiteral(": ") + l;
  // A window that showed and went again by itself, saying nothing.
  if (shown > 0 && titles.isEmpty() && !said) oResult.Faults << aName + QStringLiteral(": its window closed at once");
  for (const QString& line : aLog.Since(logLines)) oResult.Faults << aName + QStringLiteral(": log ") + line;
  if (!titles.isEmpty()) oResult.Opened << aName + QStringLiteral(" -> ") + titles.join(QStringLiteral(" / "));
}

// Every visible, enabled menu item of the main window and its big buttons.
// Walks every road, or with aParts > 1 every aParts-th of them from aPart on
// (a part a process, so that a long walk runs on several cores).
TRoadResult WalkTheMainWindow(TMainForm* aMain, TRoadHost& aHost, TErrorLog& aLog, int aPart, int aParts) {
  TRoadResult result;
  int road = 0;
  const auto mine = [&] { return road++ % aParts == aPart; };
  for (const TMainMenuItem& row : MainMenuItems()) {
    const QString name = QString::fromLatin1(row.Name);
    QAction* a = aMain->MenuItem(name);
    if (!a || a->menu() || !a->isVisible() || !a->isEnabled() || LeavingItems().contains(name)) continue;
    // An item whose menu the role does not see is no road.
    bool shown = true;
    for (QString parent = QString::fromLatin1(row.Parent); shown && !parent.isEmpty();) {
      // A pop-up menu of a big button has no item of its own.
      QAction* menu = aMain->MenuItem(parent);
      if (!menu) break;
      shown = menu->isVisible() && menu->isEnabled();
      QString next;
      for (const TMainMenuItem& up : MainMenuItems())
        if (parent == QLatin1String(up.Name)) next = QString::fromLatin1(up.Parent);
      parent = next;
    }
    if (!shown || !mine()) continue;
    Walk(name, [a] { a->trigger(); }, aMain, aHost, aLog, result);
  }
  for (auto it = aMain->BigButtons.cbegin(); it != aMain->BigButtons.cend(); ++it) {
    QToolButton* b = it.value();
    if (!b || !b->isVisible() || !b->isEnabled() || b->menu() || !mine()) continue;
    Walk(it.key(), [b] { b->click(); }, aMain, aHost, aLog, result);
  }
  return result;
}

// The demo shop as tools/run makes it, on a database of aKind, logged in as
// aUser; the walk runs in the main window.
void RunTheShopAs(const QString& aUser, bool aAdministrator, int aPart = 0, int aParts = 1,
                  TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite) {
  TBillSession openBill;  // as the program's main holds it
  TAppServerFixture::Options options;
  options.kind = aKind;
  TAppServerFixture server(options);
  const TDemoPasswords passwords = LoadDemoPasswords(TestBuildPath(QStringLiteral("tests/app/run.ini")));
  ASSERT_TRUE(InitDemoShop(server.Database(), passwords).created);

  QTemporaryDir folder;
  SetWexoAppPath(folder.path());
  {
    QFile f(folder.path() + QStringLiteral("/dsDataBase.Connection"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=10000\nCommunicationTimeout=30000\n")
                .arg(server.Port())
                .toUtf8());
  }
  TIniFile ini(folder.path() + QStringLiteral("/System.ini"));
  ini.WriteString(QStringLiteral("DataBase"), QStringLiteral("Type"), QStringLiteral("0"));
  ini.WriteString(QStringLiteral("DataBase"), QStringLiteral("File"), QStringLiteral("127.0.0.1"));
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), server.User());
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), server.Password());
  // What the run command ships beside the program: templates, queries, help.
  const QString bin = TestBuildPath(QStringLiteral("bin"));
  QDir().mkpath(folder.path() + QStringLiteral("/Report"));
  for (const QString& rel : QDir(bin + QStringLiteral("/Report")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir().mkpath(folder.path() + QStringLiteral("/Report/") + rel);
    for (const QString& f : QDir(bin + QStringLiteral("/Report/") + rel).entryList(QDir::Files))
      QFile::copy(bin + QStringLiteral("/Report/") + rel + u'/' + f, folder.path() + QStringLiteral("/Report/") + rel + u'/' + f);
  }
  for (const QString& f : QDir(bin + QStringLiteral("/Report")).entryList(QDir::Files))
    QFile::copy(bin + QStringLiteral("/Report/") + f, folder.path() + QStringLiteral("/Report/") + f);
  QFile::copy(bin + QStringLiteral("/demo/CustomReport.xml"), folder.path() + QStringLiteral("/CustomReport.xml"));
  QFile::copy(bin + QStringLiteral("/help.html"), folder.path() + QStringLiteral("/help.html"));
  const QString keptCurrent = QDir::currentPath();
  QDir::setCurrent(folder.path());
  SetLocalClockSetter([](TDateTime) { return true; });

  TRoadHost host;
  TMessageBoxHost* kept = TMessageBoxHost::Install(&host);
  TErrorLog log;
  TWexoLogger::SetCustomWriter([&](const QString& line) {
    if (line.contains(QStringLiteral("ERROR")) || line.contains(QStringLiteral("EXC"))) log.Add(line);
  });
  ModuleRegistry().Clear();
  RegisterWexoModules(ModuleRegistry());
  // Files and programs the roads open outside the program are noted only.
  QStringList outside;
  const auto keptStart = TMainForm::StartProgram();
  const auto keptOpen = TMainForm::OpenLocalPath();
  TMainForm::StartProgram() = [&](const QString& aFile, const QStringList&) {
    outside << aFile;
    return true;
  };
  TMainForm::OpenLocalPath() = [&](const QString& aPath) {
    outside << aPath;
    return true;
  };

  bool loggedIn = false, walked = false;
  TRoadResult result;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!loggedIn) {
      TLoginForm* login = VisibleTopLevel<TLoginForm>();
      if (!login) return;
      login->edtName->setText(aUser);
      login->edtPwd->setText(aAdministrator ? passwords.admin : passwords.cashier);
      loggedIn = true;
      login->btnLogin->click();
      return;
    }
    TMainForm* main = VisibleTopLevel<TMainForm>();
    if (!main || walked) return;
    walked = true;
    poll.stop();
    // What the start-up said is not a road's.
    host.Boxes.clear();
    log.Clear();
    result = WalkTheMainWindow(main, host, log, aPart, aParts);
    host.Quitting = true;
    // A window a road left open, or a job of the main window's own, may keep
    // the program from ending: asked again until it ends.
    auto* closer = new QTimer(main);
    QObject::connect(closer, &QTimer::timeout, main, [main] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible()) w->close();
      main->close();
    });
    closer->start(500);
    // Still running a minute later: the windows that keep it are the fault.
    QTimer::singleShot(60000, main, [&result] {
      QStringList open;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) open << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
      result.Faults << QStringLiteral("the program did not end after the walk; open: ") + open.join(QStringLiteral(", "));
      qApp->exit(1);
    });
    QTimer::singleShot(0, main, [main] { main->close(); });
  });
  poll.start();
  const int code = RunWexoProgram(*qApp);
  poll.stop();
  TWexoLogger::SetCustomWriter({});
  TMainForm::StartProgram() = keptStart;
  TMainForm::OpenLocalPath() = keptOpen;
  TMessageBoxHost::Install(kept);
  ModuleRegistry().Clear();
  SetLocalClockSetter({});
  QDir::setCurrent(keptCurrent);
  SetWexoAppPath(QString());
  ResetStartUpValues();

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(walked);
  std::cout << aUser.toStdString() << ": " << result.Opened.size() << " roads opened a window; refused for a right:\n  "
            << result.Refused.join(QStringLiteral(", ")).toStdString() << "\nopened outside the program: "
            << outside.join(QStringLiteral(", ")).toStdString() << '\n';
  EXPECT_TRUE(result.Faults.isEmpty()) << result.Faults.join(u'\n').toStdString();
}

// The room board's buttons and menu items run the windows of other modules
// by name: each of those names is served once every module is registered.
TEST(BoardCommands, EveryWindowTheBoardRunsIsServed) {
  TModuleRegistry registry;
  RegisterWexoModules(registry);
  for (const char* name :
       {"pmiClientBrowse", "pmiSupplement", "pmiMemberAmply", "bbtnClientFind", "pmiDispatch", "pmiFastInvoice",
        "pmmiGratistConsumeEdit", "pmmiTurnReceive", "pmmiDisconnectReceive", "pmmiCaseHistory", "mniDestineRoom"})
    EXPECT_TRUE(registry.HasCommand(QLatin1String(name))) << name;
}

}  // namespace

// The administrator's roads, in four processes, on each database.
TEST(ShopRoads, EveryRoadOfTheAdministratorFirstQuarter) { RunTheShopAs(QStringLiteral(u"管理员"), true, 0, 4); }
TEST(ShopRoadsOnPostgres, EveryRoadOfTheAdministratorFirstQuarter) {
  RunTheShopAs(QStringLiteral(u"管理员"), true, 0, 4, TSqlDialect::Kind::PostgreSQL);
}
TEST(ShopRoads, EveryRoadOfTheAdministratorSecondQuarter) { RunTheShopAs(QStringLiteral(u"管理员"), true, 1, 4); }
TEST(ShopRoadsOnPostgres, EveryRoadOfTheAdministratorSecondQuarter) {
  RunTheShopAs(QStringLiteral(u"管理员"), true, 1, 4, TSqlDialect::Kind::PostgreSQL);
}
TEST(ShopRoads, EveryRoadOfTheAdministratorThirdQuarter) { RunTheShopAs(QStringLiteral(u"管理员"), true, 2, 4); }
TEST(ShopRoadsOnPostgres, EveryRoadOfTheAdministratorThirdQuarter) {
  RunTheShopAs(QStringLiteral(u"管理员"), true, 2, 4, TSqlDialect::Kind::PostgreSQL);
}
TEST(ShopRoads, EveryRoadOfTheAdministratorFourthQuarter) { RunTheShopAs(QStringLiteral(u"管理员"), true, 3, 4); }
TEST(ShopRoadsOnPostgres, EveryRoadOfTheAdministratorFourthQuarter) {
  RunTheShopAs(QStringLiteral(u"管理员"), true, 3, 4, TSqlDialect::Kind::PostgreSQL);
}

TEST(ShopRoads, EveryRoadOfTheCashier) { RunTheShopAs(QStringLiteral(u"收银员"), false); }
TEST(ShopRoadsOnPostgres, EveryRoadOfTheCashier) {
  RunTheShopAs(QStringLiteral(u"收银员"), false, 0, 1, TSqlDialect::Kind::PostgreSQL);
}
