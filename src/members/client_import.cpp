#include "members/client_import.h"

#include <QDir>
#include <iterator>

#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_system.h"
#include "foundation/xlsx_reader.h"
#include "foundation/xlsx_writer.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

namespace {

const char* const ImportFields[] = {"F_ID",          "F_NAME",   "F_SEX",         "F_TELEPHONE",  "F_MOVETEL",
                                    "F_CANCOSTMONEY", "F_BORNDATE", "F_SHOPID",   "F_SERVEREBATE", "F_CARDTYPEID",
                                    "F_INTERNALCARDID", "F_REMARK", "F_INTEGRAL", "F_PASSWORD"};
constexpr int ImportColumnCount = int(std::size(ImportFields));
enum { ColID = 0, ColName = 1, ColMoney = 5, ColBorn = 6, ColPassword = 13 };

QString Cell(const QStringList& aRow, int aColumn) { return aColumn < aRow.size() ? aRow[aColumn] : QString(); }

}  // namespace

QStringList ClientImportHeadings() {
  return {QStringLiteral(u"卡号"),     QStringLiteral(u"姓名"),     QStringLiteral(u"性别"),   QStringLiteral(u"电话"),
          QStringLiteral(u"手机"),     QStringLiteral(u"余额"),     QStringLiteral(u"生日"),   QStringLiteral(u"店号"),
          QStringLiteral(u"服务折扣"), QStringLiteral(u"卡类型编号"), QStringLiteral(u"卡内码"), QStringLiteral(u"备注"),
          QStringLiteral(u"积分"),     QStringLiteral(u"密码")};
}

QStringList ClientImportFields() {
  QStringList fields;
  for (const char* f : ImportFields) fields << QLatin1String(f);
  return fields;
}

TClientImport::TClientImport() : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))) {
  // Every cell as its whole text: the server checks the numbers and the
  // sizes, so a bad cell is refused with its row, never cut or read as 0.
  for (const char* f : ImportFields) FRows->FieldDefs().Add(QLatin1String(f), ftWideString, 0);
  FRows->CreateDataSet();
}

TClientImport::~TClientImport() = default;

bool TClientImport::WriteTemplate(const QString& aFileName, QString& oError) {
  std::vector<QStringList> rows(4);
  rows[0] = ClientImportHeadings();
  rows[3] = QStringList{QString(), QString(), QString(), QStringLiteral(u"请在EXCEL内新建文件创建上面格式的导入文件!!")};
  return WriteFirstWorksheet(aFileName, rows, oError);
}

void TClientImport::ReadRows(const std::vector<QStringList>& aSheet, QStringList& aErrors) {
  FRows->EmptyDataSet();
  const QStringList headings = ClientImportHeadings();
  struct TDone {
    TClientDataSet* Rows;
    ~TDone() {
      Rows->MergeChangeLog();
      Rows->First();
    }
  } done{FRows.get()};
  for (size_t r = 0; r < aSheet.size(); ++r) {
    const QStringList& row = aSheet[r];
    if (Cell(row, ColID).isEmpty()) continue;
    if (r == 0 && Cell(row, ColID) == headings[ColID] && Cell(row, ColName) == headings[ColName]) continue;
    QStringList values;
    for (int i = 0; i < ImportColumnCount; ++i) values << Cell(row, i);
    const QString born = values[ColBorn].trimmed();
    TDateTime d;
    if (born.isEmpty()) {
      values[ColBorn].clear();
    } else if (TDateTime::TryStrToDateTime(born, &d)) {
      values[ColBorn] = d.toDateTimeString();
    } else {
      values[ColBorn].clear();
      aErrors << values[ColID] + values[ColName] + QStringLiteral(u"生日数据不合法，请检查！");
    }
    FRows->Append();
    for (int i = 0; i < ImportColumnCount; ++i) FRows->Fields(i)->SetAsString(values[i]);
    FRows->Post();
  }
}

void TClientImport::ReadFile(const QString& aFileName, QStringList& aErrors) {
  std::vector<QStringList> sheet;
  QString error;
  if (!ReadFirstWorksheet(aFileName, sheet, error)) throw EWexoException(error);
  ReadRows(sheet, aErrors);
}

QString TClientImport::ErrorFilePath() const { return QDir(WexoAppPath()).filePath(ClientImportErrorFile); }

// One row in one server call: the member, the card and tag of the
// card-centred mode and the balance-log row, all or nothing; the server
// numbers them.
bool TClientImport::ImportRow(const QStringList& aValues, const QString& aKey, QString& oMessage) {
  TClientDataSet row(QStringLiteral("cdsImportRow"));
  for (const char* f : ImportFields) row.FieldDefs().Add(QLatin1String(f), ftWideString, 0);
  row.CreateDataSet();
  row.Append();
  for (int i = 0; i < ImportColumnCount; ++i) row.Fields(i)->SetAsString(aValues[i]);
  const QString password = aValues[ColPassword].isEmpty() ? SystemParameter.DefaultPassWord : aValues[ColPassword];
  row.Fields(ColPassword)->SetAsString(TWexoSystem::ZarnEncry(password, aKey));
  row.Post();

  Currency balance(0);
  Currency::tryParse(aValues[ColMoney].trimmed(), &balance);
  TMoneyLog log;
  log.StartAppend();
  log.SetDateTime();
  log.SetAction(QStringLiteral(u"批量导会员"));
  log.SetMemberName(aValues[ColName]);
  log.SetMemberID(aValues[ColID]);
  log.SetUserID(LoginUserName);
  log.SetShopID(CurrentShopID);
  log.SetOldMoney(Currency(0));
  log.SetKeyID(aValues[ColID]);
  log.SetCurMoney(balance);
  log.SetRemark();
  log.StopAppend();
  return TClientRuleClient().ImportClient(row.Data(), log.Delta(), CurrentShopID, ShopParameter.IsUseRURMode,
                                          oMessage) != -1;
}

void TClientImport::Import(QStringList& aDone, QStringList& aFailed, const std::function<void(int)>& aStep,
                           const QString& aErrorFile) {
  FRows->CheckBrowseMode();
  std::vector<QStringList> errorRows{ClientImportHeadings()};
  const QString errorFile = aErrorFile.isEmpty() ? ErrorFilePath() : aErrorFile;
  // The error workbook is written however the run ends.
  struct TWriteErrors {
    const std::vector<QStringList>& Rows;
    const QString& File;
    ~TWriteErrors() {
      QString error;
      WriteFirstWorksheet(File, Rows, error);
    }
  } writeErrors{errorRows, errorFile};
  int taken = 0, failed = 0, step = 0;
  // The key's settings file is read once, not once a row.
  const QString key = SettingsKey();
  // By position: deleting the last row moves to the one before it.
  for (int at = 1; at <= FRows->RecordCount();) {
    FRows->SetRecNo(at);
    QStringList values;
    for (int i = 0; i < ImportColumnCount; ++i) values << FRows->Fields(i)->AsString();
    const QString who = QStringLiteral("(%1)%2").arg(values[ColID], values[ColName]);
    QString reason;
    if (ImportRow(values, key, reason)) {
      aDone << who + QStringLiteral(u"导入成功");
      ++taken;
      FRows->Delete();
    } else {
      // The reason on the row's one line.
      reason.remove(u'\r').remove(u'\n');
      aFailed << who + QStringLiteral(u"导入失败") + (reason.isEmpty() ? QString() : QStringLiteral(":") + reason);
      errorRows.push_back(values);
      ++failed;
      ++at;
    }
    if (aStep) aStep(++step);
  }
  FRows->MergeChangeLog();
  FRows->First();
  if (taken > 0) aDone << QString::number(taken) + QStringLiteral(u"个会员导入成功！");
  if (failed > 0)
    aFailed << QString::number(failed) + QStringLiteral(u"个会员导入失败！") << QStringLiteral(u"导入失败的会员保存到:")
            << errorFile;
}
