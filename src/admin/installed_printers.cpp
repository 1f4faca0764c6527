#include "admin/installed_printers.h"

#include <QPrinterInfo>

namespace {

std::function<QStringList()>& PrinterSource() {
  static std::function<QStringList()> source;
  return source;
}

}  // namespace

QStringList InstalledPrinterNames() {
  return PrinterSource() ? PrinterSource()() : QPrinterInfo::availablePrinterNames();
}

void SetInstalledPrinterSource(std::function<QStringList()> aSource) { PrinterSource() = std::move(aSource); }
