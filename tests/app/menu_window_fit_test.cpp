// Every window the main menu opens, with the program's modules registered
// and the settings that add columns and fields switched on, fits the
// 1024x768 screen the front desk is designed for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLayout>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <map>
#include <optional>

#include "app/modules.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "mainwindow/main_menu_items.h"
#include "platform/message_box_host.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/test_demo_shop.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

// The offscreen screen of this executable is the design screen, so that
// windows sized or maximised to the screen take 1024x768 (set before the
// test main makes the application; one file serves every run).
const bool DesignScreenSet = [] {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return false;
  const QString file = QDir::temp().filePath(QStringLiteral("wexo-design-screen-1024x768.json"));
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QStringLiteral("{\"screens\": [{\"name\": \"design\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                         "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
              .arg(DesignScreen.width())
              .arg(DesignScreen.height())
              .toUtf8());
  if (!f.commit()) return false;
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
  return true;
}();

// What makes a window wide: its layouts' items two levels down with their
// minimum widths (a diagnosis printed with WEXO_MENU_FIT_LIST).
void PrintWidths(QLayout* aLayout, int aDepth) {
  if (!aLayout || aDepth > 3) return;
  for (int i = 0; i < aLayout->count(); ++i) {
    QLayoutItem* it = aLayout->itemAt(i);
    const int w = it->minimumSize().width();
    if (w < 300) continue;
    QString what = it->layout() ? QString::fromLatin1(it->layout()->metaObject()->className())
                   : it->widget() ? QStringLiteral("%1 %2").arg(QString::fromLatin1(it->widget()->metaObject()->className()),
                                                               it->widget()->objectName())
                                  : QStringLiteral("spacer");
    fprintf(stderr, "menu-fit-why %*s%s %d\n", aDepth * 2, "", qPrintable(what), w);
    if (it->layout()) PrintWidths(it->layout(), aDepth + 1);
    else if (it->widget() && it->widget()->layout()) PrintWidths(it->widget()->layout(), aDepth + 1);
  }
}

// Every box answered cautiously (Cancel, else No), every chooser cancelled.
class TCautiousHost : public TMessageBoxHost {
 public:
  int MessageBox(QWidget*, const QString&, const QString&, unsigned flags) override {
    return MessageBoxStyle(flags).refusal;
  }
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
};

class MenuWindowFitTest : public ::testing::Test {
 protected:
  TBillSession FBill;  // the open bill the windows work on
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(nullptr, 8);
    InitTestDemoShop(FFixture->Server(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    FOldHost = TMessageBoxHost::Install(&FHost);
    SetWexoAppPath(FFixture->Folder());
    FModules.emplace();
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    FWidening.emplace();
    TGetLocalDataForm().GetData();
    ModuleRegistry().Clear();
    RegisterWexoModules(ModuleRegistry());
  }
  void TearDown() override {
    ModuleRegistry().Clear();
    FWidening.reset();
    FModules.reset();
    TMessageBoxHost::Install(FOldHost);
  }

  // Runs the item's command and answers, for each window it opened, its
  // size at the least (the larger of its size and its layout's minimum);
  // the windows are closed again.
  static std::map<QString, QSize> OpenedBy(const QString& aItem) {
    std::map<QString, QSize> sizes;
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) before.insert(w);
    const auto take = [&] {
      // Closing one window may delete others (and itself): each is guarded.
      QList<QPointer<QWidget>> windows;
      for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
      for (const QPointer<QWidget>& guarded : windows) {
        QWidget* w = guarded.data();
        if (!w || !w->isVisible() || before.contains(w)) continue;
        // A maximised window takes the screen: its layout's minimum counts.
        const QSize least = w->isMaximized() ? w->minimumSizeHint() : w->size().expandedTo(w->minimumSizeHint());
        const QString name = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
        sizes[name] = sizes[name].expandedTo(least);
        if (qEnvironmentVariableIsSet("WEXO_MENU_FIT_LIST") && least.width() > DesignScreen.width()) PrintWidths(w->layout(), 0);
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        if (guarded) guarded->close();
      }
    };
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, take);
    poll.start();
    try {
      ModuleRegistry().RunCommand(aItem, nullptr);
    } catch (const std::exception& e) {
      ADD_FAILURE() << aItem.toStdString() << ": " << e.what();
    }
    QApplication::processEvents();
    take();
    poll.stop();
    QApplication::processEvents();
    return sizes;
  }

  static TProxyFixture* FFixture;
  TCautiousHost FHost;
  TMessageBoxHost* FOldHost = nullptr;
  std::optional<TInstalledModules> FModules;
  std::optional<TWideningSettings> FWidening;
};

TProxyFixture* MenuWindowFitTest::FFixture = nullptr;

TEST_F(MenuWindowFitTest, EveryMenuWindowFitsTheScreen) {
  ASSERT_TRUE(DesignScreenSet);
  ASSERT_EQ(QApplication::primaryScreen()->geometry().size(), DesignScreen);
  QStringList tooLarge;
  const QByteArray only = qgetenv("WEXO_MENU_FIT_ITEMS");
  for (const TMainMenuItem& row : MainMenuItems()) {
    const QString item = QString::fromLatin1(row.Name);
    if (!only.isEmpty() && !QString::fromLatin1(only).split(u',').contains(item)) continue;
    if (*row.Twin || !ModuleRegistry().HasCommand(item)) continue;
    if (qEnvironmentVariableIsSet("WEXO_MENU_FIT_LIST")) fprintf(stderr, "menu-fit-run %s\n", qPrintable(item));
    for (const auto& [window, size] : OpenedBy(item)) {
      if (qEnvironmentVariableIsSet("WEXO_MENU_FIT_LIST"))
        fprintf(stderr, "menu-fit %s %s %dx%d\n", qPrintable(item), qPrintable(window), size.width(), size.height());
      if (size.width() > DesignScreen.width() || size.height() > DesignScreen.height())
        tooLarge << QStringLiteral("%1 (%2): %3x%4").arg(window, item).arg(size.width()).arg(size.height());
    }
  }
  EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join(u'\n').toStdString();
}

}  // namespace
