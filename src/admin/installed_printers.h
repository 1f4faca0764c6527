// The printers of this workstation as its print system lists them, in the
// spooler's order; tests replace the source (null: the system's).
#pragma once
#include <QStringList>
#include <functional>

QStringList InstalledPrinterNames();
void SetInstalledPrinterSource(std::function<QStringList()> aSource);
