#pragma once

// Every field of the document that holds data, in the order the page shows them from top to
// bottom. The page's captions are not fields: they never change.
enum class DocumentField {
    // Header
    Title,       // the document type: "ФАКТУРА / INVOICE"
    PrintMark,   // "Оригинал / Original" or "Копие / Copy"
    NumberLine,  // "№ 0000000042 / Дата(Date): 14.03.2007"
    // Customer block
    CustomerName,
    CustomerNameEn,
    CustomerAddress,
    CustomerAddressEn,
    CustomerPerson,
    CustomerPersonEn,
    CustomerVatNumber,
    CustomerId,
    // Supplier block: the own firm as it was taken
    SupplierName,
    SupplierNameLine2,
    SupplierAddress,
    SupplierAddressLine2,
    SupplierPerson,
    SupplierPersonEn,
    SupplierVatNumber,
    SupplierId,
    PlaceOfIssue,
    PlaceOfIssueEn,
    // Note block
    NoteKind,  // "Кредитно известие / Credit note", "Дебитно известие / Debit note" or empty
    NoteReference,  // "от дата / from date: …, към фактура № / to invoice No: …"
    // Lower block
    Words,  // the amount in words, Bulgarian line, a line feed, English line
    Ground,
    NewVehicle,
    TaxEventDate,
    PaymentDate,
    PaymentWay,
    Bank,
    Iban,
    Bic,
    // Totals, without their currency marks
    NetHome,
    NetForeign,
    VatCaption,
    VatHome,
    VatForeign,
    PayableHome,
    PayableForeign,
    // Signature block
    Recipient,
    RecipientEn,
    Issuer,
    IssuerEn,

    Count
};
