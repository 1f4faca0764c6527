/*
 * Prints one ticket from a report template: both texts are bound as report variables, the report
 * is prepared, and the result goes to a replaceable function or to the printer. The menu's test
 * print and the bill finder both go through PrintQrCodeTicket, so its checks apply to both.
 */
#include "rotation/dispatch/qr_code_ticket.h"

#include <QDir>
#include <QFile>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "reception/bill_finder_lockers.h"
#include "reception/reception_messages.h"
#include "reportengine/report.h"
#include "reportengine/report_template.h"

namespace {

// One function for the whole program, empty until SetQrTicketPrinter is called; setting an empty
// one brings back real printing.
std::function<int(TReport&)> Printer;

}  // namespace

void SetQrTicketPrinter(std::function<int(TReport&)> aPrinter) { Printer = std::move(aPrinter); }

int PrintQrCodeTicket(const QString& aQrText, const QString& aIdText) {
  // Tested before the template is touched, so a shop without cabinet locks gets no message about a
  // missing file. Trimming serves this test alone; the code is printed as given.
  if (!ShopParameter.IsUseCabinetLock || aQrText.trimmed().isEmpty()) return 0;
  const QString path = QDir(WexoAppPath()).filePath(QStringLiteral("Report/QrCode.fr3"));
  if (!QFile::exists(path)) {
    ReceptionInfo(QStringLiteral(u"报表文件不存在:Report\\QrCode.fr3"), MB::ICONERROR);
    return 0;
  }
  TReport report;
  report.LoadFromFile(path);
  TReportObject* code = report.FindObject(QStringLiteral("Barcode2D1"));
  // The name alone is not enough: an object of another kind gets the same message as a missing
  // one.
  if (!code || (code->Kind != TObjectKind::QRCode && code->Kind != TObjectKind::Barcode)) {
    ReceptionInfo(QStringLiteral(u"报表文件:Report\\QrCode.fr3 内不包含名为 Barcode2D1 的对象"), MB::ICONERROR);
    return 0;
  }
  // The texts travel as variables: values, never expressions of the template.
  report.SetVariable(QStringLiteral("QrText"), Variant(aQrText));
  code->Lines = QStringList{QStringLiteral("[QrText]")};
  // The id memo is optional. Without it, or with an empty id text, the ticket still prints and the
  // memo keeps its template text.
  if (report.HasMemo(QStringLiteral("mmoId")) && !aIdText.isEmpty()) {
    report.SetVariable(QStringLiteral("QrId"), Variant(aIdText));
    report.SetMemoText(QStringLiteral("mmoId"), QStringLiteral("[QrId]"));
  }
  report.PrinterName = TAppInfo().CheckOutPrinter();
  report.Prepare();
  if (Printer) return Printer(report);
  report.Print();
  return 1;
}

void RegisterQrCodeTicketCommands(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("N43")}, {0, QString(), [](QWidget*) {
                             PrintQrCodeTicket(QStringLiteral(u"手牌开锁二维码"), QStringLiteral(u"手牌8001"));
                           }});
  // The bill finder's locker cards of cabinet boxes.
  aRegistry.Fill<TBillFinderQrTicketPrinter>().Print = [](const QString& qr, const QString& id) { return PrintQrCodeTicket(qr, id); };
}
