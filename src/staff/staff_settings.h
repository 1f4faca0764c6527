// The staff settings' rules without windows: the mixed rotation rules' job
// title lists, the satisfaction-card rules' items and the ZK fingerprint
// engine's press texts.
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;
class TItemPicker;

// ---- Mixed rotation rules ----

// The names of the ","-joined job title ids in aHeadShips (F_ID, F_NAME),
// in order; ids not found are left out.
QStringList CascadeHeadShipNames(const QString& aIDs, TClientDataSet* aHeadShips);
// The ids of the names found, joined by "," in list order.
QString CascadeHeadShipIDs(const QStringList& aNames, TClientDataSet* aHeadShips);
// Adds the name unless it is listed (or empty).
void AddHeadShip(QStringList& aList, const QString& aName);
// The shared rules the rotation statistics read (cdsHeadShipMixed), read
// again for the current shop.
void ReloadHeadShipMixed();

// ---- Satisfaction-card rules ----

// The names of the "&"-joined item ids in the shared goods list, joined by
// ","; ids not found are left out.
QString SatisfyContactNames(const QString& aItems);
// Whether the item of aName is free of the rules aRules of the feedback
// aEffect (empty: the rules without feedback), the rule aExceptID left out.
bool IsSatisfyGoodsFree(const TItemPicker& aPicker, const QString& aName, TClientDataSet& aRules, const QString& aEffect,
                        const QString& aExceptID = QString());
// The ids of the selected names found in the pristine copy, joined by "&".
QString SatisfyContactItems(const TItemPicker& aPicker);

// ---- ZK fingerprint engine ----

// The log text of one press: the enrolment's remaining presses while
// enrolling, then the quality (0 good, -1 doubtful, else poor) and the
// engine's last quality value.
QString ZkFeatureText(bool aIsRegister, int aEnrollIndex, int aQuality, int aLastQuality);
// The finger labels of the ZK window, left thumb first.
QStringList ZkFingerLabels();
