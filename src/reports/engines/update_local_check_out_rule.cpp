/*
 * Brings the local copy of a bill's rows into line with the server after the bill is changed or
 * deleted. Each table is read from both sides and merged into the local data set, working down
 * from receptions to consumptions, their workers and the workers' queue statistics, since the IDs
 * of one level select the rows of the next. Deletions found by the merge go straight through the
 * rule client, while edits and new rows gather as deltas and are saved together in one packet at
 * the end. UpdateLocalBusinessData drives this and repeats the whole pass on failure for as long
 * as the user agrees.
 */
#include "reports/engines/update_local_check_out_rule.h"

#include <vector>

#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/get_save_all_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/save_all_packet.h"

namespace {

// The fields of aFrom that aTo also has copied into aTo's current row; the
// required fields of aTo that aFrom lacks set to "0" when aFillRequired.
void CopyRow(TClientDataSet& aFrom, TClientDataSet& aTo, bool aFillRequired) {
  // The walk goes over the target's fields, so extra source fields are ignored. A target field the
  // source lacks is left as it is, unless it is required and aFillRequired is set.
  for (TField* f : aTo.FieldList()) {
    if (const TField* source = aFrom.FindField(f->FieldName()))
      f->SetValue(source->Value());
    else if (aFillRequired && f->Required)
      f->SetAsString(QStringLiteral("0"));
  }
}

}  // namespace

bool TUpdateLocalCheckOutRule::IsMiddleWare() { return TCheckOutRuleClient().SeverIsMiddleWare(); }

// Without middleware no log is written and the result is still true, so callers can go on as after
// a success.
bool TUpdateLocalCheckOutRule::CreateLocalBillLog(const QString& aCheckOutID, const QString& aReceiveIDs, bool aIsChange,
                                                  const QString& aShopId) {
  if (!IsMiddleWare()) return true;
  return TCheckOutRuleClient().CreateLocalBillLog(aCheckOutID, aReceiveIDs, aShopId,
                                                  aIsChange ? QStringLiteral(u"改单") : QStringLiteral(u"删单"));
}

// For T_CHECKOUT and T_SYN_BILL aIDList is one bare ID that gets quoted here; for the other tables
// it must already be a quoted, comma-separated list as GetIDList builds it. T_CONSUME with
// 'A1','A2' gives SELECT * FROM T_CONSUME WHERE F_RECEIVEID in ('A1','A2'). A table name not
// tested for falls into the last branch, which serves both queue statistics tables.
QString TUpdateLocalCheckOutRule::SelectText(const QString& aTable, const QString& aIDList) {
  const QString t = aTable.toUpper();
  QString condition;
  if (t == u"T_CHECKOUT")
    condition = QStringLiteral(" WHERE F_ID = ") + checkout::Quoted(aIDList);
  else if (t == u"T_SYN_BILL")
    condition = QStringLiteral(" WHERE F_CHECKOUTID = ") + checkout::Quoted(aIDList);
  else if (t == u"T_RECEIVE")
    condition = QStringLiteral(" WHERE F_ID in (") + aIDList + u')';
  else if (t == u"T_CONSUME")
    condition = QStringLiteral(" WHERE F_RECEIVEID in (") + aIDList + u')';
  else if (t == u"T_CONSUMEWORKER")
    condition = QStringLiteral(" WHERE F_CONSUMEID in (") + aIDList + u')';
  else
    condition = QStringLiteral(" WHERE F_CONSUMEWORKERID in (") + aIDList + u')';
  return QStringLiteral("SELECT * FROM ") + aTable + condition;
}

// A closed or empty set yields the placeholder 'Default', because an empty "in ()" would not be
// valid SQL. The set's cursor is left at the end.
QString TUpdateLocalCheckOutRule::GetIDList(TClientDataSet& aRows) {
  QStringList ids;
  if (aRows.Active())
    for (aRows.First(); !aRows.Eof(); aRows.Next()) ids << checkout::Quoted(aRows.FieldByName(QStringLiteral("F_ID"))->AsString());
  return ids.isEmpty() ? QStringLiteral("'Default'") : ids.join(u',');
}

// With A and B held locally and B and C on the server, A is deleted, B is overwritten and C is
// appended. Deleted rows stay in aLocal unchanged, so they add nothing to its delta. aServer
// supplies just the IDs; the values are fetched again for each ID.
void TUpdateLocalCheckOutRule::MergeTable(TCheckOutRuleClient& aRule, const QString& aTable, TClientDataSet& aLocal,
                                          TClientDataSet& aServer) {
  const QString key = QStringLiteral("F_ID");
  // 1.
  QStringList gone;
  for (aLocal.First(); !aLocal.Eof(); aLocal.Next()) {
    const QString id = aLocal.FieldByName(key)->AsString();
    if (!aServer.Locate(key, Variant(id))) gone << id;
  }
  for (const QString& id : gone) aRule.DelDataByLocalByTableByID(aTable, key, id);
  // 2.
  std::vector<QString> central;
  for (aServer.First(); !aServer.Eof(); aServer.Next()) central.push_back(aServer.FieldByName(key)->AsString());
  for (const QString& id : central) {
    const bool found = aLocal.Locate(key, Variant(id));
    // aLocal holds just what its SELECT picked, so the local table could still have a row with
    // this ID under another parent. Deleting it first keeps the append from meeting a duplicate.
    if (!found) aRule.DelDataByLocalByTableByID(aTable, key, id);
    TClientDataSet current;
    current.SetData(aRule.GetDataForUpLoadByServerByTable(aTable, key, id));
    for (current.First(); !current.Eof(); current.Next()) {
      if (found) {
        aLocal.Edit();  // UpdateRowsFromServer
      } else {
        aLocal.Append();  // AppendServerRows
      }
      // Required fields are filled with "0" for appended rows alone; an existing row keeps its
      // local value where the server has no such field.
      CopyRow(current, aLocal, !found);
      aLocal.Post();
    }
  }
}

// aReceiveIDs is a quoted list ready for SQL, CheckOutID a bare ID. The data sets are local to the
// call, so each attempt reloads both sides from scratch.
bool TUpdateLocalCheckOutRule::ProcessLocalCheckOut(const QString& aReceiveIDs, const QString& CheckOutID, bool aIsChange) {
  TCheckOutRuleClient rule;
  TClientDataSet Rs, Rl, Cs, Cl, Ws, Wl, Qs, Ql, Hs, Hl, Kl, Bl;
  const QString receives = aReceiveIDs.trimmed().isEmpty() ? QStringLiteral("'Default'") : aReceiveIDs;
  // 2.
  Rs.SetData(rule.LoadServerReceiveData(SelectText(QStringLiteral("T_RECEIVE"), receives)));
  Rl.SetData(rule.LoadLocalReceiveData(SelectText(QStringLiteral("T_RECEIVE"), receives)));
  // A change with no receptions left on the server just detaches the local ones from the bill and
  // leaves the lower tables alone. For a deletion the same empty result goes through the merge,
  // which deletes the local receptions.
  if (Rs.IsEmpty() && aIsChange) {
    // 3. The receptions reopened locally.
    for (Rl.First(); !Rl.Eof(); Rl.Next()) {
      Rl.Edit();
      Rl.FieldByName(QStringLiteral("F_CHECKOUTID"))->SetValue(Variant::Null());
      Rl.Post();
    }
  } else {
    // 4 to 7.
    MergeTable(rule, QStringLiteral("T_RECEIVE"), Rl, Rs);
    Cs.SetData(rule.LoadServerReceiveData(SelectText(QStringLiteral("T_CONSUME"), receives)));
    Cl.SetData(rule.LoadLocalReceiveData(SelectText(QStringLiteral("T_CONSUME"), receives)));
    // The lists are taken before the merge appends server rows to Cl. lc therefore names exactly
    // the consumptions held locally, including those about to be deleted, so that their worker
    // rows are loaded and deleted too.
    const QString sc = GetIDList(Cs), lc = GetIDList(Cl);
    MergeTable(rule, QStringLiteral("T_CONSUME"), Cl, Cs);
    Ws.SetData(rule.LoadServerReceiveData(SelectText(QStringLiteral("T_CONSUMEWORKER"), sc)));
    Wl.SetData(rule.LoadLocalReceiveData(SelectText(QStringLiteral("T_CONSUMEWORKER"), lc)));
    const QString sw = GetIDList(Ws), lw = GetIDList(Wl);
    MergeTable(rule, QStringLiteral("T_CONSUMEWORKER"), Wl, Ws);
    // Both tables hang on the worker rows' IDs, so the same two lists select from each.
    for (const auto& [table, server, local] :
         {std::tuple{QStringLiteral("T_WORKERQUEUESTATISTICS"), &Qs, &Ql},
          std::tuple{QStringLiteral("T_WORKERQUEUESTATISTICS_H"), &Hs, &Hl}}) {
      server->SetData(rule.LoadServerReceiveData(SelectText(table, sw)));
      local->SetData(rule.LoadLocalReceiveData(SelectText(table, lw)));
      MergeTable(rule, table, *local, *server);
    }
  }
  // 8.
  Kl.SetData(rule.LoadLocalReceiveData(SelectText(QStringLiteral("T_CHECKOUT"), CheckOutID)));
  // The local bill row goes on a change as well as on a deletion.
  if (!Kl.IsEmpty()) {
    Kl.First();
    Kl.Delete();
  }
  // 9.
  Bl.SetData(rule.LoadLocalReceiveData(SelectText(QStringLiteral("T_SYN_BILL"), CheckOutID)));
  if (!Bl.IsEmpty()) {
    Bl.First();
    Bl.Edit();
    Bl.FieldByName(QStringLiteral("F_ISHANDLE"))->SetAsInteger(1);
    Bl.Post();
  }
  // 10.
  std::vector<TSaveAllDelta> parts;
  for (const auto& [table, ds] : {std::pair{QStringLiteral("T_RECEIVE"), &Rl}, std::pair{QStringLiteral("T_CONSUME"), &Cl},
                                  std::pair{QStringLiteral("T_CONSUMEWORKER"), &Wl},
                                  std::pair{QStringLiteral("T_WORKERQUEUESTATISTICS"), &Ql},
                                  std::pair{QStringLiteral("T_WORKERQUEUESTATISTICS_H"), &Hl},
                                  std::pair{QStringLiteral("T_CHECKOUT"), &Kl}, std::pair{QStringLiteral("T_SYN_BILL"), &Bl}}) {
    // Skips unchanged sets and those never opened: the detaching branch above leaves Cl, Wl, Ql
    // and Hl closed.
    if (!ds->Active() || ds->ChangeCount() == 0) continue;
    parts.push_back({table, ds->Delta()});
    ds->Close();
  }
  Variant packet = BuildSaveAllPacketOfDeltas(parts, TGetSaveAllRule::GetSaveStructure());
  // When no set has changes, the bare structure is sent instead, so the save call still runs and
  // sets the result.
  if (packet.isEmptyOrNull()) packet = TGetSaveAllRule::GetSaveStructure();
  // 11.
  int errors = -1;
  QString message;
  rule.SaveLocalBusinessData(packet, errors, message);
  return errors == 0;
}

void TUpdateLocalCheckOutRule::UpdateLocalBusinessData(const QString& aReceiveIDs, const QString& aCheckOutID, bool aIsChange) {
  TUpdateLocalCheckOutRule rule;
  if (!rule.IsMiddleWare()) return;
  // Repeating is possible because deletions already carried out are simply missing from the next
  // load, and the unsaved edits are worked out again. The loop ends on success or when the user
  // declines, and the caller is not told which.
  while (!rule.ProcessLocalCheckOut(aReceiveIDs, aCheckOutID, aIsChange))
    if (!AppAsk(QStringLiteral(u"更新本地营业数据失败,是否重新更新?"))) return;
}
