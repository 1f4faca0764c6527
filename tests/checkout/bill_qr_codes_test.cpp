// The bill's QR codes: the member pay code filled and drawn by the pay
// library for the second screen, and the HouMi order code signed, shortened
// through a local short-address peer and drawn.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <mutex>
#include <thread>

#include "checkout/cash_assist_behavior.h"
#include "checkout/client_cash_screen.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/ini_file.h"
#include "reportengine/qr_code_image.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {


// Takes the place of the second screen and records each picture and file path it is handed, in the
// order of the calls.
class TScreen : public TClientCashScreen {
 public:
  void ShowQRCode(const QImage& aBitmap, const QString& aPngFilePath) override {
    Shown.push_back(aBitmap);
    Paths << aPngFilePath;
  }
  std::vector<QImage> Shown;
  QStringList Paths;
};

// Runs the pay code from the bill to the second screen. The screen is found through the module
// registry and the pay library through a replaceable source, so a test can take either away.
class PayCode : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleRegistry().Refill<TClientCashScreenWindow>().Current = [&] { return &screen; };
    // The placeholders are in mixed case on purpose; the library fills them regardless of case.
    ShopParameter.WeChatClientPayScanQRCodeURI = Q("[BASEURI]/pay?shop=[shopid]&order=[OrderID]&money=[money]&crm=[CrmID]");
    ShopParameter.WeChatBaseURI = Q("https://wx.test");
    ShopParameter.WeChatCRMID = Q("crm7");
    bill.Goods({"G1", "95"});
    bill.Goods({"G2", "30.5"});
  }
  // The registry entry points at this fixture's screen, and the library source and the unsaved
  // order id are static too. All three would reach into the next test if they stayed.
  void TearDown() override {
    ModuleRegistry().Empty<TClientCashScreenWindow>();
    SetWexoPayLibrarySource(nullptr);
    TCashAssistBehavior::ClearUnsavedOrderID();
  }
  // The URL the built-in library drew, read back by drawing it again.
  void ExpectShown(const QString& url) {
    // Drawing the same address twice gives equal pictures, so comparing with a fresh drawing
    // checks the address without decoding the code. A failed ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(screen.Shown.size(), 1u);
    EXPECT_EQ(screen.Shown[0], QRCodeImage(url));
    // The picture is handed over in memory; the single path beside it is empty.
    EXPECT_EQ(screen.Paths, QStringList({QString()}));
    // Emptied so that the next code in the same test is again the only one.
    screen.Shown.clear();
    screen.Paths.clear();
  }
  TBillFixture bill;
  TScreen screen;
};

// The money is the sum of the lines, 95 + 30.5, written as 125.5 without a padding zero. A bill
// that already has a number uses it as the order id, and no unsaved id is kept.
TEST_F(PayCode, FilledWithTheBillAndShownOnTheSecondScreen) {
  bill.Reception({"001-000123"});
  bill.Line({"L1", "G1"});
  bill.Line({"L2", "G2"});
  bill.Recalc();
  TDialogAnswerer noBoxes;
  bill.Bill().Assist().CreateQRCode();
  ExpectShown(Q("https://wx.test/pay?shop=001&order=001-000123&money=125.5&crm=crm7"));
  EXPECT_TRUE(TCashAssistBehavior::UnsavedOrderID().isEmpty());
}

// A number starting with 新增 marks an unsaved bill, which gets "new" and the clock's digits
// instead: 12:00:00 on 2024-05-01 gives new20240501120000. Seven seconds later a new id is made,
// and the latest one is the one remembered.
TEST_F(PayCode, AnUnsavedBillGetsAFreshOrderIdAndABillWithoutLinesPaysZero) {
  bill.Reception({"新增1"});
  TDialogAnswerer noBoxes;
  bill.Bill().Assist().CreateQRCode();
  ExpectShown(Q("https://wx.test/pay?shop=001&order=new20240501120000&money=0&crm=crm7"));
  bill.SetNow("2024-05-01 12:00:07");
  bill.Bill().Assist().CreateQRCode();
  ExpectShown(Q("https://wx.test/pay?shop=001&order=new20240501120007&money=0&crm=crm7"));
  EXPECT_EQ(TCashAssistBehavior::UnsavedOrderID(), Q("new20240501120007"));
}

TEST_F(PayCode, MissingTemplateOrLibraryIsToldAndShowsNothing) {
  bill.Reception({"001-000123"});
  {
    ShopParameter.WeChatClientPayScanQRCodeURI.clear();
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    bill.Bill().Assist().CreateQRCode();
    EXPECT_EQ(answerer.Last().text, Q("参数 WeChatClientPayScanQRCodeURI 未设置,请检查"));
    EXPECT_EQ(answerer.Last().caption, AppCaption);
    EXPECT_EQ(answerer.Last().flags, MB::OK | MB::ICONINFORMATION);
  }
  {
    // With a template in place again, the library is the only thing left to be missing.
    ShopParameter.WeChatClientPayScanQRCodeURI = Q("[BASEURI]/pay");
    // A source that returns a null pointer stands for a library file that is not there.
    SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    bill.Bill().Assist().CreateQRCode();
    EXPECT_EQ(answerer.Last().text, Q("DLL文件:[WexoPayLocal.dll]不存在"));
  }
  EXPECT_TRUE(screen.Shown.empty());
}

// A missing export is skipped: without the filling the template itself is
// drawn, without the drawing an empty picture goes to the screen.
TEST_F(PayCode, MissingExportsAreSkipped) {
  // Each part takes a copy of the built-in library and clears one function pointer, which is how a
  // missing export looks to the caller.
  bill.Reception({"001-000123"});
  TDialogAnswerer noBoxes;
  SetWexoPayLibrarySource([] {
    auto lib = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
    lib->WexoPayCreateUrl = nullptr;
    return lib;
  });
  bill.Bill().Assist().CreateQRCode();
  // The placeholders are still in the address, since nothing filled them.
  ExpectShown(ShopParameter.WeChatClientPayScanQRCodeURI);
  SetWexoPayLibrarySource([] {
    auto lib = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
    lib->WexoPayCreateBitmap = nullptr;
    return lib;
  });
  bill.Bill().Assist().CreateQRCode();
  ASSERT_EQ(screen.Shown.size(), 1u);
  // The screen is still called once, with a null picture, when the drawing function is missing.
  EXPECT_TRUE(screen.Shown[0].isNull());
  // Without a second screen the code is made and goes nowhere.
  ModuleRegistry().Empty<TClientCashScreenWindow>();
  bill.Bill().Assist().CreateQRCode();
  // Still the one picture from before, so the last call reached no screen and did not fail either.
  EXPECT_EQ(screen.Shown.size(), 1u);
}

// Names and values are paired by position. In the first case [A] and [a] both become 1. In the
// last one the empty name is passed over together with its value x, so [A] still gets 1.
TEST(PayLibraryUrl, EveryPlaceholderReplacedOnceRegardlessOfCase) {
  struct {
    const char* pattern;
    QStringList names, values;
    const char* url;
  } cases[] = {
      {"[A]/[a]?x=[B]", {"[A]", "[B]"}, {"1", "2"}, "1/1?x=2"},
      {"[A][B]", {"[A]", "[B]"}, {"[B]", "v"}, "[B]v"},  // a value is not filled again
      {"[A][B]", {"[A]", "[B]"}, {"1"}, "1[B]"},         // a name without a value stays
      {"none", {"[A]"}, {"1"}, "none"},
      {"[A]", {"", "[A]"}, {"x", "1"}, "1"},
  };
  for (const auto& c : cases) {
    // An old value in the output has to be replaced, even when the pattern holds no placeholder.
    QString url = Q("stale");
    WexoPayCreateUrl(url, Q(c.pattern), c.names, c.values);
    EXPECT_EQ(url, Q(c.url)) << c.pattern;
  }
}

// ---- The HouMi order code -------------------------------------------------------

// The short-address service of the test: answers a short address for each
// long one and records what it was asked.
class TShortUrlPeer {
 public:
  // The port is bound before the thread starts, so Address() is valid as soon as the constructor
  // returns. The wait for is_running() makes sure that the server is listening before a test calls
  // it or the destructor stops it.
  TShortUrlPeer() {
    FServer.Get("/short", [this](const httplib::Request& req, httplib::Response& res) {
      // Requests are handled on the server's threads while the test reads the list from its own,
      // so both sides take the lock.
      std::lock_guard lock(FMutex);
      // Recorded before the failure check, so a refused request counts as asked too.
      FAsked << QString::fromStdString(req.get_param_value("url"));
      if (FFail) {
        res.status = 500;
        return;
      }
      res.set_content("http://s.test/k9", "text/plain");
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::yield();
  }
  // listen_after_bind() returns only after stop(), so joining first would wait forever.
  ~TShortUrlPeer() {
    FServer.stop();
    FThread.join();
  }
  // The long address is appended to this one. It must be percent-encoded there, or its own & would
  // end the url parameter and the later items would be lost.
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1/short?url=").arg(FPort); }
  QStringList Asked() {
    std::lock_guard lock(FMutex);
    return FAsked;
  }
  void Fail() { FFail = true; }

 private:
  httplib::Server FServer;
  std::thread FThread;
  int FPort = 0;
  std::mutex FMutex;
  QStringList FAsked;
  std::atomic<bool> FFail{false};
};

// Sends the order code through a real local HTTP call. The settings come from a System.ini in a
// temporary folder, so a test can change them without touching others.
class HouMiCode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything reads System.ini, and reset in TearDown before the temporary folder is
    // removed.
    SetWexoAppPath(dir.path());
    TIniFile(dir.filePath(Q("System.ini"))).WriteString(Q("HouMi"), Q("BaseURI"), Q("https://houmi.test/"));
    ShopParameter.WEXOShortURL = peer.Address();
    bill.Goods({"G1", "95"});
    bill.Reception({"001-000123"});
    bill.Line({"L1", "G1"});
    bill.Recalc();
  }
  void TearDown() override { SetWexoAppPath(QString()); }
  // The long address the peer was asked to shorten, as query items.
  QUrlQuery AskedQuery(const QString& path = Q("/hoomi/wap/order/scan")) {
    const QStringList asked = peer.Asked();
    EXPECT_FALSE(asked.isEmpty());
    // Takes the latest request, since one test asks several times. value() gives an empty string
    // when there is none, so the checks fail instead of the program stopping.
    const QUrl url(asked.value(asked.size() - 1));
    EXPECT_EQ(url.host(), Q("houmi.test"));
    EXPECT_EQ(url.path(), path);
    return QUrlQuery(url);
  }

  QTemporaryDir dir;
  TShortUrlPeer peer;
  TBillFixture bill;
};

// The level is the card type when that is a number. No member and the type VIP both give 0 and
// therefore the same signature, while 12 is passed on and changes it. The case without a member
// has to come first, because a member once added stays on the bill.
TEST_F(HouMiCode, SignedOrderAddressShortenedAndDrawn) {
  struct {
    const char* cardType;  // null: no member
    const char* ulevel;
    const char* sign;
  } cases[] = {
      {nullptr, "0", "D55EB9C145D421316D15ED38A90B1B70"},
      {"VIP", "0", "D55EB9C145D421316D15ED38A90B1B70"},
      {"12", "12", "9D017974B6B26A298E412C102B33951E"},  // sorted: 001-000123, 12, 95
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ulevel);
    if (c.cardType) {
      TMemberSpec m;
      m.CardType = c.cardType;
      bill.Member(m);
    }
    QImage image;
    TDialogAnswerer noBoxes;
    bill.Bill().Assist().GetHouMiQRCodeImage(image);
    const QUrlQuery q = AskedQuery();
    EXPECT_EQ(q.queryItemValue(Q("ulevel")), Q(c.ulevel));
    EXPECT_EQ(q.queryItemValue(Q("order_sid")), Q("001-000123"));
    EXPECT_EQ(q.queryItemValue(Q("sprice")), Q("95"));
    EXPECT_EQ(q.queryItemValue(Q("stitle")), Q("1"));
    EXPECT_EQ(q.queryItemValue(Q("remark")), Q("1"));
    EXPECT_EQ(q.queryItemValue(Q("weixin")), Q("1"));
    EXPECT_EQ(q.queryItemValue(Q("shop_id")), Q("335"));
    EXPECT_EQ(q.queryItemValue(Q("sign")), Q(c.sign));
    // The picture holds the short address the peer answered, not the long one.
    EXPECT_EQ(image, QRCodeImage(Q("http://s.test/k9")));
    EXPECT_FALSE(image.isNull());
  }
}

// The bill is the same as in the case without a member above; only the key differs, and so does
// the signature.
TEST_F(HouMiCode, TheSigningKeyComesFromTheSettings) {
  TIniFile(dir.filePath(Q("System.ini"))).WriteString(Q("HouMi"), Q("SignKey"), Q("abcdef012345"));
  QImage image;
  TDialogAnswerer noBoxes;
  bill.Bill().Assist().GetHouMiQRCodeImage(image);
  EXPECT_EQ(AskedQuery().queryItemValue(Q("sign")), Q("083281B14EBD9C30DE46571EBD249C9A"));
}

TEST_F(HouMiCode, FailedShorteningDrawsNothingAndAMissingAddressIsTold) {
  peer.Fail();
  // Starts as a real 8 x 8 picture, so a null one afterwards shows that the failed call cleared
  // it.
  QImage image(8, 8, QImage::Format_RGB32);
  {
    TDialogAnswerer noBoxes;
    bill.Bill().Assist().GetHouMiQRCodeImage(image);
  }
  EXPECT_EQ(peer.Asked().size(), 1);
  EXPECT_TRUE(image.isNull());

  TIniFile(dir.filePath(Q("System.ini"))).WriteString(Q("HouMi"), Q("BaseURI"), QString());
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK);
  bill.Bill().Assist().GetHouMiQRCodeImage(image);
  EXPECT_EQ(answerer.Last().text, Q("厚米服务地址未设置,请检查System.ini的[HouMi]BaseURI"));
  // Still the one request from before: without a base address the peer is not asked at all.
  EXPECT_EQ(peer.Asked().size(), 1);
}

}  // namespace
