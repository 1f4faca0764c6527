// Invoices against the in-process server: a recharge's invoice pre-filled
// and saved (continuous entry starts the next), the period list of the
// shop, the void filter held together with a member search, a delete.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/invoice_rule_client.h"
#include "reports/invoice_manage_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class InvoiceManage : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    Sql(Q("DELETE FROM T_INVOICE"));
    AddMember(Q("SV1"), Q("500"), Q("80"));
    AddMember(Q("SV2"), Q("100"), Q("80"));
  }
};

TEST_F(InvoiceManage, RechargeInvoiceEnteredContinuouslyAndFiltered) {
  {
    TInvoiceManageForm form;
    form.SupplementID = Q("001-SV9");
    form.ClientID = Q("SV1");
    form.cbContinus->setChecked(true);
    form.resize(1024, 700);
    form.show();
    EXPECT_EQ(form.ClientName, Q("会员SV1"));
    EXPECT_EQ(form.Box("F_SUPPLEMENTID")->focusPolicy(), Qt::NoFocus);
    form.AddClick();
    EXPECT_EQ(form.Box("F_SUPPLEMENTID")->text(), Q("001-SV9"));
    EXPECT_EQ(form.Box("F_MOVETEL")->text(), Q("13900000000"));
    form.Box("F_INVOICEID")->setText(Q("FP001"));
    form.Box("F_INVOICEMONEY")->setText(Q("1000"));
    ASSERT_TRUE(form.SaveClick());
    EXPECT_EQ(form.lblAwoke->text(), Q("保存成功!"));
    // Continuous entry: the next invoice is begun with the same fields.
    EXPECT_EQ(form.cdsInvoice()->State(), dsInsert);
    EXPECT_EQ(form.Box("F_CLIENTNAME")->text(), Q("会员SV1"));
    form.Box("F_INVOICEID")->setText(Q("FP002"));
    form.edtIsObsolete->setChecked(true);
    form.cbContinus->setChecked(false);
    ASSERT_TRUE(form.SaveClick());
    EXPECT_EQ(form.cdsInvoice()->RecordCount(), 2);
    EXPECT_FALSE(SaveScreenshot(&form, Q("invoice_manage")).isEmpty());
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INVOICE WHERE F_SUPPLEMENTID = '001-SV9' AND F_CLIENTID = 'SV1'")).toInt(), 2);
  EXPECT_EQ(One(Q("SELECT printf('%g', F_INVOICEMONEY) FROM T_INVOICE WHERE F_INVOICEID = 'FP001'")), Q("1000"));
  EXPECT_TRUE(One(Q("SELECT F_ID FROM T_INVOICE WHERE F_INVOICEID = 'FP001'")).startsWith(Q("001-")));
  Sql(Q("INSERT INTO T_INVOICE (F_ID, F_INVOICEID, F_SHOPID, F_CREATEDATETIME, F_CLIENTID, F_ISOBSOLETE)"
        " VALUES ('X3', 'FP003', '001', '%1', 'SV2', 0)")
          .arg(QDateTime::currentDateTime().toString(Q("yyyy-MM-dd HH:mm:ss.zzz"))));
  // The shop's period: all three; the void one hidden, and the filter
  // stays through a member search.
  TInvoiceManageForm list;
  list.show();
  EXPECT_EQ(list.cdsInvoice()->RecordCount(), 3);
  {
    // At the size the window opens with, the entry time reads whole.
    QLineEdit* time = list.Box("F_CREATEDATETIME");
    ASSERT_EQ(time->text().size(), 19) << time->text().toStdString();
    const QRect inner = time->contentsRect().marginsRemoved(time->textMargins());
    EXPECT_LE(time->fontMetrics().horizontalAdvance(time->text()), inner.width() - 4) << inner.width();
  }
  list.cbObsolete->setChecked(true);
  list.LoadData();
  EXPECT_EQ(list.cdsInvoice()->RecordCount(), 2);
  list.edtSearch->setText(Q("sv1"));
  list.SearchClick();
  EXPECT_EQ(list.edtSearch->text(), Q("SV1"));
  ASSERT_EQ(list.cdsInvoice()->RecordCount(), 1);
  EXPECT_EQ(list.cdsInvoice()->FieldByName(Q("F_INVOICEID"))->AsString(), Q("FP001"));
  list.DeleteClick();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INVOICE")).toInt(), 2);
  list.edtSearch->clear();
  list.SearchClick();
  EXPECT_EQ(list.cdsInvoice()->RecordCount(), 1);
}

}  // namespace
