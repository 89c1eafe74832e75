/*
 * Replays a queue of expected dialogs. Each dialog call first records itself in shown_, then take
 * compares its kind with the front of expected_ and pops it only on a match. A missing or
 * mismatched entry adds a gtest failure and answers nullopt, which callers read as Cancel or No.
 * Payment answers wait in a second queue, paymentAnswers_, that stays in step with the payment
 * entries of expected_. The destructor reinstalls the previous dialogs and fails the test if any
 * expectation is left.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// The text is used only in failure messages; "?" covers a value outside the enum.
const char* name(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::Message:
            return "message box";
        case ScriptedDialogs::Kind::Question:
            return "question";
        case ScriptedDialogs::Kind::Input:
            return "input box";
        case ScriptedDialogs::Kind::Password:
            return "password box";
        case ScriptedDialogs::Kind::Error:
            return "error box";
        case ScriptedDialogs::Kind::Print:
            return "print dialog";
        case ScriptedDialogs::Kind::Picture:
            return "picture-file dialog";
        case ScriptedDialogs::Kind::SaveFile:
            return "save-file dialog";
        case ScriptedDialogs::Kind::OpenFile:
            return "open-file dialog";
        case ScriptedDialogs::Kind::OpenFolder:
            return "folder dialog";
        case ScriptedDialogs::Kind::Payment:
            return "payment form";
    }
    return "?";
}
}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::install(previous_);
    EXPECT_TRUE(expected_.empty()) << expected_.size() << " expected dialog(s) never shown";
}

// On a mismatch the queue stays as it was, so later dialogs still meet their own entries. For
// example, with the queue [Question yes], a stray message fails and returns nullopt, and the next
// question still gets yes.
std::optional<QString> ScriptedDialogs::take(Kind kind, const QString& text) {
    if (expected_.empty() || expected_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << name(kind) << ": " << text.toStdString();
        return std::nullopt;
    }
    const std::optional<QString> answer = expected_.front().answer;
    expected_.pop_front();
    return answer;
}

void ScriptedDialogs::message(const QString& text) {
    // Recording before take means shown() also lists dialogs the test did not expect.
    shown_.push_back({Kind::Message, text, {}, {}});
    take(Kind::Message, text);
}

bool ScriptedDialogs::question(const QString& text) {
    shown_.push_back({Kind::Question, text, {}, {}});
    // expectQuestion stores "yes" for Yes and nullopt for No, so the presence of an answer is the
    // reply, not its text.
    return take(Kind::Question, text).has_value();
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt,
                                              const QString& preset) {
    // For input and password boxes the prompt goes into text and the title into title, and a
    // failure reports the prompt.
    shown_.push_back({Kind::Input, prompt, title, preset});
    return take(Kind::Input, prompt);
}

std::optional<QString> ScriptedDialogs::password(const QString& title, const QString& prompt) {
    shown_.push_back({Kind::Password, prompt, title, {}});
    return take(Kind::Password, prompt);
}

void ScriptedDialogs::error(const QString& text) {
    shown_.push_back({Kind::Error, text, {}, {}});
    take(Kind::Error, text);
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            texts << s.text;
    return texts;
}

QStringList ScriptedDialogs::questions() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Question)
            texts << s.text;
    return texts;
}

QStringList ScriptedDialogs::errors() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Error)
            texts << s.text;
    return texts;
}

bool ScriptedDialogs::print(QPrinter& printer) {
    shown_.push_back({Kind::Print, {}, {}, {}});
    // onPrinter has to be read before take pops the front entry. It is false when the front is
    // missing or of another kind, and in that case take fails anyway.
    const bool onPrinter =
        !expected_.empty() && expected_.front().kind == Kind::Print && expected_.front().onPrinter;
    const std::optional<QString> answer = take(Kind::Print, QStringLiteral("print"));
    if (!answer)
        return false;
    if (onPrinter) {
        // A printer the system does not know still gets set on the printer, but the test is marked
        // failed.
        if (QPrinterInfo::printerInfo(*answer).isNull())
            ADD_FAILURE() << "no printer " << answer->toStdString();
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(*answer);
        return true;
    }
    // Without onPrinter, the answer is a path and printing goes to a PDF file there.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*answer);
    return true;
}

std::optional<QString> ScriptedDialogs::openPicture(const QString& title) {
    shown_.push_back({Kind::Picture, {}, title, {}});
    return take(Kind::Picture, title);
}

// The filter is ignored; only the title is recorded and reported.
std::optional<QString> ScriptedDialogs::openFile(const QString& title, const QString&) {
    shown_.push_back({Kind::OpenFile, {}, title, {}});
    return take(Kind::OpenFile, title);
}

std::optional<QString> ScriptedDialogs::openFolder(const QString& title) {
    shown_.push_back({Kind::OpenFolder, {}, title, {}});
    return take(Kind::OpenFolder, title);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& suggested,
                                                 const QString&) {
    shown_.push_back({Kind::SaveFile, {}, title, suggested});
    return take(Kind::SaveFile, title);
}

std::optional<PaymentForm> ScriptedDialogs::payment(const PaymentForm& proposed) {
    // The record reuses its fields: amountLabel as text, title as title, and the proposed amount
    // as preset.
    shown_.push_back({Kind::Payment, proposed.amountLabel, proposed.title, proposed.amount});
    paymentForms_.push_back(proposed);
    if (!take(Kind::Payment, proposed.title))
        return std::nullopt;
    // A value from take means expectPayment was given an answer and pushed it, so paymentAnswers_
    // has a front here. A cancelled expectation pushed nothing and never reaches this line.
    const PaymentAnswer answer = paymentAnswers_.front();
    paymentAnswers_.pop_front();
    if (!proposed.ways.contains(answer.way))
        ADD_FAILURE() << "the payment form offers no way \"" << answer.way.toStdString() << '"';
    // The returned form keeps every proposed field except amount, date and way, which come from
    // the answer.
    PaymentForm entered = proposed;
    entered.amount = answer.amount;
    entered.date = answer.date;
    entered.way = answer.way;
    return entered;
}
