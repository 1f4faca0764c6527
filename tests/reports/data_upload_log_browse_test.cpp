// The change log browser against the in-process server: the period from
// today's business start to tomorrow's end, the checked shops, the count,
// and a copied cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QTableView>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/data_upload_log_browse_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Writes three log rows straight to the table, opens the form on them, then widens the period and
// loads again, so that one and the same row is first missing and then found. The later steps work
// on the rows loaded by then: a cell goes to the clipboard, the captures dialog is answered and a
// screenshot is taken.
class ChangeLogBrowse : public StoredValueTest {};

TEST_F(ChangeLogBrowse, ThePeriodsRowsOfTheShops) {
  const QString today = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  const QString old = QDate::currentDate().addDays(-3).toString(Q("yyyy-MM-dd"));
  // %1 is today and %2 three days ago. DL3 therefore lies before the default start date, but
  // inside the period that begins five days back.
  Sql(Q("INSERT INTO T_DATAUPLOADLOG (F_ID, F_TABLENAME, F_KEYID, F_OPERATION, F_DATETIME, F_USERNAME, F_SHOPID, F_REMARK)"
        " VALUES ('DL1', 'T_CHECKOUT', 'CK1', '营业流水删单', '%1 12:00:00', '管理员', '001', '''CK1''  金额:100'),"
        " ('DL2', 'T_CLIENT', 'M1', '会员资料修改', '%1 13:00:00', '管理员', '002', ''),"
        " ('DL3', 'T_CHECKOUT', 'CK0', '营业流水改单', '%2 12:00:00', '管理员', '001', '')")
          .arg(today, old));
  TDataUpLoadLogBrowseForm form;
  form.resize(1024, 600);
  form.show();
  EXPECT_EQ(form.dtpStartDate->date(), QDate::currentDate());
  EXPECT_EQ(form.dtpEndDate->date(), QDate::currentDate().addDays(1));
  TClientDataSet* log = form.cdsDataUpLoadLog();
  ASSERT_TRUE(log->Active());
  EXPECT_TRUE(log->Locate(Q("F_KEYID"), Variant(Q("CK1"))));
  EXPECT_FALSE(log->Locate(Q("F_KEYID"), Variant(Q("CK0"))));
  EXPECT_TRUE(form.FooterText().startsWith(Q("合计:"))) << form.FooterText().toStdString();
  form.dtpStartDate->setDate(QDate::currentDate().addDays(-5));
  form.LoadDataUpLoadLog();
  EXPECT_TRUE(log->Locate(Q("F_KEYID"), Variant(Q("CK0"))));
  form.cxgrdbtvDataUpLoadLog->setCurrentIndex(form.cxgrdbtvDataUpLoadLog->model()->index(0, 0));
  form.CopyCell();
  EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
  // The snapshots need right 273.
  UserPopedom[272] = u'0';
  // The answer is queued before ShowCaptures, since the dialog has to be answered while that call
  // runs.
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.ShowCaptures(6);
  EXPECT_FALSE(answers.Texts().isEmpty());
  // The rights count from one and the string from zero, so index 272 is right 273.
  UserPopedom[272] = u'6';
  EXPECT_FALSE(SaveScreenshot(&form, Q("data_upload_log_browse")).isEmpty());
}

}  // namespace
