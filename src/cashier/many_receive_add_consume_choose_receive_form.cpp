/*
 * Builds one button per reception row, keeps the reception's id only in the button's caption, and
 * on a click parses it out again to position the bill's cdsReceive. The caption text in the
 * constructor and the search in ReceiveIDOfCaption therefore have to change together. FIsClose,
 * set by ButtonClick, is what lets FormCloseQuery pass.
 */
#include "cashier/many_receive_add_consume_choose_receive_form.h"

#include <QPushButton>

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "serverlink/cds_dssm.h"

TManyReceiveAddConsumeChooseReceiveForm::TManyReceiveAddConsumeChooseReceiveForm(TBillSession& aBill, QWidget* aOwner)
    : TBaseForm(aOwner), FBill(aBill) {
  setObjectName(QStringLiteral("ManyReceiveAddConsumeChooseReceiveForm"));
  setWindowTitle(QStringLiteral(u"选择要加入的接待单"));
  btn1 = new QPushButton(this);
  btn1->setObjectName(QStringLiteral("btn1"));
  btn1->hide();
  int height = 12 + 94;
  TClientDataSet* receive = CdsDSSM ? FBill.cdsReceive : nullptr;
  if (checkout::HasRow(receive)) {
    TClientDataSet rows;
    // A cloned cursor has its own position, so this walk leaves the bill's current reception where
    // it was.
    rows.CloneCursor(receive, false);
    int index = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++index) {
      auto* button = new QPushButton(this);
      button->setGeometry(12, 12 + 60 * index, 299, 45);
      button->setText(QStringLiteral(u"手牌【") + checkout::Str(&rows, QStringLiteral("F_HANDBRANDSHOWID")) +
                      QStringLiteral(u"】   接待单【") + checkout::Str(&rows, QStringLiteral("F_ID")) + QStringLiteral(u"】"));
      connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
      Buttons << button;
      // The last button decides the height: three buttons end at y = 132, giving 226, and a single
      // one gives 106, the same as no rows.
      height = button->y() + 94;
    }
  }
  resize(323, height);
}

TManyReceiveAddConsumeChooseReceiveForm::~TManyReceiveAddConsumeChooseReceiveForm() = default;

QString TManyReceiveAddConsumeChooseReceiveForm::ReceiveIDOfCaption(const QString& aCaption) {
  // Searching for 单【 passes over the bracket after 手牌: 手牌【A08】   接待单【R15】 yields R15.
  const qsizetype start = aCaption.indexOf(QStringLiteral(u"单【"));
  if (start < 0) return QString();
  const qsizetype from = start + 2;
  const qsizetype end = aCaption.indexOf(QStringLiteral(u"】"), from);
  return end < 0 ? aCaption.mid(from) : aCaption.mid(from, end - from);
}

void TManyReceiveAddConsumeChooseReceiveForm::ButtonClick(QPushButton* aButton) {
  // Set before accept(), so a close query raised on the way already finds the choice made.
  FIsClose = true;
  checkout::LocateText(FBill.cdsReceive, QStringLiteral("F_ID"), ReceiveIDOfCaption(aButton->text()));
  accept();
}

void TManyReceiveAddConsumeChooseReceiveForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  if (!FIsClose) {
    AppMessageBox(QStringLiteral(u"请选择相应手牌!"), AppCaption, MB::ICONINFORMATION);
    CanClose = false;
  }
}
