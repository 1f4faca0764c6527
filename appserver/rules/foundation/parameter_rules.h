// Shop parameters shared by the parameter rules and the demo shop.
#pragma once
#include <QString>

class TDatabase;

// Gives the shop every default parameter it does not have yet, within the
// caller's write transaction; values already there stay as they are.
void AddDefaultShopParameters(TDatabase& db, const QString& shopID);
