/*
 * Holds the run's document and settings and keeps them in step. Each setter writes the document
 * (the three type setters also write their settings line), then emits documentChanged so listeners
 * can redraw.
 */
#include "document/InvoiceRun.h"

#include <QDir>

InvoiceRun::InvoiceRun(const QString& startDirectory, QObject* parent)
    : QObject(parent), startDirectory_(startDirectory) {}

QString InvoiceRun::registerFolder() const {
    // Only the path of the DB subfolder of the start directory is built; no folder is created.
    return QDir(startDirectory_).filePath(QStringLiteral("DB"));
}

void InvoiceRun::setDocumentType(const QString& text) {
    settings_.setLine(DocumentSettings::DocumentType, text);
    document_.setText(DocumentField::Title, text);
    emit documentChanged();
}

void InvoiceRun::setNoteType(const QString& text) {
    settings_.setLine(DocumentSettings::NoteType, text);
    document_.setText(DocumentField::NoteKind, text);
    emit documentChanged();
}

void InvoiceRun::setGround(const QString& text) {
    settings_.setLine(DocumentSettings::Ground, text);
    document_.setText(DocumentField::Ground, text);
    emit documentChanged();
}

void InvoiceRun::startNewDocument(const QString& counter) {
    // Resets the per-document state: the counter read for the new document, no number issued yet,
    // and no stored pictures.
    counterRead = counter;
    numberIssued = false;
    issuedNumber.clear();
    storedPictures.clear();
}

void InvoiceRun::setField(DocumentField field, const QString& text) {
    document_.setText(field, text);
    // fieldWritten is emitted before documentChanged, so a listener to either one already finds
    // the new text in the document.
    emit fieldWritten(field, text);
    emit documentChanged();
}

void InvoiceRun::setLogo(const QByteArray& picture) {
    document_.logo = picture;
    emit logoWritten();
    emit documentChanged();
}
