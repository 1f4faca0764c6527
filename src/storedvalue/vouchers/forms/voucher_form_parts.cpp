/*
 * Builds the small widgets and fills the boxes that the voucher windows have in common. The
 * functions keep no state of their own: they work on the widgets passed in and read the shared
 * shop list, the business hours and the user's rights at the moment of the call. The saved panel
 * is made once, hidden, and then flashed by a timer, while the combo helpers store a value as item
 * data so that a selection can be set by value and not by text.
 */
#include "storedvalue/vouchers/forms/voucher_form_parts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

QFrame* MakeSavedPanel(QWidget* aParent) {
  auto* panel = new QFrame(aParent);
  panel->setObjectName(QStringLiteral("pnlAWoke"));
  auto* label = new QLabel(QStringLiteral(u"恭喜,保存成功"), panel);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(p);
  (new QHBoxLayout(panel))->addWidget(label);
  // A child that is not hidden explicitly would appear together with its parent window.
  panel->hide();
  return panel;
}

void FlashSaved(QFrame* aPanel) {
  aPanel->show();
  // The panel is also the timer's context object, so if the window closes within the second the
  // pending call is dropped and no deleted widget is touched.
  QTimer::singleShot(1000, aPanel, &QWidget::hide);
}

void RunHandled(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (...) {
    // Must run inside the catch block, the only place where the exception is still current.
    TWexoException::Instance()->HandleCurrentException();
  }
}

void FillChoices(QComboBox* aBox, const QStringList& aTexts) {
  aBox->clear();
  for (int i = 0; i < aTexts.size(); ++i) aBox->addItem(aTexts[i], i);
}

void FillShopBox(QComboBox* aBox, bool aWithEmpty) {
  aBox->clear();
  // The empty item carries an empty id as its data, so an empty value can be selected like a shop.
  if (aWithEmpty) aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  // With no open shop list the box stays empty, apart from the empty item when asked for.
  if (!shops || !shops->Active()) return;
  TClientDataSet walk;
  // The loop runs on its own cursor, so other users of the shared list keep their current row.
  walk.CloneCursor(shops, true);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    const QString id = walk.FieldByName(QStringLiteral("F_ID"))->AsString();
    aBox->addItem(id + u' ' + walk.FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
}

// findData gives -1 for an unknown value, and index -1 leaves the box with nothing selected.
void SelectData(QComboBox* aBox, const QString& aValue) { aBox->setCurrentIndex(aBox->findData(aValue)); }

QTableView* MakeVoucherGrid(QWidget* aParent, TDataSetModel* aModel, const QString& aName) {
  auto* grid = new QTableView(aParent);
  grid->setObjectName(aName);
  grid->setModel(aModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->setStretchLastSection(true);
  new TDataSetSelectionSync(grid, aModel);
  return grid;
}

QPushButton* MakeVoucherButton(QWidget* aParent, const QString& aText) {
  auto* b = new QPushButton(aText, aParent);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box
  // would click one.
  b->setAutoDefault(false);
  return b;
}

void SetBusinessDayPeriod(QLineEdit* aStart, QLineEdit* aEnd, int aDaysBefore) {
  const QString s = SystemParameter.BusinessStartTime, e = SystemParameter.BusinessEndTime;
  const TDateTime day = BusinessDayDate(s, e, TDateTime::Now());
  // For business day the 10th, hours 10:00:00 to 02:00:00 and aDaysBefore 3, the boxes read the
  // 7th 10:00:00 and the 11th 02:00:00; aDaysBefore moves only the start.
  const TDateTime endDay = BusinessDayCrossing(s, e) ? day.IncDay(1) : day;
  aStart->setText(day.IncDay(-aDaysBefore).toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                  (s.isEmpty() ? QStringLiteral("00:00:00") : s));
  aEnd->setText(endDay.toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                (e.isEmpty() ? QStringLiteral("23:59:59") : e));
}

TCheckComboBox* MakeShopChecks(QWidget* aParent) {
  auto* shops = new TCheckComboBox(aParent);
  FillShopCheckCombo(shops);
  // Without the right the list is still filled and its ticks still count; it just cannot be
  // changed.
  shops->setEnabled(HasPopedomIn(UserPopedom, 23));
  return shops;
}

void LayShopPeriod(QWidget* aParent, QHBoxLayout* aRow, QWidget* aShop, QLineEdit* aStart, QLineEdit* aEnd) {
  aRow->addWidget(new QLabel(QStringLiteral(u"店号"), aParent));
  aRow->addWidget(aShop);
  aRow->addWidget(new QLabel(QStringLiteral(u"从"), aParent));
  aRow->addWidget(aStart);
  aRow->addWidget(new QLabel(QStringLiteral(u"到"), aParent));
  aRow->addWidget(aEnd);
}
