// The journals a member's balance row leads to: recharges and takings of a
// period filtered to the record (Takings false: nothing found), and the
// change log filtered to a key. Filled by the reports' registration.
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class QWidget;

struct TMemberJournalWindows {
  std::function<void(QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter)> Supplements;
  std::function<bool(QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter)> Takings;
  std::function<void(QWidget* aOwner, const QString& aFilter)> UploadLog;
};
WEXO_SERVICE_SLOT(TMemberJournalWindows);
