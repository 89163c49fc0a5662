/*
 * Computes SHA-1 and HMAC-SHA1 through OpenSSL's EVP interface and draws random nonces. A message
 * goes through start, any number of updates and a final step; the one-call functions run that
 * sequence on a context of their own. A context that could not be allocated stays null: updates
 * then do nothing, and the failure shows in the result of the final step or, for HMAC, already at
 * the start.
 */
#include "core/Sha1.h"

#include "core/TextEncoding.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

EVP_MAC* HmacAlgorithm()
{
    // Fetched once; OpenSSL's algorithm objects may be shared between threads.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    // Never freed, as it serves the whole run. A failed fetch is kept too, so later HMAC contexts
    // stay null.
    return mac;
}

} // namespace

Sha1Context::Sha1Context() : m_ctx(EVP_MD_CTX_new())
{
    if (m_ctx)
        EVP_DigestInit_ex(m_ctx, EVP_sha1(), nullptr);
}

Sha1Context::~Sha1Context()
{
    EVP_MD_CTX_free(m_ctx);
}

HmacSha1Context::HmacSha1Context() : m_ctx(HmacAlgorithm() ? EVP_MAC_CTX_new(HmacAlgorithm()) : nullptr) {}

HmacSha1Context::~HmacSha1Context()
{
    EVP_MAC_CTX_free(m_ctx);
}

void Sha1Update(Sha1Context& context, const void* bytes, size_t count)
{
    // An empty piece is skipped, so bytes may be null when count is 0.
    if (context.m_ctx && count)
        EVP_DigestUpdate(context.m_ctx, bytes, count);
}

// digest must have room for kSha1DigestSize bytes.
bool Sha1Final(Sha1Context& context, unsigned char* digest)
{
    unsigned int length = 0;
    const bool done = context.m_ctx && EVP_DigestFinal_ex(context.m_ctx, digest, &length)
                      && length == kSha1DigestSize;
    // A finished EVP context takes no more data until it is initialised again; this is done even
    // after a failure.
    if (context.m_ctx)
        EVP_DigestInit_ex(context.m_ctx, EVP_sha1(), nullptr);
    return done;
}

bool Sha1Digest(const void* bytes, size_t count, unsigned char* digest)
{
    Sha1Context context;
    Sha1Update(context, bytes, count);
    return Sha1Final(context, digest);
}

std::string Sha1Hex(const void* bytes, size_t count)
{
    unsigned char digest[kSha1DigestSize];
    if (!Sha1Digest(bytes, count, digest))
        return std::string();
    // The digest is binary and may hold zero bytes, so the string is built with an explicit
    // length.
    return HexEncode(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool HmacSha1Init(HmacSha1Context& context, const void* key, size_t keyLength)
{
    if (!context.m_ctx)
        return false;
    // HMAC needs to be told its hash. The length 0 lets OpenSSL measure the name itself.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>("SHA1"), 0),
        OSSL_PARAM_construct_end(),
    };
    // A null key would mean "keep the previous one"; the empty key is a key too.
    static const unsigned char kNoBytes[1] = {0};
    return EVP_MAC_init(context.m_ctx, keyLength ? static_cast<const unsigned char*>(key) : kNoBytes,
                        keyLength, params) == 1;
}

void Sha1Update(HmacSha1Context& context, const void* bytes, size_t count)
{
    if (context.m_ctx && count)
        EVP_MAC_update(context.m_ctx, static_cast<const unsigned char*>(bytes), count);
}

bool HmacSha1Final(HmacSha1Context& context, unsigned char* digest)
{
    size_t length = 0;
    // The size passed in caps what OpenSSL may write at the 20 bytes the caller provides.
    return context.m_ctx && EVP_MAC_final(context.m_ctx, digest, &length, kSha1DigestSize) == 1
           && length == kSha1DigestSize;
}

bool HmacSha1(const void* key, size_t keyLength, const void* data, size_t dataLength, unsigned char* digest)
{
    HmacSha1Context context;
    if (!HmacSha1Init(context, key, keyLength))
        return false;
    Sha1Update(context, data, dataLength);
    return HmacSha1Final(context, digest);
}

std::string HmacSha1Base64(const void* key, size_t keyLength, const void* data, size_t dataLength)
{
    unsigned char digest[kSha1DigestSize];
    if (!HmacSha1(key, keyLength, data, dataLength, digest))
        return std::string();
    return Base64Encode(digest, sizeof digest);
}

// After a failure the buffer may be partly filled. A count of 0 succeeds without asking the
// source.
bool GenerateNonce(char* buffer, size_t count)
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Leaves out the terminator, which gives 36 letters; 256 / 36 is 7, and 7 * 36 makes the limit
    // 252.
    const unsigned kLetters = sizeof kAlphabet - 1;
    // Bytes from 252 up are drawn again so that every character is equally likely.
    const unsigned kUsable = 256 / kLetters * kLetters;
    unsigned char random[64];
    size_t written = 0;
    while (written < count) {
        if (RAND_bytes(random, sizeof random) != 1)
            return false;
        for (unsigned char byte : random) {
            // Byte 46 gives 46 % 36 = 10, an "A". Without the limit, 252 to 255 would give "0" to
            // "3" an eighth chance against seven for the others. Bytes left over once count is
            // reached are dropped.
            if (byte < kUsable && written < count)
                buffer[written++] = kAlphabet[byte % kLetters];
        }
    }
    return true;
}
