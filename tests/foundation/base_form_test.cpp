// The base window: rights tests, workstation rights on menus and controls,
// the close guard, task messages and the loading window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/shared/base_form_source.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"
#include "tests/foundation/program_folder.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace {

const QString kBusy = QStringLiteral(" -- 当前正在忙碌, 请稍后再关闭窗口!");

// Runs the event loop until the condition holds (each wait ends with the
// next event, such as a task's queued signal).
void WaitUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Holds a task's work until opened.
class TGate {
 public:
  void Open() {
    {
      std::lock_guard l(FMutex);
      FOpen = true;
    }
    FWake.notify_all();
  }
  void PassTerminated(TTaskContext& ctx) {
    // Wakes on Open or, polling the flag, on Terminate.
    std::unique_lock l(FMutex);
    while (!FOpen && !ctx.Terminated()) FWake.wait_for(l, std::chrono::milliseconds(5));
  }

 private:
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FOpen = false;
};

// The process-wide values the base window reads, restored after each test;
// the shared modules and the base window's source installed meanwhile.
class BaseFormTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FModules.emplace();
    FSys = SystemParameter;
    FShop = ShopParameter;
    FUser = UserPopedom;
    FComputer = ComputerPopedom;
    FShopID = CurrentShopID;
    InstallBaseFormSource();
  }
  void TearDown() override {
    HideDataWating();
    SystemParameter = FSys;
    ShopParameter = FShop;
    UserPopedom = FUser;
    ComputerPopedom = FComputer;
    CurrentShopID = FShopID;
    TBaseFormSource::Install(nullptr);
    FModules.reset();
    ProgramFolderTest::TearDown();
  }
  TCdsDSSM& Cds() { return FModules->Cds; }
  void Operations(std::initializer_list<std::vector<Variant>> rows) {
    FillTable(Cds().cdsOperations(),
              {{"F_ID", ftInteger}, {"F_OPERATION", ftString}, {"F_OWERFORM", ftString}, {"F_COMPONENTNAME", ftString}},
              rows);
  }

  TDialogAnswerer FAnswerer;

 private:
  std::optional<TInstalledModules> FModules;
  TSystemParameter FSys;
  TShopWorkerQueueParameter FShop;
  QString FUser, FComputer, FShopID;
};

// A maximised window, larger or smaller than its screen, takes the screen
// when shown, also where no window manager maximises it; others keep their
// size.
TEST_F(BaseFormTest, AMaximisedWindowFitsItsScreenWhenShown) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QSize size : {available.size() + QSize(156, 40), QSize(681, 405)})
    for (const bool maximised : {true, false}) {
      TBaseForm form;
      form.resize(size);
      if (maximised) form.setWindowState(Qt::WindowMaximized);
      QShowEvent show;
      QApplication::sendEvent(&form, &show);
      if (maximised)
        EXPECT_EQ(form.geometry(), available) << form.x() << "," << form.y() << " " << form.width() << "x" << form.height();
      else
        EXPECT_EQ(form.size(), size);
    }
  // A window that maximises itself once shown (its show handler sets the
  // state, which no window manager acts on here).
  TBaseForm shown;
  shown.resize(681, 405);
  shown.show();
  shown.overrideWindowState(Qt::WindowMaximized);
  QWindowStateChangeEvent change(Qt::WindowNoState);
  QApplication::sendEvent(&shown, &change);
  QApplication::processEvents();
  EXPECT_EQ(shown.size(), available.size());
}

// Enter in a box presses no button the window did not make its default
// (QDialog would press the first one after the box, here "读卡"); on a
// focused button it presses that one, on any box the window's own default.
TEST_F(BaseFormTest, EnterInABoxPressesOnlyTheWindowsOwnDefault) {
  for (const bool ownDefault : {false, true}) {
    TBaseForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QLineEdit(&form);
    auto* read = new QPushButton(QStringLiteral(u"读卡"), &form);
    auto* save = new QPushButton(QStringLiteral(u"保存"), &form);
    // A window that turned auto-default off itself.
    auto* ok = new QPushButton(QStringLiteral(u"确定"), &form);
    ok->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(read), static_cast<QWidget*>(save),
                       static_cast<QWidget*>(ok)})
      layout->addWidget(w);
    if (ownDefault) save->setDefault(true);
    QStringList pressed;
    for (QPushButton* b : {read, save, ok})
      QObject::connect(b, &QPushButton::clicked, [&, b] { pressed << b->text(); });
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, ownDefault ? QStringList({QStringLiteral(u"保存"), QStringLiteral(u"保存")}) : QStringList());
    pressed.clear();
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Return);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(pressed, QStringList({QStringLiteral(u"读卡"), QStringLiteral(u"确定")}));
    // Shown again, the buttons that had the focus are still no default.
    form.hide();
    form.show();
    box->setFocus();
    pressed.clear();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pressed, ownDefault ? QStringList({QStringLiteral(u"保存")}) : QStringList());
  }
}

// A font grows by points whether it is sized in points or, as the base
// window's, in pixels (whose point size reads -1).
TEST_F(BaseFormTest, AFontGrowsByPointsInPixelsToo) {
  TBaseForm form;
  EXPECT_EQ(PointsLarger(form.font(), 5).pixelSize(), 22);
  EXPECT_EQ(PointsLarger(form.font(), 6).pixelSize(), 23);
  QFont points(QStringLiteral(u"宋体"));
  points.setPointSize(9);
  EXPECT_EQ(PointsLarger(points, 5).pointSize(), 14);
}

// With the key going on, a box hears its Enter after the move once: its
// filters and returnPressed see it, its editing finishes only as it is left
// (a line edit, an editable combo's and a spin box finish on Return too).
TEST_F(BaseFormTest, EnterGoingOnFinishesABoxOnce) {
  TBaseForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new QLineEdit(&form);
  auto* combo = new QComboBox(&form);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems({QStringLiteral(u"点钟"), QStringLiteral(u"排钟")});
  auto* spin = new QSpinBox(&form);
  auto* last = new QLineEdit(&form);
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(spin),
                     static_cast<QWidget*>(last)})
    layout->addWidget(w);
  int finished = 0, returns = 0, comboFinished = 0, activated = 0, spinFinished = 0, seen = 0;
  QObject::connect(edit, &QLineEdit::editingFinished, [&] { ++finished; });
  QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
  QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, [&] { ++comboFinished; });
  QObject::connect(combo, &QComboBox::textActivated, [&] { ++activated; });
  QObject::connect(spin, &QSpinBox::editingFinished, [&] { ++spinFinished; });
  struct TSeen : QObject {
    int* count;
    explicit TSeen(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) ++*count;
      return false;
    }
  } filter(&seen);
  edit->installEventFilter(&filter);
  form.SetEnterMovesOn();
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("M001"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(combo->hasFocus());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(seen, 1);
  combo->setEditText(QStringLiteral(u"排钟"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(spin->hasFocus());
  EXPECT_EQ(comboFinished, 1);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(combo->count(), 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(last->hasFocus());
  EXPECT_EQ(spinFinished, 1);
  // A box that refuses what it was left with and takes the focus back
  // refuses once; one left unedited finishes on its Return, once too.
  int refused = 0;
  QObject::connect(last, &QLineEdit::editingFinished, [&] {
    ++refused;
    last->setFocus();
  });
  QTest::keyClick(last, Qt::Key_Return);
  EXPECT_TRUE(last->hasFocus());
  EXPECT_EQ(refused, 1);
  refused = 0;
  QTest::keyClicks(last, QStringLiteral("M009"));
  QTest::keyClick(last, Qt::Key_Return);
  EXPECT_TRUE(last->hasFocus());
  EXPECT_EQ(refused, 1);
  // A box that has not the focus finishes on Return as Qt has it.
  edit->clearFocus();
  finished = returns = 0;
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &enter);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(returns, 1);
}

// Enter moves on from box to box before the box sees it, and from a check
// box or radio, presses a focused button, and stays in the controls the
// window names.
TEST_F(BaseFormTest, EnterMovesOnWhereTheWindowSaysSo) {
  TBaseForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* first = new QLineEdit(&form);
  auto* check = new QCheckBox(QStringLiteral(u"指定"), &form);
  auto* radio = new QRadioButton(QStringLiteral(u"男"), &form);
  auto* grid = new QLineEdit(&form);
  auto* ok = new QPushButton(QStringLiteral(u"确定"), &form);
  for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(check), static_cast<QWidget*>(radio),
                     static_cast<QWidget*>(grid), static_cast<QWidget*>(ok)})
    layout->addWidget(w);
  int returns = 0, pressed = 0;
  QObject::connect(first, &QLineEdit::returnPressed, [&] { ++returns; });
  QObject::connect(grid, &QLineEdit::returnPressed, [&] { ++returns; });
  QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
  form.SetEnterMovesOn({grid}, false);
  form.show();
  QApplication::setActiveWindow(&form);
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_TRUE(check->hasFocus());
  QTest::keyClick(check, Qt::Key_Return);
  EXPECT_TRUE(radio->hasFocus());
  QTest::keyClick(radio, Qt::Key_Return);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(returns, 0);
  QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(returns, 1);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
}

// A window freed while a box it listens to has the focus and an edit: the
// box's "editing finished" as it goes reaches nothing of the window.
TEST_F(BaseFormTest, AFreedWindowHearsNothingFromItsBoxes) {
  struct TListening : TBaseForm {
    std::unique_ptr<QStringList> Heard = std::make_unique<QStringList>();
    QLineEdit* Box = new QLineEdit(this);
    QStringList* Out;
    explicit TListening(QStringList* aOut) : Out(aOut) {
      connect(Box, &QLineEdit::editingFinished, this, [this] { Out->append(Heard->join(u',')); });
    }
  };
  QStringList out;
  {
    TListening form(&out);
    form.show();
    QApplication::setActiveWindow(&form);
    form.Box->setFocus();
    QTest::keyClicks(form.Box, QStringLiteral("12"));
  }
  EXPECT_TRUE(out.isEmpty());
}

// ---- Rights tests ----

TEST_F(BaseFormTest, RightsStringGrantsOnlyTheCharacterSix) {
  struct Case {
    const char* popedom;
    int index;
    bool granted;
  } cases[] = {
      {"066", 1, false}, {"066", 2, true}, {"066", 3, true}, {"6", 5, false}, {"6", 1, true},
      {"", 1, false},    {"6", 0, false},  {"6", -1, false}, {"5", 1, false}, {"666", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.popedom) + " right " + std::to_string(c.index));
    EXPECT_EQ(HasPopedomIn(QString::fromUtf8(c.popedom), c.index), c.granted);
    UserPopedom = QString::fromUtf8(c.popedom);
    EXPECT_EQ(HasPopedom(c.index), c.granted);
  }
}

TEST_F(BaseFormTest, CheckPopedomNamesTheRightWhenTheListHasIt) {
  QString msg = QStringLiteral("left over");
  // The rights list closed, then open without the right's row.
  EXPECT_FALSE(CheckPopedom(QStringLiteral("066"), 1, msg));
  EXPECT_EQ(msg, QStringLiteral("对不起，您没有该权限！"));
  FillTable(Cds().cdsPopedom(), {{"F_ID", ftInteger}, {"F_NAME", ftString, 30}, {"F_VALUE", ftInteger}},
            {{1, QStringLiteral("交班"), 3}});
  EXPECT_FALSE(CheckPopedom(QStringLiteral("066"), 1, msg));
  EXPECT_EQ(msg, QStringLiteral("对不起，您没有该权限！"));

  FillTable(Cds().cdsPopedom(), {{"F_ID", ftInteger}, {"F_NAME", ftString, 30}, {"F_VALUE", ftInteger}},
            {{1, QStringLiteral("交班"), 3}, {2, QStringLiteral("会员充值"), 4}});
  EXPECT_FALSE(CheckPopedom(QStringLiteral("0660"), 4, msg));
  EXPECT_EQ(msg, QStringLiteral("对不起，您没有〖会员充值〗权限，无法进行操作！"));
  // Past the end of the string is refused with the name as well.
  EXPECT_FALSE(CheckPopedom(QStringLiteral("66"), 4, msg));
  EXPECT_EQ(msg, QStringLiteral("对不起，您没有〖会员充值〗权限，无法进行操作！"));

  EXPECT_TRUE(CheckPopedom(QStringLiteral("0666"), 3, msg));
  EXPECT_TRUE(msg.isEmpty());
}

// ---- Workstation rights on menus and controls ----

// A window with a main menu:
//   系统 > 会员充值, 交班 (hidden by design), 停用项 (disabled by design),
//          -, 报表 > 营业报表
//   帮助 > 关于        IP > 设置
struct TMenuForm {
  TMenuForm() {
    form.setObjectName(QStringLiteral("TestMainForm"));
    form.setWindowTitle(QStringLiteral("主窗口"));
    bar = new QMenuBar(&form);
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto* layout = new QVBoxLayout(&form);
    layout->setMenuBar(bar);
    QMenu* system = bar->addMenu(QStringLiteral("系统"));
    recharge = system->addAction(QStringLiteral("会员充值"));
    shift = system->addAction(QStringLiteral("交班"));
    shift->setVisible(false);
    disabled = system->addAction(QStringLiteral("停用项"));
    disabled->setEnabled(false);
    system->addSeparator();
    QMenu* reports = system->addMenu(QStringLiteral("报表"));
    report = reports->addAction(QStringLiteral("营业报表"));
    systemItem = system->menuAction();
    reportsItem = reports->menuAction();
    QMenu* help = bar->addMenu(QStringLiteral("帮助"));
    about = help->addAction(QStringLiteral("关于"));
    helpItem = help->menuAction();
    QMenu* ip = bar->addMenu(QStringLiteral("IP"));
    ipSetup = ip->addAction(QStringLiteral("设置"));
    ipItem = ip->menuAction();
  }
  TBaseForm form;
  QMenuBar* bar;
  QAction *systemItem, *recharge, *shift, *disabled, *reportsItem, *report, *helpItem, *about, *ipItem, *ipSetup;
};

std::vector<Variant> Row(int id, const char* caption, const char* form = "TestMainForm",
                         const char* menu = "MainMenu") {
  return {id, QString::fromUtf8(caption), QString::fromUtf8(form), QString::fromUtf8(menu)};
}

TEST_F(BaseFormTest, MenuItemsFollowTheWorkstationRights) {
  TMenuForm w;
  // 营业报表 has no row; the others: 系统 1, 会员充值 1, 交班 2 (hidden by
  // design), 停用项 1, 报表 2, 帮助 2, IP 0, the separator 1.
  Operations({Row(1, "系统"), Row(2, "会员充值"), Row(3, "交班"), Row(4, "停用项"), Row(5, "报表"),
              Row(7, "帮助"), Row(8, "IP"), Row(9, "-")});
  ComputerPopedom = QStringLiteral("112121201");
  w.form.InitMenu(w.form.objectName(), w.bar);

  EXPECT_TRUE(w.systemItem->isVisible());
  EXPECT_TRUE(w.systemItem->isEnabled());
  EXPECT_TRUE(w.recharge->isVisible());
  EXPECT_TRUE(w.recharge->isEnabled());
  // "2" keeps a hidden item hidden and disables it.
  EXPECT_FALSE(w.shift->isVisible());
  EXPECT_FALSE(w.shift->isEnabled());
  // "1" leaves the designed state, disabled included.
  EXPECT_TRUE(w.disabled->isVisible());
  EXPECT_FALSE(w.disabled->isEnabled());
  EXPECT_TRUE(w.reportsItem->isVisible());
  EXPECT_FALSE(w.reportsItem->isEnabled());
  // No row: hidden.
  EXPECT_FALSE(w.report->isVisible());
  // 帮助 and IP get their own rights; their sub-items are not touched.
  EXPECT_TRUE(w.helpItem->isVisible());
  EXPECT_FALSE(w.helpItem->isEnabled());
  EXPECT_TRUE(w.about->isVisible());
  EXPECT_TRUE(w.about->isEnabled());
  EXPECT_FALSE(w.ipItem->isVisible());
  EXPECT_TRUE(w.ipSetup->isVisible());
  EXPECT_TRUE(w.ipSetup->isEnabled());

  w.form.show();
  SaveScreenshot(&w.form, QStringLiteral("base_form_menu_rights"));
}

TEST_F(BaseFormTest, MenuItemsAreFoundByCaptionWindowAndMenuName) {
  struct Case {
    const char* name;
    std::vector<Variant> row;
    const char* popedom;
    bool visible;
  } cases[] = {
      {"matching row, 1", Row(1, "会员充值"), "1", true},
      {"matching row, 0", Row(1, "会员充值"), "0", false},
      {"matching row, not a digit", Row(1, "会员充值"), "A", false},
      {"matching row, other digit", Row(1, "会员充值"), "3", false},
      {"another window", Row(1, "会员充值", "OtherForm"), "1", false},
      {"another menu", Row(1, "会员充值", "TestMainForm", "PopupMenu1"), "1", false},
      {"position past the end", Row(2, "会员充值"), "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMenuForm w;
    Operations({c.row});
    ComputerPopedom = QString::fromUtf8(c.popedom);
    w.form.InitMenu(w.form.objectName(), w.bar);
    EXPECT_EQ(w.recharge->isVisible(), c.visible);
  }

  // No workstation rights: nothing changes; the list closed: items hidden.
  TMenuForm none;
  ComputerPopedom.clear();
  none.form.InitMenu(none.form.objectName(), none.bar);
  EXPECT_TRUE(none.recharge->isVisible());
  EXPECT_TRUE(none.about->isVisible());
  TMenuForm closed;
  Cds().cdsOperations()->Close();
  ComputerPopedom = QStringLiteral("1111");
  closed.form.InitMenu(closed.form.objectName(), closed.bar);
  EXPECT_FALSE(closed.systemItem->isVisible());
  EXPECT_FALSE(closed.recharge->isVisible());
  EXPECT_TRUE(closed.about->isVisible());
}

TEST_F(BaseFormTest, PopupMenusAreWalkedUnderTheirOwnName) {
  TBaseForm form;
  form.setObjectName(QStringLiteral("TestListForm"));
  QMenu popup(&form);
  popup.setObjectName(QStringLiteral("pmList"));
  QAction* edit = popup.addAction(QStringLiteral("修改"));
  QMenu* more = popup.addMenu(QStringLiteral("更多"));
  QAction* remove = more->addAction(QStringLiteral("删除"));
  Operations({Row(1, "修改", "TestListForm", "pmList"), Row(2, "更多", "TestListForm", "pmList"),
              Row(3, "删除", "TestListForm", "pmList")});
  ComputerPopedom = QStringLiteral("210");
  form.InitMenu(form.objectName(), &popup);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(more->menuAction()->isVisible());
  EXPECT_FALSE(remove->isVisible());
}

TEST_F(BaseFormTest, ControlsFollowTheWorkstationRights) {
  TBaseForm form;
  form.setObjectName(QStringLiteral("TestMemberForm"));
  form.setWindowTitle(QStringLiteral("会员资料"));
  auto* layout = new QVBoxLayout(&form);
  auto make = [&](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), &form);
    b->setObjectName(QString::fromUtf8(name));
    layout->addWidget(b);
    return b;
  };
  QPushButton* add = make("btnAdd", "新增");
  QPushButton* del = make("btnDelete", "删除");
  QPushButton* print = make("btnPrint", "打印");
  QPushButton* charge = make("btnCharge", "充值");
  charge->setVisible(false);
  QPushButton* other = make("btnOther", "其它");
  auto* tabs = new QTabWidget(&form);
  layout->addWidget(tabs);
  auto* basic = new QWidget;
  basic->setObjectName(QStringLiteral("tsBasic"));
  auto* money = new QWidget;
  money->setObjectName(QStringLiteral("tsMoney"));
  tabs->addTab(basic, QStringLiteral("基本资料"));
  tabs->addTab(money, QStringLiteral("消费记录"));

  Operations({Row(1, "新增", "TestMemberForm", "btnAdd"), Row(2, "x", "TestMemberForm", "btnDelete"),
              Row(3, "", "TestMemberForm", "btnCharge"), Row(4, "", "TestMemberForm", "tsMoney"),
              Row(5, "", "TestMemberForm", "btnOther")});
  ComputerPopedom = QStringLiteral("10207");
  for (QWidget* c : std::initializer_list<QWidget*>{add, del, print, charge, money, other})
    form.InitControl(form.objectName(), QStringLiteral("不用于查找"), c);

  EXPECT_FALSE(add->isHidden());
  EXPECT_TRUE(add->isEnabled());
  EXPECT_TRUE(del->isHidden());
  // No row: left as designed.
  EXPECT_FALSE(print->isHidden());
  EXPECT_TRUE(print->isEnabled());
  // "2" shows a hidden control disabled.
  EXPECT_FALSE(charge->isHidden());
  EXPECT_FALSE(charge->isEnabled());
  // "0" on a tab sheet hides its tab too; another digit hides as "0" does.
  EXPECT_FALSE(tabs->isTabVisible(1));
  EXPECT_TRUE(tabs->isTabVisible(0));
  EXPECT_TRUE(other->isHidden());

  form.show();
  SaveScreenshot(&form, QStringLiteral("base_form_control_rights"));

  // The list closed: a control is hidden; no workstation rights: unchanged.
  Cds().cdsOperations()->Close();
  form.InitControl(form.objectName(), QString(), print);
  EXPECT_TRUE(print->isHidden());
  ComputerPopedom.clear();
  form.InitControl(form.objectName(), QString(), add);
  EXPECT_FALSE(add->isHidden());
}

// ---- Close guard and task messages ----

class TRoomStateForm : public TBaseForm {
  Q_OBJECT
 public:
  using TBaseForm::TBaseForm;
};

// Records the messages its task sends, as descendants do.
class TRecordingForm : public TBaseForm {
  Q_OBJECT
 public:
  using TBaseForm::TBaseForm;
  std::vector<int> Received;
  int Ended = 0;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    Received.push_back(aMsgID);
  }
  void OmniEventMonitorTaskTerminated(TBackgroundTask* aTask) override {
    TBaseForm::OmniEventMonitorTaskTerminated(aTask);
    ++Ended;
  }
};

// Starts a task on the window that sends message 1, then waits at the gate.
void StartHeldTask(TBaseForm& form, TGate& gate) {
  form.RunBaseTask(QStringLiteral("ReportTask"), [&gate](TTaskContext& ctx) {
    ctx.Comm(1, QStringLiteral("rows"));
    gate.PassTerminated(ctx);
  });
  WaitUntil([&] { return form.IsBusy(); });
}

TEST_F(BaseFormTest, BusyWindowRefusesToCloseUntilItsTaskEnds) {
  TGate gate;  // declared first: it outlives the window's task
  TRecordingForm form;
  form.setObjectName(QStringLiteral("TestReportForm"));
  form.setWindowTitle(QStringLiteral("营业报表"));
  form.UpdateCaption();
  form.show();
  StartHeldTask(form, gate);
  EXPECT_EQ(form.Received, std::vector<int>{1});

  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("营业报表") + kBusy);
  // Escape, accept and a second attempt are refused the same way; the
  // notice is not doubled.
  form.reject();
  form.accept();
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("营业报表") + kBusy);
  SaveScreenshot(&form, QStringLiteral("base_form_busy"));

  gate.Open();
  WaitUntil([&] { return form.Ended == 1; });
  EXPECT_FALSE(form.IsBusy());
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(FAnswerer.Calls().empty());
}

TEST_F(BaseFormTest, RoomBoardsAndTheBackgroundServiceCloseWhileBusy) {
  TGate boardGate, gate;  // gate is never opened: closing terminates the task
  TRoomStateForm board;
  board.show();
  StartHeldTask(board, boardGate);
  board.close();
  EXPECT_FALSE(board.isVisible());
  // The room board keeps its task; it stops with the window.
  EXPECT_NE(board.BaseTask(), nullptr);
  boardGate.Open();

  TBaseForm service;
  service.setObjectName(QStringLiteral("BackgroundServiceForm"));
  service.setWindowTitle(QStringLiteral("后台服务"));
  service.show();
  StartHeldTask(service, gate);
  ShowDataWating();
  service.close();
  EXPECT_FALSE(service.isVisible());
  EXPECT_EQ(service.windowTitle(), QStringLiteral("后台服务"));
  EXPECT_EQ(service.BaseTask(), nullptr);
  EXPECT_EQ(DataWatingForm, nullptr);
}

TEST_F(BaseFormTest, ClosingAnIdleWindowStopsItsTask) {
  TGate gate;  // never opened
  TRecordingForm form;
  form.show();
  form.RunBaseTask(QStringLiteral("Idle"), [&gate](TTaskContext& ctx) { gate.PassTerminated(ctx); });
  EXPECT_FALSE(form.IsBusy());
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.BaseTask(), nullptr);
  // The released task is gone once the event loop runs; nothing more arrives.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.findChildren<TBackgroundTask*>().isEmpty());
  EXPECT_EQ(form.Ended, 0);
}

TEST_F(BaseFormTest, TaskErrorReportIsLoggedAndAFatalErrorIsRaisedAgain) {
  TWexoLogger::InitSynLog();
  QStringList lines;
  std::mutex linesLock;
  TWexoLogger::SetCustomWriter([&](const QString& line) {
    std::lock_guard g(linesLock);
    lines << line;
  });
  QStringList raised;
  TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::exception& e) { raised << QString::fromUtf8(e.what()); });

  TRecordingForm form;
  form.setObjectName(QStringLiteral("TestReportForm"));
  form.show();
  ShowDataWating();
  form.RunBaseTask(QStringLiteral("ReadTask"), [](TTaskContext& ctx) {
    ctx.Comm(999, QStringLiteral("读取失败"));
    ctx.Comm(5);
    throw std::runtime_error("服务器断开");
  });
  WaitUntil([&] { return form.Ended == 1; });
  SetApplicationExceptionHandler(previous);
  TWexoLogger::SetCustomWriter({});
  TWexoLogger::Shutdown();

  EXPECT_EQ(form.Received, (std::vector<int>{999, 5}));
  EXPECT_EQ(raised, QStringList{QStringLiteral("服务器断开")});
  EXPECT_FALSE(form.IsBusy());
  EXPECT_EQ(DataWatingForm, nullptr);
  const QString expected = QStringLiteral("FormName:TestReportForm ThreadName:ReadTask EMsg:读取失败 MsgID:999");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(expected); }))
      << lines.join(u'\n').toStdString();
  // After the failure the window closes.
  form.close();
  EXPECT_FALSE(form.isVisible());
}

// ---- Creation ----

TEST_F(BaseFormTest, CreationCopiesTheBusinessAndQueueDays) {
  SystemParameter.BusinessStartTime = QStringLiteral("08:00:00");
  SystemParameter.BusinessEndTime = QStringLiteral("02:00:00");
  ShopParameter.WorkerQueueStartTime = QStringLiteral("10:00:00");
  ShopParameter.WorkerQueueEndTime = QStringLiteral("04:00:00");
  for (bool own : {false, true}) {
    ShopParameter.IsUserWorkerQueueTime = own;
    TBaseForm form;
    EXPECT_EQ(form.BusinessStartTime(), QStringLiteral("08:00:00"));
    EXPECT_EQ(form.BusinessEndTime(), QStringLiteral("02:00:00"));
    EXPECT_EQ(form.WorkerQueueStartTime(), own ? QStringLiteral("10:00:00") : QStringLiteral("08:00:00"));
    EXPECT_EQ(form.WorkerQueueEndTime(), own ? QStringLiteral("04:00:00") : QStringLiteral("02:00:00"));
    EXPECT_EQ(form.OriginCaption(), QStringLiteral("BaseForm"));
    EXPECT_EQ(form.size(), QSize(681, 405));
  }
}

// ---- Loading window ----

TEST_F(BaseFormTest, OneLoadingWindowIsShownAndFreed) {
  TBaseForm owner;
  owner.show();
  owner.DataLoadShow();
  TDataWatingForm* first = DataWatingForm;
  ASSERT_NE(first, nullptr);
  ShowDataWating();
  EXPECT_EQ(DataWatingForm, first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->size(), QSize(195, 184));
  EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
  // A resize of a window brings it to the front (once per window).
  owner.resize(700, 420);
  SaveScreenshot(first, QStringLiteral("base_form_loading"));
  owner.DataLoadHide();
  EXPECT_EQ(DataWatingForm, nullptr);
  HideDataWating();  // none left: nothing happens
  EXPECT_EQ(DataWatingForm, nullptr);
}

// ---- Caption with the synchronisation time ----

TEST_F(BaseFormTest, CaptionShowsTheLastSynchronisationWithLocalData) {
  TProxyFixture fixture(nullptr);
  fixture.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_SHOPPARAMETERSTATE (F_SHOPID, F_LASTSYNDATETIME) VALUES ('001', '2026-12-16 08:30:00'), "
      "('002', '2026-12-01 07:00:00');"));
  CurrentShopID = QStringLiteral("001");

  SystemParameter.IsUseLocalData = false;
  TBaseForm plain;
  plain.setWindowTitle(QStringLiteral("会员资料"));
  plain.UpdateCaption();
  EXPECT_EQ(plain.windowTitle(), QStringLiteral("会员资料"));
  EXPECT_EQ(plain.OriginCaption(), QStringLiteral("会员资料"));

  SystemParameter.IsUseLocalData = true;
  TGate gate;
  TBaseForm form;
  form.setWindowTitle(QStringLiteral("营业报表"));
  form.UpdateCaption();
  const QString withTime = QStringLiteral("营业报表          最后同步时间:2026-12-16 08:30:00");
  EXPECT_EQ(form.windowTitle(), withTime);
  EXPECT_EQ(form.OriginCaption(), withTime);
  // A refused close shows the notice behind the time.
  form.show();
  StartHeldTask(form, gate);
  form.close();
  EXPECT_EQ(form.windowTitle(), withTime + kBusy);
  SaveScreenshot(&form, QStringLiteral("base_form_sync_caption"));
  gate.Open();
  WaitUntil([&] { return !form.IsBusy(); });
}

}  // namespace

#include "base_form_test.moc"
