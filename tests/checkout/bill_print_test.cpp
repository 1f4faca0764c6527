// The checkout bill print through the shipped templates: the preview row of
// a bill not checked out, the template of the pay kind, the print count
// from the server, the split reception's lines left off and the printer
// set back; checked on the prepared report and on the PDF's text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <memory>

#include "appserver/database.h"
#include "checkout/bill_session.h"
#include "checkout/cash_print_behavior.h"
#include "foundation/system_parameter.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {


// Runs the external pdftotext program, where "-" as the target sends the text to standard output
// instead of a file. The program must be on the path. If it does not finish within 30 seconds the
// check fails but the test goes on, with whatever text had arrived.
QString PdfText(const QString& path) {
  QProcess p;
  p.start(Q("pdftotext"), {path, Q("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// What left the program: the prepared report, its file, printer, copies.
struct TOutput {
  // Shared with the report, so the pages can still be read after the output hook has returned and
  // the report itself is gone.
  std::shared_ptr<const TPreparedReport> Prepared;
  QString File, Printer;
  int Copies = 0;
  bool Preview = false;
  // Puts the texts of all pages into one list, empty when nothing was prepared. Tests call
  // contains() on it, which matches a whole item: "银行卡" does not match "银行卡：30.00".
  QStringList Texts() const {
    QStringList all;
    if (Prepared)
      for (int p = 0; p < Prepared->PageCount(); ++p) all += Prepared->PageTexts(p);
    return all;
  }
};

// Prints through the real templates and the suite's server, with both output hooks replaced so
// that each report lands in Out instead of a window or printer. SetUp builds a bill of 110 over
// two receptions: L1 at 30 and L2 at 2 x 25 on R1, L3 at 30 on R2.
class BillPrint : public TCheckoutServerSuite {
 protected:
  void SetUp() override {
    // The counts live in the server's database and outlast a test; a row left for C1 would make
    // the next first print look like a later one.
    Sql(Q("DELETE FROM T_PRINTLOG; DELETE FROM T_PRINTLOGDETAIL"));
    Folder = Server().Folder();
    QDir(Folder).mkpath(Q("Report"));
    // The presence of a kind's template decides which file is chosen, so copies made by an earlier
    // test have to go.
    for (const char* kind : {"银行卡", "储值卡", "现金"}) QFile::remove(File(Q("CheckOut") + Q(kind) + Q(".frf")));
    for (const char* name : {"CheckOut.frf", "CheckOut1.frf", "ViewCard.frf"}) {
      // QFile::copy does not overwrite, so the old file is removed first; otherwise a template
      // altered by an earlier test would stay in use.
      QFile::remove(File(name));
      ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/") + Q(name), File(name))) << name;
    }
    // A preview is kept with 0 copies, a real print with the number asked for.
    TCashPrintBehavior::SetPreviewOutput([this](TReport& r) { Keep(r, 0, true); });
    TCashPrintBehavior::SetPrintOutput([this](TReport& r, int copies, bool) { Keep(r, copies, false); });
    // The first function lists the installed printers, the second names the default. Positions
    // matter to the printer test: P1 is 0, 收银打印机 is 1 and 卡机 is 2.
    TPrinterSelection::SetPrinterSource([] { return QStringList{Q("P1"), Q("收银打印机"), Q("卡机")}; },
                                        [] { return Q("P1"); });
    LoginUserName = Q("小王");
    TCdsDSSM& m = bill.Module();
    {  // the checkout row as the cashier window's has it, with its operator
      // The dataset is closed before its columns are redefined, and CreateDataSet opens it again
      // without rows. A test that wants a checked-out bill calls CheckOut() afterwards; the
      // preview test leaves it empty.
      TClientDataSet* c = bill.Bill().cdsCheckOut;
      c->Close();
      c->FieldDefs().Clear();
      for (const char* f : {"F_ID", "F_TYPE", "F_USERID", "F_SHOPID", "F_RECEIVEID"}) c->FieldDefs().Add(Q(f), ftWideString, 50);
      for (const char* f : {"F_CONSUME", "F_REBATEMONEY", "F_GATHERINGSUM", "F_GATHERING", "F_EARNEST", "F_TICKET",
                            "F_ODDMENT", "F_REBATE"})
        c->FieldDefs().Add(Q(f), ftCurrency);
      c->FieldDefs().Add(Q("F_DATETIME"), ftDateTime);
      c->CreateDataSet();
    }
    // R1 comes first because lines that name no reception go to the first one. Only L3 names R2,
    // which the split test relies on.
    bill.Reception({"R1", "R101"});
    bill.Reception({"R2", "R102"});
    bill.Goods({"G1", "30"});
    bill.Goods({"G2", "25"});
    bill.Line({"L1", "G1"});
    bill.Line({"L2", "G2", nullptr, "2"});
    bill.Line({"L3", "G1", nullptr, "1", "R2"});
    // The fixture's specs have no goods name, so the names are written into the lines here. Each
    // line gets its own, which lets a test tell from the printed text which lines are there.
    for (const auto& [line, name] : {std::pair{"L1", "足疗"}, {"L2", "茶水"}, {"L3", "修脚"}}) {
      ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q(line))));
      bill.Bill().cdsConsume->Edit();
      bill.Bill().cdsConsume->FieldByName(Q("F_GoodsName"))->SetAsString(Q(name));
      bill.Bill().cdsConsume->Post();
    }
    // Links the worker id A8 to the number 8: L1's technician is entered as A8 and the bill prints
    // "技师：8".
    bill.Row(m.cdsWorkerNameList(), {{"F_ARCHIVESID", "A8"}, {"F_ID", "8"}, {"F_SHOPID", "001"}});
    bill.Worker({"W1", "L1", "A8"});
  }
  // The hooks are static and capture this fixture, so they must be cleared before it is destroyed.
  void TearDown() override {
    TCashPrintBehavior::SetPreviewOutput({});
    TCashPrintBehavior::SetPrintOutput({});
    TCashPrintBehavior::SetCloseViewCardCom({});
    TPrinterSelection::SetPrinterSource({}, {});
  }

  QString File(const QString& name) const { return Folder + Q("/Report/") + name; }
  QString File(const char* name) const { return File(Q(name)); }
  // Stands in for the preview window and the printer. Prepare() has to run before the prepared
  // pages are taken. Only a real print writes the PDF, always to the same file, so Pdf holds the
  // last real print even when a preview came after it.
  void Keep(TReport& r, int copies, bool preview) {
    TOutput o;
    r.Prepare();
    o.Prepared = r.PreparedShared();
    o.File = QFileInfo(r.FileName()).fileName();
    o.Printer = r.PrinterName;
    o.Copies = copies;
    o.Preview = preview;
    if (!preview) {
      Pdf = Folder + Q("/bill.pdf");
      r.ExportPdf(Pdf);
    }
    Out.push_back(o);
  }
  void Printers(const char* checkout, const char* viewCard) {
    TIniFile ini(Folder + Q("/System.ini"));
    ini.WriteString(Q("Printer"), Q("CheckOut"), Q(checkout));
    ini.WriteString(Q("Printer"), Q("ViewCard"), Q(viewCard));
  }
  // Replaces the bill's payments. The values of a row follow the column order given here: id,
  // checkout id, pay type, amount.
  void Payments(std::initializer_list<std::vector<Variant>> rows) {
    FillTable(bill.Bill().cdsCheckoutPayment,
              {{"F_ID", ftWideString}, {"F_CHECKOUTID", ftWideString}, {"F_TYPE", ftWideString}, {"F_GATHERING", ftCurrency}},
              rows);
  }
  // Reads the count straight from the server's database, not through the bill. No row counts as 0,
  // so a print that was never logged and a count of zero look the same.
  static int Prints(const char* id) {
    QSqlQuery q = Server().Server().Database().Prepare(
        Q("SELECT F_COUNT FROM T_PRINTLOG WHERE F_PRINTTYPE = 'CheckOutID' AND F_KEYID = '") + Q(id) + Q("'"));
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : 0;
  }

  TDialogAnswerer answerer;
  TBillFixture bill;
  QString Folder, Pdf;
  std::vector<TOutput> Out;
};

// With no checkout row the number prints as 新增. The amount due is 30 + 2 x 25 + 30 = 110, both
// receptions included. The received and change texts are printed as passed in, so they need not
// agree with that amount.
TEST_F(BillPrint, PreviewOfABillNotCheckedOutShowsThePreviewRow) {
  bill.Bill().Print().PrintCheckOut(true, Q("收款：100.00"), Q("找零：20.00"), QString(), 1);
  ASSERT_EQ(Out.size(), 1u);
  const QStringList texts = Out[0].Texts();
  EXPECT_TRUE(Out[0].Preview);
  EXPECT_EQ(Out[0].File, Q("CheckOut.frf"));
  for (const char* s : {"单号：新增", "预览", "收银：小王", "应收金额：110.00", "收款：100.00", "找零：20.00", "足疗", "修脚",
                        "技师：8", "现金：0.00", "储值卡：0.00", "R101 R102"})
    EXPECT_TRUE(texts.contains(Q(s))) << s;
  // The preview row is the private copy's: the bill has none afterwards.
  EXPECT_TRUE(bill.Bill().cdsCheckOut->IsEmpty());
  EXPECT_EQ(Prints("新增"), 0);
}

// Each case says which template files exist and which must win. ViewCard goes before everything,
// CheckOut1.frf serves only 储值卡 and beats that kind's own file, then comes the kind's file, and
// CheckOut.frf is the fallback.
TEST_F(BillPrint, TheTemplateFollowsThePayKind) {
  struct {
    const char* Type;
    bool StoredValueTemplate, KindTemplate, ViewCard;
    const char* Expected;
  } cases[] = {
      {"银行卡", true, true, false, "CheckOut银行卡.frf"}, {"银行卡", true, false, false, "CheckOut.frf"},
      {"储值卡", true, true, false, "CheckOut1.frf"},       {"储值卡", false, true, false, "CheckOut储值卡.frf"},
      {"储值卡", false, false, false, "CheckOut.frf"},      {"现金", true, true, true, "ViewCard.frf"},
      {"/../../x", true, true, false, "CheckOut.frf"},  // a kind never names a file outside the folder
  };
  // Makes the last case a real one: Report/CheckOut/../../x.frf leads to x.frf in the server's
  // folder only if the directory CheckOut exists. Without it the path would lead nowhere and the
  // fallback would prove nothing.
  QDir(Folder).mkpath(Q("Report/CheckOut"));
  for (const auto& c : cases) {
    // Files of the previous case would change the choice in this one.
    for (const char* kind : {"银行卡", "储值卡"}) QFile::remove(File(Q("CheckOut") + Q(kind) + Q(".frf")));
    QFile::remove(Folder + Q("/x.frf"));
    QFile::remove(File("CheckOut1.frf"));
    if (c.StoredValueTemplate) QFile::copy(File("CheckOut.frf"), File("CheckOut1.frf"));
    if (c.KindTemplate) {
      QFile::copy(File("CheckOut.frf"), File(Q("CheckOut") + Q(c.Type) + Q(".frf")));
      QFile::copy(File("CheckOut.frf"), Folder + Q("/x.frf"));
    }
    EXPECT_EQ(QFileInfo(TCashPrintBehavior::CheckOutTemplate(Q(c.Type), c.ViewCard)).fileName(), Q(c.Expected))
        << c.Type << c.ViewCard;
  }
  QFile::copy(TestReportDir() + Q("/CheckOut1.frf"), File("CheckOut1.frf"));

  // A bank-card checkout prints on its own template.
  QFile own(File("CheckOut银行卡.frf"));
  QFile::remove(own.fileName());
  QFile base(File("CheckOut.frf"));
  ASSERT_TRUE(base.open(QIODevice::ReadOnly) && own.open(QIODevice::WriteOnly));
  // Gives the bank-card template a closing text of its own, so that the PDF shows which file was
  // printed. It must be closed before printing, or the text might still sit in the buffer.
  own.write(QString::fromUtf8(base.readAll()).replace(Q("谢谢惠顾"), Q("刷卡单")).toUtf8());
  own.close();
  bill.CheckOut("银行卡");
  bill.Bill().Print().PrintCheckOut(false, Q("收款：110.00"), Q("找零：0.00"), Q("银行卡"), 1);
  ASSERT_EQ(Out.size(), 1u);
  EXPECT_EQ(Out[0].File, Q("CheckOut银行卡.frf"));
  EXPECT_TRUE(Out[0].Texts().contains(Q("银行卡")));
  EXPECT_TRUE(PdfText(Pdf).contains(Q("刷卡单")));
}

// Three calls are made: a print of two copies, a print of one and a preview. The server ends at 2,
// so it counts print calls, not copies or previews.
TEST_F(BillPrint, RealPrintsAreCountedOnTheServer) {
  ShopParameter.IsUseReportPrintCount = true;
  bill.CheckOut("现金");
  // The two payments, 80 in cash and 30 by bank card, make up the 110 of the bill and must show as
  // separate sums, with 0.00 for the kind not used.
  Payments({{"P1", "C1", Q("现金"), Money("80")}, {"P2", "C1", Q("银行卡"), Money("30")}});
  // Gives a marker when the template has no such object, so that a missing object is not taken for
  // an empty text, which is what the first print expects.
  auto printCount = [this](size_t i) {
    const auto objects = Out[i].Prepared->Find(Q("PrintCount"));
    return objects.empty() ? Q("<none>") : objects[0]->Text;
  };
  bill.Bill().Print().PrintCheckOut(false, Q("收款：110.00"), Q("找零：0.00"), QString(), 2);
  bill.Bill().Print().PrintCheckOut(false, Q("收款：110.00"), Q("找零：0.00"), QString(), 1);
  bill.Bill().Print().PrintCheckOut(true, Q("收款：110.00"), Q("找零：0.00"), QString(), 1);
  ASSERT_EQ(Out.size(), 3u);
  EXPECT_EQ(printCount(0), QString());  // the first print leaves the template's text
  EXPECT_EQ(Out[0].Copies, 2);
  EXPECT_EQ(printCount(1), Q("第2次打印"));
  EXPECT_EQ(printCount(2), Q("核对打印"));
  EXPECT_EQ(Prints("C1"), 2);  // a checking print is not counted
  const QStringList texts = Out[1].Texts();
  for (const char* s : {"现金：80.00", "银行卡：30.00", "储值卡：0.00", "现金"}) EXPECT_TRUE(texts.contains(Q(s))) << s;
  const QString pdf = PdfText(Pdf);
  EXPECT_TRUE(pdf.contains(Q("第2次打印"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(Q("银行卡：30.00")));

  // A checking print needs the object; without it nothing is shown.
  QFile file(File("CheckOut.frf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  file.close();
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Renames the object in the template, so the lookup by the name PrintCount finds nothing.
  file.write(QString::fromUtf8(text).replace(Q("name=\"PrintCount\""), Q("name=\"PrintTimes\"")).toUtf8());
  file.close();
  answerer.Answer(ID::OK);
  bill.Bill().Print().PrintCheckOut(true, QString(), QString(), QString(), 1);
  // Still the three outputs from before: the preview was given up before it reached the hook.
  EXPECT_EQ(Out.size(), 3u);
  EXPECT_EQ(answerer.Last().text, Q("如果开启报表打印次数,在核对打印时报表里必须存在[PrintCount]字段!"));
}

// The sixth argument names the reception to leave off. 足疗 belongs to L1 on R1 and stays, 修脚
// belongs to L3 on R2 and goes. The kind 挂账 has no payment behind it here.
TEST_F(BillPrint, ASplitReceptionsLinesAreLeftOff) {
  bill.CheckOut("现金");
  bill.Bill().Print().PrintCheckOut(false, QString(), QString(), Q("挂账"), 1, Q("R2"));
  ASSERT_EQ(Out.size(), 1u);
  const QStringList texts = Out[0].Texts();
  EXPECT_TRUE(texts.contains(Q("足疗")));
  EXPECT_FALSE(texts.contains(Q("修脚")));
  EXPECT_TRUE(texts.contains(Q("挂账")));  // the kind given is printed as it stands
  const QString pdf = PdfText(Pdf);
  EXPECT_TRUE(pdf.contains(Q("足疗")));
  EXPECT_FALSE(pdf.contains(Q("修脚")));
  // The bill's list stays without them.
  TClientDataSet* lines = bill.Bill().cdsConsume;
  // The filter is left on after the print: L1 and L2 remain visible, L3 is hidden.
  EXPECT_TRUE(lines->Filtered());
  EXPECT_EQ(lines->RecordCount(), 2);
}

// The cases are a configured printer that is installed, one that is not, which falls back to the
// default P1, and a card view, which uses the ViewCard setting.
TEST_F(BillPrint, ThePrinterIsSetBackOnEveryPath) {
  bill.CheckOut("现金");
  struct {
    const char* CheckOutPrinter;
    bool ViewCard;
    const char* Expected;
  } cases[] = {{"收银打印机", false, "收银打印机"}, {"没装的打印机", false, "P1"}, {"", true, "卡机"}};
  int closed = 0;
  TCashPrintBehavior::SetCloseViewCardCom([&] { ++closed; });
  for (const auto& c : cases) {
    Printers(c.CheckOutPrinter, "卡机");
    // The first two cases print on positions 1 and 0, so finding 2 again afterwards shows that the
    // selection was put back.
    TPrinterSelection::SetPrinterIndex(2);
    Out.clear();
    bill.Bill().Print().PrintCheckOut(false, QString(), QString(), QString(), 1, QString(), c.ViewCard);
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Out[0].Printer, Q(c.Expected));
    EXPECT_EQ(Out[0].File, c.ViewCard ? Q("ViewCard.frf") : Q("CheckOut.frf"));
    EXPECT_EQ(TPrinterSelection::PrinterIndex(), 2);
  }
  // Only the card view case closes the card port; the two ordinary prints leave it alone.
  EXPECT_EQ(closed, 1);

  // A template that cannot be read is told, and the printer still set back.
  QFile::remove(File("CheckOut.frf"));
  // The configured printer is at position 1 while 0 is selected, so a selection left behind by the
  // failed print would show.
  Printers("收银打印机", "");
  TPrinterSelection::SetPrinterIndex(0);
  answerer.Answer(ID::OK);
  Out.clear();
  bill.Bill().Print().PrintCheckOut(false, QString(), QString(), QString(), 1);
  EXPECT_TRUE(Out.empty());
  // Only the beginning is compared, because the error's own text follows it.
  EXPECT_TRUE(answerer.Last().text.startsWith(Q("打印帐单出错，请检查打印机是否正确:"))) << answerer.Last().text.toStdString();
  EXPECT_EQ(TPrinterSelection::PrinterIndex(), 0);
}

}  // namespace
