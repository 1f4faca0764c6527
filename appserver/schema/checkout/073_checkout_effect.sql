-- The guest's feedback chosen at the checkout (a name of T_EFFECT).
ALTER TABLE T_CHECKOUT ADD COLUMN F_EFFECT VARCHAR(50);
