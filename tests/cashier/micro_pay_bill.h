// The bill of the mobile payment tests and benchmark: a saved reception
// id on the cashier with a checkout of 133.45 less an oddment of 10, to
// pay 123.45.
#pragma once
#include <QString>

#include "platform/client_data_set.h"
#include "checkout/bill_session.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"

// Fills the current session so that a payment can start without a reception being opened at the
// cashier: one posted row in cdsReceive with the given id, one in cdsCheckOut, and cdsCheckOutPay
// closed. The reception's columns come through TReceiveRuleClient, so its server has to be running
// first. Calling it again with another id replaces both rows.
inline void MicroPayTestBill(const QString& id) {
  TClientDataSet* r = CurrentBillSession()->cdsReceive;
  // Fetched for the column layout; the test's own row is appended afterwards.
  r->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  r->Append();
  r->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
  r->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
  r->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(1);
  r->Post();
  TClientDataSet* c = CurrentBillSession()->cdsCheckOut;
  c->Close();
  c->FieldDefs().Clear();
  for (const char* f : {"F_CONSUME", "F_EARNEST", "F_REBATEMONEY", "F_ODDMENT", "F_TICKET"})
    c->FieldDefs().Add(QString::fromLatin1(f), ftCurrency);
  c->FieldDefs().Add(QStringLiteral("F_REBATE"), ftCurrency);
  c->FieldDefs().Add(QStringLiteral("F_REMARK"), ftWideString, 200);
  c->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 20);
  for (const char* f : {"F_SHOPID", "F_CLIENTID", "F_EFFECT", "F_HANDWORKID"})
    c->FieldDefs().Add(QString::fromLatin1(f), ftWideString, 40);
  c->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  c->CreateDataSet();
  c->Append();
  // Parsed from text, so the fen do not pass through a double.
  c->FieldByName(QStringLiteral("F_CONSUME"))->SetAsCurrency(Currency::parse(QStringLiteral("133.45")));
  c->FieldByName(QStringLiteral("F_ODDMENT"))->SetAsCurrency(Currency(10));
  c->FieldByName(QStringLiteral("F_REBATE"))->SetAsCurrency(Currency(100));
  c->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"备注"));
  c->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
  // One minute back, because the payment window refuses a checkout time later than now.
  c->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now().IncSecond(-60));
  c->Post();
  // Pay rows of an earlier bill must not remain, as the checks expect exactly one.
  CurrentBillSession()->cdsCheckOutPay->Close();
}
