/*
 * Wraps one OpenSSL digest context: the constructor creates it and initialises it for SHA-256,
 * addData feeds bytes any number of times, and hexResult finalises it. hex runs those steps for
 * one buffer.
 */
#include "core/exports/Sha256.h"

#include <openssl/evp.h>
#include <stdexcept>

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context_);
        throw std::bad_alloc();
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(context_);
}

void Sha256::addData(QByteArrayView bytes) {
    if (EVP_DigestUpdate(context_, bytes.data(), size_t(bytes.size())) != 1)
        throw std::runtime_error("SHA-256 update failed");
}

QByteArray Sha256::hexResult() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_, digest, &size) != 1)
        throw std::runtime_error("SHA-256 final failed");
    // The 32-byte digest becomes 64 lower-case hex characters.
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}

QByteArray Sha256::hex(QByteArrayView bytes) {
    Sha256 hash;
    hash.addData(bytes);
    return hash.hexResult();
}
