/*
 * Sends one request over a fresh TCP connection and collects the answer until the peer closes or
 * falls silent. Run sets up and settles the shared state around Talk, which looks up the host,
 * connects, sends and receives on a non-blocking socket. Talk waits for the socket through
 * WaitFor, which polls it together with a wake pipe, so that Cancel on another thread can break
 * the wait. m_mutex guards m_running and m_cancelling, and m_ended tells Cancel that Run is done.
 */
#include "platform/TcpExchange.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Guards the waits that all exchanges share. Talk works from one copy, so a change made during an
// exchange does not alter its connect and answer waits.
std::mutex g_waitsMutex;
TcpExchangeWaits g_waits;

// host and port of "host[:port]"; false when the host is empty.
bool SplitAddress(const std::string& address, int defaultPort, std::string& host, std::string& port)
{
    // "[::1]:631" gives host "::1" and port "631", and "[::1]" keeps the default port. "host:"
    // fails for its empty port, and a bare "::1" fails because a second colon needs brackets.
    port = std::to_string(defaultPort);
    if (!address.empty() && address[0] == '[') {
        const size_t close = address.find(']');
        if (close == std::string::npos)
            return false;
        host = address.substr(1, close - 1);
        if (close + 1 < address.size()) {
            if (address[close + 1] != ':')
                return false;
            port = address.substr(close + 2);
        }
    } else {
        const size_t colon = address.find(':');
        host = address.substr(0, colon);
        if (colon != std::string::npos) {
            if (address.find(':', colon + 1) != std::string::npos)
                return false;
            port = address.substr(colon + 1);
        }
    }
    return !host.empty() && !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // Two owners would close the same descriptor twice, the second time perhaps after it was
    // reused.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

TcpExchange::TcpExchange()
{
    // Non-blocking ends let Run drain the pipe until it is empty and let Cancel write without
    // hanging. Without a pipe the -1 makes Run refuse, as such an exchange could not be woken.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

TcpExchange::~TcpExchange()
{
    for (int fd : m_wake)
        if (fd >= 0)
            close(fd);
}

void TcpExchange::SetWaits(const TcpExchangeWaits& waits)
{
    std::lock_guard<std::mutex> lock(g_waitsMutex);
    g_waits = waits;
}

TcpExchangeWaits TcpExchange::GetWaits()
{
    std::lock_guard<std::mutex> lock(g_waitsMutex);
    return g_waits;
}

bool TcpExchange::Run(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
                      std::vector<uint8_t>& answer, const TcpExchangeLimits& limits)
{
    m_failure = Failure::Other;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancelling || m_wake[0] < 0)
            return false;
        // A wake byte left by a cancel that gave up waiting is not for us.
        char drain[64];
        while (read(m_wake[0], drain, sizeof drain) > 0) {
        }
        // Set under the same lock as the drain, so a Cancel that sees m_running writes its byte
        // after the drain and the byte is not lost.
        m_running = true;
    }
    const size_t before = answer.size();
    bool ok = Talk(address, defaultPort, request, answer, limits);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    // A cancel that arrived just as Talk succeeded still wins: the result turns false and the
    // bytes appended to answer are cut off again.
    if (m_cancelling) {
        ok = false;
        m_failure = Failure::Other;
    }
    if (ok)
        m_failure = Failure::None;
    else
        answer.resize(before);
    m_ended.notify_all();
    return ok;
}

void TcpExchange::Cancel()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    m_cancelling = true;
    const char byte = 1;
    if (write(m_wake[1], &byte, 1) < 0) {
        // The pipe is full: a wake byte is waiting already.
    }
    // Waiting releases m_mutex, which Run needs in order to finish. The wait is limited because a
    // host lookup in Talk does not watch the pipe; the byte stays there and ends the exchange at
    // its next WaitFor.
    m_ended.wait_for(lock, std::chrono::milliseconds(GetWaits().cancelMs), [this] { return !m_running; });
    m_cancelling = false;
}

// Waits for the socket, a cancel or the earlier of two ends. With timeoutMs 5000 and a deadline
// 2000 ms away, the deadline counts and its expiry sets m_failure to TimedOut; with the deadline
// farther off, m_failure stays as it was, and Talk relies on that difference.
TcpExchange::Wait TcpExchange::WaitFor(int fd, short events, int timeoutMs, const Clock::time_point* deadline)
{
    pollfd fds[2] = {{fd, events, 0}, {m_wake[0], POLLIN, 0}};
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const bool bounded = deadline && *deadline < end;
    if (bounded)
        end = *deadline;
    for (;;) {
        // Worked out anew each round, so signals that interrupt poll do not lengthen the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left < 0 || (left == 0 && bounded)) {
            if (bounded)
                m_failure = Failure::TimedOut;
            return Wait::TimedOut;
        }
        const int n = poll(fds, 2, static_cast<int>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Wait::Failed;
        }
        if (n == 0) {
            if (bounded)
                m_failure = Failure::TimedOut;
            return Wait::TimedOut;
        }
        // Looked at before the socket, so a cancel wins even when data is ready.
        if (fds[1].revents)
            return Wait::Cancelled;
        // Errors and hang-ups count as ready too; the socket call that follows reports them.
        if (fds[0].revents)
            return Wait::Ready;
    }
}

bool TcpExchange::Talk(const std::string& address, int defaultPort, const std::vector<uint8_t>& request,
                       std::vector<uint8_t>& answer, const TcpExchangeLimits& limits)
{
    std::string host, port;
    if (!SplitAddress(address, defaultPort, host, port))
        return false;
    const TcpExchangeWaits waits = GetWaits();
    // Taken before the lookup, so the time spent there counts against totalMs. A totalMs of 0 or
    // less means no overall bound.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.totalMs);
    const Clock::time_point* bound = limits.totalMs > 0 ? &deadline : nullptr;
    const size_t before = answer.size();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    int fd = -1;
    for (addrinfo* entry = found; entry && fd < 0; entry = entry->ai_next) {
        fd = socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0)
            continue;
        // On a non-blocking socket EINPROGRESS means the connection is under way; its outcome is
        // read from SO_ERROR below.
        if (connect(fd, entry->ai_addr, entry->ai_addrlen) != 0 && errno != EINPROGRESS) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        return false;
    Socket socket(fd);

    // Connected once writable with no pending error.
    if (WaitFor(fd, POLLOUT, waits.connectMs, bound) != Wait::Ready)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return false;

    for (size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error result instead of a
        // SIGPIPE that could end the process. A partial send moves sent forward and the loop goes
        // on from there.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (WaitFor(fd, POLLOUT, waits.connectMs, bound) != Wait::Ready)
            return false;
    }

    bool received = false;
    uint8_t buffer[8192];
    for (;;) {
        const Wait wait = WaitFor(fd, POLLIN, waits.answerMs, bound);
        // A silence after the answer ends it; the end of the time allowed does not.
        if (wait == Wait::TimedOut && received && m_failure != Failure::TimedOut)
            break;
        if (wait != Wait::Ready)
            return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            // A reset after the answer ends it like a close.
            if (received)
                break;
            return false;
        }
        // Checked before appending and counted without what the caller already had in answer. With
        // a limit of 10000 and 8000 bytes received, 2000 more pass and 2001 fail.
        if (limits.maxAnswerBytes > 0 && answer.size() - before + size_t(n) > limits.maxAnswerBytes) {
            m_failure = Failure::TooLarge;
            return false;
        }
        answer.insert(answer.end(), buffer, buffer + n);
        received = true;
    }
    // A peer that closes without sending a byte makes the exchange fail.
    return received;
}

} // namespace platform
