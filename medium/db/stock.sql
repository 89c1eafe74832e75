-- Goods and services. Quantities and prices are decimal texts: the column types keep them as
-- the text the program writes ("0", "12.5"), never as numbers.
CREATE TABLE stock (
  "Пор. №" VARCHAR(20),
  "Описание на стока/услуга" MEMO_TEXT,
  "Мярка" VARCHAR(10),
  "К-во" DECIMAL_TEXT,
  "Продажна цена" DECIMAL_TEXT
);
