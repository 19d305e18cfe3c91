/*
 * Makes a fresh P-256 key and an X.509 certificate signed with that same key, and returns both as
 * PEM text. The fields and extensions go in first, then the signature, then both are written
 * through memory buffers. A step that Check finds failed throws, and the owning pointers free what
 * was made so far.
 */
#include "testbed/server/game/Certificate.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace qel::testbed {
namespace {

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool fine, const char* what)
{
    if (!fine)
        throw std::runtime_error(std::string("making a certificate: ") + what);
}

std::string Drain(BIO* bio)
{
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied out while the BIO still
    // lives.
    const long length = BIO_get_mem_data(bio, &data);
    return {data, static_cast<size_t>(length)};
}

} // namespace

Certificate Certificate::SelfSigned(const std::string& host)
{
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    const Owned<X509, X509_free> cert(X509_new());
    // X.509 versions count from zero: 2 means version 3, which extensions need.
    Check(cert && X509_set_version(cert.get(), 2), "version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starts an hour back, so a client whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    Check(X509_set_pubkey(cert.get(), key.get()), "public key");
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1,
                               0);
    Check(X509_set_issuer_name(cert.get(), name), "issuer");

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    const std::string names = "DNS:" + host + ",IP:127.0.0.1";
    for (const auto& [nid, value] :
         {std::pair{NID_subject_alt_name, names.c_str()}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        // X509_add_ext stores a copy, so this one is freed on every round.
        const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
        Check(extension && X509_add_ext(cert.get(), extension.get(), -1), "extension");
    }
    // Comes after every field is set, since the signature covers them; the call returns the
    // signature's length, 0 on failure.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    const Owned<BIO, BIO_free_all> certOut(BIO_new(BIO_s_mem()));
    const Owned<BIO, BIO_free_all> keyOut(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certOut.get(), cert.get()), "PEM");
    Check(PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr), "PEM key");
    return {Drain(certOut.get()), Drain(keyOut.get())};
}

} // namespace qel::testbed
