// The payment aggregator's terminal of this workstation: activated once,
// checked in once a day (each check-in renews the terminal key), loaded
// into ShouQianBaTerminalSn/Key/DeviceID for the payment windows, and reset
// on request. The state lives on the server, one row per shop and machine
// id in each of three tables (TMicroPayRule). Every failing step shows its
// message and answers false.
#pragma once
#include <QString>

bool ActivateShouQianBaTerminal(const QString& aShopID, const QString& aCpuID);
bool CheckInShouQianBaTerminal(const QString& aShopID, const QString& aCpuID);
bool LoadShouQianBaTerminal(const QString& aShopID, const QString& aCpuID);
bool ResetShouQianBaTerminal(const QString& aShopID, const QString& aCpuID);
// The start-up sequence of a checkout computer: activation, check-in and
// loading, each only after the one before succeeded; nothing without the
// shop's ShouQianBaVendor_sn.
void RunShouQianBaStartUp(const QString& aShopID, const QString& aCpuID);
// A new row id for one of the three tables (kinds 140-142); empty for any
// other table.
QString NewShouQianBaTableID(const QString& aShopID, const QString& aTableName);
