/*
 * Holds the limit in one process-wide atomic, so threads can read it while another sets it.
 */
#include "appserver/rules/user_query_limit.h"

#include <atomic>

namespace {
std::atomic<int> QueryLimitMs{120000};
}  // namespace

int UserQueryLimitMs() { return QueryLimitMs; }
void SetUserQueryLimitMs(int aMs) { QueryLimitMs = aMs; }
