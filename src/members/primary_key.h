// Renumbering one record's key through the server (TProcedureRule
// .UpdateIDByTable) with its change-log row, and the file names the member
// windows make from a card number and a name.
#pragma once
#include <QString>

struct TRenumberAnswer {
  bool Done = false;
  QString Message;  // the text to show
};

// The steps of "确定" in the key renumbering dialog after the empty and
// equal checks: the log row under "T_CLIENT", the call, its answer.
TRenumberAnswer RenumberKey(const QString& aTableName, const QString& aPrimaryName, const QString& aOldKey,
                            const QString& aNewKey, const QString& aFormName);

// A plain file name made of the texts (card number and name) and the
// suffix: characters that could leave the folder or that file systems
// refuse become "_", so the file stays inside its folder.
QString MemberFileName(const QString& aCardID, const QString& aName, const QString& aSuffix);
