// The background service's contract with the modules around the shell:
// the option switches of "BackgroundGridini\BackGroundService.Ini" that the
// system-parameter window edits and the service reads, the command that
// opens that window on its background-service tab, and the slot of the
// monthly SMS fee job.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/module_registry.h"
#include "foundation/service_slot.h"

// The option controls, in the window's order, and their captions. The
// background-service tab of the system-parameter window writes the same names.
const QStringList& BackgroundServiceOptionNames();
QString BackgroundServiceOptionCaption(const QString& aName);

struct TBackgroundServiceOptions {
  QMap<QString, bool> Checked;  // by control name
  bool On(const QString& aName) const { return Checked.value(aName); }
};
// "BackgroundGridini/BackGroundService.Ini" in the program folder.
QString BackgroundServiceOptionsFile();
// One section per control, key "Checked"; a missing control is off, except
// the default radio buttons "全部" of each group.
TBackgroundServiceOptions ReadBackgroundServiceOptions(const QString& aFile);
void WriteBackgroundServiceOptions(const QString& aFile, const TBackgroundServiceOptions& aOptions);

// The registry command that opens the system-parameter window on its
// background-service tab.
inline const QString BackgroundServiceSetupCommand = QStringLiteral("BackgroundServiceSetup");

// The monthly SMS fee: reads the members offered for the fee and charges
// those due; the schedule records the day's check around it.
struct TSMSMonthFeeService {
  std::function<void(TBackgroundJobContext& aContext)> Deduct;
};
WEXO_SERVICE_SLOT(TSMSMonthFeeService);
