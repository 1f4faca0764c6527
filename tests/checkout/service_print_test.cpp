// The service prints of a save: tea and spice slips for the quantities a
// save adds, the call bell, satisfaction cards for changed technicians
// (the server's data of the row) and the shoe-bar receipt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_messages.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/test_paths.h"

namespace {


// Replaces the outlets of the service prints with recorders that turn each call into one line of
// text in Sent, so a test can compare a whole print run with a list. SetUp builds a bill whose
// rows count as already saved; a test then edits rows, calls a print method, and expects output
// only for what the edits changed. The print methods work from the datasets' change logs, so the
// merge in SetUp has to come before the edits. The sink, the print output and the shoe-bar option
// are static state of TCashPrintBehavior and outlive a test unless they are put back.
class ServicePrint : public TCheckoutServerSuite {
 protected:
  void SetUp() override {
    TServicePrintSink sink;
    sink.PlayVoice = [this](const QString& format, const QString& room, const QString& goods) {
      Sent << Q("voice|") + format + u'|' + room + u'|' + goods;
    };
    sink.SendMsgToPrint = [this](const QString& type, const QString& content, const QString& goods, const QString& room) {
      // Tea and spice slips arrive as different XML forms, so the type decides which decoder is
      // used. Decoding here also shows that the content can be read back at the receiving end.
      if (type == u"茶水") {
        const TTeaPrint t = TWexoService::DecTeaPrintXMLStr(content);
        Sent << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(type, t.RoomID, t.HandBrandID, t.GoodsName).arg(t.Amount).arg(goods, room);
      } else {
        const TConsumeSpicePrint p = TWexoService::DecConsumeSpicePrintXMLStr(content);
        Sent << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(type, p.RoomID, p.HandBrandID, p.GoodsName).arg(p.Amount).arg(p.WorkerID);
      }
    };
    sink.SendXunLingRemindData = [this](const QString& room, const QString& name, const QString& value, int cancel) {
      Sent << QStringLiteral("bell|%1|%2|%3|%4").arg(room, name, value).arg(cancel);
    };
    sink.SendSatisfyToService = [this](const QString& room, const QString& cw, const QString& worker,
                                       const QString& goods, const QString& tag, const QString& kind) {
      Sent << QStringList{Q("card"), room, cw, worker, goods, tag, kind}.join(u'|');
    };
    TCashPrintBehavior::SetServicePrintSink(sink);
    TCdsDSSM& m = bill.Module();
    SpeakOption.TeaAworkToSpeak = Q("送茶");
    // The list is matched by whole entries: goods type TEA is on it, while type 1 is not, although
    // it is part of the entry 10.
    ShopParameter.ChargeTeaPrintGoodsTypeIDs = Q("TEA,10");
    ShopParameter.ChargeConsumeSpicePrintGoodsTypeIDs = Q("SP");
    bill.Goods({"T1", "10", "产品", "TEA"});
    bill.Goods({"T2", "10", "产品", "1"});  // "1" is not the listed "10"
    bill.Goods({"F1", "50", "服务项目", "C1"});
    bill.Goods({"S1", "20", "产品", "SP"});
    bill.Row(m.cdsHandBrand(), {{"F_ID", "H1"}, {"F_SHOWID", "A08"}});
    bill.Reception({"R1", "R101", "H1"});
    // The edit below acts on the current row, so the reception must be found first; a failed
    // search ends SetUp here.
    ASSERT_TRUE(bill.Bill().cdsReceive->Locate(Q("F_ID"), Variant(Q("R1"))));
    bill.Bill().cdsReceive->Edit();
    // The shown room number 305 differs from the room id R101, which makes visible which of the
    // two an outlet receives.
    bill.Bill().cdsReceive->FieldByName(Q("F_ROOMSHOWID"))->SetAsString(Q("305"));
    bill.Bill().cdsReceive->Post();
    bill.Line({"L1", "T1", nullptr, "2"});
    bill.Line({"L2", "T1", nullptr, "3"});
    bill.Line({"L3", "F1"});
    bill.Line({"L4", "S1", nullptr, "1"});
    bill.Worker({"W1", "L4", "A8"});
    bill.Bill().cdsConsumeWorker->Edit();
    // The shown number 8 differs from the worker id A8; the spice slip is expected to carry the
    // shown one.
    bill.Bill().cdsConsumeWorker->FieldByName(Q("F_SHOWWORKERID"))->SetAsString(Q("8"));
    bill.Bill().cdsConsumeWorker->Post();
    // Merging makes the rows above the saved state. Without it every line would still be an
    // insert, and its full quantity would be printed as added.
    for (TClientDataSet* ds : {bill.Bill().cdsReceive, bill.Bill().cdsConsume, bill.Bill().cdsConsumeWorker}) ds->MergeChangeLog();  // saved
  }
  // The sink's lambdas capture this fixture, so they must be removed before it is destroyed.
  void TearDown() override {
    TCashPrintBehavior::SetServicePrintSink({});
    ModuleRegistry().Empty<TCheckoutMessageOutlets>();
  }

 public:  // the cases' steps reach them through the fixture
  // Posts the new value so that it enters the change log. A failed ASSERT leaves only this helper,
  // not the calling test, though the test is still marked as failed.
  void SetLine(const char* id, const char* field, const Variant& value) {
    TClientDataSet* lines = bill.Bill().cdsConsume;
    ASSERT_TRUE(lines->Locate(Q("F_ID"), Variant(Q(id))));
    lines->Edit();
    lines->FieldByName(Q(field))->SetAsVariant(value);
    lines->Post();
  }

  TBillFixture bill;
  QStringList Sent;
};

TEST_F(ServicePrint, TeaSlipsForTheQuantityASaveAdds) {
  struct {
    const char* Name;
    // The steps get the fixture as a parameter because their lambdas capture nothing; they are not
    // members, which is why SetLine and the bill are public.
    std::function<void(ServicePrint&)> Change;
    // Only the growth is printed: 2 to 3 gives a slip for 1, and 3 to 2 gives nothing, not even
    // the bell. A line that turns into tea counts in full, here 2. An added line that is not tea
    // rings the bell without a slip.
    QStringList Expected;
  } cases[] = {
      {"amount 2 to 3", [](ServicePrint& t) { t.SetLine("L1", "F_AMOUNT", Money("3")); },
       {Q("voice|送茶|305|T1"), Q("茶水|305|H1|T1|1|T1|R101"), Q("bell|R101|送茶水|F|0")}},
      {"amount 3 to 2", [](ServicePrint& t) { t.SetLine("L2", "F_AMOUNT", Money("2")); }, {}},
      {"a new line that is not tea", [](ServicePrint& t) { t.bill.Line({"L5", "F1"}); }, {Q("bell|R101|送茶水|F|0")}},
      {"goods changed to tea", [](ServicePrint& t) {
         t.SetLine("L3", "F_GOODSID", Q("T1"));
         t.SetLine("L3", "F_AMOUNT", Money("2"));
       },
       {Q("voice|送茶|305|T1"), Q("茶水|305|H1|T1|2|T1|R101"), Q("bell|R101|送茶水|F|0")}},
      {"a class whose id is a part of a listed one", [](ServicePrint& t) { t.bill.Line({"L5", "T2"}); },
       {Q("bell|R101|送茶水|F|0")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change(*this);
    Sent.clear();
    bill.Bill().Print().PrintChargeTea();
    EXPECT_EQ(Sent, c.Expected);
    // Takes the edits back to the merged state, so each case starts from the same saved lines.
    bill.Bill().cdsConsume->CancelUpdates();
  }
}

TEST_F(ServicePrint, SpiceSlipsNameTheTechnicianAndNoBellRings) {
  // Going from 1 to 3 gives a slip for 2. The new tea line L5 is not of type SP and adds nothing
  // here. The slip carries the shown hand brand A08, where the tea slips have the id H1.
  SetLine("L4", "F_AMOUNT", Money("3"));
  bill.Line({"L5", "T1"});
  bill.Bill().Print().PrintChargeConsumeSpice();
  EXPECT_EQ(Sent, QStringList{Q("药水|305|A08|S1|2|8")});
}

TEST_F(ServicePrint, SatisfactionCardsOnlyForChangedTechnicians) {
  // The card's room, goods and hand brand come from these server rows: the local line uses goods
  // F1, yet the card names 足浴. The deletes come first so that rows left by an earlier run do not
  // collide with the inserts.
  Sql(Q("DELETE FROM T_CONSUMEWORKER WHERE F_ID IN ('SW1', 'SW2');"
        "DELETE FROM T_CONSUME WHERE F_ID = 'SL1'; DELETE FROM T_RECEIVE WHERE F_ID = 'SR1';"
        "DELETE FROM T_GOODS WHERE F_ID = 'SG1'; DELETE FROM T_HANDBRAND WHERE F_ID = 'SH1';"
        "INSERT INTO T_GOODS (F_ID, F_NAME) VALUES ('SG1', '足浴');"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID) VALUES ('SH1', 'A08', '001');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID) VALUES ('SR1', '001', 'R101', 'SH1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('SL1', 'SR1', 'SG1');"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED) VALUES "
        "('SW1', 'SL1', 'H1', 'A12', 1), ('SW2', 'SL1', 'H1', 'A8', 0)"));
  TCdsDSSM& m = bill.Module();
  // These two rows translate ids for the card: room R101 to 305 and technician A12 to 0012.
  bill.Row(m.cdsRoom(), {{"F_ID", "R101"}, {"F_SHOWID", "305"}});
  bill.Row(m.cdsWorkerNameList(), {{"F_ARCHIVESID", "A12"}, {"F_ID", "0012"}});
  bill.Line({"SL1", "F1"});
  bill.Worker({"SW1", "SL1", "A8"});
  bill.Worker({"SW2", "SL1", "A8"});
  // Both technicians are saved as A8 at this point, so only the two edits below count as changes.
  bill.Bill().cdsConsume->MergeChangeLog();
  bill.Bill().cdsConsumeWorker->MergeChangeLog();
  // The ASSERT needs a function returning void, which this lambda is.
  auto set = [&](const char* row, const char* field, const Variant& v) {
    ASSERT_TRUE(bill.Bill().cdsConsumeWorker->Locate(Q("F_ID"), Variant(Q(row))));
    bill.Bill().cdsConsumeWorker->Edit();
    bill.Bill().cdsConsumeWorker->FieldByName(Q(field))->SetAsVariant(v);
    bill.Bill().cdsConsumeWorker->Post();
  };
  set("SW1", "F_WORKERID", Q("A12"));
  set("SW2", "F_ISNAMED", 1);  // the same technician: no card

  bill.Bill().Print().PrintSatisfyCard();  // cards are off
  EXPECT_TRUE(Sent.isEmpty());
  ShopParameter.IsUseSatisfyCard = 1;
  bill.Bill().Print().PrintSatisfyCard();
  // SW1 went from A8 to A12 and gets the one card. Its last part is 点钟 because the server row has
  // F_ISNAMED set to 1.
  EXPECT_EQ(Sent, QStringList{Q("card|305|SW1|0012|足浴|A08|点钟")});
}

TEST_F(ServicePrint, ShoeBarReceiptOnlyWhenSwitchedOn) {
  const QString folder = Server().Folder();
  QDir(folder).mkpath(Q("Report"));
  // QFile::copy does not overwrite, so an older template has to go first.
  QFile::remove(folder + Q("/Report/ServicePrintCheckOutData.fr3"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/ServicePrintCheckOutData.fr3"), folder + Q("/Report/ServicePrintCheckOutData.fr3")));
  QStringList printed;
  // Records the texts of the first page and the number of copies. The lambda holds a reference to
  // the local list, so it is taken out again before the test ends.
  TCashPrintBehavior::SetPrintOutput([&](TReport& r, int copies, bool) {
    r.Prepare();
    printed << r.Prepared()->PageTexts(0).join(u'/') + QStringLiteral("|%1").arg(copies);
  });
  TIniFile ini(folder + Q("/System.ini"));
  // Without the key the option falls back to off, and reading it writes that default of 0 into the
  // file, as checked below.
  ini.DeleteKey(Q("Option"), Q("IsShoesPrintCheckout"));
  TCashPrintBehavior::ResetShoesPrintOption();
  TCashPrintBehavior::PrintShoesCheckout(Q("C1"), Q("305"), Q("A08"));
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(ini.ReadString(Q("Option"), Q("IsShoesPrintCheckout"), Q("<none>")), Q("0"));

  ini.WriteBool(Q("Option"), Q("IsShoesPrintCheckout"), true);
  // The option was cached as off by the first call, so the new value in the file has no effect
  // until the reset.
  TCashPrintBehavior::PrintShoesCheckout(Q("C1"), Q("305"), Q("A08"));  // read once per run
  EXPECT_TRUE(printed.isEmpty());
  TCashPrintBehavior::ResetShoesPrintOption();
  TCashPrintBehavior::PrintShoesCheckout(Q("C1"), Q("305"), Q("A08"));
  // The checkout's companion-service step prints it the same way.
  ModuleRegistry().Refill<TCheckoutMessageOutlets>() = DefaultCheckoutMessageOutlets();
  bill.CheckOut();
  bill.Bill().cdsCheckOut->Edit();
  // A different id tells this receipt apart from the one printed directly for C1.
  bill.Bill().cdsCheckOut->FieldByName(Q("F_ID"))->SetAsString(Q("C2"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Assist().SendCheckOutDataToWexoSevice();
  TCashPrintBehavior::SetPrintOutput({});
  // An ASSERT, because the checks below index into the list.
  ASSERT_EQ(printed.size(), 2);
  EXPECT_TRUE(printed[0].contains(Q("结账单号：C1/房间：305/手牌：A08"))) << printed[0].toStdString();
  EXPECT_TRUE(printed[0].endsWith(Q("|1")));
  EXPECT_TRUE(printed[1].contains(Q("结账单号：C2/房间：305/"))) << printed[1].toStdString();
  // Drops the cached "on", so a later test reads the option afresh.
  TCashPrintBehavior::ResetShoesPrintOption();
}

}  // namespace
