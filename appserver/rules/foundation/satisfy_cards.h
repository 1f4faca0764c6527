// What the satisfaction-card rules share with the bill's.
#pragma once
#include <QString>
#include <QVariantList>

class TDatabase;

// Whether the statement finds a row.
bool SatisfyRowExists(TDatabase& db, const QString& sql, const QVariantList& values);
