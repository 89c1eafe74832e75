#pragma once

#include <QString>
#include <stdexcept>

// An error whose message is meant for the person at the screen. Operations throw it and the
// event guard shows it in the error box; nothing below the screens shows messages itself.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message);

    const QString& message() const { return message_; }

    // The conversion error: `text` does not read as a number.
    static AppError notANumber(const QString& text);

private:
    QString message_;
};
