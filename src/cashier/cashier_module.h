// The cashier module's entries: the cashier window installed as the
// reception windows' and room boards' cashier, and the main window's 开单
// (F3).
#pragma once

class TModuleRegistry;
struct TRoomBoardCashier;

void RegisterCashierModule(TModuleRegistry& aRegistry);
// Fills the slots of the cashier: TCashierHost and TRoomBoardCashier
// (RegisterCashierModule calls it; tests, which register no modules, fill
// ModuleRegistry() and empty the slots at their end).
void InstallCashier(TModuleRegistry& aRegistry);
// The room boards' receive edit and technician drop (InstallCashier calls it).
void InstallBoardCashierCommands(TRoomBoardCashier& aBoard);
// The caller-ID window's slots: the open card dialog's number box and the
// checkout by the caller's stored-value card (RegisterCashierModule calls it).
void FillCallerCardPayment(TModuleRegistry& aRegistry);
