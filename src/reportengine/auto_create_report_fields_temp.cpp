/*
 * Lays out a default report template for a dataset and opens it in the designer. SetClientDataSet
 * drives it: it has Build make the template from the dataset's field list, puts that into a fresh
 * TReport, binds the dataset under CdsName and calls OpenDesigner. The public settings are read at
 * that moment, so they must be set beforehand.
 */
#include "reportengine/auto_create_report_fields_temp.h"

#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"

namespace {

// The builder's positions are in the designer's units (pixels at 96 per
// inch); the templates here are in millimetres.
constexpr double Px = 25.4 / 96;

// Takes pixels and stores millimetres: a width of 96 becomes 25.4.
TReportObject Memo(const QString& name, double left, double top, double width, double height, const QString& text) {
  TReportObject o;
  o.Name = name;
  o.Rect = QRectF(left * Px, top * Px, width * Px, height * Px);
  o.Lines = {text};
  o.WordWrap = false;
  return o;
}

}  // namespace

TAutoCreateReportFieldsTemp::TAutoCreateReportFieldsTemp(QWidget* parent)
    : FParent(parent), FReport(std::make_unique<TReport>()) {
  OpenDesigner = [this](TReport& report) { TReportDesignerForm::Design(report, FParent); };
}

TAutoCreateReportFieldsTemp::~TAutoCreateReportFieldsTemp() = default;

TReportTemplate TAutoCreateReportFieldsTemp::Build(TClientDataSet& dataSet, const QString& cdsName, bool withShopLines,
                                                   const QString& fileredFields) {
  TReportTemplate t;
  t.Title = QStringLiteral(u"默认模板");
  t.DataSets.push_back({cdsName, {}, {}, {}});
  TReportPage page;  // A4
  // Printable width in millimetres. Dividing it by Px below cancels the conversion inside Memo.
  const double room = page.PaperWidth() - page.MarginLeft - page.MarginRight;

  TReportBand title;
  title.Kind = TBandKind::ReportTitle;
  title.Name = QStringLiteral("ReportTitle1");
  title.Height = 50 * Px;
  // Stretched across the band.
  TReportObject heading = Memo(QStringLiteral("Memo1"), 0, 0, room / Px, 30, QStringLiteral(u"默认模板"));
  heading.Font.Size = 20;
  heading.HAlign = THAlign::Center;
  title.Objects.push_back(heading);
  // Memo1 is the heading; the pre-increments below number the other objects from Memo2 on, so
  // names stay unique across both bands.
  int memo = 1;
  if (withShopLines) {
    title.Objects.push_back(Memo(QStringLiteral("Memo%1").arg(++memo), 0, 30, 150, 20, QStringLiteral("[ShopID]")));
    title.Objects.push_back(Memo(QStringLiteral("Memo%1").arg(++memo), 500, 30, 300, 20, QStringLiteral("[DateTime]")));
    // Declared with empty values so that the two bracketed names resolve when the report is
    // prepared.
    t.Variables.push_back({QStringLiteral("ShopID"), {}});
    t.Variables.push_back({QStringLiteral("DateTime"), {}});
  }

  TReportBand data;
  data.Kind = TBandKind::MasterData;
  data.Name = QStringLiteral("MasterData1");
  data.DataSet = cdsName;
  data.Height = 1000 * Px;
  // Seven fields a row, a caption above each value; a field whose name
  // stands between two commas in the filtered list is left out.
  int column = 0, row = 1;
  for (TField* f : dataSet.FieldList()) {
    // The commas keep F_A from matching inside F_AB. The list therefore needs a comma at both ends
    // too.
    if (fileredFields.contains(u',' + f->FieldName() + u',')) continue;
    if (++column > 7) {
      column = 1;
      ++row;
    }
    // The eighth field printed wraps to column 1 of row 2: left 0, caption at top 40, value at top
    // 60.
    const double left = (column - 1) * 100, top = (row - 1) * 40;
    TReportObject caption = Memo(QStringLiteral("Memo%1").arg(++memo), left, top, 100, 20, f->DisplayLabel());
    caption.HAlign = THAlign::Right;
    caption.FillColor = Qt::red;
    data.Objects.push_back(caption);
    TReportObject value = Memo(QStringLiteral("Memo%1").arg(++memo), left, top + 20, 100, 20,
                               QStringLiteral("[%1.\"%2\"]").arg(cdsName, f->FieldName()));
    value.HAlign = THAlign::Right;
    data.Objects.push_back(value);
  }

  page.Bands = {title, data};
  t.Pages.push_back(page);
  return t;
}

// Replaces the report object, so a reference obtained earlier from Report() is no longer valid.
// The dataset is bound by pointer and must stay alive while the report uses it.
void TAutoCreateReportFieldsTemp::SetClientDataSet(TClientDataSet* dataSet) {
  if (!dataSet) return;
  FReport = std::make_unique<TReport>();
  FReport->SetTemplate(Build(*dataSet, CdsName, IsHaveShopIDField, FileredFields));
  FReport->BindDataSet(CdsName, dataSet);
  if (OpenDesigner) OpenDesigner(*FReport);
}
