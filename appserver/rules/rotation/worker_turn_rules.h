// What the queue's save needs of the board's turn rules.
#pragma once

class TDatabase;
class Variant;

// Within the caller's transaction: each inserted statistics row of type
// "清零" adds its F_TURNTIME (minus the turns) to the technician's turns of
// that job title, so that the queue shows them zeroed.
void ApplyZeroingTurns(TDatabase& aDb, const Variant& aStatisticsDelta);
