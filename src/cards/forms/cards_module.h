// What the member cards add to the program.
#pragma once

class TModuleRegistry;

// Fills TCardChangeWindow with the transfer and replacement window and
// TCardChangeCloud with its cloud calls (FillCardChangeCloud),
// TMasterSlaveWindows with the master/slave card windows and
// TICardWindow with the card reader window, opens it by "IC卡设置"
// (right 20) and ejects the visual card on Ctrl+Backspace.
void RegisterCardsModule(TModuleRegistry& aRegistry);
// Fills TCardChangeCloud with the cloud member client's calls.
void FillCardChangeCloud(TModuleRegistry& aRegistry);
