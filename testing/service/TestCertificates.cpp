/*
 * Makes a throwaway CA and a server certificate with OpenSSL and stores them as PEM text, which
 * write() can put into a folder. generate() creates the keys first, then the CA, then the server
 * certificate, because each signature needs its signer's key and name. The TLS mode decides who
 * signs the server certificate and which names it carries. A failure at any of these steps ends in
 * an empty optional, not in partly filled material.
 */
#include "testing/service/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <fstream>
#include <memory>

namespace testservice {

namespace {

// These deleters let unique_ptr own the OpenSSL objects, so the early returns below release what
// was already made.
struct FreeKey { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct FreeCert { void operator()(X509* c) const { X509_free(c); } };
struct FreeBio { void operator()(BIO* b) const { BIO_free(b); } };
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Cert = std::unique_ptr<X509, FreeCert>;
using Bio = std::unique_ptr<BIO, FreeBio>;

bool isIpAddress(const std::string& text)
{
    // Sixteen bytes hold an IPv6 address, the larger of the two results; the bytes themselves are
    // not used.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

// Builds one extension from its text form and appends it. The context carries both certificates
// because values such as "hash" and "keyid:always" are computed from the subject's key and the
// issuer's identifier.
bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext() stores a copy, so this one must be freed whether or not the call succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `subjectKey`, signed by `issuerKey` (self-signed when issuer is null).
Cert makeCertificate(EVP_PKEY* subjectKey, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                     bool isCa, const std::string& altNames)
{
    Cert cert(X509_new());
    if (!cert)
        return nullptr;
    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    // Clearing the top bit keeps the serial number within 63 bits.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions added
    // below.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1)
        return nullptr;
    // Starting an hour in the past tolerates a client clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    if (X509_set_pubkey(cert.get(), subjectKey) != 1)
        return nullptr;
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Dravik test service"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // A self-signed certificate takes its issuer name from its own subject, so the subject entries
    // must be in place before this point.
    X509* signer = issuer ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) != 1)
        return nullptr;

    // The identifier is a hash of the public key, which therefore has to be set earlier. The
    // authority identifier below reads the issuer's copy of this extension, and a CA made by this
    // function has one.
    bool ok = addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer)
        ok = ok && addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        ok = ok && addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        if (!altNames.empty())
            ok = ok && addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    }
    // The signature covers everything set above, so signing comes last; a later change would
    // invalidate it.
    if (!ok || X509_sign(cert.get(), issuerKey ? issuerKey : subjectKey, EVP_sha256()) == 0)
        return nullptr;
    return cert;
}

std::string pemOf(X509* cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    // The memory belongs to the BIO, so the text is copied into the string before the BIO goes.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string pemOf(EVP_PKEY* key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check flushes the buffer, so a full disk shows up as a failed stream.
    out.close();
    if (!out)
        return false;
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return !ec;
}

} // namespace

std::optional<TestCertificates> TestCertificates::generate(TlsMode mode, const std::vector<std::string>& names)
{
    if (mode == TlsMode::None)
        return std::nullopt;
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey)
        return std::nullopt;
    Cert ca = makeCertificate(caKey.get(), "Dravik test CA", nullptr, nullptr, true, {});
    if (!ca)
        return std::nullopt;

    std::string altNames;
    if (mode == TlsMode::WrongName) {
        altNames = "DNS:wrong-name.invalid";
    } else {
        for (const std::string& n : names) {
            altNames += altNames.empty() ? "" : ",";
            altNames += (isIpAddress(n) ? "IP:" : "DNS:") + n;
        }
    }

    Cert server;
    if (mode == TlsMode::Untrusted) {
        // Signed by a CA of its own, which no client is told about.
        Key otherKey(EVP_EC_gen("P-256"));
        Cert other = otherKey ? makeCertificate(otherKey.get(), "Unknown CA", nullptr, nullptr, true, {}) : nullptr;
        if (!other)
            return std::nullopt;
        // The alternative names are those of the normal case and caPem still holds the first CA,
        // so the unknown signer is what makes verification fail.
        server = makeCertificate(serverKey.get(), "localhost", other.get(), otherKey.get(), false, altNames);
    } else {
        server = makeCertificate(serverKey.get(), mode == TlsMode::WrongName ? "wrong-name.invalid" : "localhost",
                                 ca.get(), caKey.get(), false, altNames);
    }
    if (!server)
        return std::nullopt;

    TestCertificates out;
    out.caPem = pemOf(ca.get());
    out.certificatePem = pemOf(server.get());
    out.keyPem = pemOf(serverKey.get());
    if (out.caPem.empty() || out.certificatePem.empty() || out.keyPem.empty())
        return std::nullopt;
    return out;
}

std::optional<TestCertificates::Files> TestCertificates::write(const std::filesystem::path& folder) const
{
    std::error_code ec;
    // The error is not examined here: without the folder, the first writeFile() fails and the
    // result is empty.
    std::filesystem::create_directories(folder, ec);
    Files files{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
    if (!writeFile(files.ca, caPem) || !writeFile(files.certificate, certificatePem) || !writeFile(files.key, keyPem))
        return std::nullopt;
    return files;
}

} // namespace testservice
