// The footer items of the report grids, over the rows a dataset shows: a
// row count ("合计:0", "数量:0"), sums ("0" for counts, "0.00" for money),
// sums rounded to a whole number ("0") and averages ("0.00"); and the same items per
// group when the grid is grouped by a column (each group's text in the
// order the groups first appear).
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class TClientDataSet;

namespace footer_summary {

enum class TKind { Count, Sum, WholeSum, Average };

struct TItem {
  TKind kind;
  QString field;
  QString caption;  // before the value: "合计:", "金额:"; a count's caption takes the number
};

// "合计:3    消费总金额:240.00": the items joined by four blanks; an item
// whose field the dataset lacks is left out.
QString FooterText(TClientDataSet* aData, const std::vector<TItem>& aItems);
// The same of totals summed elsewhere (the server's sums of a whole period
// while only its head is loaded): aRows rows and the sums by field name; an
// average is the sum over aRows.
QString FooterText(TClientDataSet* aData, const std::vector<TItem>& aItems, int aRows,
                   const std::map<QString, double>& aSums);
// One (group value, items text) per value of aGroupField over the rows shown.
std::vector<std::pair<QString, QString>> GroupSummaries(TClientDataSet* aData, const QString& aGroupField,
                                                        const std::vector<TItem>& aItems);

}  // namespace footer_summary
