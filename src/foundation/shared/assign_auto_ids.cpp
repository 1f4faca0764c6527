#include "foundation/shared/assign_auto_ids.h"

#include <vector>

#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_format.h"
#include "proxies/members/auto_id_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {

const QString AutoIDField = QStringLiteral("F_AutoID");
const QString IDField = QStringLiteral("F_ID");

// Keeps the dataset's controls off and its order aside while the rows are
// numbered, and puts both back afterwards, also when numbering fails.
class TNumberingScope {
 public:
  explicit TNumberingScope(TClientDataSet* ds)
      : FDataSet(ds), FIndexFieldNames(ds->IndexFieldNames()), FIndexName(ds->IndexName()) {
    FDataSet->DisableControls();
  }
  ~TNumberingScope() {
    try {
      if (!FIndexName.isEmpty())
        FDataSet->SetIndexName(FIndexName);
      else
        FDataSet->SetIndexFieldNames(FIndexFieldNames);
    } catch (...) {
    }
    FDataSet->EnableControls();
  }
  TNumberingScope(const TNumberingScope&) = delete;
  TNumberingScope& operator=(const TNumberingScope&) = delete;

 private:
  TClientDataSet* FDataSet;
  QString FIndexFieldNames;
  QString FIndexName;
};

void CheckMode(int aMode) {
  if (aMode != 1 && aMode != 2)
    throw EWexoException(QStringLiteral("计算自动编号时出错,编号方式%1无效").arg(aMode));
}

// Orders the dataset by the first data field after the first one that is
// not the id field of the mode, and answers the inserted rows in that
// order. The rows are later found by bookmark, so that writing a field
// never changes which rows are numbered or in which order.
std::vector<TBookmark> InsertedRows(TClientDataSet* ds, int aMode) {
  if (ds->FieldCount() < 2) throw EWexoException(AutoIDOneFieldText);
  ds->SetIndexName(QString());
  const QString idName = aMode == 1 ? QStringLiteral("F_AUTOID") : QStringLiteral("F_ID");
  for (int i = 1; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (f->FieldKind() != fkData) continue;
    ds->SetIndexFieldNames(f->FieldName());
    if (f->FieldName().toUpper() != idName) break;
  }
  std::vector<TBookmark> rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->UpdateStatus() == usInserted) rows.push_back(ds->GetBookmark());
  return rows;
}

template <class Write>
void WriteRows(TClientDataSet* ds, const std::vector<TBookmark>& rows, Write write) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ds->GotoBookmark(rows[k]);
    ds->Edit();
    try {
      write(int(k) + 1);
      ds->Post();
    } catch (...) {
      ds->Cancel();
      throw;
    }
  }
}

}  // namespace

void AssignAutoIDs(TClientDataSet* aDataSet, int aTable, int aMode) {
  CheckMode(aMode);
  TNumberingScope scope(aDataSet);
  const std::vector<TBookmark> rows = InsertedRows(aDataSet, aMode);
  if (rows.empty()) return;
  const int n = int(rows.size());
  TField* field = aDataSet->FieldByName(aMode == 1 ? AutoIDField : IDField);
  TAutoIDRuleClient client;
  if (aMode == 1) {
    const int last = client.GetNewAutoID(aTable, n);
    WriteRows(aDataSet, rows, [&](int k) { field->SetAsInteger(AutoIDBlockNumber(last, n, k)); });
  } else {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const QString id = client.GetNewStringID(aTable, 1);
      WriteRows(aDataSet, {rows[k]}, [&](int) { field->SetAsString(id); });
    }
  }
}

void AssignAutoIDsByShop(TClientDataSet* aDataSet, int aTable, int aMode, const QString& aShopID) {
  CheckMode(aMode);
  TNumberingScope scope(aDataSet);
  const std::vector<TBookmark> rows = InsertedRows(aDataSet, aMode);
  if (rows.empty()) return;
  const int n = int(rows.size());
  const bool integerKeys = aShopID.isEmpty() && aMode == 1;
  TField* field = aDataSet->FieldByName(integerKeys ? AutoIDField : IDField);
  TAutoIDRuleClient client;
  QString format;
  const int last = integerKeys ? client.GetNewAutoID(aTable, n)
                               : client.GetNewStringIDSByShop(aTable, n, 2, aShopID, format);
  if (format.isEmpty()) format = DefaultAutoIDFormat;
  WriteRows(aDataSet, rows, [&](int k) {
    const int number = AutoIDBlockNumber(last, n, k);
    if (integerKeys)
      field->SetAsInteger(number);
    else
      field->SetAsString(AutoIDText(number, format, aShopID));
  });
}
