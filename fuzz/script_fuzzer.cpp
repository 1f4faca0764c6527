// Any text through the script compiler; a text that compiles runs under a
// small budget over a small data set. No crash, leak or hang.
#include <cstdint>

#include "fuzz/fuzz_require.h"
#include "platform/client_data_set.h"
#include "platform/script/script_engine.h"

namespace {

// Gives scripts three posted rows, with Chinese and ASCII names, amounts 0, 100 and 200, and
// counts 0, 1 and 2.
void MakeRows(TClientDataSet& ds) {
  ds.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_VALUEDEC"), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_COUNT"), ftInteger);
  ds.CreateDataSet();
  const char* names[] = {"业绩", "阶梯提成", "x"};
  for (int k = 0; k < 3; ++k) {
    ds.Append();
    ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString::fromUtf8(names[k]));
    ds.FieldByName(QStringLiteral("F_VALUEDEC"))->SetAsCurrency(Currency(k * 100));
    ds.FieldByName(QStringLiteral("F_COUNT"))->SetAsInteger(k);
    ds.Post();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  TScriptEngine engine;
  // Names are declared before Compile and bound to data only before Run. cdsConsume is never
  // bound, so a script can also name a data set that has nothing behind it.
  engine.DeclareDataSet(QStringLiteral("cds"));
  engine.DeclareDataSet(QStringLiteral("cdsConsume"));
  engine.DeclareDataSet(QStringLiteral("cdsMainData"));
  engine.DeclareText(QStringLiteral("FResult"));
  engine.SetMessageHandler([](const QString&) {});
  TScriptLimits& limits = engine.Limits();
  // Steps and time are both capped, so an endless loop in a script ends as a failed run.
  limits.MaxSteps = 20'000;
  limits.MaxMilliseconds = 500;
  limits.MaxTextLength = 10'000;
  limits.MaxTextTotal = 100'000;
  limits.MaxArrayCells = 10'000;
  limits.MaxCallDepth = 64;
  QStringList messages;
  if (!engine.Compile(text, messages)) {
    // Text that does not compile is a normal outcome, provided it leaves exactly one message with
    // this prefix.
    Require(messages.size() == 1 && messages[0].startsWith(QStringLiteral("[Error] (")), "a failed compile without its message");
    return 0;
  }
  // Built anew for each input, so one script's edits cannot reach the next. Both names below share
  // this one object.
  TClientDataSet rows;
  MakeRows(rows);
  engine.SetDataSet(QStringLiteral("cds"), &rows);
  engine.SetDataSet(QStringLiteral("cdsMainData"), &rows);
  QString error;
  if (!engine.Run(error)) Require(error.startsWith(QStringLiteral("[Runtime Error]")), "a failed run without its error");
  return 0;
}
