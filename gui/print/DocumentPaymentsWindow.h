#pragma once

#include <QDate>
#include <QWidget>

class Dialogs;
class QLabel;
class QTableWidget;
class QToolButton;

// "Плащания": the payments of the invoice shown on an opened document's page, reversing rows
// included, with what it still owes, and "Сторнирай плащане…" for the chosen one. It stays
// above the page it belongs to.
class DocumentPaymentsWindow : public QWidget {
    Q_OBJECT

public:
    // Asks through `dialogs`.
    DocumentPaymentsWindow(const QString& registerFolder, qint64 document, const QDate& today,
                           Dialogs& dialogs, QWidget* page);

    // Reads the invoice's payments again.
    void showPayments();
    // Undoes the payment in the list's row `row`, once the person confirms it.
    void reverseRow(int row);

signals:
    // A payment was undone: what the invoice owes has changed.
    void paymentsChanged();

private:
    void createControls();

    QString registerFolder_;
    qint64 document_;
    QDate today_;
    Dialogs& dialogs_;
    QList<qint64> paymentIds_;  // by row
    QLabel* dueLine_{};
    QTableWidget* paymentGrid_{};
    QToolButton* reverseButton_{};
};
