#pragma once
// One request and its answer over a plain TCP connection: connect, send the
// request bytes, read until the peer closes. The recognition client's
// transport.
//
// Callers may rely on:
// - Run blocks its thread. It waits at most the connect wait (default 5 s)
//   for the connection and for each chance to write, and at most the answer
//   wait (default 60 s) for the first answer bytes; once bytes came, a later
//   silence of that long ends the answer with what arrived.
// - Failure is a false result with no message and no log: an empty or bad
//   address (no network attempt then), a refused connection (at once), a
//   time-out, a short write, an answer with no byte, a cancel.
// - Cancel may be called from any other thread. While Run is working it makes
//   Run return false and waits until it did (at most the cancel wait,
//   default 20 s); a Run that starts while Cancel waits returns false at
//   once. With no Run working Cancel returns at once, and a cancel never
//   reaches a later Run.
// - One Run at a time per object.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct TcpExchangeWaits
{
    int connectMs = 5000;
    int answerMs = 60000;
    int cancelMs = 20000;
};

class TcpExchange
{
public:
    TcpExchange();
    ~TcpExchange();
    TcpExchange(const TcpExchange&) = delete;
    TcpExchange& operator=(const TcpExchange&) = delete;

    // address: "host[:port]" ("[v6 address]:port" too); defaultPort when it
    // names none. The answer bytes are appended to answer.
    bool Run(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
             std::vector<uint8_t>& answer);

    void Cancel();

    // For tests: the waits of every exchange from now on.
    static void SetWaits(const TcpExchangeWaits& waits);
    static TcpExchangeWaits GetWaits();

private:
    enum class Wait
    {
        Ready,
        TimedOut,
        Cancelled,
        Failed
    };

    bool Talk(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
              std::vector<uint8_t>& answer);
    Wait WaitFor(int fd, short events, int timeoutMs);

    int m_wake[2] = {-1, -1};  // written by Cancel to interrupt Run's waits
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_running = false;
    bool m_cancelling = false;
};

} // namespace platform
