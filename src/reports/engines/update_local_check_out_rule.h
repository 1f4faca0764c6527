// TUpdateLocalCheckOutRule: a shop middleware keeps a local copy of the
// bills beside the central data; after a checked-out bill is edited or
// deleted on the central data, the middleware's copy of its receptions,
// lines, line technicians and rotation statistics is brought in line, its
// checkout row removed and its synchronisation row marked handled, in one
// packet. Without a middleware every operation returns at once.
#pragma once
#include <QString>

class TCheckOutRuleClient;
class TClientDataSet;

class TUpdateLocalCheckOutRule {
 public:
  // The server says it is a middleware.
  bool IsMiddleWare();
  // The middleware's bill log before the change ("改单" or "删单"); true
  // without a middleware, false when the middleware did not write it.
  bool CreateLocalBillLog(const QString& aCheckOutID, const QString& aReceiveIDs, bool aIsChange, const QString& aShopId);
  // aReceiveIDs: the quoted receptions joined by ","; true when the local
  // save reported no error.
  bool ProcessLocalCheckOut(const QString& aReceiveIDs, const QString& CheckOutID, bool aIsChange);

  // With a middleware: ProcessLocalCheckOut, asked again while it fails
  // until the operator answers No.
  static void UpdateLocalBusinessData(const QString& aReceiveIDs, const QString& aCheckOutID, bool aIsChange);

  // The selection texts the middleware reads by (the wire format).
  static QString SelectText(const QString& aTable, const QString& aIDList);
  // The quoted F_ID of every row joined by ","; 'Default' for none.
  static QString GetIDList(TClientDataSet& aRows);
  // aLocal brought to aServer's rows of aTable by F_ID: local rows the
  // centre lacks deleted in the local database at once, the others
  // overwritten or added from the centre's current row.
  static void MergeTable(TCheckOutRuleClient& aRule, const QString& aTable, TClientDataSet& aLocal, TClientDataSet& aServer);
};
