// The demo shop's simulated member cards, beside the workstation: blank
// cards, cards of the demo members that agree with the server, one still
// under the factory key (changed to the shop's key when first checked), and
// one holding a balance the server does not hold. The reader settings
// ([ICard]) are set to the simulated contactless reader with the shop's
// key and the first member card on it.
#pragma once
#include <QString>
#include <QStringList>

// Writes the cards into aFolder (a folder of the program folder) and the
// reader settings; answers the card files made.
QStringList WriteDemoCards(const QString& aFolder = QStringLiteral("DemoCards"));

// The demo shop's key of its cards.
inline const QString DemoCardKey = QStringLiteral("B0B1B2B3B4B5");
