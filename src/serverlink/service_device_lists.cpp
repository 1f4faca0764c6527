#include "serverlink/service_device_lists.h"

#include "platform/client_data_set.h"

namespace {
TClientDataSet SoundList(QStringLiteral("ServiceSoundList"));
TClientDataSet PlaySoundList(QStringLiteral("ServicePlaySoundList"));
TClientDataSet PrinterList(QStringLiteral("ServicePrinterList"));
TClientDataSet PrinterSetUpList(QStringLiteral("ServicePrinterSetUpList"));
}  // namespace

TClientDataSet* const ServiceSoundList = &SoundList;
TClientDataSet* const ServicePlaySoundList = &PlaySoundList;
TClientDataSet* const ServicePrinterList = &PrinterList;
TClientDataSet* const ServicePrinterSetUpList = &PrinterSetUpList;

QString TechnicianHeadshipIDs;
