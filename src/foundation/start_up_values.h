// Process-wide values that the start-up sets and every later window reads.
// The operator, shop and rights values of the client foundation are in
// foundation/app_info.h; the channel name and the pool in
// serverlink/ds_connection.h.
#pragma once
#include <QString>

class QWidget;

extern QString CurrentWorkstationName;  // System.ini [Option] WorkstationName, else the computer name
extern bool IsChainShop;                // true once the shop step ran
extern QString WorkstationShopID;       // the shop id found for this workstation
extern QString CurrentShopName;         // F_NAME of the workstation's shop
extern QString CurrentProjectCaption;   // SystemParameter.ProjectCaption after the download
extern QWidget* MainForm;               // the main window while it exists
