-- Customers. The first field is the browser's default search section.
CREATE TABLE customer (
  "Фирма" VARCHAR(60),
  "Customer" VARCHAR(60),
  "Идент №" VARCHAR(40),
  "ИН по ЗДДС" VARCHAR(20),
  "Адрес" VARCHAR(40),
  "Address" VARCHAR(60),
  "МОЛ" VARCHAR(40),
  "Resp.Person" VARCHAR(40)
);
