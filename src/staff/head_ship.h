// Job titles (staff titles of kind 0, recommending titles of kind 1), their
// traits and surcharges: the rules the title windows share, and the reload
// of the shared lists after a save, so that other windows see it at once.
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;

inline constexpr int StaffHeadShipType = 0;
inline constexpr int MinisterHeadShipType = 1;

// The next order number: the largest F_ORDERINDEX that reads as an integer,
// plus 1 (1 when there is none).
int NextHeadShipOrder(TClientDataSet& aTitles);

// The defaults of a new staff title (the order given) or recommending title.
void SetStaffHeadShipDefaults(TClientDataSet& aTitles, int aOrder);
void SetMinisterHeadShipDefaults(TClientDataSet& aTitles);

// True when the trimmed name is the name of a title of either kind in the
// shared job-title table other than aOwnID.
bool HeadShipNameTaken(const QString& aName, const QString& aOwnID);

// The shared job-title table (base-info kind 2) and the trait list read
// anew from the server.
void ReloadSharedHeadShips();
void ReloadSharedHeadShipTraits();

// The names of the staff titles mapped to each recommending title in the
// mapping rows (F_MINISTERHEADSHIPID, F_HEADSHIPID), joined with "," in the
// order of the rows; names from the shared job-title table.
QString MappedHeadShipNames(TClientDataSet& aMappings, const QString& aMinisterID);

// The staff titles (kind 0) of the shared table that no mapping row names:
// the ids in the table's order.
QStringList MappableHeadShips(TClientDataSet& aMappings);
// The name and id of a title in the shared table (empty when unknown).
QString HeadShipName(const QString& aID);
QString HeadShipIdByName(const QString& aName);
