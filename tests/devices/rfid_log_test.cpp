// The hand tags' RFID trail: the log of one tag found by its shown number,
// and a number that matches no tag.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "devices/forms/rfid_log_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/table_fill.h"

namespace {

class RFIDLogTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    FModule = std::make_unique<TCdsDSSM>();
    CdsDSSM = FModule.get();
  }
  std::unique_ptr<TCdsDSSM> FModule;
  TKeptValues FKeptModule{CdsDSSM};
};

TEST_F(RFIDLogTest, ATagsPointsInTheOrderTheyWereSeen) {
  const QString tag = One(QStringLiteral("SELECT F_ID FROM T_HANDBRAND WHERE F_SHOPID = '001' ORDER BY F_ID"));
  const QString shown = One(QStringLiteral("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = '%1'").arg(tag));
  ASSERT_NE(tag, QStringLiteral("<none>"));
  Sql(QStringLiteral("DELETE FROM T_RFIDLOG;"
                     "INSERT INTO T_RFIDLOG (F_SHOPID, F_HANDBRANDID, F_POINT, F_DATETIME) VALUES "
                     "('001', '%1', 'V02', '2024-03-01 10:05:00'), ('001', '%1', 'V01', '2024-03-01 10:00:00'),"
                     "('001', 'other', 'V03', '2024-03-01 10:01:00')")
          .arg(tag));
  FillTable(CdsDSSM->cdsHandBrand, {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CARDID", ftString}},
            {{Variant(tag), Variant(shown), Variant(QStringLiteral("C-1"))}});
  TRFIDLogForm f;
  f.SetHandbrandShowID(shown);
  f.LoadData();
  ASSERT_EQ(f.cdsLog->RecordCount(), 2);
  f.cdsLog->First();
  EXPECT_EQ(f.cdsLog->FieldByName(QStringLiteral("F_SEAT"))->AsString(), QStringLiteral("V01"));
  EXPECT_EQ(f.cdsLog->FieldByName(QStringLiteral("F_HANDBRANDSHOWID"))->AsString(), shown);
  EXPECT_EQ(f.lblCount->text(), QStringLiteral(u"合计:2"));
  f.SetHandbrandShowID(QStringLiteral("no-such-tag"));
  f.btnRefresh->click();
  EXPECT_EQ(f.lblCount->text(), QStringLiteral(u"合计:0"));
  Sql(QStringLiteral("DELETE FROM T_RFIDLOG"));
}

}  // namespace
