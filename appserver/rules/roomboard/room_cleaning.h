// The cleaning list of the rooms freed by checkouts (T_DEPURATE), for the
// rules that check bills out on the server.
#pragma once
#include <QString>

class TDatabase;

// One open cleaning job per room: a second checkout of a room waiting to be
// cleaned adds nothing, its technicians take the job over. workers is a
// comma list (quoted or plain), receptions a plain one. 0 when the room is
// on the list afterwards, 1 for an empty room or id.
int AddRoomCleaning(TDatabase& db, const QString& room, const QString& shop, const QString& id, const QString& workers,
                    const QString& receptions, int received, int named, int normal, int added);
