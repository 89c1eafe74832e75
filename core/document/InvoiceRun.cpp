/*
 * Keeps one run's state and guards the issued document. The three choice setters always store
 * their text in the settings, but they write it onto the page only while no number is issued.
 * Every page edit goes through documentToEdit, which throws AppError once the number is issued.
 * The issue state is cleared by startNewDocument, set by numberWasIssued, and set by openIssued
 * for a reopened document together with its pictures.
 */
#include "core/document/InvoiceRun.h"

#include "core/platform/AppError.h"

#include <QDir>

// documentToEdit fills the %1 with the issued number.
const QString InvoiceRun::kIssuedUnchanged = QStringLiteral(
    "Документ № %1 е издаден и не може да бъде променян: издаденият документ остава такъв, "
    "какъвто е записан. Издаден документ се поправя с кредитно или дебитно известие: изберете "
    "вида известие в таблицата и съставете го с \"Към фактурата\".");

InvoiceRun::InvoiceRun(const QString& startDirectory, QObject* parent)
    : QObject(parent), startDirectory_(startDirectory) {}

QString InvoiceRun::registerFolder() const {
    return QDir(startDirectory_).filePath(QStringLiteral("DB"));
}

// The settings are written before the issued check, so the choice carries into the next
// composition even when the page may no longer change.
void InvoiceRun::setDocumentType(const QString& text) {
    settings_.setLine(DocumentSettings::DocumentType, text);
    if (numberIssued_)
        return;
    document_.enter(DocumentField::Title, text);
    emit documentChanged();
}

void InvoiceRun::setNoteType(const QString& text) {
    settings_.setLine(DocumentSettings::NoteType, text);
    if (numberIssued_)
        return;
    document_.enter(DocumentField::NoteKind, text);
    emit documentChanged();
}

void InvoiceRun::setGround(const QString& text) {
    settings_.setLine(DocumentSettings::Ground, text);
    if (numberIssued_)
        return;
    document_.enter(DocumentField::Ground, text);
    emit documentChanged();
}

// Leaves composed_ and the document as they are. Clearing the pictures keeps a later print from
// replacing the previous document's pictures.
void InvoiceRun::startNewDocument(const QString& counter) {
    counterRead_ = counter;
    numberIssued_ = false;
    issuedNumber_.clear();
    storedPictures_.clear();
}

void InvoiceRun::numberWasIssued(const QString& number) {
    numberIssued_ = true;
    issuedNumber_ = number;
}

void InvoiceRun::openIssued(const QString& number, int firmRecord, const QStringList& pictures) {
    firmRecNo = firmRecord;
    composed_ = true;
    counterRead_ = number;
    numberIssued_ = true;
    issuedNumber_ = number;
    storedPictures_ = pictures;
}

void InvoiceRun::setEntry(const ArticleEntry& entry) {
    entry_ = entry;
    emit entryChanged();
}

Document& InvoiceRun::documentToEdit() {
    if (numberIssued_)
        throw AppError(kIssuedUnchanged.arg(issuedNumber_));
    return document_;
}

// When the field refuses the text, nothing is emitted, and the error quotes both the rejected text
// and the text the field keeps.
void InvoiceRun::setField(DocumentField field, const QString& text) {
    Document& d = documentToEdit();
    if (!d.enter(field, text))
        throw AppError(QStringLiteral("\"%1\" не е дата или сума: полето остава \"%2\".")
                           .arg(text, d.text(field)));
    emit fieldWritten(field, text);
    emit documentChanged();
}

void InvoiceRun::setLogo(const QByteArray& picture) {
    documentToEdit().logo = picture;
    emit logoWritten();
    emit documentChanged();
}
