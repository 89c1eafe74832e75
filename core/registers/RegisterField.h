#pragma once

#include <QString>

// One field of an open register, as the table file declares it.
struct RegisterField {
    enum class Kind {
        Text,      // a one-line text
        LongText,  // a text of any length and any number of lines
        Decimal,   // a decimal number kept as the text the program wrote
        Picture,   // a bitmap image
    };

    QString name;
    Kind kind = Kind::Text;
    int width = 0;  // the most characters a text takes; 0 for no limit

    // The kind and width a declared column type stands for: "VARCHAR(40)", "MEMO_TEXT",
    // "DECIMAL_TEXT", "BITMAP_BLOB". The declared types are chosen so that SQLite keeps text as
    // text (a decimal column must not turn "1.50" into the number 1.5).
    static RegisterField fromDeclaredType(const QString& name, const QString& declaredType);
    // Whether `declaredType` is one the registers are made with: one of those above, with any
    // width of VARCHAR, or none. A column's declared type read from elsewhere (a server's
    // comment) becomes part of a statement only when it is.
    static bool isRegisterType(const QString& declaredType);
};
