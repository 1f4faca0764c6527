// TWexoLogAnalysis: turns the deltas of a saved checkout into rows of the
// data-upload change log (T_DATAUPLOADLOG), one per changed row, and saves
// them through TDataUploadLogRule.Save.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/variant.h"

class TWexoLogAnalysis {
 public:
  TWexoLogAnalysis() = default;

  // The current rows of the reception, consumption and checkout tables;
  // they give the room and hand tag of consumption rows that lack them.
  void SetcdsReceive(const Variant& Value, const QString& aKeyId);
  void SetcdsConsume(const Variant& Value, const QString& aKeyId);
  void SetcdsCheckout(const Variant& Value, const QString& aKeyId);

  // Analyses the F_Delta of each named table of the save-all packet and
  // saves the change-log rows, also those made before a failure (which is
  // then raised). Nothing happens for a null packet.
  void AnalyseLog(const Variant& aDeltas, const QStringList& aTableNames);

 private:
  Variant FReceive, FConsume, FCheckout;
};
