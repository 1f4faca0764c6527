// The rule classes of the server, registered group by group; each group
// lives in its own file under appserver/rules/.
#pragma once

class TRuleRegistry;

void RegisterAutoIDRules(TRuleRegistry& registry);       // numbering
void RegisterParameterRules(TRuleRegistry& registry);    // system and shop parameters
void RegisterBaseDataRules(TRuleRegistry& registry);     // base tables and business lists
void RegisterBackgroundJobRules(TRuleRegistry& registry);  // the workstation's background jobs
void RegisterRoutineRules(TRuleRegistry& registry);      // logs and lists of the shared routines
void RegisterStartupRules(TRuleRegistry& registry);      // start-up, day lock, parameter broadcast
void RegisterUserRules(TRuleRegistry& registry);         // operator login and passwords
void RegisterRotationRules(TRuleRegistry& registry);     // the rotation queue (rules/rotation/)
