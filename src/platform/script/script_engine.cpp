/*
 * Holds one compiled script together with the values its host shares with it. Declarations build
 * the list of host variables, Compile turns a text and that list into a program, and Run executes
 * the program on a new context. Data sets and texts wait in maps keyed by case-folded name, so
 * they outlive a single run: Run copies them into the script's globals and afterwards writes the
 * texts back. Declare names before Compile, since Run binds the variables listed in the program.
 */
#include "platform/script/script_engine.h"

#include "platform/script/script_tree.h"

struct TScriptEngine::TImpl {
  std::vector<wscript::HostVar> hostVars;
  std::unique_ptr<wscript::Program> program;
  std::function<void(const QString&)> message;
  TScriptLimits limits;
  QHash<QString, TClientDataSet*> dataSets;
  QHash<QString, QString> texts;  // in: before a run; out: after it

  // Linear search that ignores letter case; -1 means the name is not declared yet.
  int HostIndex(const QString& aName) const {
    const QString folded = aName.toCaseFolded();
    for (size_t k = 0; k < hostVars.size(); ++k)
      if (hostVars[k].name.toCaseFolded() == folded) return int(k);
    return -1;
  }
};

TScriptEngine::TScriptEngine() : d(std::make_unique<TImpl>()) {}
TScriptEngine::~TScriptEngine() = default;

void TScriptEngine::DeclareDataSet(const QString& aName) {
  // The first declaration of a name wins: a data set Orders followed by a text orders leaves only
  // the data set.
  if (d->HostIndex(aName) < 0) d->hostVars.push_back(wscript::HostVar{aName, true, 0});
}

void TScriptEngine::DeclareText(const QString& aName) {
  if (d->HostIndex(aName) < 0) d->hostVars.push_back(wscript::HostVar{aName, false, 0});
}

void TScriptEngine::SetMessageHandler(std::function<void(const QString&)> aHandler) {
  d->message = std::move(aHandler);
}

TScriptLimits& TScriptEngine::Limits() { return d->limits; }

bool TScriptEngine::Compile(const QString& aText, QStringList& aMessages) {
  aMessages.clear();
  // The old program goes first, so after a failed compile IsCompiled is false and Run refuses to
  // start.
  d->program.reset();
  try {
    d->program = wscript::CompileScript(aText, d->hostVars);
    return true;
  } catch (const wscript::ECompile& e) {
    aMessages << QStringLiteral("[Error] (%1:%2): %3").arg(e.line).arg(e.col).arg(e.text);
  } catch (const std::bad_alloc&) {
    aMessages << QStringLiteral("[Error] (1:1): Out of memory");
  }
  return false;
}

bool TScriptEngine::IsCompiled() const { return d->program != nullptr; }

void TScriptEngine::SetDataSet(const QString& aName, TClientDataSet* aDataSet) {
  d->dataSets.insert(aName.toCaseFolded(), aDataSet);
}

void TScriptEngine::SetText(const QString& aName, const QString& aValue) {
  d->texts.insert(aName.toCaseFolded(), aValue);
}

QString TScriptEngine::Text(const QString& aName) const { return d->texts.value(aName.toCaseFolded()); }

bool TScriptEngine::Run(QString& aError) {
  using namespace wscript;
  aError.clear();
  if (!d->program) {
    aError = QStringLiteral("[Runtime Error] (1:1): The script is not compiled");
    return false;
  }
  Ctx c;
  // Copied at the start, so a change made through Limits() during a run counts from the next one.
  c.limits = d->limits;
  c.message = d->message;
  c.stackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  c.timer.start();
  Program& p = *d->program;
  bool ok = false;
  try {
    c.globals.reserve(p.globalTypes.size());
    for (const STypeP& t : p.globalTypes) c.globals.push_back(MakeDefault(&c, *t));
    for (const HostVar& h : p.hostVars) {
      const QString key = h.name.toCaseFolded();
      Value& slot = c.globals[size_t(h.slot)];
      if (h.isDataSet) {
        // An unset data set binds as null here; the error comes only when the script uses it.
        slot.p = d->dataSets.value(key, nullptr);
      } else {
        Value v;
        v.k = TK::Str;
        v.s = d->texts.value(key);
        Store(c, slot, v);
      }
    }
    // The returned flow is dropped, so an Exit in the main body simply ends the script
    // successfully.
    p.main->Exec(c);
    ok = true;
  } catch (const ERuntime& e) {
    aError = QStringLiteral("[Runtime Error] (%1:%2): %3").arg(e.line).arg(e.col).arg(e.text);
  } catch (const ELimit& e) {
    aError = QStringLiteral("[Runtime Error] %1").arg(e.text);
  } catch (const std::bad_alloc&) {
    aError = QStringLiteral("[Runtime Error] Out of memory");
  } catch (const std::exception& e) {
    aError = QStringLiteral("[Runtime Error] %1").arg(QString::fromUtf8(e.what()));
  }
  // The texts as the run left them (also after an error).
  for (const HostVar& h : p.hostVars)
    if (!h.isDataSet && size_t(h.slot) < c.globals.size())
      d->texts.insert(h.name.toCaseFolded(), c.globals[size_t(h.slot)].s);
  return ok;
}
