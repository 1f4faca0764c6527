// The rules of the report file distribution: the size limit, the folder
// a file is installed in relative to the program folder, the computer
// names of the list, and the moves between the available computers and a
// file's target workstations.
#pragma once
#include <QString>
#include <optional>
#include <utility>

class TClientDataSet;

namespace report_files {

// Whole kilobytes (the rest dropped) not above aLimitKb.
bool SizeAllowed(qint64 aBytes, int aLimitKb);
// F_FILEPATH of a file chosen from aFileFolder: the part after the program
// folder with "\" between and after its names; none when the file lies
// directly in the program folder or outside it (the path stays as it was).
std::optional<QString> FilePath(const QString& aAppFolder, const QString& aFileFolder);
// The shop id and the workstation name of a deciphered computer name
// "shop-name"; without "-" no shop and the whole text.
std::pair<QString, QString> SplitComputeName(const QString& aPlain);

// The computers' dataset (F_ID, F_SHOPID, F_NAME, F_LASTDATETIME) and a
// file's targets (F_ID, F_PID, F_COMPUTEID, F_COMPUTENAME, F_SHOPID,
// F_ISUPGRADED), empty.
void CreateComputes(TClientDataSet* aDataSet);
void CreateTargets(TClientDataSet* aDataSet);
// aAvailable: every computer of aAll that is not among the targets.
void BuildAvailable(TClientDataSet* aAll, TClientDataSet* aTargets, TClientDataSet* aAvailable);
// The current available computer, or every one shown, becomes a target of
// the file with the temporary ids aNextId, aNextId + 1 ...; the targets'
// filter is kept.
void MoveToTargets(TClientDataSet* aAvailable, TClientDataSet* aTargets, const QString& aFileId, int& aNextId,
                   bool aAll);
// The current target, or every one shown, goes back to the available
// computers (found in aAll); a target already downloaded stays.
void MoveBack(TClientDataSet* aTargets, TClientDataSet* aAvailable, TClientDataSet* aAll, bool aAllShown);

}  // namespace report_files
