// A guest with a reservation arrives: the reservation window completes it
// into the real cashier window, the reception dialog takes the room, and
// the cashier saves the bill, which stores the reservation as done.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "cashier/cash_form.h"
#include "foundation/system_parameter.h"
#include "platform/field.h"
#include "reception/destine_book.h"
#include "reception/input_receive_form.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

// Each test drives a reservation from TDestineBook through the cashier window and then reads the
// stored rows back with SQL. The book saves the reservation, reloads its list and completes the
// row it stands on; that opens a bill in CashForm, and a click on bbtnSave writes it. The two
// windows meet in the database through F_RECEIVEID of T_DESTINE. The fixture installs the cashier
// first and releases it before the rows are deleted.
class ReservationBillTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    // This name marks the rows of the tests: TearDown deletes by F_USERID = 'rbill', so changing
    // it here means changing it there and in the counting query too.
    LoginUserName = QStringLiteral("rbill");
    // The workstation works as the operator of its session.
    TAppServerFixture::NameTestOperator(LoginUserName);
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.DestineDelayMinutes = 30;
    ShopParameter.IsSendSmart = false;
    ShopParameter.IsDestineCombineWorkerQueue = false;
    // The first test never adds an item itself, yet expects D001 on the saved bill.
    SystemParameter.DefaultGoodsId = QStringLiteral("D001");
    InstallDefaultCashierOn(FBill);
  }
  void TearDown() override {
    ReleaseInstalledCashier();
    // Children go first: both subqueries find their bills through T_RECEIVE, so deleting that
    // table's rows earlier would leave them matching nothing.
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'rbill'); "
                       "DELETE FROM T_CONSUME WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'rbill'); "
                       "DELETE FROM T_RECEIVE WHERE F_USERID = 'rbill'; DELETE FROM T_DESTINE WHERE F_USERID = 'rbill';"));
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R108'"), false);
    SystemParameter.DefaultGoodsId.clear();
    TReceptionTest::TearDown();
  }
};

}  // namespace

TEST_F(ReservationBillTest, TheArrivedGuestsBillIsSavedWithTheReservation) {
  TDialogAnswerer answers;
  TDestineBook book;
  book.SetID(QString());
  // The empty ID above starts a new reservation that already has its F_ID; it is kept here because
  // the later lookups need it.
  const QString id = book.cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
  book.cdsDestine.Edit();
  book.cdsDestine.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"到店客人"));
  book.cdsDestine.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R108"));
  book.cdsDestine.Post();
  QString text;
  ASSERT_TRUE(book.Save(QStringLiteral("06/02"), text)) << answers.Texts().join(u'|').toStdString();
  book.LoadDestineList();
  book.FilterDestineList();
  // CompleteCurrent works on the current row, so the list must be loaded, filtered and positioned
  // first.
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));

  // The reception dialog the new bill opens takes the reserved room.
  QTimer::singleShot(0, [] {
    // The timer is set before CompleteCurrent because the modal dialog blocks that call; the click
    // runs inside the dialog's own event loop. If another window or none is modal at that moment,
    // the cast gives null and nothing is clicked.
    if (auto* d = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget())) d->btnOK->click();
  });
  ASSERT_TRUE(book.CompleteCurrent()) << answers.Texts().join(u'|').toStdString();
  TCashForm* form = CashForm;
  ASSERT_TRUE(form);
  form->bbtnSave->click();
  QCoreApplication::processEvents();

  // The bill's ID is known only through the reservation. COALESCE turns a missing link into an
  // empty string, which the next check catches.
  const QString bill = One(QStringLiteral("SELECT COALESCE(F_RECEIVEID, '') FROM T_DESTINE WHERE F_ID = '%1'").arg(id));
  ASSERT_FALSE(bill.isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"完成"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill)), QStringLiteral("001-R108"));
  // Saving with "06/02" named two workers, so two named worker rows are expected on the D001 item.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                               "WHERE c.F_RECEIVEID = '%1' AND c.F_GOODSID = 'D001' AND cw.F_ISNAMED = 1")
                    .arg(bill)),
            QStringLiteral("2"));
}

// A completed reservation whose bill is dropped unsaved stays open: the
// next bill the cashier starts and saves does not take it up, and it can
// be completed again.
TEST_F(ReservationBillTest, AReservationWhoseBillWasDroppedStaysOpen) {
  TDialogAnswerer answers;
  TDestineBook book;
  book.SetID(QString());
  const QString id = book.cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
  book.cdsDestine.Edit();
  book.cdsDestine.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"改天客人"));
  book.cdsDestine.Post();
  QString text;
  ASSERT_TRUE(book.Save(QStringLiteral("06"), text)) << answers.Texts().join(u'|').toStdString();
  book.LoadDestineList();
  book.FilterDestineList();
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  // A single shot fires once, so this is called again before each step that opens the dialog.
  const auto okReceptionDialog = [] {
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget())) d->btnOK->click();
    });
  };
  okReceptionDialog();
  ASSERT_TRUE(book.CompleteCurrent()) << answers.Texts().join(u'|').toStdString();
  TCashForm* form = CashForm;
  ASSERT_TRUE(form);

  // The bill is dropped; another guest's bill, on no room, is started and saved.
  const bool roomNull = ShopParameter.IsAllowSetRoomNull;
  ShopParameter.IsAllowSetRoomNull = true;
  okReceptionDialog();
  form->SetReceiveID(QString());
  form->Bill().AppendConsume(QStringLiteral("D011"), true, QString(), QString(), false, false, false, QString());
  form->bbtnSave->click();
  QCoreApplication::processEvents();
  // Restored before the next ASSERT, which would leave the test on failure and carry the changed
  // setting into later tests.
  ShopParameter.IsAllowSetRoomNull = roomNull;
  // Two bills were started but one row exists, so the dropped bill was never stored.
  ASSERT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_USERID = 'rbill'")), QStringLiteral("1"))
      << answers.Texts().join(u'|').toStdString();
  // State and bill ID are read as one string: "正常/" with nothing after the slash means still open
  // and linked to no bill. Without COALESCE a NULL ID would make the whole string NULL.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || '/' || COALESCE(F_RECEIVEID, '') FROM T_DESTINE WHERE F_ID = '%1'").arg(id)),
            QStringLiteral(u"正常/"));

  book.LoadDestineList();
  book.FilterDestineList();
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  okReceptionDialog();
  ASSERT_TRUE(book.CompleteCurrent()) << answers.Texts().join(u'|').toStdString();
  form->bbtnSave->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"完成"));
}
