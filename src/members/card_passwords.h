// Card keys: the stored digest of a card password, and the import of keys
// from the first sheet of a workbook, one server call per row.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace CardPassWords {

// The salt of the digests: System.ini [CardPassWord] Salt; empty when unset.
QString Salt();
// The MD5 digest of the password's ANSI text followed by the salt, as 32
// upper-case hexadecimal digits.
QString Digest(const QString& aPassword, const QString& aSalt);

struct TKeyRow {
  QString CardID, PassWord, ShopID, CardTypeID, Remark;
};

// The sheet's rows whose card number, password, shop and card type are all
// filled (columns A to E); false with the reason when the file is no
// workbook.
bool ReadWorkbook(const QString& aFileName, std::vector<TKeyRow>& oRows, QString& oError);

// Sends each row; a taken row leaves ioRows, so that it holds the refused
// ones after. oDone and oErrors get a line per row and the run's count.
// aProgress is called before each row with its index. False (nothing sent)
// when no salt is set.
bool Import(std::vector<TKeyRow>& ioRows, QStringList& oDone, QStringList& oErrors,
            const std::function<void(int)>& aProgress = {});

}  // namespace CardPassWords
