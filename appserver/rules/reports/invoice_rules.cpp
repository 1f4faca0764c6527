// Invoices: those of one business record, those of a shop in a period, and
// their saves.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/invoice_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields InvoiceOperatorFields(u"T_INVOICE", {u"F_USERNAME"});
const TDeltaTables InvoiceRuleSaveDeltaTables({u"TInvoiceRule.Save"}, {u"T_INVOICE"});

// The invoices of a checkout, reception or recharge (an empty id matches
// nothing), oldest first.
Variant srv::TInvoiceRule::GetByBussinessID(const QString& aCheckOutID, const QString& aReceiveID,
                                            const QString& aSupplementID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_INVOICE WHERE (F_CHECKOUTID = ? AND ? <> '') "
                                        "OR (F_RECEIVEID = ? AND ? <> '') OR (F_SUPPLEMENTID = ? AND ? <> '') "
                                        "ORDER BY F_CREATEDATETIME, F_ID"),
                         {Variant(NotNullText(aCheckOutID)), Variant(NotNullText(aCheckOutID)),
                          Variant(NotNullText(aReceiveID)), Variant(NotNullText(aReceiveID)),
                          Variant(NotNullText(aSupplementID)), Variant(NotNullText(aSupplementID))},
                         {QStringLiteral("T_INVOICE")});
}

Variant srv::TInvoiceRule::GetVByBetweenDateTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                                 const QString& aShopID) {
  const report_rows::TPeriod p =
      report_rows::PeriodOf(NotNullText(aStartDateTime), NotNullText(aEndDateTime), QString(), QString());
  return Packets().Query(QStringLiteral("SELECT * FROM T_INVOICE WHERE F_CREATEDATETIME >= ? AND F_CREATEDATETIME <= ? "
                                        "AND F_SHOPID = ? ORDER BY F_CREATEDATETIME, F_ID"),
                         {Variant(p.start), Variant(p.end), Variant(NotNullText(aShopID))},
                         {QStringLiteral("T_INVOICE")});
}

void srv::TInvoiceRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_INVOICE"), aDelta, oErrorCount, oMessage);
}
