#include "devices/hand_brand_dispenser.h"

#include <QRegularExpression>

namespace {

THandBrandDispenserSource& DispenserSource() {
  static THandBrandDispenserSource source;
  return source;
}

// A box number: one to four hexadecimal digits.
bool IsBoxID(const QString& aText) {
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
  return hex.match(aText).hasMatch();
}

}  // namespace

QString TSimulatedHandBrandDispenser::ReadCardID() { return FCard; }

void TSimulatedHandBrandDispenser::FailNextIssues(const QStringList& aReasons) {
  for (const QString& r : aReasons) FFailures.push_back(r);
}

void TSimulatedHandBrandDispenser::Reset() {
  FCard.clear();
  FFailures.clear();
  Issued.clear();
  Collected.clear();
  Tries = 0;
}

// A scripted failure comes first; then the dispenser's own checks.
bool TSimulatedHandBrandDispenser::Issue(const QString& aCardID, const QString& aWhat, QString& aMessage) {
  ++Tries;
  if (!FFailures.empty()) {
    aMessage = FFailures.front();
    FFailures.pop_front();
    return false;
  }
  if (FCard.isEmpty()) {
    aMessage = DispenserNoCardText;
    return false;
  }
  if (FCard.compare(aCardID, Qt::CaseInsensitive) != 0) {
    aMessage = DispenserWrongCardText;
    return false;
  }
  aMessage.clear();
  Issued << aWhat;
  FCard.clear();  // the card has left the dispenser
  return true;
}

bool TSimulatedHandBrandDispenser::SetCard(const QString& aCardID, QString& aMessage) {
  return Issue(aCardID, aCardID, aMessage);
}

bool TSimulatedHandBrandDispenser::SetCardWithBoxID(const QString& aCardID, const QString& aBoxID,
                                                    QString& aMessage) {
  if (!IsBoxID(aBoxID)) {
    ++Tries;
    aMessage = DispenserBoxIDText;
    return false;
  }
  return Issue(aCardID, aCardID + QLatin1Char('@') + aBoxID, aMessage);
}

// As an issue, but an empty expected id takes whatever card lies there.
bool TSimulatedHandBrandDispenser::Collect(const QString& aCardID, const QString& aWhat, QString& aMessage) {
  ++Tries;
  if (!FFailures.empty()) {
    aMessage = FFailures.front();
    FFailures.pop_front();
    return false;
  }
  if (FCard.isEmpty()) {
    aMessage = DispenserNoCardText;
    return false;
  }
  if (!aCardID.isEmpty() && FCard.compare(aCardID, Qt::CaseInsensitive) != 0) {
    aMessage = DispenserWrongCardText;
    return false;
  }
  aMessage.clear();
  Collected << aWhat;
  FCard.clear();  // swallowed
  return true;
}

bool TSimulatedHandBrandDispenser::ClearCard(const QString& aCardID, QString& aMessage) {
  return Collect(aCardID, FCard, aMessage);
}

bool TSimulatedHandBrandDispenser::ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID,
                                                          QString& aMessage, QString& aQrCode) {
  aQrCode.clear();
  if (!IsBoxID(aBoxID)) {
    ++Tries;
    aMessage = DispenserBoxIDText;
    return false;
  }
  const QString card = FCard;
  if (!Collect(aCardID, card + QLatin1Char('@') + aBoxID, aMessage)) return false;
  aQrCode = SimulatedBoxQrCode(aBoxID, card);
  return true;
}

QString SimulatedBoxQrCode(const QString& aBoxID, const QString& aCardID) {
  return QStringLiteral("CABINET:") + aBoxID.toUpper() + QLatin1Char(':') + aCardID.toUpper();
}

TSimulatedHandBrandDispenser* SimulatedHandBrandDispenser() {
  static TSimulatedHandBrandDispenser dispenser;
  return &dispenser;
}

THandBrandDispenserSource SetHandBrandDispenserSource(THandBrandDispenserSource aSource) {
  THandBrandDispenserSource old = std::move(DispenserSource());
  DispenserSource() = std::move(aSource);
  return old;
}

THandBrandDispenser* HandBrandDispenser() {
  return DispenserSource() ? DispenserSource()() : SimulatedHandBrandDispenser();
}

void RF003ReadCardID(QString& aCardID) {
  THandBrandDispenser* d = HandBrandDispenser();
  aCardID = d ? d->ReadCardID() : QString();
}

bool RF003SetCard(const QString& aCardID, QString& aMessage) {
  THandBrandDispenser* d = HandBrandDispenser();
  if (!d) {
    aMessage = DispenserNoCardText;
    return false;
  }
  return d->SetCard(aCardID, aMessage);
}

bool RF003SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage) {
  THandBrandDispenser* d = HandBrandDispenser();
  if (!d) {
    aMessage = DispenserNoCardText;
    return false;
  }
  return d->SetCardWithBoxID(aCardID, aBoxID, aMessage);
}

bool RF003ClearCard(const QString& aCardID, QString& aMessage) {
  THandBrandDispenser* d = HandBrandDispenser();
  if (!d) {
    aMessage = DispenserNoCardText;
    return false;
  }
  return d->ClearCard(aCardID, aMessage);
}

bool RF003ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage, QString& aQrCode) {
  aQrCode.clear();
  THandBrandDispenser* d = HandBrandDispenser();
  if (!d) {
    aMessage = DispenserNoCardText;
    return false;
  }
  return d->ClearCardAndMakeQrCode(aCardID, aBoxID, aMessage, aQrCode);
}
