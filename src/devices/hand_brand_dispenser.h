// The hand-tag card dispenser: reads the chip id of the card lying in it
// and issues cards, alone or bound to a cabinet box. No dispenser library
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
};

// The dispenser of this machine when nothing else is installed.
class TSimulatedHandBrandDispenser : public THandBrandDispenser {
 public:
  QString ReadCardID() override;
  bool SetCard(const QString& aCardID, QString& aMessage) override;
  bool SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage) override;

  // The card lying in the dispenser (empty: none).
  void PutCard(const QString& aCardID) { FCard = aCardID; }
  // The next issues fail with these reasons, one each, in order.
  void FailNextIssues(const QStringList& aReasons);
  void Reset();

  // What was issued (card id, or card id + "@" + box), in order, and how
  // many issues were tried.
  QStringList Issued;
  int Tries = 0;

 private:
  bool Issue(const QString& aCardID, const QString& aWhat, QString& aMessage);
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

// The dispenser's own failure texts.
inline const QString DispenserNoCardText = QStringLiteral(u"发卡机内没有卡");
inline const QString DispenserWrongCardText = QStringLiteral(u"发卡机内的卡号与要发的卡号不符");
inline const QString DispenserBoxIDText = QStringLiteral(u"柜号格式错误");
