// The reconciliation result window: statement columns shaded, the cells of
// a mismatching row red, the footer, and the export by filter.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "online/forms/micro_pay_verify_form.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "tests/online/qstring_print.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

// Fills the window's data set by hand with one matching and one mismatching row, then checks the
// cell colours, the footer and three export formats on the same open form.
TEST(MicroPayVerify, MismatchesAreRedAndTheGridIsExported) {
  TMicroPayVerifyForm form;
  TClientDataSet* d = form.cdsMicroPay.get();
  // An empty server text leaves F_ServerCompany unset instead of storing an empty value.
  auto row = [d](const char* id, int money, const char* server, const char* wrong) {
    d->Append();
    d->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::fromLatin1(id));
    d->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency(money));
    d->FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(0);
    if (*server) d->FieldByName(QStringLiteral("F_ServerCompany"))->SetAsString(QString::fromLatin1(server));
    d->FieldByName(QStringLiteral("F_WRONESTATE"))->SetAsString(QString::fromUtf8(wrong));
    d->Post();
  };
  row("MP1", 88, "WECHAT", "");
  row("MP2", 12, "", "对帐单无此记录");
  form.Refresh();
  form.show();
  EXPECT_EQ(form.CellColor(0, QStringLiteral("F_ID")), QColor(Qt::white));
  EXPECT_EQ(form.CellColor(1, QStringLiteral("F_ID")), QColor(Qt::red));
  // The statement's columns keep their own colour even in a mismatching row.
  EXPECT_NE(form.CellColor(1, QStringLiteral("F_ServerMoney")), QColor(Qt::red));
  // The mark's column is coloured alike whether or not it holds a text.
  EXPECT_EQ(form.CellColor(0, QStringLiteral("F_WRONESTATE")), form.CellColor(1, QStringLiteral("F_WRONESTATE")));
  EXPECT_TRUE(form.lblFooter->text().startsWith(QStringLiteral(u"合计：2")));
  // The sum of both rows: 88 + 12.
  EXPECT_TRUE(form.lblFooter->text().contains(QStringLiteral("100")));
  EXPECT_EQ(FitProblems(&form, false), QStringList());
  SaveScreenshot(&form, QStringLiteral("micro_pay_verify"));
  QTemporaryDir dir;
  // The filter number, not the file extension alone, is handed to Export with each name; the
  // second row's id must be readable in the raw bytes of each file.
  for (auto [filter, name] : {std::pair{2, "v.htm"}, {3, "v.xml"}, {4, "v.txt"}}) {
    const QString file = dir.filePath(QString::fromLatin1(name));
    QString error;
    ASSERT_TRUE(form.Export(file, filter, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("MP2")) << name;
  }
}
