-- Currencies: the code shown in the line table's captions and the rate: the document's own
-- currency for one unit of this one.
CREATE TABLE currency (
  "Валута" VARCHAR(10),
  "Курс" DECIMAL_TEXT
);

-- For documents in leva: leva for one euro, the fixed rate.
INSERT INTO currency VALUES ('EUR', '1.95583');
-- For documents in euro: euro for one lev, the fixed rate's inverse to thirteen decimals, so that
-- amounts up to millions convert to the same cent as the fixed rate itself.
INSERT INTO currency VALUES ('BGN', '0.5112918811962');
