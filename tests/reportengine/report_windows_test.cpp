// The preview, the designer, the default-template builder and the report
// assistant, driven under the offscreen platform.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QListWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "tests/reportengine/report_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

using namespace Qt::StringLiterals;

namespace {

// The left button is reported as the cause of every event, while the buttons argument tells which
// are still held. sendEvent delivers at once, so the widget has reacted when this returns, and the
// event can live on the stack.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Moving in two steps gives the widget an intermediate position, as a real drag does. On release
// no button is held any more, hence NoButton.
void Drag(QWidget* w, QPoint from, QPoint to) {
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The "-" sends the text to standard output. If the program can't be started the result is empty,
// so a check for contained text fails instead of passing unnoticed.
QString WindowPdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportPreviewWindow, PagesZoomAndPdf) {
  QTemporaryDir dir;
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  TReportPreviewForm form(report);
  ASSERT_TRUE(form.Preview()->PrepareAndShow());
  form.show();
  TReportPreview* preview = form.Preview();
  // The label counts pages from 1 while PageIndex counts from 0.
  EXPECT_EQ(preview->lblPage->text(), u"第 1 / 2 页"_s);
  EXPECT_FALSE(preview->btnPrior->isEnabled());
  SaveScreenshot(&form, QStringLiteral("report_preview"));

  preview->btnNext->click();
  EXPECT_EQ(preview->PageIndex(), 1);
  EXPECT_EQ(preview->lblPage->text(), u"第 2 / 2 页"_s);
  EXPECT_FALSE(preview->btnNext->isEnabled());
  preview->btnFirst->click();
  EXPECT_EQ(preview->PageIndex(), 0);

  // The zoom is a factor, shown in the box as a percentage.
  preview->SetZoom(2);
  EXPECT_EQ(preview->cbZoom->currentText(), u"200%"_s);

  TDialogAnswerer answers;
  const QString path = dir.filePath(QStringLiteral("bill.pdf"));
  // The answer has to be queued before the click, because the click opens the file dialog and
  // doesn't return until it is closed.
  answers.AnswerSaveFile(path);
  preview->btnPdf->click();
  // This is the last bill line. By the band heights it falls on page two while the preview shows
  // page one, so finding it proves the export covers more than the visible page.
  EXPECT_TRUE(WindowPdfText(path).contains(u"果盘"_s));
}

TEST(ReportPreviewWindow, ATemplateThatFailsIsToldNotShown) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_NAME", ftString}}, {{QStringLiteral("x")}});
  TReport report;
  report.SetTemplate(OneTextTemplate(QStringLiteral("[F_MISSING]"), QString()));
  report.BindDataSet(QStringLiteral("ds"), &ds);
  TDialogAnswerer answers;
  // Queued first, since ShowReport blocks on its message until someone answers.
  answers.Answer(ID::OK);
  TReportPreviewForm::ShowReport(report);
  // Comparing the whole list also proves that exactly one message appeared. It names the object,
  // the expression and the missing field.
  EXPECT_EQ(answers.Texts(), QStringList{u"报表对象“Memo1”中的表达式“[F_MISSING]”有错：找不到“F_MISSING”"_s});
}

TEST(ReportDesignerWindow, MouseEditsPanelUndoSaveAndPreview) {
  QTemporaryDir dir;
  TBillData data;
  TReport report;
  report.SetTemplate(GroupedTemplate());
  data.Bind(report);
  TReportDesignerForm form(report);
  form.show();
  TDesignCanvas* canvas = form.Canvas();
  constexpr double s = TDesignCanvas::Scale;
  TReportTemplate& t = report.Template();
  // These references point into the template's own containers. Undo may replace those, so from the
  // first Undo on the checks fetch the template again through the report.
  TReportBand& titleBand = t.Pages[0].Bands[1];

  // Drag the title 10 mm right and 2 mm down, then its corner 5 mm wider.
  QRect title = canvas->ObjectRect(1, 0);
  // Grabbing the centre moves the object and leaves its size alone. Scale turns millimetres into
  // canvas pixels.
  Drag(canvas, title.center(), title.center() + QPoint(int(10 * s), int(2 * s)));
  EXPECT_EQ(titleBand.Objects[0].Rect, QRectF(10, 2, 60, 6));
  // The object has moved, so its rectangle is read again; the old corner would miss the resize
  // grip.
  title = canvas->ObjectRect(1, 0);
  Drag(canvas, title.bottomRight(), title.bottomRight() + QPoint(int(5 * s), 0));
  EXPECT_EQ(titleBand.Objects[0].Rect.size(), QSizeF(65, 6));
  // The band's lower edge: 6 mm to 12 mm.
  const QRect band = canvas->BandRect(1);
  // The edge is grabbed 2 pixels from the left, and 6 mm of travel is added to the height of 6.
  Drag(canvas, QPoint(band.left() + 2, band.bottom()), QPoint(band.left() + 2, band.bottom() + int(6 * s)));
  EXPECT_DOUBLE_EQ(titleBand.Height, 12);

  // The property panel edits the selected object.
  form.Select(1, 0);
  form.TextEdit()->setPlainText(QStringLiteral(u"结帐单\n第二行"));
  EXPECT_EQ(titleBand.Objects[0].Lines, (QStringList{QStringLiteral(u"结帐单"), QStringLiteral(u"第二行")}));
  // The first Undo takes back the whole text change, both lines at once.
  form.Undo();
  EXPECT_EQ(report.Template().Pages[0].Bands[1].Objects[0].Lines, QStringList{QStringLiteral(u"消费明细")});
  form.Undo();
  // The second Undo returns the height from 12 straight to 6, so a drag counts as one step despite
  // its intermediate move.
  EXPECT_DOUBLE_EQ(report.Template().Pages[0].Bands[1].Height, 6);

  // A field picked from the tree lands in the selected band.
  form.Select(3, -1);
  QTreeWidget* tree = form.FieldTree();
  QTreeWidgetItem* consume = tree->topLevelItem(0);
  ASSERT_EQ(consume->text(0), u"cdsConsume"_s);
  // Children follow the dataset's column order, so index 1 is F_ROOMID.
  QTreeWidgetItem* roomField = consume->child(1);
  emit tree->itemDoubleClicked(roomField, 0);
  const TReportBand& master = report.Template().Pages[0].Bands[3];
  // Two objects come from the template and the third is the picked field.
  ASSERT_EQ(master.Objects.size(), 3u);
  EXPECT_EQ(master.Objects[2].Lines, QStringList{u"[cdsConsume.\"F_ROOMID\"]"_s});
  form.AddBand(int(TBandKind::GroupFooter));
  // The new band goes right behind the selected one, at index 4, and takes number 2 because
  // GroupFooter1 already exists.
  EXPECT_EQ(report.Template().Pages[0].Bands[4].Name, u"GroupFooter2"_s);
  SaveScreenshot(&form, QStringLiteral("report_designer"));

  // Saved through the chooser (the report had no file yet), it loads back equal.
  TDialogAnswerer answers;
  const QString path = dir.filePath(QStringLiteral("Designed.fr3"));
  answers.AnswerSaveFile(path);
  ASSERT_TRUE(form.Save());
  TReportTemplate back;
  back.LoadFromFile(path);
  EXPECT_TRUE(back == report.Template());
  EXPECT_FALSE(form.Modified());

  // The preview shows the bound datasets.
  TReportPreviewForm* preview = form.ShowPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  // Designer and preview work on the same report, so the page count must agree with the report's
  // own prepared pages.
  EXPECT_EQ(preview->Preview()->PageCount(), report.Prepared()->PageCount());
  EXPECT_TRUE(report.Prepared()->PageTexts(0).contains(u"A01"_s));
  SaveScreenshot(preview, QStringLiteral("report_designer_preview"));

  // Closing after a change asks; "取消" keeps the window open.
  form.DeleteSelection();
  answers.Answer(ID::CANCEL);
  form.reject();
  EXPECT_TRUE(form.isVisible());
  // "No" closes the window and drops the change.
  answers.Answer(ID::NO);
  form.reject();
  EXPECT_FALSE(form.isVisible());
}

TEST(DefaultTemplateBuilder, SevenFieldsARowEachCaptionAboveItsValue) {
  // The builder's layout is in pixels at 96 to the inch while the template holds millimetres;
  // near() converts its second argument with this factor.
  constexpr double px = 25.4 / 96;
  TClientDataSet ds;
  FillTable(&ds,
            {{"F_1", ftString}, {"F_2", ftString}, {"F_3", ftString}, {"F_4", ftString}, {"F_5", ftString},
             {"F_6", ftString}, {"F_7", ftString}, {"F_8", ftString}, {"F_9", ftString}},
            {});
  ds.FieldByName(QStringLiteral("F_2"))->SetDisplayLabel(QStringLiteral(u"姓名"));
  // The objects are returned by value on purpose: the templates passed in are mostly temporaries,
  // and a reference would dangle.
  const auto objects = [](const TReportTemplate& t) { return t.Pages[0].Bands[1].Objects; };
  const auto near = [&](double a, double b) { return std::abs(a - b * px) < 1e-6; };
  // Nine fields: seven in the first row, the eighth and ninth below.
  const auto all = objects(TAutoCreateReportFieldsTemp::Build(ds, QStringLiteral("frxDBDataset"), false, QString()));
  // Each field yields a caption and then its value, so field n, counted from 0, has its caption at
  // index 2n and its value at 2n + 1.
  ASSERT_EQ(all.size(), 18u);
  // Index 12 is the seventh caption, at 6 × 100 pixels. Index 14 is the eighth, back at the left
  // and one row of 40 pixels lower, with its value 20 pixels below it.
  EXPECT_TRUE(near(all[12].Rect.left(), 600) && near(all[12].Rect.top(), 0));
  EXPECT_TRUE(near(all[14].Rect.left(), 0) && near(all[14].Rect.top(), 40));
  EXPECT_TRUE(near(all[15].Rect.top(), 60));
  EXPECT_TRUE(near(all[16].Rect.left(), 100));
  EXPECT_EQ(all[2].Lines[0], u"姓名"_s);
  EXPECT_EQ(all[3].Lines[0], u"[frxDBDataset.\"F_2\"]"_s);
  EXPECT_EQ(all[3].HAlign, THAlign::Right);
  // Captions on red, values unfilled; the fill survives the template file.
  EXPECT_EQ(all[2].FillColor, QColor(Qt::red));
  EXPECT_FALSE(all[3].FillColor.isValid());
  {
    const TReportTemplate built = TAutoCreateReportFieldsTemp::Build(ds, QStringLiteral("frxDBDataset"), false, QString());
    TReportTemplate back;
    back.FromXml(built.ToXml(), QStringLiteral("built"));
    EXPECT_EQ(objects(back)[2].FillColor, QColor(Qt::red));
    // An unset colour has to come back as unset; reading it as some default colour would paint the
    // values.
    EXPECT_FALSE(objects(back)[3].FillColor.isValid());
  }
  // A filtered field leaves no gap; names must stand between commas and
  // letter case counts.
  const struct {
    const char* filtered;
    size_t objects;
  } cases[] = {{",F_2,", 16}, {"F_1,F_9", 18}, {",F_1,F_9,", 14}, {",f_1,", 18}};
  // Each removed field takes two objects away: 9 fields give 18, one filtered leaves 16 and two
  // leave 14. "F_1,F_9" removes nothing, because neither name has a comma on both sides.
  for (const auto& c : cases) {
    const auto left = objects(TAutoCreateReportFieldsTemp::Build(ds, QString(), false, QString::fromLatin1(c.filtered)));
    EXPECT_EQ(left.size(), c.objects) << c.filtered;
  }
  const auto gapless = objects(TAutoCreateReportFieldsTemp::Build(ds, QString(), false, QStringLiteral(",F_2,")));
  // F_3 moves up into the second column, where F_2 would have stood.
  EXPECT_TRUE(near(gapless[2].Rect.left(), 100));
  // An empty dataset name still leaves the dot in the expression.
  EXPECT_EQ(gapless[3].Lines[0], u"[.\"F_3\"]"_s);
  // Without fields: the title band and an empty data band of 1000 units.
  TClientDataSet none;
  FillTable(&none, {{"F_1", ftString}}, {});
  const TReportTemplate empty = TAutoCreateReportFieldsTemp::Build(none, QString(), false, QStringLiteral(",F_1,"));
  EXPECT_TRUE(empty.Pages[0].Bands[1].Objects.empty());
  // That is about 264.6 mm, the same height the next test relies on for its page break.
  EXPECT_TRUE(near(empty.Pages[0].Bands[1].Height, 1000));
  EXPECT_EQ(empty.Pages[0].Bands[0].Objects.size(), 1u);
}

TEST(DefaultTemplateBuilder, OpensTheDesignerOnTheTemplateWithTheShopLines) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_CLIENTID", ftString}, {"F_NAME", ftString}, {"F_SUMCONSUME", ftCurrency}},
            {{QStringLiteral("C001"), QStringLiteral(u"张三"), Currency(88)}});
  ds.FieldByName(QStringLiteral("F_NAME"))->SetDisplayLabel(QStringLiteral(u"客户姓名"));
  TAutoCreateReportFieldsTemp builder;
  builder.IsHaveShopIDField = true;
  builder.CdsName = QStringLiteral("frxDBDataset");
  int opened = 0, pages = 0;
  QStringList texts;
  // The callback stands in for the designer window, so the test can prepare the report and look at
  // its pages. ShopID and DateTime are set before Prepare because the shop lines are evaluated
  // there.
  builder.OpenDesigner = [&](TReport& report) {
    ++opened;
    report.SetVariable(QStringLiteral("ShopID"), Variant(QStringLiteral(u"总店")));
    report.SetVariable(QStringLiteral("DateTime"), Variant(QStringLiteral("2026-12-16")));
    const auto& prepared = report.Prepare();
    pages = prepared.PageCount();
    for (int i = 0; i < pages; ++i) texts << prepared.PageTexts(i);
  };
  // Without a dataset the builder returns without opening anything.
  builder.SetClientDataSet(nullptr);
  EXPECT_EQ(opened, 0);
  builder.SetClientDataSet(&ds);
  EXPECT_EQ(opened, 1);
  // The title plus the two shop lines; without IsHaveShopIDField there is the title alone.
  EXPECT_EQ(builder.Report().Template().Pages[0].Bands[0].Objects.size(), 3u);
  // The data band of 1000 units does not fit below the title: it prints on
  // the next page.
  EXPECT_EQ(pages, 2) << texts.join(u'|').toStdString();
  // Each text must equal a whole printed entry. F_CLIENTID has no display label, so its field name
  // serves as the caption, while F_NAME prints its label.
  for (const char16_t* s : {u"默认模板", u"总店", u"2026-12-16", u"F_CLIENTID", u"客户姓名", u"C001", u"张三", u"88"})
    EXPECT_TRUE(texts.contains(QString::fromUtf16(s))) << QString::fromUtf16(s).toStdString();
}

TEST(ReportAssistantWindow, OneWindowListingTheFieldsAndComposingFormulas) {
  // The owner is on the heap so the test can delete it at the end and watch the form go with it.
  auto* owner = new QWidget;
  TReportAssistantForm* form = TReportAssistantForm::Instance(owner);
  EXPECT_EQ(TReportAssistantForm::Instance(nullptr), form);
  EXPECT_EQ(form->windowTitle(), u"报表设计助手"_s);
  TClientDataSet ds;
  FillTable(&ds, {{"F_A", ftString}, {"F_B", ftCurrency}}, {});
  form->AddCds(&ds, QStringLiteral("cdsMain"));
  // The same dataset is added again without a name, so its fields are listed without a prefix.
  form->AddCds(&ds, QString());
  // Numbering runs on across the calls.
  TClientDataSet* list = form->cdsFieldName();
  ASSERT_EQ(list->RecordCount(), 4);
  // The first call used numbers 1 and 2, so 3 is the first field of the second call.
  ASSERT_TRUE(list->Locate(QStringLiteral("F_Index"), Variant(3)));
  EXPECT_EQ(list->FieldByName(QStringLiteral("F_Name"))->AsString(), u"\"F_A\""_s);
  ASSERT_EQ(form->clbSetup->count(), 4);
  EXPECT_EQ(form->clbSetup->item(1)->text(), u"cdsMain.\"F_B\""_s);
  EXPECT_EQ(form->lblFieldCount->text(), u"4"_s);
  // Ticks in any order give the formula in the list's order.
  form->clbSetup->item(1)->setCheckState(Qt::Checked);
  form->clbSetup->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form->rchedtContent->toPlainText(), u"cdsMain.\"F_A\"+cdsMain.\"F_B\""_s);
  // A filter matching nothing shows nothing; the ticks stay in the formula.
  form->edtFilter->setText(u"'x"_s);
  form->bbtnFilter->click();
  EXPECT_EQ(form->lblFieldCount->text(), u"0"_s);
  EXPECT_EQ(form->clbSetup->count(), 0);
  form->edtFilter->setText(u"cdsMain"_s);
  form->bbtnFilter->click();
  // Two of the four entries carry the prefix. The list was emptied in between, so the ticks are
  // restored from the stored state and not from the old items.
  ASSERT_EQ(form->clbSetup->count(), 2);
  EXPECT_EQ(form->clbSetup->item(0)->checkState(), Qt::Checked);
  form->clbSetup->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form->rchedtContent->toPlainText(), u"cdsMain.\"F_A\""_s);
  form->show();
  SaveScreenshot(form, QStringLiteral("report_assistant"));
  form->close();
  // Closing hides the form without destroying it; the single instance lasts until its owner is
  // deleted, and then Existing() gives null.
  EXPECT_EQ(TReportAssistantForm::Existing(), form);
  delete owner;
  EXPECT_EQ(TReportAssistantForm::Existing(), nullptr);
}

TEST(ReportAssistantWindow, TheCheckMarksUnknownReferencesAndChineseQuotes) {
  // The form is a child of this widget, so it is gone at the end of the test and can't carry
  // fields over into another.
  QWidget owner;
  TReportAssistantForm* form = TReportAssistantForm::Instance(&owner);
  TClientDataSet a, b;
  FillTable(&a, {{"F_A", ftString}, {"F_B", ftCurrency}}, {});
  FillTable(&b, {{"F_C", ftString}}, {});
  form->AddCds(&a, QStringLiteral("cdsA"));
  form->AddCds(&b, QStringLiteral("cdsB"));
  const auto redAt = [&](int aPos) {
    QTextCursor c(form->rchedtContent->document());
    // A cursor's charFormat describes the character before it, so the cursor is placed one further
    // to read the character at aPos.
    c.setPosition(aPos + 1);
    return c.charFormat().foreground().color() == Qt::red;
  };
  const struct {
    QString formula;
    int errors;
    // Positions count characters from 0. A reference like cdsA."F_A" is 10 long and the plus sign
    // takes position 10, so the second operand starts at 11.
    std::vector<int> red, black;
  } cases[] = {
      // Known references, a division stopping the scan at "/": no fault.
      {u"cdsA.\"F_A\"+cdsA.\"F_B\"/cdsB.\"F_C\""_s, 0, {}, {0, 12}},
      // An unknown field counts at each place, the first place coloured.
      {u"cdsA.\"F_X\"+cdsA.\"F_X\""_s, 2, {0}, {11}},
      // One field under two dataset names: each place with its own name.
      {u"cdsA.\"F_A\"+cdsB.\"F_A\""_s, 1, {11}, {0}},
      // Two Chinese opening quotes count once.
      {u"cdsA.\"F_A\"+“x“"_s, 1, {11}, {0}},
  };
  for (const auto& c : cases) {
    // A new answerer for each case starts with an empty call list. An answer is queued only where
    // a message is expected.
    TDialogAnswerer answerer;
    if (c.errors > 0) answerer.Answer(ID::OK);
    form->rchedtContent->setPlainText(c.formula);
    form->CheckFormula();
    if (c.errors == 0) {
      EXPECT_TRUE(answerer.Calls().empty()) << c.formula.toStdString();
    } else {
      ASSERT_EQ(answerer.Calls().size(), 1u) << c.formula.toStdString();
      EXPECT_EQ(answerer.Last().text, u"经检测，有【 %1 】处错误！"_s.arg(c.errors));
    }
    for (int p : c.red) EXPECT_TRUE(redAt(p)) << c.formula.toStdString() << " at " << p;
    for (int p : c.black) EXPECT_FALSE(redAt(p)) << c.formula.toStdString() << " at " << p;
  }
  // The check ticked the references it found.
  ASSERT_TRUE(form->cdsFieldName()->Locate(QStringLiteral("F_Name"), Variant(u"cdsB.\"F_C\""_s)));
  EXPECT_EQ(form->cdsFieldName()->FieldByName(QStringLiteral("F_Checked"))->AsInteger(), 1);
  // cdsA fills items 0 and 1, which puts cdsB's field at 2.
  EXPECT_EQ(form->clbSetup->item(2)->checkState(), Qt::Checked);
}

}  // namespace
