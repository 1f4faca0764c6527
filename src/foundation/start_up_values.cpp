/*
 * Defines the shared start-up values with their defaults before start-up.
 */
#include "foundation/start_up_values.h"

QString CurrentWorkstationName;
bool IsChainShop = false;
QString WorkstationShopID;
QString CurrentShopName;
QString CurrentProjectCaption;
QWidget* MainForm = nullptr;
