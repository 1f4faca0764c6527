#include "rotation/rotation_report.h"

#include <QDir>
#include <QFile>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {
TRotationReportShower& Shower() {
  static TRotationReportShower s;
  return s;
}
}  // namespace

TRotationReportShower SetRotationReportShower(TRotationReportShower shower) {
  TRotationReportShower old = std::move(Shower());
  Shower() = std::move(shower);
  return old;
}

bool ShowRotationReport(const QString& file, const std::vector<std::pair<QString, TClientDataSet*>>& dataSets,
                        const std::vector<std::pair<QString, QString>>& texts, QWidget* owner) {
  TReport report;
  try {
    report.LoadFromFile(QDir(WexoAppPath()).filePath(QStringLiteral("Report/") + file));
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    return false;
  }
  for (const auto& [name, ds] : dataSets) report.BindDataSet(name, ds);
  for (const auto& [name, text] : texts) report.SetMemoText(name, text);
  if (Shower())
    Shower()(report);
  else
    TReportPreviewForm::ShowReport(report, owner);
  return true;
}

void ExportRotationGrid(TClientDataSet* ds, const QString& defaultName, QWidget* owner) {
  if (!ds || !ds->Active()) return;
  const QString file = TMessageBoxHost::Current().SaveFileName(owner, QStringLiteral("导出Excel"), defaultName,
                                                               QStringLiteral("Excel文件(*.xls)|*.xls"));
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    AppMessageBox(QStringLiteral("导出失败:") + f.errorString(), AppCaption, MB::ICONERROR);
    return;
  }
  // A table spreadsheet programs open as a workbook; the visible rows in
  // their current order.
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"><tr>");
  std::vector<int> cols;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->Visible) {
      cols.push_back(i);
      html += QStringLiteral("<th>") + ds->Fields(i)->DisplayLabel().toHtmlEscaped() + QStringLiteral("</th>");
    }
  html += QStringLiteral("</tr>");
  for (int r = 0; r < ds->RecordCount(); ++r) {
    html += QStringLiteral("<tr>");
    for (int c : cols) html += QStringLiteral("<td>") + ds->DisplayTextAt(r, c).toHtmlEscaped() + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table></body></html>");
  f.write(html.toUtf8());
}
