// A set-up window's delta applied as it came.
#pragma once
#include <QString>

class TDatabase;
struct TDataPacket;

// The delta's rows into the table; an absent or empty delta changes nothing.
void Apply(TDatabase& aDb, const QString& aTable, const TDataPacket& aDelta);
