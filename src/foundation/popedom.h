// The rights tests that need no window (engines use them too).
#pragma once
#include <QString>

// Character aIndex (1-based) of aPopedom is "6"; past the end: false.
bool HasPopedomIn(const QString& aPopedom, int aIndex);
// The same test on the operator's rights string UserPopedom.
bool HasPopedom(int aIndex);
