/*
 * Both functions ignore their arguments and return at once, so callers get no result to check.
 */
#include "foundation/wexo_firewall.h"

void TWexoFirewall::AddPortToFirewall(const QString& /*aEntryName*/, int /*aPortNumber*/) {}

void TWexoFirewall::AddApplicationToFirewall(const QString& /*aEntryName*/,
                                             const QString& /*aApplicationPathAndExe*/) {}
