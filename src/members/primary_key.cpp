/*
 * Asks the server to change one record's key, logging the change first and turning the outcome
 * into a text to show, and builds file names from member data.
 */
#include "members/primary_key.h"

#include <exception>

#include "online/wexo_log.h"
#include "proxies/members/procedure_rule_client.h"

TRenumberAnswer RenumberKey(const QString& aTableName, const QString& aPrimaryName, const QString& aOldKey,
                            const QString& aNewKey, const QString& aFormName) {
  TRenumberAnswer a;
  TWexoLog log;
  log.Start();
  log.CreateDataUploadLog(QStringLiteral("T_CLIENT"), aOldKey, aFormName, aOldKey + QStringLiteral(u"改为:") + aNewKey,
                          QString(), QString(), QStringList());
  QString message;
  try {
    // The call takes log.Delta(), so the log row has to be created before it.
    a.Done = TProcedureRuleClient().UpdateIDByTable(log.Delta(), aTableName, aPrimaryName, aOldKey, aNewKey, 1, message);
  } catch (const std::exception& e) {
    a.Message = QStringLiteral(u"修改失败,请检查!\r") + QString::fromUtf8(e.what());
    return a;
  }
  a.Message = a.Done ? QStringLiteral(u"修改成功!")
                     : QStringLiteral(u"修改失败，有可能新编号已经存在或老编号不存在，请检查！\r") + message;
  return a;
}

QString MemberFileName(const QString& aCardID, const QString& aName, const QString& aSuffix) {
  QString name = aCardID + aName;
  // Card "12/3", name "A:B" and suffix ".jpg" give "12_3A_B.jpg"; the suffix itself is not
  // filtered.
  for (QChar& c : name)
    if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
  // Trimmed before the dot test, so that " .." is caught as well: it becomes ".." and then "_.".
  name = name.trimmed();
  // "." and ".." alone would name a folder.
  while (name.startsWith(u'.')) name.replace(0, 1, u'_');
  if (name.isEmpty()) name = QStringLiteral("_");
  return name + aSuffix;
}
