// The main menu: the tree with its captions, shortcuts and hidden items, the
// rights that show items, and the window's own commands (cash drawer,
// help, remote service, rights that open nothing, F12).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "foundation/shared/common_routines.h"
#include "mainwindow/main_menu_items.h"
#include "mainwindow/mi_visiable.h"
#include "tests/mainwindow/main_form_fixture.h"

namespace {

class MainMenuTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    FStart = TMainForm::StartProgram();
    FOpen = TMainForm::OpenLocalPath();
    TMainForm::StartProgram() = [this](const QString& aFile, const QStringList&) {
      Started << aFile;
      return true;
    };
    TMainForm::OpenLocalPath() = [this](const QString& aPath) {
      Opened << aPath;
      return true;
    };
  }
  void TearDown() override {
    TMainForm::StartProgram() = FStart;
    TMainForm::OpenLocalPath() = FOpen;
    MainFormTest::TearDown();
  }
  static QString Parent(QAction* aItem) {
    for (QObject* o : aItem->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != aItem) return m->objectName();
    for (QObject* o : aItem->associatedObjects())
      if (qobject_cast<QMenuBar*>(o)) return QStringLiteral("mmMain");
    return {};
  }
  QStringList Started, Opened;

 private:
  std::function<bool(const QString&, const QStringList&)> FStart;
  std::function<bool(const QString&)> FOpen;
};

TEST_F(MainMenuTest, TheTreeHasItsItemsCaptionsShortcutsAndHiddenItems) {
  TMainForm form;
  // The menu bar's seventeen items in their order.
  const char16_t* top[] = {u"文件",     u"预约管理", u"结账管理", u"接待收银", u"会员中心",       u"资料卡",
                           u"次卡管理", u"库存管理", u"财务管理", u"人力资源", u"基础信息",       u"报表管理",
                           u"日志查询", u"系统管理", u"消费卡管理中心", u"帮助", u"IP"};
  const QList<QAction*> bar = form.mmMain->actions();
  ASSERT_EQ(bar.size(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(bar[i]->text(), QString::fromUtf16(top[i])) << i;

  const struct {
    const char* name;
    const char16_t* caption;
    const char* parent;  // the object name of the menu that holds it
    const char* shortcut;
    bool visible;
  } items[] = {
      {"mmiReceiveAdd", u"开    单", "miCheckOutMenu", "F3", true},
      {"mmiFastInvoice", u"快速开单", "miCheckOutMenu", "Ctrl+Q", true},
      {"mmiRoomState", u"房态查询", "miCheckOutMenu", "Ctrl+W", true},
      {"mmiOpenDoor", u"钱箱", "miCheckOutMenu", "F11", false},
      {"mmiClientFind", u"查找会员", "miClientManageMenu", "Ctrl+F", true},
      {"mmiReconnect", u"重新连接数据库", "miMFSManageMenu", "Ctrl+R", false},
      {"mmiCheckOutByRebate", u"折扣卡", "mmiCheckOut1Menu", "", true},  // F5 taken off by the set-up
      {"mmiDestineBrowse", u"预      约", "miDestineManageMenu", "", true},
      {"mmiDestineState", u"预约状态", "miDestineManageMenu", "", false},
      {"mmiConsumeState", u"出品管理", "miCheckOutMenu", "", false},
      {"mmiWorkerInputConsume", u"员工自助录单", "miCheckOutMenu", "", false},
      {"mmiManJianBrowse", u"满减活动浏览", "miCheckOutMenu", "", false},
      {"mmiMemberCost", u"次卡消费", "mmiMemberAmountManageMenu", "", false},
      {"mmiShowWorker", u"展示员工", "N64Menu", "", false},
      {"mmiGoodsType", u"消费类型", "miBaseInfoMenu", "", false},
      {"mmiRoomCheckoutQRCode", u"微信二维码", "j1Menu", "", false},
      {"mmiWorkerQueueParameter", u"排钟设置", "miMFSManageMenu", "", false},
      {"mmiRemoteService", u"远程客服", "miHelpMenu", "", false},
      {"mmiShowGoods", u"展示项目", "pmGoods", "", false},
      {"mmiHeadship", u"职务管理", "N62Menu", "", true},
      {"mmiPromoteClientLog", u"日志", "N118Menu", "", true},
      {"pmmiDiscount", u"退卡返现", "pmClient", "", true},
      {"pmmiHandOverToTal", u"收银员汇总报表", "pmmiConsumeAnalysisMenu", "", true},
      {"N40", u"每周收入对比图", "pmAnalysis", "", true},
      {"N65", u"阶梯和自定义短信设置", "miMFSManageMenu", "", true},
      {"mmTestexp", u"测试异常", "NViewExceptionLogMenu", "", true},
  };
  for (const auto& i : items) {
    QAction* a = form.MenuItem(QString::fromLatin1(i.name));
    ASSERT_TRUE(a) << i.name;
    EXPECT_EQ(a->text(), QString::fromUtf16(i.caption)) << i.name;
    EXPECT_EQ(Parent(a), QString::fromLatin1(i.parent)) << i.name;
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.shortcut))) << i.name;
    EXPECT_EQ(a->isVisible(), i.visible) << i.name;
  }
  EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiCheckOut1"))->isVisible());
  EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiCheckOut1"))->isEnabled());
  EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiMemberAmountManage"))->isVisible());
  ASSERT_TRUE(form.actOpenCheckout);
  EXPECT_EQ(form.actOpenCheckout->shortcut(), QKeySequence(Qt::Key_F12));

  // Names are unique and every parent is an item of the tree or a popup menu.
  QSet<QString> names{QStringLiteral("pmClient"), QStringLiteral("pmGoods"), QStringLiteral("pmReport"),
                      QStringLiteral("pmAnalysis")};
  for (const TMainMenuItem& row : MainMenuItems()) {
    EXPECT_TRUE(!*row.Parent || names.contains(QString::fromLatin1(row.Parent))) << row.Name;
    EXPECT_FALSE(names.contains(QString::fromLatin1(row.Name))) << row.Name;
    names.insert(QString::fromLatin1(row.Name));
  }
}

TEST_F(MainMenuTest, OperatorRightsShowAndHideItemsWhenSwitchedOn) {
  // Rights 1 (reservations), 7, 37, 63, 108 (reports at all), 117 (one of
  // the two for 换卡) and 141 granted; the string ends at 250.
  const auto rights = [](std::initializer_list<int> aGranted, int aLength) {
    QString s(aLength, QLatin1Char('0'));
    for (int r : aGranted) s[r - 1] = QLatin1Char('6');
    return s;
  };
  UserPopedom = rights({1, 7, 37, 63, 108, 117, 141}, 250);
  SystemParameter.ShowNoPopedomMenu = 0;
  {
    TMainForm off;  // switched off: the form and set-up decide
    EXPECT_FALSE(off.MenuItem(QStringLiteral("mmiDestineState"))->isVisible());
    EXPECT_TRUE(off.MenuItem(QStringLiteral("mmiStorageMange"))->isVisible());
  }
  SystemParameter.ShowNoPopedomMenu = 1;
  TMainForm form;
  const auto visible = [&](const char* aName) { return form.MenuItem(QString::fromLatin1(aName))->isVisible(); };
  EXPECT_TRUE(visible("mmiDestineState"));        // hidden by the form, shown by right 1
  EXPECT_TRUE(visible("mmiBatchMemberSupplement"));  // right 7 or 9
  EXPECT_FALSE(visible("mmiCardChange"));         // rights 117 and 118
  EXPECT_TRUE(visible("mmiClientAdd"));
  EXPECT_TRUE(visible("pmmiClientAdd"));          // takes over its main-menu item
  EXPECT_FALSE(visible("pmmiClientFind"));
  EXPECT_TRUE(visible("mmiMemberAmount"));        // shown, but its menu stays hidden
  EXPECT_FALSE(visible("mmiMemberAmountManage"));
  EXPECT_FALSE(visible("mmiStorageMange"));       // no right of it: the whole menu goes
  EXPECT_TRUE(visible("miDestineManage"));
  EXPECT_TRUE(visible("miReport"));               // 报表管理 is not recomputed
  EXPECT_TRUE(visible("mmiHandOver1"));
  EXPECT_TRUE(visible("pmmiHandOver"));
  EXPECT_FALSE(visible("NFingerPrint"));          // right 277 lies beyond the string
  EXPECT_FALSE(visible("N11"));                   // the charts follow right 34, not 63
  EXPECT_TRUE(visible("miHelp"));                 // not covered
  // The workstation's "shown disabled" survives: visibility only.
  QAction* add = form.MenuItem(QStringLiteral("mmiClientAdd"));
  add->setEnabled(false);
  TMIVisiable::ProcessAll(form);
  EXPECT_TRUE(add->isVisible());
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(TMIVisiable::HasVisibleChildItem(form.MenuItem(QStringLiteral("mmiClientAdd"))));
}

// A cashier with right 8 but not 108: the set-up hides 充值管理, which the
// operator's rights show again only when switched on; 换卡/转卡 and
// 微信充值浏览 show with the form unless the operator's rights decide.
TEST_F(MainMenuTest, TheCashiersMemberMenuBySwitchAndRights) {
  QString rights(300, QLatin1Char('5'));
  for (int r : {3, 6, 7, 8, 9}) rights[r - 1] = QLatin1Char('6');
  UserPopedom = rights;
  const struct {
    int mode;
    bool supplement, cardChange, tradeNo;
  } cases[] = {{0, false, true, true}, {1, true, false, false}};
  for (const auto& c : cases) {
    SystemParameter.ShowNoPopedomMenu = c.mode;
    TMainForm form;
    const auto visible = [&](const char* aName) { return form.MenuItem(QString::fromLatin1(aName))->isVisible(); };
    EXPECT_EQ(visible("mmiSupplement"), c.supplement) << c.mode;
    EXPECT_EQ(visible("pmmiSupplement"), c.supplement) << c.mode;
    EXPECT_EQ(visible("mmiCardChange"), c.cardChange) << c.mode;
    EXPECT_EQ(visible("mmiTradeNoBrowse"), c.tradeNo) << c.mode;
    EXPECT_TRUE(visible("mmiSupplementAdd")) << c.mode;
  }
}

TEST_F(MainMenuTest, OwnCommandsStartOnlyPlainFilesOfTheProgramFolder) {
  TMainForm form;
  QAction* drawer = form.MenuItem(QStringLiteral("mmiOpenDoor"));
  drawer->trigger();  // no OpenDoor.exe: nothing, silently
  EXPECT_TRUE(Started.isEmpty());
  QFile exe(QDir(FServer->Folder()).filePath(QStringLiteral("OpenDoor.exe")));
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.close();
  drawer->trigger();
  EXPECT_EQ(Started, QStringList{QFileInfo(exe).canonicalFilePath()});
  EXPECT_EQ(ProgramFolderFile(QStringLiteral("../OpenDoor.exe")), QString());
  EXPECT_EQ(ProgramFolderFile(QStringLiteral("sub/OpenDoor.exe")), QString());

  // The remote service without its library: nothing at all.
  form.MenuItem(QStringLiteral("mmiRemoteService"))->trigger();
  form.btnRemoteService->click();
  // Help without its file, then with it.
  Answers.Answer(ID::OK);
  form.MenuItem(QStringLiteral("mmiTopic"))->trigger();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"找不到帮助文件，请检查！"));
  // The help shipped with the program, and the shop's own before it.
  QFile shipped(QDir(FServer->Folder()).filePath(QStringLiteral("help.html")));
  ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
  shipped.close();
  form.MenuItem(QStringLiteral("mmiTopic"))->trigger();
  QFile help(QDir(FServer->Folder()).filePath(QStringLiteral("help.chm")));
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  form.MenuItem(QStringLiteral("mmiTopic"))->trigger();
  EXPECT_EQ(Opened, (QStringList{QFileInfo(shipped).canonicalFilePath(), QFileInfo(help).canonicalFilePath()}));
  shipped.remove();
  // The log viewer falls back to the built-in one, not built yet.
  Answers.Answer(ID::OK);
  form.MenuItem(QStringLiteral("NExceptionLogViewer"))->trigger();
  EXPECT_EQ(Answers.Last().text, NotAvailableText);
  exe.remove();
  help.remove();
  EXPECT_EQ(int(Answers.Calls().size()), 2);
}

TEST_F(MainMenuTest, CommandsThatTestARightOrAParameterFirst) {
  TMainForm form;
  // 升级设置: right 11 and then nothing.
  form.MenuItem(QStringLiteral("mmiPromoteSet"))->trigger();
  EXPECT_TRUE(Answers.Calls().empty());
  UserPopedom[10] = QLatin1Char('0');
  Answers.Answer(ID::OK);
  form.MenuItem(QStringLiteral("mmiPromoteSet"))->trigger();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  EXPECT_EQ(form.oNoPopedomMsg, Answers.Last().text);
  // 备用金 without petty cash: nothing; with it: the module's window.
  Answers.Clear();
  ShopParameter.IsUseImprest = false;
  form.MenuItem(QStringLiteral("pmmiImprest"))->trigger();
  EXPECT_TRUE(Answers.Calls().empty());
  int imprest = 0;
  ModuleRegistry().AddMenuCommand({QStringLiteral("pmmiImprest")}, {0, {}, [&](QWidget*) { ++imprest; }});
  ShopParameter.IsUseImprest = true;
  form.MenuItem(QStringLiteral("pmmiImprest"))->trigger();
  EXPECT_EQ(imprest, 1);
  // 会员余额校验更新 with the check off.
  ShopParameter.IsCompelVerificationClinetCanMoney = false;
  Answers.Answer(ID::OK);
  form.MenuItem(QStringLiteral("mmiCompelVerificationClinetCanMoneySet"))->trigger();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"未启用强制校验会员余额功能!"));
  // F12 without a module that registers it (the cashier does).
  Answers.Answer(ID::OK);
  form.actOpenCheckout->trigger();
  EXPECT_EQ(Answers.Last().text, NotAvailableText);
}

}  // namespace
