#include "members/card_passwords.h"

#include <QCryptographicHash>

#include "foundation/app_info.h"
#include "foundation/xlsx_reader.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "proxies/members/card_manger_rule_client.h"

QString CardPassWords::Salt() {
  return TIniFile(TAppInfo().SystemFile())
      .ReadString(QStringLiteral("CardPassWord"), QStringLiteral("Salt"), QString());
}

QString CardPassWords::Digest(const QString& aPassword, const QString& aSalt) {
  return QString::fromLatin1(
      QCryptographicHash::hash(Gbk::encode(aPassword + aSalt), QCryptographicHash::Md5).toHex().toUpper());
}

bool CardPassWords::ReadWorkbook(const QString& aFileName, std::vector<TKeyRow>& oRows, QString& oError) {
  oRows.clear();
  std::vector<QStringList> sheet;
  if (!ReadFirstWorksheet(aFileName, sheet, oError)) return false;
  for (const QStringList& cells : sheet) {
    const auto cell = [&](int i) { return cells.value(i).trimmed(); };
    if (cell(0).isEmpty() || cell(1).isEmpty() || cell(2).isEmpty() || cell(3).isEmpty()) continue;
    oRows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4)});
  }
  return true;
}

bool CardPassWords::Import(std::vector<TKeyRow>& ioRows, QStringList& oDone, QStringList& oErrors,
                           const std::function<void(int)>& aProgress) {
  oDone.clear();
  oErrors.clear();
  const QString salt = Salt();
  if (salt.isEmpty()) return false;
  std::vector<TKeyRow> refused;
  TCardMangerRuleClient rule;
  int index = 0;
  for (const TKeyRow& row : ioRows) {
    if (aProgress) aProgress(index++);
    QString reason;
    if (rule.AddCardPassWord(row.CardID, Digest(row.PassWord, salt), row.ShopID, row.CardTypeID, row.Remark,
                             reason) == -1) {
      oErrors << u'(' + row.CardID + QStringLiteral(u")导入失败") + (reason.isEmpty() ? QString() : u':' + reason);
      refused.push_back(row);
    } else {
      oDone << u'(' + row.CardID + QStringLiteral(u")导入成功");
    }
  }
  const int taken = int(ioRows.size() - refused.size());
  if (taken != 0) oDone << QString::number(taken) + QStringLiteral(u"张卡导入成功！");
  if (!refused.empty()) oErrors << QString::number(refused.size()) + QStringLiteral(u"张卡导入失败！");
  ioRows = std::move(refused);
  return true;
}
