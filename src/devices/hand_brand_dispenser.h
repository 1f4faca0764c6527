// The hand-tag card dispenser: reads the chip id of the card lying in it,
// issues cards, alone or bound to a cabinet box, and collects them. No dispenser library
// exists on this platform: the dispenser in use comes from a replaceable
// source, and the one built in is a simulated dispenser that tests and
// demos load with cards and script with failures.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class THandBrandDispenser {
 public:
  virtual ~THandBrandDispenser() = default;
  // The chip id (8 hexadecimal digits) of the card lying in the dispenser;
  // empty when none lies there.
  virtual QString ReadCardID() = 0;
  // Issues the card; false with the reason in aMessage.
  virtual bool SetCard(const QString& aCardID, QString& aMessage) = 0;
  // Issues the card bound to a cabinet box (4 hexadecimal digits).
  virtual bool SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage) = 0;
  // Collects the card lying in it; an empty aCardID accepts any card.
  virtual bool ClearCard(const QString& aCardID, QString& aMessage) = 0;
  // The same for a box-bound card, answering the text of the box's QR code.
  virtual bool ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage,
                                      QString& aQrCode) = 0;
};

// The dispenser of this machine when nothing else is installed.
class TSimulatedHandBrandDispenser : public THandBrandDispenser {
 public:
  QString ReadCardID() override;
  bool SetCard(const QString& aCardID, QString& aMessage) override;
  bool SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage) override;
  bool ClearCard(const QString& aCardID, QString& aMessage) override;
  bool ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage,
                              QString& aQrCode) override;

  // The card lying in the dispenser (empty: none).
  void PutCard(const QString& aCardID) { FCard = aCardID; }
  // The next issues and collections fail with these reasons, one each, in
  // order.
  void FailNextIssues(const QStringList& aReasons);
  void Reset();

  // What was issued (card id, or card id + "@" + box), in order, and how
  // many issues were tried.
  QStringList Issued;
  int Tries = 0;
  // What was collected, the same way.
  QStringList Collected;

 private:
  bool Issue(const QString& aCardID, const QString& aWhat, QString& aMessage);
  bool Collect(const QString& aCardID, const QString& aWhat, QString& aMessage);
  QString FCard;
  std::deque<QString> FFailures;
};

TSimulatedHandBrandDispenser* SimulatedHandBrandDispenser();

// The dispenser source: answers the dispenser in use. An empty source
// restores the simulated one; answers the source it replaced.
using THandBrandDispenserSource = std::function<THandBrandDispenser*()>;
THandBrandDispenserSource SetHandBrandDispenserSource(THandBrandDispenserSource aSource);
THandBrandDispenser* HandBrandDispenser();

// The dispenser's calls as the reception windows make them.
void RF003ReadCardID(QString& aCardID);
bool RF003SetCard(const QString& aCardID, QString& aMessage);
bool RF003SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage);
bool RF003ClearCard(const QString& aCardID, QString& aMessage);
bool RF003ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage, QString& aQrCode);

// The box QR code text of the simulated dispenser.
QString SimulatedBoxQrCode(const QString& aBoxID, const QString& aCardID);

// The dispenser's own failure texts.
inline const QString DispenserNoCardText = QStringLiteral(u"发卡机内没有卡");
inline const QString DispenserWrongCardText = QStringLiteral(u"发卡机内的卡号与要发的卡号不符");
inline const QString DispenserBoxIDText = QStringLiteral(u"柜号格式错误");
