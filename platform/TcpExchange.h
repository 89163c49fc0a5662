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
// - The limits given to Run bound the whole exchange: its time from the
//   start to the answer's end, and the answer's bytes. Past either the
//   exchange fails, and GetFailure says which.
// - Failure is a false result with no message and no log: an empty or bad
//   address (no network attempt then), a refused connection (at once), a
//   time-out, a short write, an answer with no byte, an answer past the
//   limits, a cancel.
// - Cancel may be called from any other thread. While Run is working it makes
//   Run return false and waits until it did (at most the cancel wait,
//   default 20 s); a Run that starts while Cancel waits returns false at
//   once. With no Run working Cancel returns at once, and a cancel never
//   reaches a later Run.
// - One Run at a time per object.

#include <chrono>
#include <condition_variable>
#include <cstddef>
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

// What one exchange may take in all; 0 is no limit.
struct TcpExchangeLimits
{
    int totalMs = 0;
    size_t maxAnswerBytes = 0;
};

class TcpExchange
{
public:
    enum class Failure
    {
        None,
        // Past the limit of time.
        TimedOut,
        // An answer past the limit of bytes.
        TooLarge,
        Other
    };

    TcpExchange();
    ~TcpExchange();
    TcpExchange(const TcpExchange&) = delete;
    TcpExchange& operator=(const TcpExchange&) = delete;

    // address: "host[:port]" ("[v6 address]:port" too); defaultPort when it
    // names none. The answer bytes are appended to answer.
    bool Run(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
             std::vector<uint8_t>& answer, const TcpExchangeLimits& limits = TcpExchangeLimits());
    // Why the last Run failed; None after a success. The thread of Run.
    Failure GetFailure() const { return m_failure; }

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

    using Clock = std::chrono::steady_clock;

    bool Talk(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
              std::vector<uint8_t>& answer, const TcpExchangeLimits& limits);
    // Waits at most timeoutMs, and never past the deadline (TimedOut then,
    // with m_failure set) when there is one.
    Wait WaitFor(int fd, short events, int timeoutMs, const Clock::time_point* deadline = nullptr);

    int m_wake[2] = {-1, -1};  // written by Cancel to interrupt Run's waits
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_running = false;
    bool m_cancelling = false;
    Failure m_failure = Failure::None;
};

} // namespace platform
