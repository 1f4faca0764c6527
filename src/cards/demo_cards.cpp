/*
 * Creates the files of three blank cards and of the demo members' cards, and points the [ICard]
 * settings at the simulated reader. The reader settings are written first; then each member card
 * is put on the shared simulated reader and filled through a TICardReader. The card that was on
 * the reader before goes back at the end, and M001 becomes the configured card.
 */
#include "cards/demo_cards.h"

#include <QDir>

#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "platform/ini_file.h"

namespace {

// One row per member card. The shop comes last and has a default, so only a row for another shop
// needs to give it.
struct TDemoCard {
  const char* file;
  const char* id;
  const char16_t* name;
  const char* balance;
  bool factoryKey;
  const char* shop = "001";
};

// The members of the demo shop (appserver/program/demo_shop.cpp) with the
// balances the cards hold and the shop written on them.
const TDemoCard DemoCards[] = {
    {"M001", "M001", u"张三", "500", false},
    {"M002", "M002", u"李四", "300", false},
    {"M003", "M003", u"王五", "200", true},
    {"M004", "M004", u"赵六", "800", false},
    // a balance below a bill: the rest paid otherwise
    {"M101", "M101", u"钱强", "50", false},
    // gift money and credit; arrears; another shop's member
    {"M120", "M120", u"孙敏", "1000", false},
    {"M103", "M103", u"冯伟", "150", false},
    {"M111", "M111", u"钱磊", "550", false, "002"},
};

}  // namespace

QStringList WriteDemoCards(const QString& aFolder) {
  const QString folder = WexoAppFile(aFolder);
  QDir().mkpath(folder);
  TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  const QString section = QStringLiteral("ICard");
  // No card file on the reader while the cards are written.
  ini.DeleteKey(section, QStringLiteral("SimulatedCard"));
  ini.WriteString(section, QStringLiteral("Simulated"), QStringLiteral("1"));
  ini.WriteString(section, QStringLiteral("Key"), QString::number(ickRF330));
  ini.WriteString(section, QStringLiteral("Password"), TWexoSystem::ZarnEncry(DemoCardKey, SettingsKey()));
  ini.WriteString(section, QStringLiteral("IDLength"), QStringLiteral("10"));
  QStringList files;
  // Serials run on through both loops: the blanks take 0x5A000001 to 0x5A000003 and M001 gets
  // 0x5A000004, so a row inserted in DemoCards shifts the serials after it.
  quint32 serial = 0x5A000001;
  for (int i = 1; i <= 3; ++i) {
    auto blank = TSimulatedCard::BlankMifare(serial++);
    blank->FileName = folder + QStringLiteral("/blank%1.card").arg(i);
    blank->Save();
    files << blank->FileName;
  }
  TSimulatedCardReader& reader = SimulatedCardReader();
  const auto kept = reader.SharedCard();
  for (const TDemoCard& c : DemoCards) {
    auto card = TSimulatedCard::BlankMifare(serial++);
    card->FileName = folder + QStringLiteral("/%1.card").arg(QString::fromLatin1(c.file));
    card->SetAllKeys(QByteArray::fromHex(DemoCardKey.toLatin1()), ICardTransportKeyB());
    reader.PutCard(card);
    {
      TICardReader r;
      QStringList lines = TICardContent::NumberOnly(QString::fromLatin1(c.id));
      // The added line makes index 10 exist when NumberOnly answers ten lines; with fewer, the
      // assignments below would run past the list.
      lines << QStringLiteral("0");
      lines[1] = QString::fromUtf16(c.name);
      lines[6] = QString::fromLatin1(c.balance);
      lines[10] = QString::fromLatin1(c.shop);
      r.WriteAsciiData(QString::fromLatin1(c.id));
      r.WriteEncryptAsciiData(TICardContent::Join(lines), QString());
    }
    // The keys change only after the content is written, and Save follows so that the file holds
    // the final keys.
    if (c.factoryKey) card->SetAllKeys(QByteArray(6, char(0xFF)), QByteArray(6, char(0xFF)));
    card->Save();
    files << card->FileName;
  }
  reader.PutCard(kept);
  ini.WriteString(section, QStringLiteral("SimulatedCard"), aFolder + QStringLiteral("/M001.card"));
  return files;
}
