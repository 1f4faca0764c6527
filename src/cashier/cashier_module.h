// The cashier module's entries: the cashier window installed as the
// reception windows' and room boards' cashier, and the main window's 开单
// (F3).
#pragma once

class TModuleRegistry;

void RegisterCashierModule(TModuleRegistry& aRegistry);
// The cashier as TCashierHost and as the boards' cashier (also for tests,
// which register no modules); RegisterCashierModule calls it.
void InstallCashier();
// The room boards' receive edit and technician drop (InstallCashier calls it).
void InstallBoardCashierCommands();
