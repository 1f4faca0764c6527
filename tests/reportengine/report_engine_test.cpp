// The report engine: binding, expressions, layout, templates on file, PDF
// and print order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "reportengine/report.h"
#include "tests/reportengine/report_test_data.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

using namespace Qt::StringLiterals;

namespace {

// Takes reports from a template and bound data through preparation to pages, template files and
// PDF output. Most tests share GroupedTemplate with TBillData, while the expression tests use a
// template with a single text. Layout and expressions are checked on the prepared pages through
// PageTexts and Find. Output is checked by reading the PDF back with PdfText, which needs the
// pdftotext program on the search path. Faults are expected as EReportError, for some cases with
// the exact message.
QString PdfText(const QString& path) {
  QProcess p;
  // The final "-" sends the text to standard output, where it is read below; "-layout" keeps the
  // arrangement of the page.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A failed check here does not stop the function, so the caller still gets whatever text was
  // read, possibly none.
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportLayout, GroupsDetailsTotalsAndPageBreaks) {
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  const TPreparedReport& r = report.Prepare();

  // 85 mm pages: the fourth line no longer fits above the 6 mm page footer.
  ASSERT_EQ(r.PageCount(), 2);
  QStringList all;
  for (int p = 0; p < r.PageCount(); ++p) all << r.PageTexts(p);
  // The sums can be followed by hand: 120 + 18 = 138 for A01 and 200 + 38.50 = 238.50 for B02,
  // together 376.50, which over 4 items averages 94.125. The page break splits B02, so the page
  // sums are 138 + 200 = 338 and 38.50, while the group's subtotal still counts both of its items.
  // Neither the title nor the group header is repeated on page 2.
  const QStringList expected = {
      u"第1/2页"_s, u"消费明细"_s,
      u"房间 A01"_s, u"足疗"_s, u"120.00"_s, u"  技师 7"_s, u"  技师 9"_s, u"茶水"_s, u"18.00"_s,
      u"小计 138.00"_s, u"2项"_s,
      u"房间 B02"_s, u"按摩"_s, u"200.00"_s, u"  技师 3"_s, u"页小计 338.00"_s,
      u"第2/2页"_s, u"果盘"_s, u"38.50"_s, u"小计 238.50"_s, u"2项"_s,
      u"合计 376.50"_s, u"共 4 项，平均 94.125"_s, u"页小计 38.50"_s};
  EXPECT_EQ(all, expected);

  // Positions: the page header at the top margin, bands stacked below it,
  // the page footer at the bottom margin.
  const auto header = r.Find(QStringLiteral("PageNo"));
  ASSERT_EQ(header.size(), 2u);
  EXPECT_EQ(header[0]->Rect, QRectF(5, 5, 60, 5));
  const auto goods = r.Find(QStringLiteral("Goods"));
  ASSERT_EQ(goods.size(), 4u);
  EXPECT_DOUBLE_EQ(goods[0]->Rect.top(), 5 + 5 + 6 + 6);  // header, title, group header
  // An item's row is 8 mm high, and its two technician rows add 4 mm each, so the next item starts
  // 16 mm lower.
  EXPECT_DOUBLE_EQ(goods[1]->Rect.top() - goods[0]->Rect.top(), 8 + 2 * 4);
  // The 5 mm margin plus the 5 mm page header.
  EXPECT_DOUBLE_EQ(goods[3]->Rect.top(), 10);  // first band of page 2
  const auto footer = r.Find(QStringLiteral("PageSum"));
  ASSERT_EQ(footer.size(), 2u);
  // The footer hangs from the bottom edge and not from the last band: 85 less the margin of 5 and
  // its own height of 6 gives 74.
  EXPECT_DOUBLE_EQ(footer[0]->Rect.top(), 85 - 5 - 6);
  EXPECT_EQ(r.Pages[0].Size, QSizeF(70, 85));
}

TEST(ReportLayout, RollPaperGrowsToItsContent) {
  TBillData data;
  TReportTemplate t = GroupedTemplate();
  // Height 0 stands for roll paper: there is no page break, and the page sum covers the whole
  // bill.
  t.Pages[0].Height = 0;
  TReport report;
  report.SetTemplate(t);
  data.Bind(report);
  const TPreparedReport& r = report.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  const auto footer = r.Find(QStringLiteral("PageSum"));
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->Text, u"页小计 376.50"_s);
  // The page ends one bottom margin of 5 mm below the footer.
  EXPECT_DOUBLE_EQ(r.Pages[0].Size.height(), footer[0]->Rect.bottom() + 5);
}

TEST(ReportLayout, StretchingTextGrowsItsBand) {
  TClientDataSet ds;
  // The middle name is 7 characters repeated 8 times, and its 56 characters cannot fit one line of
  // a 30 mm object.
  FillTable(&ds, {{"F_NAME", ftString}}, {{QStringLiteral(u"短")}, {QStringLiteral(u"很长的项目名称").repeated(8)}, {QStringLiteral(u"短")}});
  TReportTemplate t;
  t.Pages.emplace_back();
  TReportBand band;
  band.Kind = TBandKind::MasterData;
  band.Name = QStringLiteral("Lines");
  band.DataSet = QStringLiteral("ds");
  band.Height = 5;
  TReportObject o;
  o.Name = QStringLiteral("Name");
  o.Rect = QRectF(0, 0, 30, 5);
  o.Lines = {QStringLiteral("[F_NAME]")};
  // Without this the object would keep its 5 mm, and the middle row would be no higher than the
  // others.
  o.Stretch = true;
  band.Objects.push_back(o);
  t.Pages[0].Bands.push_back(band);
  TReport report;
  report.SetTemplate(t);
  report.BindDataSet(QStringLiteral("ds"), &ds);
  const auto names = report.Prepare().Find(QStringLiteral("Name"));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_DOUBLE_EQ(names[0]->Rect.height(), 5);
  EXPECT_GT(names[1]->Rect.height(), 10);
  // The object starts at the top of its band and is as high as the band, so its bottom edge is
  // also where the next row must begin.
  EXPECT_DOUBLE_EQ(names[2]->Rect.top(), names[1]->Rect.bottom());
}

// One text object evaluated against a one-row dataset and two variables.
struct TExpressionCase {
  const char16_t* Text;
  // Applied to each bracketed value by itself, not to the whole text: "0.00" turns 100 and 20.5
  // into "100.00+20.50". Empty means no format.
  const char* Format;
  const char16_t* Expected;
};

TEST(ReportExpressions, TextsFormatsAndOperators) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_NAME", ftString}, {"F_PRICE", ftCurrency}, {"F_AMOUNT", ftInteger}, {"F_RATE", ftFloat},
                  {"F_DATETIME", ftDateTime}},
            {{QStringLiteral(u"足疗"), Currency::parse(QStringLiteral("58.5")), 3, 0.25,
              TDateTime::EncodeDateTime(2026, 3, 8, 14, 5, 0)}});
  // Worked values from the row above: 58.5 * 3 = 175.50; 58.5 * 0.25 = 14.625, shown as 14.63; (3
  // + 1) * 2 - 10 / 4 = 8 - 2.5 = 5.5, so division keeps its fraction. A doubled quote inside a
  // quoted text stands for one quote, and a bracket that is never closed is printed as it stands.
  const TExpressionCase cases[] = {
      {u"[F_NAME]×[F_AMOUNT]", "", u"足疗×3"},
      {u"[ds.F_AMOUNT]/[ds.\"F_NAME\"]/[<ds.\"F_AMOUNT\">]", "", u"3/足疗/3"},
      {u"[F_PRICE * F_AMOUNT]", "0.00", u"175.50"},
      {u"[F_PRICE * F_RATE]", "0.00", u"14.63"},
      {u"[(F_AMOUNT + 1) * 2 - 10 / 4]", "", u"5.5"},
      {u"[-F_AMOUNT]", "", u"-3"},
      {u"[现金]+[储值卡]=[现金 + 储值卡]", "0.00", u"100.00+20.50=120.50"},
      {u"[F_DATETIME]", "yyyy-mm-dd hh:nn", u"2026-03-08 14:05"},
      {u"[IIF(F_AMOUNT > 2, '多', '少')][IIF(F_AMOUNT <> 3, 'x', 'y')]", "", u"多y"},
      {u"[F_NAME + '套餐']", "", u"足疗套餐"},
      {u"[ShopID]-[ 'a''b' ]", "", u"001-a'b"},
      {u"无表达式 [没有结束", "", u"无表达式 [没有结束"},
      {u"[Page]/[TotalPages] [Line]", "", u"1/1 1"},
  };
  for (const TExpressionCase& c : cases) {
    TReportTemplate t = OneTextTemplate(QString::fromUtf16(c.Text), QString::fromUtf8(c.Format));
    TReport report;
    report.SetTemplate(t);
    report.BindDataSet(QStringLiteral("ds"), &ds);
    // Given as text on purpose of the sum case: "100" + 20.5 must add up to 120.50, while a plus
    // between a name and a quoted text joins them.
    report.SetVariable(QStringLiteral(u"现金"), Variant(QStringLiteral("100")));
    report.SetVariable(QStringLiteral(u"储值卡"), Variant(Currency::parse(QStringLiteral("20.5"))));
    report.SetVariable(QStringLiteral("ShopID"), Variant(QStringLiteral("001")));
    const auto texts = report.Prepare().PageTexts(0);
    // Stops the test on an empty page, because texts[0] is read next.
    ASSERT_EQ(texts.size(), 1) << QString::fromUtf16(c.Text).toStdString();
    EXPECT_EQ(texts[0], QString::fromUtf16(c.Expected)) << QString::fromUtf16(c.Text).toStdString();
  }
}

TEST(ReportExpressions, FaultsNameTheObject) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_NAME", ftString}}, {{QStringLiteral(u"足疗")}});
  // Unknown names, unknown functions and incomplete expressions are reported with the expression
  // quoted. The multiplication of a name is well formed and fails only on its value, so its
  // message names the object and the two operands instead.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"[F_NOPE]", u"报表对象“Memo1”中的表达式“[F_NOPE]”有错：找不到“F_NOPE”"},
      {u"[ds.F_NOPE]", u"报表对象“Memo1”中的表达式“[ds.F_NOPE]”有错：数据集“ds”中没有字段“F_NOPE”"},
      {u"[other.F_NAME]", u"报表对象“Memo1”中的表达式“[other.F_NAME]”有错：数据集“other”没有绑定"},
      {u"[F_NAME +]", u"报表对象“Memo1”中的表达式“[F_NAME +]”有错：表达式不完整"},
      {u"[F_NAME * 2]", u"报表对象“Memo1”计算出错：“足疗”与“2”不能进行算术运算"},
      {u"[LEFT(F_NAME)]", u"报表对象“Memo1”中的表达式“[LEFT(F_NAME)]”有错：未知的函数“LEFT”"},
  };
  for (const auto& [text, message] : cases) {
    TReport report;
    report.SetTemplate(OneTextTemplate(QString::fromUtf16(text), QString()));
    report.BindDataSet(QStringLiteral("ds"), &ds);
    try {
      report.Prepare();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << QString::fromUtf16(text).toStdString();
    } catch (const EReportError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf16(message));
    }
  }
}

// A list band over a closed dataset (nothing was asked for) prints no row
// and names no missing field; an open one without the field still fails.
TEST(ReportExpressions, AClosedListPrintsNothingAndFailsNothing) {
  TReport report;
  report.LoadFromFile(TestReportDir() + QStringLiteral("/HandOverTotal.frf"));
  // Gets no fields and is never opened.
  TClientDataSet closed;
  report.BindDataSet(QStringLiteral("frDBDataSet1"), &closed);
  EXPECT_NO_THROW(report.Prepare());
  TClientDataSet open;
  FillTable(&open, {{"F_ShopName", ftString}}, {{QStringLiteral(u"总店")}});
  // Binding under the same name replaces the closed dataset. This one is open but has only
  // F_ShopName, so another field the template asks for is missing.
  report.BindDataSet(QStringLiteral("frDBDataSet1"), &open);
  EXPECT_THROW(report.Prepare(), EReportError);
}

TEST(ReportBinding, MemosVariablesAndCursorsStayPut) {
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  // Object names are matched without regard to case: the object is called "Title".
  EXPECT_TRUE(report.HasMemo(QStringLiteral("title")));
  EXPECT_FALSE(report.HasMemo(QStringLiteral("MemoPhone")));
  EXPECT_TRUE(report.SetMemoFirstLine(QStringLiteral("Title"), QStringLiteral(u"结帐单")));
  // An unknown name is answered with false and raises no error.
  EXPECT_FALSE(report.SetMemoFirstLine(QStringLiteral("MemoPhone"), QStringLiteral("x")));
  EXPECT_EQ(report.MemoLines(QStringLiteral("Title")), QStringList{QStringLiteral(u"结帐单")});
  // Preparing moves through the rows, so the test parks the cursor on row 3 to see that it is put
  // back there.
  data.Consume.SetRecNo(3);
  report.Prepare();
  EXPECT_EQ(data.Consume.RecNo(), 3);
  // Prepared() gives the result of the last Prepare, which already shows the replaced title.
  EXPECT_EQ(report.Prepared()->Find(QStringLiteral("Title"))[0]->Text, u"结帐单"_s);
}

TEST(ReportTemplateFile, SavedTemplateLoadsBackEqual) {
  QTemporaryDir dir;
  TReportTemplate t = GroupedTemplate();
  t.Title = QStringLiteral(u"测试报表");
  t.Copies = 2;
  t.Collate = false;
  t.Variables.push_back({QStringLiteral(u"现金"), QStringLiteral("0")});
  t.Pages[0].Landscape = true;
  TReportObject pic;
  pic.Kind = TObjectKind::Picture;
  pic.Name = QStringLiteral("Logo");
  pic.Rect = QRectF(1.25, 0, 10, 10);
  pic.Picture = QImage(4, 4, QImage::Format_ARGB32);
  pic.Picture.fill(Qt::red);
  TReportObject code;
  code.Kind = TObjectKind::QRCode;
  code.Name = QStringLiteral("Qr");
  code.Lines = {QStringLiteral("[F_ID]")};
  code.Frame = fsLeft | fsBottom;
  code.Color = QColor(10, 20, 30);
  t.Pages[0].Bands[0].Objects.push_back(pic);
  t.Pages[0].Bands[0].Objects.push_back(code);
  // Contents that are easily lost in XML: markup characters and quotes, an empty line in the
  // middle, and leading spaces.
  t.Pages[0].Bands[1].Objects[0].Lines = {QStringLiteral(u"第一行 <&> \"引号\""), QString(), QStringLiteral("  三")};
  const QString path = dir.filePath(QStringLiteral("CheckOut.frf"));
  t.SaveToFile(path);
  TReportTemplate back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.ToXml(), t.ToXml());
  // Equal XML would not reveal a value that ToXml leaves out, since both texts would lack it;
  // comparing the templates themselves can.
  EXPECT_TRUE(back == t);
}

TEST(ReportTemplateFile, ForeignAndBrokenFilesAreRefused) {
  QTemporaryDir dir;
  const struct {
    const char* Name;
    // A byte array with a given length, because the first case contains a zero byte that would end
    // a plain C string: 3 leading bytes and the 10 of "frf binary" make 13. The literal is split
    // there because the "f" would otherwise be read as part of the hex escape.
    QByteArray Content;
    // %1 is the place of the full file path, filled in when the message is compared.
    const char16_t* Message;
  } cases[] = {
      {"Old.frf", QByteArray("\x11\x00\x04" "frf binary", 13),
       u"“%1”不是本系统的报表模板，无法打开。请用报表设计器重新制作这个模板。"},
      {"Other.fr3", QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"6\"><TfrxReportPage/></TfrxReport>"),
       u"“%1”不是本系统的报表模板，无法打开。请用报表设计器重新制作这个模板。"},
      {"Newer.frf", QByteArray("<WexoReport version=\"9\"/>"), u"报表模板“%1”由较新版本的程序制作（格式 9），本程序无法打开。"},
      {"Broken.frf", QByteArray("<WexoReport version=\"1\">\n<Page width=\"x\"/></WexoReport>"),
       u"报表模板“%1”已损坏（第 2 行）：width 不是数字"},
      {"Cut.frf", QByteArray("<WexoReport version=\"1\">\n<Page>"), u"报表模板“%1”已损坏（第 2 行）：Premature end of document."},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.Name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Content);
    // Closing writes out buffered bytes, so the report reads the complete content.
    f.close();
    TReport report;
    // A valid template is set first, so that the last check of the loop can show that a refused
    // file leaves it in place.
    report.SetTemplate(GroupedTemplate());
    try {
      report.LoadFromFile(path);
      ADD_FAILURE() << c.Name;
    } catch (const EReportError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message).arg(path));
    }
    EXPECT_TRUE(report.Template() == GroupedTemplate()) << c.Name;  // the loaded one stays
  }
  TReport report;
  EXPECT_THROW(report.LoadFromFile(dir.filePath(QStringLiteral("missing.frf"))), EReportError);
}

TEST(ReportOutput, PdfHoldsTheChineseTexts) {
  QTemporaryDir dir;
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  const QString path = dir.filePath(QStringLiteral(u"报表.pdf"));
  report.ExportPdf(path);
  const QString text = PdfText(path);
  for (const char16_t* s : {u"消费明细", u"房间 A01", u"足疗", u"技师 7", u"小计 138.00", u"合计 376.50", u"第2/2页"})
    EXPECT_TRUE(text.contains(QString::fromUtf16(s))) << QString::fromUtf16(s).toStdString() << "\n" << text.toStdString();
  // pdftotext ends each page with a form feed, so the count equals the two pages.
  EXPECT_EQ(text.count(u'\f'), 2);
}

TEST(ReportOutput, CopiesPrintCollatedOrPageByPage) {
  QTemporaryDir dir;
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  for (const bool collate : {true, false}) {
    const QString path = dir.filePath(collate ? QStringLiteral("c.pdf") : QStringLiteral("u.pdf"));
    {
      // The writer lives in its own block because the PDF is complete only once it is destroyed,
      // and PdfText reads the file right after.
      QPdfWriter writer(path);
      report.PrintTo(writer, 2, collate);
    }
    QStringList order;
    // The text after the last form feed is empty and must not count as a page.
    for (const QString& page : PdfText(path).split(u'\f', Qt::SkipEmptyParts))
      order << (page.contains(u"第1/2页") ? QStringLiteral("1") : QStringLiteral("2"));
    // Two copies of a two-page report: collated gives whole copies one after the other, uncollated
    // gives both copies of page 1 before those of page 2.
    EXPECT_EQ(order.join(u','), collate ? u"1,2,1,2"_s : u"1,1,2,2"_s);
  }
}

TEST(ReportOutput, ProgressCanStopALongReport) {
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  std::vector<int> seen;
  // Called with the number of pages so far; returning false stops the run. 1 < 2 lets it go on, 2
  // < 2 does not, hence the calls {1, 2} and the error.
  report.OnProgress = [&](int pages) {
    seen.push_back(pages);
    return pages < 2;
  };
  EXPECT_THROW(report.Prepare(), EReportError);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // With progress off the callback is not asked, so it cannot stop the report. The same report
  // object prepares in full after the stopped run.
  report.ShowProgress = false;
  seen.clear();
  EXPECT_EQ(report.Prepare().PageCount(), 2);
  EXPECT_TRUE(seen.empty());
}

TEST(ShippedTemplates, CheckOutBillsPrintTheCheckout) {
  QTemporaryDir dir;
  // The first entry is spelled out as a std::pair so that the list's type can be deduced; the
  // number is the paper width in millimetres.
  for (const auto& [name, width] : {std::pair{"CheckOut.frf", 80}, {"CheckOut58.frf", 58}, {"CheckOut76.frf", 76}}) {
    TCheckOutData data;  // line c1 with technicians 7 and 9
    TReport report;
    report.LoadFromFile(TestReportDir() + QStringLiteral("/") + QString::fromLatin1(name));
    data.BindBill(report);
    // The memos are filled after loading, as they belong to the loaded template, and before
    // Prepare, which turns them into page texts.
    TCheckOutData::FillMemos(report);
    const TPreparedReport& r = report.Prepare();
    ASSERT_EQ(r.PageCount(), 1) << name;
    EXPECT_DOUBLE_EQ(r.Pages[0].Size.width(), width) << name;
    const QStringList texts = r.PageTexts(0);
    // The payments add up to the amount due: 150.00 + 50.00 + 0.00 = 200.00.
    for (const char16_t* s : {u"单号：001-000123", u"时间：2026-12-16 21:30:05", u"足疗", u"茶水", u"180.00", u"技师：7",
                              u"技师：9", u"A01 A02", u"现金", u"第2次打印", u"应收金额：200.00", u"现金：150.00",
                              u"银行卡：50.00", u"储值卡：0.00", u"收款：200.00", u"收银：小王"})
      EXPECT_TRUE(texts.contains(QString::fromUtf16(s))) << name << " " << QString::fromUtf16(s).toStdString();
    const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    report.ExportPdf(pdf);
    // The closing line is looked for only in the exported file, where contains() on a single
    // string finds it anywhere in the text.
    EXPECT_TRUE(PdfText(pdf).contains(u"谢谢惠顾"_s)) << name;
  }
}

}  // namespace
