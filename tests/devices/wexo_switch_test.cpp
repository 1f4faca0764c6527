// "智能开关管理" on the in-process server: switch columns keyed apart from
// their names, patterns stored as position lists and bit strings, and the
// special switch stored by position.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "admin/grid_editor_form.h"
#include "devices/forms/wexo_switch_form.h"
#include "foundation/app_info.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

// Fixture for TWexoSwitchForm with three switches at positions 1, 2 and 4, leaving a gap at 3. The
// tests edit switches, patterns and the special switch through the form and compare the stored
// text with the positions. The special switch also lives in the global ShopParameter, so set-up
// loads it and tear-down clears the stored values and loads it again.
class WexoSwitchTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    FModules.emplace();
    LoadShopParameter(CurrentShopID);
    // Position 3 has no switch; two switches share a name, one is named
    // like a fixed column.
    Sql(QStringLiteral("DELETE FROM T_SWITCH; DELETE FROM T_PLAYSWITCH;"
                       "INSERT INTO T_SWITCH (F_AUTOID, F_SwitchIndex, F_NAME, F_DelayType, F_SHOPID) VALUES "
                       "(901, 1, '灯', '00', '001'), (902, 2, '编号', '55', '001'), (903, 4, '灯', 'FF', '001');"));
  }
  void TearDown() override {
    // The order matters: the stored values are emptied first and then reloaded, otherwise
    // ShopParameter would carry the chosen switch and goods into the next test.
    Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '' WHERE F_SHOPID = '001' AND F_ID IN "
                       "('SpecialSwitchId', 'SpecialSwitchGoodsIds');"));
    LoadShopParameter(QStringLiteral("001"));
    FModules.reset();
  }
  std::optional<TInstalledModules> FModules;
};

// Shows how ticks become two stored forms, a list of positions and a bit string, and how they are
// read back into the columns.
TEST_F(WexoSwitchTest, PatternsAreStoredAsPositionsAndBitStringsAndDeletedRowsGo) {
  TDialogAnswerer answerer;
  TWexoSwitchForm f;
  f.HintMilliseconds = 1;
  TClientDataSet* grid = f.cdsPlaySwitchConfig;
  // Four fixed columns plus one per switch. Columns 4, 5 and 6 stand for positions 1, 2 and 4, so
  // a column's index does not give its position once there is a gap.
  ASSERT_EQ(grid->FieldCount(), 7);
  EXPECT_EQ(grid->Fields(0)->DisplayLabel(), QStringLiteral("编号"));
  EXPECT_EQ(grid->Fields(4)->DisplayLabel(), QStringLiteral("灯"));
  EXPECT_EQ(grid->Fields(5)->DisplayLabel(), QStringLiteral("编号"));
  EXPECT_EQ(grid->Fields(6)->DisplayLabel(), QStringLiteral("灯"));
  EXPECT_EQ(f.cdsSwitch->FieldByName(QStringLiteral("F_DelayType"))->AsString(), QStringLiteral("00"));

  f.pcMain->setCurrentIndex(1);
  EXPECT_EQ(f.lblTitle->text(), QStringLiteral("智能开关配置"));
  // SavePatterns reports an unchanged grid by throwing, so a direct caller has to expect an
  // exception even when no write has failed.
  EXPECT_THROW(f.SavePatterns(), std::exception);  // nothing changed
  f.bbtnAdd->click();
  grid->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("开单"));
  grid->Fields(5)->SetAsInteger(1);  // position 2
  grid->Fields(6)->SetAsInteger(1);  // position 4
  // The first pattern is still being edited here. Adding the second row must keep it, and both are
  // expected in the table after the save.
  f.bbtnAdd->click();
  grid->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("清扫"));
  grid->Post();
  f.bbtnSave->click();
  // Read the last four bits from the right: positions 2 and 4 give 1010, and no tick gives 0000,
  // each behind a leading 1111. COALESCE is needed because joining a NULL list would make the
  // whole text NULL.
  EXPECT_EQ(One(QStringLiteral("SELECT GROUP_CONCAT(F_TYPE || ':' || COALESCE(F_SWITCHS, '') || ':' || F_SWITCHBITSTR, ',') "
                               "FROM (SELECT * FROM T_PLAYSWITCH WHERE F_AUTOID > 0 AND F_SHOPID = '001' ORDER BY F_AUTOID)")),
            QStringLiteral("开单:2,4:11111010,清扫::11110000"));
  ASSERT_EQ(grid->RecordCount(), 2);
  grid->First();
  // Read back after the save, the list 2,4 leaves position 1 unticked and ticks position 2.
  EXPECT_EQ(grid->Fields(4)->AsInteger(), 0);
  EXPECT_EQ(grid->Fields(5)->AsInteger(), 1);
  SaveScreenshot(&f, QStringLiteral("wexo_switch"));

  grid->Last();
  f.bbtnDelete->click();
  f.bbtnSave->click();
  // The count covers the whole table, without a shop filter. With one row left, MIN simply returns
  // that row's type.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) || ':' || MIN(F_TYPE) FROM T_PLAYSWITCH")), QStringLiteral("1:开单"));
}

// Covers the first page: the special switch with its goods, then a new switch that fills the gap
// and changes what the window offers.
TEST_F(WexoSwitchTest, SwitchesAreNumberedWhenSavedAndTheSpecialSwitchIsStoredByPosition) {
  TDialogAnswerer answerer;
  TWexoSwitchForm f;
  f.HintMilliseconds = 1;
  // Three switches: "0:不开启", "1:灯", "2:编号"; position 4 is not offered.
  QStringList entries;
  for (int i = 0; i < f.cbbSpecial->count(); ++i) entries << f.cbbSpecial->itemText(i);
  EXPECT_EQ(entries, (QStringList{"0:不开启", "1:灯", "2:编号"}));
  // Entry 0 means not enabled, so in this list entry 2 is also position 2, the value stored below.
  // F_AUTOID 902 is not what is saved.
  f.cbbSpecial->setCurrentIndex(2);
  answerer.Answer(ID::OK);
  f.btnSpecialSave->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功！"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = 'SpecialSwitchId'")),
            QStringLiteral("2"));
  // With no goods ticked the stored value is a single quote character, not an empty string.
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = 'SpecialSwitchGoodsIds'")),
            QStringLiteral("'"));
  // The save also refreshes the global parameters; the test does not load them again itself.
  EXPECT_EQ(ShopParameter.SpecialSwitchId, QStringLiteral("2"));

  // item(1) returns null when the list is too short, so the count is asserted before it is used.
  ASSERT_GT(f.lstGoods->count(), 1);
  f.lstGoods->item(1)->setCheckState(Qt::Checked);
  // The stored value is the entry's user data, not its visible text. With one entry ticked it is
  // that value alone, without a separator.
  const QString goods = f.lstGoods->item(1)->data(Qt::UserRole).toString();
  answerer.Answer(ID::OK);
  f.btnSpecialSave->click();
  EXPECT_EQ(ShopParameter.SpecialSwitchGoodsIds, goods);

  f.bbtnAdd->click();
  EXPECT_EQ(f.cdsSwitch->FieldByName(QStringLiteral("F_DelayType"))->AsString(), QStringLiteral("00"));
  f.cdsSwitch->FieldByName(QStringLiteral("F_SwitchIndex"))->SetAsInteger(3);
  f.cdsSwitch->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("雾化"));
  f.bbtnSave->click();
  // The shop and the default delay 00 reach the table although the test set neither, and the row
  // has a positive number.
  EXPECT_EQ(One(QStringLiteral("SELECT F_DelayType || ':' || F_SHOPID FROM T_SWITCH WHERE F_NAME = '雾化' AND F_AUTOID > 0")),
            QStringLiteral("00:001"));
  // The window was refreshed: a fourth switch column, position 3 offered.
  EXPECT_EQ(f.cdsPlaySwitchConfig->FieldCount(), 8);
  // Filling position 3 adds two entries, not one: position 4, left out before, is now offered as
  // well. That makes 不开启 plus four positions.
  EXPECT_EQ(f.cbbSpecial->count(), 5);
  EXPECT_THROW(f.SaveSwitches(), std::exception);  // nothing changed
}

// Repeats the edits through the edit groups' controls, which must write to the current row and
// show its values after a move.
TEST_F(WexoSwitchTest, SwitchesAndPatternsAreEditedInTheirEditGroups) {
  TDialogAnswerer answerer;
  TWexoSwitchForm f;
  f.HintMilliseconds = 1;
  // Picks an entry the way a user would. The assertions inside leave only this lambda, so after a
  // failed lookup the test goes on and later checks fail too.
  auto choose = [&f](const char* aName, const QString& aText) {
    auto* c = f.findChild<QComboBox*>(QLatin1String(aName));
    ASSERT_TRUE(c) << aName;
    const int index = c->findText(aText);
    ASSERT_GE(index, 0) << aText.toStdString();
    c->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends for user choices, so it is emitted
    // here to let the form take over the value.
    emit c->activated(index);
  };
  EXPECT_EQ(f.gbSwitchEdit->title(), QStringLiteral("信息编辑"));
  // A new switch.
  f.bbtnAdd->click();
  EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cbbDelayType"))->currentText(), QStringLiteral("00"));
  TypeInto(&f, "edtSwitchName", QStringLiteral("雾化"));
  choose("cbbSwitchIndex", QStringLiteral("3"));
  choose("cbbDelayType", QStringLiteral("FF"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_SwitchIndex || ':' || F_DelayType FROM T_SWITCH WHERE F_NAME = '雾化'")),
            QStringLiteral("3:FF"));
  // An existing one, shown and renamed.
  ASSERT_TRUE(f.cdsSwitch->Locate(QStringLiteral("F_AUTOID"), ::Variant(902)));
  // After Locate the controls show switch 902, named 编号 with delay 55, instead of the switch saved
  // just before.
  EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edtSwitchName"))->text(), QStringLiteral("编号"));
  EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cbbDelayType"))->currentText(), QStringLiteral("55"));
  TypeInto(&f, "edtSwitchName", QStringLiteral("排风"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_SWITCH WHERE F_AUTOID = 902")), QStringLiteral("排风"));

  // A pattern row: operation and remark from the group.
  f.pcMain->setCurrentIndex(1);
  f.bbtnAdd->click();
  choose("cbbPatternType", QStringLiteral("清扫"));
  TypeInto(&f, "edtPatternRemark", QStringLiteral("夜间"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || ':' || F_REMARK FROM T_PLAYSWITCH WHERE F_SHOPID = '001'")),
            QStringLiteral("清扫:夜间"));

  // A refused switch save keeps the typed name.
  f.pcMain->setCurrentIndex(0);
  // The trigger aborts inserts into T_SWITCH, so a new switch is refused at the database while
  // updates would still pass.
  FFixture->Server().Database().Exec(
      QStringLiteral("CREATE TRIGGER refuse_switch BEFORE INSERT ON T_SWITCH BEGIN SELECT RAISE(ABORT, 'refused'); END"), {});
  f.bbtnAdd->click();
  TypeInto(&f, "edtSwitchName", QStringLiteral("香薰"));
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  // The trigger is part of the database and not tied to a scope, so it is dropped by hand, before
  // the checks.
  FFixture->Server().Database().Exec(QStringLiteral("DROP TRIGGER refuse_switch"), {});
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // The row stays current with the typed name, so the user can correct it or try again.
  EXPECT_EQ(f.cdsSwitch->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("香薰"));
}

}  // namespace
