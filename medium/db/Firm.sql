-- The own firms' profiles, each with its logo and its counters of invoice and proforma numbers.
CREATE TABLE Firm (
  "ДОСТАВЧИК" VARCHAR(60),
  "ДОСТАВЧИК (втори ред)" VARCHAR(60),
  "Адрес" VARCHAR(60),
  "Адрес (втори ред)" VARCHAR(60),
  "МОЛ" VARCHAR(40),
  "Resp.Person" VARCHAR(40),
  "ИН по ЗДДС BG" VARCHAR(20),
  "ИН" VARCHAR(20),
  "Местоиздаване" VARCHAR(40),
  "Place of publishment" VARCHAR(40),
  "Лого" BITMAP_BLOB,
  "Фактура №" VARCHAR(10),
  "Проформа №" VARCHAR(10)
);

-- One own firm with empty details and both counters at zero, so that a first document can be
-- composed before the profile is filled in.
INSERT INTO Firm VALUES ('', '', '', '', '', '', '', '', '', '', NULL, '0000000000', '0000000000');
