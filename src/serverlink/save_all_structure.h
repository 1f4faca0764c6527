// The structure of a save-all packet: rows of (F_Table, F_Delta), one per
// server table with changes, saved by the server in one transaction.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString SaveAllTableField = QStringLiteral("F_Table");
inline const QString SaveAllDeltaField = QStringLiteral("F_Delta");

// Adds the two persistent fields to a closed dataset: F_Table (text of at
// most 50 characters, required) and F_Delta (bytes, required).
void DefineSaveAllFields(TClientDataSet& dataSet);
