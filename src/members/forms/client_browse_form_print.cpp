// The member browser's visual-card print, its local filters and the copy of
// the grid selection.
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTableView>
#include <algorithm>
#include <map>

#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "members/client_browse.h"
#include "members/forms/client_browse_form.h"
#include "online/clients_query.h"
#include "foundation/json_converter.h"
#include "online/quorna_base.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"

namespace {

// The visual-card report's names of the view's fields.
const std::pair<const char*, const char16_t*> ViewCardAliases[] = {
    {"F_AREANAME", u"地区"},         {"F_SOURCENAME", u"来源"},   {"F_SHOPID", u"店号"},
    {"F_MOVETEL", u"手机"},          {"F_STARTDATE", u"开始日期"}, {"F_ENDDATE", u"截止日期"},
    {"F_FIRSTDATE", u"第一次"},      {"F_LASTDATE", u"上一次"},   {"F_NotComeDays", u"未到天数"},
    {"F_INTRODUCERNAME", u"介绍人"}, {"F_STATE", u"状态"},       {"F_INTEGRAL", u"积分"},
    {"F_CARDTYPENAME", u"卡类型"},   {"F_BORNDATE", u"生日"},     {"F_ID", u"卡号"},
    {"F_NAME", u"姓名"},             {"F_SEX", u"性别"},          {"F_TELEPHONE", u"移动电话"},
    {"F_ADDRESS", u"地址"},          {"F_CANCOSTMONEY", u"余额"}, {"F_REMARK", u"备注"},
    {"F_GOODSREBATE", u"产品折扣"},  {"F_SERVEREBATE", u"服务折扣"}, {"F_ARREARAGEMONEY", u"欠款金额"},
    {"F_CREDITMONEY", u"挂账金额"}};

// Field names are matched without regard to case, so "f_name" and "F_NAME" both give 姓名. A field
// that has no entry in the table keeps its own name as the column name, so it still reaches the
// report.
QString AliasOf(const QString& aField) {
  for (const auto& [field, alias] : ViewCardAliases)
    if (aField.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return QString::fromUtf16(alias);
  return aField;
}

// The view's rows as the shown texts under the report's names, so masks
// and scaling hold in the print.
void FillViewCardData(TClientDataSet& aView, TClientDataSet& oCard) {
  // Clears the target's old rows and columns first, because the column list is built anew from the
  // view below.
  oCard.Close();
  oCard.FieldDefs().Clear();
  // With the view closed the report still gets an open dataset, holding a single card number
  // column and no rows.
  if (!aView.Active()) {
    oCard.FieldDefs().Add(QStringLiteral(u"卡号"), ftString, 50);
    oCard.CreateDataSet();
    return;
  }
  // Columns are added in the view's order, which lets the row loop pair source and target by the
  // same index i. All are text, since they hold shown values and not numbers or dates.
  for (int i = 0; i < aView.FieldCount(); ++i) oCard.FieldDefs().Add(AliasOf(aView.Fields(i)->FieldName()), ftString, 250);
  oCard.CreateDataSet();
  for (int row = 0; row < aView.RecordCount(); ++row) {
    oCard.Append();
    for (int i = 0; i < aView.FieldCount(); ++i) oCard.Fields(i)->SetAsString(aView.DisplayTextAt(row, i));
    oCard.Post();
  }
  // Folds the appended rows into the base data, so they don't count as pending changes, and puts
  // the cursor on the first row for the report.
  oCard.MergeChangeLog();
  oCard.First();
}

QString ViewCardFile() { return WexoAppPath() + QStringLiteral("Report/ViewCardClient.fr3"); }

}  // namespace

// False means the template is missing, which the user has been told. True means the print was
// issued; the result of Print itself is not looked at.
bool TClientBrowseForm::PrintViewCard() {
  const QString file = ViewCardFile();
  if (!QFile::exists(file)) {
    AppInfo(QStringLiteral(u"打印票据(可视卡)出错，报表文件 Report\\ViewCardClient.fr3 不存在！"));
    return false;
  }
  // Declared ahead of the report, so it is destroyed after the report that holds its address.
  TClientDataSet card;
  FillViewCardData(*cdsVClient, card);
  TReport report;
  report.LoadFromFile(file);
  report.BindDataSet(QStringLiteral(u"会员可视卡"), &card);
  report.PrinterName = TAppInfo().ViewCardPrinter();
  report.ShowProgress = false;
  CloseViewCardCom();
  report.Print(1);
  // Puts the working directory back to the program folder, which relative paths depend on.
  QDir::setCurrent(WexoAppPath());
  return true;
}

// A missing template is no error here, unlike in PrintViewCard: the designer then opens on an
// empty report. The file name is set in both cases, so the report knows its path even when nothing
// was loaded.
void TClientBrowseForm::DesignViewCard() {
  const QString file = ViewCardFile();
  TReport report;
  if (QFile::exists(file)) report.LoadFromFile(file);
  report.SetFileName(file);
  TClientDataSet card;
  FillViewCardData(*cdsVClient, card);
  report.BindDataSet(QStringLiteral(u"会员可视卡"), &card);
  TReportDesignerForm::Design(report, this);
  QDir::setCurrent(WexoAppPath());
}

// Swaps the filter while filtering is off, so the rows are filtered by the new text once it is
// complete. The footer follows last, when the new filter is in force. On a closed view the text is
// dropped, not kept for the next load.
void TClientBrowseForm::SetLocalFilter(const QString& aFilter) {
  if (!cdsVClient->Active()) return;
  cdsVClient->SetFiltered(false);
  cdsVClient->SetFilter(aFilter);
  cdsVClient->SetFiltered(true);
  UpdateFooter();
}

// Qt gives the selected cells in no promised order, so the nested maps sort them by row and then
// by column. Cells (2,1)=B, (2,0)=A and (5,0)=C give "A", tab, "B", a line break and "C".
// Unselected cells leave no gap, and no selection gives an empty text.
QString TClientBrowseForm::SelectionText() const {
  const QModelIndexList cells = grdMember->selectionModel() ? grdMember->selectionModel()->selectedIndexes()
                                                            : QModelIndexList();
  std::map<int, std::map<int, QString>> rows;
  for (const QModelIndex& i : cells) rows[i.row()][i.column()] = i.data().toString();
  QStringList lines;
  for (const auto& [row, columns] : rows) {
    QStringList texts;
    for (const auto& [column, text] : columns) texts << text;
    lines << texts.join(u'\t');
  }
  return lines.join(QStringLiteral("\r\n"));
}

// The cloud path (EnableOnlineMemberService), on the user-interface thread:
// the totals, then the search's members or one page of the shops' members.
void TClientBrowseForm::LoadMembersOnline(const QString& aSearch) {
  const QStringList shops = TQuornaBase::GetShopID(cxccbShop);
  // Right 111 widens both the queries and the search below from the user's shops to all.
  const bool seeAll = HasPopedom(111);
  TQuornaClient cloud;
  const TJsonResult totals = cloud.GetTotalData(ClientsQuery::BuildQuery(shops, seeAll, cbStopCard->isChecked()));
  // A failed request or an absent key gives an empty text, so the labels don't keep figures from
  // an earlier load.
  const auto total = [&totals](const char* aKey) {
    const TJsonValue* v = totals ? totals->Find(QLatin1String(aKey)) : nullptr;
    return v ? v->Text() : QString();
  };
  lblAllCount->setText(total("allCount"));
  lblAllMoney->setText(total("allMoney"));
  lblStopCount->setText(total("stopCount"));
  lblStopMoney->setText(total("stopMoney"));
  lblAllIntegral->setText(total("allIntegral"));
  lblStopIntegral->setText(total("stopIntegral"));
  // The shops' timed items, in the columns of the server's list.
  const TJsonResult timed = cloud.GetByTime(ClientsQuery::BuildQuery(shops, 1, 0, false, false));
  // The model lets go of the dataset before it is closed and given new columns, so the grid can't
  // read it halfway.
  FTimedModel->SetDataSet(nullptr);
  cdsVMemberByTime->Close();
  // This call serves for its column layout: the next line drops whatever rows it brought, and the
  // cloud's rows are then loaded into those columns.
  cdsVMemberByTime->SetData(TClientRuleClient().GetVMemberByTimeByID(QString()));
  cdsVMemberByTime->EmptyDataSet();
  LoadDataSetFromJSONArray(cdsVMemberByTime.get(), timed ? &*timed : nullptr);
  FModel->SetDataSet(nullptr);
  // The view is rebuilt empty before any request for members, so a failed request or a missing
  // right leaves an empty list and not the previous one.
  MemberBrowse::CreateOnlineView(*cdsVClient);
  const QString search = aSearch.trimmed();
  if (!search.isEmpty()) {
    if (HasPopedom(6)) {
      // Without right 111 the search is held to the current shop, not to the shops ticked in the
      // box.
      const TJsonResult rows = seeAll ? cloud.GetClientFuzzy(search) : cloud.GetClientFuzzyByShopId(search, CurrentShopID);
      if (rows) LoadDataSetFromJSONArray(cdsVClient.get(), &*rows);
    }
  } else {
    // Text that is no number reads as 0, so "abc", "0" and "-3" all ask for page 1, while "7" asks
    // for page 7.
    const int page = std::max(1, edtPage->text().toInt());
    const ClientsQuery query = ClientsQuery::BuildQuery(shops, page, FTopCount, seeAll, cbStopCard->isChecked());
    if (chkShowAllClient->isChecked()) {
      TJsonResult rows;
      cloud.Get(query, rows);
      if (rows) LoadDataSetFromJSONArray(cdsVClient.get(), &*rows);
    } else {
      std::optional<PageableDTO> result;
      cloud.GetByPage(query, result);
      // The paging buttons and the page count are set from a page reply alone; the other two ways
      // of loading leave them as they were.
      if (result) {
        LoadDataSetFromJSONArray(cdsVClient.get(), &result->constent);
        btnNext->setEnabled(!result->last);
        btnPrevious->setEnabled(!result->first);
        FMaxPage = result->totalPages;
        lblTotalPage->setText(QStringLiteral(u"共 %1 页").arg(FMaxPage));
      }
    }
  }
  cdsVClient->MergeChangeLog();
  cdsVClient->First();
  // Masks and scaling go in before the model is attached, so the grid doesn't show the plain
  // values first.
  MemberBrowse::ApplyTexts(*cdsVClient, HasPopedom(91), HasPopedom(108), ShopParameter.BusinessPercentage);
  FModel->SetDataSet(cdsVClient.get());
  FitColumns();
  ShowCurrentTimedItems();
}
