// The hand tags' RFID trail: the log of one tag found by its shown number,
// and a number that matches no tag. The locker-card issuer's texts made
// from its buffer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

#include "devices/forms/rfid_log_form.h"
#include "devices/lockers/cabinet_lock.h"
#include "foundation/wexo_errors.h"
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
    // The form finds the tags through this global pointer, so it has to be set before a form
    // loads.
    CdsDSSM = FModule.get();
  }
  std::unique_ptr<TCdsDSSM> FModule;
  // Declared after FModule and so destroyed before it, as members go in reverse order: at its end
  // the module still exists.
  TKeptValues FKeptModule{CdsDSSM};
};

TEST_F(RFIDLogTest, ATagsPointsInTheOrderTheyWereSeen) {
  const QString tag = One(QStringLiteral("SELECT F_ID FROM T_HANDBRAND WHERE F_SHOPID = '001' ORDER BY F_ID"));
  const QString shown = One(QStringLiteral("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = '%1'").arg(tag));
  ASSERT_NE(tag, QStringLiteral("<none>"));
  // The later point, 10:05, is put in before the earlier one, 10:00, so insertion order can't pass
  // for time order. The third row belongs to another tag and must not be counted.
  Sql(QStringLiteral("DELETE FROM T_RFIDLOG;"
                     "INSERT INTO T_RFIDLOG (F_SHOPID, F_HANDBRANDID, F_POINT, F_DATETIME) VALUES "
                     "('001', '%1', 'V02', '2024-03-01 10:05:00'), ('001', '%1', 'V01', '2024-03-01 10:00:00'),"
                     "('001', 'other', 'V03', '2024-03-01 10:01:00')")
          .arg(tag));
  // The form turns the shown number into the tag's ID with this list, so it has to hold the pair
  // before LoadData.
  FillTable(CdsDSSM->cdsHandBrand(), {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CARDID", ftString}},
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
  // A number without a tag empties the log: the two rows found before must not stay on show.
  f.btnRefresh->click();
  EXPECT_EQ(f.lblCount->text(), QStringLiteral(u"合计:0"));
  Sql(QStringLiteral("DELETE FROM T_RFIDLOG"));
}

// An issuer answering each call with a fixed code and buffer.
class TBufferLock : public TCabinetLockDevice {
 public:
  bool LibraryLoaded() const override { return true; }
  int FK(unsigned char* aBuffer) override { return Answer(aBuffer, BufferSize); }
  int MD(unsigned char* aBuffer) override { return Answer(aBuffer, BufferSize); }
  // Reading gives the card number alone, 8 bytes; the locker's bytes are not copied.
  int ReadID(unsigned char* aBuffer) override { return Answer(aBuffer, 8); }
  int Code = 0;
  // Bytes 0 to 7 are the card and the next two the locker, 0A1B; the rest is zero.
  unsigned char Bytes[BufferSize] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x1B};

 private:
  int Answer(unsigned char* aBuffer, int aCount) {
    // Copied whatever Code is, so a failing call still leaves a good buffer and the result has to
    // be judged by the code.
    std::memcpy(aBuffer, Bytes, aCount);
    return Code;
  }
};

TEST(CabinetLockTexts, MadeFromTheBufferAndFailuresLeaveNothing) {
  TBufferLock device;
  // The source refers to a local device, so the previous one has to be set again before this test
  // ends.
  const TCabinetLockSource previous = SetCabinetLockSource([&device] { return &device; });
  const QString card = QStringLiteral("0102030405060708");
  // Two capital hex digits a byte with the leading zero kept: 0x0A gives "0A".
  const QString message = QStringLiteral(u"卡ID: 0102030405060708    柜号: 0A1B");
  QString text, id;
  TCabinetLock lock;
  EXPECT_TRUE(lock.IssuingCards(text));
  EXPECT_EQ(text, message);
  EXPECT_TRUE(lock.CollectCards(text));
  EXPECT_EQ(text, message);
  EXPECT_TRUE(lock.ReadCardId(id));
  EXPECT_EQ(id, card);
  device.Code = 3;
  EXPECT_FALSE(lock.IssuingCards(text));
  EXPECT_EQ(text, QStringLiteral(u"发卡失败"));
  EXPECT_FALSE(lock.CollectCards(text));
  EXPECT_EQ(text, QStringLiteral(u"收卡失败"));
  // id still holds the card from the good read, so finding it empty shows that a failed read
  // clears it.
  EXPECT_FALSE(lock.ReadCardId(id));
  EXPECT_TRUE(id.isEmpty());
  SetCabinetLockSource(previous);

  // The simulated issuer: a card put down is issued with its locker.
  TSimulatedCabinetLock& simulated = *SimulatedCabinetLock();
  // The simulated issuer is shared as well; it is reset here and at the end, so no card or written
  // entry passes between tests.
  simulated.Reset();
  EXPECT_FALSE(TCabinetLock().IssuingCards(text)) << "no card on the reader";
  simulated.PutCard(QStringLiteral("A5"), QStringLiteral("0102"));
  EXPECT_TRUE(TCabinetLock().IssuingCards(text));
  // The short card number is filled up with zeros on the left to 16 digits.
  EXPECT_EQ(text, QStringLiteral(u"卡ID: 00000000000000A5    柜号: 0102"));
  simulated.FailNextWrites(1);
  EXPECT_FALSE(TCabinetLock().CollectCards(text));
  // The collecting failed, so just the earlier issue is noted as written.
  EXPECT_EQ(simulated.Written, QStringList{QStringLiteral("issue:00000000000000A5")});
  simulated.Reset();
}

}  // namespace
