// The condition of an open bill: a reception r without a checkout id. A
// string literal, so statements can be written around it.
#pragma once

#define WEXO_OPEN_BILL u"(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')"
