// TWexoFirewall: firewall entries for the program's ports and program file.
// On this platform the firewall belongs to the system administrator (its
// rules need root rights and differ between distributions), so both calls
// leave it unchanged; the program's listening ports are documented for the
// installer instead.
#pragma once
#include <QString>

class TWexoFirewall {
 public:
  static void AddPortToFirewall(const QString& aEntryName, int aPortNumber);
  static void AddApplicationToFirewall(const QString& aEntryName, const QString& aApplicationPathAndExe);
};
