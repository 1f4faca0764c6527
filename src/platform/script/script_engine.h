// The shop's calculation scripts: a Pascal dialect compiled to a checked
// syntax tree and run by a tree-walking evaluator. A script reaches only
// what its host declares: data sets bound by name (navigation, locating,
// field values, editing and posting, nothing that opens, closes, loads or
// saves), text variables, the built-in routines and a message handler.
// Every run is bounded by TScriptLimits.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TClientDataSet;

struct TScriptLimits {
  int64_t MaxSteps = 2'000'000;     // statements, loop turns and calls
  int MaxMilliseconds = 3000;       // wall time, message boxes not counted
  int MaxCallDepth = 200;           // nested routine calls
  int MaxTextLength = 1'000'000;    // characters of one text
  int64_t MaxTextTotal = 16'000'000;  // characters held by all variables
  int64_t MaxArrayCells = 200'000;    // array and record cells alive
  int MaxMessages = 20;             // MsgBox calls of one run
};

class TScriptEngine {
 public:
  TScriptEngine();
  ~TScriptEngine();
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // Host variables, declared before Compile: a data set (type TDataSet) or
  // a text (type String).
  void DeclareDataSet(const QString& aName);
  void DeclareText(const QString& aName);
  // MsgBox's text goes here; without a handler MsgBox does nothing.
  void SetMessageHandler(std::function<void(const QString&)> aHandler);
  TScriptLimits& Limits();

  // Compiles aText; false with the messages, each "[Error] (line:col): text".
  bool Compile(const QString& aText, QStringList& aMessages);
  bool IsCompiled() const;

  // Values of the host variables for the next run (a null data set is
  // unset: using it is a run-time error).
  void SetDataSet(const QString& aName, TClientDataSet* aDataSet);
  void SetText(const QString& aName, const QString& aValue);
  // A text variable as the last run left it.
  QString Text(const QString& aName) const;

  // Runs the compiled script with fresh variables; false with the run-time
  // error "[Runtime Error] (line:col): text" in aError.
  bool Run(QString& aError);

  struct TImpl;

 private:
  std::unique_ptr<TImpl> d;
};
