// The checkout types editor's rules: a new type starts as offered at
// checkout and for recharges; a pending row is posted unless its name
// repeats one of the types as loaded; a "W2" type is never deleted.
#pragma once
#include <QString>

class TClientDataSet;

namespace online {

// Appends a row: not stopped, for recharges, for checkout.
void AppendCheckoutType(TClientDataSet& aTypes);
// Posts the pending row of aTypes. A new row named like any row of aClone,
// or an edited row whose name the first such row of aClone holds under
// another id, is cancelled instead: the answer is "重复的结账方式[name]".
// A blank name is refused with "名称不能为空!!!!!" and stays pending.
QString PostCheckoutType(TClientDataSet& aTypes, TClientDataSet& aClone);
// Deletes the current row unless its name holds "W2"; false when kept.
bool DeleteCheckoutType(TClientDataSet& aTypes);

}  // namespace online
