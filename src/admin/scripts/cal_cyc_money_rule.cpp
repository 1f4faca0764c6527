/*
 * Runs user-written scripts on data sets through TCalCycMoneyRule, which wraps a script engine and
 * gives it three data sets and one result text. For ladder pay the steps are FillCalMoneyParams,
 * the script run and ApplyCalMoneyResults, with the parameter data set carrying values in and
 * results out. RunMsgFunctionScript instead fetches its script for the current shop and returns
 * the result text. Script errors come back as text, with an empty string for success.
 */
#include "admin/scripts/cal_cyc_money_rule.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/script/script_engine.h"
#include "proxies/staff/cal_money_rule_client.h"

namespace {

const QString ImportName = QStringLiteral("cds");
const QString ConsumeName = QStringLiteral("cdsConsume");
const QString MainDataName = QStringLiteral("cdsMainData");
const QString ResultName = QStringLiteral("FResult");

QString Text(TClientDataSet* ds, const char16_t* field) { return ds->FieldByName(QString::fromUtf16(field))->AsString(); }

// The compiled ladder script of the last text, kept for the next rows of a
// report (each run has fresh variables).
class TLadderScript final : public TCalMoneyScript {
 public:
  // The leading :: is needed: without it the call would find this method itself and recurse
  // without end.
  void FillCalMoneyParams(TClientDataSet* aRow, TClientDataSet* aParams, const QString& aCategory,
                          int aDefaultServerType, Currency aMaxDeduct) override {
    ::FillCalMoneyParams(aRow, aParams, aCategory, aDefaultServerType, aMaxDeduct);
  }
  void RunCalMoneyScript(const QString& aScript, TClientDataSet* aParams, TClientDataSet* aRow,
                         QString& aMessage) override {
    aMessage.clear();
    if (aScript.trimmed().isEmpty()) {
      aMessage = ScriptEmptyText;
      return;
    }
    // Recompiles only when the text differs from the last one. FCompileError is kept with the
    // rule, so further rows with the same faulty script get the same message without a new
    // compile.
    if (!FRule || FRule->ScriptText() != aScript) {
      FRule = std::make_unique<TCalCycMoneyRule>();
      FRule->SetScriptText(aScript);
      FRule->Compile(FCompileError);
    }
    if (!FCompileError.isEmpty()) {
      aMessage = FCompileError;
      return;
    }
    FRule->SetImport(aParams);
    FRule->SetCdsMainData(aRow);
    // The ladder script delivers through aParams, so its FResult text is dropped.
    QString ignored;
    FRule->Run(ignored, aMessage);
  }
  void ApplyCalMoneyResults(TClientDataSet* aParams, TClientDataSet* aRow, const QString& aCategory) override {
    ::ApplyCalMoneyResults(aParams, aRow, aCategory);
  }

 private:
  std::unique_ptr<TCalCycMoneyRule> FRule;
  QString FCompileError;
};

}  // namespace

// The names are declared before any compile so that scripts can refer to them; Run binds the data
// under the same constants.
TCalCycMoneyRule::TCalCycMoneyRule() : FEngine(std::make_unique<TScriptEngine>()) {
  FEngine->DeclareDataSet(ImportName);
  FEngine->DeclareDataSet(ConsumeName);
  FEngine->DeclareDataSet(MainDataName);
  FEngine->DeclareText(ResultName);
  FEngine->SetMessageHandler([](const QString& aText) { AppMessageBox(aText, AppCaption, MB::OK); });
}

TCalCycMoneyRule::~TCalCycMoneyRule() = default;

// A null argument leaves the data set given earlier in place; SetCdsMainData does the same.
void TCalCycMoneyRule::SetCdsConsume(TClientDataSet* aDataSet) {
  if (aDataSet != nullptr) FCdsConsume = aDataSet;
}

void TCalCycMoneyRule::SetCdsMainData(TClientDataSet* aDataSet) {
  if (aDataSet != nullptr) FCdsMainData = aDataSet;
}

bool TCalCycMoneyRule::IsCompiled() const { return FEngine->IsCompiled(); }

// Each message ends in a line break, so a and b give a\r\nb\r\n. aError stays empty on success.
void TCalCycMoneyRule::Compile(QString& aError) {
  aError.clear();
  QStringList messages;
  if (FEngine->Compile(FScriptText, messages)) return;
  for (const QString& m : messages) aError += m + QStringLiteral("\r\n");
}

// Data sets are bound anew and FResult is emptied for each run, so no text is left over from the
// one before. aExport is written only on success.
void TCalCycMoneyRule::Run(QString& aExport, QString& aError) {
  aError.clear();
  FEngine->SetDataSet(ImportName, FImport);
  FEngine->SetDataSet(ConsumeName, FCdsConsume);
  FEngine->SetDataSet(MainDataName, FCdsMainData);
  FEngine->SetText(ResultName, QString());
  if (FEngine->Run(aError)) aExport = FEngine->Text(ResultName);
}

void CompileCalMoneyScript(const QString& aScript, QString& aError) {
  aError.clear();
  if (aScript.trimmed().isEmpty()) {
    aError = ScriptEmptyText;
    return;
  }
  TCalCycMoneyRule rule;
  rule.SetScriptText(aScript);
  rule.Compile(aError);
}

// Uses a fresh TLadderScript, so every call compiles; the instance made in
// RegisterScriptHostModule keeps its rule between rows.
void RunCalMoneyScript(const QString& aScript, TClientDataSet* aParams, TClientDataSet* aRow, QString& aError) {
  TLadderScript once;
  once.RunCalMoneyScript(aScript, aParams, aRow, aError);
}

void FillCalMoneyParams(TClientDataSet* aRow, TClientDataSet* aParams, const QString& aPrefix, int aDefaultServerType,
                        Currency aMaxDeduct) {
  auto setDec = [aParams](Currency aValue) {
    aParams->Edit();
    aParams->FieldByName(QStringLiteral("F_VALUEDEC"))->SetAsCurrency(aValue);
    aParams->Post();
  };
  auto setChar = [aParams](const QString& aValue) {
    aParams->Edit();
    aParams->FieldByName(QStringLiteral("F_VALUECHAR"))->SetAsString(aValue);
    aParams->Post();
  };
  // An input row with a link takes its number from the field named prefix plus link: A and B read
  // AB. The three excluded links are left to the display-name cases below, where 性别 reads the link
  // without a prefix and 小类名称 receives the prefix itself, but only for server type 0.
  for (aParams->First(); !aParams->Eof(); aParams->Next()) {
    const QString link = Text(aParams, u"F_LINKFIELDNAME");
    const QString name = Text(aParams, u"F_FIELDDISPLAYNAME");
    if (!link.isEmpty() && aParams->FieldByName(QStringLiteral("F_ISRESULT"))->AsInteger() == 0 &&
        link != u"性别" && link != u"小类名称" && link != u"最大提成")
      setDec(aRow->FieldByName(aPrefix + link)->AsCurrency());
    if (name == u"性别") setChar(aRow->FieldByName(link)->AsString());
    else if (name == u"工龄") setDec(aRow->FieldByName(QStringLiteral("工龄"))->AsCurrency());
    else if (name == u"小类名称" && aDefaultServerType == 0) setChar(aPrefix);
    else if (name == u"最大提成") setDec(aMaxDeduct);
  }
}

void ApplyCalMoneyResults(TClientDataSet* aParams, TClientDataSet* aRow, const QString& aPrefix) {
  bool edited = false;
  // Edit is put off until the first result, so a parameter set without results leaves aRow
  // untouched. All results then share one Post.
  auto write = [&](const QString& aField, Currency aValue) {
    if (!edited) aRow->Edit();
    edited = true;
    aRow->FieldByName(aField)->SetAsCurrency(aValue);
  };
  try {
    for (aParams->First(); !aParams->Eof(); aParams->Next()) {
      if (aParams->FieldByName(QStringLiteral("F_ISRESULT"))->AsInteger() != 1) continue;
      const Currency value = aParams->FieldByName(QStringLiteral("F_VALUEDEC"))->AsCurrency();
      const QString name = Text(aParams, u"F_FIELDDISPLAYNAME");
      write(aPrefix + Text(aParams, u"F_LINKFIELDNAME"), value);
      // These two names are written a second time to a fixed field: a 阶梯总提成 of 12.5 goes to prefix
      // plus link and to 阶梯总提成.
      if (name == u"阶梯点钟提成") write(ClockNamedText + QStringLiteral("|阶梯提成"), value);
      else if (name == u"阶梯总提成") write(QStringLiteral("阶梯总提成"), value);
    }
  } catch (...) {
    // Drops the half-written row before passing the exception on. edited is set only after Edit
    // succeeded, so Cancel is not called without an open edit.
    if (edited) aRow->Cancel();
    throw;
  }
  if (edited) aRow->Post();
}

// Only the first row's script is used. An empty packet, no rows or a blank script all end in
// ScriptEmptyText.
void RunMsgFunctionScript(TClientDataSet* aMainData, TClientDataSet* aConsume, QString& aError, QString& aMessage) {
  aError.clear();
  aMessage.clear();
  TClientDataSet function;
  const Variant packet = TCalMoneyRuleClient().GetFunctionDataForRun(CurrentShopID);
  QString script;
  if (!packet.isEmptyOrNull()) {
    function.SetData(packet);
    function.First();
    if (!function.Eof()) script = Text(&function, u"F_MSGFUNCTION");
  }
  if (script.trimmed().isEmpty()) {
    aError = ScriptEmptyText;
    return;
  }
  TCalCycMoneyRule rule;
  rule.SetScriptText(script);
  rule.Compile(aError);
  if (!aError.isEmpty()) return;
  rule.SetCdsMainData(aMainData);
  rule.SetCdsConsume(aConsume);
  rule.Run(aMessage, aError);
}

void RegisterScriptHostModule(TModuleRegistry& aRegistry) {
  // Static because the registry is given its address; this also lets the compiled script last from
  // one row to the next.
  static TLadderScript ladder;
  aRegistry.Fill<TCalMoneyScript>(&ladder);
  aRegistry.Fill<TMsgFunctionScript>().Run = &RunMsgFunctionScript;
}
