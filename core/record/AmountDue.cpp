/*
 * Computes what an issued invoice still owes on a given day and picks its status, then renders
 * that status as text; of() decides, statusText() only formats.
 */
#include "core/record/AmountDue.h"

namespace AmountDue {

Due of(const Facts& f, const QDate& today) {
    Due d;
    if (f.kind != IssuedDocument::Kind::Invoice)
        return d;
    // Payable 100, paid 30, credited 20, debited 5 gives 55 due; zero or less counts as Paid.
    d.due = f.payable - f.paid - f.credited + f.debited;
    if (d.due <= Amount()) {
        d.status = Status::Paid;
        return d;
    }
    // Overdue only from the day after the due date; an invalid due date never makes it overdue.
    if (f.dueDate.isValid() && today > f.dueDate) {
        d.status = Status::Overdue;
        d.daysOverdue = int(f.dueDate.daysTo(today));
    } else {
        d.status = f.paid > Amount() || f.credited > Amount() ? Status::PartlyPaid : Status::Unpaid;
    }
    return d;
}

QString statusText(const Due& due) {
    switch (due.status) {
        case Status::Paid:
            return QStringLiteral("платена");
        case Status::PartlyPaid:
            return QStringLiteral("частично платена");
        case Status::Unpaid:
            return QStringLiteral("неплатена");
        case Status::Overdue:
            return QStringLiteral("просрочена (%1 %2)")
                .arg(due.daysOverdue)
                .arg(due.daysOverdue == 1 ? QStringLiteral("ден") : QStringLiteral("дни"));
        case Status::None:
            break;
    }
    return {};
}

}  // namespace AmountDue
