// Shared helpers of the member card tests.
#pragma once
#include <QString>
#include <ostream>

inline QString Q(const char* a) { return QString::fromUtf8(a); }
