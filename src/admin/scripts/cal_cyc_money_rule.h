// The host of the shop's calculation scripts: the ladder commission
// (F_FUNCTION) and the custom hand-over SMS (F_MSGFUNCTION) of the shop's
// T_CALMONEYFUNCTION row. A script sees the data sets cds, cdsConsume and
// cdsMainData, the text FResult, the language's routines and MsgBox.
#pragma once
#include <QString>
#include <memory>

#include "platform/currency.h"

class TClientDataSet;
class TModuleRegistry;
class TScriptEngine;

inline const QString ScriptEmptyText = QStringLiteral("脚本为空!");

class TCalCycMoneyRule {
 public:
  TCalCycMoneyRule();
  ~TCalCycMoneyRule();
  void SetScriptText(const QString& aText) { FScriptText = aText; }
  const QString& ScriptText() const { return FScriptText; }
  void SetImport(TClientDataSet* aDataSet) { FImport = aDataSet; }
  // A null data set is ignored.
  void SetCdsConsume(TClientDataSet* aDataSet);
  void SetCdsMainData(TClientDataSet* aDataSet);
  // Empty aError on success, else every message followed by CR LF.
  void Compile(QString& aError);
  // aExport the script's FResult on success; aError the run-time error
  // (aExport then left as it was).
  void Run(QString& aExport, QString& aError);
  bool IsCompiled() const;

 private:
  std::unique_ptr<TScriptEngine> FEngine;
  QString FScriptText;
  TClientDataSet* FImport = nullptr;
  TClientDataSet* FCdsConsume = nullptr;
  TClientDataSet* FCdsMainData = nullptr;
};

void CompileCalMoneyScript(const QString& aScript, QString& aError);
void RunCalMoneyScript(const QString& aScript, TClientDataSet* aParams, TClientDataSet* aRow, QString& aError);
// The parameter list's inputs from the current row of aRow.
void FillCalMoneyParams(TClientDataSet* aRow, TClientDataSet* aParams, const QString& aPrefix, int aDefaultServerType,
                        Currency aMaxDeduct);
// The parameter list's results into the current row of aRow.
void ApplyCalMoneyResults(TClientDataSet* aParams, TClientDataSet* aRow, const QString& aPrefix);
// The shop's SMS script over the two data sets; aMessage its FResult.
void RunMsgFunctionScript(TClientDataSet* aMainData, TClientDataSet* aConsume, QString& aError, QString& aMessage);

// Fills TCalMoneyScript (the ladder run) and TMsgFunctionScript.
void RegisterScriptHostModule(TModuleRegistry& aRegistry);
