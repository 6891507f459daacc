/*
 * Makes a P-256 key and a certificate signed with that same key through OpenSSL, then writes both
 * as PEM files for a server to load. The certificate's fields and extensions are filled in first
 * and signed last, because the signature covers them.
 */
#include "tests/support/TestTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace Tamsel::Testing {
namespace {

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("cannot make certificate extension");
    // Adds a copy at the end (-1), so `ext` is still freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

TestCertificate MakeTestCertificate(const std::string& folder) {
    std::filesystem::create_directories(folder);
    TestCertificate out{folder + "/server.crt", folder + "/server.key"};

    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("cannot make a test key");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until a day from now, in seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    // Clients that connect by address check it against an IP entry here.
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    X509_sign(cert, key, EVP_sha256());

    FILE* certOut = std::fopen(out.certFile.c_str(), "wb");
    FILE* keyOut = std::fopen(out.keyFile.c_str(), "wb");
    if (!certOut || !keyOut) throw std::runtime_error("cannot write the test certificate");
    PEM_write_X509(certOut, cert);
    PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(certOut);
    std::fclose(keyOut);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace Tamsel::Testing
