#include "admin/installed_printers.h"

#include <QPrinterInfo>
#include <QProcess>

namespace {

std::function<QStringList()>& PrinterSource() {
  static std::function<QStringList()> source;
  return source;
}

TDefaultPrinter& DefaultSource() {
  static TDefaultPrinter source;
  return source;
}

}  // namespace

QStringList InstalledPrinterNames() {
  return PrinterSource() ? PrinterSource()() : QPrinterInfo::availablePrinterNames();
}

void SetInstalledPrinterSource(std::function<QStringList()> aSource) { PrinterSource() = std::move(aSource); }

QString DefaultPrinterName() {
  return DefaultSource().Name ? DefaultSource().Name() : QPrinterInfo::defaultPrinterName();
}

bool SetDefaultPrinter(const QString& aName) {
  if (DefaultSource().Set) return DefaultSource().Set(aName);
  if (aName.isEmpty()) return false;
  return QProcess::execute(QStringLiteral("lpoptions"), {QStringLiteral("-d"), aName}) == 0;
}

void SetDefaultPrinterSource(TDefaultPrinter aSource) { DefaultSource() = std::move(aSource); }
