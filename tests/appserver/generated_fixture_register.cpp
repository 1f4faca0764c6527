// The fixture's generated registration, compiled as the server's own are:
// its members weak, so that the methods defined in the tests win. (In the
// folder's unit a header of the server's own rules came first with its
// plain definition.)
#undef WEXO_SERVER_METHOD
#define WEXO_SERVER_METHOD __attribute__((weak))
#include "srv/fixture_rule_register.inc"
