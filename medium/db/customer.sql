-- Customers. The first field is the browser's default search section. "Държава" is the ISO 3166
-- code of the customer's country; "Имейл" the address documents are mailed to; "Електронен адрес"
-- where the customer receives e-invoices, as "scheme:identifier", when it is not its Bulgarian
-- VAT number; "Референция" the reference the customer asks its invoices to quote.
CREATE TABLE customer (
  "Фирма" VARCHAR(60),
  "Customer" VARCHAR(60),
  "Идент №" VARCHAR(40),
  "ИН по ЗДДС" VARCHAR(20),
  "Адрес" VARCHAR(40),
  "Address" VARCHAR(60),
  "МОЛ" VARCHAR(40),
  "Resp.Person" VARCHAR(40),
  "Държава" VARCHAR(2),
  "Имейл" VARCHAR(80),
  "Електронен адрес" VARCHAR(60),
  "Референция" VARCHAR(40)
);
