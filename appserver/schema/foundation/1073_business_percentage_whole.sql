-- BusinessPercentage scales the takings and balances an operator without
-- right 108 sees; its default 0 showed him every amount as 0. The default
-- is the whole figure, 100, and a value still at the old default or empty
-- takes it too.
UPDATE T_WORKERQUEUEPARAMETERDEFAULT SET F_VALUE = '100'
  WHERE F_ID = 'BusinessPercentage' AND COALESCE(F_VALUE, '') IN ('', '0');
UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '100'
  WHERE F_ID = 'BusinessPercentage' AND COALESCE(F_VALUE, '') IN ('', '0');
