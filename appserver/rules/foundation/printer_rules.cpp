// The shops' network printers and print configurations: one saved delta
// each; a printer's display name names its tick column, so it is refused
// twice within a shop.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/printer_rule.h"

namespace {

const TDeltaTables PrinterTables({u"TPrinterRule.Save"}, {u"T_PRINTER"});
const TDeltaTables PrinterSetUpTables({u"TPrinterRule.SavePrinterSetUp"}, {u"T_PRINTERSETUP"});

}  // namespace

void srv::TPrinterRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket printers;
  TSaveSteps steps;
  steps.before = [&] { printers = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    if (!printers.Rows.empty()) TPacketService(Db()).ApplyDelta(QStringLiteral("T_PRINTER"), printers);
    QSqlQuery twice = Db().Exec(QStringLiteral(
        "SELECT F_NAME FROM T_PRINTER GROUP BY COALESCE(F_SHOPID, ''), F_NAME HAVING COUNT(*) > 1"), {});
    if (twice.next()) throw ESaveRefusal(1, QStringLiteral(u"显示名称[%1]已存在!").arg(twice.value(0).toString()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

void srv::TPrinterRule::SavePrinterSetUp(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_PRINTERSETUP"), aDelta, oErrorCount, oMessage);
}
