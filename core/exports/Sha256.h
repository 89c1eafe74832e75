#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct evp_md_ctx_st;

// The SHA-256 of a stream of bytes, through OpenSSL's libcrypto: its code uses the processor's
// own SHA instructions where there are any, many times as fast as a portable one, and a backup
// or its check hashes every byte of the archive.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView bytes);
    // The digest in lower-case hex; the hash is spent afterwards.
    QByteArray hexResult();

    static QByteArray hex(QByteArrayView bytes);

private:
    evp_md_ctx_st* context_;
};
