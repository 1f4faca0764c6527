#include "cards/card_content.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"

namespace TICardContent {

QStringList Split(const QString& aContent) { return aContent.split(u'\r'); }

QString Join(const QStringList& aLines) { return aLines.join(u'\r'); }

bool IsReadable(const QStringList& aLines) { return aLines.size() >= 10; }

bool Complete(QStringList& ioLines) {
  const QString h = QStringLiteral("100");
  if (ioLines.size() == 10) {
    ioLines << QString() << h << h << h << h << QString() << QString() << QStringLiteral("0");
  }
  if (ioLines.size() == 18) {
    ioLines << QStringLiteral("0");
    return true;
  }
  return false;
}

QStringList NumberOnly(const QString& aCardID) {
  QStringList l;
  for (int i = 0; i < 18; ++i) l << QString();
  l[0] = aCardID;
  for (int i : {3, 4, 5, 11, 12, 13, 14}) l[i] = QStringLiteral("100");
  l[6] = QStringLiteral("0");
  return l;
}

QStringList ForMember(const TClientDataSet& aClient, const QString& aPlainPassword) {
  auto f = [&](const char* aName, const char* aDefault) {
    const TField* field = aClient.FindField(QString::fromLatin1(aName));
    const QString v = field && !field->IsNull() ? field->AsString() : QString();
    return v.isEmpty() ? QString::fromLatin1(aDefault) : v;
  };
  return {f("F_ID", ""),
          f("F_NAME", ""),
          aPlainPassword,
          f("F_GOODSREBATE", "100"),
          f("F_SERVEREBATE", "100"),
          f("F_REBATE", "100"),
          f("F_CANCOSTMONEY", "0"),
          f("F_LASTDATE", ""),
          QString(),
          QStringLiteral("0"),
          f("F_SHOPID", ""),
          f("F_GOODSREBATE1", "100"),
          f("F_SERVEREBATE1", "100"),
          f("F_SERVEREBATE2", "100"),
          f("F_SERVEREBATE3", "100"),
          QString(),
          QString(),
          QStringLiteral("0"),
          f("F_INTEGRAL", "0")};
}

QByteArray LengthRecord(int aLength) {
  return QByteArray::number(aLength + 1000).rightJustified(4, '0').left(4);
}

int ReadLengthRecord(const QByteArray& a4) {
  QByteArray d = a4.left(4);
  d.append(QByteArray(4 - d.size(), '1'));
  for (char& c : d)
    if (c < '0' || c > '9') c = '1';
  return d.toInt() - 1000;
}

std::vector<int> ContentBlocks(int aLength) {
  std::vector<int> blocks;
  int b = 4;
  for (int n = (aLength + 15) / 16; n > 0; --n) {
    blocks.push_back(b);
    b = b % 4 == 2 ? b + 2 : b + 1;
  }
  return blocks;
}

QByteArray CipherKey(const QString& aKeyText) {
  QByteArray k = Gbk::encode(aKeyText).left(MaxKeyBytes);
  k.append(QByteArray(MaxKeyBytes - k.size(), '\0'));
  return k;
}

}  // namespace TICardContent
