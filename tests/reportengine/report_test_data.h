// Small bills and templates shared by the report engine's tests.
#pragma once
#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "tests/support/table_fill.h"

// The text is split at each newline into Lines, so "a\nb" becomes two lines and an empty text
// still gives one empty line. The name goes through Latin-1, so keep it ASCII; Chinese belongs in
// the text, which is a QString. The rectangle is in millimetres, measured from the band that holds
// the object.
inline TReportObject TestText(const char* name, QRectF rect, const QString& text, const QString& format = {}) {
  TReportObject o;
  o.Name = QString::fromLatin1(name);
  o.Rect = rect;
  o.Lines = text.split(u'\n');
  o.Format = format;
  return o;
}

// Condition and Objects keep their defaults, so a group header's caller has to set its condition
// afterwards. Leave the dataset empty for bands that don't walk through rows, such as titles,
// headers and footers.
inline TReportBand TestBand(TBandKind kind, const char* name, double height, const QString& dataSet = {}) {
  TReportBand b;
  b.Kind = kind;
  b.Name = QString::fromLatin1(name);
  b.Height = height;
  b.DataSet = dataSet;
  return b;
}

// Two rooms of two lines each, three technicians, on 70 × 85 mm pages.
inline TReportTemplate GroupedTemplate() {
  TReportTemplate t;
  t.Title = QStringLiteral(u"消费明细");
  // The second entry ties the technicians to their bill line: a worker row belongs to the line
  // whose F_ID equals its F_CONSUMEID. These names must match the ones TBillData::Bind registers.
  t.DataSets = {{QStringLiteral("cdsConsume"), {}, {}, {}},
                {QStringLiteral("cdsConsumeWorker"), QStringLiteral("cdsConsume"), QStringLiteral("F_ID"),
                 QStringLiteral("F_CONSUMEID")}};
  TReportPage p;
  p.Width = 70;
  p.Height = 85;
  // Margins of 5 leave 60 × 75 mm for the bands, which is why the widest objects are 60 wide. With
  // TBillData's rows the heights up to the third line's technician add up to 65, and the page
  // footer makes 71. The fourth line's 8 mm would need 79, so it starts page two. Changing a
  // height, a margin or a row can alter the page count the preview test expects.
  p.MarginLeft = p.MarginTop = p.MarginRight = p.MarginBottom = 5;
  const QString consume = QStringLiteral("cdsConsume");
  TReportBand header = TestBand(TBandKind::PageHeader, "PageHeader1", 5);
  header.Objects.push_back(TestText("PageNo", {0, 0, 60, 5}, QStringLiteral(u"第[Page]/[TotalPages]页")));
  TReportBand title = TestBand(TBandKind::ReportTitle, "ReportTitle1", 6);
  title.Objects.push_back(TestText("Title", {0, 0, 60, 6}, QStringLiteral(u"消费明细")));
  TReportBand group = TestBand(TBandKind::GroupHeader, "GroupHeader1", 6);
  // A group lasts while this value stays the same from row to row, so the rows have to arrive
  // ordered by room.
  group.Condition = QStringLiteral("F_ROOMID");
  group.Objects.push_back(TestText("Room", {0, 0, 60, 6}, QStringLiteral(u"房间 [F_ROOMID]")));
  TReportBand master = TestBand(TBandKind::MasterData, "MasterData1", 8, consume);
  master.Objects.push_back(TestText("Goods", {0, 0, 30, 8}, QStringLiteral("[F_GOODSNAME]")));
  master.Objects.push_back(TestText("Money", {30, 0, 30, 8}, QStringLiteral("[F_MONEY]"), QStringLiteral("0.00")));
  TReportBand detail = TestBand(TBandKind::DetailData, "DetailData1", 4, QStringLiteral("cdsConsumeWorker"));
  detail.Objects.push_back(TestText("Worker", {5, 0, 40, 4}, QStringLiteral(u"  技师 [F_WORKERID]")));
  TReportBand footer = TestBand(TBandKind::GroupFooter, "GroupFooter1", 6);
  // With TBillData this gives 120 + 18 = 138.00 for A01 and 200 + 38.5 = 238.50 for B02; the
  // summary's total is 376.50.
  footer.Objects.push_back(TestText("GroupSum", {0, 0, 40, 6}, QStringLiteral(u"小计 [SUM(F_MONEY)]"), QStringLiteral("0.00")));
  footer.Objects.push_back(TestText("GroupCount", {40, 0, 20, 6}, QStringLiteral(u"[COUNT()]项")));
  TReportBand summary = TestBand(TBandKind::Summary, "Summary1", 6);
  summary.Objects.push_back(TestText("Total", {0, 0, 30, 6}, QStringLiteral(u"合计 [SUM(F_MONEY)]"), QStringLiteral("0.00")));
  summary.Objects.push_back(
      TestText("TotalCount", {30, 0, 30, 6}, QStringLiteral(u"共 [COUNT(MasterData1)] 项，平均 [AVG(F_MONEY)]")));
  TReportBand pageFooter = TestBand(TBandKind::PageFooter, "PageFooter1", 6);
  pageFooter.Objects.push_back(
      TestText("PageSum", {0, 0, 60, 6}, QStringLiteral(u"页小计 [SUM(F_MONEY)]"), QStringLiteral("0.00")));
  // Tests address bands by their position here: 1 is the title and 3 the master data. Insert a
  // band before those and the designer test edits the wrong one.
  p.Bands = {header, title, group, master, detail, footer, summary, pageFooter};
  t.Pages.push_back(p);
  return t;
}

// One text object in a data band over the dataset "ds".
inline TReportTemplate OneTextTemplate(const QString& text, const QString& format) {
  // No dataset is declared and the page keeps its default size; the caller binds its data under
  // the name "ds".
  TReportTemplate t;
  TReportPage p;
  TReportBand band = TestBand(TBandKind::MasterData, "MasterData1", 6, QStringLiteral("ds"));
  band.Objects.push_back(TestText("Memo1", {0, 0, 100, 6}, text, format));
  p.Bands.push_back(band);
  t.Pages.push_back(p);
  return t;
}

// The datasets live inside this struct and the report is handed pointers to them, so declare it
// before the report and it will be destroyed after it.
struct TBillData {
  TClientDataSet Consume{QStringLiteral("cdsConsume")};
  TClientDataSet Worker{QStringLiteral("cdsConsumeWorker")};
  TBillData() {
    FillTable(&Consume,
              {{"F_ID", ftString, 20}, {"F_ROOMID", ftString, 10}, {"F_GOODSNAME", ftString, 50}, {"F_MONEY", ftCurrency}},
              {{QStringLiteral("c1"), QStringLiteral("A01"), QStringLiteral(u"足疗"), Currency(120)},
               {QStringLiteral("c2"), QStringLiteral("A01"), QStringLiteral(u"茶水"), Currency(18)},
               {QStringLiteral("c3"), QStringLiteral("B02"), QStringLiteral(u"按摩"), Currency(200)},
               {QStringLiteral("c4"), QStringLiteral("B02"), QStringLiteral(u"果盘"), Currency::parse(QStringLiteral("38.5"))}});
    // The two technicians of c1 are deliberately not neighbours, and c2 and c4 have none, so
    // details have to be found by key and may be empty.
    FillTable(&Worker, {{"F_ID", ftString, 20}, {"F_CONSUMEID", ftString, 20}, {"F_WORKERID", ftString, 10}},
              {{QStringLiteral("w1"), QStringLiteral("c1"), QStringLiteral("7")},
               {QStringLiteral("w2"), QStringLiteral("c3"), QStringLiteral("3")},
               {QStringLiteral("w3"), QStringLiteral("c1"), QStringLiteral("9")}});
  }
  void Bind(TReport& r) {
    r.BindDataSet(QStringLiteral("cdsConsume"), &Consume);
    r.BindDataSet(QStringLiteral("cdsConsumeWorker"), &Worker);
  }
};

// A checkout as the bill prints it: the checkout row, its lines with their
// technicians and the payments.
struct TCheckOutData : TBillData {
  TClientDataSet CheckOut{QStringLiteral("cdsCheckOut")};
  TClientDataSet Payment{QStringLiteral("cdsCheckoutPayment")};
  // The amounts agree for the default of two lines: 180 + 20 = 200, which is also the checkout's
  // F_CONSUME and the payments' 150 + 50. Another count changes the lines but not those totals;
  // three lines add up to 380.
  explicit TCheckOutData(int lines = 2) {
    FillTable(&CheckOut,
              {{"F_ID", ftString, 20}, {"F_DATETIME", ftDateTime}, {"F_TYPE", ftString, 20}, {"F_USERID", ftString, 20},
               {"F_CONSUME", ftCurrency}, {"F_REBATEMONEY", ftCurrency}, {"F_ODDMENT", ftCurrency}, {"F_GATHERING", ftCurrency}},
              {{QStringLiteral("001-000123"), TDateTime::EncodeDateTime(2026, 12, 16, 21, 30, 5), QStringLiteral(u"现金"),
                QStringLiteral(u"小王"), Currency(200), Currency(0), Currency(0), Currency(200)}});
    FillTable(&Payment, {{"F_ID", ftString, 20}, {"F_TYPE", ftString, 20}, {"F_GATHERING", ftCurrency}},
              {{QStringLiteral("1"), QStringLiteral(u"现金"), Currency(150)},
               {QStringLiteral("2"), QStringLiteral(u"银行卡"), Currency(50)}});
    // The base constructor has already filled Consume with the room layout. It is closed and its
    // field definitions are cleared before the bill's columns are added, otherwise both layouts
    // would mix. F_ROOMID and F_MONEY are gone afterwards, so GroupedTemplate's expressions don't
    // fit this data.
    Consume.Close();
    Consume.FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_GOODSNAME"}) Consume.FieldDefs().Add(QString::fromLatin1(f), ftString, 50);
    for (const char* f : {"F_AMOUNT", "F_PRICE", "F_RECEIVABLESUM"}) Consume.FieldDefs().Add(QString::fromLatin1(f), ftCurrency);
    Consume.CreateDataSet();
    // Values follow the order in which the fields were added above. Ids run c1, c2 and so on, so
    // the base's worker rows still match: c1 keeps two technicians, and c3 gets its one from three
    // lines up. Zero lines leave the dataset open and empty.
    for (int i = 0; i < lines; ++i)
      Consume.AppendRecord({Variant(QStringLiteral("c%1").arg(i + 1)),
                            Variant(i % 2 ? QStringLiteral(u"茶水") : QStringLiteral(u"足疗")), Variant(Currency(1)),
                            Variant(Currency(i % 2 ? 20 : 180)), Variant(Currency(i % 2 ? 20 : 180))});
  }
  void BindBill(TReport& r) {
    Bind(r);
    r.BindDataSet(QStringLiteral("cdsCheckOut"), &CheckOut);
    r.BindDataSet(QStringLiteral("cdsCheckoutPayment"), &Payment);
  }
  // What the checkout's print sets before printing.
  static void FillMemos(TReport& r) {
    // These texts are constants and aren't read from the datasets, so a change to the amounts
    // above has to be repeated here.
    r.SetMemoFirstLine(QStringLiteral("MemoGathering"), QStringLiteral(u"收款：200.00"));
    r.SetMemoFirstLine(QStringLiteral("MemoChange"), QStringLiteral(u"找零：0.00"));
    r.SetMemoFirstLine(QStringLiteral("MemoRoomID"), QStringLiteral("A01 A02"));
    r.SetMemoFirstLine(QStringLiteral("MemoCheckOutType"), QStringLiteral(u"现金"));
    r.SetMemoFirstLine(QStringLiteral("PrintCount"), QStringLiteral(u"第2次打印"));
    // Payment variables are named after the payment type and hold text. The third type has no row
    // in Payment and is set to "0" explicitly.
    r.SetVariable(QStringLiteral(u"现金"), Variant(QStringLiteral("150")));
    r.SetVariable(QStringLiteral(u"银行卡"), Variant(QStringLiteral("50")));
    r.SetVariable(QStringLiteral(u"储值卡"), Variant(QStringLiteral("0")));
  }
};
