#include "commit_cutter.h"

#include <QByteArray>

#include <cstring>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The few socket calls that differ between the systems; a socket is held as an int on both.
#ifdef _WIN32
constexpr int NoSignal = 0;
int closeSocket(int fd) { return ::closesocket(SOCKET(fd)); }
int pollSockets(pollfd *p, unsigned n, int ms) { return ::WSAPoll(p, ULONG(n), ms); }
void socketsUp()
{
    static const bool up = [] {
        WSADATA d;
        return ::WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    if (!up) throw std::runtime_error("no sockets");
}
#else
constexpr int NoSignal = MSG_NOSIGNAL;
int closeSocket(int fd) { return ::close(fd); }
int pollSockets(pollfd *p, unsigned n, int ms) { return ::poll(p, nfds_t(n), ms); }
void socketsUp() {}
#endif

int newSocket() { return int(::socket(AF_INET, SOCK_STREAM, 0)); }

pollfd watch(int fd)
{
    pollfd p{};
    p.fd = decltype(p.fd)(fd);
    p.events = POLLIN;
    return p;
}

quint32 be32(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

bool sendAll(int fd, const char *data, qsizetype n)
{
    while (n > 0) {
        const auto w = ::send(fd, data, int(n), NoSignal);
        if (w <= 0) return false;
        data += w;
        n -= w;
    }
    return true;
}

int connectTo(const QString &host, int port)
{
    const int fd = newSocket();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        closeSocket(fd);
        return -1;
    }
    return fd;
}

} // namespace

CommitCutter::CommitCutter(const BookLocation &server) : server_(server)
{
    socketsUp();
    listener_ = newSocket();
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&one), sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

CommitCutter::~CommitCutter()
{
    stop_ = true;
    acceptor_.join();
    closeSocket(listener_);
    std::lock_guard lock(mutex_);
    for (std::thread &t : relays_) t.join();
}

BookLocation CommitCutter::location() const
{
    BookLocation l = server_;
    l.host = QStringLiteral("127.0.0.1");
    l.port = port_;
    return l;
}

void CommitCutter::acceptLoop()
{
    while (!stop_) {
        pollfd p = watch(listener_);
        if (pollSockets(&p, 1, 100) <= 0) continue;
        const int client = int(::accept(listener_, nullptr, nullptr));
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        relays_.emplace_back([this, client] { relay(client); });
    }
}

// Client messages are read whole before they are passed on, so a COMMIT is seen before the
// server has it. The first packets have no type byte: a request for TLS or GSS encryption is
// declined here (the relay must read the messages), then the startup packet passes.
void CommitCutter::relay(int client)
{
    const int server = connectTo(server_.host, server_.port);
    if (server < 0) {
        closeSocket(client);
        return;
    }
    QByteArray pending;
    bool started = false;
    bool awaitingReply = false;   // a COMMIT passed; the server's answer is to be dropped
    char buf[65536];
    for (;;) {
        pollfd p[2] = {watch(client), watch(server)};
        const int r = pollSockets(p, 2, 100);
        if (stop_) break;
        if (r <= 0) continue;
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const auto n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0) break;
            if (awaitingReply) {
                ++cuts_;
                break;   // saved on the server; the client never hears it
            }
            if (!sendAll(client, buf, n)) break;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const auto n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            pending.append(buf, n);
            bool cut = false;
            for (;;) {
                if (!started) {
                    if (pending.size() < 8) break;
                    const quint32 len = be32(pending.constData());
                    if (quint32(pending.size()) < len) break;
                    const quint32 code = be32(pending.constData() + 4);
                    if (code == 80877103u || code == 80877104u) {
                        if (!sendAll(client, "N", 1)) cut = true;
                    } else {
                        if (!sendAll(server, pending.constData(), len)) cut = true;
                        started = true;
                    }
                    pending.remove(0, len);
                    continue;
                }
                if (pending.size() < 5) break;
                const quint32 len = be32(pending.constData() + 1) + 1;
                if (quint32(pending.size()) < len) break;
                const bool commit = pending.at(0) == 'Q' && QByteArray(pending.constData() + 5, len - 5).trimmed().toUpper().startsWith("COMMIT");
                int how = int(Cut::None);
                if (commit) how = armed_.exchange(int(Cut::None));
                if (how == int(Cut::BeforeServer)) {
                    ++cuts_;
                    cut = true;
                    break;
                }
                if (!sendAll(server, pending.constData(), len)) cut = true;
                if (how == int(Cut::AfterServer)) awaitingReply = true;
                pending.remove(0, len);
            }
            if (cut) break;
        }
    }
    closeSocket(client);
    closeSocket(server);
}
