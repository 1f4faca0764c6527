/*
 * Builds the period bar and search frame that journal windows share, and reads back the closed day
 * chosen in the bar. A derived window calls BuildPeriodBar first, since DayLockPeriod uses the
 * controls it creates. When DayLockPeriod returns false, the window takes its period from the date
 * editors instead.
 */
#include "reports/journal_period_bar.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "serverlink/base_dssm.h"

void TJournalPeriodForm::BuildPeriodBar(QHBoxLayout* aBar) {
  cxccbShop = new TCheckComboBox(this);
  cbYestDateTime = new QComboBox(this);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  grpDayLock = new QGroupBox(this);
  auto* lockRow = new QHBoxLayout(grpDayLock);
  // Both buttons have the group box as parent, which makes Qt treat them as exclusive.
  rbBusinessTime = new QRadioButton(QStringLiteral(u"营业时间"), grpDayLock);
  rbDayLock = new QRadioButton(QStringLiteral(u"日结时间"), grpDayLock);
  lockRow->addWidget(rbBusinessTime);
  lockRow->addWidget(rbDayLock);
  cbbDate = new QComboBox(this);
  cbbDate->setMinimumWidth(300);
  // The day-lock choice on a row of its own below the dates, so that the
  // bar stays within the screen when day reports are in use.
  auto* rows = new QVBoxLayout;
  auto* dates = new QHBoxLayout;
  auto* lock = new QHBoxLayout;
  rows->addLayout(dates);
  rows->addLayout(lock);
  dates->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  dates->addWidget(cxccbShop);
  dates->addWidget(new QLabel(QStringLiteral(u"日    期"), this));
  dates->addWidget(cbYestDateTime);
  dates->addWidget(dbdtehStart);
  dates->addWidget(new QLabel(QStringLiteral("-->"), this));
  dates->addWidget(dbdtehEnd);
  dates->addStretch();
  lock->addWidget(grpDayLock);
  lock->addWidget(cbbDate);
  lock->addStretch();
  aBar->addLayout(rows, 1);
  // Connected before the first choice below, so that setChecked already sets the visibility of the
  // day list.
  for (QRadioButton* r : {rbBusinessTime, rbDayLock})
    connect(r, &QRadioButton::toggled, this, [this] { cbbDate->setVisible(rbDayLock->isChecked()); });
  if (ShopParameter.IsUseDayReport) {
    rbDayLock->setChecked(true);
    FillDayLockUsedTimes(cbbDate);
    cbbDate->setCurrentIndex(0);
  } else {
    rbBusinessTime->setChecked(true);
    // With the group disabled the operator cannot switch to closed days, whose list is not filled
    // in this case.
    grpDayLock->setEnabled(false);
    cbbDate->hide();
  }
}

void TJournalPeriodForm::BuildSearchFrame(QBoxLayout* aRoot, const QString& aTable, TClientDataSet* aList) {
  SearchFrame1 = new TSearchFrame(this);
  aRoot->addWidget(SearchFrame1);
  // The list is only pointed to; this class does not delete it.
  FSearched = aList;
  SearchFrame1->SetTable(aTable, FSearched);
  for (QPushButton* b : {SearchFrame1->bbtnFilter, SearchFrame1->bbtnFilter1})
    connect(b, &QPushButton::clicked, this, [this] { SearchFiltered(); });
}

bool TJournalPeriodForm::DayLockPeriod(QString& oStart, QString& oEnd) const {
  // Without a closed day to choose the dates of the bar hold.
  const QString text = cbbDate->currentText();
  // isHidden tells whether the list itself was hidden, so the answer is right even before the
  // window is shown, when isVisible would be false. On false both outputs are left untouched.
  if (!rbDayLock->isChecked() || cbbDate->isHidden() || text.trimmed().isEmpty()) return false;
  // "2027-01-02 08:00:00 -> 2027-01-03 07:59:59" splits at the arrow into its two moments; the
  // hyphens inside the dates do not match "->".
  oStart = text.section(QStringLiteral("->"), 0, 0).trimmed();
  oEnd = text.section(QStringLiteral("->"), 1).trimmed();
  return true;
}

QStringList PayTypeTableNames() {
  QStringList names;
  if (!BaseDSSM || !BaseDSSM->cdsT_CHECKOUTTYPE || !BaseDSSM->cdsT_CHECKOUTTYPE->Active()) return names;
  TClientDataSet* types = BaseDSSM->cdsT_CHECKOUTTYPE;
  const bool filtered = types->Filtered();
  // The table is shared, so its filter is lifted only for the walk and then set back as found. The
  // cursor is not returned to its former row.
  types->SetFiltered(false);
  for (types->First(); !types->Eof(); types->Next()) names << cardfields::Text(types, "F_NAME");
  types->SetFiltered(filtered);
  return names;
}
