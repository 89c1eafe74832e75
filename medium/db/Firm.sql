-- The own firms' profiles, each with its logo and its counters of invoice and proforma numbers.
-- "Държава" is the ISO 3166 code of the firm's country; "Електронен адрес" the address the firm
-- receives e-invoices at, as "scheme:identifier" ("9926:BG123456789", "0088:5790000435951"),
-- where it is not the Bulgarian VAT number.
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
  "Проформа №" VARCHAR(10),
  "Държава" VARCHAR(2),
  "Имейл" VARCHAR(80),
  "Електронен адрес" VARCHAR(60)
);

-- One own firm with empty details and both counters at zero, so that a first document can be
-- composed before the profile is filled in; the program's firms are in Bulgaria.
INSERT INTO Firm VALUES ('', '', '', '', '', '', '', '', '', '', NULL, '0000000000', '0000000000',
  'BG', '', '');
