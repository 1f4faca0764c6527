// The fixture's generated registration, compiled as the server's own are:
// its members weak, so that the methods defined in the tests win.
#define WEXO_SERVER_METHOD __attribute__((weak))
#include "srv/fixture_rule_register.inc"
