// The job titles (T_HEADSHIP, base data) as the staff rules change them,
// inside the caller's write transaction.
#pragma once
#include <QString>

class TDatabase;
struct TDataPacket;

namespace HeadShips {

// The titles' table, for the list of a save whose callers send its rows.
inline constexpr const char16_t* Table = u"T_HEADSHIP";

// The titles' change log applied (original values compared).
void ApplyDelta(TDatabase& aDb, const TDataPacket& aDelta);

// The recommending title (F_TYPE 1) of the id removed.
void DeleteRecommending(TDatabase& aDb, const QString& aID);

}  // namespace HeadShips
