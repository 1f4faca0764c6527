/*
 * Builds the caption-and-value texts of a footer or of group lines from a dataset's rows. Totals
 * scans the rows once and collects sums per group, or the caller hands over finished sums; either
 * way Join turns them into one text through ItemText. Items, their fields and their sums are
 * matched by position in the item list, so that order must stay the same throughout a call.
 */
#include "reports/engines/footer_summary.h"

#include <cmath>
#include <map>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace footer_summary {

namespace {

struct TTotals {
  int rows = 0;
  std::map<int, std::pair<double, int>> sums;  // by item: sum, values counted
};

QString ItemText(const TItem& aItem, TField* aField, const TTotals& aTotals, int aIndex) {
  if (aItem.kind == TKind::Count) return aItem.caption + QString::number(aTotals.rows);
  // An item without a single counted value has no entry and reads as 0.
  const auto it = aTotals.sums.find(aIndex);
  const double sum = it == aTotals.sums.end() ? 0 : it->second.first;
  const int n = it == aTotals.sums.end() ? 0 : it->second.second;
  // Divides by the values counted, not by the rows: 10, null and 20 average 15.00.
  if (aItem.kind == TKind::Average) return aItem.caption + QString::number(n ? sum / n : 0.0, 'f', 2);
  if (aItem.kind == TKind::WholeSum) return aItem.caption + QString::number(std::llround(sum));
  // Reached only for a plain sum, whose field Join has already found to exist. Integer columns
  // show no decimals, others two.
  const bool whole = aField->DataType() == ftInteger || aField->DataType() == ftSmallint || aField->DataType() == ftLargeint;
  return aItem.caption + (whole ? QString::number(qint64(sum)) : QString::number(sum, 'f', 2));
}

// The totals of the rows shown, per value of the group field (one group
// without one).
std::vector<std::pair<QString, TTotals>> Totals(TClientDataSet* aData, TField* aGroup, const std::vector<TItem>& aItems,
                                                std::vector<TField*>& aFields) {
  // Filled before the Active test, since Join reads one entry per item even when no rows were
  // scanned.
  aFields.clear();
  for (const TItem& i : aItems) aFields.push_back(aData->FindField(i.field));
  std::vector<std::pair<QString, TTotals>> groups;
  if (!aData->Active()) return groups;
  // Maps a key to its place in groups, which keeps the groups in order of first appearance: rows
  // B, A, B give B with 2 rows, then A with 1.
  std::map<QString, size_t> index;
  aData->DisableControls();
  // The row is remembered and restored while controls are disabled, so bound views do not follow
  // the scan.
  const auto bookmark = aData->RecNo();
  for (aData->First(); !aData->Eof(); aData->Next()) {
    const QString key = aGroup ? aGroup->AsString() : QString();
    auto found = index.find(key);
    if (found == index.end()) {
      found = index.emplace(key, groups.size()).first;
      groups.push_back({key, TTotals()});
    }
    TTotals& t = groups[found->second].second;
    ++t.rows;
    for (size_t i = 0; i < aItems.size(); ++i) {
      // A null adds neither to the sum nor to the number of values, which keeps averages right.
      if (aItems[i].kind == TKind::Count || !aFields[i] || aFields[i]->IsNull()) continue;
      auto& s = t.sums[int(i)];
      s.first += aFields[i]->AsFloat();
      ++s.second;
    }
  }
  if (bookmark > 0) aData->SetRecNo(bookmark);
  aData->EnableControls();
  return groups;
}

// An item whose field the dataset lacks is dropped together with its caption; a count needs no
// field and stays.
QString Join(const std::vector<TItem>& aItems, const std::vector<TField*>& aFields, const TTotals& aTotals) {
  QStringList parts;
  for (size_t i = 0; i < aItems.size(); ++i) {
    if (aItems[i].kind != TKind::Count && !aFields[i]) continue;
    parts << ItemText(aItems[i], aFields[i], aTotals, int(i));
  }
  return parts.join(QStringLiteral("    "));
}

}  // namespace

QString FooterText(TClientDataSet* aData, const std::vector<TItem>& aItems) {
  std::vector<TField*> fields;
  const auto groups = Totals(aData, nullptr, aItems, fields);
  // A dataset without rows has no group, so the items are shown with zero totals.
  return Join(aItems, fields, groups.empty() ? TTotals() : groups.front().second);
}

// For sums already known, keyed by field name; no row is read. The fields are still looked up, for
// their existence and type, so a closed dataset shows only the counts.
QString FooterText(TClientDataSet* aData, const std::vector<TItem>& aItems, int aRows,
                   const std::map<QString, double>& aSums) {
  std::vector<TField*> fields;
  TTotals t;
  t.rows = aRows;
  for (size_t i = 0; i < aItems.size(); ++i) {
    fields.push_back(aData->Active() ? aData->FindField(aItems[i].field) : nullptr);
    const auto it = aSums.find(aItems[i].field);
    // aRows stands in for the number of values, so an average here covers every row: 90 over 3
    // rows gives 30.00.
    if (aItems[i].kind != TKind::Count && it != aSums.end()) t.sums[int(i)] = {it->second, aRows};
  }
  return Join(aItems, fields, t);
}

std::vector<std::pair<QString, QString>> GroupSummaries(TClientDataSet* aData, const QString& aGroupField,
                                                        const std::vector<TItem>& aItems) {
  std::vector<std::pair<QString, QString>> r;
  TField* group = aData->Active() ? aData->FindField(aGroupField) : nullptr;
  if (!group) return r;
  std::vector<TField*> fields;
  // Totals runs once, before the first pass of the loop, so fields is filled by the time Join
  // reads it.
  for (const auto& [key, totals] : Totals(aData, group, aItems, fields)) r.push_back({key, Join(aItems, fields, totals)});
  return r;
}

}  // namespace footer_summary
