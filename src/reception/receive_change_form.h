// TReceiveChangeForm ("转单(手牌/房间)"): the transfer window over
// TReceiveTransfer: source and target boxes, the source bills, the lines to
// move and the target bills, and the transfer's options.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "reception/receive_transfer.h"

class TBillSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGridLayoutFile;
class TReceptionGrid;
class TReport;

class TReceiveChangeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TReceiveChangeForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TReceiveChangeForm() override;

  void SetReceiveChangeModal(TReceiveChangeModal aModal);
  void SetHandBrandAndRoomId(const QString& aText);
  QString HandBrandAndRoomId() const { return FTransfer->SourceText(); }
  void edtInIdExit();
  void btnChangeClick();
  // "打印(&P)": the ticket of the ticked lines as a preview.
  void btnPrintClick();
  // Shows a prepared ticket (tests set their own; default: the preview window).
  std::function<void(TReport&)> ShowReport;

  TReceiveTransfer& Transfer() { return *FTransfer; }
  QLabel *lblSource, *lblTarget;
  QLineEdit *edtId, *edtInId, *edtCopies;
  QPushButton *btnChange, *btnPrint, *btnReturn;
  QCheckBox *cbPrint, *cbFinish, *cbEmptyRoom;
  TReceptionGrid *grdSource, *grdLines, *grdTarget;
  // The three grids' layouts, one section each of "GridIni\ReceiveChange.ini".
  TGridLayoutFile *FSourceLayout, *FLinesLayout, *FTargetLayout;

 private:
  void UpdatePrintHint();
  // Prints (or, with aPreview, shows) the ticket over aLines.
  bool PrintTicket(TClientDataSet* aLines, bool aPreview);
  std::unique_ptr<TReceiveTransfer> FTransfer;
};
