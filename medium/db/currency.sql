-- Currencies: the code shown in the line table's captions and the leva for one unit.
CREATE TABLE currency (
  "Валута" VARCHAR(10),
  "Курс" DECIMAL_TEXT
);

INSERT INTO currency VALUES ('EUR', '1.95583');
