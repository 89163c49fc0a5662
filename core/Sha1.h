#pragma once
// SHA-1 (FIPS 180-1), HMAC-SHA1 (RFC 2104) and their text forms for signing
// web-service requests, and the random nonces of OAuth requests. The digests
// are computed by OpenSSL; the contexts keep all state, so each thread uses
// its own.

#include <cstddef>
#include <string>

struct evp_md_ctx_st;
struct evp_mac_ctx_st;

const size_t kSha1DigestSize = 20;

// A running SHA-1, ready for its first bytes once constructed.
class Sha1Context
{
public:
    Sha1Context();
    ~Sha1Context();
    Sha1Context(const Sha1Context&) = delete;
    Sha1Context& operator=(const Sha1Context&) = delete;

private:
    friend void Sha1Update(Sha1Context&, const void*, size_t);
    friend bool Sha1Final(Sha1Context&, unsigned char*);
    evp_md_ctx_st* m_ctx;
};

// A running HMAC-SHA1; HmacSha1Init gives it its key.
class HmacSha1Context
{
public:
    HmacSha1Context();
    ~HmacSha1Context();
    HmacSha1Context(const HmacSha1Context&) = delete;
    HmacSha1Context& operator=(const HmacSha1Context&) = delete;

private:
    friend bool HmacSha1Init(HmacSha1Context&, const void*, size_t);
    friend void Sha1Update(HmacSha1Context&, const void*, size_t);
    friend bool HmacSha1Final(HmacSha1Context&, unsigned char*);
    evp_mac_ctx_st* m_ctx;
};

// Adds bytes to the message; pieces of any size give the same digest as the
// whole.
void Sha1Update(Sha1Context& context, const void* bytes, size_t count);
// Writes the 20-byte digest and starts the context afresh for a new message.
bool Sha1Final(Sha1Context& context, unsigned char* digest);
bool Sha1Digest(const void* bytes, size_t count, unsigned char* digest);
// The digest as 40 lower-case hexadecimal digits; empty on failure.
std::string Sha1Hex(const void* bytes, size_t count);

// Starts a message under key (keys longer than 64 bytes are hashed first, as
// RFC 2104 says).
bool HmacSha1Init(HmacSha1Context& context, const void* key, size_t keyLength);
void Sha1Update(HmacSha1Context& context, const void* bytes, size_t count);
// Writes the 20-byte HMAC; HmacSha1Init starts the next message.
bool HmacSha1Final(HmacSha1Context& context, unsigned char* digest);
bool HmacSha1(const void* key, size_t keyLength, const void* data, size_t dataLength, unsigned char* digest);
// Base64 of the HMAC: 28 characters ending in "="; empty on failure.
std::string HmacSha1Base64(const void* key, size_t keyLength, const void* data, size_t dataLength);

// Writes count characters of 0-9 and A-Z from the system's cryptographic
// random source (no terminator); false when the source fails.
bool GenerateNonce(char* buffer, size_t count);
