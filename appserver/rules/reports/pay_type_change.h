// The journals' change of a record's pay type.
#pragma once
#include <QString>

class TDatabase;

// A record paid one way gets another pay type, on the record and on its
// payment row together; a record paid several ways, by stored value or on
// credit, and an unknown one, are refused (false, nothing changes). The
// table names are the callers' constants.
bool ChangeSinglePayType(TDatabase& aDb, const QString& aTable, const QString& aPaymentTable, const QString& aLink,
                         const QString& aID, const QString& aType);
