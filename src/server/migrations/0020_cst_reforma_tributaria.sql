-- What the tax-reform CST checks read of the CST table: whether a CST
-- carries the CBS/IBS group and so needs a base ('1'), whether it is usable
-- as a regular-taxation CST (1), and whether it needs an IS base ("SIM", in
-- any case).
ALTER TABLE GER_CST ADD COLUMN IND_GIBSCBS VARCHAR2(1);
ALTER TABLE GER_CST ADD COLUMN IND_G_TRIB_REGULAR NUMBER(1);
ALTER TABLE GER_CST ADD COLUMN VBC_IS VARCHAR2(3);
