/*
 * Works out what each issued document owes, and records payments and their reversals. owed()
 * covers every document in a few whole-table scans: the documents, then the payments summed per
 * id, then credit and debit notes added to the invoices they cite, and finally the printed payment
 * date, read only for invoices that still owe. owedOne() works out one document the same way
 * inside the caller's write transaction. pay() checks a payment against it before inserting, and
 * reverse() checks the payment's own row. byCustomer() groups the result by customer and currency.
 */
#include "core/record/PaymentBook.h"

#include "core/document/DocumentJson.h"
#include "core/record/DocumentRecord.h"
#include "core/record/RecordSql.h"
#include "core/registers/ScanRows.h"

#include <QHash>
#include <QSqlQuery>

using RecordSql::run;

namespace {

Amount amountOf(const QString& text) {
    // Text that is not an amount, the empty text among it, counts as zero.
    return Amount::parse(text.trimmed()).value_or(Amount());
}

// A note's amount counts whichever sign its page gave it.
Amount size(Amount a) {
    // Negated by subtracting from a zero Amount: -12.50 becomes 12.50.
    return a.isNegative() ? Amount() - a : a;
}

// The payment date as the page writes it: "14.12.2026"; invalid for anything else.
QDate pageDate(const QString& text) {
    const QString t = text.trimmed();
    // The padded form is tried first and then the short one, so "04.03.2026" and "4.3.2026" both
    // read as the same day.
    for (const char* form : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate date = QDate::fromString(t, QLatin1String(form));
        if (date.isValid())
            return date;
    }
    return {};
}

QDate dueDateOf(const QByteArray& json, const QDate& issued) {
    // The due date is the payment date printed on the document when it reads as a date, and
    // otherwise the issue date, so a document with none is due on the day it was issued.
    const QDate printed =
        pageDate(DocumentJson::read(json, QString()).text(DocumentField::PaymentDate));
    return printed.isValid() ? printed : issued;
}

// Finds the documents citing an invoice by own firm and the cited number's text. That text is
// matched against the invoice's number column as text, so the two must be written alike.
struct NoteKey {
    int firm;
    QString number;
    friend bool operator==(const NoteKey&, const NoteKey&) = default;
};
size_t qHash(const NoteKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.firm, k.number);
}

// What the document `id` owes, read in the transaction the caller holds.
PaymentBook::Owed owedOne(QSqlDatabase& db, qint64 id, const QDate& today,
                          const RecordChain::Failed& failed) {
    QSqlQuery d = run(db,
                      QStringLiteral("SELECT d.firm, d.number, d.kind, d.customer, d.payable_home, "
                                     "d.issue_date, d.home_currency, t.document FROM documents d "
                                     "JOIN document_texts t ON t.id = d.id WHERE d.id = ?"),
                      {id}, failed);
    // A missing document, or one with no stored text to join, throws AppError out of the write
    // callback.
    if (!d.next())
        throw AppError(QStringLiteral("Документ %1 не е намерен в записа.").arg(id));
    PaymentBook::Owed o;
    o.id = id;
    o.firm = d.value(0).toInt();
    o.number = d.value(1).toString();
    o.facts.kind = DocumentRecord::kindNamed(d.value(2).toString());
    o.customer = d.value(3).toString();
    o.facts.payable = amountOf(d.value(4).toString());
    o.issueDate = QDate::fromString(d.value(5).toString(), Qt::ISODate);
    o.currency = d.value(6).toString();
    o.facts.dueDate = dueDateOf(d.value(7).toString().toUtf8(), o.issueDate);
    d.finish();
    QSqlQuery p =
        run(db, QStringLiteral("SELECT amount FROM payments WHERE document = ?"), {id}, failed);
    while (p.next())
        o.facts.paid += amountOf(p.value(0).toString());
    p.finish();
    // Notes are found by their citing this document's number within the same firm; each adds its
    // amount, without sign, to credited or debited.
    QSqlQuery n = run(db,
                      QStringLiteral("SELECT kind, payable_home FROM documents WHERE firm = ? AND "
                                     "cites = ? AND kind IN ('credit', 'debit')"),
                      {o.firm, o.number}, failed);
    while (n.next())
        (n.value(0).toString() == u"credit" ? o.facts.credited : o.facts.debited) +=
            size(amountOf(n.value(1).toString()));
    // Due and status are weighed against the given day.
    o.due = AmountDue::of(o.facts, today);
    return o;
}

}  // namespace

QList<PaymentBook::Owed> PaymentBook::owed(const QDate& today) const {
    // `all` is filled in id order; `at` maps an id to its position, and `citing` maps a firm and
    // cited number to the positions of the documents that cite it.
    QList<Owed> all;
    QHash<qint64, qsizetype> at;
    QHash<NoteKey, QList<qsizetype>> citing;
    record_.scan(QStringLiteral("SELECT id, firm, number, kind, customer, payable_home, "
                                "issue_date, home_currency, cites FROM documents ORDER BY id"),
                 [&](const ScanRow& row) {
                     Owed o;
                     o.id = row.integer(0);
                     o.firm = int(row.integer(1));
                     o.number = row.text(2);
                     o.facts.kind = DocumentRecord::kindNamed(row.text(3));
                     o.customer = row.text(4);
                     o.facts.payable = amountOf(row.text(5));
                     o.issueDate = QDate::fromString(row.text(6), Qt::ISODate);
                     o.facts.dueDate = o.issueDate;
                     o.currency = row.text(7);
                     // Any document with a cites value is entered here; only credit and debit
                     // notes add to an invoice below.
                     if (!row.text(8).isEmpty())
                         citing[{o.firm, row.text(8)}] << all.size();
                     at.insert(o.id, all.size());
                     all << o;
                 });
    record_.scan(QStringLiteral("SELECT document, amount FROM payments"), [&](const ScanRow& row) {
        // Payments are summed into their document, and a reversal adds its negative amount. A
        // payment whose document id is not among the documents is ignored.
        const auto i = at.constFind(row.integer(0));
        if (i != at.constEnd())
            all[*i].facts.paid += amountOf(row.text(1));
    });
    QList<qint64> unpaid;
    for (Owed& o : all) {
        // Only invoices get notes added, and only invoices can land in unpaid.
        if (o.facts.kind != IssuedDocument::Kind::Invoice)
            continue;
        for (const qsizetype n : citing.value({o.firm, o.number})) {
            const Owed& note = all[n];
            if (note.facts.kind == IssuedDocument::Kind::CreditNote)
                o.facts.credited += size(note.facts.payable);
            else if (note.facts.kind == IssuedDocument::Kind::DebitNote)
                o.facts.debited += size(note.facts.payable);
        }
        // Only the amount due is read from this call, so no day is given; an invoice goes into
        // unpaid only when more than zero is left.
        if (AmountDue::of(o.facts, QDate()).due > Amount())
            unpaid << o.id;
    }
    // Only what still owes needs the payment date printed on it, which the engine reads out of
    // its stored text.
    const QString paymentDate = record_.engine().jsonText(
        QStringLiteral("document"), {QStringLiteral("fields"), QStringLiteral("PaymentDate")});
    // Ids go into the IN list 2000 at a time, so no query lists more: 4500 unpaid invoices take
    // three scans of 2000, 2000 and 500.
    constexpr qsizetype kBatch = 2000;
    for (qsizetype from = 0; from < unpaid.size(); from += kBatch) {
        QStringList ids;
        for (const qint64 id : unpaid.mid(from, kBatch))
            ids << QString::number(id);
        record_.scan(QStringLiteral("SELECT id, %1 FROM document_texts WHERE id IN (%2)")
                         .arg(paymentDate, ids.join(u',')),
                     [&](const ScanRow& row) {
                         // Each id returned was one asked for, so `at` holds it.
                         Owed& o = all[at.value(row.integer(0))];
                         const QDate printed = pageDate(row.text(1));
                         // As in dueDateOf, a printed date that does not read falls back to the
                         // issue date.
                         o.facts.dueDate = printed.isValid() ? printed : o.issueDate;
                     });
    }
    // Due and status are worked out last, for every document against today, once the due dates are
    // in place.
    for (Owed& o : all)
        o.due = AmountDue::of(o.facts, today);
    return all;
}

QList<PaymentBook::Customer> PaymentBook::byCustomer(const QList<Owed>& owed) {
    // Only documents with more than zero due count. Customers are grouped by name, with its spaces
    // simplified, and by currency, so a customer owing in two currencies gets two entries. The
    // result is sorted by amount due, largest first, and stable_sort keeps first-seen order among
    // equal amounts.
    QList<Customer> customers;
    QHash<QString, qsizetype> at;
    for (const Owed& o : owed) {
        if (o.due.due <= Amount())
            continue;
        const QString name = o.customer.simplified();
        // The newline keeps name and currency apart, so the name "AB" with currency "C" cannot
        // meet the name "A" with "BC".
        const QString key = name + u'\n' + o.currency;
        if (!at.contains(key)) {
            at.insert(key, customers.size());
            customers << Customer{name, {}, {}, {}, o.currency};
        }
        Customer& c = customers[at.value(key)];
        c.due += o.due.due;
        if (o.due.status == AmountDue::Status::Overdue)
            c.overdue += o.due.due;
        // The earliest valid issue date wins; an invalid date is taken only while no date is held
        // yet.
        if (!c.oldestUnpaid.isValid() || (o.issueDate.isValid() && o.issueDate < c.oldestUnpaid))
            c.oldestUnpaid = o.issueDate;
    }
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Customer& a, const Customer& b) { return a.due > b.due; });
    return customers;
}

PaymentBook::Owed PaymentBook::owedOf(qint64 id, const QDate& today) {
    Owed owed;
    // Runs owedOne inside record_.write, the transaction that owedOne reads in.
    record_.write([&](QSqlDatabase& db, const StorageEngine&, const RecordChain::Failed& failed) {
        owed = owedOne(db, id, today, failed);
    });
    return owed;
}

qint64 PaymentBook::pay(RecordPayments::Payment payment, const QDate& today) {
    qint64 id = 0;
    record_.write([&](QSqlDatabase& db, const StorageEngine& engine,
                      const RecordChain::Failed& failed) {
        // Every check uses figures read in the same transaction as the insert, and any failure
        // throws before the insert. A payment may not exceed what is due: with 100.00 owing,
        // 100.01 is refused and 100.00 is taken.
        const Owed o = owedOne(db, payment.document, today, failed);
        if (o.facts.kind != IssuedDocument::Kind::Invoice)
            throw AppError(QStringLiteral("№ %1 не е фактура: плащане се записва само към "
                                          "фактура. Нищо не е записано.")
                               .arg(o.number));
        if (payment.amount <= Amount())
            throw AppError(
                QStringLiteral("Сумата на плащането трябва да е над нула. Нищо не е "
                               "записано."));
        if (!payment.paidOn.isValid() || payment.paidOn > today)
            throw AppError(QStringLiteral("Датата на плащането (%1) е в бъдещето. Нищо не е "
                                          "записано.")
                               .arg(payment.paidOn.toString(QStringLiteral("dd.MM.yyyy"))));
        if (payment.amount > o.due.due)
            throw AppError(
                QStringLiteral("По фактура № %1 се дължат %2 %3, а плащането е %4. "
                               "Нищо не е записано.")
                    .arg(o.number, o.due.due.textCents(), o.currency, payment.amount.textCents()));
        // The currency is always the document's home currency, and reverses is forced to 0, so
        // pay() never records a reversal.
        payment.currency = o.currency;
        payment.reverses = 0;
        id = RecordPayments::insert(db, engine, payment, failed);
    });
    return id;
}

qint64 PaymentBook::reverse(qint64 paymentId, const QDate& today) {
    qint64 id = 0;
    record_.write([&](QSqlDatabase& db, const StorageEngine& engine,
                      const RecordChain::Failed& failed) {
        // The subquery counts the reversals already pointing at this payment. A payment that is
        // itself a reversal, or that is already reversed, is refused, so pay() and reverse() let a
        // payment be reversed at most once.
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT document, amount, currency, reverses, (SELECT "
                                         "count(*) FROM payments r WHERE r.reverses = p.id) FROM "
                                         "payments p WHERE id = ?"),
                          {paymentId}, failed);
        if (!q.next())
            throw AppError(QStringLiteral("Плащане %1 не е намерено.").arg(paymentId));
        if (q.value(3).toLongLong() != 0 || q.value(4).toLongLong() != 0)
            throw AppError(QStringLiteral("Плащане %1 вече е сторно или е сторнирано. Нищо не е "
                                          "записано.")
                               .arg(paymentId));
        RecordPayments::Payment r;
        r.document = q.value(0).toLongLong();
        // The reversal is the original amount negated, so the two sum to zero in owed(): a payment
        // of 40.00 gives -40.00.
        r.amount = Amount() - amountOf(q.value(1).toString());
        r.currency = q.value(2).toString();
        q.finish();
        // A reversal is dated today and marked with the way "сторно".
        r.paidOn = today;
        r.way = QStringLiteral("сторно");
        r.reverses = paymentId;
        id = RecordPayments::insert(db, engine, r, failed);
    });
    return id;
}

QList<RecordPayments::Payment> PaymentBook::payments(qint64 id) const {
    // Every payment of the document in the order it was recorded, reversals included; the fields
    // follow the members of RecordPayments::Payment in order.
    QList<RecordPayments::Payment> found;
    record_.scan(QStringLiteral("SELECT id, document, paid_on, amount, currency, way, note, "
                                "reverses, recorded_at FROM payments WHERE document = %1 ORDER "
                                "BY id")
                     .arg(id),
                 [&](const ScanRow& row) {
                     found << RecordPayments::Payment{
                         row.integer(0),
                         row.integer(1),
                         QDate::fromString(row.text(2), Qt::ISODate),
                         amountOf(row.text(3)),
                         row.text(4),
                         row.text(5),
                         row.text(6),
                         row.integer(7),
                         QDateTime::fromString(row.text(8), Qt::ISODateWithMs)};
                 });
    return found;
}
