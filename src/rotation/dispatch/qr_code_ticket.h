// The locker QR ticket: the template "Report\QrCode.fr3" with the code in
// its 2D barcode "Barcode2D1" and the id text in "mmoId", printed on the
// checkout printer without a dialog.
#pragma once
#include <QString>
#include <functional>

class TModuleRegistry;
class TReport;

// 0 when the cabinet lock is off or the code is blank (nothing printed),
// else the print's result (1). A missing template or object is told.
int PrintQrCodeTicket(const QString& aQrText, const QString& aIdText);
// Where the prepared ticket goes; null: the printer (tests replace it).
void SetQrTicketPrinter(std::function<int(TReport&)> aPrinter);
// The main window's test print "测试消息框" (N43): a ticket for
// "手牌开锁二维码" with the id text "手牌8001"; and the bill finder's
// locker QR tickets.
void RegisterQrCodeTicketCommands(TModuleRegistry& aRegistry);
