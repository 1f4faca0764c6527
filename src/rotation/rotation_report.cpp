/*
 * Fills a report template with the caller's datasets and texts and shows it, or writes a dataset
 * to a workbook. The template is loaded first, because the bindings and memo texts are applied to
 * the loaded report. Load and export failures end in a message box, not in an exception to the
 * caller.
 */
#include "rotation/rotation_report.h"

#include <QDir>
#include <QFile>

#include "foundation/app_message_box.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {
// A function-local static is built at its first use, so a shower can be installed even during
// static initialization.
TRotationReportShower& Shower() {
  static TRotationReportShower s;
  return s;
}
}  // namespace

TRotationReportShower SetRotationReportShower(TRotationReportShower shower) {
  // The old shower is handed back so that the caller can restore it afterwards.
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
  // An installed shower replaces the preview completely; owner is then not used.
  if (Shower())
    Shower()(report);
  else
    TReportPreviewForm::ShowReport(report, owner);
  return true;
}

void ExportRotationGrid(TClientDataSet* ds, const QString& defaultName, QWidget* owner) {
  if (!ds || !ds->Active()) return;
  QString file = TMessageBoxHost::Current().SaveFileName(owner, QStringLiteral("导出Excel"), defaultName,
                                                         QStringLiteral("Excel文件(*.xlsx)|*.xlsx"));
  // An empty name means the operator cancelled. Otherwise the ending is made to fit the format:
  // "a.xls" becomes "a.xlsx", and "a" becomes "a.xlsx" too.
  if (file.isEmpty()) return;
  // Written as a workbook of today's format: the visible rows in their
  // current order.
  if (file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) file += u'x';
  else if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file += QStringLiteral(".xlsx");
  QString error;
  if (!ExportDataSetXlsx(ds, file, &error))
    AppMessageBox(QStringLiteral("导出失败:") + error, AppCaption, MB::ICONERROR);
}
