// The customer-facing second screen: its place over screen layouts, the
// evaluation panel's geometry, satisfaction money and the bad-evaluation
// text; then the window on the in-process server: made at start on its
// monitor without taking the focus, slides and the mini-program code of the
// background job, the pay-order poll filling the open card dialog or
// handing the member to the checkout (its failure reported), the three
// evaluation modes with their money and SMS, and the layout designer.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "cashier/cash_form.h"
#include "cashier/cashier_module.h"
#include "cashier/client_cash_form.h"
#include "checkout/bill_session.h"
#include "devices/wall_screen_opener.h"
#include "checkout/client_cash_rules.h"
#include "cashier/cash_check_out_commands.h"
#include "cashier/read_card_form.h"
#include "checkout/cash_assist_behavior.h"
#include "foundation/affiche_form.h"
#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "reportengine/qr_code_image.h"
#include "pay/orders/wexo_pay_library.h"
#include "checkout/checkout_rows.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_cashier.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/satisfy_card_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {


QString CS(const char* s) { return QString::fromUtf8(s); }

// ---- Rules without a window --------------------------------------------

TEST(ClientCashRules, PlacementOverScreenLayouts) {
  const QRect left(0, 0, 1920, 1080), right(1920, 0, 1024, 768), before(-1280, 0, 1280, 1024), below(0, 1080, 800, 600);
  const QRect main(0, 0, 1920, 1040);
  const struct {
    int monitor;
    std::vector<QRect> screens;
    QRect expected;
    bool onMonitor;
  } cases[] = {
      {1, {left, right}, right, true},                                     // the usual second monitor
      {0, {left, right}, left, true},                                      // the cashier's own
      {1, {left, before}, before, true},                                   // left of the main screen
      {2, {left, right, below}, below, true},                              // a third one below
      {1, {left}, QRect(1920, 0, 1920, 1080), false},                      // none: beside the main window
      {-1, {left, right}, QRect(1920, 0, 1920, 1080), false},              // a negative number names none
      {3, {left, right}, QRect(1920, 0, 1920, 1080), false},               // not connected
  };
  for (const auto& c : cases) {
    bool on = !c.onMonitor;
    EXPECT_EQ(ClientCashScreenGeometry(c.monitor, c.screens, main, &on), c.expected) << c.monitor;
    EXPECT_EQ(on, c.onMonitor) << c.monitor;
  }
  // A main window on the second screen: beside it, that screen's size.
  EXPECT_EQ(ClientCashScreenGeometry(5, {left, right}, QRect(1920, 0, 800, 600)), QRect(2720, 0, 1024, 768));
}

TEST(ClientCashRules, EvaluationPanels) {
  EXPECT_EQ(EvaluationModeOf(false, 2), TEvaluationMode::Plain);
  EXPECT_EQ(EvaluationModeOf(true, 1), TEvaluationMode::WholeBill);
  EXPECT_EQ(EvaluationModeOf(true, 2), TEvaluationMode::PerTechnician);
  EXPECT_EQ(EvaluationModeOf(true, 3), TEvaluationMode::Unchanged);
  EXPECT_FALSE(BillEvaluationPanel({}, 100, 100, 40).Built);

  // Four names of 60: the row is widened to 400 and the buttons to 62.
  const QStringList four{CS("很好"), CS("好"), CS("一般"), CS("差")};
  const TEvaluationPanel narrow = BillEvaluationPanel(four, 60, 90, 40);
  EXPECT_EQ(narrow.Size, QSize(400, 190));
  ASSERT_EQ(narrow.Buttons.size(), 4u);
  EXPECT_EQ(narrow.Buttons[0].Geometry, QRect(30, 70, 62, 90));
  EXPECT_EQ(narrow.Buttons[3].Geometry, QRect(30 + 3 * 92, 70, 62, 90));
  EXPECT_EQ(narrow.Buttons[3].Tag, 3);
  EXPECT_EQ(narrow.Buttons[3].FontSize, 15);
  const TEvaluationPanel wide = BillEvaluationPanel(four, 100, 100, 40);
  EXPECT_EQ(wide.Size, QSize(4 * 130 + 30, 200));

  // Per technician: a row of photo, item and buttons per line; tags run
  // by row; the label's tag follows all buttons.
  const std::vector<TRatedWorker> rows{{CS("W1"), CS("D001"), CS("足浴"), CS("A1"), CS("01"), false},
                                       {CS("W2"), CS("D002"), CS("按摩"), CS("A2"), CS("02"), true}};
  const TEvaluationPanel p = TechnicianEvaluationPanel(four, rows, 80, 70, 40);
  EXPECT_EQ(p.Size, QSize(80 + 4 * 95 + 415, 2 * 85 + 70));
  ASSERT_EQ(p.Rows.size(), 2u);
  EXPECT_EQ(p.Rows[1].Photo, QRect(15, 85 + 55, 80, 70));
  EXPECT_EQ(p.Rows[1].Label, QRect(95, 140, 400, 70));
  EXPECT_EQ(p.Rows[1].LabelTag, 1 + 2 * 5);
  EXPECT_EQ(p.Rows[1].LabelFontSize, 30);
  EXPECT_EQ(p.Rows[1].PhotoFile, CS("ShowPhoto/WorkersImg/02.jpg"));
  ASSERT_EQ(p.Buttons.size(), 8u);
  EXPECT_EQ(p.Buttons[6].Tag, 6);
  EXPECT_EQ(p.Buttons[6].Geometry, QRect(80 + 95 * 2 + 415, 140, 80, 70));
  EXPECT_FALSE(TechnicianEvaluationPanel(four, {}, 80, 70, 40).Built);
}

TEST(ClientCashRules, SatisfactionMoneyAndTheBadEvaluationText) {
  TClientDataSet cards;
  cards.FieldDefs().Add(CS("F_EFFECT"), ftWideString, 20);
  cards.FieldDefs().Add(CS("F_CONTACTITEM"), ftWideString, 200);
  cards.FieldDefs().Add(CS("F_MONEY"), ftCurrency);
  cards.CreateDataSet();
  const auto add = [&](const char* effect, const char* items, int money) {
    cards.Append();
    cards.FieldByName(CS("F_EFFECT"))->SetAsString(CS(effect));
    cards.FieldByName(CS("F_CONTACTITEM"))->SetAsString(CS(items));
    cards.FieldByName(CS("F_MONEY"))->SetAsCurrency(Currency(money));
    cards.Post();
  };
  add("满意", " D001&D002 ", 5);
  add("满意", "D002", 8);
  add("不满意", "D001", -3);
  add("满意", "D0031", 9);
  const struct {
    const char* effect;
    const char* goods;
    int money;
  } cases[] = {{"满意", "D001", 5}, {"满意", "D002", 8},  // the last matching row
               {"不满意", "D001", -3}, {"满意", "D003", 0},  // the "&" parts match whole
               {"一般", "D001", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SatisfactionMoney(&cards, CS(c.effect), CS(c.goods)), Currency(c.money)) << c.effect << c.goods;
  EXPECT_EQ(cards.RecNo(), 4);  // the shared rows keep their cursor

  EXPECT_TRUE(IsBadEvaluation(CS("不满意")));
  EXPECT_TRUE(IsBadEvaluation(CS("差评")));
  EXPECT_FALSE(IsBadEvaluation(CS("满意")));
  const std::vector<TRatedWorker> rows{{CS("W1"), CS("D001"), CS("足浴"), CS("A1"), CS("01"), true},
                                       {CS("W2"), CS("D008"), CS("绿茶"), QString(), QString(), false},
                                       {CS("W3"), CS("D002"), CS("按摩"), CS("A2"), CS("02"), false}};
  EXPECT_EQ(EvaluatedWorkersText(rows), CS("A1+足浴 A2按摩 "));
  EXPECT_EQ(BadEvaluationMessage(CS("[时间]结账单号为[结账单号]的[工号消费项目]被客人评为[差评] [店号][结账单号]"), CS("CO1"),
                                 CS("A1+足浴 "), TDateTime::fromQDateTime(QDateTime(QDate(2026, 12, 19), QTime(9, 5))),
                                 CS("不满意"), CS("001")),
            CS("2026年12月19日09:05结账单号为CO1的A1+足浴 被客人评为不满意 001CO1"));
}

// ---- The poll ------------------------------------------------------------

// The shop's pay library with a confirmed order per reception.
struct TConfirmedOrders {
  QMap<QString, QString> orders, members;  // reception -> pay order; pay order -> members
  int checks = 0;
  void Install() {
    SetWexoPayLibrarySource([this] {
      auto l = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
      l->WexoPayCheckHaveOrder = [this](QString& o, const QString& receive, int, TDBXConnection*) {
        ++checks;
        o = orders.value(receive);
      };
      l->WexoPayGetClientIDByPayOrderID = [this](QString& o, const QString& order, TDBXConnection*) {
        o = members.value(order);
      };
      return l;
    });
  }
};

class ClientCashPoll : public TReceptionTest {
 protected:
  void TearDown() override {
    SetWexoPayLibrarySource({});
    TReceptionTest::TearDown();
  }
};

TEST_F(ClientCashPoll, ServerModeHandsTheMemberOverAndReportsAFailedCheckout) {
  ShopParameter.EnableOnlineMemberService = false;
  TConfirmedOrders pay;
  pay.orders[CS("R-1")] = CS("PO-1");
  pay.members[CS("PO-1")] = CS("M1,M2");
  pay.Install();
  QString payOrder = CS("old");
  QStringList dialog, checkedOut, offered;
  TPayOrderPoll poll;
  poll.ChooseCard = [&](const QStringList& ids) {
    offered = ids;
    return ids.value(1);
  };
  poll.CardDialogTakes = [&](const QString& id) {
    dialog << id;
    return !dialog.isEmpty() && dialog.size() == 1;  // open for the first tick only
  };
  poll.CheckOut = [&](const QString& id) { checkedOut << id; };
  poll.PayOrderID = &payOrder;
  poll.Tick(CS("R-1"));
  EXPECT_EQ(payOrder, CS("PO-1"));
  EXPECT_EQ(offered, (QStringList{CS("M1"), CS("M2")}));
  EXPECT_EQ(dialog, QStringList{CS("M2")});
  EXPECT_TRUE(checkedOut.isEmpty());
  poll.Tick(CS("R-1"));  // no dialog: the checkout
  EXPECT_EQ(checkedOut, QStringList{CS("M2")});
  // Nobody confirmed: the pay order is emptied and nothing happens.
  poll.Tick(CS("R-2"));
  EXPECT_TRUE(payOrder.isEmpty());
  EXPECT_EQ(checkedOut.size(), 1);
  // Without the cashier's pay-order id the server path is skipped.
  poll.PayOrderID = nullptr;
  const int checks = pay.checks;
  poll.Tick(CS("R-1"));
  EXPECT_EQ(pay.checks, checks);
  // A failed checkout is not swallowed.
  poll.PayOrderID = &payOrder;
  poll.CardDialogTakes = {};
  poll.CheckOut = [](const QString&) { throw std::runtime_error("refused"); };
  EXPECT_THROW(poll.Tick(CS("R-1")), std::runtime_error);
  // The library missing: told on every tick.
  QStringList notices;
  poll.Notice = [&](const QString& t) { notices << t; };
  SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  poll.Tick(CS("R-1"));
  poll.Tick(CS("R-1"));
  EXPECT_EQ(notices, (QStringList(2, CS("DLL文件:[WexoPayLocal.dll]不存在"))));
}

// ---- The window ------------------------------------------------------------

class ClientCashScreenTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    InstallCashierOn(FBill);
    RegisterClientCashScreen(ModuleRegistry());
    QDir(FFixture->Folder() + CS("/ShowPhoto")).removeRecursively();
    QFile::remove(TClientCashForm::LayoutFile());
    const TAppInfo info;
    info.WriteFlag(TAppInfoKey::IsShowCheckOut, true);
    info.WriteInteger(TAppInfoKey::MonitorByCheckOut, 0);
    ShopParameter.IsUseMonitorManager = false;
    ShopParameter.EnableOnlineMemberService = false;
  }
  void TearDown() override {
    delete ClientCashForm;
    ModuleRegistry().Empty<TClientCashScreenWindow>();
    ModuleRegistry().Empty<TCheckoutScreenOpener>();
    ReleaseInstalledCashier();
    SetWexoPayLibrarySource({});
    const TAppInfo info;
    info.WriteFlag(TAppInfoKey::IsShowCheckOut, false);
    info.WriteFlag(TAppInfoKey::IsViewClientBirthday, false);
    info.WriteFlag(TAppInfoKey::IsBadOfEvaluateSend, false);
    QDir(FFixture->Folder() + CS("/ShowPhoto")).removeRecursively();
    QFile::remove(FFixture->Folder() + CS("/sms.txt"));
    Sql(CS("DELETE FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID LIKE 'EV-%'; DELETE FROM T_CHECKOUT WHERE F_ID = 'EV-CO';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'EV-R'; DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'EV-R';"
          "DELETE FROM T_RECEIVE WHERE F_ID = 'EV-R';"));
    TReceptionTest::TearDown();
  }
  static void Picture(const QString& aRelative, QColor aColour) {
    const QString file = FFixture->Folder() + u'/' + aRelative;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(aColour);
    ASSERT_TRUE(image.save(file));
  }
  // A checked-out bill: a foot bath, a massage and a tea (no start count),
  // each with its technician.
  void CheckedOutBill() {
    ASSERT_EQ(OpenTestBill(CS("EV-R"), CS("001-R109"), QString(),
                           {{CS("EV-L1"), CS("D001"), CS("001-DA06")},
                            {CS("EV-L2"), CS("D002"), CS("001-DA07")},
                            {CS("EV-L3"), CS("D008"), CS("001-DA08")}})
                  .first,
              0);
    Sql(CS("UPDATE T_RECEIVE SET F_CHECKOUTID = 'EV-CO' WHERE F_ID = 'EV-R';"
          "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID) VALUES ('EV-CO', '001');"
          "UPDATE T_CONSUMEWORKER SET F_ID = 'EV-' || F_ID WHERE F_RECEIVEID = 'EV-R';"));
    // Satisfaction money by evaluation and item, on the server and as the
    // workstation downloaded it.
    Sql(CS("DELETE FROM T_SATISFYCARD WHERE F_ID LIKE 'EV-S%';"
          "INSERT INTO T_SATISFYCARD (F_ID, F_NAME, F_CONTACTITEM, F_EFFECT, F_MONEY, F_ORDERINDEX, F_SHOPID) VALUES "
          "('EV-S1', '评价', 'D001&D008', '满意', 6, 21, '001'), ('EV-S2', '评价', 'D002', '满意', 4, 22, '001'), "
          "('EV-S3', '评价', 'D001&D002', '不满意', -2, 23, '001');"));
    TClientDataSet* cards = CdsDSSM->cdsSatisfyCard();
    cards->Close();
    cards->FieldDefs().Clear();
    cards->FieldDefs().Add(CS("F_EFFECT"), ftWideString, 20);
    cards->FieldDefs().Add(CS("F_CONTACTITEM"), ftWideString, 200);
    cards->FieldDefs().Add(CS("F_MONEY"), ftCurrency);
    cards->CreateDataSet();
    for (const auto& [effect, items, money] : {std::tuple{"满意", "D001&D008", 6}, std::tuple{"满意", "D002", 4},
                                               std::tuple{"不满意", "D001&D002", -2}}) {
      cards->Append();
      cards->FieldByName(CS("F_EFFECT"))->SetAsString(CS(effect));
      cards->FieldByName(CS("F_CONTACTITEM"))->SetAsString(CS(items));
      cards->FieldByName(CS("F_MONEY"))->SetAsCurrency(Currency(money));
      cards->Post();
    }
  }
  static QString Money(const char* line) {
    return One(CS("SELECT CAST(F_MONEY AS INTEGER) FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = 'EV-%1-W'").arg(CS(line)));
  }
  static QPushButton* Button(const QString& caption, int row = 0) {
    int seen = 0;
    for (QPushButton* b : ClientCashForm->EffectButtons())
      if (b->text() == caption && seen++ == row) return b;
    return nullptr;
  }
  // Walked on SQLite and on PostgreSQL.
  void MadeAtStartOnItsMonitorWithoutTakingTheFocus();
  void ThePollFillsTheCardDialogOrChecksOut();
  void PlainEvaluationWithTheBadEvaluationMessage();
  void WholeBillAndPerTechnicianEvaluationsWriteTheMoney();
};
using ClientCashScreenOnPostgres = BoardOnPostgres<ClientCashScreenTest>;

void ClientCashScreenTest::MadeAtStartOnItsMonitorWithoutTakingTheFocus() {
  TDialogAnswerer answers;
  Picture(CS("ShowPhoto/a.jpg"), Qt::darkGreen);
  Picture(CS("ShowPhoto/b.jpg"), Qt::darkBlue);
  Picture(CS("ShowPhoto/Surface/PriceList.png"), Qt::darkYellow);
  TAppInfo().WriteFlag(TAppInfoKey::IsViewClientBirthday, true);
  QWidget main;
  main.resize(800, 600);
  main.show();
  ModuleRegistry().RunJobs(TMainFormPoint::OpenExtensionScreens, &main);
  ASSERT_TRUE(ClientCashForm);
  EXPECT_EQ(ClientCashScreen(), ClientCashForm);
  EXPECT_TRUE(ClientCashForm->isWindow());
  EXPECT_TRUE(ClientCashForm->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(ClientCashForm->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(ClientCashForm->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(ClientCashForm->geometry(), QGuiApplication::screens().front()->geometry());
  // Two slides and the price list after them.
  EXPECT_EQ(ClientCashForm->SlideCount(), 3);
  // The slides in the folder's order, the price list last, then round again.
  const auto shown = [] { return ClientCashForm->imgShow->pixmap().toImage().pixelColor(1, 1); };
  const auto green = [](QColor c) { return c.green() > 100 && c.red() < 40 && c.blue() < 40; };
  const auto blue = [](QColor c) { return c.blue() > 100 && c.red() < 40 && c.green() < 40; };
  ClientCashForm->tmr1Timer();
  const QColor first = shown();
  ClientCashForm->tmr1Timer();
  const QColor second = shown();
  EXPECT_TRUE((green(first) && blue(second)) || (blue(first) && green(second)));
  ClientCashForm->tmr1Timer();
  EXPECT_TRUE(shown().red() > 100 && shown().green() > 100);  // the price list
  ClientCashForm->tmr1Timer();
  EXPECT_EQ(green(shown()), green(first));
  // The ticker: the greeting and its layout file by the caption.
  ClientCashForm->CheckClientISBirthday(CS("祝您生日快乐"));
  ASSERT_TRUE(ClientCashForm->FAfficheForm);
  EXPECT_EQ(ClientCashForm->FAfficheForm->Noties(), CS("祝您生日快乐"));
  EXPECT_EQ(ClientCashForm->FAfficheForm->IniFileName(), CS("ClientCashForm_Affiche.Ini"));
  // The background job's mini-program code, sent as the worker sends it.
  Picture(CS("MiniAppQRCode/R1.jpg"), Qt::black);
  TWexoWindowMessage message(WM_MINIAPP_QRCODE, FFixture->Folder() + CS("/MiniAppQRCode/R1.jpg"));
  QCoreApplication::sendEvent(ClientCashForm, &message);
  EXPECT_FALSE(ClientCashForm->imgWxAppQrCode->pixmap().isNull());
  // The cashier's bill: its values and lines follow the cashier's datasets.
  ASSERT_EQ(OpenTestBill(CS("EV-R"), CS("001-R109"), QString(),
                         {{CS("EV-L1"), CS("D001"), CS("001-DA06")}, {CS("EV-L2"), CS("D008"), QString()}})
                .first,
            0);
  RequireService<TRoomBoardCashier>().OpenCashForm(CS("EV-R"), CS("001-R109"), QString());
  ASSERT_TRUE(CashForm);
  ClientCashForm->RefreshValues();
  EXPECT_EQ(ClientCashForm->Values[2]->text(), checkout::Str(FBill.cdsReceive, CS("F_ROOMSHOWID")));
  EXPECT_FALSE(ClientCashForm->Values[1]->text().isEmpty());
  EXPECT_TRUE(ClientCashForm->dbgehDetail->isVisible());  // the cashier shows its lines
  EXPECT_EQ(ClientCashForm->dbgehDetail->model()->rowCount(), 2);
  // The guest reads the lines under the cashier's captions, never field names.
  QStringList captions;
  for (int c = 0; c < ClientCashForm->dbgehDetail->model()->columnCount(); ++c)
    captions << ClientCashForm->dbgehDetail->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(captions, QStringList({CS("项目"), CS("单价"), CS("数量"), CS("折扣%"), CS("金额"), CS("转单备注")}));
  // The bill's pay code, then the notice; both go away again.
  ClientCashForm->ShowQRCode(QRCodeImage(CS("https://pay.example/order/EV-R")), QString());
  EXPECT_TRUE(ClientCashForm->pnlWeiXin->isVisible());
  ClientCashForm->ShowAndHide(CS("请您输入密码"));
  EXPECT_TRUE(ClientCashForm->pnlAWoke->isVisible());
  EXPECT_EQ(ClientCashForm->lblAwoke->text(), CS("请您输入密码"));
  SaveScreenshot(ClientCashForm, CS("client_cash_form"));
  ClientCashForm->TimerEffectTimer();
  EXPECT_FALSE(ClientCashForm->pnlAWoke->isVisible());
  ClientCashForm->HideQRCode();
  EXPECT_FALSE(ClientCashForm->pnlWeiXin->isVisible());
  // The cashier closing takes its lines away.
  CashForm->close();
  EXPECT_FALSE(ClientCashForm->dbgehDetail->isVisible());
  // The main window's other start-ups make no second one.
  TClientCashForm* made = ClientCashForm;
  CreateClientCashForm(&main);
  EXPECT_EQ(ClientCashForm, made);
}
TEST_F(ClientCashScreenTest, MadeAtStartOnItsMonitorWithoutTakingTheFocus) { MadeAtStartOnItsMonitorWithoutTakingTheFocus(); }
TEST_F(ClientCashScreenOnPostgres, MadeAtStartOnItsMonitorWithoutTakingTheFocus) { MadeAtStartOnItsMonitorWithoutTakingTheFocus(); }

TEST_F(ClientCashScreenTest, NotMadeWhenSwitchedOffOrManaged) {
  QWidget main;
  TAppInfo().WriteFlag(TAppInfoKey::IsShowCheckOut, false);
  CreateClientCashForm(&main);
  EXPECT_FALSE(ClientCashForm);
  TAppInfo().WriteFlag(TAppInfoKey::IsShowCheckOut, true);
  ShopParameter.IsUseMonitorManager = true;
  CreateClientCashForm(&main);
  EXPECT_FALSE(ClientCashForm);
  EXPECT_EQ(ClientCashScreen(), nullptr);
}

// The extension-screen manager's checkout screen: the customer screen on
// the display and size it gives, one of them; other classes are not its.
TEST_F(ClientCashScreenTest, TheMonitorManagerOpensTheCheckoutScreen) {
  QWidget main;
  const TCheckoutScreenOpener* opener = ModuleRegistry().Find<TCheckoutScreenOpener>();
  ASSERT_TRUE(opener && opener->Open);
  EXPECT_EQ(opener->Open(CS("TRoomStateForMonitorForm"), QString(), QSize(800, 600), 0, &main), nullptr);
  QWidget* screen = opener->Open(CS("TClientCashForm"), QString(), QSize(800, 600), 0, &main);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen, ClientCashForm);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->size(), QSize(800, 600));
  EXPECT_EQ(ClientCashScreen(), ClientCashForm);
  EXPECT_EQ(opener->Open(CS("TClientCashForm"), QString(), QSize(640, 480), 0, &main), screen);
}

// The poll of a shown pay code fills the open card dialog with the member.
void ClientCashScreenTest::ThePollFillsTheCardDialogOrChecksOut() {
  TDialogAnswerer answers;
  ShopParameter.IsClientCashWeChatCode = true;
  QWidget main;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  TClientDataSet* receive = FBill.cdsReceive;
  receive->SetData(TReceiveRuleClient().GetByID(CS("-1")));
  receive->Append();
  receive->FieldByName(CS("F_ID"))->SetAsString(CS("新增"));
  receive->Post();
  // An unsaved bill is polled under the temporary order of its code.
  TConfirmedOrders pay;
  pay.Install();
  QString payOrder;
  ClientCashForm->HandPayOrderID(&payOrder);
  ClientCashForm->tmrPayOrderTimer();
  EXPECT_EQ(pay.checks, 0);  // no code shown yet
  ClientCashForm->ShowQRCode(QImage(), QString());
  ShopParameter.WeChatClientPayScanQRCodeURI = CS("https://pay.example/[OrderID]");
  FBill.Assist().CreateQRCode();
  const QString temporary = TCashAssistBehavior::UnsavedOrderID();
  ASSERT_TRUE(temporary.startsWith(CS("new")));
  pay.orders[temporary] = CS("PO-9");
  pay.members[CS("PO-9")] = CS("M101");
  EXPECT_TRUE(ClientCashForm->tmrPayOrder->isActive());

  {
    TReadCardForm dialog(FBill);
    // At a checkout the dialog asks the guest for the password on the screen.
    TReadCardRequest request;
    request.IsCheckOut = true;
    request.ShowType = 3;
    dialog.Setup(request);
    EXPECT_TRUE(ClientCashForm->pnlAWoke->isVisible());
    EXPECT_EQ(ClientCashForm->lblAwoke->text(), CS("请您输入密码"));
    dialog.show();
    ClientCashForm->tmrPayOrderTimer();
    EXPECT_EQ(payOrder, CS("PO-9"));
    EXPECT_EQ(dialog.Rules().FClientID, CS("M101"));
    EXPECT_EQ(receive->FieldByName(CS("F_CashType"))->AsInteger(), 1);
    EXPECT_TRUE(ClientCashForm->tmrPayOrder->isActive());
  }
  EXPECT_FALSE(ClientCashForm->pnlWeiXin->isVisible());  // the dialog took its code away
  receive->Close();
}
TEST_F(ClientCashScreenTest, ThePollFillsTheCardDialogOrChecksOut) { ThePollFillsTheCardDialogOrChecksOut(); }
TEST_F(ClientCashScreenOnPostgres, ThePollFillsTheCardDialogOrChecksOut) { ThePollFillsTheCardDialogOrChecksOut(); }

void ClientCashScreenTest::PlainEvaluationWithTheBadEvaluationMessage() {
  CheckedOutBill();
  ShopParameter.IsEvaluationCombineDeduct = false;
  const TAppInfo info;
  info.WriteFlag(TAppInfoKey::IsBadOfEvaluateSend, true);
  info.WriteText(TAppInfoKey::BadOfEvaluateMoveTel, CS("13800000009"));
  info.WriteText(TAppInfoKey::BadOfEvaluateMsg, CS("结账单号为[结账单号]的[工号消费项目]被评为[差评][店号]"));
  QWidget main;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  ClientCashForm->SetCheckOutID(CS("EV-CO"));
  EXPECT_TRUE(ClientCashForm->pnlEffect->isVisible());
  ASSERT_EQ(ClientCashForm->EffectButtons().size(), 3);  // the demo's 满意, 一般, 不满意
  // "满意" sends nothing.
  Button(CS("满意"))->click();
  EXPECT_EQ(One(CS("SELECT F_EFFECT FROM T_CHECKOUT WHERE F_ID = 'EV-CO'")), CS("满意"));
  EXPECT_TRUE(ClientCashForm->CheckOutID().isEmpty());
  EXPECT_FALSE(ClientCashForm->pnlEffect->isVisible());
  EXPECT_EQ(ClientCashForm->lblAwoke->text(), CS("感谢您对我们的评价满意!"));
  EXPECT_FALSE(QFile::exists(FFixture->Folder() + CS("/sms.txt")));
  // "不满意" is bad: the message to the shop's numbers.
  ClientCashForm->SetCheckOutID(CS("EV-CO"));
  Button(CS("不满意"))->click();
  EXPECT_EQ(One(CS("SELECT F_EFFECT FROM T_CHECKOUT WHERE F_ID = 'EV-CO'")), CS("不满意"));
  QFile sms(FFixture->Folder() + CS("/sms.txt"));
  ASSERT_TRUE(sms.open(QIODevice::ReadOnly));
  const QString text = Gbk::decode(sms.readAll());
  EXPECT_TRUE(text.startsWith(CS("13800000009\r\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(CS("结账单号为EV-CO的001-DA06足浴"))) << text.toStdString();
  EXPECT_TRUE(text.contains(CS("被评为不满意001"))) << text.toStdString();
  // The notice's time-out hides it; with a 3-second evaluation time-out it
  // ends the evaluation instead.
  ClientCashForm->TimerEffectTimer();
  EXPECT_FALSE(ClientCashForm->pnlAWoke->isVisible());
}
TEST_F(ClientCashScreenTest, PlainEvaluationWithTheBadEvaluationMessage) { PlainEvaluationWithTheBadEvaluationMessage(); }
TEST_F(ClientCashScreenOnPostgres, PlainEvaluationWithTheBadEvaluationMessage) { PlainEvaluationWithTheBadEvaluationMessage(); }

void ClientCashScreenTest::WholeBillAndPerTechnicianEvaluationsWriteTheMoney() {
  CheckedOutBill();
  ShopParameter.IsEvaluationCombineDeduct = true;
  ShopParameter.EvaluationType = 1;
  QWidget main;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  FBill.cdsCheckOut->Close();
  ClientCashForm->SetCheckOutID(CS("EV-CO"));
  ASSERT_EQ(ClientCashForm->EffectButtons().size(), 3);
  Button(CS("满意"))->click();
  // Every rated line: the foot bath 6, the massage 4; the tea is no service.
  EXPECT_EQ(Money("EV-L1"), CS("6"));
  EXPECT_EQ(Money("EV-L2"), CS("4"));
  EXPECT_EQ(Money("EV-L3"), CS("<none>"));
  EXPECT_EQ(One(CS("SELECT F_EFFECT FROM T_CHECKOUT WHERE F_ID = 'EV-CO'")), CS("满意"));
  EXPECT_TRUE(ClientCashForm->CheckOutID().isEmpty());
  EXPECT_EQ(ClientCashForm->lblAwoke->text(), CS("感谢您对我们的评价满意!"));

  // Per technician: a row for each service line, rated one by one; a new
  // rating replaces the line's money.
  ShopParameter.EvaluationType = 2;
  ClientCashForm->SetCheckOutID(CS("EV-CO"));
  ASSERT_EQ(ClientCashForm->EffectButtons().size(), 6);
  const QList<QLabel*> labels = ClientCashForm->pnlEffect->findChildren<QLabel*>(CS("Label1"));
  ASSERT_EQ(labels.size(), 1);
  QPushButton* bad = Button(CS("不满意"), 1);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->objectName(), CS("BBit5"));
  bad->click();
  EXPECT_FALSE(bad->isEnabled());
  EXPECT_TRUE(Button(CS("满意"), 1)->isEnabled());
  EXPECT_TRUE(Button(CS("满意"), 0)->isEnabled());
  EXPECT_EQ(Money("EV-L2"), CS("-2"));
  EXPECT_EQ(Money("EV-L1"), CS("6"));
  EXPECT_EQ(ClientCashForm->lblAwoke->text(), CS("感谢您对我们的评价!"));
  EXPECT_EQ(ClientCashForm->CheckOutID(), CS("EV-CO"));  // still open for the others
  SaveScreenshot(ClientCashForm, CS("client_cash_form_evaluation"));
  ClientCashForm->SetCheckOutID(QString());
  EXPECT_FALSE(ClientCashForm->pnlEffect->isVisible());

  // The server books only money a satisfaction rule of the line's item
  // gives (or none): a forged amount is refused and nothing changes.
  TSatisfyCardRuleClient rule;
  QString message;
  EXPECT_FALSE(rule.UpdateWorkerSatisfied(CS("EV-EV-L2-W"), Currency(500), message));
  EXPECT_EQ(message, CS("满意提成金额[500]不是该项目满意卡的提成金额"));
  EXPECT_FALSE(rule.UpdateWorkerSatisfied(CS("EV-EV-L2-W"), Currency(6), message));  // the foot bath's, not the massage's
  EXPECT_EQ(Money("EV-L2"), CS("-2"));
  EXPECT_TRUE(rule.UpdateWorkerSatisfied(CS("EV-EV-L2-W"), Currency(4), message)) << message.toStdString();
  EXPECT_EQ(Money("EV-L2"), CS("4"));
  EXPECT_TRUE(rule.UpdateWorkerSatisfied(CS("EV-EV-L2-W"), Currency(), message)) << message.toStdString();
  EXPECT_EQ(Money("EV-L2"), CS("0"));
}
TEST_F(ClientCashScreenTest, WholeBillAndPerTechnicianEvaluationsWriteTheMoney) { WholeBillAndPerTechnicianEvaluationsWriteTheMoney(); }
TEST_F(ClientCashScreenOnPostgres, WholeBillAndPerTechnicianEvaluationsWriteTheMoney) { WholeBillAndPerTechnicianEvaluationsWriteTheMoney(); }

TEST_F(ClientCashScreenTest, TheLayoutDesignerKeepsPositionsAndFonts) {
  QWidget main;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  TClientCashForm& form = *ClientCashForm;
  form.pmmiSetClick();
  EXPECT_TRUE(form.pnlSet->isVisible());
  form.btnSetClick();
  EXPECT_TRUE(form.Designing());
  EXPECT_FALSE(form.btnFont->isEnabled());
  EXPECT_TRUE(form.Positions[2]->isVisible());
  EXPECT_TRUE(form.pnlWeiXin->isVisible());
  form.Positions[2]->move(300, 40);     // as the designer's drag leaves it
  form.pnlWeiXin->setGeometry(700, 500, 210, 230);
  form.btnSaveClick();
  EXPECT_FALSE(form.Designing());
  EXPECT_EQ(form.Values[2]->pos(), QPoint(300, 40));
  EXPECT_FALSE(form.Positions[2]->isVisible());
  EXPECT_FALSE(form.pnlWeiXin->isVisible());

  // Font mode: a label's font from the dialog, then synchronised.
  form.btnFontClick();
  EXPECT_EQ(form.btnFont->text(), CS("完成修改"));
  EXPECT_FALSE(form.btnSet->isEnabled());
  form.ChooseFont = [](QFont& f, QColor& c) {
    f.setPointSize(31);
    f.setBold(true);
    c = Qt::yellow;
    return true;
  };
  form.lblTotalReceivablesumMouseDown(form.Positions[0]);
  form.lblClick(form.Positions[0]);
  form.mniFontSizeClick();
  form.mniFontColorClick();
  for (QLabel* l : form.Positions) {
    EXPECT_EQ(l->font().pointSize(), 31);
    EXPECT_TRUE(l->font().bold());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::yellow));
  }
  form.lblTotalReceivablesumMouseDown(form.lblThank);  // not one of the seven: no sync
  form.mniFontSizeClick();
  form.btnFontClick();
  EXPECT_EQ(form.btnFont->text(), CS("修改字体"));
  form.btnSetClick();
  form.btnSaveClick();
  QFile stored(TClientCashForm::LayoutFile());
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const QString layout = QString::fromUtf8(stored.readAll());
  EXPECT_TRUE(layout.contains(CS("DBtF_TotalReceivablesum.Font.Size=31"))) << layout.toStdString();

  // A new screen reads it back.
  delete ClientCashForm;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  EXPECT_EQ(ClientCashForm->Values[2]->pos(), QPoint(300, 40));
  EXPECT_EQ(ClientCashForm->Values[0]->font().pointSize(), 31);
  EXPECT_EQ(ClientCashForm->Values[0]->palette().color(QPalette::WindowText), QColor(Qt::yellow));
  EXPECT_EQ(ClientCashForm->pnlWeiXin->geometry(), QRect(700, 500, 210, 230));
}

}  // namespace
