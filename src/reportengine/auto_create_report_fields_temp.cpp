#include "reportengine/auto_create_report_fields_temp.h"

#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"

namespace {

constexpr double kColumn = 25;  // width of a field's column
constexpr double kRow = 6;

TReportObject Text(const QString& name, QRectF rect, const QString& text) {
  TReportObject o;
  o.Name = name;
  o.Rect = rect;
  o.Lines = {text};
  o.VAlign = TVAlign::Center;
  o.WordWrap = false;
  return o;
}

}  // namespace

TAutoCreateReportFieldsTemp::TAutoCreateReportFieldsTemp(QWidget* parent)
    : FParent(parent), FReport(std::make_unique<TReport>()) {
  OpenDesigner = [this](TReport& report) { TReportDesignerForm::Design(report, FParent); };
}

TAutoCreateReportFieldsTemp::~TAutoCreateReportFieldsTemp() = default;

TReportTemplate TAutoCreateReportFieldsTemp::Build(TClientDataSet& dataSet, const QString& cdsName,
                                                   bool withShopLines, const QStringList& excluded) {
  std::vector<TField*> fields;
  for (TField* f : dataSet.FieldList()) {
    bool skip = false;
    for (const QString& e : excluded)
      if (e.compare(f->FieldName(), Qt::CaseInsensitive) == 0) skip = true;
    if (!skip) fields.push_back(f);
  }
  TReportTemplate t;
  t.Title = QStringLiteral(u"默认模板");
  t.DataSets.push_back({cdsName, {}, {}, {}});
  TReportPage page;
  page.MarginLeft = page.MarginRight = page.MarginTop = page.MarginBottom = 10;
  // Landscape when the columns do not fit across a portrait page.
  page.Landscape = double(fields.size()) * kColumn > page.Width - 20;
  const double room = page.PaperWidth() - page.MarginLeft - page.MarginRight;
  const int perRow = std::max(1, int(room / kColumn));
  const double width = fields.empty() ? room : room / std::min<double>(perRow, double(fields.size()));
  const int rows = std::max<int>(1, (int(fields.size()) + perRow - 1) / perRow);

  TReportBand title;
  title.Kind = TBandKind::ReportTitle;
  title.Name = QStringLiteral("ReportTitle1");
  TReportObject heading = Text(QStringLiteral("MemoTitle"), QRectF(0, 0, room, 10), QStringLiteral(u"默认模板"));
  heading.Font.Size = 16;
  heading.Font.Bold = true;
  heading.HAlign = THAlign::Center;
  title.Objects.push_back(heading);
  title.Height = 12;
  if (withShopLines) {
    title.Objects.push_back(Text(QStringLiteral("MemoShopID"), QRectF(0, 12, room / 2, kRow), QStringLiteral("[ShopID]")));
    TReportObject date = Text(QStringLiteral("MemoDateTime"), QRectF(room / 2, 12, room / 2, kRow), QStringLiteral("[DateTime]"));
    date.HAlign = THAlign::Right;
    title.Objects.push_back(date);
    title.Height = 12 + kRow + 1;
    t.Variables.push_back({QStringLiteral("ShopID"), {}});
    t.Variables.push_back({QStringLiteral("DateTime"), {}});
  }

  TReportBand header;
  header.Kind = TBandKind::PageHeader;
  header.Name = QStringLiteral("PageHeader1");
  header.Height = rows * kRow;
  TReportBand data;
  data.Kind = TBandKind::MasterData;
  data.Name = QStringLiteral("MasterData1");
  data.DataSet = cdsName;
  data.Height = rows * kRow;
  for (size_t i = 0; i < fields.size(); ++i) {
    const QRectF cell((int(i) % perRow) * width, (int(i) / perRow) * kRow, width, kRow);
    TReportObject caption = Text(QStringLiteral("Header") + fields[i]->FieldName(), cell, fields[i]->DisplayLabel());
    caption.Font.Bold = true;
    caption.Frame = fsAll;
    header.Objects.push_back(caption);
    TReportObject value = Text(QStringLiteral("Memo") + fields[i]->FieldName(), cell,
                               QStringLiteral("[%1.\"%2\"]").arg(cdsName, fields[i]->FieldName()));
    value.Frame = fsAll;
    const TFieldType type = fields[i]->DataType();
    if (type == ftCurrency || type == ftBCD || type == ftFloat || type == ftInteger || type == ftSmallint ||
        type == ftLargeint)
      value.HAlign = THAlign::Right;
    data.Objects.push_back(value);
  }

  TReportBand footer;
  footer.Kind = TBandKind::PageFooter;
  footer.Name = QStringLiteral("PageFooter1");
  footer.Height = kRow;
  TReportObject pages = Text(QStringLiteral("MemoPage"), QRectF(0, 0, room, kRow), QStringLiteral(u"第 [Page] 页 共 [TotalPages] 页"));
  pages.HAlign = THAlign::Center;
  footer.Objects.push_back(pages);

  page.Bands = {title, header, data, footer};
  t.Pages.push_back(page);
  return t;
}

void TAutoCreateReportFieldsTemp::SetClientDataSet(TClientDataSet* dataSet) {
  if (!dataSet) return;
  FReport = std::make_unique<TReport>();
  FReport->SetTemplate(Build(*dataSet, CdsName, IsHaveShopIDField, ExcludedFields));
  FReport->BindDataSet(CdsName, dataSet);
  if (OpenDesigner) OpenDesigner(*FReport);
}
