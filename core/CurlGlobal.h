#pragma once
// Holds libcurl's process-wide state for its lifetime. Holders nest: the
// first starts libcurl, the last one gone ends it. The node registry holds
// one for the whole run; code that may run before it exists (downloads) takes
// its own through CurlGlobal::Ensure.

class CurlGlobal
{
public:
    CurlGlobal();
    ~CurlGlobal();
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    // Whether libcurl started.
    bool IsStarted() const { return m_started; }

    // Starts libcurl once for the rest of the process when no holder did;
    // true when it runs.
    static bool Ensure();

private:
    bool m_started;
};
