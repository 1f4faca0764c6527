// The takings journal's reprints against the in-process server: bills
// stored through the server's saves, their receptions, lines and
// technicians read back through the proxies, the
// receipt through the cashier's templates with its payment rows, the print
// count from the second print on and the stored-value fallback chain; the
// shoe-bar receipt reaching the companion service.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "cards/card_dataset_fields.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/taking_report_form.h"
#include "reports/taking_reprint.h"
#include "serverlink/service_device_lists.h"
#include "tests/reports/live_checkout.h"
#include "tests/reports/report_fixture.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/companion_link.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {

using cardfields::Text;

// Every test starts from the same two stored bills: RP1, paid two ways over two receptions, and
// RP2, a member's bill paid by stored value. The receipt templates are put back in the Report
// folder before each test, so a test may delete or add templates there without affecting the next
// one.
class TakingReprint : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    // The rows below have fixed ids, so those left by an earlier test must go first. The print
    // logs are emptied whole, because the count test expects exactly 2 prints of RP1.
    Sql(Q("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'RP%'; DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID LIKE 'RP%';"
          "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'RP%'; DELETE FROM T_CONSUME WHERE F_ID LIKE 'RP%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'RP%'; DELETE FROM T_GOODS WHERE F_ID LIKE 'RP%';"
          "DELETE FROM T_ROOM WHERE F_ID = 'RPM1';"
          "DELETE FROM T_PRINTLOG; DELETE FROM T_PRINTLOGDETAIL;"));
    AddMember(Q("SVRP"), Q("300"));
    // Reception RPR1 names its room by the id RPM1, which this row turns into R101; RPR2 is given
    // R102 directly. The receipt is expected to list both as "R101 R102".
    Sql(Q("INSERT INTO T_ROOM (F_ID, F_SHOWID) VALUES ('RPM1', 'R101');"
          "INSERT INTO T_GOODS (F_ID, F_NAME) VALUES ('RPG1', '足疗'), ('RPG2', '茶水');"));
    // RP1: two receptions paid in cash and by bank card (RPL1 with its technician); RP2: a member's, by stored value.
    const TDateTime at = TDateTime::Now().IncSecond(-600);
    // The amounts must agree: 1 x 80 plus 2 x 15 makes 110, and the payments 70 and 40 make 110
    // too, the total looked for on the receipt. Ten minutes ago lies inside the span that Period()
    // searches.
    live_checkout::TBill rp1{Q("RP1"), Q("现金|银行卡"), Q(""), at};
    // Just one room is named on the bill itself, though its receptions use two. The shoe-bar slip
    // is expected to show this R101, the receipt both rooms.
    rp1.Rooms = Q("R101");
    rp1.Receptions = {{Q("RPR1"), Q("RPM1"), Q("008")}, {Q("RPR2"), Q("R102"), Q("010")}};
    rp1.Lines = {{Q("RPL1"), Q("RPR1"), Q("RPG1"), 1, 80}, {Q("RPL2"), Q("RPR2"), Q("RPG2"), 2, 15}};
    rp1.Workers = {{Q("RPW1"), Q("RPL1"), Q("RPR1"), Q("A101"), Q("H1")}};
    rp1.Payments = {{Q("现金"), 70}, {Q("银行卡"), 40}};
    live_checkout::CheckOut(rp1);
    live_checkout::TBill rp2{Q("RP2"), Q("储值卡"), Q("SVRP"), at};
    rp2.Receptions = {{Q("RPR3"), Q(""), Q("009")}};
    rp2.Lines = {{Q("RPL3"), Q("RPR3"), Q("RPG1"), 1, 50}};
    rp2.Payments = {{Q("储值卡"), 50}};
    live_checkout::CheckOut(rp2);
    // Links the archive id A101 of RP1's technician to the number 7, which the receipt prints as
    // "技师：7".
    FillTable(FModule.cdsWorkerNameList(), {{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}}, {{Q("7"), Q("A101")}});
    QDir(WexoAppPath()).mkpath(Q("Report"));
    for (const char* name : {"CheckOut.frf", "CheckOut1.frf", "ViewCard.frf"}) Template(name);
    // This template is never installed here. A copy left by an earlier run would make the
    // QFile::copy in the fallback test fail, since that does not overwrite.
    QFile::remove(Report(Q("CheckOut储值卡.frf")));
  }
  static QString Report(const QString& aName) { return WexoAppPath() + Q("Report/") + aName; }
  // QFile::copy refuses an existing target, hence the removal first. A failed assertion leaves
  // just this helper; SetUp runs on, and gtest then skips the test body.
  static void Template(const char* aName) {
    QFile::remove(Report(Q(aName)));
    ASSERT_TRUE(QFile::copy(TestReportDir() + u'/' + Q(aName), Report(Q(aName)))) << aName;
  }
  // The first wait lets the form's opening read finish, as a search started during it does
  // nothing. The second wait is for the search itself, so callers can locate bills at once.
  static void Period(TTakingReporTForm& aForm) {
    aForm.WaitForLoad();
    aForm.dbdtehStart->setDateTime(QDateTime::currentDateTime().addDays(-1));
    aForm.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(60));
    aForm.SearchCheckOut();
    aForm.WaitForLoad();
  }
  // Joins the texts of all pages, so a check does not depend on where the page breaks fall.
  static QString Pages(TReport& aReport) {
    QStringList all;
    const TPreparedReport& p = aReport.Prepare();
    for (int i = 0; i < p.PageCount(); ++i) all += p.PageTexts(i);
    return all.join(u'\n');
  }
};

// A bill paid in cash and by bank card: two payment rows with their amounts,
// its receptions' lines and technician, its rooms once each, the reprint
// mark; the first print leaves "PrintCount" as designed, the second shows
// "第2次打印" in the preview.
TEST_F(TakingReprint, ReceiptOfABillPaidTwoWaysCountedFromTheSecondPrint) {
  ShopParameter.IsUseReportPrintCount = true;
  TTakingReporTForm form;
  Period(form);
  EXPECT_TRUE(form.miReprintCheckOut->isEnabled());
  EXPECT_FALSE(form.miViewCardPrint->isVisible());
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("RP1"))));
  {
    // This direct call counts as RP1's first print, and the menu action further down as its
    // second. Without it the preview would have no "第2次打印" to show.
    TReport report;
    TCheckOutReprintData data;
    EXPECT_EQ(QFileInfo(PrepareCheckOutReprint(report, data, *form.cdsCheckOut(), false)).fileName(), Q("CheckOut.frf"));
    std::vector<std::pair<QString, Currency>> rows;
    for (data.Payments.First(); !data.Payments.Eof(); data.Payments.Next())
      rows.emplace_back(data.Payments.FieldByName(Q("F_TYPE"))->AsString(),
                        data.Payments.FieldByName(Q("F_GATHERING"))->AsCurrency());
    // The comparison includes the order: the rows must come as the payments were stored, cash
    // before bank card.
    EXPECT_EQ(rows, (std::vector<std::pair<QString, Currency>>{{Q("现金"), Currency(70)}, {Q("银行卡"), Currency(40)}}));
    EXPECT_EQ(data.Consume.RecordCount(), 2);
    EXPECT_EQ(data.Receive.RecordCount(), 2);
    const QString page = Pages(report);
    // "储值卡：0.00" checks that a pay type the bill did not use is still printed, with a zero amount.
    for (const char* s : {"单号：RP1", "足疗", "茶水", "技师：7", "R101 R102", "008 010", "现金：70.00", "银行卡：40.00", "储值卡：0.00",
                          "110.00", "*"})
      EXPECT_TRUE(page.contains(Q(s))) << s << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(Q("次打印"))) << page.toStdString();
  }
  QString preview;
  {
    // The watch has to exist before the action is triggered, because the preview is modal and
    // trigger() returns only once it is closed. The page text is therefore copied out while the
    // window is open.
    TModalWatch<TReportPreviewForm> watch([&](TReportPreviewForm* p) {
      preview = p->Preview()->Report()->Prepared()->PageTexts(0).join(u'\n');
      p->resize(420, 640);
      EXPECT_FALSE(SaveScreenshot(p, Q("taking_reprint_preview")).isEmpty());
    });
    form.miReprintCheckOut->trigger();
  }
  EXPECT_TRUE(preview.contains(Q("第2次打印"))) << preview.toStdString();
  EXPECT_EQ(One(Q("SELECT F_COUNT FROM T_PRINTLOG WHERE F_PRINTTYPE = 'CheckOutID' AND F_KEYID = 'RP1'")).toInt(), 2);
}

// A stored-value bill: CheckOut1.frf, else CheckOut储值卡.frf, else
// CheckOut.frf; its visual-card receipt ViewCard.frf, which a bill paid
// otherwise has not.
TEST_F(TakingReprint, StoredValueTemplatesFallBackInTurn) {
  ShopParameter.IsUseViewCard = true;
  TTakingReporTForm form;
  Period(form);
  EXPECT_TRUE(form.miViewCardPrint->isVisible());
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("RP2"))));
  // Prepares the selected bill afresh and returns the bare name of the template used, so each call
  // sees the Report folder as it is at that moment. An empty name means no template, and then
  // there are no pages to check.
  auto chosen = [&](bool aViewCard) {
    TReport report;
    TCheckOutReprintData data;
    const QString file = QFileInfo(PrepareCheckOutReprint(report, data, *form.cdsCheckOut(), aViewCard)).fileName();
    if (!file.isEmpty()) { EXPECT_TRUE(Pages(report).contains(Q("RP2"))); }
    return file;
  };
  {  // the member and the goods of the member's timed items
    // The timed item stores just the goods id RPG1; its name 足疗 has to come from the shared goods
    // list, which is swapped for a one-row list during this block.
    Sql(Q("DELETE FROM T_MEMBERBYTIME WHERE F_ID = 'RPT1';"
          "INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES ('RPT1', 'SVRP', 'RPG1', 4)"));
    TClientDataSet rows;
    FillTable(&rows, {{"F_ID", ftWideString}, {"F_NAME", ftWideString}}, {{Q("RPG1"), Q("足疗")}});
    TClientDataSet* goods = FModule.cdsVGoods();
    // Keeps the shared list's contents for the restore at the end of the block. Null records that
    // it was closed, and it is then left closed.
    const Variant shared = goods->Active() ? goods->Data() : Variant::Null();
    goods->Close();
    goods->SetData(rows.Data());
    TReport report;
    TCheckOutReprintData data;
    PrepareCheckOutReprint(report, data, *form.cdsCheckOut(), false);
    EXPECT_EQ(Text(&data.Client, "F_ID"), Q("SVRP"));
    EXPECT_EQ(Text(&data.MemberByTime, "F_GoodsName"), Q("足疗"));
    EXPECT_EQ(Text(&data.Receive, "F_HANDBRANDID"), Q("009"));
    goods->Close();
    if (!shared.isNull()) goods->SetData(shared);
  }
  EXPECT_EQ(chosen(false), Q("CheckOut1.frf"));
  QFile::remove(Report(Q("CheckOut1.frf")));
  // The copy has the same content as CheckOut.frf, so the file name alone tells which template was
  // chosen.
  ASSERT_TRUE(QFile::copy(Report(Q("CheckOut.frf")), Report(Q("CheckOut储值卡.frf"))));
  EXPECT_EQ(chosen(false), Q("CheckOut储值卡.frf"));
  QFile::remove(Report(Q("CheckOut储值卡.frf")));
  EXPECT_EQ(chosen(false), Q("CheckOut.frf"));
  EXPECT_EQ(chosen(true), Q("ViewCard.frf"));
  // With Shift held the receipt opens in the designer; the visual-card one is previewed still.
  for (const bool viewCard : {false, true}) {
    QString opened;
    // Both windows are watched, so whichever opens is closed again and leaves its name in the
    // text, which starts empty in each round.
    TModalWatch<TReportDesignerForm> designer([&](TReportDesignerForm*) { opened = Q("designer"); });
    TModalWatch<TReportPreviewForm> preview([&](TReportPreviewForm*) { opened = Q("preview"); });
    ReprintCheckOut(&form, *form.cdsCheckOut(), viewCard, true);
    EXPECT_EQ(opened, viewCard ? Q("preview") : Q("designer"));
  }
  // RP1 has no stored-value payment, so the action must end in this one message. The answer is
  // queued beforehand because the message box blocks trigger().
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("RP1"))));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.miViewCardPrint->trigger();
  EXPECT_EQ(answers.Texts(), QStringList{Q("该结账单没有可视卡补打的报表模板(只有储值卡结账单可以补打可视卡)!")});
}

// "鞋吧结账单补打": the bill's receipt by the shoe-bar print rule, an empty
// hand tag sent as "无手牌号".
TEST_F(TakingReprint, ShoeBarReceiptReachesTheCompanionService) {
  // The print rule below names its printer by number: "3" in F_PRINTERS matches F_AUTOID 3, so the
  // slip must go to 吧台打印机.
  FillTable(ServicePrinterList, {{"F_AUTOID", ftInteger}, {"F_PRINTERNAME", ftString}}, {{3, Q("吧台打印机")}});
  FillTable(ServicePrinterSetUpList,
            {{"F_TYPE", ftString, 40}, {"F_GOODSTYPE1ID", ftString}, {"F_ROOMTYPEID", ftString}, {"F_ROOMAREA", ftString},
             {"F_PRINTERS", ftString}, {"F_AMOUNT", ftInteger}},
            {{Q("鞋吧结账单"), Q(""), Q(""), Q(""), Q("3"), 1}});
  TCompanionPeer peer;
  TCompanionLink link;
  link.Link(peer);
  TTakingReporTForm form;
  Period(form);
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("RP1"))));
  form.miShoesReprint->trigger();
  TWexoServiceData sent;
  // The slip arrives some time after the trigger, so the received lines are searched repeatedly.
  // Lines with other commands are passed over, and the match is copied out because the decoded
  // value lives only inside the loop.
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] {
    for (const QString& line : peer.PayloadLines())
      if (const TWexoServiceData d = TWexoService::DecWexoServiceData(line);
          d.Command == TWexoServiceCommand::WexoServiceCommandCheckOut) {
        sent = d;
        return true;
      }
    return false;
  }));
  EXPECT_EQ(sent.Printer, Q("吧台打印机"));
  // Decoding takes two steps: the outer message gives the command and printer, and its content is
  // decoded again into the slip.
  const TSevicePrintCheckOutData slip = TWexoService::DecCheckOut(sent.Content);
  EXPECT_EQ(slip.CheckOutID, Q("RP1"));
  EXPECT_EQ(slip.RoomID, Q("R101"));
  // The tags 008 and 010 belong to RP1's receptions. The bill is set up with none of its own, so
  // the slip carries the wording for an empty tag.
  EXPECT_EQ(slip.HandBrandID, Q("无手牌号"));
  // Both lists are shared beyond this test; closing them keeps its printer and rule from reaching
  // later ones.
  for (TClientDataSet* ds : {ServicePrinterList, ServicePrinterSetUpList}) ds->Close();
}

}  // namespace
