// The zeroed turns of the queue's save (worker_queue_state_rules.cpp).
#pragma once

class TDatabase;
class Variant;

// Within the caller's transaction: each inserted statistics row of type
// "清零" adds its F_TURNTIME (minus the turns) to the technician's turns of
// that job title, so that the queue shows them zeroed.
void ApplyZeroingTurns(TDatabase& aDb, const Variant& aStatisticsDelta);
