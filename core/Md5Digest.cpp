#include "core/Md5Digest.h"

#include "core/TextEncoding.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

const char kFailed[] = "-1";

std::string FinishDigest(EVP_MD_CTX* engine)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(engine, digest, &length))
        return kFailed;
    return HexEncode(std::string(reinterpret_cast<const char*>(digest), length));
}

} // namespace

Md5Digest::Md5Digest() : m_engine(EVP_MD_CTX_new()) {}

Md5Digest::~Md5Digest()
{
    EVP_MD_CTX_free(m_engine);
}

// Each digest starts the engine afresh, so the object can be reused.
std::string Md5Digest::DigestString(std::string text)
{
    if (!m_engine || !EVP_DigestInit_ex(m_engine, EVP_md5(), nullptr)
        || !EVP_DigestUpdate(m_engine, text.data(), text.size()))
        return kFailed;
    return FinishDigest(m_engine);
}

std::string Md5Digest::DigestFile(std::string path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file || !m_engine || !EVP_DigestInit_ex(m_engine, EVP_md5(), nullptr))
        return kFailed;
    char block[64 * 1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) {
        if (!EVP_DigestUpdate(m_engine, block, n))
            return kFailed;
    }
    // A read error must not pass off part of the file as its digest.
    if (std::ferror(file.get()))
        return kFailed;
    return FinishDigest(m_engine);
}
