// The numbering routines: the inserted rows of a dataset get new ids from
// the server's numbering service before the dataset is saved, in dataset
// order, from one block reserved in a single call.
#pragma once
#include <QString>

class TClientDataSet;

// Text of the error raised for a dataset of fewer than two fields.
inline const QString AutoIDOneFieldText = QStringLiteral("计算自动编号时出错,只有一个字段");

// Mode 1: F_AutoID from one block of TAutoIDRule.GetNewAutoID; mode 2: F_ID
// from TAutoIDRule.GetNewStringID, one call per row.
void AssignAutoIDs(TClientDataSet* aDataSet, int aTable, int aMode);

// With a shop: F_ID = shop, "-" and the formatted number, in either mode,
// from one block of TAutoIDRule.GetNewStringIDSByShop. Without a shop:
// mode 1 writes F_AutoID from GetNewAutoID, mode 2 the formatted number
// into F_ID from GetNewStringIDSByShop.
void AssignAutoIDsByShop(TClientDataSet* aDataSet, int aTable, int aMode, const QString& aShopID);
