// The keep-alive ping of the workstations' connection pool.
#include <cstdint>

#include "srv/system/connect_alive_rule.h"

// Wraps as 32-bit arithmetic does on the workstation's side.
int srv::TConnectAliveRule::CheckSum(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
