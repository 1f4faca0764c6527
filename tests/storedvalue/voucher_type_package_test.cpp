// Voucher types and package tickets against the in-process server with the
// demo shop: the list's shown texts, the id proposal, the filters and the
// delete rule; the type editor and the goods of a type; package
// definitions with their lines; the issued packages found by hand tag;
// each main window under the offscreen platform with a screenshot.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "checkout/checkout_rows.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_errors.h"
#include "storedvalue/expense_card_windows.h"
#include "storedvalue/vouchers/forms/vouchers_module.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/package_ticket_rule_client.h"
#include "storedvalue/vouchers/forms/package_ticket_forms.h"
#include "storedvalue/vouchers/forms/ticket_type_forms.h"
#include "storedvalue/vouchers/forms/voucher_form_parts.h"
#include "storedvalue/vouchers/package_tickets.h"
#include "storedvalue/vouchers/ticket_types.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QStringList Column(TClientDataSet* ds, const char* field) {
  QStringList values;
  if (!ds->Active()) return values;
  for (ds->First(); !ds->Eof(); ds->Next()) values << checkout::Str(ds, U(field));
  return values;
}

// One type row with the coded fields given.
TEST(VoucherTypeTexts, TheListShowsCodesAsTexts) {
  TClientDataSet t;
  for (const char* f : {"F_ISCHECKSHOPID", "F_COSTTYPE", "F_FACTORTYPE", "F_CONSUMETYPE", "F_ISMONEYCANREBATE",
                        "F_MONEYREBATETYPE", "F_ISGIFTVOUCHER", "F_IsStop", "F_OnceMore"})
    t.FieldDefs().Add(U(f), ftInteger);
  t.CreateDataSet();
  const struct {
    std::vector<Variant> row;  // in field order
    const char* shown;         // the texts in field order, joined by '|'
  } cases[] = {
      {{1, 0, 0, 0, 1, 2, 1, 0, 3}, "是|可以改|金额|用券时能打折和用卡|是|产品折扣|是|否|是"},
      {{0, 1, 1, 0, 0, 6, 0, 1, 0}, "否|不准改|折扣|用券时能打折和用卡|否|产品1折扣|否|是|否"},
      {{2, 2, 2, 0, 0, 0, 0, 0, 0}, "否|只改小|金额|用券时能打折和用卡|否|不使用折扣|否|否|否"},
      // A voucher that takes member prices away shows no amount discount.
      {{0, 0, 0, 1, 1, 3, 0, 0, 0}, "否|可以改|金额|用券时不能享受会员价和折扣|||否|否|否"},
  };
  for (const auto& c : cases) {
    t.EmptyDataSet();
    t.AppendRecord(c.row);
    QStringList shown;
    for (const TField* f : t.FieldList()) shown << TicketTypeShownText(&t, f->FieldName());
    EXPECT_EQ(shown.join(u'|'), U(c.shown));
  }
}

class VoucherTypeServer : public TReceptionTest {
 protected:
  void TearDown() override {
    Sql(U("DELETE FROM T_TICKET WHERE F_ID LIKE 'VTP-%'; DELETE FROM T_TICKETTYPE WHERE F_ID LIKE 'VT%' OR F_SHOPID = '009';"
          "DELETE FROM T_TICKETTYPEGOODS WHERE F_TicketTypeID LIKE 'VT%';"
          "DELETE FROM T_PACKAGETICKETTYPE WHERE F_PackageTicketID LIKE 'PX%'; DELETE FROM T_PACKAGETICKET WHERE F_ID LIKE 'PX%';"
          "DELETE FROM T_HANDBRAND WHERE F_ID IN ('VTH1', 'VTH2');"
          "UPDATE T_PACKAGETICKETISSUING SET F_HANDBRANDID = NULL, F_ExpenseCardID = NULL WHERE F_ID = '001-PK0001';"));
    TReceptionTest::TearDown();
  }
  static void AddType(const char* id, const char* shop, int stopped) {
    Sql(U("INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_ShopID, F_IsStop, F_MONEY, F_FACTORTYPE, F_CONSUMETYPE) "
          "VALUES ('%1', '类型%1', '%2', %3, 30, 0, 0)")
            .arg(U(id), U(shop))
            .arg(stopped));
  }
  TDialogAnswerer boxes;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void FiltersProposalAndGoods();
  void DeletingFollowsTheVouchersOfTheType();
  void EditorAndGoodsWindow();
  void TheTypeListWindow();
  void PackageEditorAndList();
  void APackageSaveRefusedHalfWayStoresNothing();
  void IssuedPackagesWindow();
};
using VoucherTypeOnPostgres = BoardOnPostgres<VoucherTypeServer>;

// The filter by shop and stop mark, the proposal over the shown ids, the
// goods of each type beside it.
void VoucherTypeServer::FiltersProposalAndGoods() {
  AddType("001", "009", 0);
  AddType("002", "009", 0);
  AddType("7", "009", 0);
  AddType("VT9", "009", 1);
  TTicketTypeBrowse list;
  list.Load(U("009"), false);
  EXPECT_EQ(Column(list.Types(), "F_ID"), (QStringList{U("001"), U("002"), U("7")}));
  EXPECT_EQ(list.ProposeID(), U("008"));
  EXPECT_EQ(list.FooterText(), U("合计：3条"));
  list.ApplyFilter(U("009"), true);
  EXPECT_EQ(Column(list.Types(), "F_ID").size(), 4);
  // No shop: every shop's types in use.
  list.ApplyFilter(QString(), false);
  const QStringList all = Column(list.Types(), "F_ID");
  EXPECT_TRUE(all.contains(U("Q10")) && all.contains(U("7")) && !all.contains(U("VT9"))) << all.join(u',').toStdString();
  list.Load(U("001"), false);
  EXPECT_EQ(Column(list.Types(), "F_ID"), (QStringList{U("Q01"), U("Q10"), U("Q11"), U("Q12")}));
  EXPECT_EQ(list.ProposeID(), U("1"));
  ASSERT_TRUE(list.Types()->Locate(U("F_ID"), Variant(U("Q10"))));
  list.FollowCurrent();
  EXPECT_EQ(list.CurrentGoodsIDs(), (QStringList{U("D001"), U("D002")}));
  EXPECT_EQ(Column(list.Goods(), "F_GOODSNAME"), (QStringList{U("足浴"), U("中药足浴")}));
}
TEST_F(VoucherTypeServer, FiltersProposalAndGoods) { FiltersProposalAndGoods(); }
TEST_F(VoucherTypeOnPostgres, FiltersProposalAndGoods) { FiltersProposalAndGoods(); }

// A type that a voucher names stays; one that none names goes at once.
void VoucherTypeServer::DeletingFollowsTheVouchersOfTheType() {
  AddType("VT1", "009", 0);
  AddType("VT2", "009", 0);
  Sql(U("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE) VALUES ('VTP-1', 'VTP-1', 'VT1', 30, 30, 2)"));
  TTicketTypeBrowse list;
  list.Load(U("009"), false);
  ASSERT_TRUE(list.Types()->Locate(U("F_ID"), Variant(U("VT1"))));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(list.DeleteCurrent());
  EXPECT_EQ(boxes.Texts(), QStringList{U("此类型有消费券！不能删除")});
  ASSERT_TRUE(list.Types()->Locate(U("F_ID"), Variant(U("VT2"))));
  boxes.Clear();
  EXPECT_TRUE(list.DeleteCurrent());
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_TICKETTYPE WHERE F_ID IN ('VT1', 'VT2')")), U("1"));
}
TEST_F(VoucherTypeServer, DeletingFollowsTheVouchersOfTheType) { DeletingFollowsTheVouchersOfTheType(); }
TEST_F(VoucherTypeOnPostgres, DeletingFollowsTheVouchersOfTheType) { DeletingFollowsTheVouchersOfTheType(); }

// A new type from the proposal: the defaults, the name required, the use
// kind turning the consume kind, nothing changed refused; the goods window
// moving goods both ways and saving the selection.
void VoucherTypeServer::EditorAndGoodsWindow() {
  TTicketTypeEditForm editor;
  editor.SetNewID(U("VT5"));
  editor.SetID(U("-1"));
  EXPECT_EQ(editor.edtID->text(), U("VT5"));
  EXPECT_FALSE(editor.edtID->isReadOnly());
  EXPECT_EQ(checkout::Int(editor.Rules().Type(), U("F_MONEYREBATETYPE")), 1);
  EXPECT_EQ(editor.cbShop->currentData().toString(), U("001"));
  EXPECT_FALSE(editor.lblRebateType->isHidden());
  boxes.Answer(ID::OK);
  editor.btnSaveClick();
  EXPECT_EQ(boxes.Texts(), QStringList{U("名称不能为空!")});
  editor.edtName->setText(U("套餐券"));
  editor.edtMoney->setText(U("80"));
  editor.edtAskForStart->setText(U("2027-01-01"));
  editor.edtAskForEnd->setText(U("2027-01-31"));
  editor.cbFactor->setCurrentIndex(2);
  emit editor.cbFactor->activated(2);
  EXPECT_EQ(editor.cbConsume->currentText(), U("用券时不能享受会员价和折扣"));
  EXPECT_TRUE(editor.lblRebateType->isHidden());
  editor.btnSaveClick();
  EXPECT_EQ(RowsJoined(U("SELECT F_NAME, F_FACTORTYPE, F_CONSUMETYPE, F_MONEYREBATETYPE, F_ShopID FROM T_TICKETTYPE WHERE F_ID = 'VT5'")),
            U("套餐券|2|1|1|001"));
  // The claim period is kept as the two dates typed.
  for (const auto& [column, day] : {std::pair{"F_AskForStartDate", "2027-01-01"}, std::pair{"F_AskForEndDate", "2027-01-31"}})
    EXPECT_EQ(ReadMomentOf(FFixture->Server().Database(), U("SELECT %1 FROM T_TICKETTYPE WHERE F_ID = 'VT5'").arg(U(column)),
                           U("yyyy-mm-dd")),
              U(day));
  // Saved from "-1", the window starts a fresh type with the same id.
  EXPECT_EQ(editor.edtName->text(), QString());
  TTicketTypeEditForm again;
  again.SetID(U("VT5"));
  EXPECT_TRUE(again.edtID->isReadOnly());
  EXPECT_EQ(again.edtName->text(), U("套餐券"));
  EXPECT_TRUE(again.edtAskForEnd->text().contains(U("2027"))) << again.edtAskForEnd->text().toStdString();
  EXPECT_THROW(again.Rules().Save(), EWexoException);
  editor.show();
  QApplication::processEvents();
  SaveScreenshot(&editor, U("voucher_type_edit"));
  // Enter moves on from a box and from a choice list alike.
  EXPECT_TRUE(EnterMovesOnFrom(editor.edtName));
  EXPECT_TRUE(EnterMovesOnFrom(editor.cbStyle));

  TTicketTypeGoodsForm goods;
  goods.SetTicketTypeID(U("VT5"));
  EXPECT_EQ(goods.cbType->currentData().toString(), U("VT5"));
  TTicketTypeGoods& rules = goods.Rules();
  const int candidates = rules.Candidates()->RecordCount();
  ASSERT_TRUE(rules.Candidates()->Locate(U("F_ID"), Variant(U("D004"))));
  emit goods.btnIn->clicked();
  ASSERT_TRUE(rules.Candidates()->Locate(U("F_ID"), Variant(U("D005"))));
  emit goods.btnIn->clicked();
  EXPECT_EQ(Column(rules.Selected(), "F_GOODSID"), (QStringList{U("D004"), U("D005")}));
  // Back with "<<" and forward with ">": the same goods id.
  emit goods.btnAllOut->clicked();
  EXPECT_EQ(rules.Candidates()->RecordCount(), candidates);
  ASSERT_TRUE(rules.Candidates()->Locate(U("F_ID"), Variant(U("D004"))));
  emit goods.btnIn->clicked();
  EXPECT_EQ(Column(rules.Selected(), "F_GOODSID"), QStringList{U("D004")});
  EXPECT_EQ(Column(rules.Selected(), "F_GOODSNAME"), QStringList{U("全身按摩")});
  goods.btnSaveClick();
  EXPECT_EQ(One(U("SELECT F_GOODSID || '|' || SUBSTR(F_ID, 1, 4) FROM T_TICKETTYPEGOODS WHERE F_TicketTypeID = 'VT5'")),
            U("D004|001-"));
  goods.show();
  QApplication::processEvents();
  SaveScreenshot(&goods, U("voucher_type_goods"));

  // Without a type the save is refused.
  TTicketTypeGoodsForm none;
  none.SetTicketTypeID(QString());
  emit none.btnAllIn->clicked();
  boxes.Clear();
  boxes.Answer(ID::OK);
  none.btnSaveClick();
  EXPECT_EQ(boxes.Texts(), QStringList{U("消费券类型不能为空！")});

  // A stopped type opens as itself, not as a new one.
  Sql(U("UPDATE T_TICKETTYPE SET F_IsStop = 1 WHERE F_ID = 'VT5'"));
  TTicketTypeEditForm stopped;
  stopped.SetID(U("VT5"));
  EXPECT_FALSE(stopped.Rules().IsNew());
  EXPECT_TRUE(stopped.chkStop->isChecked());
}
TEST_F(VoucherTypeServer, EditorAndGoodsWindow) { EditorAndGoodsWindow(); }
TEST_F(VoucherTypeOnPostgres, EditorAndGoodsWindow) { EditorAndGoodsWindow(); }

void VoucherTypeServer::TheTypeListWindow() {
  TTicketTypeBrowseFrom form;
  EXPECT_EQ(form.cbShop->currentData().toString(), U("001"));
  EXPECT_EQ(Column(form.Rules().Types(), "F_ID"), (QStringList{U("Q01"), U("Q10"), U("Q11"), U("Q12")}));
  // "新增(&A)" opens the editor with the proposal.
  QString opened, proposed;
  form.OpenEditor = [&](const QString& aID, const QString& aNewID) {
    opened = aID;
    proposed = aNewID;
  };
  form.btnAddClick();
  EXPECT_EQ(opened + u'/' + proposed, U("-1/1"));
  form.show();
  QApplication::processEvents();
  SaveScreenshot(&form, U("voucher_type_list"));
}
TEST_F(VoucherTypeServer, TheTypeListWindow) { TheTypeListWindow(); }
TEST_F(VoucherTypeOnPostgres, TheTypeListWindow) { TheTypeListWindow(); }

// ---- Package definitions ----

// The editor: the boxes required in order; a new package keeps only the
// lines that name a type, its lines numbered on save; nothing changed
// sends nothing; the list shows it with its goods name.
void VoucherTypeServer::PackageEditorAndList() {
  TPackageTicketEditForm editor;
  editor.SetID(QString());
  EXPECT_EQ(Column(editor.Rules().Types(), "F_KINDNAME"), (QStringList{U("金额"), U("金额"), U("折扣"), U("金额")}));
  const struct {
    const char* id;
    const char* goods;
    const char* days;
    const char* refusal;
  } refusals[] = {{"", "D090", "5", "套票编号不能为空！"}, {"PX1", "", "5", "关联项目不能为空！"}, {"PX1", "D090", "", "有效时长不能为空！"}};
  for (const auto& r : refusals) {
    editor.edtID->setText(U(r.id));
    SelectData(editor.cbGoods, U(r.goods));
    editor.edtValidityDay->setText(U(r.days));
    boxes.Clear();
    boxes.Answer(ID::OK);
    editor.btnSaveClick();
    EXPECT_EQ(boxes.Texts(), QStringList{U(r.refusal)});
  }
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_PACKAGETICKET WHERE F_ID = 'PX1'")), U("0"));
  editor.edtValidityDay->setText(U("5"));
  TClientDataSet* lines = editor.Rules().Lines();
  const auto typeLine = [&](const char* type, int amount) {
    emit editor.btnAddLine->clicked();
    checkout::EnsureEdit(lines);
    checkout::Set(lines, U("F_TicketTypeID"), U(type));
    checkout::Set(lines, U("F_Amount"), amount);
  };
  typeLine("Q10", 2);
  typeLine("Q11", 1);
  emit editor.btnAddLine->clicked();  // left empty
  boxes.Clear();
  editor.btnSaveClick();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(One(U("SELECT F_GOODSID || '|' || F_ValidityDay || '|' || F_AVAILABLE || '|' || F_SHOPID || '|' || "
                  "CASE WHEN F_MODIFYTIME IS NULL THEN '-' ELSE 'm' END FROM T_PACKAGETICKET WHERE F_ID = 'PX1'")),
            U("D090|5|1|001|m"));
  EXPECT_EQ(RowsJoined(U("SELECT F_TicketTypeID, F_Amount, SUBSTR(F_ID, 1, 4) FROM T_PACKAGETICKETTYPE "
                         "WHERE F_PackageTicketID = 'PX1' ORDER BY F_TicketTypeID")),
            U("Q10|2|001-;Q11|1|001-"));
  // A fresh new package follows.
  EXPECT_EQ(editor.edtID->text(), QString());

  TPackageTicketEditForm edit;
  edit.SetID(U("PX1"));
  EXPECT_TRUE(edit.edtID->isReadOnly());
  EXPECT_EQ(Column(edit.Rules().Lines(), "F_TYPENAME"), (QStringList{U("足浴抵金券50元"), U("整单九折券")}));
  EXPECT_EQ(edit.Rules().Save(), TPackageTicketEdit::TSave::Nothing);
  edit.chkStop->setChecked(true);
  edit.btnSaveClick();
  EXPECT_EQ(One(U("SELECT F_AVAILABLE FROM T_PACKAGETICKET WHERE F_ID = 'PX1'")), U("0"));
  edit.show();
  QApplication::processEvents();
  SaveScreenshot(&edit, U("package_ticket_edit"));
  // Enter moves on, except in the line grid, which keeps it for its cells;
  // Esc goes back to the id.
  EXPECT_TRUE(EnterMovesOnFrom(edit.cbGoods));
  edit.grdLines->setFocus();
  QTest::keyClick(edit.grdLines, Qt::Key_Return);
  EXPECT_TRUE(edit.grdLines->hasFocus());
  EXPECT_TRUE(EscapeGoesBackTo(edit.edtID));

  TPackageTicketBrowseForm list;
  EXPECT_EQ(Column(list.Rules().Packages(), "F_ID"), QStringList{U("TP01")});
  list.cbShowStopped->setChecked(true);
  EXPECT_EQ(Column(list.Rules().Packages(), "F_ID"), (QStringList{U("PX1"), U("TP01")}));
  ASSERT_TRUE(list.Rules().Packages()->Locate(U("F_ID"), Variant(U("TP01"))));
  list.Rules().FollowCurrent();
  EXPECT_EQ(Column(list.Rules().Lines(), "F_NAME"), (QStringList{U("足浴抵金券50元"), U("整单九折券")}));
  list.show();
  QApplication::processEvents();
  SaveScreenshot(&list, U("package_ticket_list"));
  ASSERT_TRUE(list.Rules().Packages()->Locate(U("F_ID"), Variant(U("PX1"))));
  EXPECT_EQ(checkout::Str(list.Rules().Packages(), U("F_GOODSSHOWNAME")), U("足浴套票"));
  boxes.Clear();
  boxes.Answer(ID::NO);
  list.btnDeleteClick();
  boxes.Answer(ID::YES);
  list.btnDeleteClick();
  EXPECT_EQ(boxes.Texts(), (QStringList{U("您真的要删除【足浴套票】该套票吗？"), U("您真的要删除【足浴套票】该套票吗？")}));
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_PACKAGETICKET WHERE F_ID = 'PX1'") ), U("0"));
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_PACKAGETICKETTYPE WHERE F_PackageTicketID = 'PX1'")), U("0"));
  // An issued package's definition stays.
  ASSERT_TRUE(list.Rules().Packages()->Locate(U("F_ID"), Variant(U("TP01"))));
  boxes.Clear();
  boxes.Answer(ID::YES).Answer(ID::OK);
  list.btnDeleteClick();
  ASSERT_EQ(boxes.Texts().size(), 2);
  EXPECT_TRUE(boxes.Texts()[1].startsWith(U("删除失败！"))) << boxes.Texts()[1].toStdString();
}
TEST_F(VoucherTypeServer, PackageEditorAndList) { PackageEditorAndList(); }
TEST_F(VoucherTypeOnPostgres, PackageEditorAndList) { PackageEditorAndList(); }

// A package and its lines go in one transaction: a line the database
// refuses (a key taken) leaves the package unsaved too.
void VoucherTypeServer::APackageSaveRefusedHalfWayStoresNothing() {
  TClientDataSet package, lines;
  package.SetData(TPackageTicketRuleClient().GetById(U("-1")));
  package.Append();
  checkout::Set(&package, U("F_ID"), U("PX2"));
  checkout::Set(&package, U("F_GOODSID"), U("D090"));
  checkout::Set(&package, U("F_ValidityDay"), 3);
  package.Post();
  lines.SetData(TPackageTicketRuleClient().GetTicketsByPackageId(U("-1")));
  lines.Append();
  checkout::Set(&lines, U("F_ID"), U("001-PL0001"));  // the demo package's line
  checkout::Set(&lines, U("F_PackageTicketID"), U("PX2"));
  checkout::Set(&lines, U("F_TicketTypeID"), U("Q10"));
  checkout::Set(&lines, U("F_Amount"), 1);
  lines.Post();
  int errors = 0;
  QString message;
  TPackageTicketRuleClient().Save(package.Delta(), lines.Delta(), errors, message);
  EXPECT_NE(errors, 0);
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_PACKAGETICKET WHERE F_ID = 'PX2'")), U("0"));
  EXPECT_EQ(One(U("SELECT F_PackageTicketID FROM T_PACKAGETICKETTYPE WHERE F_ID = '001-PL0001'")), U("TP01"));
}
TEST_F(VoucherTypeServer, APackageSaveRefusedHalfWayStoresNothing) { APackageSaveRefusedHalfWayStoresNothing(); }
TEST_F(VoucherTypeOnPostgres, APackageSaveRefusedHalfWayStoresNothing) { APackageSaveRefusedHalfWayStoresNothing(); }

// The issued packages of the demo: the states of their vouchers, the
// search by hand tag and by card or member, the used voucher refusing
// the return.
void VoucherTypeServer::IssuedPackagesWindow() {
  // VTH2 is the hidden tag of consumption card VC77: it finds the card's packages.
  Sql(U("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID) VALUES ('VTH1', '881', '001');"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_ISHIDE) VALUES ('VTH2', 'VC77', '001', 1);"
        "UPDATE T_PACKAGETICKETISSUING SET F_HANDBRANDID = 'VTH1', F_ExpenseCardID = 'VC77' WHERE F_ID = '001-PK0001';"));
  TPackageTicketIssuingForm form;
  form.edtStart->setText(U("1900-01-01 00:00:00"));
  form.LoadData();
  TPackageTicketIssuing& rules = form.Rules();
  ASSERT_TRUE(rules.Packages()->Locate(U("F_ID"), Variant(U("001-PK0001"))));
  rules.FollowCurrent();
  EXPECT_EQ(Column(rules.Tickets(), "F_STATENAME"), (QStringList{U("已使用"), U("正常"), U("正常")}));
  EXPECT_EQ(checkout::Str(rules.Packages(), U("F_PackageName")), U("足浴套票"));
  EXPECT_EQ(checkout::Str(rules.Packages(), U("F_HANDBRANDSHOWID")), U("881"));
  form.show();
  QApplication::processEvents();
  SaveScreenshot(&form, U("package_ticket_issuing"));

  const struct {
    const char* search;
    bool byTag;
    int rows;
  } searches[] = {{"881", true, 1}, {"VC77", true, 1}, {"999", true, -1}, {"M001", false, 1}, {"M002", false, 0}, {"", true, -1}};
  const int all = rules.Packages()->RecordCount();
  for (const auto& s : searches) {
    form.edtSearch->setText(U(s.search));
    if (s.byTag)
      form.edtSearchEnter();
    else
      form.LoadData();
    EXPECT_EQ(rules.Packages()->RecordCount(), s.rows < 0 ? all : s.rows) << s.search;
  }
  form.edtSearch->clear();
  form.LoadData();
  ASSERT_TRUE(rules.Packages()->Locate(U("F_ID"), Variant(U("001-PK0001"))));
  boxes.Answer(ID::OK);
  form.btnReturnTicketClick();
  EXPECT_EQ(boxes.Texts(), QStringList{U("套票中有消费券已被使用\r不允许退套票!")});
  EXPECT_EQ(One(U("SELECT COUNT(*) FROM T_TICKET WHERE F_PackageTicketIssuingID = '001-PK0001'")), U("3"));
}
TEST_F(VoucherTypeServer, IssuedPackagesWindow) { IssuedPackagesWindow(); }
TEST_F(VoucherTypeOnPostgres, IssuedPackagesWindow) { IssuedPackagesWindow(); }

// The main window's items and the card manager's slot open their windows
// modal; the type list needs right 145.
TEST_F(VoucherTypeServer, MenuItemsOpenTheWindows) {
  ModuleRegistry().Clear();
  RegisterVouchersModule(ModuleRegistry());
  QStringList titles;
  const auto closeNext = [&titles] {
    QTimer::singleShot(0, [&titles] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      titles << modal->windowTitle();
      modal->close();
    });
  };
  for (const char* item : {"pmmiTicketType", "pmPackageTicket", "pmpackageTicketSend"}) {
    closeNext();
    EXPECT_TRUE(ModuleRegistry().RunCommand(U(item), nullptr)) << item;
  }
  closeNext();
  ASSERT_NE(ModuleRegistry().Find<TPackageTicketIssuingWindow>(), nullptr);
  ModuleRegistry().Find<TPackageTicketIssuingWindow>()->Show(nullptr);
  EXPECT_EQ(titles, (QStringList{U("消费券类型管理"), U("套票管理"), U("套票发放管理"), U("套票发放管理")}));
  const QString rights = UserPopedom;
  UserPopedom[145 - 1] = u'0';
  boxes.Answer(ID::OK);
  QString refusal;
  EXPECT_FALSE(ModuleRegistry().RunCommand(QStringList{U("pmmiTicketType")}, nullptr, refusal));
  EXPECT_FALSE(refusal.isEmpty());
  UserPopedom = rights;
  ModuleRegistry().Clear();
}

}  // namespace
