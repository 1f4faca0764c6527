// The takings journal's reprint commands of its pop-up menu.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reports/taking_report_form.h"
#include "reports/taking_reprint.h"

// All actions act on the journal row that is current when one is clicked, not when the menu is
// built. The rights and shop settings, however, are read once, here.
void TTakingReporTForm::AddReprintCommands() {
  miReprintCheckOut = pmMain->addAction(QStringLiteral(u"结账单补打"));
  // Without right 92 the command stays visible but greyed.
  miReprintCheckOut->setEnabled(HasPopedom(92));
  connect(miReprintCheckOut, &QAction::triggered, this, [this] { ReprintCheckOut(false); });
  miViewCardPrint = pmMain->addAction(QStringLiteral(u"可视卡补打"));
  // A shop without the visual card never sees this entry, so it is hidden rather than greyed.
  miViewCardPrint->setVisible(ShopParameter.IsUseViewCard);
  connect(miViewCardPrint, &QAction::triggered, this, [this] { ReprintCheckOut(true); });
  miShoesReprint = pmMain->addAction(QStringLiteral(u"鞋吧结账单补打"));
  connect(miShoesReprint, &QAction::triggered, this, &TTakingReporTForm::ReprintShoesCheckOut);
}

void TTakingReporTForm::ReprintCheckOut(bool aViewCard) {
  // Shift counts as held at the moment the command runs; the visual card never asks for the
  // designer.
  const bool design = !aViewCard && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  ::ReprintCheckOut(this, *FJournal, aViewCard, design);
}

void TTakingReporTForm::ReprintShoesCheckOut() { ::ReprintShoesCheckOut(*FJournal); }
