// Rule definitions against the generated fixture header: compiled with
// -DCASE=0 it must build; every other case must be refused.
#include "srv/fixture_rule.h"

#if CASE == 0
QString srv::TSiggenFixtureRule::Echo(const QString& aText, int, bool, Currency, TDateTime, double, const Variant&) {
  return aText;
}
#elif CASE == 1
// A method the signature file does not declare.
QString srv::TSiggenFixtureRule::Ecco(const QString& aText) { return aText; }
#elif CASE == 2
// A declared method with the wrong kind of parameter.
QString srv::TSiggenFixtureRule::Echo(const QString& aText, int, bool, double, TDateTime, double, const Variant&) {
  return aText;
}
#elif CASE == 3
// An out parameter taken as an input.
bool srv::TSiggenFixtureRule::Outs(const QString&, int&, Currency&, TDateTime&, Variant&) { return true; }
#elif CASE == 4
// A method served by the other class, defined on the first.
QString srv::TSiggenFixtureRule::Part(const QString& aText, int&) { return aText; }
#endif
