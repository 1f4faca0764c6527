// Texts shown as text in the member tests' failure messages.
#pragma once
#include <QString>
#include <ostream>

inline void PrintTo(const QString& aText, std::ostream* aOut) { *aOut << '"' << aText.toStdString() << '"'; }
