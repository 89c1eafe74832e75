#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The document choices remembered from one run to the next, one per line of "Emem.txt": the VAT
// rate text, the document type, the note type and the VAT-exemption ground. Lines after the
// fourth are kept as they are.
class DocumentSettings {
public:
    static const QString kFileName;  // "Emem.txt"
    enum Line { VatRate, DocumentType, NoteType, Ground, KnownLines, HomeCurrency = KnownLines };

    // The four defaults.
    DocumentSettings();

    // The settings of a start folder without a settings file on `today`.
    static DocumentSettings forNewStart(const QDate& today);
    // Reads "Emem.txt" in `folder`: a missing file gives those of a new start on `today`,
    // missing lines are completed with their defaults. Throws AppError when the file exists but
    // cannot be read.
    static DocumentSettings load(const QString& folder, const QDate& today);
    // Replaces "Emem.txt" in `folder` with every line; a failure leaves the old file whole.
    void save(const QString& folder) const;

    const QString& line(Line which) const { return lines_[which]; }
    void setLine(Line which, const QString& text) { lines_[which] = text; }
    const QStringList& lines() const { return lines_; }

    // The home currency's code, kept as a fifth line only once it has been chosen: a file
    // without it means the lev, so older files and older programs read each other unchanged.
    QString homeCurrencyCode() const;
    void setHomeCurrencyCode(const QString& code);

    static QString filePath(const QString& folder);

private:
    QStringList lines_;
};
