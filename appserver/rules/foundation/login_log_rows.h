// The rows of an operation-log packet (MakeUserLogDelta's columns) appended
// to T_LOGINLOG, numbered by the server; inside the caller's transaction.
// Raises EApplyError for a row that is not an insert.
#pragma once

class TDatabase;
struct TDataPacket;

void AppendLoginLogRows(TDatabase& aDb, const TDataPacket& aDelta);
