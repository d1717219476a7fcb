/*
 * Relays one test client at a time, each on its own thread, to the real server, and can break a
 * connection around a COMMIT. The constructor binds a loopback port chosen by the system and
 * starts an accept thread; every accepted client gets a relay thread with a fresh server
 * connection. Server bytes pass straight through, but client bytes are buffered into whole
 * messages so a simple-query COMMIT can be matched before it is forwarded. armed_, cuts_ and stop_
 * are atomics shared by the test thread and all relay threads. The destructor sets stop_, and both
 * loops notice it within one 100 ms poll.
 */
#include "commit_cutter.h"

#include "loopback_sockets.h"

#include <QByteArray>

#include <cstring>
#include <stdexcept>

namespace {

// Reads a 4-byte big-endian integer; memcpy avoids an unaligned read from the byte buffer.
quint32 be32(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

// send may write fewer bytes than asked, so it loops until all are out. Returns false on an error
// or a zero-byte write. NoSignal keeps a closed peer from raising SIGPIPE on POSIX.
bool sendAll(int fd, const char *data, qsizetype n)
{
    while (n > 0) {
        const auto w = ::send(fd, data, int(n), sockets::NoSignal);
        if (w <= 0) return false;
        data += w;
        n -= w;
    }
    return true;
}

// Returns -1 and closes the socket when the connection is refused.
int connectTo(const QString &host, int port)
{
    const int fd = sockets::tcp();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        sockets::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CommitCutter::CommitCutter(const BookLocation &server) : server_(server)
{
    // The zeroed address asks for port 0, so the system picks a free port, which getsockname then
    // reads back into port_.
    listener_ = sockets::tcp();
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
    // The accept thread starts last, once the listener and port_ are ready.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

CommitCutter::~CommitCutter()
{
    // Stopping and joining the acceptor first means relays_ can no longer grow while the relays
    // are joined. Each relay leaves after its next poll sees stop_.
    stop_ = true;
    acceptor_.join();
    sockets::close(listener_);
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
        pollfd p = sockets::readable(listener_);
        if (sockets::poll(&p, 1, 100) <= 0) continue;
        const int client = int(::accept(listener_, nullptr, nullptr));
        if (client < 0) continue;
        // The mutex guards relays_ against the destructor's join loop.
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
        sockets::close(client);
        return;
    }
    QByteArray pending;
    bool started = false;
    bool awaitingReply = false;   // a COMMIT passed; the server's answer is to be dropped
    char buf[65536];
    for (;;) {
        pollfd p[2] = {sockets::readable(client), sockets::readable(server)};
        const int r = sockets::poll(p, 2, 100);
        if (stop_) break;
        if (r <= 0) continue;
        // The server side is read before the client side in each turn.
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const auto n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0) break;
            // The first reply after a COMMIT cut AfterServer counts as the cut and closes both
            // sockets.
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
                    // Untyped packets carry a 4-byte length that includes itself, then a 4-byte
                    // code. The relay waits until the whole packet is buffered.
                    if (pending.size() < 8) break;
                    const quint32 len = be32(pending.constData());
                    if (quint32(pending.size()) < len) break;
                    const quint32 code = be32(pending.constData() + 4);
                    // These two codes get a one-byte "N" reply and are consumed. Any other packet
                    // is forwarded and ends the untyped phase.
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
                // Typed messages are one type byte plus a length that counts itself but not the
                // type, hence +1. For example, a 'Q' message with length 12 is 13 bytes, and its
                // text starts at byte 5.
                const quint32 len = be32(pending.constData() + 1) + 1;
                if (quint32(pending.size()) < len) break;
                // Trimming and upper-casing let " commit;" match; only the simple-query 'Q'
                // message is inspected.
                const bool commit = pending.at(0) == 'Q' && QByteArray(pending.constData() + 5, len - 5).trimmed().toUpper().startsWith("COMMIT");
                int how = int(Cut::None);
                // exchange disarms atomically, so only one COMMIT, across all relay threads, takes
                // the armed cut.
                if (commit) how = armed_.exchange(int(Cut::None));
                // The COMMIT is never sent to the server; the connection closes with it still
                // pending.
                if (how == int(Cut::BeforeServer)) {
                    ++cuts_;
                    cut = true;
                    break;
                }
                if (!sendAll(server, pending.constData(), len)) cut = true;
                // The flag is set only after the COMMIT has gone out, so the server's answer to it
                // is the one that gets dropped.
                if (how == int(Cut::AfterServer)) awaitingReply = true;
                pending.remove(0, len);
            }
            if (cut) break;
        }
    }
    sockets::close(client);
    sockets::close(server);
}
