#pragma once

#include "core/platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <utility>

// Dialogs for tests: answers come from a queue that the test fills beforehand, every dialog is
// recorded, and a dialog the test did not expect fails the test. Installs itself while alive.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind {
        Message,
        Input,
        Password,
        Error,
        Print,
        Picture,
        Question,
        SaveFile,
        OpenFile,
        OpenFolder,
        Payment
    };
    struct Shown {
        Kind kind;
        QString text;  // the message, or the prompt of an input box
        QString title;
        QString preset;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Expect a message box (answered with OK) / an error box.
    void expectMessage() { expected_.push_back({Kind::Message, {}}); }
    void expectError() { expected_.push_back({Kind::Error, {}}); }
    // Expect a yes/no question, answered with Yes when `yes`.
    void expectQuestion(bool yes) {
        expected_.push_back(
            {Kind::Question, yes ? std::optional<QString>(QStringLiteral("yes")) : std::nullopt});
    }
    // Expect an input box answered with `answer`, or with Cancel when `answer` is empty.
    void expectInput(std::optional<QString> answer) { expected_.push_back({Kind::Input, answer}); }
    // Expect a password box answered with `answer`, or with Cancel when `answer` is empty.
    void expectPassword(std::optional<QString> answer) {
        expected_.push_back({Kind::Password, answer});
    }
    // Expect the print dialog: confirmed, the printer writes a PDF to `pdfPath`; cancelled when
    // `pdfPath` is empty.
    void expectPrint(std::optional<QString> pdfPath) {
        expected_.push_back({Kind::Print, pdfPath});
    }
    // Expect the print dialog confirmed with the system printer `printerName` (a CUPS queue).
    void expectPrintOn(const QString& printerName) {
        expected_.push_back({Kind::Print, printerName, true});
    }
    // Expect the picture-file dialog, answered with `file` or cancelled.
    void expectPicture(std::optional<QString> file) { expected_.push_back({Kind::Picture, file}); }
    // Expect the save-file dialog, answered with `path` or cancelled.
    void expectSaveFile(std::optional<QString> path) {
        expected_.push_back({Kind::SaveFile, path});
    }

    // Expect the open-file dialog, answered with `path` or cancelled.
    void expectOpenFile(std::optional<QString> path) {
        expected_.push_back({Kind::OpenFile, path});
    }

    // Expect the folder dialog, answered with `path` or cancelled.
    void expectOpenFolder(std::optional<QString> path) {
        expected_.push_back({Kind::OpenFolder, path});
    }

    // Expect the payment form, answered with `answer` (a way that the form does not offer fails
    // the test), or cancelled.
    struct PaymentAnswer {
        QString amount;
        QDate date;
        QString way;
    };
    void expectPayment(std::optional<PaymentAnswer> answer) {
        expected_.push_back(
            {Kind::Payment, answer ? std::optional<QString>(answer->amount) : std::nullopt});
        if (answer)
            paymentAnswers_.push_back(*answer);
    }

    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    std::optional<QString> password(const QString& title, const QString& prompt) override;
    void error(const QString& text) override;
    bool print(QPrinter& printer) override;
    std::optional<QString> openPicture(const QString& title) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> openFolder(const QString& title) override;
    std::optional<PaymentForm> payment(const PaymentForm& proposed) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // Every payment form shown so far, as it was proposed.
    const std::vector<PaymentForm>& paymentForms() const { return paymentForms_; }
    // The texts of every message box shown so far, in order.
    QStringList messages() const;
    QStringList errors() const;
    QStringList questions() const;
    bool allAnswered() const { return expected_.empty(); }

private:
    struct Expected {
        Expected(Kind k, std::optional<QString> a, bool printer = false)
            : kind(k), answer(std::move(a)), onPrinter(printer) {}
        Kind kind;
        std::optional<QString> answer;
        bool onPrinter;  // a print answer names a printer, not a PDF file
    };
    std::optional<QString> take(Kind kind, const QString& text);

    std::deque<Expected> expected_;
    std::vector<Shown> shown_;
    std::deque<PaymentAnswer> paymentAnswers_;
    std::vector<PaymentForm> paymentForms_;
    Dialogs* previous_ = nullptr;
};
