#pragma once

#include "core/document/Document.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/DocumentSettings.h"
#include "core/invoice/LineTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The state of one run of the program: the line table, the document choices, the document being
// made, which own firm and bank record were taken last, and how far the document has come
// (composed, its number issued, the pictures it stored). The program owns one; the screens show
// it and the operations change it.
class InvoiceRun : public QObject {
    Q_OBJECT

public:
    explicit InvoiceRun(const QString& startDirectory, QObject* parent = nullptr);

    const QString& startDirectory() const { return startDirectory_; }
    // The registers' folder: the start folder's "DB".
    QString registerFolder() const;

    LineTable& table() { return table_; }
    const LineTable& table() const { return table_; }
    DocumentSettings& settings() { return settings_; }
    const DocumentSettings& settings() const { return settings_; }
    Document& document() { return document_; }
    const Document& document() const { return document_; }

    // The current texts of the three document choice lists. Each change shows on the page at
    // once, as the field it fills; once the number is issued it is kept for the next
    // composition and the issued page stays as it is.
    QString documentType() const { return settings_.line(DocumentSettings::DocumentType); }
    QString noteType() const { return settings_.line(DocumentSettings::NoteType); }
    QString ground() const { return settings_.line(DocumentSettings::Ground); }
    void setDocumentType(const QString& text);
    void setNoteType(const QString& text);
    void setGround(const QString& text);

    // The own-firm and bank-details records taken last; 1 when the program starts.
    int firmRecNo = 1;
    int bankRecNo = 1;

    // How far the document has come; each changes only through the operations below.
    // Set by every composition, never cleared.
    bool composed() const { return composed_; }
    // The own firm's counter as the composition read it; the first print of that document
    // issues the number the composition proposed, and no other document may take it.
    const QString& counterRead() const { return counterRead_; }
    bool numberIssued() const { return numberIssued_; }
    // The number the first print issued; the document keeps it while nothing renumbers it.
    const QString& issuedNumber() const { return issuedNumber_; }
    // The pictures this document has stored: a print may replace these, never another
    // document's.
    const QStringList& storedPictures() const { return storedPictures_; }

    void markComposed() { composed_ = true; }
    // A composition starts a new document: its number is not issued yet.
    void startNewDocument(const QString& counter);
    // The first print issued `number`.
    void numberWasIssued(const QString& number);
    void pictureStored(const QString& path) { storedPictures_ << path; }
    // A picture taken back after a failed issue; false when this document had not stored it.
    bool pictureTakenBack(const QString& path) { return storedPictures_.removeOne(path); }
    // Makes the run the one of an issued document opened again, whose pictures are `pictures`.
    void openIssued(const QString& number, int firmRecord, const QStringList& pictures);

    // The goods take's article entry, kept between takes as the entry line keeps it.
    const ArticleEntry& entry() const { return entry_; }
    void setEntry(const ArticleEntry& entry);

    // The document to be edited on the page. An issued document is what the record holds under
    // its number and stays as it is: AppError saying how an issued document is mended (a credit
    // or debit note, composed anew) while the number is issued.
    Document& documentToEdit();
    static const QString kIssuedUnchanged;

    // Writes one field of the document, or its logo, and tells the page at once; refused as
    // `documentToEdit` is once the number is issued.
    void setField(DocumentField field, const QString& text);
    void setLogo(const QByteArray& picture);

    // Tells the page that the document changed.
    void announceDocument() { emit documentChanged(); }

signals:
    void documentChanged();
    void fieldWritten(DocumentField field, const QString& text);
    void logoWritten();
    void entryChanged();

private:
    QString startDirectory_;
    LineTable table_;
    DocumentSettings settings_;
    Document document_;
    ArticleEntry entry_;
    bool composed_ = false;
    QString counterRead_;
    bool numberIssued_ = false;
    QString issuedNumber_;
    QStringList storedPictures_;
};
