#include "Unattended.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void unexpected(const char* what, const QString& text) {
    std::fprintf(stderr, "unexpected %s: %s\n", what, text.toUtf8().constData());
    std::_Exit(7);
}

}  // namespace

Unattended::Unattended() : previous_(Dialogs::install(this)) {}

Unattended::~Unattended() {
    Dialogs::install(previous_);
}

void Unattended::message(const QString& text) {
    unexpected("message", text);
}

std::optional<QString> Unattended::input(const QString&, const QString& prompt, const QString&) {
    unexpected("input box", prompt);
}

void Unattended::error(const QString& text) {
    unexpected("error", text);
}

bool Unattended::print(QPrinter&) {
    return false;
}

std::optional<QString> Unattended::openPicture(const QString& title) {
    unexpected("picture dialog", title);
}

bool Unattended::question(const QString&) {
    return true;
}

std::optional<QString> Unattended::saveFile(const QString& title, const QString&, const QString&) {
    unexpected("save dialog", title);
}
