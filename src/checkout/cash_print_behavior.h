// TCashPrintBehavior: the checkout bill and the service prints of a save or
// checkout. The bill prints through the report engine from a template of
// the program's "Report" folder chosen by the pay kind, on a private copy of
// the bill's datasets; the tea, spice and satisfaction prints go to the
// companion service, the shoe-bar receipt to the checkout printer.
//
// Where the prints leave the program (the preview window, the printer, the
// companion service, the visual-card port) is replaceable, so that tests
// see the prepared report, write it as PDF and record what was sent.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "checkout/cash_base_behavior.h"

class TReport;

// The printer the prints use, as a process-wide index into the installed
// printers (-1: the default printer). The list comes from the system unless
// a source is set.
class TPrinterSelection {
 public:
  TPrinterSelection() = delete;
  static QStringList Printers();
  static QString DefaultPrinter();
  static int PrinterIndex();
  static void SetPrinterIndex(int aIndex);  // out of range: the default printer
  // The name at the index, else the default printer (empty without any).
  static QString CurrentPrinter();
  // The named printer (letter case ignored), else the default one.
  static void SelectByName(const QString& aName);
  // Tests: the installed printers and the default one (null: the system's).
  static void SetPrinterSource(std::function<QStringList()> aPrinters, std::function<QString()> aDefault);
};

// The companion-service calls of the service prints.
struct TServicePrintSink {
  std::function<void(const QString& aVoiceFormat, const QString& aRoomShowID, const QString& aGoodsID)> PlayVoice;
  std::function<void(const QString& aPrintType, const QString& aContent, const QString& aGoodsID,
                     const QString& aRoomID)>
      SendMsgToPrint;
  std::function<void(const QString& aRoomID, const QString& aTypeName, const QString& aTypeValue, int aCancelFlag)>
      SendXunLingRemindData;
  std::function<void(const QString& aRoom, const QString& aConsumeWorkerID, const QString& aWorkerID,
                     const QString& aGoodsName, const QString& aHandBrandID, const QString& aClockKind)>
      SendSatisfyToService;
};

class TCashPrintBehavior : public TCashBaseBehavior {
 public:
  explicit TCashPrintBehavior(TBillSession& aBill) : TCashBaseBehavior(aBill) {}

  // The checkout bill: a checking print on screen (aIsPreview) or
  // aPrintPages collated copies. aType "挂账" is printed as it stands, any
  // other kind is the checkout row's. The lines of SplitReceiveID are left
  // off (the consumption list stays filtered so). Errors of the template or
  // the printer are told in the message box; the printer and the shared
  // datasets are set back on every path.
  void PrintCheckOut(bool aIsPreview, const QString& aMemoGathering, const QString& aMemoChange,
                            const QString& aType, int aPrintPages, const QString& SplitReceiveID = QString(),
                            bool IsViewCardPrint = false);
  // The template of a checkout kind (program-folder path): the visual-card
  // print "ViewCard.frf"; stored value "CheckOut1.frf" when present; then
  // "CheckOut" + kind + ".frf" when present; else "CheckOut.frf". A kind
  // that is not a plain file name never names a file.
  static QString CheckOutTemplate(const QString& aType, bool aIsViewCard);

  // Service prints after a consumption save: tea and spice slips for the
  // new quantities of lines of the listed goods classes, satisfaction cards
  // for changed technicians; the shoe-bar receipt at checkout.
  void PrintChargeTea();
  void PrintChargeConsumeSpice();
  void PrintSatisfyCard();
  static void PrintShoesCheckout(const QString& CheckOutID, const QString& RoomShowID, const QString& HandbrandShowID);

  // Outputs. Preview: the preview window by default. Print: the report's
  // printer (PrinterName set), copies, collated.
  static void SetPreviewOutput(std::function<void(TReport&)> aOutput);
  static void SetPrintOutput(std::function<void(TReport&, int aCopies, bool aCollate)> aOutput);
  // Closes the visual-card device port before its print (nothing by default).
  static void SetCloseViewCardCom(std::function<void()> aClose);
  // Null members send through TWexoService.
  static void SetServicePrintSink(const TServicePrintSink& aSink);
  // The shoe-bar option is read once per run; tests read it again.
  static void ResetShoesPrintOption();
};
