-- Bank details.
CREATE TABLE Details (
  "Bank" VARCHAR(60),
  "IBAN" VARCHAR(34),
  "SWIFT" VARCHAR(11)
);
