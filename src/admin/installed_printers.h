// The printers of this workstation as its print system lists them, in the
// spooler's order, and the user's default printer (with CUPS: lpoptions -d);
// tests replace both sources (null: the system's).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

QStringList InstalledPrinterNames();
void SetInstalledPrinterSource(std::function<QStringList()> aSource);

struct TDefaultPrinter {
  std::function<QString()> Name;
  // False when the print system refused.
  std::function<bool(const QString& aName)> Set;
};
QString DefaultPrinterName();
bool SetDefaultPrinter(const QString& aName);
void SetDefaultPrinterSource(TDefaultPrinter aSource);
