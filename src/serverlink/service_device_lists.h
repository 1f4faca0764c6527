// The companion-message module's device rule tables and the technician job
// titles. Created empty and closed when the program loads; the local
// base-data download fills them for the current shop. Until then no
// routed voice or print message finds a target.
#pragma once
#include <QString>

class TClientDataSet;

// Sound devices: F_AUTOID, F_COMPUTERNAME, F_SOUNDNAME.
extern TClientDataSet* const ServiceSoundList;
// Sound rules: F_TYPE, F_SOUNDS (comma list of device F_AUTOIDs), F_TIME,
// F_PALYTYPE.
extern TClientDataSet* const ServicePlaySoundList;
// Printers: F_AUTOID, F_PRINTERNAME.
extern TClientDataSet* const ServicePrinterList;
// Print rules: F_TYPE, F_GOODSTYPE1ID, F_ROOMTYPEID, F_ROOMAREA, F_PRINTERS
// (comma list of printer F_AUTOIDs), F_AMOUNT.
extern TClientDataSet* const ServicePrinterSetUpList;

// The technician job titles, a comma list of ids each in single quotes.
extern QString TechnicianHeadshipIDs;
