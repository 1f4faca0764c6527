// The report window over the in-process server: grid kinds with footers,
// report kinds in their preview, every kind's template to PDF, the grid's
// commands and the background loads.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <zlib.h>
#include <mutex>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/wexo_logger.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_fonts.h"
#include "reportengine/report_preview_form.h"
#include "reportengine/report_template.h"
#include "reports/worker_sale_report_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {

// One member of a zip file, inflated; empty when missing.
QByteArray ZipMember(const QString& aFile, const QByteArray& aName) {
  // A file that can't be opened, a file without the named member and a file under 22 bytes (the
  // scan then starts below zero) all give an empty array, so a caller sees a missing workbook as
  // text that contains nothing. Offsets and lengths are taken from the file as they stand: use
  // this only on files the test has just had written.
  QFile f(aFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray zip = f.readAll();
  // Zip numbers are little-endian. Bytes 50 4B read as 0x4B50, because the second byte is shifted
  // up by eight before the two are joined. The casts to uchar keep a byte above 7F from being
  // sign-extended into the high bits.
  auto u16 = [&](qsizetype i) { return quint16(uchar(zip[i]) | uchar(zip[i + 1]) << 8); };
  auto u32 = [&](qsizetype i) { return quint32(u16(i)) | quint32(u16(i + 2)) << 16; };
  // The central directory names each member with its sizes and offset.
  for (qsizetype i = zip.size() - 22; i >= 0; --i) {
    // This is the signature of the end-of-central-directory record. Its fixed part is 22 bytes and
    // a comment of any length may follow, so the scan starts 22 bytes before the end and walks
    // back until the four bytes match.
    if (u32(i) != 0x06054b50) continue;
    // The end record holds the directory's offset at 16 and its number of entries at 10. From here
    // p always stands on the start of a directory entry.
    qsizetype p = qsizetype(u32(i + 16));
    for (int n = u16(i + 10); n > 0; --n) {
      const int method = u16(p + 10);
      const quint32 packed = u32(p + 20), size = u32(p + 24);
      const int nameLen = u16(p + 28), extra = u16(p + 30), comment = u16(p + 32);
      const qsizetype local = qsizetype(u32(p + 42));
      if (zip.mid(p + 46, nameLen) == aName) {
        // The local header is 30 fixed bytes plus its own name and extra field. Their lengths are
        // read again here because the extra field of the local header may differ in length from
        // the one in the directory, and the data would then start elsewhere.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        // Method 0 is a member stored without compression, so its bytes are copied as they are.
        // Any other method is taken for deflate.
        if (method == 0) return zip.mid(data, size);
        QByteArray out(int(size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits tell zlib that the stream is raw deflate with no zlib header or
        // checksum, which is how a zip keeps it. With plain MAX_WBITS the inflate would stop at
        // the missing header.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
        z.avail_in = packed;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = size;
        // One call is enough: the whole input is in memory and the output buffer has exactly the
        // size the directory gives, so Z_FINISH can run to the end of the stream.
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return out;
      }
      // An entry is 46 fixed bytes followed by name, extra field and comment. Leaving one of the
      // three lengths out would put p in the middle of the next entry.
      p += 46 + nameLen + extra + comment;
    }
  }
  return {};
}

// Tests that run on both databases keep their body in a method here, and a one-line TEST_F in this
// fixture and in ReportWindowOnPostgres calls it. A change to a body therefore has to hold on both
// engines. Tests written directly under TEST_F run on this fixture alone.
class ReportWindow : public ReportServerTest {
 protected:
  void SetUp() override {
    // The base comes first because the steps below work on what it sets up; the copy of the
    // templates, for one, needs FFixture's folder. TearDown runs the other way round and leaves
    // the base to last.
    ReportServerTest::SetUp();
    NightBusinessDay();
    TShopWorkerQueueParameter p;
    // TakingsAreScaledOncePerLoad counts on this 80: for a user without right 108 it expects
    // takings of 100 to come out as 80.
    p.BusinessPercentage = 80;
    ReplaceShopParameter(std::move(p));
    EveryRightOn001();
    LoginUserName = QStringLiteral("收银员");
    // The templates as the build copies them beside the program.
    const QString from = TestReportDir();
    // The folder is copied whole, so the tests find the templates under Report/ in the fixture's
    // folder. execute() waits for the copy to end, so the files are there before a test opens its
    // window.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, FFixture->Folder()});
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  // The period most expected figures rest on: three business days running from 10:00 to 02:00 of
  // the next morning, 05-01 to 05-03. Its two ends are also expected as printed text in the totals
  // report, so moving it means changing expectations in many tests.
  static void Period(TWorkerSaleReporTForm& w) {
    w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  // The -layout switch keeps words that stand on one line of the page on one line of the text,
  // which the shop line's test relies on. The last "-" sends the text to standard output. A run
  // over 30 seconds fails the test but still returns what has been read so far.
  static QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // Walked on SQLite and on PostgreSQL.
  void TotalsShowInTheGridWithFootersAndKeepTheLayout();
  void JobTitlesNarrowTheTechniciansTheLoadChose();
  void ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate();
  void TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow();
  void RankingSortsByJobTitleAndTheChosenFigure();
  void AFailingReadIsLoggedAndRefreshComesBack();
  void TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows();
  void TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills();
  void TheTakingsReportLoadsInTheBackgroundByBusinessDay();
  void TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview();
};

class ReportWindowOnPostgres : public ReportWindow {
 protected:
  // Hides the base's static function of the same name. GoogleTest calls the one it finds in the
  // fixture class, so the suite is set up on PostgreSQL while SetUp, TearDown and the helpers stay
  // those of ReportWindow.
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

void ReportWindow::TotalsShowInTheGridWithFootersAndKeepTheLayout() {
  TDialogAnswerer answerer;
  const QString layout = FFixture->Folder() + QStringLiteral("/GridIni/WorkerSaleTotalReport.ini");
  {
    // The first window lives in a block of its own because the grid's layout file is looked for
    // after the window is gone, and the second window has to start from that file.
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cTotalReport);
    EXPECT_EQ(w.windowTitle().left(6), QStringLiteral("业绩汇总报表"));
    Period(w);
    w.bbtnRefsh->click();
    // A grid kind shows the grid and hides the preview. The by-worker kind is checked for the
    // reverse in ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate.
    EXPECT_FALSE(w.cxgrd1->isHidden());
    EXPECT_TRUE(w.frprvw1->isHidden());
    EXPECT_EQ(w.cdsMain()->RecordCount(), 2);
    // The footer under the shop column counts rows instead of summing: two records give "合计:2".
    // The two footers after it are sums written with two decimals.
    EXPECT_EQ(w.FooterText(QStringLiteral("F_ShopId")), QStringLiteral("合计:2"));
    EXPECT_EQ(w.FooterText(QStringLiteral("F_TotalDUCT")), QStringLiteral("78.00"));
    EXPECT_EQ(w.FooterText(QStringLiteral("F_SUPPLEMENTDEDUCT")), QStringLiteral("4.00"));
    w.resize(1024, 600);
    w.show();
    Screenshot(&w, QStringLiteral("report_window_totals"));
    // An odd width no default is likely to give, so that finding 123 in the second window shows it
    // was read back from the layout file.
    w.cxgrd1->setColumnWidth(1, 123);
    // Export: all rows into a workbook, read back.
    const QString book = FFixture->Folder() + QStringLiteral("/totals.xls");
    // The answer has to be set before the export starts, since the export asks for the file name
    // while it runs and does not return to the test in between.
    answerer.AnswerSaveFile(book);
    w.ExportToExcel();
    // The name chosen ends in .xls and the workbook is written with an x added, so totals.xls is
    // read back as totals.xlsx. The member read is the workbook's table of shared texts, which
    // holds headings and cell texts alike.
    const QString xml = QString::fromUtf8(ZipMember(book + u'x', "xl/sharedStrings.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("总提成")));
    EXPECT_TRUE(xml.contains(QStringLiteral("王芳")));
    EXPECT_EQ(answerer.Calls().back().filter, QStringLiteral("Excel文件(*.xls)|*.xls"));
  }
  // Fatal, because without the file the second window would have nothing to read and the checks on
  // width and restore would say nothing.
  ASSERT_TRUE(QFile::exists(layout));
  {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cTotalReport);
    Period(w);
    w.bbtnRefsh->click();
    EXPECT_EQ(w.cxgrd1->columnWidth(1), 123);
    answerer.Answer(ID::YES);
    // Restoring deletes the layout and clears IsSaveGridIni, so that this window does not write
    // the file again when it goes. The check after the block, that the file is still missing,
    // covers both steps.
    w.RestoreGrid();
    EXPECT_EQ(answerer.Last().text, QStringLiteral("你真的要还原表格吗？\r还原后窗体会自动关闭!"));
    EXPECT_FALSE(w.IsSaveGridIni);
  }
  EXPECT_FALSE(QFile::exists(layout));
}
// TEST_F makes a class derived from the fixture, which is why it can call the protected method of
// the same name.
TEST_F(ReportWindow, TotalsShowInTheGridWithFootersAndKeepTheLayout) { TotalsShowInTheGridWithFootersAndKeepTheLayout(); }
TEST_F(ReportWindowOnPostgres, TotalsShowInTheGridWithFootersAndKeepTheLayout) { TotalsShowInTheGridWithFootersAndKeepTheLayout(); }

// The job-title box narrows the rows the load chose: unticked "显示业绩为零的员工"
// keeps technicians without performance hidden whether a job title is
// ticked or not, and the footer counts the rows the grid shows.
void ReportWindow::JobTitlesNarrowTheTechniciansTheLoadChose() {
  // Both kinds offer the job-title box and the zero-performance box, and both must combine them in
  // the same way.
  for (TPrintModal kind : {cTotalReport, cWorkerOrder}) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(kind);
    ASSERT_FALSE(w.chkHeadShip->isHidden());
    // Title 0 is ticked by its index below, so an empty list has to end the test here.
    ASSERT_GT(w.chkHeadShip->ItemCount(), 0);
    // 05-02's business day: 01 and 02 of shop 001 served nobody in it.
    w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-02 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-03 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.chkNoYeji->setChecked(false);
    w.bbtnRefsh->click();
    EXPECT_EQ(w.cdsMain()->RecordCount(), 0) << kind;
    EXPECT_EQ(w.cxgrd1->model()->rowCount(), 0) << kind;
    EXPECT_EQ(w.FooterText(QStringLiteral("F_ShopId")), QStringLiteral("合计:0")) << kind;
    // No Refresh follows: a tick narrows the loaded rows at once. The count must stay 0, which
    // fails if the job title's filter replaces the one hiding technicians without performance
    // instead of adding to it. Unticking is checked too, since clearing one filter could clear the
    // other.
    w.chkHeadShip->SetChecked(0, true);
    EXPECT_EQ(w.cdsMain()->RecordCount(), 0) << kind;
    w.chkHeadShip->SetChecked(0, false);
    EXPECT_EQ(w.cdsMain()->RecordCount(), 0) << kind;
    // The zero-performance box takes effect with the next load, so Refresh is pressed after it.
    // The same two technicians who were hidden above now show, and ticking title 0 keeps both.
    w.chkNoYeji->setChecked(true);
    w.bbtnRefsh->click();
    EXPECT_EQ(w.cdsMain()->RecordCount(), 2) << kind;
    w.chkHeadShip->SetChecked(0, true);
    EXPECT_EQ(w.cdsMain()->RecordCount(), 2) << kind;
    // The job titles' list shows every title whole, however narrow the box.
    w.show();
    // A caption much longer than the others forces the case: the open list has to be sized by its
    // widest item and not by the box.
    w.chkHeadShip->AddItem(QStringLiteral(u"高级理疗技师（夜班）"), QStringLiteral("H9"));
    w.chkHeadShip->showPopup();
    // Lets the popup be laid out. Before that the widths and the item rectangles read below would
    // not be those on screen.
    QApplication::processEvents();
    QAbstractItemView* list = w.chkHeadShip->view();
    for (int i = 0; i < w.chkHeadShip->ItemCount(); ++i)
      EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(list->model()->index(i, 0)).width()) << kind << " " << i;
    // A click on a title in the open list ticks it, and the list stays open.
    const int last = w.chkHeadShip->ItemCount() - 1;
    // The click goes to the viewport because visualRect() gives viewport coordinates. A plain
    // QComboBox would take the click as its choice and close; here several titles can be ticked in
    // one go.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(last, 0)).center());
    EXPECT_TRUE(w.chkHeadShip->Checked(last)) << kind;
    EXPECT_TRUE(list->isVisible()) << kind;
    // Only title 0, ticked further up, stays ticked for the reload. The long title was added by
    // the test and must not take part in it.
    w.chkHeadShip->SetChecked(last, false);
    w.chkHeadShip->hidePopup();
    // A reload keeps the ticked title and drops the last load's filter.
    w.chkNoYeji->setChecked(false);
    Period(w);
    w.bbtnRefsh->click();
    // Two rows need both halves: the zero-performance filter of the earlier load has to be gone,
    // and the title still ticked has to let both technicians through.
    EXPECT_EQ(w.cdsMain()->RecordCount(), 2) << kind;
    EXPECT_EQ(w.FooterText(QStringLiteral("F_ShopId")), QStringLiteral("合计:2")) << kind;
  }
}
TEST_F(ReportWindow, JobTitlesNarrowTheTechniciansTheLoadChose) { JobTitlesNarrowTheTechniciansTheLoadChose(); }
TEST_F(ReportWindowOnPostgres, JobTitlesNarrowTheTechniciansTheLoadChose) { JobTitlesNarrowTheTechniciansTheLoadChose(); }

void ReportWindow::ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate() {
  // One text for each kind that must turn up in its PDF. Most come from the loaded rows, so they
  // prove that data reached the template; a few are only the report's heading or its period.
  const struct {
    TPrintModal kind;
    const char* expected;  // in the printed text
  } kinds[] = {{cReportByWorker, "李娜"}, {cReportByDate, "王芳"}, {cTotalReport, "2024-05-01 10:00:00~2024-05-04 02:00:00"},
               {cWorkerDetail, "CB2"}, {cWorkerPayReport, "3000"}, {cClientCallIn, "M001"},
               {cClientOnDayConsume, "M001"}, {cClientPercentage, "会员消费对比报表"}, {cWorkerOrder, "员工业绩排行"},
               {cWorkerOrderGood, "李娜"}, {cWorkerOrderService, "王芳"}, {cWorkerOrderNoService, "李娜"},
               {cWorkerOrderSupplement, "王芳"}, {cWorkerCheckReport, "CB1"}, {cWorkerCrossReport, "2024-05-02"}};
  for (const auto& k : kinds) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(k.kind);
    Period(w);
    if (k.kind == cClientCallIn || k.kind == cClientOnDayConsume) {
      // Set after Period() so that it wins: the two client kinds are printed over whole calendar
      // days and a longer span than the three business days.
      w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
      w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-16 23:59:59"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    w.bbtnRefsh->click();
    // Called for grid kinds as well, which show no preview after Refresh. It puts the kind's data
    // and template into w.Report(), from which the PDF is then written.
    w.PrintReport(k.kind, false);
    const QString pdf = TestOutputFolder() + QStringLiteral("/report_kind_%1.pdf").arg(int(k.kind));
    w.Report()->ExportPdf(pdf);
    const QString text = PdfText(pdf);
    // Only the first four characters of the caption are looked for, so a template's heading may go
    // on differently from the window's caption.
    EXPECT_TRUE(text.contains(TWorkerSaleReporTForm::KindCaption(k.kind).left(4))) << int(k.kind);
    EXPECT_TRUE(text.contains(QString::fromUtf8(k.expected))) << int(k.kind) << " " << text.left(400).toStdString();
    if (k.kind == cReportByWorker) {
      EXPECT_TRUE(w.cxgrd1->isHidden());
      EXPECT_FALSE(w.frprvw1->isHidden());
      w.resize(1024, 700);
      w.show();
      Screenshot(&w, QStringLiteral("report_window_by_worker"));
    }
    // The cross report has a preview of its own, apart from the frprvw1 the other report kinds are
    // checked on.
    if (k.kind == cWorkerCrossReport) { EXPECT_FALSE(w.frxprvw4->isHidden()); }
    if (k.kind == cClientOnDayConsume) {
      // The grid shows the first column's date and time whole.
      ASSERT_FALSE(w.cxgrd1->isHidden());
      // Fatal, because the first cell is read next and an empty grid has none.
      ASSERT_GT(w.cxgrd1->model()->rowCount(), 0);
      const QString date = w.cxgrd1->model()->index(0, 0).data().toString();
      // The text is measured in the grid's own font. Strictly greater, because a column exactly as
      // wide as its text leaves no room for the cell's margin and would cut it.
      EXPECT_GT(w.cxgrd1->columnWidth(0), w.cxgrd1->fontMetrics().horizontalAdvance(date)) << date.toStdString();
    }
  }
}
TEST_F(ReportWindow, ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate) { ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate(); }
TEST_F(ReportWindowOnPostgres, ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate) { ReportKindsShowTheirPreviewAndEveryKindPrintsItsTemplate(); }

// No two texts of one band of a template the window prints overlap: a
// header whose shop line lay over the earlier period printed both
// unreadable.
TEST_F(ReportWindow, NoTwoTextsOfABandOfItsTemplatesOverlap) {
  // A set, because kinds may share a template and each file needs checking once. The loop walks
  // the enum by number from the first kind to the last one named here, so a kind added after
  // cTakingDailyByUserID is not visited until the bound moves.
  QSet<QString> files;
  for (int k = cReportByWorker; k <= cTakingDailyByUserID; ++k) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(TPrintModal(k));
    if (!w.TemplateFile().isEmpty()) files.insert(w.TemplateFile());
  }
  // Guards against an empty pass: if the window stopped naming its templates, the loop below would
  // find no overlap and succeed.
  ASSERT_GT(files.size(), 10);
  for (const QString& file : files) {
    TReportTemplate t;
    t.LoadFromFile(FFixture->Folder() + u'/' + file);
    for (const TReportPage& page : t.Pages)
      for (const TReportBand& band : page.Bands)
        for (size_t i = 0; i < band.Objects.size(); ++i)
          for (size_t j = i + 1; j < band.Objects.size(); ++j) {
            // Starting j at i + 1 compares each pair once and never an object with itself. Only
            // pairs of two texts count; a text may lie over a line or a frame object.
            const TReportObject &a = band.Objects[i], &b = band.Objects[j];
            if (a.Kind != TObjectKind::Text || b.Kind != TObjectKind::Text) continue;
            // Frames drawn edge to edge may share half a millimetre.
            const QRectF common = a.Rect.intersected(b.Rect);
            // Both sides must exceed the limit. Two boxes sharing a strip of 40 by 0.4 mm pass, 40
            // by 0.6 mm fails, and boxes that do not touch give an empty rectangle and pass.
            EXPECT_FALSE(common.width() > 0.5 && common.height() > 0.5)
                << file.toStdString() << ": " << a.Name.toStdString() << " / " << b.Name.toStdString();
          }
  }
}

// A shop's name of nine characters ("岚舟足道 (演示店)") prints whole in the
// shop column of every takings template, within the half millimetre the
// text keeps from each side.
TEST_F(ReportWindow, TheShopColumnOfItsTemplatesHoldsAWholeName) {
  const QString name = QStringLiteral("岚舟足道 (演示店)");
  int columns = 0;
  // Reads every .frf in the folder and not only those a window kind names, so a template added
  // later is measured without a change here.
  for (const QFileInfo& file : QDir(FFixture->Folder() + QStringLiteral("/Report")).entryInfoList({QStringLiteral("*.frf")})) {
    TReportTemplate t;
    t.LoadFromFile(file.filePath());
    for (const TReportPage& page : t.Pages)
      for (const TReportBand& band : page.Bands)
        for (const TReportObject& o : band.Objects) {
          if (o.Kind != TObjectKind::Text || !o.Lines.join(u' ').contains(QStringLiteral("[F_ShopName]"))) continue;
          ++columns;
          QFont font = ReportFont(o.Font);
          // Turns the point size into tenths of a millimetre and uses that as the pixel size: 9 pt
          // is 3.175 mm, hence 32 pixels. One pixel then stands for 0.1 mm, which is why the width
          // is divided by 10 below. The lower bound of 1 is there because Qt refuses a pixel size
          // of 0.
          font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 25.4 / 72.0 * 10)));
          const double width = QFontMetricsF(font, MeasureDevice()).horizontalAdvance(name) / 10;
          // The added 1 is the half millimetre on the left plus the one on the right.
          EXPECT_LE(width + 1, o.Rect.width()) << file.fileName().toStdString() << " " << o.Name.toStdString();
        }
  }
  // Fails if the placeholder is renamed or the folder is empty, when no column would have been
  // measured at all.
  EXPECT_GE(columns, 9);
}

// The shop line of a header names every shop chosen: over three shops it
// prints whole on one line, not wrapped in a narrow box down under the
// column heads.
TEST_F(ReportWindow, TheShopLineOfItsTemplatesPrintsWholeOnOneLine) {
  TDialogAnswerer answerer;
  const QString shops = QStringLiteral("岚舟足道 (演示店),岚舟足道 (二店),岚舟足道 (三店)店");
  // The takings kind prints through three templates. The loop below loads each of them into the
  // same report, so they are all tried on one load of data.
  const std::pair<TPrintModal, std::vector<const char*>> kinds[] = {
      {cTakingReport, {"TakingReport", "TakingReportAll", "TakingReportByPercentage"}},
      {cWorkerPayReport, {"WorkerPay"}},
      {cClientCallIn, {"ClientCallIn"}},
      {cClientOnDayConsume, {"ClientOnDayConsume"}},
      {cClientPercentage, {"ClientPercentage"}},
      {cTakingDaily, {"TakingDaily"}},
      {cWorkerOrder, {"WorkerSaleOrder"}},
      {cWorkerOrderGood, {"WorkerSaleOrderGood"}},
      {cWorkerOrderService, {"WorkerSaleOrderService"}},
      {cWorkerOrderNoService, {"WorkerSaleOrderNoService"}},
      {cWorkerOrderSupplement, {"WorkerSaleOrderSupplement"}}};
  for (const auto& [kind, files] : kinds) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(kind);
    // Choosing some kinds already starts a load, during which Refresh is disabled, and click() on
    // a disabled button does nothing. Without this wait the new period might never be loaded. The
    // wait after the click is for that second load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000)) << int(kind);
    Period(w);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000)) << int(kind);
    // Gives the report the loaded data first; the templates are then swapped in under it.
    w.PrintReport(kind, false);
    for (const char* file : files) {
      SCOPED_TRACE(file);
      TReport& r = *w.Report();
      r.LoadFromFile(QStringLiteral("%1/Report/%2.frf").arg(FFixture->Folder(), QString::fromLatin1(file)));
      // The templates spell the memo's name in two ways, so the first spelling is tried and the
      // second taken when it is missing.
      const QString memo = r.HasMemo(QStringLiteral("ShopId")) ? QStringLiteral("ShopId") : QStringLiteral("ShopID");
      // Has to come after LoadFromFile, which brings the template's own text back, and before the
      // export. It is fatal so that a memo not found is not mistaken for a wrapped line.
      ASSERT_TRUE(r.SetMemoFirstLine(memo, shops));
      const QString pdf = TestOutputFolder() + QStringLiteral("/shop_line_%1.pdf").arg(QString::fromLatin1(file));
      r.ExportPdf(pdf);
      const QString text = PdfText(pdf);
      const QStringList lines = text.split(u'\n');
      // A wrapped shop line is split over several lines of the PDF's text, and then no single line
      // contains the whole string. Finding one proves that it printed in one piece.
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(shops); });
      ASSERT_NE(line, lines.end()) << text.left(800).toStdString();
      // The label must stand on the same line as the names, so the line has not slipped down from
      // its place in the header.
      EXPECT_TRUE(line->contains(QStringLiteral("店号:"))) << line->toStdString();
    }
  }
}

// Over several shops the takings packet ends in the shops' total row (no
// shop id, "合计-全部店"): every template printing it counts and sums the
// shops' rows, not that row a second time.
void ReportWindow::TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow() {
  TClientDataSet d;
  d.SetData(TBusinessReportRuleClient().GetBusinessReport(
      TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00")), TDateTime::StrToDateTime(QStringLiteral("2024-05-04 02:00:00")),
      QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), QStringLiteral("'001','002'"), QString(), QString(), true, true, false));
  // Two shops and the total row. The test needs that third row: without it a template that wrongly
  // counted it would pass.
  ASSERT_EQ(d.RecordCount(), 3);
  // A column's total over the shops' rows.
  auto shopsSum = [&](const QString& aField) {
    // Rows with an empty shop id are left out, which is how the total row is told from a shop. The
    // walk leaves the data set at its end, so it says nothing about the current row afterwards.
    Currency sum;
    for (d.First(); !d.Eof(); d.Next())
      if (!d.FieldByName(QStringLiteral("F_ShopID"))->AsString().isEmpty()) sum += d.FieldByName(aField)->AsCurrency();
    return sum;
  };
  // Five bills over both shops. Had the total row been added in as well, the sum would be 10.
  ASSERT_EQ(shopsSum(QStringLiteral("F_TAKINGAMOUNT")), Currency(5));
  for (const char* file : {"TakingDaily", "TakingReportAll", "TakingReport", "TakingReportByPercentage", "TakingDailyByUserID",
                           "HandOverReport", "HandOverTotal", "DestineDailyReport", "ProfitAnalysisReport"}) {
    SCOPED_TRACE(file);
    TReport r;
    r.LoadFromFile(QStringLiteral("%1/Report/%2.frf").arg(FFixture->Folder(), QString::fromLatin1(file)));
    // The name has to be the one the templates use for their data. The report is built without a
    // window here, so nothing else binds it.
    r.BindDataSet(QStringLiteral("frDBDataSet1"), &d);
    const TPreparedReport& printed = r.Prepare();
    const auto found = printed.Find(QStringLiteral("MemoCount"));
    ASSERT_FALSE(found.empty());
    // Two, although three rows are bound: the summary must not count the total row.
    EXPECT_EQ(found.front()->Text, QStringLiteral("合计:2"));
    int sums = 0;
    // Sum<N> of the summary totals the column Memo<N> of the rows shows.
    for (int n = 3; n <= 13; ++n) {
      // Numbers that a template lacks, as a column or as a sum, are passed over, since the layouts
      // differ. The count after the loop keeps this from hiding a template with hardly any sums:
      // at least 10 of the 11 numbers must have been compared.
      const TReportObject* column = r.FindObject(QStringLiteral("Memo%1").arg(n));
      const auto total = printed.Find(QStringLiteral("Sum%1").arg(n));
      if (!column || total.empty()) continue;
      // Takes the field from the column's own placeholder: "[F_CONSUME]" loses its first and last
      // character and becomes F_CONSUME. The sum is thus compared with the field really printed
      // above it.
      const QString field = column->Lines.value(0).mid(1).chopped(1);
      EXPECT_EQ(total.front()->Text, shopsSum(field).toFixed(2)) << field.toStdString();
      ++sums;
    }
    EXPECT_GE(sums, 10);
  }
}
TEST_F(ReportWindow, TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow) { TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow(); }
TEST_F(ReportWindowOnPostgres, TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow) { TheTakingsTemplatesTotalTheShopsWithoutTheirTotalRow(); }

TEST_F(ReportWindow, TheColumnChooserHidesColumnsAndTheAssistantListsTheOpenDataSets) {
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTotalReport);
  Period(w);
  w.bbtnRefsh->click();
  w.ShowColumnSetup();
  EXPECT_FALSE(w.pnlSetup->isHidden());
  EXPECT_EQ(w.pnlSetup->title(), QStringLiteral("请选择要查看/打印的列"));
  // The list has one item for each grid column in the same order, so item 1 stands for column 1 in
  // the steps below.
  ASSERT_EQ(w.clbSetup->count(), w.cxgrd1->model()->columnCount());
  EXPECT_EQ(w.clbSetup->item(1)->text(), w.cxgrd1->model()->headerData(1, Qt::Horizontal).toString());
  w.clbSetup->item(1)->setCheckState(Qt::Unchecked);
  // Cancel must leave the grid as it was even though an item was unticked; only the OK button
  // further down applies the ticks.
  w.btnSetupCancel->click();
  EXPECT_FALSE(w.cxgrd1->isColumnHidden(1));
  w.ShowColumnSetup();
  w.clbSetup->item(1)->setCheckState(Qt::Unchecked);
  w.btnSetupOk->click();
  EXPECT_TRUE(w.cxgrd1->isColumnHidden(1));
  EXPECT_TRUE(w.pnlSetup->isHidden());
  w.bbtnReportAssistant->click();
  // The assistant is a window of its own, reached through a static function and not through the
  // report window. A null here means the button opened nothing.
  TReportAssistantForm* a = TReportAssistantForm::Existing();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isVisible());
  ASSERT_GE(a->clbSetup->count(), 1);
  // Entries start with the data set's name, then a dot and a quoted part. The first one belongs to
  // the window's main data set.
  EXPECT_TRUE(a->clbSetup->item(0)->text().startsWith(QStringLiteral("cdsMain.\"")));
  a->close();
}

// A shop of a long name shows whole in the bar of a 1024-pixel screen: the
// bar scrolls instead.
TEST_F(ReportWindow, TheShopBoxShowsTheShopWhole) {
  // Has to exist before the window, so that the shop box is filled with the long name.
  TShopListModule shops({{"001", "岚舟足道 (演示店)"}});
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTotalReport);
  w.resize(1000, 700);
  w.show();
  QApplication::processEvents();
  const QString text = w.cxccbShop->CheckedText();
  ASSERT_TRUE(text.contains(QStringLiteral("演示店"))) << text.toStdString();
  // Measured only after the window was shown and its events were handled, because the box gets its
  // final width from the layout.
  EXPECT_GT(w.cxccbShop->width(), w.cxccbShop->fontMetrics().horizontalAdvance(text)) << text.toStdString();
}

void ReportWindow::RankingSortsByJobTitleAndTheChosenFigure() {
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cWorkerOrderGood);
  Period(w);
  w.bbtnRefsh->click();
  ASSERT_FALSE(w.cdsMain()->IndexDefs().empty());
  // Fields and DescFields hold the same two names, so both keys run downwards: job titles first,
  // then the goods commission within a title. A field missing from DescFields would sort upwards.
  EXPECT_EQ(w.cdsMain()->IndexDefs().back().Fields, QStringLiteral("F_HEADSHIPNAME;f_GoodDeduct"));
  EXPECT_EQ(w.cdsMain()->IndexDefs().back().DescFields, QStringLiteral("F_HEADSHIPNAME;f_GoodDeduct"));
  w.cdsMain()->First();
  EXPECT_EQ(w.cdsMain()->FieldByName("F_WORKERID")->AsString(), QStringLiteral("01"));
}
TEST_F(ReportWindow, RankingSortsByJobTitleAndTheChosenFigure) { RankingSortsByJobTitleAndTheChosenFigure(); }
TEST_F(ReportWindowOnPostgres, RankingSortsByJobTitleAndTheChosenFigure) { RankingSortsByJobTitleAndTheChosenFigure(); }

void ReportWindow::AFailingReadIsLoggedAndRefreshComesBack() {
  TWexoLogger::InitSynLog();
  QStringList log;
  // The writer can be called from another thread than the test's, so the list is only appended to
  // under this lock. Both are declared outside the block below because the writer refers to them
  // until it is taken off.
  std::mutex logLock;
  TWexoLogger::SetCustomWriter([&](const QString& line) {
    std::lock_guard g(logLock);
    log << line;
  });
  {
    // Whatever the window does, the log and the table come back.
    struct TRestore {
      // Renaming the table away makes the read of the shops fail on the server, with the same
      // effect on both engines and no data lost.
      TRestore() { Db().Exec(QStringLiteral("ALTER TABLE T_SHOP RENAME TO T_SHOP_AWAY")); }
      ~TRestore() {
        // Runs after the window is destroyed, since the window is declared later, and also when a
        // fatal check leaves the block early. The writer is removed and the logger shut down
        // before the list goes out of scope, and the checks after the block can read it without
        // the lock.
        Db().Exec(QStringLiteral("ALTER TABLE T_SHOP_AWAY RENAME TO T_SHOP"));
        TWexoLogger::SetCustomWriter({});
        TWexoLogger::Shutdown();
      }
    } restore;
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cShopCheckOut);
    // Refresh is never clicked: choosing the kind starts the load. What is waited for is that the
    // button comes back although the load failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    EXPECT_TRUE(w.bbtnRefsh->isEnabled());
    EXPECT_FALSE(w.cdsMain()->Active());
  }
  EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("LoadShopCheckOutDataSource"))) << log.join(u'\n').toStdString();
  EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("MsgID:999")));
}
TEST_F(ReportWindow, AFailingReadIsLoggedAndRefreshComesBack) { AFailingReadIsLoggedAndRefreshComesBack(); }
TEST_F(ReportWindowOnPostgres, AFailingReadIsLoggedAndRefreshComesBack) { AFailingReadIsLoggedAndRefreshComesBack(); }

// Stored value spent and recharged across shops: what each shop's cards
// owe the shops that served them.
void ReportWindow::TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows() {
  Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '一店'), ('002', '二店'), ('003', '三店')");
  Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID) VALUES ('M902', '二店会员', '002')");
  // M001 (shop 001) pays 80 by card in 002; M902 pays 30 in 001 and
  // recharges 200 in 001 by cash; a cash bill moves nothing.
  const struct {
    const char *id, *shop, *client, *type;
    int money;
  } pays[] = {{"X1", "002", "M001", "储值卡", 80}, {"X2", "001", "M902", "储值卡", 30}, {"X3", "001", "M902", "现金", 50}};
  for (const auto& x : pays) {
    Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CLIENTID) VALUES (?, ?, ?, ?)",
        {x.id, x.shop, Time("2024-05-02 12:00:00"), x.client});
    Sql("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES (?, ?, ?, ?)",
        {x.id, x.id, QString::fromUtf8(x.type), x.money});
  }
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_MONEY, F_PAYMENT) VALUES ('X4', '001', ?, 'M902', 200, '现金')",
      {Time("2024-05-02 13:00:00")});
  // A destructor, so the rows also go when a fatal check returns early. Payments are deleted
  // before the checkouts they refer to. The test's bills are found by their ids starting with X;
  // T_SHOP is emptied altogether.
  struct TCleanUp {
    ~TCleanUp() {
      for (const char* sql : {"DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID LIKE 'X%'", "DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'X%'",
                              "DELETE FROM T_SUPPLEMENT WHERE F_ID = 'X4'", "DELETE FROM T_CLIENT WHERE F_ID = 'M902'",
                              "DELETE FROM T_SHOP"})
        Sql(QString::fromLatin1(sql));
    }
  } cleanUp;
  TShopListModule shops({{"001", "一店"}, {"002", "二店"}, {"003", "三店"}});
  // A fatal check inside a lambda only leaves the lambda. If a load times out, the test is marked
  // failed and the caller goes on to its own checks.
  auto load = [&](TWorkerSaleReporTForm& w) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    Period(w);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  };
  {
    // Every shop chosen: 001 is owed 30 and owes 80 + the 200 it took for
    // 002's card, 002 the reverse; 003 is all zero and dropped.
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cShopCheckOut);
    for (int i = 0; i < w.cxccbShop->ItemCount(); ++i) w.cxccbShop->SetChecked(i, true);
    // With this box ticked the row of 003 is left out: three shops are chosen and two rows remain.
    w.cbIsShowZero->setChecked(true);
    load(w);
    TClientDataSet* m = w.cdsMain();
    ASSERT_EQ(m->RecordCount(), 2);
    ASSERT_TRUE(Find(*m, QStringLiteral("店号"), {Variant(QStringLiteral("001"))}));
    // Only M902's 30 by card counts. Had the cash bill of 50 been taken in, this would read 80.
    EXPECT_EQ(Money(*m, "应收"), Currency(30));
    EXPECT_EQ(Money(*m, "应付"), Currency(280));
    // Owed less owing: 30 - 280 = -250.
    EXPECT_EQ(Money(*m, "结算"), Currency(-250));
    EXPECT_EQ(m->FieldByName(QStringLiteral("店名"))->AsString(), QStringLiteral("一店"));
    ASSERT_TRUE(Find(*m, QStringLiteral("店号"), {Variant(QStringLiteral("002"))}));
    EXPECT_EQ(Money(*m, "他店卡本店消费"), Currency(80));
    EXPECT_EQ(Money(*m, "本店卡他店充值"), Currency(200));
    // The other side of the same movements: 80 + 200 owed to 002 less the 30 it owes gives 250, so
    // the two shops' balances cancel out.
    EXPECT_EQ(Money(*m, "结算"), Currency(250));
    EXPECT_FALSE(w.frprvw1->isHidden());
    const QString pdf = TestOutputFolder() + QStringLiteral("/report_kind_17.pdf");
    w.Report()->ExportPdf(pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("分店结算")));
    EXPECT_TRUE(text.contains(QStringLiteral("-250"))) << text.toStdString();
  }
  {
    // Without right 23 only the workstation's shop stays, zero rows too.
    UserPopedom[22] = u'0';
    // The right was taken away before the window is made. UserPopedom is indexed from zero, so
    // right 23 is character 22.
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cShopCheckOut);
    load(w);
    ASSERT_EQ(w.cdsMain()->RecordCount(), 1);
    w.cdsMain()->First();
    EXPECT_EQ(w.cdsMain()->FieldByName(QStringLiteral("店号"))->AsString(), QStringLiteral("001"));
  }
}
TEST_F(ReportWindow, TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows) { TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows(); }
TEST_F(ReportWindowOnPostgres, TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows) { TheShopSettlementKeepsTheChosenShopsAndDropsAllZeroRows(); }

// Kind 24: the operator's takings beside the commissions of the
// technicians on the operator's checkouts.
void ReportWindow::TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills() {
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTakingDailyByUserID);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  Period(w);
  w.bbtnRefsh->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  // This kind fills a second data set beside cdsMain; the technicians' commissions are read from
  // here.
  TClientDataSet* c = w.cdsConsumeWorker();
  ASSERT_TRUE(c->Active());
  // Shop 001's technicians still working: 李娜 and 王芳 (张伟 has left).
  EXPECT_EQ(c->RecordCount(), 2);
  // Find moves to the technician's row, and the checks below read the current row. It is therefore
  // fatal: otherwise they would compare another technician's figures.
  ASSERT_TRUE(Find(*c, QStringLiteral("工号"), {Variant(QStringLiteral("01"))}));
  // B1 (a rotation service 20 and goods 4) and B4 (named, 25, in shop 002).
  EXPECT_EQ(Money(*c, "服务|提成"), Currency(45));
  EXPECT_EQ(Money(*c, "产品|提成"), Currency(4));
  EXPECT_EQ(Money(*c, "排钟|业绩"), Currency(100));
  EXPECT_EQ(Money(*c, "点钟|次数"), Currency(1));
  // The 45 for services and the 4 for goods from above, under the category both belong to. The
  // total commission comes to the same 49.
  EXPECT_EQ(Money(*c, "足浴|提成"), Currency(49));
  EXPECT_EQ(Money(*c, "迟到次数"), Currency(2));
  EXPECT_EQ(Money(*c, "总提成"), Currency(49));
  EXPECT_EQ(c->FieldByName(QStringLiteral("工作店"))->AsString(), QStringLiteral("001,002"));
  ASSERT_TRUE(Find(*c, QStringLiteral("工号"), {Variant(QStringLiteral("02"))}));
  EXPECT_EQ(Money(*c, "售卡|次数"), Currency(2));
  EXPECT_EQ(Money(*c, "售卡|提成"), Currency(3));
  EXPECT_EQ(Money(*c, "总提成"), Currency(28));
  EXPECT_FALSE(w.frprvw1->isHidden());
}
TEST_F(ReportWindow, TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills) { TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills(); }
TEST_F(ReportWindowOnPostgres, TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills) { TheCashiersSummaryLoadsTheTechniciansCommissionsOfTheOperatorsBills(); }

void ReportWindow::TheTakingsReportLoadsInTheBackgroundByBusinessDay() {
  // One shop checked: the takings come by business day.
  TShopListModule shops({{"001", "一店"}, {"002", "二店"}});
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTakingReport);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  Period(w);
  w.bbtnRefsh->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  TClientDataSet* m = w.cdsMain();
  ASSERT_TRUE(m->Active());
  // B2 at 01:30 belongs to 05-01's business day (10:00 to 02:00); 05-03
  // has only a card sale.
  ASSERT_EQ(m->RecordCount(), 3);
  // The days come in ascending order, and the checks step through them with Next(), so a change of
  // sorting breaks them all.
  m->First();
  EXPECT_EQ(m->FieldByName("F_DATE")->AsString(), QStringLiteral("2024-05-01"));
  // Two bills on this day, one of them made after midnight. Grouped by calendar date it would fall
  // to 05-02.
  EXPECT_EQ(m->FieldByName("F_TAKINGAMOUNT")->AsInteger(), 2);
  // Services of 200 and goods of 40, the two figures checked next.
  EXPECT_EQ(Money(*m, "F_CONSUME"), Currency(240));
  EXPECT_EQ(Money(*m, "F_SERVESUM"), Currency(200));
  EXPECT_EQ(Money(*m, "F_GOODSSUM"), Currency(40));
  EXPECT_EQ(Money(*m, "F_CARDSALESUM"), Currency(500));
  EXPECT_EQ(Money(*m, "F_CARDCANCOSTMONEY"), Currency(550));
  m->Next();
  EXPECT_EQ(m->FieldByName("F_DATE")->AsString(), QStringLiteral("2024-05-02"));
  EXPECT_EQ(Money(*m, "F_CONSUME"), Currency(200));
  // A day without a card sale gives 0 here. Likewise 05-03 keeps its row with a consumption of 0,
  // because it has a card sale.
  EXPECT_EQ(Money(*m, "F_CARDSALESUM"), Currency(0));
  m->Next();
  EXPECT_EQ(m->FieldByName("F_DATE")->AsString(), QStringLiteral("2024-05-03"));
  EXPECT_EQ(Money(*m, "F_CONSUME"), Currency(0));
  EXPECT_EQ(Money(*m, "F_CARDSALENORMAL"), Currency(500));
  EXPECT_FALSE(w.frprvw1->isHidden());
}
TEST_F(ReportWindow, TheTakingsReportLoadsInTheBackgroundByBusinessDay) { TheTakingsReportLoadsInTheBackgroundByBusinessDay(); }
TEST_F(ReportWindowOnPostgres, TheTakingsReportLoadsInTheBackgroundByBusinessDay) { TheTakingsReportLoadsInTheBackgroundByBusinessDay(); }

void ReportWindow::TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview() {
  TDialogAnswerer answerer;
  for (TPrintModal kind : {cTakingDaily, cReportByGoodsType, cReportByGoodsType1, cTakingDailyByUserID, cProfitAnalysisReport}) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(kind);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000)) << int(kind);
    Period(w);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000)) << int(kind);
    // The answerer records the dialogs that came up. None may appear during a plain load, and
    // their texts are printed if one did.
    EXPECT_TRUE(answerer.Calls().empty()) << int(kind) << " " << answerer.Texts().join(u'|').toStdString();
    EXPECT_TRUE(w.cdsMain()->Active()) << int(kind);
    EXPECT_FALSE(w.frprvw1->isHidden()) << int(kind);
    const QString pdf = TestOutputFolder() + QStringLiteral("/report_kind_%1.pdf").arg(int(kind));
    w.Report()->ExportPdf(pdf);
    EXPECT_TRUE(PdfText(pdf).contains(TWorkerSaleReporTForm::KindCaption(kind).left(4))) << int(kind);
    if (kind == cReportByGoodsType1) {
      // Subcategories of shop 001 in the period: 足浴 440 (four services and 可乐).
      ASSERT_TRUE(w.cdsMain()->Locate(QStringLiteral("F_GOODSTYPE1NAME"), {Variant(QStringLiteral("足浴"))}));
      // Read from the row that Locate has just moved to.
      EXPECT_EQ(Money(*w.cdsMain(), "F_MONEY"), Currency(440));
    }
    if (kind == cTakingDaily) {
      // Message 137: the recharges by pay type into cdsMain.
      ASSERT_TRUE(w.cdsMain()->Locate(QStringLiteral("F_PAYMENT"), {Variant(QStringLiteral("现金"))}));
    }
  }
}
TEST_F(ReportWindow, TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview) { TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview(); }
TEST_F(ReportWindowOnPostgres, TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview) { TheDailyAndGoodsTypeKindsLoadInTheBackgroundAndShowTheirPreview(); }

// The filter bar of every kind is tall enough for the controls it shows:
// none is squeezed below its least height or cut at the bar's edge, and
// the bar is no taller than they need.
TEST_F(ReportWindow, EveryKindsFilterBarShowsItsControlsWhole) {
  for (int k = cReportByWorker; k <= cTakingDailyByUserID; ++k) {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(TPrintModal(k));
    w.show();
    QApplication::processEvents();
    // Found by its object name, so renaming the panel ends this test at the next line.
    auto* bar = w.findChild<QWidget*>(QStringLiteral("pnlMain"));
    ASSERT_TRUE(bar);
    // The bar may be 89 pixels high, or as high as its layout needs when that is more. A layout
    // needing 60 allows 89, one needing 120 allows 120.
    EXPECT_LE(bar->height(), std::max(89, bar->layout()->minimumSize().height())) << k;
    for (QWidget* c : bar->findChildren<QWidget*>()) {
      // A box's own parts are sized by the box.
      if (!c->isVisibleTo(&w) || c->objectName().startsWith(QLatin1String("qt_")) ||
          qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
        continue;
      // The search goes through all levels, so a control may sit inside a group box. Its place is
      // mapped to the bar's coordinates before it is compared with the bar's edges.
      const QRect r(c->mapTo(bar, QPoint(0, 0)), c->size());
      // A widget without a least height reports -1 and passes.
      EXPECT_GE(c->height(), c->minimumSizeHint().height()) << k << " " << c->metaObject()->className() << " " << c->objectName().toStdString();
      EXPECT_TRUE(bar->rect().contains(r)) << k << " " << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
  }
}

TEST_F(ReportWindow, TakingsAreScaledOncePerLoad) {
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cClientCallIn);
  TClientDataSet* m = w.cdsMain();
  // The data set is rebuilt with a single money field and one row of 100, so the test needs no
  // load and no data from the server. It has to be closed before its fields can be defined anew.
  m->Close();
  m->FieldDefs().Clear();
  m->FieldDefs().Add(QStringLiteral("F_CONSUME"), ftBCD, 2).Precision = 18;
  m->CreateDataSet();
  m->AppendRecord({Variant(Currency(100))});
  UserPopedom[107] = u'0';  // no right 108
  // The first call turns 100 into 80 by the parameter set in SetUp. The second must change
  // nothing; scaling again would give 64.
  w.ApplyTakingsScaling();
  w.ApplyTakingsScaling();
  m->First();
  EXPECT_EQ(m->FieldByName("F_CONSUME")->AsCurrency(), Currency(80));
}

}  // namespace
